// Rules of the name detector for notes as care workers write them: first
// names as the subject of a sentence, names in lower case, staff initials,
// nicknames in brackets, participant lists, English notes, and the words
// that look like names but are none. Each table holds cases the rule must
// find and look-alikes it must leave alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shipped_library.h"

namespace {

using deid::testing::Case;
using deid::testing::found;

class NameRule : public testing::TestWithParam<Case> {};

TEST_P(NameRule, FindsExactlyTheExpected) {
  EXPECT_EQ(found(GetParam().text), GetParam().expected) << GetParam().text;
}

std::string case_name(const testing::TestParamInfo<Case>& info) { return info.param.name; }

// A listed first name followed by a verb in the third person, by a bracket
// and a verb, or by "en" and another first name.
const Case SUBJECTS[] = {
    {"name_then_past_verb", "Pt rustig.\nKees belde om 19.40 of hij mag komen.", {"persoon:Kees"}},
    {"name_then_present_verb", "Hans belt zelf: pijn op de borst.", {"persoon:Hans"}},
    {"name_then_irregular_verb", "Thomas heeft een fijne week gehad.", {"persoon:Thomas"}},
    {"name_age_bracket_verb",
     "Sem (9,5 jaar) kwam vrijdag met de taxi.",
     {"persoon:Sem", "leeftijd:9,5 jaar"}},
    {"two_names_with_en",
     "Lies en Gert kwamen vanmiddag op bezoek.",
     {"persoon:Lies", "persoon:Gert"}},
    {"name_after_semicolon", "Vandaag visite; Iris is er vanaf 13.00 uur.", {"persoon:Iris"}},
    {"name_after_conjunction_dat", "Moeder zei dat Kees belde.", {"persoon:Kees"}},
    {"name_before_wordt", "Storm wordt morgen opgehaald door zijn vader.", {"persoon:Storm"}},
    {"name_before_participle", "14:00 Petra gebeld, geen gehoor.", {"persoon:Petra"}},
    {"subject_after_verb",
     "Vanmiddag belde Kees. Daarna kwam Roos langs.",
     {"persoon:Kees", "persoon:Roos"}},
    {"object_after_verb_mid_sentence", "Hij zag dat de roos bloeide.", {}},
    {"ordinary_surname_inside_sentence",
     "gisteren belde Bakker terug over de uitslag.",
     {"persoon:Bakker"}},
    {"ordinary_surname_after_place_word",
     "ligt nu in Martini in Groningen.",
     {"ziekenhuis:Martini", "locatie:Groningen"}},
    {"ordinary_word_closing_a_body_name", "gemeld bij de Inspectie Gezondheidszorg en Jeugd.", {}},
    {"name_with_role_in_apposition",
     "Gisteren kwam Hanneke, dochter van mw., langs.",
     {"persoon:Hanneke"}},
    {"name_after_volgens",
     "Volgens Petra slaapt hij slecht; ruzie tegen Joep.",
     {"persoon:Petra", "persoon:Joep"}},
    {"ordinary_word_before_participle", "Bloed geprikt, Roos gezien door dermatoloog.", {}},
    // look-alikes: no verb, an article, an adjective in -ende, a plural noun
    {"word_without_verb", "Roos op de hoofdhuid.", {}},
    {"article_before_word", "De Storm is gaan liggen.", {}},
    {"participle_adjective", "Sterk wisselende stemming.", {}},
    {"imperative_verb_first", "Berg de spullen op.", {}},
    {"ordinary_words_with_en", "S: Roos en jeuk op de hoofdhuid.", {}},
    {"english_sentence",
     "Will arrange a tilt table test. The patient is fine and she has no fever.",
     {}},
};
INSTANTIATE_TEST_SUITE_P(Subjects, NameRule, testing::ValuesIn(SUBJECTS), case_name);

// Names in lower case after roles, titles, greetings and labels.
const Case LOWER_CASE[] = {
    {"after_relation_word", "Buurvrouw sylvia houdt een oogje in het zeil.", {"persoon:sylvia"}},
    {"after_role_at_line_end", "volgend overleg met notulist sterre\nx", {"persoon:sterre"}},
    {"ordinary_word_name_before_verb", "mijn man bas zit nu bij haar.", {"persoon:bas"}},
    {"first_name_with_lower_surname",
     "casemanager femke de lange, ouderenadviseur gonnie\nx",
     {"persoon:femke de lange", "persoon:gonnie"}},
    {"role_particles_surname",
     "aanwezig: huisarts van der veen, poh ilse\nx",
     {"persoon:van der veen", "persoon:ilse"}},
    {"relation_van_name", "belde moeder van thijs (tel.) terug", {"persoon:thijs"}},
    {"title_ordinary_surname",
     "- mw schaap (93): valt veel\n- dhr zwart (88): eenzaam",
     {"persoon:schaap", "leeftijd:93", "persoon:zwart", "leeftijd:88"}},
    {"greeting_lower", "hoi iris, ik ben dirk van nr 12", {"persoon:iris", "persoon:dirk"}},
    {"greeting_after_quote", "app:\n\"hoi mirjam, bel je morgen?\"", {"persoon:mirjam"}},
    {"closing_greeting_lower", "even kijken.\n\ngroetjes anke\n", {"persoon:anke"}},
    {"speaker_lower",
     "x\nsietse: ik kan niet, moet werken\njoke: dan ga ik wel",
     {"persoon:sietse", "persoon:joke"}},
    {"lower_full_name_after_met",
     "gesprek met anke brouwer over de verhuizing",
     {"persoon:anke brouwer"}},
    {"lower_full_name_after_role",
     "casemanager femke brouwer, ouderenadviseur gonnie\nx",
     {"persoon:femke brouwer", "persoon:gonnie"}},
    {"listed_first_name_after_met",
     "ik ben toch met dylan naar dat feest gegaan",
     {"persoon:dylan"}},
    {"bracket_after_role", "Zoon (ronald) heeft geen sleutel meer.", {"persoon:ronald"}},
    {"lower_subject_at_clause_start",
     "ilse plant gesprek, gonnie kijkt naar de zonnebloem.",
     {"persoon:ilse", "persoon:gonnie"}},
    {"lower_name_before_age_bracket",
     "1. thijs (23)\nslaapt beter",
     {"persoon:thijs", "leeftijd:23"}},
    {"lower_pair_of_names", "vandaag komen ilse en bert langs.", {"persoon:ilse", "persoon:bert"}},
    {"lower_ordinary_name_after_met_at_item_end",
     "gesprek gehad met fleur, zij neemt contact op",
     {"persoon:fleur"}},
    {"lower_ordinary_word_after_met", "gewassen met roos en zeep", {}},
    {"lower_ordinary_name_no_verb", "fleur en kleur van de wond zijn goed.", {}},
    // look-alikes: an ordinary word after a role, a verb after a title
    {"role_then_ordinary_word", "zoon gaat morgen mee, dochter komt later", {}},
    {"role_then_verb_participle", "huisarts gebeld over de uitslag", {}},
    {"title_then_function_word", "mw is vandaag moe", {}},
    {"greeting_then_ordinary_word", "hoi allemaal, tot morgen", {}},
    {"greeting_alone_at_line_start", "hey, alles goed?\nhee, ben je er nog?", {}},
    {"greeting_before_lower_name", "hey sem ik kom later", {"persoon:sem"}},
    {"relation_then_preposition", "ben nu bij zn zus in veldhoven, sorry", {"locatie:veldhoven"}},
    {"age_in_bracket_after_role", "werd mevrouw (96jr) opgenomen", {"leeftijd:96jr"}},
    // hyphenated first names in lower case, alone or with a surname
    {"lower_hyphenated_first_name",
     "gerrit-jan heeft zijn medicatie geweigerd.",
     {"persoon:gerrit-jan"}},
    {"lower_hyphenated_with_surname",
     "anne-fleur de wit belt morgen, jan-willem bosma ook.",
     {"persoon:anne-fleur de wit", "persoon:jan-willem bosma"}},
    {"lower_hyphenated_ordinary_words", "mond-neus masker op, roos-achtige huid", {}},
    // "van" + a first name that is no ordinary word
    {"lower_name_after_van",
     "kaart van martijn ontvangen, brief van noortje visser, groet",
     {"persoon:martijn", "persoon:noortje visser"}},
    {"lower_ordinary_words_after_van", "van harte, van roos in de tuin, van de week", {}},
    {"lower_name_after_via_and_iom",
     "via marloes doorgekregen, i.o.m. sanne besloten, iom jurgen afgesproken",
     {"persoon:marloes", "persoon:sanne", "persoon:jurgen"}},
    // a household by its surname
    {"family_surname",
     "familie bakker, familie yilmaz komt. fam. de vries is ingelicht.",
     {"persoon:bakker", "persoon:yilmaz", "persoon:de vries"}},
    {"family_then_ordinary_word",
     "familie is ingelicht, fam. heeft gebeld, gezin thuis bezocht",
     {}},
    {"lower_words_after_via_and_iom", "via mail doorgekregen, i.o.m. arts besloten", {}},
    // a word in no word list opening a line or sentence before a verb
    {"lower_unlisted_subject",
     "tesfay heeft goed geslapen. okonkwo belt morgen terug.",
     {"persoon:tesfay", "persoon:okonkwo"}},
    {"lower_listed_words_before_verb",
     "dagbesteding heeft gebeld. fysio komt morgen. vpk belt terug.",
     {}},
    // a first name that is also a word, paired with one that is not
    {"lower_word_name_paired_with_name",
     "fleur en stijn hebben de was gedaan.",
     {"persoon:fleur", "persoon:stijn"}},
    {"lower_word_pairs_without_name", "zon en regen wisselden, kaas en brood gegeten", {}},
    // particles and a surname in lower case before a verb
    {"lower_particles_surname_before_verb",
     "huisarts van dijk gebeld ivm koorts.\nklaas van der meer belde om 10 uur.",
     {"persoon:van dijk", "persoon:klaas van der meer"}},
    {"lower_particles_ordinary_noun", "huisarts de wacht gebeld, van de week komt hij", {}},
    {"lower_adjective_before_verb_form",
     "Beschrijving: diffuus verspreide plekken.\nreactief veranderde klier, atypisch "
     "verlopende koorts",
     {}},
};
INSTANTIATE_TEST_SUITE_P(LowerCase, NameRule, testing::ValuesIn(LOWER_CASE), case_name);

// Participant lists and the address lines of letters and e-mails.
const Case LISTS[] = {
    {"capitalised_list",
     "Aanwezig: Ricardo, Mike, Zeynep, Harm, Lex. Trainers Chris en Elise.",
     {"persoon:Ricardo", "persoon:Mike", "persoon:Zeynep", "persoon:Harm", "persoon:Lex",
      "persoon:Chris", "persoon:Elise"}},
    {"lower_case_list_with_roles",
     "aanwezig: fleur (pb), dhr klein (psychiater), sanne de wit (spv), jorien (ergo)\nx",
     {"persoon:fleur", "persoon:klein", "persoon:sanne de wit", "persoon:jorien"}},
    {"absent_with_mk", "afwezig m.k.: mees (sociotherapie)\nx", {"persoon:mees"}},
    {"mail_from_lower_case",
     "Van: anke brouwer <ankeb@kpnmail.nl>\nAan: assistente",
     {"persoon:anke brouwer", "emailadres:ankeb@kpnmail.nl"}},
    // look-alikes: departments in an address line, words in a list
    {"address_line_departments", "Aan: MST, kinderorthopedie\nDatum", {"ziekenhuis:MST"}},
    {"list_of_ordinary_words", "Aanwezig: moeder, zoon en de huisarts.\nx", {}},
};
INSTANTIATE_TEST_SUITE_P(Lists, NameRule, testing::ValuesIn(LISTS), case_name);

// Staff initials as sign-offs and writers' marks; initials without full stops.
const Case INITIALS[] = {
    {"slash_at_line_end", "Slaapt om 23.15.\n/JvH\n", {"persoon:JvH"}},
    {"dash_before_initials", "huisarts gebeld voor crisisbed.\n– RH\n", {"persoon:RH"}},
    {"initials_alone_on_line", "Blijft op de crisisplek.\nTK\n", {"persoon:TK"}},
    {"initials_after_label", "Wat is er gebeurd: val.\nMelder: KdR\n", {"persoon:KdR"}},
    {"initials_in_brackets_after_role",
     "Aanwezig: psychiater (TvdL), psycholoog (MB), x\n",
     {"persoon:TvdL", "persoon:MB"}},
    {"dotted_with_particles", "Besproken met SPV A.v.d.M.\n", {"persoon:A.v.d.M."}},
    {"dotted_stops_at_line_end", "SPV A.v.d.M.\n\nDagrapportage avond", {"persoon:A.v.d.M."}},
    {"dotted_with_surname", "Opgesteld door J.v.d. Berg, arts", {"persoon:J.v.d. Berg"}},
    {"letter_particle_surname", "Gemeld door: P van Dam, vz\n", {"persoon:P van Dam"}},
    {"letter_particle_after_full_stop",
     "Weekend blijft hij hier. J de Graaf\n",
     {"persoon:J de Graaf"}},
    // look-alikes: units, abbreviations inside a line, postcode letters, a
    // role word before initials inside brackets of their own
    {"unit_after_number_is_no_initial", "Temp 38,1 °C. Overleg met arts. Overleg gepland.", {}},
    {"capitals_inside_sentence", "ECG en CT gemaakt, geen afwijkingen.", {}},
    {"slash_between_abbreviations", "Uitslag ECG/CT volgt.", {}},
    {"qualification_in_brackets", "Hatihan (verzorgende IG):\nGroen sputum.", {"persoon:Hatihan"}},
    {"postcode_letters_no_title",
     "Lagebeldsweg 18-B, 8903 HR Nieuw Heeten\n",
     {"locatie:Lagebeldsweg 18-B", "locatie:8903 HR", "locatie:Nieuw Heeten"}},
};
INSTANTIATE_TEST_SUITE_P(Initials, NameRule, testing::ValuesIn(INITIALS), case_name);

// Nicknames in brackets, hyphenated first names, glued Arabic particles,
// first names after roles, surnames that are words after a title.
const Case FORMS[] = {
    {"nickname_between_names",
     "Cliënt: Hendrika (Riek) Smit-Bosman, nr",
     {"persoon:Hendrika", "persoon:Riek", "persoon:Smit-Bosman"}},
    {"quoted_nickname_after_name",
     "Betreft: dhr. J.A.M. Hagenaars (\"Jan\"), 17-10-1945",
     {"persoon:J.A.M. Hagenaars", "persoon:Jan", "datum:17-10-1945"}},
    {"quoted_nickname_without_bracket",
     "Cliënt: Wilhelmus \"Wim\" Jansen, kamer 4",
     {"persoon:Wilhelmus", "persoon:Wim", "persoon:Jansen"}},
    {"quoted_nickname_then_particle_surname",
     "Mw. Johanna 'Annie' de Vries belde.",
     {"persoon:Johanna", "persoon:Annie", "persoon:de Vries"}},
    {"quoted_word_after_name_is_no_nickname",
     "Kees noemt het \"gezellig\" hier.",
     {"persoon:Kees"}},
    {"first_name_in_brackets_after_surname",
     "Zus van dhr. Klaassen (Aaltje) belde.",
     {"persoon:Klaassen", "persoon:Aaltje"}},
    {"hyphenated_first_name_with_month", "Zoon Gert-Jan komt dagelijks.", {"persoon:Gert-Jan"}},
    {"glued_arabic_particle",
     "Cl. (Samira al-Amrani) heeft gekookt.",
     {"persoon:Samira al-Amrani"}},
    {"arabic_particle_between_names",
     "Dhr. Abdelkader ben Ali kwam langs; dan ben Jan er ook.",
     {"persoon:Abdelkader ben Ali", "persoon:Jan"}},
    {"role_first_name", "Wijkagent Rob bracht hem naar de SEH.", {"persoon:Rob"}},
    {"role_stays_out_of_the_span", "Gezien door AIOS Fleur vandaag.", {"persoon:Fleur"}},
    {"header_then_two_spaces",
     "Patiënt: Lamers, I.  geb. 07 06 2019",
     {"persoon:Lamers, I.", "datum:07 06 2019"}},
    {"writer_with_time", "x\nKim 08:05: gebeld, ze slaapt uit.", {"persoon:Kim"}},
    {"label_with_time_is_no_writer", "x\nOverdracht 08:05: rustig geslapen.", {}},
    {"care_roles_first_names",
     "Overleg met woonbegeleider Sterre en jobcoach Daan.",
     {"persoon:Sterre", "persoon:Daan"}},
    {"greeting_good_morning", "Goedemorgen Annemiek,\nHierbij de stukken.", {"persoon:Annemiek"}},
    {"english_closing", "Please call us.\n\nKind regards,\nMarta Ruiz\n", {"persoon:Marta Ruiz"}},
    {"teacher_first_name", "Op school laat meester Joep hem even de gang op.", {"persoon:Joep"}},
    {"role_in_brackets_after_name",
     "Tel. Iris (dochter van mw. Kuijpers): moeder valt",
     {"persoon:Iris", "persoon:Kuijpers"}},
    {"family_particle_surname", "de app-groep \"familie de Boer + zorg\"", {"persoon:de Boer"}},
    {"adjective_surname_after_title", "Mw. Groot belde over de afspraak.", {"persoon:Groot"}},
    {"first_name_and_surname_both_words",
     "Amber Peper, 2 jaar, HAP Breda",
     {"persoon:Amber Peper", "leeftijd:2 jaar", "locatie:Breda"}},
    {"reader_before_colon", "X-thorax 21 feb, Rob Stam: geen infiltraat", {"persoon:Rob Stam"}},
    // look-alikes: a compound opening a heading, a first name before an ordinary word
    {"compound_heading_is_no_first_name", "Ochtendoverdracht De Bries di 9 jan\nx", {}},
    {"first_name_before_lower_word", "Roos op de hoofdhuid, Storm in de nacht.", {}},
    // look-alikes: a verb after a form of address, a bracket with an age
    {"verb_after_form_of_address", "Mevrouw Sliep goed vannacht.", {}},
    {"name_in_te_after_role", "dag 4: verloskundige Mirte deed hielprik.", {"persoon:Mirte"}},
    {"ordinary_word_in_brackets", "Dhr. Jansen (rustig) zat in de stoel.", {"persoon:Jansen"}},
};
INSTANTIATE_TEST_SUITE_P(Forms, NameRule, testing::ValuesIn(FORMS), case_name);

// Words that look like names: laws, brands, languages, labels, English prose.
const Case NOT_NAMES[] = {
    {"care_laws", "Aanvraag via Wmo loopt; zorgmachtiging Wvggz; indicatie Wlz.", {}},
    {"care_products", "Behandeling: Flaminal Hydro + Mepilex, Tena nachtverband.", {}},
    {"languages", "Gesprek via een tolk Arabisch; zoon tolkt Somalisch.", {}},
    {"language_by_ending", "Via tolk Koerdisch besproken; Marokkaanse buurvrouw helpt.", {}},
    {"germs", "Kweek: Staphylococcus aureus en Clostridioides difficile, ook Pseudomonas.", {}},
    {"label_before_number", "Ordernr: 23R0418876", {"id:23R0418876"}},
    {"mail_header_words",
     "From: Gemma Ashworth <g@x.nl>\nSent: Monday",
     {"persoon:Gemma Ashworth", "emailadres:g@x.nl"}},
    {"english_prose_openers",
     "Mother lives in Leeds. She has type 1 diabetes. Please call us.",
     {"locatie:Leeds"}},
    {"english_title_and_greeting",
     "Dear Maarten,\nThank you for your letter about Mrs Hilde Groen.",
     {"persoon:Maarten", "persoon:Hilde Groen"}},
    // A place abroad stays covered (under the person tag) until places read English.
    {"english_place_after_article",
     "She moved to The Hague in January with her husband.",
     {"locatie:The Hague"}},
    {"english_lower_case_word_no_later_mention",
     "Her son Will phoned at night. He will be staying with his brother.",
     {"persoon:Will"}},
    {"english_block_in_dutch_file",
     "Kees belde of hij zondag mag komen met de bus naar het huis van zijn zus.\n\nWill arrange "
     "a test. Mother lives in Leeds with her sister and she is well.\n\nStorm belde terug en "
     "zei dat het goed gaat.",
     {"persoon:Kees", "locatie:Leeds", "persoon:Storm"}},
    {"english_month", "Drink 2 litres a day, add salt, review in May at the unit with her GP.", {}},
};
INSTANTIATE_TEST_SUITE_P(NotNames, NameRule, testing::ValuesIn(NOT_NAMES), case_name);

// Findings without any context that read as something else, next to the
// names of the same shape that must stay.
const Case LOOKALIKES[] = {
    {"hyphenated_eponyms",
     "Conclusie: Salter-Harris II distale radius; Cheyne-Stokes ademhaling.",
     {}},
    {"blood_group_after_anti", "Antistoffen: anti-Kell, titer 1:32.", {}},
    {"scale_before_score", "Pseudokroep, mild (Westley 1). Borstontwikkeling (Tanner M2).", {}},
    {"abbreviations_by_shape",
     "ECG: QTc 428 ms. SpO2 95%. HoNOS bij opname 27. Fractuur Th12.",
     {}},
    {"building_after_first_name", "Leerling, 10 jr, Jan Ligthartschool", {"leeftijd:10 jr"}},
    {"body_after_weak_role",
     "Adres doorgegeven aan Openbaar Ministerie. Overleg Veilig Thuis.",
     {}},
    {"age_unit_is_no_title",
     "Jens, 11 jr. Val van de trampoline.",
     {"persoon:Jens", "leeftijd:11 jr."}},
    {"hyphenated_first_names_stay",
     "Daarna belde Jan-Willem Bakker terug.",
     {"persoon:Jan-Willem Bakker"}},
    // names of the same shapes
    {"double_surname_with_first_name",
     "Gisteren belde Hendrika Smit-Bosman.",
     {"persoon:Hendrika Smit-Bosman"}},
    {"name_before_a_count", "dag 2: Lynn 8 voedingen, goed aangelegd.", {"persoon:Lynn"}},
    {"surname_ending_in_huis", "Groetjes,\nJan Bolhuis\n", {"persoon:Jan Bolhuis"}},
    {"title_on_the_line_after_a_date",
     "Telefoonnotitie 5-4-2024\nMw. Kramer belt over haar zoon.",
     {"datum:5-4-2024", "persoon:Kramer"}},
    {"abbreviation_ends_the_name", "Daarna belde Kees Ahedar MSc terug.", {"persoon:Kees Ahedar"}},
    {"name_prefix_inner_capital", "Gesprek met dhr. McKay over de verhuizing.", {"persoon:McKay"}},
};
INSTANTIATE_TEST_SUITE_P(Lookalikes, NameRule, testing::ValuesIn(LOOKALIKES), case_name);

// What may stand at the edges of a name: an opening greeting stays out of
// the span, a building or ward word ends it, and a language or nationality
// in English is no name at all.
const Case EDGES[] = {
    {"english_greeting_stays_out", "Hi Marleen,\nhoe gaat het met je?", {"persoon:Marleen"}},
    {"informal_greeting_stays_out", "Hey Sanne, ik bel je morgen.", {"persoon:Sanne"}},
    {"dutch_greeting_stays_out", "Beste Annemiek,\nWil jij dit controleren?", {"persoon:Annemiek"}},
    {"name_ending_in_poli_letters", "Groetjes,\nEva Napoli\n", {"persoon:Eva Napoli"}},
    {"ward_in_address_line",
     "Aan: Diakonessenhuis, Geheugenpoli, Utrecht",
     {"ziekenhuis:Diakonessenhuis", "locatie:Utrecht"}},
    {"ward_after_article", "Verwezen naar de Valpoli van het ziekenhuis.", {}},
    {"languages_in_english",
     "She needs a Ukrainian or Russian interpreter, her son speaks Romanian.",
     {}},
    {"first_name_in_english_stays",
     "Her husband Andriy is still in Kyiv.",
     {"persoon:Andriy", "locatie:Kyiv"}},
};
INSTANTIATE_TEST_SUITE_P(Edges, NameRule, testing::ValuesIn(EDGES), case_name);

// Staff initials inside a line: capitals around particle initials stand for
// a person wherever they stand; initials of several writers joined by a
// slash at a line end are all found.
const Case INITIALS_IN_LINES[] = {
    {"particle_initials_before_verb", "Actie: FdW vraagt de indicatie na.", {"persoon:FdW"}},
    {"particle_initials_after_met", "overleg met TvdL over medicatie", {"persoon:TvdL"}},
    {"slash_joined_sign_off", "Rustige avond.\n\u2013 AW / MB", {"persoon:AW", "persoon:MB"}},
    {"party_is_no_initials", "Hij stemt al jaren PvdA.", {}},
    {"measures_before_slash", "RR 120/80 AF / SR\nok", {}},
};
INSTANTIATE_TEST_SUITE_P(InitialsInLines, NameRule, testing::ValuesIn(INITIALS_IN_LINES),
                         case_name);

// Words of English letters and notes: ordinary English words are no names
// without context, while names with a title or greeting stay.
const Case ENGLISH_WORDS[] = {
    {"role_before_english_word", "Consultant Geriatrician\nx", {}},
    {"english_verb_opening_a_sentence", "Follow up with GP in two weeks.", {}},
    {"english_headings", "Past Medical History: hypertension. Allergies: none.", {}},
    {"subjects_before_english_verbs",
     "The ward was quiet overnight and the patient slept well.\nHannah slept well. Emily and "
     "Jack visited their grandmother. Tom called about discharge.",
     {"persoon:Hannah", "persoon:Emily", "persoon:Jack", "persoon:Tom"}},
    {"english_opener_without_verb_stays_out",
     "The patient was seen today and she has no fever. Will arrange a review.",
     {}},
    {"apostrophe_surnames",
     "Patient: Mr Daniel O'Connor, seen today.\nKind regards,\nJames O'Neill\n",
     {"persoon:Daniel O'Connor", "persoon:James O'Neill"}},
    {"names_after_greeting_and_title",
     "Dear Sanne, I saw Mr Brown yesterday.",
     {"persoon:Sanne", "persoon:Brown"}},
    {"past_tenses_and_numbers_opening_sentences",
     "Brought in by ambulance and she slept until seven. Spoke with the GP and he will call "
     "back. Follow up with Physio for mobility.",
     {}},
    {"later_mention_as_english_auxiliary",
     "Her grandson Will Jensen visited on Sunday with his mother.\nWill arrange a review with "
     "the team and the GP.\nWill called again at noon.",
     {"persoon:Will Jensen", "persoon:Will"}},
    {"names_in_the_same_sentences",
     "Spoke to Lucy on the phone and she understands the plan. Met with Tom and his partner.",
     {"persoon:Lucy", "persoon:Tom"}},
};
INSTANTIATE_TEST_SUITE_P(EnglishWords, NameRule, testing::ValuesIn(ENGLISH_WORDS), case_name);

// A form of address followed by a verb, and surnames in lower case after a
// title: an ordinary word with a particle or before a verb is the surname.
const Case AFTER_ADDRESS[] = {
    {"past_verb_after_address", "Mevrouw Sliep goed.", {}},
    {"lower_past_verb_after_address", "Meneer wilde niet douchen.", {}},
    {"verb_like_surname_before_verb", "Mevrouw Wilde is gevallen.", {"persoon:Wilde"}},
    {"lower_particle_and_ordinary_surname", "mw de jong: onrustig", {"persoon:de jong"}},
    {"lower_particle_surname_before_verb", "dhr. de boer is gevallen", {"persoon:de boer"}},
    {"lower_particle_surname_mid_sentence",
     "overleg met dr. van dam over medicatie",
     {"persoon:van dam"}},
    {"lower_ordinary_surname_before_verb", "mevr. kok heeft gebeld", {"persoon:kok"}},
    {"time_words_after_van_de", "mw. van de week gevallen", {}},
    {"family_abbreviation_is_a_role", "Fam. Jansen belde terug.", {"persoon:Jansen"}},
    {"family_abbreviation_alone", "Fam. geïnformeerd over de val.", {}},
};
INSTANTIATE_TEST_SUITE_P(AfterAddress, NameRule, testing::ValuesIn(AFTER_ADDRESS), case_name);

// A word that only the first-name list holds is a name in lower case too,
// unless it stands where a word of dialect stands (before a noun, with no
// verb around it).
const Case ONLY_FIRST_NAMES[] = {
    {"after_verb_in_inversion", "vandaag was thijs heel boos", {"persoon:thijs"}},
    {"before_strong_participle", "door lisa gemeten: rr 130/80", {"persoon:lisa"}},
    {"with_lower_surname",
     "contactpersoon: dochter marieke jansen 06-12345678",
     {"persoon:marieke jansen", "telefoonnummer:06-12345678"}},
    {"dialect_word_before_noun",
     "Belt man op 0598-394412, noa zessen.",
     {"telefoonnummer:0598-394412"}},
    {"participle_is_no_name", "AIOS Fleur heeft de patiënt gezien.", {"persoon:Fleur"}},
    {"with_particles_and_surname",
     "pieter de vries (zoon) belt elke dag",
     {"persoon:pieter de vries"}},
    {"ordinary_surname_at_line_end",
     "wijkteam: contactpersoon is yvonne bakker\nx",
     {"persoon:yvonne bakker"}},
    {"verb_after_name_is_no_surname", "afgesproken dat fatima belt.", {"persoon:fatima"}},
    {"ordinary_first_names_opening_clauses",
     "roos is jarig, kees wil niet eten\nbas heeft zijn been gebroken",
     {"persoon:roos", "persoon:kees", "persoon:bas"}},
    {"ordinary_words_with_article_stay", "de post ligt op tafel, de roos bloeit", {}},
    {"second_name_joined_by_en",
     "tot dan! liefs, eline en bram",
     {"persoon:eline", "persoon:bram"}},
    {"chat_mention", "@sanne zie bericht hierboven", {"persoon:sanne"}},
    {"ordinary_first_name_after_met_before_participle",
     "gisteren nog met fleur gebeld, met zorg gedaan",
     {"persoon:fleur"}},
    {"hyphenated_lower_surname_after_title",
     "1. mw tjoe-a-kwie (86): valt vaak",
     {"persoon:tjoe-a-kwie", "leeftijd:86"}},
    {"shortened_participants_label",
     "aanw: petra (psychiater), jeroen (vpk)",
     {"persoon:petra", "persoon:jeroen"}},
};
INSTANTIATE_TEST_SUITE_P(OnlyFirstNames, NameRule, testing::ValuesIn(ONLY_FIRST_NAMES), case_name);

// First names in common use that the word list also holds in lower case
// ("peter", "wouter") are names wherever they stand capitalised; the first
// names that are real words of care notes still need context.
const Case WORD_LIST_FIRST_NAMES[] = {
    {"before_participle_mid_sentence", "Ik heb Peter gevraagd om te komen.", {"persoon:Peter"}},
    {"signing_off_after_dash", "Goed gegeten.\n- Maarten", {"persoon:Maarten"}},
    {"lower_case_after_relation",
     "vandaag heeft zoon kees de boodschappen gedaan.",
     {"persoon:kees"}},
    {"real_words_stay_words", "S: Roos op de hoofdhuid, geen Storm in het hoofd.", {}},
    {"word_first_names_as_subjects",
     "Roos is jarig. Daarna kwam Bas langs en Said belde.",
     {"persoon:Roos", "persoon:Bas", "persoon:Said"}},
    {"words_that_are_rare_first_names_opening_sentences",
     "Post lag opgestapeld op de mat. Berg is afgegraven.",
     {}},
};
INSTANTIATE_TEST_SUITE_P(WordListFirstNames, NameRule, testing::ValuesIn(WORD_LIST_FIRST_NAMES),
                         case_name);

// First names that are also a word or a hamlet ("Fleur", "Iris", "Mark")
// after a preposition, a greeting, as a speaker or signing off after a dash.
const Case WORD_FIRST_NAMES_IN_POSITION[] = {
    {"after_met_before_en", "Gesprek met Fleur en haar moeder.", {"persoon:Fleur"}},
    {"after_closing_greeting", "Tot morgen.\nGroet, Iris", {"persoon:Iris"}},
    {"speaker_before_pronoun", "Mark: ik kom morgen om tien uur.", {"persoon:Mark"}},
    {"signing_off_after_dash", "Goed gegeten.\n- Bas", {"persoon:Bas"}},
    {"signing_off_after_slash", "Wond schoon, verband droog. / Roos", {"persoon:Roos"}},
    // look-alikes: a bulleted list, a label before a complaint
    {"last_item_of_bullets", "Aandachtspunten:\n- Medicatie\n- Mobiliteit\n- Roos", {}},
    {"label_before_complaint", "Roos: schilfers op de hoofdhuid.", {}},
};
// Lower-case full names before a verb, after a role or a title without
// its full stop; adverbs that the surname list holds stay words.
const Case LOWER_FULL_NAMES[] = {
    {"role_first_surname_verb", "mantelzorger anouk blom is op de hoogte.", {"persoon:anouk blom"}},
    {"role_word_first_name_trade_surname",
     "mantelzorger iris bakker is op de hoogte.",
     {"persoon:iris bakker"}},
    {"role_first_particles_surname_verb",
     "buurman ruud van der linden belde gisteren.",
     {"persoon:ruud van der linden"}},
    {"title_trade_surname_participle", "dhr bakker gebeld, geen gehoor.", {"persoon:bakker"}},
    {"title_adverb_participle", "mw goed geslapen, dhr snel geholpen, mw laat opgestaan.", {}},
    {"role_adjective_verb", "mantelzorger overbelast is gesignaleerd.", {}},
};
INSTANTIATE_TEST_SUITE_P(LowerFullNames, NameRule, testing::ValuesIn(LOWER_FULL_NAMES), case_name);

// Surnames that are also adjectives (Klein, Groot, Goed) after initials or
// a first name that is no ordinary word, and first names that are words
// capitalised inside a sentence; initials without full stops.
const Case ADJECTIVE_SURNAMES[] = {
    {"after_initial_before_comma", "Verwezen door J. Klein, huisarts.", {"persoon:J. Klein"}},
    {"after_first_name_in_header", "Van: Nadia Klein\nVerzonden: dinsdag", {"persoon:Nadia Klein"}},
    {"after_first_name_before_verb", "Nadia Klein belde terug.", {"persoon:Nadia Klein"}},
    {"word_first_name_mid_sentence", "Ik heb Fleur gevraagd om te komen.", {"persoon:Fleur"}},
    {"letter_before_surname", "A Bakker (ergo) was afwezig.", {"persoon:A Bakker"}},
    // look-alikes: an adjective before a noun, after an ordinary-word first name
    {"adjective_before_noun",
     "Dhr. had een Klein beetje pijn. Sanne Goed gedaan!",
     {"persoon:Sanne"}},
    {"word_with_article_mid_sentence", "Mw. wil in de Winter niet naar buiten.", {}},
};
INSTANTIATE_TEST_SUITE_P(AdjectiveSurnames, NameRule, testing::ValuesIn(ADJECTIVE_SURNAMES),
                         case_name);

// Signs, tests and scales named after a person: the word after the name
// says what it is. A title or a first name keeps the person.
const Case EPONYM_TAILS[] = {
    {"sign_at_sentence_start", "Murphy positief, echo gevraagd.", {}},
    {"signs_mid_sentence", "Bij onderzoek Gowers positief, Lachman neg.", {}},
    {"stage_after_name", "Tanner stadium 3, groeicurve normaal.", {}},
    {"scale_compound", "Gescoord met de Hamilton depressieschaal: 18.", {}},
    {"english_inventory", "Beck Depression Inventory score 24.", {}},
    {"syndrome_alone_after_verdenking", "Verdenking Munchausen, beeld past bij Capgras.", {}},
    {"second_part_after_eponym", "Kind met Prader-Willi, eetbeleid strikt.", {}},
    {"title_before_eponym_surname", "Mw. Barrett belde terug.", {"persoon:Barrett"}},
    {"title_keeps_the_person", "Dhr. Murphy positief gestemd vandaag.", {"persoon:Murphy"}},
    {"first_name_keeps_the_person",
     "Gesprek met Peter Beck, test gepland.",
     {"persoon:Peter Beck"}},
};
INSTANTIATE_TEST_SUITE_P(EponymTails, NameRule, testing::ValuesIn(EPONYM_TAILS), case_name);

// A language after a word of speaking, however rare the language; an
// interpreter with a role word before the name keeps the name.
const Case SPOKEN_LANGUAGES[] = {
    {"english_speaks_only", "She speaks only Kannada and some English.", {}},
    {"dutch_interprets_in", "Zoon tolkt in Tarifit, mw. spreekt alleen Tigrinya.", {}},
    {"interpreter_by_name", "Tolk Samira was er ook.", {"persoon:Samira"}},
};
INSTANTIATE_TEST_SUITE_P(SpokenLanguages, NameRule, testing::ValuesIn(SPOKEN_LANGUAGES), case_name);

INSTANTIATE_TEST_SUITE_P(WordFirstNamesInPosition, NameRule,
                         testing::ValuesIn(WORD_FIRST_NAMES_IN_POSITION), case_name);

// Products, shops, germs, nationalities, anatomy and abbreviations that the
// name lists hold or that no list holds.
const Case CARE_WORDS[] = {
    {"nutrition_product", "Advies: Fresubin 2dd.", {}},
    {"wound_products", "Wondzorg: Cutimed Sorbact, Prontosan spoelen.", {}},
    {"shops_and_energy", "Energie via Vattenfall, bestelt bij Coolblue.", {}},
    {"abbreviation_without_vowel", "Ctrl over 2 weken.", {}},
    {"vowelless_name_after_title", "Dhr. Mwkz belde.", {"persoon:Mwkz"}},
    {"germ_before_coli", "Kweek: Escherichia coli.", {}},
    {"nationality_in_ese", "Cliënt is van Eritrese afkomst.", {}},
    {"first_name_in_ese_stays", "Mevrouw Therese Bakker belde.", {"persoon:Therese Bakker"}},
    {"anatomy_in_report", "Decubitus categorie 2 sacrum, wondbed rood. Ulna intact.", {}},
    {"infarct_abbreviation", "ECG: STEMI anterior.", {}},
    {"development_scheme", "Van Wiechen onderzoek gedaan.", {}},
    {"methods_named_after_people", "Test: Bayley, Vineland. Fysio volgens Bobath en Cesar.", {}},
    {"abbreviation_list_is_no_header",
     "Diagnose: ADHD, Hechtingsstoornis.\nBehandeling: CGT, Schematherapie.",
     {}},
    {"header_in_capitals_stays", "Patiënt: JANSEN, Piet\nx", {"persoon:JANSEN, Piet"}},
    {"header_with_initial_before_birth_date",
     "Pat.: WOUTERSEN, Hendrik J. geb. 09-05-1938",
     {"persoon:WOUTERSEN, Hendrik J.", "datum:09-05-1938"}},
    {"family_words_as_roles",
     "Pleeggezin Van der Meer belde. Seen by physio (Rachel).",
     {"persoon:Van der Meer", "persoon:Rachel"}},
    {"brands_and_insurers", "Rookt Marlboro. Verzekerd bij Menzis. Speelt Minecraft.", {}},
    // Words in no list opening a sentence: report words by their ending,
    // compounds with a short head; an unknown name there stays.
    {"report_words_opening_sentences",
     "Trombolyse gegeven. Distale radiusfractuur. Irregulaire antistoffen. Fluxus post partum.",
     {}},
    {"compound_with_short_head", "Wond schoon. Valrisico hoog.", {}},
    {"unknown_name_opening_a_sentence_stays",
     "Rustige nacht. Lamrik had goed geslapen.",
     {"persoon:Lamrik"}},
    {"care_abbreviations", "JGZ-arts gezien. OvJ ingelicht. Overleg met EVV en PB.", {}},
};
INSTANTIATE_TEST_SUITE_P(CareWords, NameRule, testing::ValuesIn(CARE_WORDS), case_name);

// Where a name begins: a first name that is also a place name before a
// particle and surname, initials before a first name in brackets, and
// prepositions and "van" after a relation that stay outside the span.
const Case NAME_STARTS[] = {
    {"place_first_name_with_particle_surname",
     "Mark de Haan neemt het over. Eva de Wit komt morgen.",
     {"persoon:Mark de Haan", "persoon:Eva de Wit"}},
    {"initial_bracket_first_name_surname",
     "H. (Henk) Mulder belde.",
     {"persoon:H.", "persoon:Henk", "persoon:Mulder"}},
    {"capitalised_preposition_stays_out", "Bij Marco thuis geweest.", {"persoon:Marco"}},
    {"van_after_relation_stays_out",
     "Ik ben Frank, de vader van Lieke.",
     {"persoon:Frank", "persoon:Lieke"}},
    {"van_after_professional_is_a_particle", "Overleg met huisarts van Dam.", {"persoon:van Dam"}},
    {"place_with_article_is_no_name", "Utrecht de stad.", {"locatie:Utrecht"}},
};
INSTANTIATE_TEST_SUITE_P(NameStarts, NameRule, testing::ValuesIn(NAME_STARTS), case_name);

// Staff initials where a writer signs or is named as the one who acts, in
// every shape writers use; the abbreviations of care in the same places.
const Case SIGNED_INITIALS[] = {
    {"after_sentence_at_line_end", "Morgen weer wegen. BvO\nDhr. slaapt.", {"persoon:BvO"}},
    {"capitals_after_sentence", "Mw. wilde niet douchen, morgen opnieuw. EK", {"persoon:EK"}},
    {"one_letter_after_sentence", "Bloeddruk gemeten, 135/80. J.", {"persoon:J."}},
    {"lower_particle_initials_alone", "Katheter gespoeld.\ngvd", {"persoon:gvd"}},
    {"lower_letter_alone", "Nachtdienst rustig verlopen.\nm.", {"persoon:m."}},
    {"particle_then_capital",
     "Dhr. was vrolijk. dH\nStoelgang gehad. wdV",
     {"persoon:dH", "persoon:wdV"}},
    {"initial_with_particle_initials", "Gewicht volgt. A.vL.", {"persoon:A.vL."}},
    {"measure_letters_as_signature", "Bij nieuwe klachten terug. HB", {"persoon:HB"}},
    {"after_closing_greeting", "Familie op bezoek geweest. gr. MK", {"persoon:MK"}},
    {"after_authorship_label",
     "Kalium 5,6\nGevalideerd: HK\nUitgevoerd door: PD",
     {"persoon:HK", "persoon:PD"}},
    {"after_time_at_line_start", "14:30 SB mw. gedoucht.\nYE 08:15", {"persoon:SB", "persoon:YE"}},
    {"last_table_cell", "Bewoner\tActie\tWie\nKamer 3\tgewicht\tJK", {"persoon:JK"}},
    {"in_brackets_after_action",
     "Acties:\n- huisarts bellen (KS)\n- medicatie bestellen (LvE)",
     {"persoon:KS", "persoon:LvE"}},
    {"particle_initials_in_brackets", "Belt morgen terug (JdV)", {"persoon:JdV"}},
    // look-alikes: values, units, care abbreviations, explained abbreviations
    {"measure_with_value", "Hb 7,2 mmol/l, CRP 45.\nRR 130/85, pols 72.", {}},
    {"measure_after_label", "Controle: RR\nLab: HB", {}},
    {"care_abbreviation_alone", "Mw. opgenomen op de IC.\nNB\nVerwijzing GGZ.\nPS", {}},
    {"care_abbreviation_after_sentence", "Pt naar de SEH verwezen. Geen bijzonderheden. NVT", {}},
    {"lower_abbreviation_after_sentence", "Familie gebeld. zsm\nMw. slaapt. mvg", {}},
    {"vitamin_letter", "Start met vit. D.", {}},
    {"explained_abbreviation_in_item", "- acute nierinsufficiëntie (AN)", {}},
    {"medical_abbreviation_in_item", "- bekend met hartfalen (HF)", {}},
    {"ok_after_sentence", "Dhr. kreeg bezoek van zijn zoon. OK", {}},
    {"unit_after_number", "Urine 5 dL per uur. Verder goed.", {}},
};
INSTANTIATE_TEST_SUITE_P(SignedInitials, NameRule, testing::ValuesIn(SIGNED_INITIALS), case_name);

// First names that are also places: a frame that only a person fits makes
// them a person; a surname after "van" that the surname list holds is a
// surname even when it is a place too.
const Case PLACE_FIRST_NAMES[] = {
    {"after_met", "Gesprek met Axel over zijn school.", {"persoon:Axel"}},
    {"role_in_apposition", "Mw. gaat zaterdag naar Erica, haar dochter.", {"persoon:Erica"}},
    {"role_in_brackets", "Telefonisch contact met Linde (dochter).", {"persoon:Linde"}},
    {"asked_for", "Dhr. vroeg naar Axel.", {"persoon:Axel"}},
    {"called", "Vanmiddag naar Joppe gebeld, geen gehoor.", {"persoon:Joppe"}},
    {"van_place_surname",
     "Telefonisch contact met Piet van Loon, zoon.",
     {"persoon:Piet van Loon"}},
    {"van_place_surname_after_role", "Gesprek met Anouk van Loon.", {"persoon:Anouk van Loon"}},
    // look-alikes: the same words as places
    {"moving_to_place", "Cl. verhuist naar Stein.", {"locatie:Stein"}},
    {"living_near_place", "Dochter woont bij Heino.", {"locatie:Heino"}},
    {"trip_to_place", "Fietstocht naar Joppe en terug.", {"locatie:Joppe"}},
    {"place_with_more_words", "Mw. gaat naar Loon op Zand.", {"locatie:Loon op Zand"}},
};
INSTANTIATE_TEST_SUITE_P(PlaceFirstNames, NameRule, testing::ValuesIn(PLACE_FIRST_NAMES),
                         case_name);

// Participant lists whose items open with particles or a surname, and a
// title inside the list.
const Case LIST_SURNAMES[] = {
    {"particles_and_role",
     "aanwezig: ruben (so), van lier (fysio), ingrid (psycholoog)",
     {"persoon:ruben", "persoon:van lier", "persoon:ingrid"}},
    {"capitalised_particles",
     "Aanwezig: Jansen (SO), de Wit (EVV)",
     {"persoon:Jansen", "persoon:de Wit"}},
    {"surname_before_role",
     "aanwezig: bakker (huisarts), el idrissi (spv)",
     {"persoon:bakker", "persoon:el idrissi"}},
    {"title_inside_list",
     "Aanwezig: dr. Smit, Petra, van den Heuvel (ergo)",
     {"persoon:Smit", "persoon:Petra", "persoon:van den Heuvel"}},
    // look-alikes: roles and their abbreviations as items
    {"roles_only", "aanwezig: huisarts, so, evv, fysio", {}},
    {"role_abbreviations", "Aanwezig: SO, EVV, fysiotherapeut, psycholoog (notulen)", {}},
};
INSTANTIATE_TEST_SUITE_P(ListSurnames, NameRule, testing::ValuesIn(LIST_SURNAMES), case_name);

// Brands, apps and bodies, also those that open with a first name; the
// same first names as persons.
const Case BRANDS[] = {
    {"shop_with_first_name", "Hij had bij de Albert Heijn bier gekocht.", {}},
    {"lift_with_first_name", "Transfer met de Sara Stedy gaat goed.", {}},
    {"shop_shaped_as_full_name", "Boodschappen bij Dirk van den Broek gedaan.", {}},
    {"mail_apps", "Via Zivver verstuurd, akkoord via Zorgmail.", {}},
    {"guardian_body", "Voogd bij Nidos.", {}},
    {"maker_of_a_drug", "Levothyroxine van Teva is op.", {}},
    {"first_name_alone", "Albert belde om 10 uur.", {"persoon:Albert"}},
    {"full_name_like_a_shop", "Dirk van den Berg is gebeld.", {"persoon:Dirk van den Berg"}},
    {"surname_like_a_shop", "Zoon Albert Heijnen belt.", {"persoon:Albert Heijnen"}},
    // A first name found in one place does not make the shop a person elsewhere.
    {"shop_after_found_first_name",
     "Albert belde om 10 uur. Hij had bij de Albert Heijn bier gekocht.",
     {"persoon:Albert"}},
    {"later_mention_still_found",
     "Albert belde om 10 uur. Daarna is Albert gaan slapen.",
     {"persoon:Albert", "persoon:Albert"}},
};
INSTANTIATE_TEST_SUITE_P(Brands, NameRule, testing::ValuesIn(BRANDS), case_name);

// Header forms in table rows and fields: particles in capitals, a field
// opened by two spaces.
const Case HEADER_FIELDS[] = {
    {"caps_particles_in_table_row",
     "2025-04-14\tVAN DER VELDE-KOK, E.\t0089131\tFerritine\t9",
     {"datum:2025-04-14", "persoon:VAN DER VELDE-KOK, E.", "id:0089131"}},
    {"caps_particle_and_adjective_surname",
     "2025-04-15\tDE GROOT, W.\t0089160\tPSA\t5,2",
     {"datum:2025-04-15", "persoon:DE GROOT, W.", "id:0089160"}},
    {"field_after_two_spaces",
     "PA-verslag T25-06691  Ramautar, Anjali  1971-08-30",
     {"id:T25-06691", "persoon:Ramautar, Anjali", "datum:1971-08-30"}},
    // look-alikes: a list of care words in a field, a name inside a sentence
    {"care_words_in_field", "Diagnose  DM, Hypertensie", {}},
    {"surname_before_relative_clause", "We zagen  Jansen, die later kwam.", {"persoon:Jansen"}},
};
INSTANTIATE_TEST_SUITE_P(HeaderFields, NameRule, testing::ValuesIn(HEADER_FIELDS), case_name);

// Words that look like names in messages and reports: dialect words,
// greetings alone, eponyms of orthopaedic and skin conditions.
const Case NOT_NAME_WORDS[] = {
    {"frisian_message", "Hy wol net nei it sikehûs. Tige tank!", {}},
    {"limburgish_message", "Kint d'r iemes koume kieke? Bel mich.", {}},
    {"sranan_words", "mi sabi, maar ik wil het goed doen", {}},
    {"eponym_compound", "Kleine Bakercyste in de knieholte.", {}},
    {"eponym_alone", "Hielpijn, waarschijnlijk Sever.", {}},
    {"eponym_surname_after_title",
     "Dr. Baker belde. Mw. Sever is gevallen.",
     {"persoon:Baker", "persoon:Sever"}},
    {"frisian_role_before_name", "heit Sjoerd belde.", {"persoon:Sjoerd"}},
};
INSTANTIATE_TEST_SUITE_P(NotNameWords, NameRule, testing::ValuesIn(NOT_NAME_WORDS), case_name);

// "jan" in lower case: a first name after a role, greeting or "met" when
// no number, full stop or slash makes it the month.
const Case LOWER_MONTH_NAMES[] = {
    {"after_role_with_surname", "zoon jan mulder komt vanavond.", {"persoon:jan mulder"}},
    {"after_greeting", "hoi jan, kun je bellen?", {"persoon:jan"}},
    {"after_met_before_participle", "met jan gebeld", {"persoon:jan"}},
    // look-alikes: the month
    {"month_after_vanaf", "vanaf jan weer naar school", {}},
    {"month_with_day", "controle 12 jan", {}},
    {"months_with_slash", "jan/feb slecht geslapen", {}},
    {"month_with_full_stop", "sinds jan. 2024", {"datum:jan. 2024"}},
};

// Lower-case first names after "tegen", "volgens", "namens"; ordinary
// words there stay.
const Case LOWER_AFTER_PREPOSITIONS[] = {
    {"after_tegen", "wil je tegen marianne zeggen dat ze belt", {"persoon:marianne"}},
    {"after_volgens", "volgens jeroen gaat het goed", {"persoon:jeroen"}},
    {"after_namens", "namens petra de groeten", {"persoon:petra"}},
    {"ordinary_words", "tegen koorts paracetamol, volgens plan, namens het team", {}},
};
INSTANTIATE_TEST_SUITE_P(LowerAfterPrepositions, NameRule,
                         testing::ValuesIn(LOWER_AFTER_PREPOSITIONS), case_name);
INSTANTIATE_TEST_SUITE_P(LowerMonthNames, NameRule, testing::ValuesIn(LOWER_MONTH_NAMES),
                         case_name);

// Nicknames in quotes: one word in a bracket after a name whatever lists
// hold it, and a few words between first name and surname.
const Case QUOTED_NICKNAMES[] = {
    {"label_word_as_nickname",
     "Stiefvader Patrick (\"Pat\") slaat hem.",
     {"persoon:Patrick", "persoon:Pat"}},
    {"place_as_nickname",
     "Dhr. Lambrechts (\"Breda\" noemen ze hem) is onrustig.",
     {"persoon:Lambrechts", "persoon:Breda"}},
    {"nickname_between_names",
     "Zoon van Harry 'de Stier' van Dam belde.",
     {"persoon:Harry", "persoon:de Stier", "persoon:van Dam"}},
    // look-alikes: quoted speech after a name
    {"quoted_word_of_speech", "Mw. Kok (\"Nee\") schudt haar hoofd.", {"persoon:Kok"}},
    {"quoted_sentence", "Mw. Jansen (\"ik wil naar huis\") huilt.", {"persoon:Jansen"}},
    {"second_name_then_particles",
     "Joke (Johanna) ter Horst belde.",
     {"persoon:Joke", "persoon:Johanna", "persoon:ter Horst"}},
    {"second_name_then_word_surname",
     "Joke (Johanna) Bakker belde.",
     {"persoon:Joke", "persoon:Johanna", "persoon:Bakker"}},
    {"role_in_brackets_keeps_surname_out", "Kees (zoon) belde.", {"persoon:Kees"}},
};
INSTANTIATE_TEST_SUITE_P(QuotedNicknames, NameRule, testing::ValuesIn(QUOTED_NICKNAMES), case_name);

}  // namespace

