// The context rules of the name and institution detectors on the shipped
// lookup cache: each rule with cases it must find and look-alikes it must
// leave alone, and the faults found on the quality set that stay fixed.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "deid/deidentifier.h"
#include "shipped_library.h"
#include "text/utf.h"

namespace {

using deid::testing::Case;
using deid::testing::found;

class Rule : public testing::TestWithParam<Case> {};

TEST_P(Rule, FindsExactlyTheExpected) {
  EXPECT_EQ(found(GetParam().text), GetParam().expected) << GetParam().text;
}

std::string case_name(const testing::TestParamInfo<Case>& info) { return info.param.name; }

const Case NAMES[] = {
    // header forms after labels, bullets and with leading particles
    {"header_after_label_tab",
     "Cliënt:\tKamperwerf, L.W.J. van\nGeboren",
     {"persoon:Kamperwerf, L.W.J. van"}},
    {"header_leading_particle",
     "Patiënt: Van der Groenhoven, H.C. (72 jaar)",
     {"persoon:Van der Groenhoven, H.C.", "leeftijd:72 jaar"}},
    {"header_then_tab_field", "Cliënt: Arsalp, Yılhan\tKamer: box 7", {"persoon:Arsalp, Yılhan"}},
    {"header_after_bullet", "- Yıldıkaya, Ş.H.: belt morgen", {"persoon:Yıldıkaya, Ş.H."}},
    // first names by form and surroundings
    {"first_particle_surname", "Gisteren kwam Wim de Bruijn langs.", {"persoon:Wim de Bruijn"}},
    {"first_in_t_surname",
     "Aanwezig: Jorbo, Gernie in 't Ravelkamp (SPV)",
     {"persoon:Jorbo", "persoon:Gernie in 't Ravelkamp"}},
    {"first_unknown_surname", "Daarna belde Kees Ahedar terug.", {"persoon:Kees Ahedar"}},
    {"speaker_at_line_start", "Fokske: Ik heb het rooster aangepast.", {"persoon:Fokske"}},
    {"possessive_common_first_name", "Bas's bril is gemaakt.", {"persoon:Bas"}},
    {"closing_greeting_same_line", "Groetjes, Bram", {"persoon:Bram"}},
    {"opening_greeting", "Hoi Gerda,\nDank je.", {"persoon:Gerda"}},
    {"after_person_preposition", "Hij vroeg naar Jan.", {"persoon:Jan"}},
    {"unknown_sentence_opener", "Lamrik had vannacht goed geslapen.", {"persoon:Lamrik"}},
    {"lower_case_after_met", "Gesprek met agnieszena over de verhuizing.", {"persoon:agnieszena"}},
    {"lower_case_later_mention",
     "Mw. Bas Smit belde. Later sprak ik met bas.",
     {"persoon:Bas Smit", "persoon:bas"}},
    {"capital_particles_subject",
     "Onderwerp: Van der Bolderkamp\nDatum",
     {"persoon:Van der Bolderkamp"}},
    {"subject_unknown_word", "Onderwerp: Karatürk\nDatum", {"persoon:Karatürk"}},
    {"surname_never_alone_after_particle", "T.a.v. Drs. J.C. de Groot", {"persoon:J.C. de Groot"}},
    {"place_inside_name", "Henk van Beek belde", {"persoon:Henk van Beek"}},
    {"place_as_surname_after_particles",
     "Martijn van der Linden belde",
     {"persoon:Martijn van der Linden"}},
    {"never_alone_surname_after_first_name",
     "Daarna mag Rob de Groot weer",
     {"persoon:Rob de Groot"}},
    {"month_first_name_after_role", "Zoon Jan doet de boodschappen.", {"persoon:Jan"}},
    {"header_double_surname_never_alone",
     "Cliënt:\tGroot-Jacobs, K.H. de\nGeboren",
     {"persoon:Groot-Jacobs, K.H. de"}},
    {"ait_particle_and_hyphen",
     "Verwijzer: Prof. dr. H.H. Ait Temsamadi-Rifaaouni (arts)",
     {"persoon:H.H. Ait Temsamadi-Rifaaouni"}},
    // names in capitals
    {"caps_line_with_particles",
     "HARM VAN DIJK (24 sep 1939) – bespreking",
     {"persoon:HARM VAN DIJK", "datum:24 sep 1939"}},
    {"caps_before_verb", "SZCZEPUK weigert vandaag de zorg.", {"persoon:SZCZEPUK"}},
    {"caps_initials_after_label", "Patiënt:\tT.H. DE HAAN\nGeboren", {"persoon:T.H. DE HAAN"}},
};
INSTANTIATE_TEST_SUITE_P(Names, Rule, testing::ValuesIn(NAMES), case_name);

const Case NOT_NAMES[] = {
    {"ambiguous_first_name_after_van", "Schoenen van Bas liggen klaar", {}},
    {"first_name_van_place", "Jan van Utrecht kwam", {"persoon:Jan van Utrecht"}},
    {"month_abbreviation_in_date", "Gezien op 12 jan 2021.", {"datum:12 jan 2021"}},
    {"sentence_start_common_word", "Roos op de hoofdhuid.", {}},
    {"disease_before_eponym", "Bekend met thyreoïditis van Hashimoto.", {}},
    {"unknown_disease_before_eponym", "Chorea van Huntington in de familie.", {}},
    {"eponym_compound", "Bekend met Alzheimerdementie.", {}},
    {"eponym_after_parese", "Parese van Bell links.", {}},
    {"abbreviated_label", "Geb.: 25/8/1987", {"datum:25/8/1987"}},
    {"heading_label_then_common_word", "Sociaal: Sinds 2 weken.", {}},
    {"caps_heading_compound", "INTAKEFORMULIER\nNaam", {}},
    {"drug_brand", "Pantozol 40 mg gestart.", {}},
    {"lower_case_compound_after_met", "Gesprek met bloedsuikercontrole gepland", {}},
    {"preposition_before_street", "woont met zijn zus aan de Mispad 14.", {"locatie:Mispad 14"}},
};
INSTANTIATE_TEST_SUITE_P(NotNames, Rule, testing::ValuesIn(NOT_NAMES), case_name);

const Case INSTITUTIONS[] = {
    {"home_without_kind_word",
     "Ontslag naar De Klaverweide in Budel.",
     {"zorginstelling:De Klaverweide", "locatie:Budel"}},
    {"home_by_name_ending", "Revalidatie volgt in Rozenhof.", {"zorginstelling:Rozenhof"}},
    {"listed_org_in_signature",
     "Opgesteld door P. Jansen, Arkin\n",
     {"persoon:P. Jansen", "zorginstelling:Arkin"}},
    {"listed_org_after_service", "Wijkverpleging Amaris, cliënt", {"zorginstelling:Amaris"}},
    {"article_inside_name",
     "Medisch Centrum De Linde\nConsult",
     {"ziekenhuis:Medisch Centrum De Linde"}},
    {"apostrophe_t_article",
     "via Huisartsenpraktijk 't Haantje gezien",
     {"zorginstelling:Huisartsenpraktijk 't Haantje"}},
    {"listed_org_with_tail",
     "Thuiszorg via Vitalis WoonZorg Groep is opgestart",
     {"zorginstelling:Vitalis WoonZorg Groep"}},
    {"org_after_van_is_no_surname",
     "met begeleider Rob Bakker van Philadelphia Zorg gebeld",
     {"persoon:Rob Bakker", "zorginstelling:Philadelphia Zorg"}},
    {"place_after_naar_is_no_home", "Ontslag naar Amsterdam.", {"locatie:Amsterdam"}},
    {"pharmacy_of_a_place", "Gebeld met apotheek Spaarndam over", {"locatie:Spaarndam"}},
};
INSTANTIATE_TEST_SUITE_P(Institutions, Rule, testing::ValuesIn(INSTITUTIONS), case_name);

// Faults seen on the quality set, kept fixed.
const Case FORMER_BUGS[] = {
    // "Van" is a never-name word, which made every header that starts with a particle fail.
    {"header_starting_with_van",
     "Van der Groenhoven, H.C.\nx",
     {"persoon:Van der Groenhoven, H.C."}},
    // A role word took the name before the header rule could see the comma and initials.
    {"role_before_header", "Naam: Folkuma, Y.J.\nGeb.datum", {"persoon:Folkuma, Y.J."}},
    // Prefix bits of multi-word entries made list names look known ("thijs").
    {"prefix_bits_hid_unknown_word",
     "Aallijn heeft met thijs de krant gelezen.",
     {"persoon:Aallijn", "persoon:thijs"}},
    // "Lachman" (a knee test) as the head of a surname made the whole name an eponym.
    {"eponym_prefix_in_surname", "Naam: Lachmansing, Sharrie\nx", {"persoon:Lachmansing, Sharrie"}},
    // "aan de" before a street became part of a name after a role word.
    {"aan_de_is_no_particle",
     "woont met zijn echtgenoot aan de Mathenesserplein 16.",
     {"locatie:Mathenesserplein 16"}},
    // A time after a date without a year was read as a two-digit year.
    {"time_is_no_year", "afspraak 24 jan. 06:00 bij", {}},
    // A bracket around a whole phone number became part of it.
    {"bracket_around_phone", "bel (0618409353) nu", {"telefoonnummer:0618409353"}},
    // Postcodes in capitals were read as names in capitals.
    {"postcode_is_no_caps_name", "Postcode:\t4575BX\nWoonplaats", {"locatie:4575BX"}},
    // An article opening the next line continued a practice's name across the
    // line break, which merged two output lines.
    {"institution_name_ends_with_its_line",
     "Huisartsenpraktijk De Ruyterstraat\nDe Ruyterstraat 12\nx",
     {"zorginstelling:Huisartsenpraktijk De Ruyterstraat", "locatie:De Ruyterstraat 12"}},
    // A code of capitals and digits in one group lost to a name reading.
    {"mixed_code_is_no_name", "number: RX1234567 then", {"id:RX1234567"}},
};
INSTANTIATE_TEST_SUITE_P(FormerBugs, Rule, testing::ValuesIn(FORMER_BUGS), case_name);

}  // namespace
