// The location and institution rules on the shipped lookup cache: places in
// signature and address lines, labels and lower case, places abroad, streets
// without a house number, wards that look like addresses, care providers by
// kind word or known name, and the look-alikes each rule must leave alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "shipped_library.h"

namespace {

using deid::testing::Case;
using deid::testing::found;

class PlaceRule : public testing::TestWithParam<Case> {};

TEST_P(PlaceRule, FindsExactlyTheExpected) {
  EXPECT_EQ(found(GetParam().text), GetParam().expected) << GetParam().text;
}

std::string case_name(const testing::TestParamInfo<Case>& info) { return info.param.name; }

const Case PLACES[] = {
    // a listed place that closes a signature or address line after a comma
    {"after_comma_at_line_end",
     "Kopie aan: huisarts Rijpma, Drachten\nx",
     {"persoon:Rijpma", "locatie:Drachten"}},
    {"after_comma_common_word_place",
     "Visite bij dhr. Frissen, Beek\nS: pijn",
     {"persoon:Frissen", "locatie:Beek"}},
    {"after_comma_before_bracket",
     "Huisbezoek (Kerkpad 4, Wezep) gedaan.",
     {"locatie:Kerkpad 4", "locatie:Wezep"}},
    {"after_comma_before_comma",
     "Pleegouders: fam. Mol, Laren, twee kinderen",
     {"persoon:Mol", "locatie:Laren"}},
    {"dateline_at_line_start",
     "Verslag\nAssen, 20 november 2023\nGeachte",
     {"locatie:Assen", "datum:20 november 2023"}},
    {"alone_under_house_number",
     "Dhr. Jansen\nKerkweg 12\nPutten\nTel",
     {"persoon:Jansen", "locatie:Kerkweg 12", "locatie:Putten"}},
    // labels whose value is a place
    {"label_with_colon",
     "Adres:\tHaadwei 3\nWoonplaats:\tEe\nTel",
     {"locatie:Haadwei 3", "locatie:Ee"}},
    {"label_common_word_place", "Woonplaats: Putten\nBSN", {"locatie:Putten"}},
    {"label_without_colon", "geb. 1950, woonplaats Lent\nBron", {"locatie:Lent"}},
    {"birth_place_abroad", "Geboorteplaats:\tAleppo, Syrië\nBSN", {"locatie:Aleppo"}},
    // places abroad, and islands and regions after "op"
    {"city_abroad_after_in", "Zijn zus woont in Berlijn.", {"locatie:Berlijn"}},
    {"city_abroad_english_note", "Her parents live in Norwich and visit.", {"locatie:Norwich"}},
    {"english_name_of_dutch_city", "Last year she moved to The Hague.", {"locatie:The Hague"}},
    {"island_after_op", "Haar vader woont op Bonaire.", {"locatie:Bonaire"}},
    {"region_after_op_de", "Ze fietst graag op de Veluwe.", {"locatie:Veluwe"}},
    {"district_after_in", "Hij verblijft nu in Overvecht bij een vriend.", {"locatie:Overvecht"}},
    {"merged_municipality", "Gemeld bij de gemeente Dijk en Waard.", {"locatie:Dijk en Waard"}},
    // a province in brackets after a place, the place of a pharmacy
    {"province_in_brackets",
     "Opgegroeid in Arnemuiden (Zeeland) en verhuisd.",
     {"locatie:Arnemuiden", "locatie:Zeeland"}},
    {"pharmacy_of_place_word",
     "Gebeld met apotheek Monster over de lactulose.",
     {"locatie:Monster"}},
    {"pharmacy_of_hyphenated_place",
     "Gebeld met apotheek Noord-Scharwoude over Movicolon.",
     {"locatie:Noord-Scharwoude"}},
    // a place in capitals after a postcode, also with a short first word
    {"capitals_after_postcode",
     "Adres: Voortplein 2\n5275 ET  DE GOORN\nTel",
     {"locatie:Voortplein 2", "locatie:5275 ET", "locatie:DE GOORN"}},
    // places in lower case after a place preposition
    {"lower_case_after_in", "dochter woont in lelystad sinds mei", {"locatie:lelystad"}},
    {"lower_case_word_after_woont_in", "zoon woont in assen en belt vaak", {"locatie:assen"}},
    {"lower_case_after_naar", "wil terug naar zevenhuizen na ontslag", {"locatie:zevenhuizen"}},
    // a city district by compass point is one place, as are known neighbourhoods
    {"district_with_hyphen",
     "Flat in Amsterdam-Noord (Banne Buiksloot).",
     {"locatie:Amsterdam-Noord", "locatie:Banne Buiksloot"}},
    {"district_in_address_line",
     "Woont in Rotterdam-Zuid bij zijn zus.",
     {"locatie:Rotterdam-Zuid"}},
    // words of traffic and origin before a place
    {"direction_of_travel", "A7 rijrichting Drachten, file.", {"locatie:Drachten"}},
    {"residing_and_origin",
     "Mw. wonende te Heerenveen, afkomstig uit Sneek.",
     {"locatie:te Heerenveen", "locatie:Sneek"}},
    // "te" after a lower-case word is the preposition, also before a place
    // that is a surname too
    {"te_after_profession", "Aan: huisarts te Leusden\nBetreft", {"locatie:te Leusden"}},
    {"te_after_verb", "Hij woont te Elst sinds mei.", {"locatie:te Elst"}},
};
INSTANTIATE_TEST_SUITE_P(Places, PlaceRule, testing::ValuesIn(PLACES), case_name);

const Case NOT_PLACES[] = {
    // countries stay unannotated, also after a preposition
    {"country_after_naar", "Ze vertrekt morgen naar Indonesië.", {}},
    {"country_after_in", "Hij is geboren in Eritrea.", {}},
    {"country_after_origin_word", "Hij is afkomstig uit Marokko.", {}},
    // "te" after a title or first name is the particle of a surname
    {"te_particle_after_title", "Dr. te Riele belde terug.", {"persoon:te Riele"}},
    {"te_particle_after_first_name", "Jan te Velde belde terug.", {"persoon:Jan te Velde"}},
    {"compass_point_after_direction", "Richting Noord is het druk.", {}},
    // a place opening the name of a scale or set of criteria
    {"scale_after_place", "Glasgow Coma Schaal: 14.", {}},
    {"criteria_after_place", "Voldoet aan de Amsterdam Criteria voor HNPCC.", {}},
    // a comma before a listed place that is also a word, in running text
    {"comma_then_word_mid_sentence", "Hij is moe, Best is het om te rusten.", {}},
    {"greeting_then_place_word", "Groetjes, Laren\n", {}},
    // lower case: an ordinary word that is also a place stays a word
    {"lower_case_common_word", "het zit in putten en gaten", {}},
    {"lower_case_without_preposition", "groningen is mooi", {}},
    {"lower_case_word_after_in_only", "de pijn zit in assen en wielen", {}},
    {"lower_case_article_phrase", "de stoel staat in de hoek bij het raam", {}},
    // brackets after an ordinary word
    {"bracket_after_word", "de zorg (Zeeland) is goed geregeld", {}},
    // a dateline needs a day after the comma
    {"line_start_place_no_day", "Assen, dat is ver weg.", {}},
    {"word_line_under_number", "Kamer 12\nBest wensen van de ploeg", {}},
};
INSTANTIATE_TEST_SUITE_P(NotPlaces, PlaceRule, testing::ValuesIn(NOT_PLACES), case_name);

const Case STREETS[] = {
    // a street without a house number takes the article a name finding would take
    {"listed_street_after_aan_de",
     "Ze woont alleen aan de Populierenlaan.",
     {"locatie:de Populierenlaan"}},
    {"common_word_street_after_naar_de",
     "Ze verhuist naar de Lindelaan in Zwolle.",
     {"locatie:de Lindelaan", "locatie:Zwolle"}},
    {"common_word_street_without_preposition", "De Lindelaan is lang.", {}},
    {"unlisted_street_after_aan_de",
     "Cl. woont aan de Gaaikersstraat, boven de winkel.",
     {"locatie:de Gaaikersstraat"}},
    // a one-word street without a street ending, in an address
    {"one_word_street_with_label", "Adres: Boterbloem 9\n", {"locatie:Boterbloem 9"}},
    {"one_word_street_after_op_de",
     "aanwezig op de Boterbloem 9 in Heerhugowaard.",
     {"locatie:Boterbloem 9", "locatie:Heerhugowaard"}},
    {"one_word_street_before_postcode",
     "Brink 3\n7431 AB Diepenveen",
     {"locatie:Brink 3", "locatie:7431 AB", "locatie:Diepenveen"}},
    {"english_address_and_postcode",
     "Practice\n14 Marlowe Road, Cambridge CB2 7QT\nTel",
     {"locatie:14 Marlowe Road", "locatie:Cambridge", "locatie:CB2 7QT"}},
    {"lab_code_is_no_postcode", "Uitslag: HB2 7QT\n", {}},
    {"capital_letter_after_number",
     "Adres:\tKerkweg 112 A\nWoonplaats:\tPutten",
     {"locatie:Kerkweg 112 A", "locatie:Putten"}},
};
INSTANTIATE_TEST_SUITE_P(Streets, PlaceRule, testing::ValuesIn(STREETS), case_name);

const Case WARDS[] = {
    // a ward name with a number is no address
    {"ward_after_home", "Locatie: De Wingerd, Noord 3, kamer 3.14", {"zorginstelling:De Wingerd"}},
    {"ward_in_heading",
     "Behandelplanbespreking Klinische Opname Noord 1, 12.03.2024",
     {"datum:12.03.2024"}},
    {"ward_after_label", "Afdeling: Beukenhof 1e etage", {}},
    {"floor_is_no_house_number", "Kamer op Beukenhof 2e verdieping.", {}},
    {"ward_before_clinic",
     "Dagrapportage Atrium 2, Oostvaarderskliniek\nPt",
     {"zorginstelling:Oostvaarderskliniek"}},
};
INSTANTIATE_TEST_SUITE_P(Wards, PlaceRule, testing::ValuesIn(WARDS), case_name);

const Case INSTITUTIONS[] = {
    // providers by kind word and a proper name or area
    {"wijkteam_area",
     "Aanwezig: moeder, Fleur (Wijkteam Noord-Oost)",
     {"zorginstelling:Wijkteam Noord-Oost"}},
    {"wijkteam_place", "Aangemeld door: Wijkteam Deurne\n", {"zorginstelling:Wijkteam Deurne"}},
    {"jeugdbescherming_region",
     "Overleg met Jeugdbescherming Baronie gepland.",
     {"zorginstelling:Jeugdbescherming Baronie"}},
    {"ggd_region", "Gemeld aan GGD Zeeland, afdeling TBC.", {"zorginstelling:GGD Zeeland"}},
    {"cjg_place", "Overdracht aan CJG Goes met toestemming.", {"zorginstelling:CJG Goes"}},
    {"sociaal_team",
     "Overdracht aan Sociaal Team Culemborg volgt.",
     {"zorginstelling:Sociaal Team Culemborg"}},
    {"beschermd_wonen_region",
     "aanmelding bij Beschermd Wonen Drenthe-Zuid loopt",
     {"zorginstelling:Beschermd Wonen Drenthe-Zuid"}},
    {"name_with_en",
     "Begeleider van Pleegzorg Gooi en Vecht belde.",
     {"zorginstelling:Pleegzorg Gooi en Vecht"}},
    {"group_home_with_article",
     "Hij is weg van Groepswonen Het Anker sinds gisteren.",
     {"zorginstelling:Groepswonen Het Anker"}},
    {"practice_of_doctor_with_particles",
     "Huisartsenpraktijk Van der Berg, Zwolle\nAan",
     {"zorginstelling:Huisartsenpraktijk Van der Berg", "locatie:Zwolle"}},
    {"hospital_abroad",
     "Opgenomen in Clínica San Telmo na een val.",
     {"ziekenhuis:Clínica San Telmo"}},
    {"site_without_article", "Opname locatie Kortland, kamer 4.", {"zorginstelling:Kortland"}},
    {"site_that_is_a_place", "MRI knie, ZGT locatie Almelo", {"ziekenhuis:ZGT", "locatie:Almelo"}},
    {"site_with_article",
     "geriatrische revalidatie, locatie Den Ooiman\nKopie",
     {"zorginstelling:Den Ooiman"}},
    // a listed place of several words after a kind word
    {"kind_word_then_long_place",
     "Verwijzer: Medisch Centrum Ouderkerk aan de Amstel\nAGB",
     {"ziekenhuis:Medisch Centrum Ouderkerk aan de Amstel"}},
    {"kind_word_then_hyphenated_place",
     "Huisartsengroep Nieuw-Buinen\nConsult",
     {"zorginstelling:Huisartsengroep Nieuw-Buinen"}},
    // known names without a kind word
    {"known_youth_care", "Intake bij Lijn5 volgende week.", {"zorginstelling:Lijn5"}},
    {"known_disability_care", "Rapportage Zozijn, woning 4", {"zorginstelling:Zozijn"}},
    {"hospital_short_name_common_word", "Na ontslag uit Meander thuis.", {"ziekenhuis:Meander"}},
    {"hospital_with_site_name",
     "Overdracht SEH ETZ Elisabeth om 14:51.",
     {"ziekenhuis:ETZ Elisabeth"}},
    {"hospital_across_the_border",
     "Second opinion in het UZ Leuven gepland.",
     {"ziekenhuis:UZ Leuven"}},
    {"speech_therapy_practice",
     "Verslag van Logopedie Stemkracht ontvangen.",
     {"zorginstelling:Logopedie Stemkracht"}},
    // a place after a hospital is its site, a place of its own
    {"hospital_then_place",
     "Verwezen naar Alrijne Ziekenhuis Leiderdorp.",
     {"ziekenhuis:Alrijne Ziekenhuis", "locatie:Leiderdorp"}},
    {"care_org_keeps_place",
     "Contact met Zonnehuisgroep Vlaardingen gehad.",
     {"zorginstelling:Zonnehuisgroep Vlaardingen"}},
    // after a brand name the place is the site, a place of its own
    {"brand_then_site",
     "Daarna behandeld bij Emergis Middelburg.",
     {"zorginstelling:Emergis", "locatie:Middelburg"}},
    {"ambiguous_brand_before_site",
     "Betrokken: Karakter Enschede (diagnostiek).",
     {"zorginstelling:Karakter", "locatie:Enschede"}},
    {"ambiguous_brand_in_a_row",
     "Wordt Novadic-Kentron/Cello of Tactus.",
     {"zorginstelling:Novadic-Kentron", "zorginstelling:Cello", "zorginstelling:Tactus"}},
    {"hospital_short_form", "Verwijzing SEH Maasstad, gips.", {"ziekenhuis:Maasstad"}},
    // English practices and centres after a capitalised name
    {"english_practice_and_centre",
     "She was seen at Riverside Medical Centre and Elm Tree Surgery.",
     {"zorginstelling:Riverside Medical Centre", "zorginstelling:Elm Tree Surgery"}},
    {"english_infirmary",
     "She was transferred to Leeds General Infirmary.",
     {"ziekenhuis:Leeds General Infirmary"}},
};
INSTANTIATE_TEST_SUITE_P(Institutions, PlaceRule, testing::ValuesIn(INSTITUTIONS), case_name);

const Case NOT_INSTITUTIONS[] = {
    // a national body is no care provider
    {"insurer_after_bij", "Verzekerd bij Zilveren Kruis, aanvraag bij het CIZ.", {}},
    {"national_help_line", "Melding bij Veilig Thuis gedaan.", {}},
    {"child_protection_board", "Gesprek met de Raad voor de Kinderbescherming.", {}},
    // a heading or shift word before a kind word is no name
    {"heading_before_kind_word", "Verwijzing GGZ\nGraag", {}},
    {"report_word_before_kind_word", "Matchingsverslag pleegzorg\nKind", {}},
    {"shift_before_clinic_ward", "Nachtdienst Kliniek 2 Oost\nPt", {}},
    // a kind word alone, or before a method named after a person
    {"kind_word_alone", "Overleg met het wijkteam en de GGD.", {}},
    {"therapy_kind_word_lower_case", "Start logopedie volgende week.", {}},
    {"method_after_kind_word", "Oefentherapie Mensendieck, zes behandelingen.", {}},
    {"team_without_sociaal", "Team Noord heeft overdracht.", {}},
    {"site_compass_point", "Opname locatie Noord, kamer 4.", {}},
    // a national body after a kind word and "van het"
    {"shelter_of_national_body", "Het gezin woonde in de opvang van het COA.", {}},
    {"determiner_before_hospital_word", "The hospital called back.", {}},
    // an ambiguous listed name is still an ordinary word without a site or a row
    {"common_word_before_place_lower_case",
     "Goed karakter, woont in Enschede.",
     {"locatie:Enschede"}},
    {"instrument_in_a_sentence", "Hij speelt Cello, al jaren.", {}},
    // English kind words in lower case or after a word opening the sentence
    {"english_practice_lower_case", "It is good practice in the centre.", {}},
    {"english_surgery_after_sentence_start", "After Surgery she was fine.", {}},
};
INSTANTIATE_TEST_SUITE_P(NotInstitutions, PlaceRule, testing::ValuesIn(NOT_INSTITUTIONS),
                         case_name);

// A hospital named in one word of a proper name and a hospital word, and
// the words of the dictionary built the same way.
const Case NAMED_CLINICS[] = {
    {"genitive_s_clinic", "Opname in de Valeriuskliniek.", {"ziekenhuis:Valeriuskliniek"}},
    {"latin_name_hospital", "Ze lag in het Antoniusziekenhuis.", {"ziekenhuis:Antoniusziekenhuis"}},
    // look-alikes
    {"kind_of_clinic", "Hij ging naar de Dagkliniek.", {}},
    {"kind_of_clinic_with_s", "Verwezen naar de Verslavingskliniek.", {}},
    {"sentence_start", "Jeugdkliniek belde terug.", {}},
};
INSTANTIATE_TEST_SUITE_P(NamedClinics, PlaceRule, testing::ValuesIn(NAMED_CLINICS), case_name);

// Providers named by a plural or a service before or after a proper name.
const Case SERVICE_KINDS[] = {
    {"plural_doctors_before_district",
     "Verwijzer: Huisartsen Dapperbuurt\nx",
     {"zorginstelling:Huisartsen Dapperbuurt"}},
    {"sports_medicine_before_region",
     "Sportgeneeskunde Twente belde.",
     {"zorginstelling:Sportgeneeskunde Twente"}},
    {"name_before_service",
     "Hoogachtend, Slagter Bewindvoering\nx",
     {"zorginstelling:Slagter Bewindvoering"}},
    {"living_group_with_article",
     "Verblijft in Leefgroep De Regenboog van Pluryn.",
     {"zorginstelling:Leefgroep De Regenboog", "zorginstelling:Pluryn"}},
    {"treatment_group",
     "Overgeplaatst naar Behandelgroep Horizon.",
     {"zorginstelling:Behandelgroep Horizon"}},
    {"day_treatment",
     "Hij gaat naar Dagbehandeling De Brug.",
     {"zorginstelling:Dagbehandeling De Brug"}},
    {"emergency_post_of_region",
     "Huisartsenpost: Spoedpost Oost-Achterhoek\nx",
     {"zorginstelling:Spoedpost Oost-Achterhoek"}},
    {"expertise_centre",
     "Gezien op het Expertisecentrum Autisme Noord.",
     {"zorginstelling:Expertisecentrum Autisme Noord"}},
    // look-alikes
    {"plural_in_a_sentence", "De huisartsen in de regio zijn druk.", {}},
    {"service_alone", "Bewindvoering is aangevraagd.", {}},
    {"day_treatment_alone", "De dagbehandeling gaat goed.", {}},
    {"emergency_post_alone", "Naar de spoedpost gebracht.", {}},
};
INSTANTIATE_TEST_SUITE_P(ServiceKinds, PlaceRule, testing::ValuesIn(SERVICE_KINDS), case_name);

// A kind word and its area in notes written in lower case, and English
// hospitals named with a genitive.
const Case KIND_AND_AREA[] = {
    {"lower_team_and_district",
     "mdo jeugd wijkteam almere-haven ma\nx",
     {"zorginstelling:wijkteam almere-haven"}},
    {"lower_maternity_care_and_city",
     "kraamzorg utrecht komt",
     {"zorginstelling:kraamzorg utrecht"}},
    {"english_genitive", "She was seen at Guy's Hospital today.", {"ziekenhuis:Guy's Hospital"}},
    // look-alikes
    {"lower_team_before_preposition", "het wijkteam in zwolle", {"locatie:zwolle"}},
    {"lower_place_that_is_a_word", "gezien door fysio best", {}},
    {"lower_pharmacy_of_a_place", "naar de apotheek zwolle", {}},
    {"english_genitive_lower_case", "it was the doctor's hospital bed", {}},
};
INSTANTIATE_TEST_SUITE_P(KindAndArea, PlaceRule, testing::ValuesIn(KIND_AND_AREA), case_name);

// Every way in which a word in lower case opens an institution: a listed
// provider, a kind word, an article after "locatie". The institution rules
// pass over other lower-case words at once, so each of these must still be
// found.
const Case LOWER_CASE_OPENERS[] = {
    {"lower_listed_provider", "opname dimence voorkomen.", {"zorginstelling:dimence"}},
    {"lower_article_after_site",
     "zij verblijft op locatie de Wingerd sinds mei.",
     {"zorginstelling:de Wingerd"}},
    {"lower_kind_word_wonen", "begeleid wonen 't Anker belde.", {"zorginstelling:wonen 't Anker"}},
    {"lower_kind_word_woning",
     "mw woont in woning De Lijster",
     {"zorginstelling:woning De Lijster"}},
};
INSTANTIATE_TEST_SUITE_P(LowerCaseOpeners, PlaceRule, testing::ValuesIn(LOWER_CASE_OPENERS),
                         case_name);

// National companies (insurers, energy, telecom, shops) after the words
// that put a care provider or a name in front of them stay as written;
// a care provider in the same place is found.
const Case NATIONAL_COMPANIES[] = {
    {"energy_companies", "Ze heeft een achterstand bij Eneco en Vattenfall.", {}},
    {"water_and_energy", "Energie via Essent, water via Vitens.", {}},
    {"insurer_after_via", "Aanvullend verzekerd via Menzis.", {}},
    {"web_shop_and_chain_store", "Pakket van Coolblue, boodschappen bij Lidl.", {}},
    {"national_body_with_particle", "Opgevangen door het Leger des Heils.", {}},
    {"chain_store_after_article", "Ze gaat naar de Action.", {}},
    {"nationality_after_van", "Pt is van Eritrese afkomst.", {}},
    {"care_word_opening_a_sentence", "Valrisico hoog.", {}},
    {"provider_in_same_place", "Hij woont bij Pameijer.", {"zorginstelling:Pameijer"}},
    {"housing_corporation", "Huur gaat naar Woonstede.", {"zorginstelling:Woonstede"}},
};
INSTANTIATE_TEST_SUITE_P(NationalCompanies, PlaceRule, testing::ValuesIn(NATIONAL_COMPANIES),
                         case_name);

// Regional offices of national bodies, homes and units named with an
// article, compounds and practice names joined by a hyphen or "&", kind
// words of places of care, and providers in lower case or filling a field.
const Case REGIONAL_OFFICES_AND_HOMES[] = {
    {"regional_office_of_help_line",
     "Melding via Veilig Thuis Hollands Midden gedaan.",
     {"zorginstelling:Veilig Thuis Hollands Midden"}},
    {"regional_office_of_shelter",
     "Begeleiding door Leger des Heils Utrecht loopt.",
     {"zorginstelling:Leger des Heils Utrecht"}},
    {"home_after_woning",
     "Rapportage woning De Vlasakker, avond\nx",
     {"zorginstelling:woning De Vlasakker"}},
    {"home_after_begeleid_wonen",
     "Hij verblijft bij begeleid wonen 't Veer sinds juni.",
     {"zorginstelling:wonen 't Veer"}},
    {"kind_word_joined_by_hyphen",
     "Ze verblijft in Moeder-kindhuis De Wilg.",
     {"zorginstelling:Moeder-kindhuis De Wilg"}},
    {"practice_joined_by_ampersand",
     "Kopie: Huisartsenpraktijk Smit & De Boer\nx",
     {"zorginstelling:Huisartsenpraktijk Smit & De Boer"}},
    {"family_home", "Plaatsing in Gezinshuis De Eik volgt.", {"zorginstelling:Gezinshuis De Eik"}},
    {"forensic_ward_of_a_city",
     "Eerder behandeld op de FPA Eindhoven.",
     {"zorginstelling:FPA Eindhoven"}},
    {"laboratory_of_a_region",
     "Uitslag van Laboratorium Rivierenland ontvangen.",
     {"zorginstelling:Laboratorium Rivierenland"}},
    {"pharmacy_named_after_district",
     "Recept naar Apotheek Lombok gestuurd.",
     {"zorginstelling:Apotheek Lombok"}},
    {"lower_case_provider_after_opname",
     "overleg: opname altrecht voorkomen?",
     {"zorginstelling:altrecht"}},
    {"ambiguous_provider_filling_a_field", "Cc: Dichterbij\nx", {"zorginstelling:Dichterbij"}},
    // look-alikes
    {"national_help_line_without_region", "Melding bij Veilig Thuis, geen actie.", {}},
    {"woning_before_ordinary_phrase", "Hij bleef in de woning de hele dag.", {}},
    {"home_of_the_named_provider_is_a_department",
     "Rapportage Zozijn, woning De Lijster\nx",
     {"zorginstelling:Zozijn"}},
    {"laboratory_department", "Uitslag Laboratorium Klinische Chemie volgt.", {}},
    {"lower_case_pharmacy_of_a_place",
     "Gebeld met apotheek Monster over de pleisters.",
     {"locatie:Monster"}},
    {"lower_case_short_form_is_an_abbreviation", "start met mst 10 mg 2dd", {}},
    {"ordinary_word_filling_a_field", "Mobiliteit: rollator\nx", {}},
};
INSTANTIATE_TEST_SUITE_P(RegionalOfficesAndHomes, PlaceRule,
                         testing::ValuesIn(REGIONAL_OFFICES_AND_HOMES), case_name);

// Providers in signature lines after a bar, one-word names built on
// "zorg", "groep" or "stichting", and a person after a lower-case kind word.
const Case SIGNATURES_AND_COMPOUNDS[] = {
    {"organisation_after_function_and_bar",
     "Groet,\nEls Dekker\nJeugdconsulent | Team Jeugd Hoorn\nx",
     {"persoon:Els Dekker", "zorginstelling:Team Jeugd Hoorn"}},
    {"provider_word_ending_in_zorg",
     "Hulp thuis via Lindezorg sinds mei.",
     {"zorginstelling:Lindezorg"}},
    {"provider_word_ending_in_stichting",
     "Hij woont bij de Wieringastichting.",
     {"zorginstelling:Wieringastichting"}},
    {"house_named_after_kind_word",
     "Ze woont in Huize Het Gein.",
     {"zorginstelling:Huize Het Gein"}},
    {"practice_with_area",
     "Verwezen naar Praktijk Zuidwest.",
     {"zorginstelling:Praktijk Zuidwest"}},
    // look-alikes
    {"house_by_compass_point", "BW Huize Oost, avonddienst", {}},
    {"practice_as_ordinary_word", "In de praktijk gaat het goed. Praktijk is dicht.", {}},
    {"place_after_function_and_bar", "Huisarts | Zwolle\nx", {"locatie:Zwolle"}},
    {"bar_without_a_function", "Kamer 3 | Hoog Risico\nx", {}},
    {"dictionary_word_ending_in_zorg", "De Mantelzorg is zwaar, de Doelgroep klein.", {}},
    {"particle_after_lower_case_kind_word_is_no_first_name",
     "Ze woont in een woonvoorziening van Ruimzicht in Ede.",
     {"zorginstelling:woonvoorziening van Ruimzicht", "locatie:Ede"}},
    {"first_name_after_lower_case_kind_word",
     "Evaluatie dagbesteding Sanne Kuipers, gaat goed.",
     {"persoon:Sanne Kuipers"}},
};
INSTANTIATE_TEST_SUITE_P(SignaturesAndCompounds, PlaceRule,
                         testing::ValuesIn(SIGNATURES_AND_COMPOUNDS), case_name);

// Places in headings after a dash, quarters after a hyphen, places in lower
// case after a relative or a verb of work and stay, regions and towns
// across the border.
const Case HEADINGS_QUARTERS_AND_RELATIVES[] = {
    {"place_closing_a_heading_after_a_dash",
     "Huisbezoek Wmo – Harderwijk\nGesprek",
     {"locatie:Harderwijk"}},
    {"word_place_closing_a_heading_after_a_hyphen", "Intake - Best\nx", {"locatie:Best"}},
    {"quarter_after_a_hyphen",
     "Adres: Kerkpad 2, Zeist-Centrum\nx",
     {"locatie:Kerkpad 2", "locatie:Zeist-Centrum"}},
    {"compass_quarter_after_a_hyphen",
     "Hij woont in Veenendaal-Oost.",
     {"locatie:Veenendaal-Oost"}},
    {"lower_case_place_after_relative", "zoon uit assen belt vanavond", {"locatie:assen"}},
    {"lower_case_place_after_work_verb", "ze werkt in gouda op een school", {"locatie:gouda"}},
    {"belgian_town", "Zijn broer woont in Lokeren.", {"locatie:Lokeren"}},
    {"capitalised_quarter_after_relative", "Dochter uit Assen-Oost belt", {"locatie:Assen-Oost"}},
    {"dateline_opening_the_text",
     "Lemmer, 4 april 2024\nGeachte collega,",
     {"locatie:Lemmer", "datum:4 april 2024"}},
    {"province_in_full_after_label", "Woonplaats: Noord-Brabant\nx", {"locatie:Noord-Brabant"}},
    {"unlisted_district_after_a_place",
     "Hij woont in Almere Stedenwijk, 2 hoog.",
     {"locatie:Almere", "locatie:Stedenwijk"}},
    {"lower_case_district_after_uit_de",
     "jongeren uit de transvaalwijk",
     {"locatie:transvaalwijk"}},
    {"lower_case_district_after_in_de",
     "ze woont in de zeeheldenbuurt",
     {"locatie:zeeheldenbuurt"}},
    // look-alikes
    {"dictionary_word_on_wijk", "ze woont in een nieuwbouwwijk", {}},
    {"district_word_opening_a_sentence", "Rivierenwijk is niet bekend.", {}},
    {"lower_case_district_without_context", "over de rivierenbuurt gesproken", {}},
    {"dash_before_a_word_in_the_sentence", "Overleg - Best is om te wachten.", {}},
    {"hyphen_before_an_ordinary_word", "Gezien in Zeist-achtige setting.", {"locatie:Zeist"}},
    {"word_place_opening_the_text_without_a_day", "Roden, dat is ver weg.", {}},
    {"lower_case_word_after_komt_uit", "de pijn komt uit putten en gaten", {}},
};
INSTANTIATE_TEST_SUITE_P(HeadingsQuartersAndRelatives, PlaceRule,
                         testing::ValuesIn(HEADINGS_QUARTERS_AND_RELATIVES), case_name);

// The site after a listed provider is a place, also when the place is
// otherwise a word or a name; a listed provider that is also a care word is
// a provider when a verb of what it did follows.
const Case SITES_AND_PROVIDER_SUBJECTS[] = {
    {"site_after_provider",
     "Behandeling bij Karakter Ede gestart.",
     {"zorginstelling:Karakter", "locatie:Ede"}},
    {"site_after_hospital",
     "Uitslag Alrijne Ziekenhuis Leiderdorp ontvangen.",
     {"ziekenhuis:Alrijne Ziekenhuis", "locatie:Leiderdorp"}},
    {"provider_opening_a_sentence_with_a_verb",
     "Buurtzorg belde over de wondzorg.",
     {"zorginstelling:Buurtzorg"}},
    {"provider_with_komt", "Cordaan komt 3x per dag.", {"zorginstelling:Cordaan"}},
    // look-alikes
    {"care_word_without_verb", "Buurtzorg is een vorm van wijkverpleging.", {}},
    {"lower_case_care_word_with_verb", "buurtzorg belde niet", {}},
    {"word_after_provider", "via Lentis Zorg geregeld", {"zorginstelling:Lentis Zorg"}},
};
INSTANTIATE_TEST_SUITE_P(SitesAndProviderSubjects, PlaceRule,
                         testing::ValuesIn(SITES_AND_PROVIDER_SUBJECTS), case_name);

// Notes typed in lower case: a home or group named in the heading after a
// word of a meeting, shift or group, a street with its house number, and a
// place that is also a word after a relative or before a verb of moving.
// Courts are named after their district, which is a place.
const Case LOWER_CASE_SITES_STREETS_AND_COURTS[] = {
    {"heading_site_before_ward",
     "mdo de lindehof afd 2\naanwezig: so",
     {"zorginstelling:de lindehof"}},
    {"heading_site_after_group_word",
     "overdracht woongroep de parel, avond\nrustig",
     {"zorginstelling:de parel"}},
    {"heading_site_before_dash",
     "dagbesteding de smederij – verslag\nfijne dag",
     {"zorginstelling:de smederij"}},
    {"heading_site_before_colon", "nachtdienst de weide: rustig", {"zorginstelling:de weide"}},
    {"heading_site_before_number",
     "dagrapportage het anker 14/3\nontbijt",
     {"zorginstelling:het anker"}},
    {"heading_neighbourhood", "mdo ouderen wijk de akkers, 3-4\naanwezig", {"locatie:de akkers"}},
    {"lower_street_with_number",
     "bezorging bij mw, kerkstraat 12, niemand thuis",
     {"locatie:kerkstraat 12"}},
    {"lower_street_with_letter", "huisbezoek dorpsweg 3a om 10 uur", {"locatie:dorpsweg 3a"}},
    {"relative_verb_place", "broer komt uit ede logeren", {"locatie:ede"}},
    {"place_before_moving_verb", "hij is naar buren verhuisd", {"locatie:buren"}},
    {"place_before_staying_verb", "ze wil in gouda blijven", {"locatie:gouda"}},
    {"english_from_and_to",
     "They moved from Emmen to Assen in May.",
     {"locatie:Emmen", "locatie:Assen"}},
    {"english_near", "She lives near Putten with her partner.", {"locatie:Putten"}},
    {"bracket_after_title", "Mw. (Landgraaf) gevallen in de badkamer.", {"locatie:Landgraaf"}},
    {"bracket_after_title_and_surname",
     "dhr. Kroon (Beek) belt terug.",
     {"persoon:Kroon", "locatie:Beek"}},
    {"court_district",
     "Rechtbank Midden-Nederland heeft de OTS verlengd.",
     {"locatie:Midden-Nederland"}},
    {"court_of_appeal",
     "Hoger beroep bij het gerechtshof Arnhem-Leeuwarden.",
     {"locatie:Arnhem-Leeuwarden"}},
    // look-alikes
    {"heading_sentence_goes_on", "mdo de volgende keer op dinsdag", {}},
    {"heading_time_word", "overdracht de avond: rustig", {}},
    {"heading_whole_night", "nachtdienst de hele nacht wakker", {}},
    {"heading_word_not_at_line_start", "we gaan naar de dagbesteding de boerderij, leuk", {}},
    {"site_word_without_setting", "boven de weide: mist", {}},
    {"lower_compound_street_word_without_number", "de kerkstraat is afgesloten", {}},
    {"ordinary_road_word_with_number", "snelweg 2 uur dicht", {}},
    {"floor_after_street_word", "kamer aan de gangstraat 2e etage", {}},
    {"object_not_place_before_verb", "mw. wil in bed blijven vandaag.", {}},
    {"relative_and_verb_without_place", "zoon komt uit school rond vier", {}},
    {"court_without_district", "De rechtbank gaat over de OTS.", {}},
    {"english_to_object", "He moves to the chair with help.", {}},
    {"bracket_after_title_with_word", "Dhr. (mantelzorger) belt terug.", {}},
    {"dutch_word_after_to_in_dutch", "Ze gaat to assen niet.", {}},
};
INSTANTIATE_TEST_SUITE_P(LowerCaseSitesStreetsAndCourts, PlaceRule,
                         testing::ValuesIn(LOWER_CASE_SITES_STREETS_AND_COURTS), case_name);

// Sites and houses named without a proper name of their own: a capitalised
// adjective before a name after "locatie", a kind word of a house after a
// capitalised article inside a sentence, and "Sociaal Team" opening one.
const Case SITES_AND_HOUSES[] = {
    {"site_adjective_and_place",
     "Ontslag naar Sevagram locatie Klein Gulpen in Margraten.",
     {"zorginstelling:Sevagram", "zorginstelling:Klein Gulpen", "locatie:Margraten"}},
    {"site_adjective_and_name", "Verhuisd naar locatie Oud Bussem.", {"zorginstelling:Oud Bussem"}},
    {"house_by_kind_word",
     "Volgende bezoek in Het Omgangshuis.",
     {"zorginstelling:Het Omgangshuis"}},
    {"house_by_kind_word_logeerhuis",
     "Logeren in Het Logeerhuis ging goed.",
     {"zorginstelling:Het Logeerhuis"}},
    {"home_after_op", "Mw. woont op De Wingerd sinds 2019.", {"zorginstelling:De Wingerd"}},
    {"home_after_op_opening_sentence",
     "Op De Klaproos was het onrustig vannacht.",
     {"zorginstelling:De Klaproos"}},
    {"home_after_op_with_het",
     "Dhr. is terug op Het Zonnehuis na de opname.",
     {"zorginstelling:Het Zonnehuis"}},
    {"social_team_opening_sentence",
     "Sociaal Team Kampen is betrokken bij de schulden.",
     {"zorginstelling:Sociaal Team Kampen"}},
    // look-alikes
    {"site_compass_point", "Hij woont op locatie Noord.", {}},
    {"lower_article_after_op", "Hij woont op de bovenste verdieping.", {}},
    {"surname_after_op_is_no_home", "Ze wacht op De Jong.", {}},
    {"site_listed_place", "MRI bij ZGT locatie Almelo.", {"ziekenhuis:ZGT", "locatie:Almelo"}},
    {"house_word_opening_sentence", "Het logeerhuis was vol.", {}},
    {"house_word_lower_article", "Ze gaat naar het omgangshuis.", {}},
    {"social_team_without_name", "Sociaal Team is niet betrokken.", {}},
};
INSTANTIATE_TEST_SUITE_P(SitesAndHouses, PlaceRule, testing::ValuesIn(SITES_AND_HOUSES), case_name);

// Lists and routes of places: once one member is plainly a place, its
// neighbours joined by "en", "of", a comma, a slash or a dash are places,
// ordinary words and surnames included; first names, countries and
// lower-case ordinary words are not taken along.
const Case PLACE_LISTS[] = {
    {"route_with_dashes",
     "Route vandaag: Oosterhout – Dorst – Rijen, daarna terug.",
     {"locatie:Oosterhout", "locatie:Dorst", "locatie:Rijen"}},
    {"pair_with_en",
     "Cliënt mag Kerkrade en Landgraaf niet in.",
     {"locatie:Kerkrade", "locatie:Landgraaf"}},
    {"member_before_glued_dash",
     "Bezorging (route Leek–Zuidhorn) liep uit.",
     {"locatie:Leek", "locatie:Zuidhorn"}},
    {"member_before_en",
     "Ze twijfelt tussen Haren en Groningen als woonplaats.",
     {"locatie:Haren", "locatie:Groningen"}},
    {"places_abroad",
     "Hij gaat naar Bali en Lombok op vakantie.",
     {"locatie:Bali", "locatie:Lombok"}},
    {"slash_and_of",
     "Zoekt werk in Ede/Wageningen of Rhenen.",
     {"locatie:Ede", "locatie:Wageningen", "locatie:Rhenen"}},
    // look-alikes
    {"first_name_after_en",
     "Hij ging naar Zwolle en Anna bleef thuis.",
     {"locatie:Zwolle", "persoon:Anna"}},
    {"lower_case_word_after_en",
     "dochter woont in zwolle en kampen met de schulden",
     {"locatie:zwolle"}},
    {"country_after_en", "Vakantie in Gent en Frankrijk geweest.", {"locatie:Gent"}},
    {"sentence_start_before_en",
     "Hij woont in Zwolle. Best en Zwolle liggen ver uit elkaar.",
     {"locatie:Zwolle", "locatie:Zwolle"}},
};
INSTANTIATE_TEST_SUITE_P(PlaceLists, PlaceRule, testing::ValuesIn(PLACE_LISTS), case_name);

// Neighbourhoods and regions with an article after a place preposition,
// and the compounds and wards that look like places.
const Case ARTICLES_COMPOUNDS_AND_WARDS[] = {
    {"neighbourhood_after_in_de",
     "Hij praat veel over zijn jeugd in de Jordaan.",
     {"locatie:Jordaan"}},
    {"region_after_uit_de",
     "Ze komt uit de Achterhoek, woont hier sinds mei.",
     {"locatie:Achterhoek"}},
    {"lower_case_district_after_in_de",
     "cl. mag niet meer in de schilderswijk komen",
     {"locatie:de schilderswijk"}},
    // look-alikes
    {"lower_case_word_after_in_de", "ze wandelt graag in de bergen", {}},
    {"room_named_after_place", "Familiegesprek in de Gouda-kamer om 14 uur.", {}},
    {"wing_named_after_region", "De Veluwe-vleugel is dicht wegens norovirus.", {}},
    {"syndrome_named_after_city", "Geen aanwijzing voor Stockholm-syndroom.", {}},
    {"compass_ward_after_naar", "Pt is naar Zuid 2 verplaatst.", {}},
    {"compass_street_with_postcode",
     "Adres: Zuid 12, 8091 AB Wezep",
     {"locatie:Zuid 12", "locatie:8091 AB", "locatie:Wezep"}},
};
INSTANTIATE_TEST_SUITE_P(ArticlesCompoundsAndWards, PlaceRule,
                         testing::ValuesIn(ARTICLES_COMPOUNDS_AND_WARDS), case_name);

// Places as families and local writers name them: lower-case field
// values, road points, Frisian and dialect names and prepositions, and
// English names of cities abroad.
const Case FIELDS_ROADS_AND_DIALECT[] = {
    {"lower_case_field_with_province",
     "Woonplaats: hengelo (gld)\nHuisarts: Ruesink",
     {"locatie:hengelo (gld)", "persoon:Ruesink"}},
    {"lower_case_field_ordinary_word", "Woonplaats: best\nTel", {"locatie:best"}},
    {"junction_in_lower_case", "staan vast bij knooppunt hoevelaken", {"locatie:hoevelaken"}},
    {"exit_before_word_place", "Ongeval bij afrit Best, ambulance ter plaatse.", {"locatie:Best"}},
    {"frisian_preposition_and_name", "Hy wol net nei it sikehûs yn Snits.", {"locatie:Snits"}},
    {"groningen_city_in_dialect", "hai wil nait noar Stad noar t ziekenhoes", {"locatie:Stad"}},
    {"english_name_abroad",
     "He flew from Accra via Brussels to Eindhoven.",
     {"locatie:Accra", "locatie:Brussels", "locatie:Eindhoven"}},
    // look-alikes
    {"city_word_in_lower_case", "ze gaat morgen naar de stad", {}},
    {"exit_number", "Bij afrit 12 rechtsaf.", {}},
    {"field_value_not_a_place", "Woonplaats: onbekend\nTel", {}},
};
INSTANTIATE_TEST_SUITE_P(FieldsRoadsAndDialect, PlaceRule,
                         testing::ValuesIn(FIELDS_ROADS_AND_DIALECT), case_name);

// Streets as they are written without the usual shape: named after a
// titled person, "Laan van ...", Frisian street words, the value of an
// address field, after "aan de", and in lower case without a number.
const Case STREET_FORMS[] = {
    {"street_after_titled_person",
     "Woonadres: Dokter Schaepmanstraat 44 A\n5431 TT Cuijk",
     {"locatie:Dokter Schaepmanstraat 44 A", "locatie:5431 TT", "locatie:Cuijk"}},
    {"street_after_abbreviated_title",
     "Hij woont op de Prof. Kamerlingh Onneslaan 12.",
     {"locatie:Prof. Kamerlingh Onneslaan 12"}},
    {"street_opening_with_laan",
     "Dhr. Ramdin (45, Laan van Hoornwijck) verhuist.",
     {"persoon:Ramdin", "leeftijd:45", "locatie:Laan van Hoornwijck"}},
    {"frisian_street_word",
     "Wy wenje oan de Mearwei 12 yn Easterlittens.",
     {"locatie:Mearwei 12", "locatie:Easterlittens"}},
    {"one_word_street_after_aan_de",
     "Nieuwe woning in Workum, aan de Noard.",
     {"locatie:Workum", "locatie:de Noard"}},
    {"one_word_street_as_address_value",
     "Adres:\tAchterom (woonboot), Weesp\nTel",
     {"locatie:Achterom", "locatie:Weesp"}},
    {"lower_case_street_after_naar_de",
     "ik ben verhuisd naar de kloosterstraat in vaals",
     {"locatie:de kloosterstraat", "locatie:vaals"}},
    // look-alikes
    {"title_and_surname_before_street_word",
     "Dr. Bakker belde over de Julianastraat.",
     {"persoon:Bakker", "locatie:de Julianastraat"}},
    {"surname_after_aan_de", "Brief gestuurd aan de Jong.", {"persoon:de Jong"}},
    {"lower_case_street_word_in_dictionary", "ze liep naar de zijstraat", {}},
    {"address_value_unknown", "Adres:\tonbekend\nTel", {}},
};
INSTANTIATE_TEST_SUITE_P(StreetForms, PlaceRule, testing::ValuesIn(STREET_FORMS), case_name);

// Where a person lives, in brackets after their name, and a lower-case
// place after a provider or role and "in".
const Case PERSONS_AND_PROVIDERS[] = {
    {"neighbourhood_in_brackets_after_full_name",
     "Huisbezoek bij mw. Fatima el Idrissi (Chevremont), woensdag.",
     {"persoon:Fatima el Idrissi", "locatie:Chevremont"}},
    {"place_in_brackets_after_first_name",
     "oma Truus (Hoogeveen) belt vaak",
     {"persoon:Truus", "locatie:Hoogeveen"}},
    {"lower_case_word_place_after_pharmacy_in",
     "kunt u het recept naar de apotheek in hoofddorp sturen?",
     {"locatie:hoofddorp"}},
    // look-alikes
    {"place_in_brackets_after_drug", "Ze gebruikt Paracetamol (Bergen) niet meer.", {}},
    {"second_name_in_brackets",
     "Joke (Johanna) ter Horst belde.",
     {"persoon:Joke", "persoon:Johanna", "persoon:ter Horst"}},
    {"compass_ward_in_brackets_after_surname", "dhr. Jansen (Noord) kamer 4", {"persoon:Jansen"}},
};
INSTANTIATE_TEST_SUITE_P(PersonsAndProviders, PlaceRule, testing::ValuesIn(PERSONS_AND_PROVIDERS),
                         case_name);

// A list late in a long text is read like one in a short text: the members
// are followed from every place found, however many there are.
TEST(PlaceLists, FoundAfterManyPlaces) {
  std::string text;
  for (int k = 0; k < 80; ++k) text += "Bezoek in Zwolle.\n";
  text += "Cliënt mag Kerkrade en Landgraaf niet in.\n";
  const auto findings = found(text);
  ASSERT_FALSE(findings.empty());
  EXPECT_EQ(findings.back(), "locatie:Landgraaf");
}

// Known providers in sentences written the way a new user would try them:
// each must come out as a hospital or care provider in every frame, and
// the same frames with ordinary care words must give no provider.
TEST(KnownProviders, FoundInEveryFrame) {
  const char* const providers[] = {"Altrecht",
                                   "Dimence",
                                   "Lentis",
                                   "Mondriaan",
                                   "Yulius",
                                   "Emergis",
                                   "GGNet",
                                   "Accare",
                                   "Levvel",
                                   "Arkin",
                                   "Tactus",
                                   "Brijder",
                                   "Fivoor",
                                   "Trajectum",
                                   "Pluryn",
                                   "Cordaan",
                                   "Amsta",
                                   "Aafje",
                                   "Careyn",
                                   "Evean",
                                   "Sensire",
                                   "Vivium",
                                   "Zorgbalans",
                                   "Abrona",
                                   "Severinus",
                                   "ASVZ",
                                   "Zozijn",
                                   "Reinaerde",
                                   "Middin",
                                   "Isala",
                                   "Rijnstate",
                                   "Amphia",
                                   "Zuyderland",
                                   "VieCuri",
                                   "OLVG",
                                   "Dijklander",
                                   "Ikazia",
                                   "Alrijne",
                                   "Treant",
                                   "Rentray",
                                   "Juvaid",
                                   "Transfore",
                                   "Molemann",
                                   "Koraal",
                                   "Ipse de Bruggen",
                                   "Spaarne Gasthuis",
                                   "Gemini Ziekenhuis",
                                   "Triversum",
                                   "Symfora",
                                   "Herlaarhof",
                                   "Eigen Haard",
                                   "Mooiland",
                                   "SVRZ",
                                   "Dignis",
                                   "Rochdale"};
  const char* const frames[][2] = {
      {"Hij is aangemeld bij ", "."},  {"Overdracht naar ", " volgt morgen."},
      {"Verslag van ", " ontvangen."}, {"Eerder in behandeling geweest bij ", " en de huisarts."},
      {"Cc: ", "\nGeachte collega,"},
  };
  for (const char* provider : providers) {
    for (const auto& frame : frames) {
      const std::string text = std::string(frame[0]) + provider + frame[1];
      SCOPED_TRACE(text);
      const auto findings = found(text);
      const bool hit = std::any_of(findings.begin(), findings.end(), [&](const std::string& f) {
        return f == std::string("zorginstelling:") + provider ||
               f == std::string("ziekenhuis:") + provider;
      });
      EXPECT_TRUE(hit);
    }
  }
  const char* const ordinary[] = {"de fysiotherapie", "het wijkteam", "de huisarts",
                                  "dagbesteding",     "Mobiliteit",   "de apotheek"};
  for (const char* word : ordinary) {
    for (const auto& frame : frames) {
      const std::string text = std::string(frame[0]) + word + frame[1];
      SCOPED_TRACE(text);
      for (const std::string& f : found(text)) {
        EXPECT_NE(f.rfind("zorginstelling:", 0), 0U) << f;
        EXPECT_NE(f.rfind("ziekenhuis:", 0), 0U) << f;
      }
    }
  }
}

}  // namespace
