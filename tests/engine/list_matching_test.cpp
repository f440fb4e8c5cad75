// List matching over the example lists: person hits judged by case, sentence
// starts, neighbours and hyphenated compounds; location hits with their
// house-number tails; codes left alone; pseudonyms numbered per run.
#include "engine/list_matching.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/alias_pattern.h"
#include "engine/extra_lists.h"
#include "engine/list_windows.h"
#include "engine/testing_list_files.h"
#include "text/utf.h"

namespace engine {
namespace {

using text::u32;

// Persons come before locations in every call, which decides who takes a span both lists match,
// such as "Hoven".
const std::vector<std::u32string> ORDER = {U"persoon", U"locatie"};

// The patterns are built once for the whole suite and shared by all its tests. The folder must
// outlive them and is deleted last.
class ListMatching : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = new testing::ListFolder();
    const auto persons =
        folder_->write("patienten.txt", {"Lotte Brakel", "Bram Vermeij", "Bram Oudhof",
                                         "Noor van Dalsem", "Teun Morgen", "Ruud Hoven"});
    const auto locations = folder_->write(
        "locaties.txt", {"Dorpsstraat", "de Hoeve", "Hoven", "Datum", "Plein 1992", "Plein"});
    patterns_ = new ExtraPatterns(
        build_extra_patterns(std::nullopt, {{U"patient", persons}, {U"locatie", locations}}));
    // The common-word check of every alias pattern answers false for each word, so no result below
    // depends on a real list of everyday words.
    for (auto& [type, pattern] : *patterns_) {
      if (auto* alias = std::get_if<std::shared_ptr<NameAliasPattern>>(&pattern)) {
        (*alias)->set_common_words([](std::u32string_view) { return false; });
      }
    }
  }
  static void TearDownTestSuite() {
    delete patterns_;
    delete folder_;
  }

  // One line with a fresh registry.
  static std::string replace(const std::string& line, const std::vector<Span>& streets = {}) {
    // A fresh context per line makes numbering start at 001 for each row.
    ExtraNamesContext ctx;
    return text::u32_to_utf8(
        vervang_gemiste_namen_multi_any(u32(line), *patterns_, ctx, ORDER, streets));
  }

  static inline testing::ListFolder* folder_ = nullptr;
  static inline ExtraPatterns* patterns_ = nullptr;
};

struct Row {
  const char* name;
  const char* input;
  const char* expected;
};

// Every row is run with no known streets.
void run_rows(const std::vector<Row>& rows,
              std::string (*replace)(const std::string&, const std::vector<Span>&)) {
  for (const Row& r : rows) EXPECT_EQ(replace(r.input, {}), r.expected) << r.name;
}

TEST_F(ListMatching, PatternsOfBothListsAreBuiltInTypeOrder) {
  ASSERT_EQ(patterns_->size(), 2U);
  EXPECT_EQ((*patterns_)[0].first, U"persoon");
  EXPECT_EQ((*patterns_)[1].first, U"locatie");
}

// The full name and both of its single-word aliases take the full name's pseudonym. The occurrence
// count for "persoon" is 3 because it counts hits, not distinct people.
TEST_F(ListMatching, AliasesShareTheFullNamesPseudonym) {
  ExtraNamesContext ctx;
  const auto out = vervang_gemiste_namen_multi_any(
      U"Lotte Brakel kwam. Lotte was blij. Brakel ook.", *patterns_, ctx, ORDER, {});
  EXPECT_EQ(out, U"<PERSOON_001> kwam. <PERSOON_001> was blij. <PERSOON_001> ook.");
  ASSERT_EQ(ctx.occurrences().size(), 1U);
  EXPECT_EQ(ctx.occurrences()[0], (std::pair<std::u32string, std::size_t>{U"persoon", 3}));
}