namespace {

// Languages, holidays, makers of aids and tests named after people are
// words of the lists, without context no names; the same words as surnames
// after a first name or a title stay names.
const Case LISTED_THINGS[] = {
    {"language_after_speaking", "Sprak vanavond alleen Fries.", {}},
    {"language_after_interpreter", "Vervolg ma 14 april 16u, met tolk Akan.", {}},
    {"language_in_form_field", "Talen\tPapiamentu, Spaans, Nederlands", {}},
    {"holiday", "Crisis begon rond Hemelvaartsdag; Koningsdag bingo.", {}},
    {"aid_by_maker", "Rollator Topro aangevraagd; alarmering via Tunstall.", {}},
    {"supplier", "Navragen bij Mediq of de levering via Brocacef loopt.", {}},
    {"test_named_after_people", "Botleeftijd bepaald (volgens Greulich-Pyle).", {}},
    {"pronoun_after_bij", "Ze is patiënt bij jullie. Sinds dinsdag pijn.", {}},
    // look-alikes: the same kind of word as a surname
    {"nationality_surname_after_first_name",
     "Cl. Dennis Pool methadon 60 mg.",
     {"persoon:Dennis Pool"}},
    {"eponym_surname_after_first_name",
     "I'm Declan Murphy, son of Margaret Murphy-Visser.",
     {"persoon:Declan Murphy", "persoon:Margaret Murphy-Visser"}},
    {"language_surname_after_title", "Mw. Fries belde terug.", {"persoon:Fries"}},
};
INSTANTIATE_TEST_SUITE_P(ListedThings, NameRule, testing::ValuesIn(LISTED_THINGS), case_name);

}  // namespace

