// The rules of the date, phone, identifier and age detectors on the shipped
// lookup cache, in the forms that real notes write: each rule with cases it
// must find and look-alikes it must leave alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shipped_library.h"

namespace {

using deid::testing::Case;
using deid::testing::found;

class NumberRule : public testing::TestWithParam<Case> {};

TEST_P(NumberRule, FindsExactlyTheExpected) {
  EXPECT_EQ(found(GetParam().text), GetParam().expected) << GetParam().text;
}

std::string case_name(const testing::TestParamInfo<Case>& info) { return info.param.name; }

const Case DATES[] = {
    {"apostrophe_year", "Incident 3-2-'23, tijdens", {"datum:3-2-'23"}},
    {"spaced_numbers", "geb. 07 06 2019\nx", {"datum:07 06 2019"}},
    {"dotted_month", "geboren 3.feb.1941 te", {"datum:3.feb.1941"}},
    {"year_first", "onderzoek 2024 juni 4\nx", {"datum:2024 juni 4"}},
    {"unknown_day_and_month", "Geboortedatum:\t00-00-1948\n", {"datum:00-00-1948"}},
    {"english_day_month_year", "x\n18 June 2024\n", {"datum:18 June 2024"}},
    {"english_weekday_and_month", "verzonden Mon 2 Dec 2024 11:46", {"datum:Mon 2 Dec 2024"}},
    {"english_weekday_numeric", "consult Tue 12/03/2024\n", {"datum:Tue 12/03/2024"}},
    {"english_month_first", "seen Fri, Jan 12, 2024 at", {"datum:Fri, Jan 12, 2024"}},
    {"english_full_weekday_comma",
     "verzonden Monday, 29 January 2024 14:05",
     {"datum:Monday, 29 January 2024"}},
    // look-alikes
    {"spaced_phone_is_no_date", "bel 06 12 34 56 78 aub", {"telefoonnummer:06 12 34 56 78"}},
    {"spaced_numbers_in_a_run", "codes 1 2 2019 3", {}},
    {"year_and_count", "in 2019 mei 40 keer", {}},
    {"may_is_a_name_without_a_day", "and his wife May does the talking.", {"persoon:May"}},
    {"english_day_may_year", "seen 2 May 2024 at", {"datum:2 May 2024"}},
    {"english_ordinal_day", "On 4th March 2024 she", {"datum:4th March 2024"}},
    {"english_header_label", "Date: 05/03/2024\n", {"datum:05/03/2024"}},
    {"day_and_month_on_two_lines", "stap 12\nmaart 2024 x", {"datum:maart 2024"}},
};
INSTANTIATE_TEST_SUITE_P(Dates, NumberRule, testing::ValuesIn(DATES), case_name);

const Case PHONES[] = {
    {"date_and_time_is_no_phone", "Datum/tijd: 03-02-2023 08:15\n", {"datum:03-02-2023"}},
    {"foreign_polish", "Telefoon moeder:\t+48 512 334 871\n", {"telefoonnummer:+48 512 334 871"}},
    {"foreign_belgian_pairs", "gsm is +32 486 30 71 52.", {"telefoonnummer:+32 486 30 71 52"}},
    {"foreign_short_groups", "zus (+291 7 214 388).", {"telefoonnummer:+291 7 214 388"}},
    {"foreign_german", "nummer: +49 170 5538214. Vast", {"telefoonnummer:+49 170 5538214"}},
    {"foreign_trunk_zero", "Tel. +44 (0)20 7946 0958\n", {"telefoonnummer:+44 (0)20 7946 0958"}},
    {"old_local_number", "Vaste lijn 045-123456 is", {"telefoonnummer:045-123456"}},
    {"bracketed_area_code_hyphen", "neef, (06)-2281 4470.", {"telefoonnummer:(06)-2281 4470"}},
    {"british_eleven_digits", "Tel 01223 496018\n", {"telefoonnummer:01223 496018"}},
    {"short_number_after_label", "buurvrouw, tel. 413276 (oud)", {"telefoonnummer:413276"}},
    // look-alikes
    {"plus_with_few_digits", "score +12 34 punten", {}},
    {"short_number_without_label", "bedrag 413276 euro", {}},
    {"phone_after_bare_nummer", "mobiel nummer: 06-12345678.", {"telefoonnummer:06-12345678"}},
    {"dutch_number_unchanged", "bel +31 6 12345678 nu", {"telefoonnummer:+31 6 12345678"}},
    {"local_number_needs_separator", "code 045123456 x", {"id:045123456"}},
};
INSTANTIATE_TEST_SUITE_P(Phones, NumberRule, testing::ValuesIn(PHONES), case_name);

const Case AGES[] = {
    {"bare_in_brackets_after_name",
     "Korsakov, avond\nDhr. Klaassen (61) vertelde",
     {"persoon:Klaassen", "leeftijd:61"}},
    {"bare_in_brackets_after_person_word", "de verjaardag van oma (90) in", {"leeftijd:90"}},
    {"bracket_with_more_text",
     "Luuk (19, syndroom van Angelman) had",
     {"persoon:Luuk", "leeftijd:19"}},
    {"lower_case_name_in_brackets",
     "1. thijs (23)\nslaapt beter",
     {"persoon:thijs", "leeftijd:23"}},
    {"after_title_lower_case", "- dhr zwart (88): eenzaam", {"persoon:zwart", "leeftijd:88"}},
    {"between_commas_after_name",
     "Dhr. Sterk, 63, komt op spreekuur.",
     {"persoon:Sterk", "leeftijd:63"}},
    {"after_name_at_line_end",
     "Casemanagement – Marco, 52\nSyndroom",
     {"persoon:Marco", "leeftijd:52"}},
    {"months_after_name", "Noah, 5 maanden, met moeder", {"persoon:Noah", "leeftijd:5 maanden"}},
    {"decimal_in_brackets", "Sem (9,5 jaar) kwam vrijdag", {"persoon:Sem", "leeftijd:9,5 jaar"}},
    {"school_age_notation",
     "Leerling: Shurendy Isenia, 10;8 jr, school",
     {"persoon:Shurendy Isenia", "leeftijd:10;8 jr"}},
    {"half_year",
     "Betreft: Guus ter Haar, 12½ jaar\n",
     {"persoon:Guus ter Haar", "leeftijd:12½ jaar"}},
    {"subject_is_number", "Mw. is 86 en woont alleen", {"leeftijd:86"}},
    {"pronoun_ben_number", "Ik ben 82 en ik zit", {"leeftijd:82"}},
    {"english_he_is", "He is 52, dialyses", {"leeftijd:52"}},
    {"werd_number_op", "Mw. werd 90 op 14 februari", {"leeftijd:90"}},
    {"possessive_ordinal_since", "tics sinds zijn 7e, YGTSS", {"leeftijd:7e"}},
    {"possessive_ordinal_birthday", "hem op zijn 18e verjaardag de deur", {"leeftijd:18e"}},
    {"written_ordinal_birthday", "Voor haar tachtigste verjaardag maakte", {"leeftijd:tachtigste"}},
    {"english_year_old", "Patient is a 34-year-old woman", {"leeftijd:34-year-old"}},
    {"estimate_after_person_word", "samen met een man van ca. 25 die", {"leeftijd:25"}},
    {"estimate_plus_minus", "Fietser: vrouw, ± 70 jaar geschat", {"leeftijd:70 jaar"}},
    {"age_range_after_leeftijd", "leeftijd 5-6 jaar", {"leeftijd:5-6 jaar"}},
    {"age_in_years_and_months",
     "Sophie, leeftijd 6 jaar en 4 maanden, heeft",
     {"persoon:Sophie", "leeftijd:6 jaar en 4 maanden"}},
    {"jaar_oud_after_name",
     "Cliënt: Kowalski, Thijs, 46 jaar oud\n",
     {"persoon:Kowalski, Thijs", "leeftijd:46 jaar oud"}},
    // look-alikes
    {"ordinary_word_in_brackets", "Zie Bijlage (2) voor", {}},
    {"room_after_comma", "Kamer 3, bed 2, raam", {}},
    {"measure_is_decimal", "Hb is 6,9 en", {}},
    {"count_is_number", "De score is 12 punten", {}},
    {"possessive_ordinal_admission", "sinds zijn 2e opname", {}},
    {"written_ordinal_without_birthday", "haar tweede kind", {}},
    {"duration_in_brackets_after_year", "tbs sinds 2011 (12 maanden)", {}},
    {"time_after_name_comma", "Rick, 19:30 gebeld", {"persoon:Rick"}},
    {"years_in_brackets_after_year", "tbs sinds 2011 (12 jaar).", {}},
    {"title_before_bracket", "Mw. (88) woont alleen.", {"leeftijd:88"}},
    {"sex_marker_before", "verwezen (m, 45) door", {"leeftijd:45"}},
    {"sex_marker_after", "verwezen (45, v) door", {"leeftijd:45"}},
    {"after_birth_year", "geb. 12-03-1940 (84).", {"datum:12-03-1940", "leeftijd:84"}},
    {"birth_year_too_far", "in 1960 (12) gezien", {}},
    {"decimal_jaar_oud", "hij is 4,5 jaar oud", {"leeftijd:4,5 jaar oud"}},
    {"decimal_jarige", "de 10,5-jarige jongen", {"leeftijd:10,5-jarige"}},
    {"geworden", "Meneer was jarig, 79 j geworden!", {"leeftijd:79 j"}},
    {"english_age_label", "age 45, male", {"leeftijd:45"}},
    {"group_age_range", "groep 4-12 jaar", {}},
    {"list_after_plural_person_word", "eigen kinderen 15 en 17\nx", {"leeftijd:15", "leeftijd:17"}},
    {"bracketed_list",
     "twee kinderen (4, 7 en 9) thuis",
     {"leeftijd:4", "leeftijd:7", "leeftijd:9"}},
    {"list_of_counts", "kinderen 15 en 17 keer", {}},
    {"single_number_after_plural", "kinderen 15.", {}},
    {"kin_word_in_brackets", "zoontje (3) slaapt", {"leeftijd:3"}},
    {"unit_bracket_with_more_text",
     "Dhr. (84 jaar, vasculaire dementie) woont",
     {"leeftijd:84 jaar"}},
    {"written_glued_jarige", "de tachtigjarige mevrouw", {"leeftijd:tachtigjarige"}},
    {"written_geworden", "Zij is vorige week negentig geworden.", {"leeftijd:negentig"}},
    {"written_compound_after_is", "Mw. is zevenentachtig en woont", {"leeftijd:zevenentachtig"}},
    {"written_jaar_oud", "Hij is honderd jaar oud.", {"leeftijd:honderd jaar oud"}},
    {"written_count_of_minutes", "Twintig minuten later.", {}},
    {"softened_after_is", "Hij is net 18.", {"leeftijd:18"}},
    {"softened_score", "De score is net 18.", {}},
    {"estimate_in_brackets", "Man (ca. 40 jaar) aangetroffen", {"leeftijd:40 jaar"}},
    {"written_count_of_people", "Er waren dertig mensen.", {}},
    {"person_inside_brackets_before_comma",
     "Kind: Tran Minh Khoa (roepnaam Khoa), 9 dagen\n",
     {"persoon:Tran Minh Khoa", "persoon:Khoa", "leeftijd:9 dagen"}},
    {"developmental_level", "praat op het niveau van een kind van 5-6 jaar; x", {}},
};
INSTANTIATE_TEST_SUITE_P(Ages, NumberRule, testing::ValuesIn(AGES), case_name);

const Case IDENTIFIERS[] = {
    {"iban_with_spaces",
     "terugstorten op NL91 ABNA 0417 1643 00 t.n.v.",
     {"id:NL91 ABNA 0417 1643 00"}},
    {"iban_without_spaces", "rekening NL91ABNA0417164300.", {"id:NL91ABNA0417164300"}},
    {"iban_belgian", "van mijn rekening BE68 5390 0754 7034.", {"id:BE68 5390 0754 7034"}},
    {"plate_digits_letters_digit", "met kenteken 52-HTK-7 in", {"id:52-HTK-7"}},
    {"plate_letters_digits_letter", "auto (GJ-713-N) lek", {"id:GJ-713-N"}},
    {"plate_pairs", "(auto VN-42-KP, op naam", {"id:VN-42-KP"}},
    {"plate_digit_letters_digits", "auto van dhr. (8-KRT-14).", {"id:8-KRT-14"}},
    {"plate_belgian", "kenteken 1-HVP-318 (B)", {"id:1-HVP-318"}},
    {"case_number_with_letters", "Subject: Case MA-24-118734 / x", {"id:MA-24-118734"}},
    {"sample_code", "Monster BB-77120418, afgenomen", {"id:BB-77120418"}},
    {"order_code_mixed", "Ordernr: 23R0418876\t", {"id:23R0418876"}},
    {"court_number_with_youth_part",
     "zaak C/09/651203 / JE RK 23-2290.",
     {"id:C/09/651203 / JE RK 23-2290"}},
    {"parket_number_after_label", "parketnr. 16/227604-22\n", {"id:16/227604-22"}},
    {"parket_number_like_a_phone", "Parketnummer: 07/842117-23\n", {"id:07/842117-23"}},
    {"police_number_after_label", "mutatienummer M-23-0445127. Moeder", {"id:M-23-0445127"}},
    {"invoice_after_label", "(factuurnr 2023-11872)", {"id:2023-11872"}},
    {"policy_after_label", "policy PL 4471-0093\n", {"id:PL 4471-0093"}},
    {"nhs_number_in_groups", "NHS No 612 839 4078\n", {"id:612 839 4078"}},
    {"agb_code_after_label", "AGB code 01-012345\n", {"id:01-012345"}},
    {"personnel_number_after_label", "Personeelsnummer: 4521, x", {"id:4521"}},
    {"case_number_with_letter_parts", "zaaknummer HA ZA 23-456 en", {"id:HA ZA 23-456"}},
    {"digit_chain_with_long_group", "kenmerk onbekend, 2023-0045871 x", {"id:2023-0045871"}},
    {"passport_after_label", "paspoort NW12K34L5 verlopen", {"id:NW12K34L5"}},
    {"incident_number_after_label", "MIC-melding, incidentnummer 2024-118, x", {"id:2024-118"}},
    {"label_before_short_number", "incidentnummer 118, x", {}},
    {"nhs_number_is", "and the NHS number is 485 271 3065 should", {"id:485 271 3065"}},
    // look-alikes
    {"iban_with_wrong_check", "code NL92 ABNA 0417 1643 00 x", {"telefoonnummer:0417 1643 00"}},
    {"two_groups_are_no_plate", "stap AB-12 en 12-AB", {}},
    {"plate_shape_all_letters", "route AB-CD-EF", {}},
    {"version_code", "ICD-10 en DSM-5 en COVID-19", {}},
    {"dutch_postcode", "3262 GT Oud-Beijerland", {"locatie:3262 GT", "locatie:Oud-Beijerland"}},
    {"date_in_capitals_is_a_date", "op 12-MRT-2024 gezien", {"datum:12-MRT-2024"}},
    {"spaced_groups_need_a_label", "bij 612 839 4078 x", {}},
    {"short_digit_chain", "tussen 1000-2000 euro", {}},
    {"iso_date_is_no_chain", "op 2023-06-12 gezien", {"datum:2023-06-12"}},
};
INSTANTIATE_TEST_SUITE_P(Identifiers, NumberRule, testing::ValuesIn(IDENTIFIERS), case_name);

// Ages in the turns of phrase many writers use: an adverb between the verb
// and the number, and an ordinal after a time phrase with the verb right
// after it; counts with a noun after the ordinal stay.
const Case AGES_IN_PHRASES[] = {
    {"adverb_nou", "Mw. is nou 87, woont alleen", {"leeftijd:87"}},
    {"adverb_intussen", "Hij is intussen 90 en nog helder", {"leeftijd:90"}},
    {"adverb_dialect_noe", "mor hae is noe 91 en heet", {"leeftijd:91"}},
    {"adverb_english_now", "She is now 78.", {"leeftijd:78"}},
    {"dialect_pronoun_groningen", "mor hai is 84 en wil noar hoes", {"leeftijd:84"}},
    {"ordinal_then_verb_and_pronoun", "vanaf haar 16e woont ze op kamers", {"leeftijd:16e"}},
    {"ordinal_de_then_verb", "Sinds haar 14de gebruikt ze cannabis", {"leeftijd:14de"}},
    {"ordinal_then_auxiliary", "op zijn 65ste is hij gestopt", {"leeftijd:65ste"}},
    // look-alikes
    {"adverb_before_count", "De score is nou 12 punten", {}},
    {"ordinal_before_noun", "na haar 3e bevalling is ze moe", {}},
    {"ordinal_before_noun_and_verb", "sinds zijn 2e opname heeft hij", {}},
    {"ordinal_without_possessive", "vanaf de 3e woont ze daar", {}},
};
INSTANTIATE_TEST_SUITE_P(AgesInPhrases, NumberRule, testing::ValuesIn(AGES_IN_PHRASES), case_name);

// Any compound that ends in "nummer" or "nr" labels a record number, also
// the ones no list holds; numbers of phones, houses and rooms do not.
const Case NUMBER_COMPOUND_LABELS[] = {
    {"melding_compound", "Veilig Thuis meldingnummer 24-5512 aangemaakt", {"id:24-5512"}},
    {"zorgpas_spaced_groups", "Zorgpasnummer 1234 5678 90\n", {"id:1234 5678 90"}},
    {"abbreviated_compound", "huurdernr. 0045118 bij", {"id:0045118"}},
    {"compound_with_colon", "Inschrijfnummer: 4412-88 KvK", {"id:4412-88"}},
    // look-alikes
    {"house_number", "huisnummer 1234 klopt niet", {}},
    {"room_number", "kamernummer 1204 op de tweede", {}},
    {"extension_number", "toestelnummer 4412 voor de poli", {}},
    {"count_after_plain_word", "nummer 12 van de lijst", {}},
};
INSTANTIATE_TEST_SUITE_P(NumberCompoundLabels, NumberRule,
                         testing::ValuesIn(NUMBER_COMPOUND_LABELS), case_name);

// Foreign numbers with the international prefix written as "00".
const Case PHONES_WITH_DOUBLE_ZERO[] = {
    {"double_zero_glued",
     "zoon in Antwerpen 0032 3 218 44 90 bellen",
     {"locatie:Antwerpen", "telefoonnummer:0032 3 218 44 90"}},
    {"double_zero_spaced", "tel 00 44 20 7946 0321.", {"telefoonnummer:00 44 20 7946 0321"}},
    {"double_zero_german_mobile", "Handy 0049 170 1234567\n", {"telefoonnummer:0049 170 1234567"}},
    // look-alikes
    {"times_after_double_zero", "rondes om 00 15 30 45", {}},
    {"double_zero_too_few_digits", "lade 00 12 345 leeg", {}},
};
INSTANTIATE_TEST_SUITE_P(PhonesWithDoubleZero, NumberRule,
                         testing::ValuesIn(PHONES_WITH_DOUBLE_ZERO), case_name);

// English ages without the two hyphens, and ages in a clause of time
// ("toen ze 16 was").
const Case AGES_IN_CLAUSES[] = {
    {"english_year_old_spaced", "A 45 year old male with", {"leeftijd:45 year old"}},
    {"english_years_old", "she is a 7 years old girl", {"leeftijd:7 years old"}},
    {"english_one_hyphen", "a 62-year old man", {"leeftijd:62-year old"}},
    {"toen_pronoun_was", "Moeder overleed toen ze 16 was.", {"leeftijd:16"}},
    {"toen_abbreviation_was", "Vader vertrok toen cl. 9 was", {"leeftijd:9"}},
    {"sinds_pronoun_werd", "blowt sinds hij 14 werd", {"leeftijd:14"}},
    // look-alikes
    {"english_years_ago", "45 years ago she moved", {}},
    {"toen_without_subject", "toen het 3 was", {}},
    {"toen_count_not_was", "toen ze 16 kilo woog", {}},
};
INSTANTIATE_TEST_SUITE_P(AgesInClauses, NumberRule, testing::ValuesIn(AGES_IN_CLAUSES), case_name);

// Values of forms and tables: a bar, an equals sign, dot leaders or a short
// remark in brackets between the label and the number; labels that are
// never a speaker's name; English "<owner> number"; a plate without hyphens.
const Case LABELLED_VALUES[] = {
    {"bar_in_table", "Cliëntnummer | 200417\n", {"id:200417"}},
    {"equals_sign", "Cliëntnummer = 200417\n", {"id:200417"}},
    {"dot_leaders", "Cliëntnummer ........ 200417\n", {"id:200417"}},
    {"remark_in_brackets", "Cliëntnummer (intern): 200417\n", {"id:200417"}},
    {"iban_label_is_no_name", "IBAN: NL91 ABNA 0417 1643 00\n", {"id:NL91 ABNA 0417 1643 00"}},
    {"compound_label_is_no_name", "Ritnummer: 4512\nx", {"id:4512"}},
    {"english_hospital_number", "Hospital number: RX1234567\n", {"id:RX1234567"}},
    {"english_patient_number", "Patient number 44567 on file", {"id:44567"}},
    {"plate_without_hyphens", "Kenteken: 52HTK7\n", {"id:52HTK7"}},
    {"body_between_label_and_number", "raadsonderzoek kenmerk RvdK 2023.11447.", {"id:2023.11447"}},
    {"court_part_without_slash",
     "beschikking C/05/418827 FA RK 23-6610, x",
     {"id:C/05/418827 FA RK 23-6610"}},
    // look-alikes
    {"short_number_in_table", "Cliëntnummer | 12\n", {}},
    {"house_number_in_table", "Huisnummer | 1234\n", {}},
    {"owner_without_number", "case 44567 of flu", {}},
    {"plate_word_without_digits", "Kenteken: ONBEKEND\n", {}},
    {"plate_shape_without_label", "zie 52HTK7 hierboven", {}},
    {"label_is_the_abbreviation", "Patient ID 00456 on file", {"id:00456"}},
    {"abbreviation_without_label", "GGZ RvdK 2023.11447 x", {}},
};
INSTANTIATE_TEST_SUITE_P(LabelledValues, NumberRule, testing::ValuesIn(LABELLED_VALUES), case_name);

// Ages after an initial of a person and with months after the years.
const Case AGES_AFTER_INITIALS[] = {
    {"initial_after_shorthand_person_word",
     "Pt L. (52, woont alleen).",
     {"persoon:L.", "leeftijd:52"}},
    {"initial_after_title", "Dhr. L. (52) belt", {"persoon:L.", "leeftijd:52"}},
    {"years_and_months", "Noa, 10 jr en 4 mnd, viel", {"persoon:Noa", "leeftijd:10 jr en 4 mnd"}},
    // look-alikes
    {"letter_after_other_word", "vitamine D. (25) gegeven", {}},
    {"years_and_count", "Noa, 10 jr en 4 keer per week", {"persoon:Noa", "leeftijd:10 jr"}},
};
INSTANTIATE_TEST_SUITE_P(AgesAfterInitials, NumberRule, testing::ValuesIn(AGES_AFTER_INITIALS),
                         case_name);

// The bare domain of a web shop or national site names no one; a page on
// it and the domains of local providers are web addresses.
const Case NATIONAL_SITES[] = {
    {"web_shop", "Bestelling via bol.com geleverd.", {}},
    {"shop_with_country_domain", "pakket van coolblue.nl kwam niet", {}},
    {"national_health_site", "Zie thuisarts.nl voor uitleg.", {}},
    {"page_on_a_national_site", "zie rivm.nl/vaccinaties voor", {"url:rivm.nl/vaccinaties"}},
    {"local_provider_domain", "zie www.dietistsmaakvol.nl x", {"url:www.dietistsmaakvol.nl"}},
    {"unknown_bare_domain", "zie fysiodebrug.nl x", {"url:fysiodebrug.nl"}},
};
INSTANTIATE_TEST_SUITE_P(NationalSites, NumberRule, testing::ValuesIn(NATIONAL_SITES), case_name);

// Ages in handover lists after a title and surname, in the wording of
// forensic, youth and social-care reports, and in words before "geworden".
const Case AGES_IN_LISTS_AND_REPORTS[] = {
    {"title_surname_age_comma", "mw Dekker 87, valt vaak", {"persoon:Dekker", "leeftijd:87"}},
    {"title_particles_surname_age_line_end",
     "Dhr. van der Laan 79\nsondevoeding",
     {"persoon:van der Laan", "leeftijd:79"}},
    {"role_subject_with_softener",
     "Betrokkene is inmiddels 38 en woont zelfstandig.",
     {"leeftijd:38"}},
    {"role_subject_youth", "Jeugdige is 14, gaat naar het vso.", {"leeftijd:14"}},
    {"kin_word_in_brackets", "Ze past op haar neefje (6) op woensdag.", {"leeftijd:6"}},
    {"ordinal_before_state", "Moeder is sinds haar 15e verslaafd aan alcohol.", {"leeftijd:15e"}},
    {"small_number_in_words_geworden",
     "Sara is gisteren negen geworden.",
     {"persoon:Sara", "leeftijd:negen"}},
    {"small_number_in_words_jaar_geworden",
     "Hij is vorige maand drie jaar geworden.",
     {"leeftijd:drie jaar"}},
    // look-alikes
    {"dose_after_title_surname", "dhr Dekker 2,5 mg extra gegeven", {"persoon:Dekker"}},
    {"scale_score_after_name_like_word", "Braden 14, SNAQ 2, Katz 5", {}},
    {"count_after_title_surname", "mw Dekker 3 keer gevallen", {"persoon:Dekker"}},
    {"ordinal_before_noun", "Na haar 3e bevalling was ze somber.", {}},
    {"word_before_geworden", "Het is weer koud geworden.", {}},
};
INSTANTIATE_TEST_SUITE_P(AgesInListsAndReports, NumberRule,
                         testing::ValuesIn(AGES_IN_LISTS_AND_REPORTS), case_name);

// Court case numbers, IBANs and licence plates in notes written in lower
// case.
const Case LOWER_CASE_COURT_NUMBERS[] = {
    {"with_youth_court_part",
     "ots verlengd, zaaknr c/05/418822 / je rk 25-0931. vader",
     {"id:c/05/418822 / je rk 25-0931"}},
    {"without_part", "beschikking c/05/418822 ontvangen", {"id:c/05/418822"}},
    {"iban_in_lower_case", "iban nl91 abna 0417 1643 00 graag", {"id:nl91 abna 0417 1643 00"}},
    {"plate_in_lower_case_after_label", "auto met kenteken xt-123-b gezien", {"id:xt-123-b"}},
    // look-alikes
    {"lower_case_code_failing_the_check_digits", "code nl12 abcd 7788 graag", {}},
    {"lower_case_word_after_plate_label", "mijn kenteken is onbekend", {}},
    {"care_of_address", "post c/o de buren", {}},
    {"short_numbers_after_c", "zie c/12/3 in het dossier", {}},
    {"words_after_the_number_are_no_part", "zaak c/05/418822 en de 12 stukken", {"id:c/05/418822"}},
};
INSTANTIATE_TEST_SUITE_P(LowerCaseCourtNumbers, NumberRule,
                         testing::ValuesIn(LOWER_CASE_COURT_NUMBERS), case_name);

// Ages as care writers put them beside the rules above: after "werd" or
// "wordt" with a phrase of time between, decimals after a person's "is",
// labels with a word between, small numbers in words after a person, a sex
// marker with a slash, English "y/o", a surname with particles after a
// title. Each with the look-alikes that the same frame gives without an age.
const Case AGES_BY_HABIT[] = {
    {"werd_with_time_phrase",
     "Dhr. Brouwer werd vorige week 75.",
     {"persoon:Brouwer", "leeftijd:75"}},
    {"wordt_next_month", "Zij wordt volgende maand 65.", {"leeftijd:65"}},
    {"wordt_in_a_month", "Oma wordt in mei 100!", {"leeftijd:100"}},
    {"werd_yesterday", "Mevrouw werd gisteren 99 en kreeg taart.", {"leeftijd:99"}},
    {"decimal_after_is",
     "Nina is 3,5 jaar en praat weinig.",
     {"persoon:Nina", "leeftijd:3,5 jaar"}},
    {"label_with_a_word_between", "Leeftijd cliënt: 19 jaar\n", {"leeftijd:19 jaar"}},
    {"small_written_number_after_person",
     "Pt: jongen, negen jaar, val van trampoline.",
     {"leeftijd:negen jaar"}},
    {"sex_marker_with_slash", "V/67, bekend met AF.", {"leeftijd:67"}},
    {"sex_marker_with_slash_in_brackets", "verwezen (m/45) door", {"leeftijd:45"}},
    {"english_y_o", "52 y/o male with chest pain", {"leeftijd:52 y/o"}},
    {"english_yo_glued", "Pt is 52yo, smoker", {"leeftijd:52yo"}},
    {"quoted_nickname_before_age",
     "Kevin (\"Kev\", 13) spijbelt",
     {"persoon:Kevin", "persoon:Kev", "leeftijd:13"}},
    {"birthday_cheered_without_subject",
     "Henk: verjaardag, wordt 90!! taart",
     {"persoon:Henk", "leeftijd:90"}},
    {"particle_surname_after_title",
     "K12 mw. ter Haar, 77, pneumonie",
     {"persoon:ter Haar", "leeftijd:77"}},
    // look-alikes
    {"dose_after_werd_with_time", "De dosis werd vorige week 5 mg.", {}},
    {"count_after_wordt_with_time", "Het wordt volgende week 3 keer per dag.", {}},
    {"decimal_measure_after_is", "Het Hb is 6,5 en stabiel.", {}},
    {"written_duration_after_comma", "Ze zijn getrouwd, negen jaar al.", {}},
    {"sex_options_in_a_form", "Geslacht: m/v\n", {}},
    {"cheered_score_without_comma", "De score wordt 90! Top.", {}},
    {"fraction_after_a_word", "score 3/4 punten", {}},
};
INSTANTIATE_TEST_SUITE_P(AgesByHabit, NumberRule, testing::ValuesIn(AGES_BY_HABIT), case_name);

// An age stands beside the person it belongs to: after a person with a
// unit and nothing between, after an estimate, in a list of first names, in
// a clause whose verb comes last, written in words, after a label of a form
// or a person word and a colon. Beside each frame the look-alikes that
// carry a number of another kind (a duration, a count, a score, a ward).
const Case AGES_BESIDE_A_PERSON[] = {
    {"unit_right_after_title_and_surname",
     "Mw. Jansen 84 jaar, woont alleen.",
     {"persoon:Jansen", "leeftijd:84 jaar"}},
    {"unit_right_after_person_word", "Vrouw 45 jaar, bekend met DM2.", {"leeftijd:45 jaar"}},
    {"unit_after_kin_and_first_name",
     "Zoon Sem 8 jaar en dochter Lotte 5 jaar.",
     {"persoon:Sem", "leeftijd:8 jaar", "persoon:Lotte", "leeftijd:5 jaar"}},
    {"weeks_after_a_first_name",
     "Noah 5 weken, drinkt goed.",
     {"persoon:Noah", "leeftijd:5 weken"}},
    {"estimate_between_commas",
     "Dhr. de Vries, ruim 80, woont zelfstandig.",
     {"persoon:de Vries", "leeftijd:80"}},
    {"estimate_in_brackets", "mw (ca. 85) valt vaak.", {"leeftijd:85"}},
    {"clause_with_als", "Als hij 18 wordt, stopt de jeugdzorg.", {"leeftijd:18"}},
    {"clause_with_wanneer", "Wanneer ze 16 is mag ze zelf beslissen.", {"leeftijd:16"}},
    {"clause_with_dat_and_unit", "Ze zegt dat ze 16 jaar is.", {"leeftijd:16 jaar"}},
    {"small_number_word_after_is", "Hij is zeven en zit in groep 4.", {"leeftijd:zeven"}},
    {"small_number_word_after_person_van", "Een meisje van zeven jaar.", {"leeftijd:zeven jaar"}},
    {"small_number_word_glued_to_jarige",
     "Een achtjarige jongen viel van zijn fiets.",
     {"leeftijd:achtjarige"}},
    {"written_tens_in_brackets", "Mw. (tachtig) woont alleen.", {"leeftijd:tachtig"}},
    {"written_ordinal_after_possessive", "Sinds zijn twaalfde blowt hij.", {"leeftijd:twaalfde"}},
    {"label_with_remark_in_brackets", "Leeftijd (jaren): 45\n", {"leeftijd:45"}},
    {"label_pair_age_and_sex", "leeftijd/geslacht: 45/m\n", {"leeftijd:45"}},
    {"person_word_and_colon", "Pt: 84 jaar, COPD.", {"leeftijd:84 jaar"}},
    {"plural_person_word_and_van",
     "Ze heeft 2 kinderen van 4 en 6 jaar.",
     {"leeftijd:4", "leeftijd:6"}},
    {"wordt_before_a_month", "Hij wordt 18 in juni.", {"leeftijd:18"}},
    {"english_contraction", "He's 52 and lives alone.", {"leeftijd:52"}},
    {"english_who_is", "the patient, who is 45, lives alone", {"leeftijd:45"}},
    {"english_yrs_old", "a 45 yrs old man", {"leeftijd:45 yrs old"}},
    {"birthday_word_before_bracket", "Mw. is vandaag jarig (88).", {"leeftijd:88"}},
    {"sex_symbol_in_brackets", "Mw. Yilmaz (\u2640 56) komt", {"persoon:Yilmaz", "leeftijd:56"}},
    {"title_surname_and_age_in_table_cells",
     "2\tmw. Gerrits\t88\tdiabeet\n",
     {"persoon:Gerrits", "leeftijd:88"}},
    {"pronouns_with_bare_ages",
     "Echtpaar, hij 85 en zij 82, samen thuis.",
     {"leeftijd:85", "leeftijd:82"}},
    {"kin_word_in_dialect", "ons ma is 96 en ge kunt", {"leeftijd:96"}},
    {"baby_in_abbreviated_days", "Baby 10 dgn, spuugt na elke voeding.", {"leeftijd:10 dgn"}},
    {"months_after_a_persons_is", "mijn dochter is 5 maanden en heeft", {"leeftijd:5 maanden"}},
    {"year_after_is_today",
     "Fenna is vandaag 1 jaar, taart!",
     {"persoon:Fenna", "leeftijd:1 jaar"}},
    {"written_number_after_ben",
     "ik ben tweeënveertig jaar en heb",
     {"leeftijd:tweeënveertig jaar"}},
    {"written_number_in_a_clause_with_estimate", "toen hij ongeveer tien was.", {"leeftijd:tien"}},
    {"written_tens_after_van_in_de",
     "Een heer van in de zeventig, verward.",
     {"leeftijd:zeventig"}},
    {"exclamation_in_brackets", "oma (78!) stuurt", {"leeftijd:78"}},
    // look-alikes
    {"birthday_of_a_room", "Kamer 5 jarig vandaag (taart)", {}},
    {"reference_group_of_a_lab_value", "Referentiewaarde >65 jr: eGFR > 45.", {}},
    {"group_number_after_a_comma", "Sem zit in groep 7, 11 kinderen in de klas", {"persoon:Sem"}},
    {"duration_after_person_word", "Pt 10 jaar bekend met diabetes.", {}},
    {"days_after_a_drug", "Amoxicilline 7 dagen, dan stoppen.", {}},
    {"weeks_after_a_stay", "Dhr. Jansen 3 weken opgenomen.", {"persoon:Jansen"}},
    {"numbered_child_in_a_form", "Kind 2, woont bij vader.", {}},
    {"person_word_colon_and_duration", "Kind: 3 weken verkouden.", {}},
    {"score_after_a_label", "Pijnscore: 7\nBraden: 14, risico.", {}},
    {"course_of_two_years", "Een tweejarige opleiding.", {}},
    {"ordinal_before_a_noun", "Na zijn tweede opname ging het beter.", {}},
    {"weight_after_is", "Zij is 45 kg.", {}},
    {"clause_with_a_thing_as_subject", "als het 18 is, dan", {}},
    {"group_age_range", "voor kinderen van 4-12 jaar", {}},
};
INSTANTIATE_TEST_SUITE_P(AgesBesideAPerson, NumberRule, testing::ValuesIn(AGES_BESIDE_A_PERSON),
                         case_name);

// The ages alone, whatever the other rules make of the names around them:
// first names each with a bare number in a list or after a person word; a
// sex marker in a table cell; English weeks; and durations after a place,
// an organisation or a measure, which stay.
TEST(AgesBesideAPerson, AgesAmongOtherFindings) {
  const struct {
    const char* text;
    std::vector<std::string> ages;
  } cases[] = {
      {"Kinderen: Sem 8, Lotte 5 en Noor 2.", {"leeftijd:8", "leeftijd:5", "leeftijd:2"}},
      {"Thuis wonen Daan 14 en Fenna 11.", {"leeftijd:14", "leeftijd:11"}},
      {"zoon Sem 8, dochter Lotte 5", {"leeftijd:8", "leeftijd:5"}},
      {"Locatie Jasmijn 2, Lotte 5 kamers verder", {}},
      {"afdeling Jasmijn 2, kamer 14.", {}},
      // beside names, places and institutions that other rules read
      {"HOEKSTRA, J\tV/67\taanvr. HA\n", {"leeftijd:67"}},
      {"Baby boy, 6 weeks old, poor feeding", {"leeftijd:6 weeks old"}},
      {"Botleeftijd 11 jaar (volgens Greulich-Pyle)", {}},
      {"Kraamzorg Het Groene Kruis, 8 dagen geïndiceerd.", {}},
      {"Dermatologiecentrum Velp (6 wk wachttijd) of", {}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> ages;
    for (const std::string& f : found(c.text)) {
      if (f.rfind("leeftijd:", 0) == 0) ages.push_back(f);
    }
    EXPECT_EQ(ages, c.ages) << c.text;
  }
}

// Record numbers after a label the list lacks but whose form says it names
// a number, short codes of capitals and digits after such a label, and
// letters before digit groups; the numbers of a batch or an article are no
// record.
const Case IDENTIFIERS_BY_HABIT[] = {
    {"code_after_compound_label", "pasnr KT30291 van de medewerker.", {"id:KT30291"}},
    {"hyphenated_code_after_compound", "Casusnummer CN-30018\n", {"id:CN-30018"}},
    {"ride_number", "Rit 24-7731-082 A1, 14:05", {"id:24-7731-082"}},
    {"case_label", "Zaak: 200.338.771/01\n", {"id:200.338.771/01"}},
    {"letters_before_digit_groups", "Registratienummer RG 4471 2208 bij", {"id:RG 4471 2208"}},
    {"lower_case_plate_opening_with_digits", "kenteken 4-ztk-91 gezien", {"id:4-ztk-91"}},
    {"lower_case_plate_two_digits_first", "auto (kenteken 72-kzt-4) weg", {"id:72-kzt-4"}},
    {"four_digit_groups", "boete CJIB 9701 4523 8867 1027, regeling", {"id:9701 4523 8867 1027"}},
    // look-alikes
    {"two_four_digit_groups", "tussen 1990 2010 gewerkt", {}},
    {"lower_case_digits_and_word_after_label", "kenteken 12-ab ontbreekt", {}},
    {"batch_number", "Lotnummer B2291 van het vaccin", {}},
    {"article_number", "artikelnummer 44712 besteld", {}},
    {"short_code_without_label", "de KT3029 stond klaar", {}},
    {"ride_without_number", "De rit 2 duurde lang.", {}},
};
INSTANTIATE_TEST_SUITE_P(IdentifiersByHabit, NumberRule, testing::ValuesIn(IDENTIFIERS_BY_HABIT),
                         case_name);

// A label names the number of a person's record, or of a batch, kit or
// device that names no one; the owner of the record may stand between
// label and number, and a code may be typed in lower case.
const Case RECORD_AND_BATCH_LABELS[] = {
    {"owner_between_label_and_number", "ONS-id cliënt 31877\n", {"id:31877"}},
    {"patient_between_compound_and_number", "dossiernummer patiënt: 204417,", {"id:204417"}},
    {"lower_case_letter_before_digits", "dossiernr. a-7100758 klopt niet", {"id:a-7100758"}},
    {"lower_case_scheme_before_year_and_number",
     "dossier wmo wmo-2025-00871\n",
     {"id:wmo-2025-00871"}},
    // look-alikes
    {"lot_with_letters_and_digits", "Insuline vervangen, lot 24B1192.", {}},
    {"kit_lot_long_number", "kit lot 61284902, ronde 3", {}},
    {"lot_with_hyphen", "Transportmedium, lot 2406-B11.", {}},
    {"charge_number_label", "op, chargenr A2309-44. Navragen", {}},
    {"product_number_with_hyphenated_label", "ZI-nr 14112345 in het systeem", {}},
    {"lower_case_word_and_short_number", "covid-19 vaccinatie", {}},
};
INSTANTIATE_TEST_SUITE_P(RecordAndBatchLabels, NumberRule,
                         testing::ValuesIn(RECORD_AND_BATCH_LABELS), case_name);

// A header cell that names a record number labels the numbers of its
// column, in tables split by tabs or bars; the other columns, a table
// without such a header and a blank line before the rows keep theirs.
TEST(RecordAndBatchLabels, HeaderCellLabelsItsColumn) {
  const struct {
    const char* text;
    std::vector<std::string> ids;
  } cases[] = {
      {"Cliëntnr\tNaam\tKamer\n200417\tJ.\t12\n200418\tP.\t1234\n", {"id:200417", "id:200418"}},
      {"Naam | Dossiernummer | Kamer\nx | 4471122 | 84\ny | 5520 | 1290\n",
       {"id:4471122", "id:5520"}},
      {"Datum\tGewicht\n2024\t3450\n", {}},
      {"Lotnr\tAantal\n4471\t2\n", {}},
      {"Cliëntnr\tNaam\n\n2004\tJ.\n", {}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> ids;
    for (const std::string& f : found(c.text)) {
      if (f.rfind("id:", 0) == 0) ids.push_back(f);
    }
    EXPECT_EQ(ids, c.ids) << c.text;
  }
}

// English months that are also a name or a word ("May", "Jan", "Mar") with a
// day are dates where the form says so; day ranges before a month and year.
const Case DATES_BY_HABIT[] = {
    {"day_and_may", "Fri 3 May: phone call with daughter.", {"datum:Fri 3 May"}},
    {"weekday_day_and_jan", "seen Tue 9 Jan by GP", {"datum:Tue 9 Jan"}},
    {"jan_and_day_with_colon", "Jan 19: patient seen in clinic.", {"datum:Jan 19"}},
    {"mar_and_day_with_time", "called Mar 4 10:30 about", {"datum:Mar 4"}},
    {"jan_after_english_word", "appointment Jan 19.", {"datum:Jan 19"}},
    {"range_tm_before_month_year", "opgenomen 2 t/m 6 juni 2025 in", {"datum:2 t/m 6 juni 2025"}},
    {"range_en_before_month_year", "op 12 en 13 maart 2024 afwezig", {"datum:12 en 13 maart 2024"}},
    {"season_and_year", "Klachten sinds najaar 2024, toename", {"datum:najaar 2024"}},
    {"summer_and_year_in_a_cell", "Laatst gewerkt\tzomer 2019\n", {"datum:zomer 2019"}},
    // look-alikes
    {"season_without_a_year", "in de zomer 20 keer gevallen", {}},
    {"date_before_tot_is_no_range_start",
     "behandeling (2023-03-30 tot 25 februari 2024)",
     {"datum:2023-03-30", "datum:25 februari 2024"}},
};
INSTANTIATE_TEST_SUITE_P(DatesByHabit, NumberRule, testing::ValuesIn(DATES_BY_HABIT), case_name);

// "Jan" before or after a number is a first name unless the form makes it
// a month: whatever the name rules make of these, no date comes out.
TEST(DatesByHabit, JanBesideANumberWithoutADateFormIsNoDate) {
  const char* const texts[] = {"Jan 19 jaar, student", "bed 3 Jan de Vries", "Jan 12 keer gebeld",
                               "kamer 4 Mar en Ben"};
  for (const char* text : texts) {
    for (const std::string& f : found(text))
      EXPECT_NE(f.rfind("datum:", 0), 0U) << text << " " << f;
  }
}

// Ages written in words of any size, recognised from the parts of the
// compound ("zeven" + "en" + "negentig"), in the frames an age takes: in
// brackets after a person, with "jaar" or "-jarig", as the ordinal of a
// birthday, after "wordt", "werd" or "geworden". Beside them the counts,
// measures, sums and durations that the same words give.
const Case AGES_IN_WORDS[] = {
    {"compound_in_brackets_after_kin", "oma (zevenennegentig) woont", {"leeftijd:zevenennegentig"}},
    {"eleven_years_in_brackets", "broertje (elf jaar) logeert", {"leeftijd:elf jaar"}},
    {"compound_after_birthday_of_kin",
     "Gisteren de verjaardag van mama (zevenennegentig).",
     {"leeftijd:zevenennegentig"}},
    {"thirteen_in_brackets", "de kleinzoon (dertien) belt", {"leeftijd:dertien"}},
    {"ordinal_birthday", "haar vijfentachtigste verjaardag gevierd", {"leeftijd:vijfentachtigste"}},
    {"umlaut_compound_jarige", "een tweeënnegentigjarige dame", {"leeftijd:tweeënnegentigjarige"}},
    {"hyphen_compound_jarige", "de eenentachtig-jarige heer", {"leeftijd:eenentachtig-jarige"}},
    {"became_eighty_last_week", "Vader is vorige week tachtig geworden.", {"leeftijd:tachtig"}},
    {"turns_a_hundred", "Moeder wordt honderd in maart.", {"leeftijd:honderd"}},
    {"turns_a_hundred_end", "Oma wordt honderd.", {"leeftijd:honderd"}},
    {"became_compound_end", "Opa werd zesenzeventig.", {"leeftijd:zesenzeventig"}},
    {"fourteen_years_old", "zoon is veertien jaar oud", {"leeftijd:veertien jaar oud"}},
    {"compound_years_old", "een man van achtenzestig jaar oud", {"leeftijd:achtenzestig jaar oud"}},
    {"teen_jarig", "haar vijftienjarige dochter", {"leeftijd:vijftienjarige"}},
    {"compound_after_comma_person",
     "Dhr. Bakker, negenentachtig, valt",
     {"persoon:Bakker", "leeftijd:negenentachtig"}},
    {"seventeenth_birthday", "zijn zeventiende verjaardag", {"leeftijd:zeventiende"}},
    // look-alikes
    {"eleven_times", "ze viel elf keer deze week", {}},
    {"twenty_minutes", "Oma wordt twintig minuten gewassen.", {}},
    {"eighty_percent", "vader is tachtig procent doof", {}},
    {"fifty_euros", "hij gaf de vijftig euro terug", {}},
    {"thirty_years_married", "zij zijn dertig jaar getrouwd", {}},
    {"twenty_years_in_service", "hij is twintig jaar in dienst", {}},
    {"compound_count_in_brackets", "Zie bijlage (vierentwintig) voor", {}},
    {"ordinal_without_birthday", "de vijfentwintigste keer", {}},
    {"hundred_metres", "ze liep honderd meter", {}},
    {"twenty_years_ago", "twintig jaar geleden verhuisd", {}},
};
INSTANTIATE_TEST_SUITE_P(AgesInWords, NumberRule, testing::ValuesIn(AGES_IN_WORDS), case_name);

// Children's ages in years and months ("13;4"), the notation of youth care
// and paediatrics, and a sex marker with the age in a table row after a
// name. The same notation without an age frame is a score or a ratio.
const Case AGES_IN_YEARS_AND_MONTHS[] = {
    {"name_and_bracketed_years_months",
     "Jolien (13;4) op school",
     {"persoon:Jolien", "leeftijd:13;4"}},
    {"kin_bracketed_years_months", "zoontje (4;9) wordt", {"leeftijd:4;9"}},
    {"years_months_after_nickname_in_brackets",
     "Kind: Sanne Bos (thuis \"San\"), 5;8 jaar, groep 2",
     {"persoon:Sanne Bos", "persoon:San", "leeftijd:5;8 jaar"}},
    {"youth_health_visit_age", "Contactmoment 14 maanden, GGD", {"leeftijd:14 maanden"}},
    {"label_years_months", "leeftijd 5;11\n", {"leeftijd:5;11"}},
    {"label_colon_years_months", "Leeftijd: 9;2 jaar\n", {"leeftijd:9;2 jaar"}},
    {"calendar_age", "kalenderleeftijd 7;2 jaar, ", {"leeftijd:7;2 jaar"}},
    {"calendar_age_colon", "Kalenderleeftijd: 11;0\n", {"leeftijd:11;0"}},
    {"years_months_after_comma_name", "Daan, 6;3, kleuter", {"persoon:Daan", "leeftijd:6;3"}},
    {"lft_abbreviation", "lft 3;7 jr", {"leeftijd:3;7 jr"}},
    {"sex_age_in_bar_row", "Eva de Wit | V/58 | opname\n", {"persoon:Eva de Wit", "leeftijd:58"}},
    {"sex_age_row_end", "Lies Smit | V/82\n", {"persoon:Lies Smit", "leeftijd:82"}},
    // look-alikes
    {"visit_count", "contactmoment 2 keer per jaar", {}},
    {"score_with_semicolon", "score 13;4 op de toets", {}},
    {"ratio_in_brackets", "de verhouding (3;1) bleef", {}},
    {"aspect_score_slash", "AS 8/9 na de bespreking", {}},
    {"time_with_semicolon", "om 13;45 uur gebeld", {}},
    {"bare_semicolon_pair", "items 4;9 en 5;2 goed", {}},
    {"sex_slash_number_mid_sentence", "kamer V/58 is vrij", {}},
    {"table_row_without_sex", "Eva de Wit | 12/58 | opname\n", {"persoon:Eva de Wit"}},
    {"table_row_dose", "Paracetamol | M/500 | 3dd\n", {}},
};
INSTANTIATE_TEST_SUITE_P(AgesInYearsAndMonths, NumberRule,
                         testing::ValuesIn(AGES_IN_YEARS_AND_MONTHS), case_name);

}  // namespace