// "Bram" fits two listed people, so it gets a pseudonym of its own. "Morgen" is an alias of Teun
// Morgen and shares his pseudonym, but it is skipped where a sentence opens. An opening is the
// text start, a full stop, or a line start after a bullet, dash, bracket or quote, or a tab. A
// title, an abbreviation or a comma does not open a sentence, and neither does a no-break space
// after a full stop.
TEST_F(ListMatching, CaseAndSentenceStarts) {
  run_rows(
      {
          {"ambiguous alias has its own pseudonym", "Bram Vermeij en Bram Oudhof; Bram belde.",
           "<PERSOON_001> en <PERSOON_002>; <PERSOON_003> belde."},
          {"two-core full name in lower case counts, lone first name not",
           "gesprek met noor van dalsem en lotte", "gesprek met <PERSOON_001> en lotte"},
          {"everyday word opening the text and after a sentence", "Morgen komt Teun. Zie Morgen.",
           "Morgen komt <PERSOON_001>. Zie <PERSOON_001>."},
          {"title and abbreviation end no sentence",
           "Dhr. Morgen kwam. Zie z.s.m. Morgen. Klaar. Morgen kwam.",
           "Dhr. <PERSOON_001> kwam. Zie z.s.m. <PERSOON_001>. Klaar. Morgen kwam."},
          {"bullet at line start", "Klaar.\n\u2022 Morgen kwam.", "Klaar.\n\u2022 Morgen kwam."},
          {"dash at line start", "Klaar.\n- Morgen kwam.", "Klaar.\n- Morgen kwam."},
          {"bracket at line start", "Klaar.\n(Morgen kwam.)", "Klaar.\n(Morgen kwam.)"},
          {"quote at line start", "Klaar.\n\"Morgen kwam.\"", "Klaar.\n\"Morgen kwam.\""},
          {"tab opens a field", "klaar\tMorgen kwam", "klaar\tMorgen kwam"},
          {"comma opens nothing", "klaar, Morgen kwam", "klaar, <PERSOON_001> kwam"},
          {"closing bracket opens nothing", "(klaar) Morgen kwam", "(klaar) <PERSOON_001> kwam"},
          {"time with dots ends a sentence", "om 10.30. Morgen kwam", "om 10.30. Morgen kwam"},
          {"no-break space after a full stop is no sentence start", "Klaar.\u00a0Morgen kwam",
           "Klaar.\u00a0<PERSOON_001> kwam"},
      },
      &replace);
}

// An unlisted capitalised word beside an alias blocks the hit, unless that word opens the
// sentence. Role abbreviations, "Dhr" and a lower-case form of address do not block. An all-caps
// abbreviation after the name blocks, but an initial does not. A capitalised particle or a first
// name before particles blocks. Neighbours stay neighbours across a line break, and listed
// neighbours each get their own pseudonym.
TEST_F(ListMatching, NeighbouringNames) {
  run_rows(
      {
          {"unlisted surname after", "Lotte Hendriks belde.", "Lotte Hendriks belde."},
          {"unlisted first name before", "Zij sprak Roos Brakel.", "Zij sprak Roos Brakel."},
          {"word before opens the sentence", "Roos Brakel belde.", "Roos <PERSOON_001> belde."},
          {"role abbreviations and title before",
           "SPV Brakel belde. POH'er Brakel ook. Dhr Brakel.",
           "SPV <PERSOON_001> belde. POH'er <PERSOON_001> ook. Dhr <PERSOON_001>."},
          {"capitalised form of address is no title", "Zag Mevrouw Brakel.", "Zag Mevrouw Brakel."},
          {"lower-case form of address", "Zag mevrouw Brakel.", "Zag mevrouw <PERSOON_001>."},
          {"abbreviation after counts as a name", "Zag Lotte HA gisteren.",
           "Zag Lotte HA gisteren."},
          {"initial after is no name", "Lotte B. belde.", "<PERSOON_001> B. belde."},
          {"listed neighbours", "Lotte Ruud belde.", "<PERSOON_001> <PERSOON_002> belde."},
          {"listed neighbour of another person", "Noor Brakel kwam.",
           "<PERSOON_001> <PERSOON_002> kwam."},
          {"listed surname with particles after", "Met Lotte van Dalsem.",
           "Met <PERSOON_001> <PERSOON_002>."},
          {"leftmost occurrence before: first name", "Ik zag Piet van der Brakel.",
           "Ik zag Piet van der Brakel."},
          {"leftmost occurrence before: capitalised particle", "Ik zag Van der Brakel.",
           "Ik zag Van der Brakel."},
          {"particles without a capital", "Ik zag van der Brakel.",
           "Ik zag van der <PERSOON_001>."},
          {"occurrence opens the sentence", "Zag Van der Brakel.", "Zag Van der <PERSOON_001>."},
          {"neighbour across a line break", "zag Roos\nBrakel.", "zag Roos\nBrakel."},
      },
      &replace);
}