namespace {

// A capitalised word right after a maker's name is the product's name; a
// name after a thanks, a role or a language stays a name.
const Case PRODUCTS_AFTER_MAKERS[] = {
    {"device_model", "Pacemaker Medtronic Azure XT DR.", {}},
    {"car_model", "Zoon kwam in de Opel Zafira, bracht koffie.", {}},
    {"scanner_model", "Echo gemaakt met Siemens Acuson.", {}},
    // look-alikes: words before a name that are no makers
    {"name_after_thanks", "Bedankt Petra!", {"persoon:Petra"}},
    {"name_after_language", "Tolk Turks Ahmet Yilmaz vertaalt.", {"persoon:Ahmet Yilmaz"}},
};
INSTANTIATE_TEST_SUITE_P(ProductsAfterMakers, NameRule, testing::ValuesIn(PRODUCTS_AFTER_MAKERS),
                         case_name);

}  // namespace

namespace {

// Lower-case words that the first-name list holds but that stand in notes
// as words: English words of file names and pasted text, the adverb
// "erna"; first names in lower case stay names.
const Case LOWER_CASE_WORDS[] = {
    {"file_name", "Zie het bestand unique.txt in de map.", {}},
    {"english_words", "one line\nfirst line of text", {}},
    {"dutch_adverb", "Stoppen tijdens de kuur en 3 dagen erna, of kiezen voor doxycycline.", {}},
    // look-alikes: first names in lower case
    {"lower_first_name", "vandaag was thijs boos", {"persoon:thijs"}},
    {"lower_first_name_after_met", "gesprek met sanne over de planning", {"persoon:sanne"}},
};
INSTANTIATE_TEST_SUITE_P(LowerCaseWords, NameRule, testing::ValuesIn(LOWER_CASE_WORDS), case_name);

// A household after "Fam.": the full stop of the abbreviation opens no
// sentence, so a surname with capitalised or lower-case particles follows.
const Case FAMILY_ABBREVIATION[] = {
    {"capitalised_particle", "Fam. De Wit is op de hoogte.", {"persoon:De Wit"}},
    {"lower_particle", "Fam. de Wit belde.", {"persoon:de Wit"}},
    {"all_lower_case", "fam. de wit is op de hoogte gebracht.", {"persoon:de wit"}},
    // look-alikes: "Fam." alone, and "familie" ending a sentence
    {"abbreviation_alone", "Fam. geïnformeerd over de val.", {}},
    {"family_ends_sentence", "Taart gehad met de familie. Wie kan er invallen?", {}},
};
INSTANTIATE_TEST_SUITE_P(FamilyAbbreviation, NameRule, testing::ValuesIn(FAMILY_ABBREVIATION),
                         case_name);

// Arabic and Berber particles without a title belong to the surname: "el"
// and "ait" always, "ben" and "bin" after a first name or a word that leads
// to a person; elsewhere "ben" is the verb.
const Case ARABIC_PARTICLES[] = {
    {"el_after_verb", "Vanmiddag belde el Amrani terug.", {"persoon:el Amrani"}},
    {"ait_lower_case", "Vanmiddag belde ait Taleb.", {"persoon:ait Taleb"}},
    {"ben_after_met", "Afspraak met ben Ali gemaakt.", {"persoon:ben Ali"}},
    {"ben_after_first_name",
     "Overleg met Mohamed el Amrani en Fatima ben Ali.",
     {"persoon:Mohamed el Amrani", "persoon:Fatima ben Ali"}},
    // look-alike: the verb "ben"
    {"ben_as_verb", "Ik ben Ali.", {"persoon:Ali"}},
};
INSTANTIATE_TEST_SUITE_P(ArabicParticles, NameRule, testing::ValuesIn(ARABIC_PARTICLES), case_name);

}  // namespace

