// Behaviour of the de-identification library on the shipped lookup cache:
// detector groups as tables of cases, the warm-up sample, filter groups,
// protected runs, numbering, and the named lookups.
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
// Every test in this file runs on the one Deidentifier that shipped_library() returns, so the
// cases depend on what the shipped lookup cache holds.
const deid::Deidentifier& lib() { return deid::testing::shipped_library(); }

using text::u32;

// Each Case gives a test name, an input text and the expected findings written as "tag:text".
class Detects : public testing::TestWithParam<Case> {};

// The whole list is compared, so the order, the count and the exact span text all matter; an extra
// finding fails just as a missing one does.
TEST_P(Detects, ExactlyTheExpectedFindings) {
  EXPECT_EQ(found(GetParam().text), GetParam().expected) << GetParam().text;
}

// Trailing punctuation stays out of a span: "12-03-2021." yields "12-03-2021", and the URL in
// url_scheme loses its final dot. A text with two hits, such as postcode_variants, expects both of
// them in text order.
const Case POSITIVE[] = {
    // dates
    {"date_dashes", "Gezien op 12-03-2021.", {"datum:12-03-2021"}},
    {"date_short_year", "Gezien 12-3-21 thuis", {"datum:12-3-21"}},
    {"date_slashes", "op 12/3/2021 gezien", {"datum:12/3/2021"}},
    {"date_dots", "op 12.03.2021 gezien", {"datum:12.03.2021"}},
    {"date_iso", "op 2021-03-12 gezien", {"datum:2021-03-12"}},
    {"date_month_name", "op 12 maart 2021 gezien", {"datum:12 maart 2021"}},
    {"date_abbrev_apostrophe", "op 12 mrt. '21 gezien", {"datum:12 mrt. '21"}},
    {"date_weekday", "op maandag 12 maart 2021 gezien", {"datum:maandag 12 maart 2021"}},
    {"date_month_year", "sinds maart 2021 thuis", {"datum:maart 2021"}},
    // phone numbers
    {"phone_mobile_dash", "bel 06-12345678 graag", {"telefoonnummer:06-12345678"}},
    {"phone_mobile_groups", "bel 06 1234 5678 graag", {"telefoonnummer:06 1234 5678"}},
    {"phone_area_spaced", "bel 020 - 123 45 67 graag", {"telefoonnummer:020 - 123 45 67"}},
    {"phone_brackets", "bel (010) 123 45 67 graag", {"telefoonnummer:(010) 123 45 67"}},
    {"phone_intl", "bel +31 6 12345678 graag", {"telefoonnummer:+31 6 12345678"}},
    {"phone_intl_zero", "bel +31 (0)6 12345678 graag", {"telefoonnummer:+31 (0)6 12345678"}},
    {"phone_0031", "bel 0031 6 12345678 graag", {"telefoonnummer:0031 6 12345678"}},
    {"phone_0800", "bel 0800-1234 graag", {"telefoonnummer:0800-1234"}},
    // e-mail and URLs
    {"email", "mail naar j.jansen@zorg.nl vandaag", {"emailadres:j.jansen@zorg.nl"}},
    {"url_scheme", "zie https://www.zorg.nl/a?b=1.", {"url:https://www.zorg.nl/a?b=1"}},
    {"url_bare", "zie thuisarts.nl/rugpijn voor info", {"url:thuisarts.nl/rugpijn"}},
    {"url_bare_hyphenated",
     "zie zorg-groep.nl of de-linde.nl.",
     {"url:zorg-groep.nl", "url:de-linde.nl"}},
    // identifiers
    {"bsn_plain", "BSN 123456782 bekend", {"bsn:123456782"}},
    {"bsn_dots", "nummer 1234.56.782 bekend", {"bsn:1234.56.782"}},
    {"bsn_spaces", "nummer 123 456 782 bekend", {"bsn:123 456 782"}},
    {"patient_number", "patiëntnummer: 7654321", {"id:7654321"}},
    // ages
    {"age_jaar", "Patiënt is 45 jaar.", {"leeftijd:45 jaar"}},
    {"age_jarige", "een 45-jarige man", {"leeftijd:45-jarige"}},
    {"age_jr", "man, 45 jr. opgenomen", {"leeftijd:45 jr."}},
    {"age_glued", "vrouw 45jr opgenomen", {"leeftijd:45jr"}},
    {"age_label", "leeftijd: 45", {"leeftijd:45"}},
    {"age_person_van", "een dame van 92 jaar", {"leeftijd:92 jaar"}},
    // locations
    {"street_number", "woont Dorpsstraat 12a sinds kort", {"locatie:Dorpsstraat 12a"}},
    {"street_range", "woont Dorpsstraat 12-14 sinds kort", {"locatie:Dorpsstraat 12-14"}},
    {"street_bis", "woont Dorpsstraat 3 bis sinds kort", {"locatie:Dorpsstraat 3 bis"}},
    {"street_hs", "woont Dorpsstraat 17-hs sinds kort", {"locatie:Dorpsstraat 17-hs"}},
    {"street_roman", "woont Dorpsstraat 36 II sinds kort", {"locatie:Dorpsstraat 36 II"}},
    {"postcode_variants", "1234 AB en 1234AB", {"locatie:1234 AB", "locatie:1234AB"}},
    {"postcode_lower_place", "Adres: 1234 ab Utrecht", {"locatie:1234 ab", "locatie:Utrecht"}},
    {"postbus", "Postbus 123, Utrecht", {"locatie:Postbus 123", "locatie:Utrecht"}},
    {"place_alone", "Zij woont in Amersfoort.", {"locatie:Amersfoort"}},
    // institutions
    {"hospital_listed", "opgenomen in het UMCG gisteren", {"ziekenhuis:UMCG"}},
    {"hospital_pattern", "naar het Maasstad Ziekenhuis", {"ziekenhuis:Maasstad Ziekenhuis"}},
    {"care_home_pattern",
     "naar Woonzorgcentrum De Horst",
     {"zorginstelling:Woonzorgcentrum De Horst"}},
    {"gp_practice",
     "via Huisartsenpraktijk De Linde",
     {"zorginstelling:Huisartsenpraktijk De Linde"}},
    // names
    {"title_surname", "Gesprek met dhr. Jansen vandaag", {"persoon:Jansen"}},
    {"title_tussen", "Gesprek met mevr. van der Berg.", {"persoon:van der Berg"}},
    {"de_heer", "Gesprek met de heer Bakker.", {"persoon:Bakker"}},
    {"initials", "Brief van J.P.M. de Vries ontvangen", {"persoon:J.P.M. de Vries"}},
    {"first_last", "Vandaag kwam Pieter Jansen langs", {"persoon:Pieter Jansen"}},
    {"double_surname", "Gesprek met mevrouw Jansen-de Vries.", {"persoon:Jansen-de Vries"}},
    {"header_initials", "Jansen, J.P.\nopgenomen", {"persoon:Jansen, J.P."}},
    {"header_particle", "Vries, J. de\nopgenomen", {"persoon:Vries, J. de"}},
    {"caps_header", "JANSEN, Petra\nopgenomen", {"persoon:JANSEN, Petra"}},
    {"sloppy_after_title", "Gesprek met dhr. jansen.", {"persoon:jansen"}},
    {"later_mention", "Mw. Roos belde. Roos was rustig.", {"persoon:Roos", "persoon:Roos"}},
    {"possessive", "Dat is Pieter's jas", {"persoon:Pieter"}},
    {"unknown_after_title", "Gesprek met dhr. Xylobrandt.", {"persoon:Xylobrandt"}},
};
// The lambda turns each case's name into the test name, so names must be unique and use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Groups, Detects, testing::ValuesIn(POSITIVE),
                         [](const auto& info) { return std::string(info.param.name); });