// A lone alias joined by a hyphen grows to cover the whole compound, with particles after the
// hyphen included. A full-name hit stays as it is, leaving "-Smit" outside. A lower-case alias
// does not grow, and the possessive "’s" stays outside the hit.
TEST_F(ListMatching, HyphenatedCompoundsAndApostrophes) {
  run_rows(
      {
          {"lone name grows, full name does not", "Zij sprak met Smit-Brakel en Lotte Brakel-Smit.",
           "Zij sprak met <PERSOON_001> en <PERSOON_002>-Smit."},
          {"double first name", "Zag Lotte-Marie gisteren.", "Zag <PERSOON_001> gisteren."},
          {"lower-case name does not grow", "Zag brakel-Smit.", "Zag brakel-Smit."},
          {"particles after the hyphen", "Zag Brakel-van der Meer.", "Zag <PERSOON_001>."},
          {"possessive", "Brakel\u2019s kamer", "<PERSOON_001>\u2019s kamer"},
      },
      &replace);
}

TEST_F(ListMatching, WidenedTextIsItsOwnPseudonymKey) {
  ExtraNamesContext ctx;
  const auto out = vervang_gemiste_namen_multi_any(U"Smit-Brakel, smit brakel? Nee: Smit-Brakel.",
                                                   *patterns_, ctx, ORDER, {});
  // The lower-case form is no hit; both widened forms share one key.
  EXPECT_EQ(out, U"<PERSOON_001>, smit brakel? Nee: <PERSOON_001>.");
  // The query in upper case without the hyphen still finds the pseudonym, so the key is the term
  // key of the widened text.
  EXPECT_EQ(ctx.pseudonym_for(U"persoon", U"SMIT BRAKEL"), U"<PERSOON_001>");
}

// A street hit takes its house number, and every number and case of one street shares the street's
// pseudonym. "Plein 1992" loses its number tail and so shares its pseudonym with "Plein". Bracket
// codes and existing angle codes are left alone. On an equal span the person wins, but a
// lower-case lone alias is no person hit, so the location takes it.
TEST_F(ListMatching, LocationsAndCodes) {
  run_rows(
      {
          {"house numbers share the street's pseudonym",
           "Adres: Dorpsstraat 12a en DORPSSTRAAT 3 B, bij de Hoeve.",
           "Adres: <LOCATIE_001> en <LOCATIE_001>, bij <LOCATIE_002>."},
          {"number tail cut off a listed term", "Op het Plein 1992 en het Plein.",
           "Op het <LOCATIE_001> en het <LOCATIE_001>."},
          {"term inside a bracket code", "[DATUM-1] Datum", "[DATUM-1] <LOCATIE_001>"},
          {"person term inside a bracket code", "[HOVEN-3] <LOCATIE_001> Hoven",
           "[HOVEN-3] <LOCATIE_001> <PERSOON_001>"},
          {"locations in any case", "bij de hoeve", "bij <LOCATIE_001>"},
          {"same span: persons first", "Hoven belde.", "<PERSOON_001> belde."},
          {"lower-case person hit leaves the location", "bij hoven", "bij <LOCATIE_001>"},
          {"empty chunk", "", ""},
          {"no hit", "Niets te zien.", "Niets te zien."},
      },
      &replace);
}

TEST_F(ListMatching, ProtectionTokenIsNoNeighbour) {
  // Sixteen copies of a private-use character, placed right after the name with or without a
  // space, must not count as a neighbouring capitalised word.
  const std::u32string token(16, U'\ue0a1');
  for (const std::u32string& between : {std::u32string(), std::u32string(U" ")}) {
    ExtraNamesContext ctx;
    const std::u32string input = U"Zag Lotte" + between + token + U" gisteren.";
    EXPECT_EQ(vervang_gemiste_namen_multi_any(input, *patterns_, ctx, ORDER, {}),
              U"Zag <PERSOON_001>" + between + token + U" gisteren.");
  }
}

TEST_F(ListMatching, KnownStreets) {
  // The line is ASCII, so byte offsets from find equal code point offsets. "Ruud Hovenlaan" is 4 +
  // 1 + 9 = 14 characters long.
  const std::string line = "Hij woont aan de Ruud Hovenlaan.";
  const std::size_t at = line.find("Ruud");
  // Street spans are start and end offsets. A person hit lying inside a strictly longer known
  // street is left alone. A street exactly as long as the hit, or one elsewhere, does not stop it.
  EXPECT_EQ(replace(line, {{at, at + 14}}), line) << "person inside a longer street";
  EXPECT_EQ(replace("Ruud belde.", {{0, 4}}), "<PERSOON_001> belde.") << "street exactly as long";
  EXPECT_EQ(replace("Ruud belde.", {{5, 10}}), "<PERSOON_001> belde.") << "street elsewhere";
}

