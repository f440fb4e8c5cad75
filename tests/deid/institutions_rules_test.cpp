// The institution rules on the shipped lookup cache, by the habit each one
// follows: teams and sites named after their area or number, listed
// providers with the kind word, article, service or site that writers put
// around them, and the look-alikes (ordinary words, teams without a name,
// counts) that each rule must leave alone.
#include <gtest/gtest.h>

#include <string>

#include "shipped_library.h"

namespace {

using deid::testing::Case;
using deid::testing::found;

class InstitutionRule : public testing::TestWithParam<Case> {};

TEST_P(InstitutionRule, FindsExactlyTheExpected) {
  EXPECT_EQ(found(GetParam().text), GetParam().expected) << GetParam().text;
}

std::string case_name(const testing::TestParamInfo<Case>& info) { return info.param.name; }

// Local teams and sites take the name of their area, a compass point or a
// number: "GGZ-team Oost", "wijkteam 3", "OLVG-West".
const Case TEAMS_AND_SITES[] = {
    {"team_with_hyphen_and_compass",
     "Aangemeld bij GGZ-team Oost.",
     {"zorginstelling:GGZ-team Oost"}},
    {"team_abbreviation_opening_a_sentence",
     "FACT-team Noord neemt de zorg over.",
     {"zorginstelling:FACT-team Noord"}},
    {"compound_team_and_region",
     "Casemanagement NAH, Hersenletselteam Zeeland",
     {"zorginstelling:Hersenletselteam Zeeland"}},
    {"compound_team_capitalised_after_verb",
     "Verwezen naar Behandelteam Noord.",
     {"zorginstelling:Behandelteam Noord"}},
    {"team_by_number_at_sentence_end", "Besproken in wijkteam 3.", {"zorginstelling:wijkteam 3"}},
    {"team_by_number_before_colon",
     "Overdracht aan Jeugdteam 4: nieuwe casus.",
     {"zorginstelling:Jeugdteam 4"}},
    {"team_by_number_and_place",
     "Wijkteam 2, Amersfoort",
     {"zorginstelling:Wijkteam 2", "locatie:Amersfoort"}},
    {"hospital_site_glued_by_hyphen",
     "Controle in OLVG-West over 6 weken.",
     {"ziekenhuis:OLVG-West"}},
    {"district_of_a_place_after_a_provider",
     "Vanaf vandaag in zorg bij Buurtzorg Gorinchem-West.",
     {"zorginstelling:Buurtzorg Gorinchem-West"}},
    {"region_word_before_the_area_district_stays_a_place",
     "Contactmoment, GGD regio Utrecht Vathorst",
     {"zorginstelling:GGD regio Utrecht", "locatie:Vathorst"}},
    {"kind_word_before_a_place_with_sint",
     "Afnamelocatie: Prikpost Sint-Michielsgestel",
     {"zorginstelling:Prikpost Sint-Michielsgestel"}},
};
INSTANTIATE_TEST_SUITE_P(TeamsAndSites, InstitutionRule, testing::ValuesIn(TEAMS_AND_SITES),
                         case_name);

const Case NOT_TEAMS[] = {
    {"team_without_a_name", "Het FACT-team komt morgen.", {}},
    {"compound_team_without_a_name", "Het behandelteam besprak de medicatie.", {}},
    {"lower_case_team_before_article", "Morgen overleg met het ouderenteam.", {}},
    {"number_of_a_count_after_team", "Het wijkteam 3 keer gebeld.", {}},
    {"count_after_compound_team", "Het ouderenteam 2 keer per week.", {}},
    {"team_named_after_a_person_is_the_person",
     "Besproken met het behandelteam Jansen.",
     {"persoon:Jansen"}},
};
INSTANTIATE_TEST_SUITE_P(NotTeams, InstitutionRule, testing::ValuesIn(NOT_TEAMS), case_name);

// What writers put around a listed provider's own name: its kind word, a
// capitalised article, the service it gives, its site, the other providers
// of a row.
const Case AROUND_LISTED_NAMES[] = {
    {"kind_word_before_a_listed_name",
     "dagbesteding bij Stichting Ons Tweede Thuis.",
     {"zorginstelling:Stichting Ons Tweede Thuis"}},
    {"capitalised_article_before_a_listed_name",
     "ochtend, De Schakelring afd. Lavendel",
     {"zorginstelling:De Schakelring"}},
    {"service_after_a_listed_name_that_is_a_first_name",
     "Hatice, Laurens Wijkverpleging",
     {"persoon:Hatice", "zorginstelling:Laurens Wijkverpleging"}},
    {"site_that_is_also_a_word_after_an_ambiguous_name",
     "Behandelaar elders:\tKarakter Ede (tot mei 2024)",
     {"zorginstelling:Karakter", "locatie:Ede", "datum:mei 2024"}},
    {"ambiguous_name_in_a_row_of_providers",
     "Eerdere hulpverlening:\tSpirit, Altra",
     {"zorginstelling:Spirit", "zorginstelling:Altra"}},
    {"english_genitive_without_s",
     "Patient was transferred from St Thomas' Hospital, London.",
     {"ziekenhuis:St Thomas' Hospital", "locatie:London"}},
};
INSTANTIATE_TEST_SUITE_P(AroundListedNames, InstitutionRule, testing::ValuesIn(AROUND_LISTED_NAMES),
                         case_name);

const Case NOT_AROUND_LISTED_NAMES[] = {
    {"ambiguous_name_as_a_word_opening_a_sentence", "Karakter van de klachten: wisselend.", {}},
    {"ambiguous_name_as_a_word_inside_a_sentence", "De spirit van het team is goed.", {}},
    {"team_of_a_provider_is_a_department",
     "Zorgstroom | team Wijkverpleging Sliedrecht",
     {"zorginstelling:Zorgstroom", "locatie:Sliedrecht"}},
};
INSTANTIATE_TEST_SUITE_P(NotAroundListedNames, InstitutionRule,
                         testing::ValuesIn(NOT_AROUND_LISTED_NAMES), case_name);

// Notes typed in lower case name providers in lower case too: a short form
// where only a building fits, a home or team after its kind word.
const Case LOWER_CASE[] = {
    {"short_form_after_naar_het", "hoi, pap is net naar het mst gebracht", {"ziekenhuis:mst"}},
    {"short_form_after_in_het", "ze ligt in het umcg", {"ziekenhuis:umcg"}},
    {"home_after_its_kind_word_before_a_comma",
     "ontslag naar zorgcentrum de linde, daar plek",
     {"zorginstelling:zorgcentrum de linde"}},
    {"home_after_its_kind_word_at_sentence_end",
     "mw gaat naar verpleeghuis de hazelaar.",
     {"zorginstelling:verpleeghuis de hazelaar"}},
    {"team_compound_and_compass",
     "overleg ggz-team zuid over medicatie",
     {"zorginstelling:ggz-team zuid"}},
    {"team_and_compass", "besproken met wijkteam oost", {"zorginstelling:wijkteam oost"}},
};
INSTANTIATE_TEST_SUITE_P(LowerCase, InstitutionRule, testing::ValuesIn(LOWER_CASE), case_name);

const Case NOT_LOWER_CASE[] = {
    {"short_form_as_a_drug", "mw gebruikt mst 10 mg", {}},
    {"short_form_after_van_het", "de uitslag van het mst is binnen", {}},
    {"superlative_after_het", "vond de overgang naar het verpleeghuis het zwaarst.", {}},
    {"service_word_before_an_article", "thuiszorg de rest laten doen.", {}},
    {"words_of_time_after_the_kind_word", "de huisartsenpraktijk de komende week bellen", {}},
};
INSTANTIATE_TEST_SUITE_P(NotLowerCase, InstitutionRule, testing::ValuesIn(NOT_LOWER_CASE),
                         case_name);

// After a word of stay the provider may share its name with a street or
// hamlet of the gazetteers; a name that ends like a street stays a street.
const Case AFTER_A_STAY[] = {
    {"home_that_is_also_a_hamlet",
     "Komt van de revalidatie in Zuiderhout na heupfractuur.",
     {"zorginstelling:Zuiderhout"}},
    {"street_after_a_stay_stays_a_street", "Ontslag naar Kerkstraat.", {"locatie:Kerkstraat"}},
    {"home_with_article_after_care_and_bij",
     "Logeeropvang bij De Twaalf Hoven aangevraagd.",
     {"zorginstelling:De Twaalf Hoven"}},
    {"surname_with_article_after_stay_and_bij", "Opname bij De Jong besproken.", {}},
    {"article_name_after_bij_without_a_word_of_care", "Overleg bij De Bolder.", {}},
};
INSTANTIATE_TEST_SUITE_P(AfterAStay, InstitutionRule, testing::ValuesIn(AFTER_A_STAY), case_name);

}  // namespace