// Look-alikes of names, dates, doses, times and durations must give no finding. bsn_fails_test is
// the exception: a nine-digit number that fails the BSN check is still reported, but as a plain id
// rather than a bsn.
const Case NEGATIVE[] = {
    {"eponym_parkinson", "Bekend met de ziekte van Parkinson.", {}},
    {"eponym_alzheimer", "Alzheimer in de familie.", {}},
    {"eponym_crohn", "Voorgeschiedenis: M. Crohn.", {}},
    {"eponym_down", "Syndroom van Down.", {}},
    {"eponym_korsakov", "Verdenking Korsakov syndroom.", {}},
    {"months_days", "In maart en op maandag rustig.", {}},
    {"drugs", "Paracetamol 500 mg en Haldol 1 mg gegeven.", {}},
    {"dose_ml", "Gaf 1000 ml vocht.", {}},
    {"time", "Om 14:30 gegeten.", {}},
    {"room", "Ligt op kamer 12, bed 3.", {}},
    {"common_surnames_lower", "De bakker en de visser, de boer kwam.", {}},
    {"sentence_start_word", "Zorg is goed verlopen.", {}},
    {"duration_married", "Al 6 jaar getrouwd.", {}},
    {"duration_ago", "Dat was 3 jaar geleden.", {}},
    {"department", "Besproken in het FACT-team.", {}},
    {"generic_hospital", "Opgenomen in het ziekenhuis.", {}},
    {"date_without_year", "Gezien op 9 mei.", {}},
    {"bsn_fails_test", "nummer 123456789 bekend", {"id:123456789"}},
    {"mevrouw_alone", "Mevrouw geeft aan dat het goed gaat.", {}},
};
INSTANTIATE_TEST_SUITE_P(Traps, Detects, testing::ValuesIn(NEGATIVE),
                         [](const auto& info) { return std::string(info.param.name); });