TEST_F(ListMatching, TypeOrderAndMissingTypes) {
  // One context serves all three calls, so the location pseudonym is the first location seen, 001.
  ExtraNamesContext ctx;
  // Without an order the map's own order holds; an unknown type is skipped.
  EXPECT_EQ(vervang_gemiste_namen_multi_any(U"Hoven", *patterns_, ctx, {}, {}), U"<PERSOON_001>");
  EXPECT_EQ(
      vervang_gemiste_namen_multi_any(U"Hoven", *patterns_, ctx, {U"locatie", U"persoon"}, {}),
      U"<LOCATIE_001>");
  EXPECT_EQ(vervang_gemiste_namen_multi_any(U"Hoven", *patterns_, ctx, {U"overig"}, {}), U"Hoven");
}

TEST_F(ListMatching, PseudonymsLastTheWholeRun) {
  // The context lives across both lines. In the second line, "Teun Morgen" and "Ruud Hoven" reuse
  // the pseudonyms of "Teun" and "Ruud" from the first. That makes 2 + 2 person hits and 1
  // location hit, listed by type in first-seen order.
  ExtraNamesContext ctx;
  EXPECT_EQ(vervang_gemiste_namen_multi_any(U"Ruud en Teun", *patterns_, ctx, ORDER, {}),
            U"<PERSOON_001> en <PERSOON_002>");
  EXPECT_EQ(vervang_gemiste_namen_multi_any(U"Teun Morgen, Dorpsstraat 1, Ruud Hoven", *patterns_,
                                            ctx, ORDER, {}),
            U"<PERSOON_002>, <LOCATIE_001>, <PERSOON_001>");
  const std::vector<std::pair<std::u32string, std::size_t>> expected = {{U"persoon", 4},
                                                                        {U"locatie", 1}};
  EXPECT_EQ(ctx.occurrences(), expected);
}

// Empty and blank types default to "persoon". Person keys fold to "persoon" and location keys to
// "locatie", while any other type is trimmed and lower-cased.
TEST(ExtraNamesContext, NormalisesTypes) {
  const std::pair<std::u32string, std::u32string> rows[] = {
      {U"", U"persoon"},         {U" Patiënt ", U"persoon"}, {U"MEDEWERKER", U"persoon"},
      {U"employee", U"persoon"}, {U"Locaties", U"locatie"},  {U"location", U"locatie"},
      {U" Overig ", U"overig"},  {U"STRASSE", U"strasse"},   {U"  ", U"persoon"},
  };
  for (const auto& [given, normalised] : rows) {
    EXPECT_EQ(ExtraNamesContext::normalize_type(given), normalised) << text::u32_to_utf8(given);
  }
}

// Both the type and the term key are normalised, so "patient" and "Van ’t  Hof" reach the same
// pseudonym as "persoon" and "van 't hof". Numbers are padded to three digits and widen past 999.
// The loop adds 999 new names after the first, so the last is number 1000.
TEST(ExtraNamesContext, PseudonymsByTermKeyWithAtLeastThreeDigits) {
  ExtraNamesContext ctx;
  EXPECT_EQ(ctx.pseudonym_for(U"patient", U"Van \u2019t  Hof"), U"<PERSOON_001>");
  EXPECT_EQ(ctx.pseudonym_for(U"persoon", U"van 't hof"), U"<PERSOON_001>");
  EXPECT_EQ(ctx.pseudonym_for(U"locatie", U"van 't hof"), U"<LOCATIE_001>");
  EXPECT_EQ(ctx.pseudonym_for(U"overig", U"x"), U"<OVERIG_001>");
  std::u32string last;
  for (int i = 2; i <= 1000; ++i)
    last = ctx.pseudonym_for(U"persoon", text::u32("naam " + std::to_string(i)));
  EXPECT_EQ(last, U"<PERSOON_1000>");
  // The code pattern accepts angle codes of three or more digits and bracket codes with a hyphen
  // and a number, and rejects two digits.
  EXPECT_TRUE(code_regex().full_match(last).has_value());
  EXPECT_TRUE(code_regex().full_match(U"<PERSOON_001>").has_value());
  EXPECT_TRUE(code_regex().full_match(U"[PERSOON-12]").has_value());
  EXPECT_FALSE(code_regex().full_match(U"<PERSOON_01>").has_value());
}

}  // namespace
}  // namespace engine