namespace {

// A disease, grade or method named after a person by the word after the
// name or the head before "van"; a title or first name keeps the person.
const Case EPONYM_WORDS[] = {
    {"disease_after_name", "Voorgeschiedenis: Hodgkin lymfoom 2010, Crohn colitis.", {}},
    {"grade_after_name", "Fontaine graad 2 beiderzijds.", {}},
    {"head_before_van", "Greep van Heimlich toegepast.", {}},
    // look-alikes: a person before a care word
    {"surname_with_title", "Dhr. Bakker graad 2 decubitus.", {"persoon:Bakker"}},
    {"name_before_word_of_care", "Jansen belde over het protocol.", {"persoon:Jansen"}},
};
INSTANTIATE_TEST_SUITE_P(EponymWords, NameRule, testing::ValuesIn(EPONYM_WORDS), case_name);

}  // namespace

namespace {

// Field labels of forms opening a line before a colon: labels of record
// numbers ("-nr", "-nummer") and compounds of ordinary words are no
// speakers; a name before a colon still speaks.
const Case FIELD_LABELS[] = {
    {"number_label", "Rijbewijsnr: 5183920044", {"id:5183920044"}},
    {"number_label_between_fields",
     "Polisnummer 200.874.513 — Menzis — Relatienr. 1004 7712",
     {"id:200.874.513", "id:1004 7712"}},
    {"compound_label", "Behandelbeperking: niet reanimeren, wel IC.", {}},
    // look-alikes: speakers
    {"unknown_name_speaks", "Fokske: Ik heb het rooster aangepast.", {"persoon:Fokske"}},
    {"name_speaks_in_lower_case", "Tesfay: ik kom morgen", {"persoon:Tesfay"}},
};
INSTANTIATE_TEST_SUITE_P(FieldLabels, NameRule, testing::ValuesIn(FIELD_LABELS), case_name);

}  // namespace