// One sentence gives six findings of six different tags, in the order their text appears.
TEST(Deidentifier, WarmUpSampleIsFullyAnnotated) {
  const auto f = found(
      "Op 12 maart 2021 had Pieter Jansen een afspraak in Utrecht. Hij is bereikbaar op "
      "0612345678. Zijn e-mailadres is pieter.jansen@gmail.com en zijn BSN 123456782.");
  const std::vector<std::string> expected = {"datum:12 maart 2021",
                                             "persoon:Pieter Jansen",
                                             "locatie:Utrecht",
                                             "telefoonnummer:0612345678",
                                             "emailadres:pieter.jansen@gmail.com",
                                             "bsn:123456782"};
  EXPECT_EQ(f, expected);
}

// Codes are counted per tag in order of first appearance. Jansen becomes PERSOON-1 and Pietersen
// PERSOON-2, the second Jansen reuses PERSOON-1, and the date starts its own count at DATUM-1.
TEST(Deidentifier, NumbersCodesPerTagInOrderOfFirstText) {
  const auto doc =
      lib().deidentify(u32("dhr. Jansen en dhr. Pietersen; dhr. Jansen op 12-03-2021"));
  EXPECT_EQ(text::u32_to_utf8(doc.deidentified_text),
            "dhr. [PERSOON-1] en dhr. [PERSOON-2]; dhr. [PERSOON-1] op [DATUM-1]");
  // start_char and end_char index UTF-32 characters of the input. After a round trip through
  // UTF-8, slicing with them must give back each annotation's text.
  for (const auto& a : doc.annotations) {
    EXPECT_EQ(
        a.text,
        u32(text::u32_to_utf8(u32("dhr. Jansen en dhr. Pietersen; dhr. Jansen op 12-03-2021")))
            .substr(a.start_char, a.end_char - a.start_char));
  }
}

// The second argument acts as the set of groups to run and the third as the set to skip. Skipping
// Names and Dates leaves only the phone number, and running only Dates leaves only the date.
TEST(Deidentifier, FilterGroupsSwitchDetectorsOff) {
  const auto t = u32("dhr. Jansen belt 06-12345678 op 12-03-2021");
  using deid::FilterGroup;
  const auto off = lib().deidentify(t, std::nullopt,
                                    deid::FilterGroupSet{FilterGroup::Names, FilterGroup::Dates});
  ASSERT_EQ(off.annotations.size(), 1u);
  EXPECT_EQ(off.annotations[0].tag, U"telefoonnummer");
  const auto only = lib().deidentify(t, deid::FilterGroupSet{FilterGroup::Dates});
  ASSERT_EQ(only.annotations.size(), 1u);
  EXPECT_EQ(only.annotations[0].tag, U"datum");
}

// Characters from U+E000 to U+E0FF mark protected runs. No annotation may contain one, not even
// right after "dhr.", where a name would be expected, or right after the URL.
TEST(Deidentifier, ProtectedRunsAreNeverAnnotated) {
  std::u32string t = U"dhr. ";
  t += std::u32string(16, U'\uE001');
  t += U" en https://x.nl/";
  t += std::u32string(4, U'\uE0FF');
  for (const auto& a : lib().deidentify(t).annotations) {
    for (char32_t c : a.text) EXPECT_FALSE(c >= 0xE000 && c <= 0xE0FF);
  }
}

// Annotations come sorted, and each one ends at or before the next one starts. The dense line must
// yield at least seven of them.
TEST(Deidentifier, AnnotationsNeverOverlap) {
  const auto doc = lib().deidentify(
      u32("Mevr. J. de Vries, Dorpsstraat 12, 1234 AB Utrecht, tel. 030-1234567, "
          "j.devries@zorg.nl, opgenomen in het Jeroen Bosch Ziekenhuis op 1-2-2020."));
  for (std::size_t i = 1; i < doc.annotations.size(); ++i) {
    EXPECT_LE(doc.annotations[i - 1].end_char, doc.annotations[i].start_char);
  }
  EXPECT_GE(doc.annotations.size(), 7u);
}

// lookup_struct returns a base pointer that dynamic_cast checks for the concrete type, and an
// unknown name gives nullptr. The whitelist holds both "bakker" and "Paracetamol".
// longest_matching_prefix counts how many leading words form a street: 1 for Dorpsstraat, 0 when
// the first word is unknown.
TEST(Deidentifier, NamedLookupsAndTokenizer) {
  const auto* whitelist = dynamic_cast<const deid::WordLookup*>(lib().lookup_struct("whitelist"));
  ASSERT_NE(whitelist, nullptr);
  EXPECT_TRUE(whitelist->contains(U"bakker"));
  EXPECT_TRUE(whitelist->contains(U"Paracetamol"));
  EXPECT_FALSE(whitelist->contains(U"Xylobrandt"));
  const auto* street = dynamic_cast<const deid::StreetLookup*>(lib().lookup_struct("street"));
  ASSERT_NE(street, nullptr);
  const std::u32string_view words[] = {U"Dorpsstraat", U"12", U"Utrecht"};
  EXPECT_EQ(street->longest_matching_prefix(words), 1u);
  const std::u32string_view none[] = {U"Xylobrandt", U"straat"};
  EXPECT_EQ(street->longest_matching_prefix(none), 0u);
  EXPECT_EQ(lib().lookup_struct("nothing"), nullptr);
  const auto* tok = lib().tokenizer("default");
  ASSERT_NE(tok, nullptr);
  // In "Jan's  12-a", character 9 is the hyphen, so the fifth of the six tokens starts there,
  // after the double space.
  const auto tokens = tok->tokenize(U"Jan's  12-a");
  ASSERT_EQ(tokens.size(), 6u);
  EXPECT_EQ(tokens[0].text, U"Jan");
  EXPECT_EQ(tokens[4].start_char, 9u);
  EXPECT_EQ(lib().tokenizer("other"), nullptr);
}

// The street lookup's own span search reads the token records' hashes; it
// must find exactly what asking longest_matching_prefix at every token
// of the default tokenizer finds.
TEST(Deidentifier, StreetSpansFromTokenRecordsMatchTheWordByWordSearch) {
  // The unqualified call is dispatched virtually, while the qualified call runs StreetLookup's own
  // street_spans. The two must agree on every text.
  const auto* street = dynamic_cast<const deid::StreetLookup*>(lib().lookup_struct("street"));
  const auto* tok = lib().tokenizer("default");
  ASSERT_NE(street, nullptr);
  ASSERT_NE(tok, nullptr);
  // The texts cover a plain sentence, capital and lower-case forms and a hyphen split, multi-word
  // streets and apostrophe names, protected characters between words, non-ASCII letters with a
  // blank line, an empty text and a text that is only a street.
  const std::u32string texts[] = {
      U"Woont aan de Dorpsstraat 12 in Utrecht.",
      U"DORPSSTRAAT, dorpsstraat en Dorps-straat",
      U"Laan van Meerdervoort 5, 's-Gravendijkwal 3 en Lange Voorhout",
      U"Kerkstraat\uE001\uE002Molenweg \uE003 Stationsplein",
      U"Ünïcödé Straße Kerkstraat\n\nHoofdstraat",
      U"",
      U"Kerkstraat",
  };
  std::u32string all;
  // Joining all texts with spaces checks offsets and matches across one longer input.
  for (const auto& t : texts) all += t + U" ";
  for (const auto& t :
       {texts[0], texts[1], texts[2], texts[3], texts[4], texts[5], texts[6], all}) {
    SCOPED_TRACE(text::u32_to_utf8(t));
    EXPECT_EQ(street->street_spans(t, *tok), street->deid::StreetLookup::street_spans(t, *tok));
  }
  using Spans = std::vector<std::pair<std::size_t, std::size_t>>;
  // "Woont aan de " is 13 characters and "Dorpsstraat" is 11, so the span is [13, 24): the end is
  // exclusive and the house number stays out.
  EXPECT_EQ(street->street_spans(texts[0], *tok), (Spans{{13, 24}}));
  // The protected characters between Kerkstraat and Molenweg must not stop streets being found in
  // that text.
  EXPECT_FALSE(street->street_spans(texts[3], *tok).empty());
}

}  // namespace