namespace {

// First names that are also ordinary words count in lower case after "met",
// "naar" ... or "ik ben" only when they are first names in common use.
const Case WORD_FIRST_NAMES_IN_LOWER_CASE[] = {
    {"common_name_after_met", "gesprek met fleur, zij belt morgen", {"persoon:fleur"}},
    {"common_name_after_ik_ben", "ik ben bas van nr 12", {"persoon:bas"}},
    // look-alikes: words that a first-name list happens to hold
    {"word_after_met", "neef helpt met post.", {}},
    {"word_after_naar", "hij rook naar wiet.", {}},
    {"adverb_after_ik_ben", "Ik ben net bij ma geweest", {}},
};
INSTANTIATE_TEST_SUITE_P(WordFirstNamesInLowerCase, NameRule,
                         testing::ValuesIn(WORD_FIRST_NAMES_IN_LOWER_CASE), case_name);

}  // namespace

namespace {

// English greetings and ordinary English words in lower case are no names;
// the name after a greeting still is.
const Case ENGLISH_LOWER_CASE[] = {
    {"greeting_alone", "Hi, just to let you know she is fine.", {}},
    {"word_after_greeting", "Dear colleague, the number follows.", {}},
    {"word_in_brackets_after_name", "Thanks, Dr. Ahmed (locum)", {"persoon:Ahmed"}},
    // look-alike: a name after the greeting
    {"name_after_greeting", "Hello Sanne,\nthe results are in.", {"persoon:Sanne"}},
};
INSTANTIATE_TEST_SUITE_P(EnglishLowerCase, NameRule, testing::ValuesIn(ENGLISH_LOWER_CASE),
                         case_name);

}  // namespace

namespace {

// First names of two letters in lower case where a name is expected: after
// a greeting or role, after "met" at the end of an item, in a list of
// participants.
const Case TWO_LETTER_NAMES[] = {
    {"after_greeting", "hoi jo, kun je bellen?", {"persoon:jo"}},
    {"after_role", "buurvrouw jo, zij kookt", {"persoon:jo"}},
    {"after_met", "overleg met jo, daarna de huisarts", {"persoon:jo"}},
    {"after_bij_at_sentence_end", "op de ic bij bo.", {"persoon:bo"}},
    {"participant_list", "aanw: jo, bo, ad (spv)", {"persoon:jo", "persoon:bo", "persoon:ad"}},
    // look-alikes: two-letter words
    {"pronoun_after_met", "met je.", {}},
    {"point_of_a_list", "ad 1. pijnbestrijding", {}},
};
INSTANTIATE_TEST_SUITE_P(TwoLetterNames, NameRule, testing::ValuesIn(TWO_LETTER_NAMES), case_name);

}  // namespace

namespace {

// A first name with the initial of the surname, as handovers keep the
// surname short: the first name, the particles and the initial together.
const Case SURNAME_INITIALS[] = {
    {"initial_before_colon",
     "Gerlof B.: slecht geslapen, om 3 uur op de gang.",
     {"persoon:Gerlof B."}},
    {"bullet_particle_initial", "- Truus v. E.: goed gegeten, rustig.", {"persoon:Truus v. E."}},
    {"initial_before_verb", "Ans K. heeft goed gegeten.", {"persoon:Ans K."}},
    {"full_particle_initial", "Vanavond bij Kees de W. langs geweest.", {"persoon:Kees de W."}},
    {"two_dotted_particles", "Henk v.d. B.: onrustig na het bezoek.", {"persoon:Henk v.d. B."}},
    {"two_names_with_en",
     "Mien S. en Toos R. samen naar de tuin.",
     {"persoon:Mien S.", "persoon:Toos R."}},
    {"initial_before_room_number", "Wim J. (kamer 12) wil niet douchen.", {"persoon:Wim J."}},
    {"van_then_initial", "Riek van D.: mondzorg gedaan.", {"persoon:Riek van D."}},
    {"initial_d_is_no_particle", "Kees D.: ok.", {"persoon:Kees D."}},
    {"star_bullet_ter", "* Bep ter H.: medicatie geweigerd.", {"persoon:Bep ter H."}},
    {"initial_after_verb", "Vandaag heeft Jo V. gewandeld.", {"persoon:Jo V."}},
    {"initial_after_label", "Overdracht: Lenie O. slaapt veel.", {"persoon:Lenie O."}},
    {"handover_list",
     "Hennie K.: rustig.\nGré V.: veel pijn, PRN gegeven.\nMustafa Y.: naar dagbesteding.",
     {"persoon:Hennie K.", "persoon:Gré V.", "persoon:Mustafa Y."}},
    // look-alikes: a letter after a word that names no one
    {"vitamin_letter", "Vitamine D. gestart, 800 IE.", {}},
    {"appendix_letter", "Bijlage B.: medicatieoverzicht.", {}},
    {"group_letter", "Groep A.: rustige middag.", {}},
    {"hepatitis_letter", "Hepatitis B. negatief.", {}},
    {"point_of_a_plan", "Zie punt C. van het zorgplan.", {}},
    {"phase_letter", "Fase C.: afbouw.", {}},
};
INSTANTIATE_TEST_SUITE_P(SurnameInitials, NameRule, testing::ValuesIn(SURNAME_INITIALS), case_name);

// A name after a role abbreviated in capitals, and after "dhr" or "mw"
// without a full stop, in participant lists and handovers.
const Case ROLE_ABBREVIATIONS[] = {
    {"ha_capital_particle", "HA Van Rossel belt morgen terug.", {"persoon:Van Rossel"}},
    {"so_surname", "SO Meijbroek ziet mw donderdag.", {"persoon:Meijbroek"}},
    {"poh_surname", "POH Jansen heeft gebeld.", {"persoon:Jansen"}},
    {"wijkvpk_full_name", "wijkvpk Els Brink komt om 10 uur.", {"persoon:Els Brink"}},
    {"vs_particle_surname", "VS de Bruin heeft medicatie aangepast.", {"persoon:de Bruin"}},
    {"pber_first_name", "PB'er Sanne gaat mee naar de tandarts.", {"persoon:Sanne"}},
    {"evv_first_name", "EVV Ahmed is op de hoogte.", {"persoon:Ahmed"}},
    {"abbreviated_psychologist", "GZ-psych. Verbeek start met EMDR.", {"persoon:Verbeek"}},
    {"participant_list",
     "Aanwezig: HA Dekker, SO Molenaar, AVG Kuipers, POH Verhoef.",
     {"persoon:Dekker", "persoon:Molenaar", "persoon:Kuipers", "persoon:Verhoef"}},
    {"dhr_lower_particle", "Gesproken met dhr de Groen over de val.", {"persoon:de Groen"}},
    {"mw_lower_particle", "Overleg met mw van Dijk, zij stemt in.", {"persoon:van Dijk"}},
    {"after_arrow_with_age", "3→dhr de Groen (71) onrustig.", {"persoon:de Groen", "leeftijd:71"}},
    {"after_bullet", "- dhr van Leeuwen: goed geslapen.", {"persoon:van Leeuwen"}},
    // look-alikes: compounds, numbers and ordinary words after the abbreviation
    {"team_compound", "HA-team overleg op dinsdag.", {}},
    {"report_compound", "SO-verslag volgt.", {}},
    {"number_after_abbreviation", "VS 2 op de afdeling.", {}},
    {"ordinary_word_after_ha", "HA Advies opgevolgd.", {}},
    {"ordinary_word_after_poh", "POH Afspraak gemaakt voor controle.", {}},
    {"ordinary_word_after_so", "SO Visite morgen.", {}},
    {"lower_case_abbreviation", "Pijn links vs Rechts gelijk, so Advies volgt.", {}},
    {"mw_before_article", "mw de hele dag in bed.", {}},
};
INSTANTIATE_TEST_SUITE_P(RoleAbbreviations, NameRule, testing::ValuesIn(ROLE_ABBREVIATIONS),
                         case_name);

}  // namespace
