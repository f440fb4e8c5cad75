// Token features: the folded form, word-list bits and traits that prepare()
// computes once per token must agree with what the detectors used to derive
// from the token itself.
#include <gtest/gtest.h>

#include <string>

#include "deid/cache_builder.h"
#include "deid/fold.h"
#include "deid/scan.h"

namespace {

using deid::Scan;
using namespace std::string_literals;
namespace trait = deid::trait;
namespace word = deid::word;

// A prepared scan over `text` with an empty lookup table.
struct Prepared {
  std::u32string text;
  deid::LookupTable table = deid::CacheBuilder{}.build();
  Scan s;
  explicit Prepared(std::u32string t) : text(std::move(t)) {
    s.text = text;
    s.table = &table;
    s.toks = deid::scan_tokens(text);
    s.prepare();
  }
  // Index of the first token whose text is `w`.
  [[nodiscard]] std::size_t at(std::u32string_view w) const {
    for (std::size_t i = 0; i < s.size(); ++i) {
      if (s.tok_text(i) == w) return i;
    }
    ADD_FAILURE() << "no such token";
    return s.size();
  }
};

TEST(Features, FoldedFormOfEveryTokenMatchesFoldWord) {
  // ASCII in all shapes, Latin-1 capitals, ß (folds longer), Greek, a
  // typographic apostrophe, digits, protected runs and a NUL between words.
  const Prepared p(
      U"Dhr. JANSEN-de Vries (ÉLODIE) sprak met Straße 12b; ΣΟΦΙΑ ’t "
      U"\uE000\uE001 x\0y ÏJsselmeer IJ 2024."s);
  ASSERT_GT(p.s.size(), 20U);
  for (std::size_t i = 0; i < p.s.size(); ++i) {
    EXPECT_EQ(p.s.folded(i), deid::fold_word(p.s.tok_text(i))) << "token " << i;
  }
  EXPECT_EQ(p.s.folded(p.at(U"Straße")), U"strasse");
}

TEST(Features, WordBitsComeFromTheFoldedWordInAnyCase) {
  const Prepared p(
      U"De HUISARTS belde Met de zoon; Ziekte van X. zag dan the doctor GROETJES Hoi WWW");
  struct Row {
    std::u32string_view tok;
    std::uint32_t bits;
    bool set;
  };
  const Row rows[] = {
      {U"HUISARTS", word::ROLE, true},
      {U"zoon", word::ROLE, true},
      {U"belde", word::ROLE, false},
      {U"Met", word::PERSON_PREP, true},
      {U"De", word::DETERMINER | word::CORE_PARTICLE | word::NL_FUNCTION, true},
      {U"Ziekte", word::EPONYM_HEAD, true},
      {U"zag", word::IRREGULAR_VERB, true},
      {U"the", word::EN_FUNCTION, true},
      {U"the", word::NL_FUNCTION, false},
      {U"doctor", ~std::uint32_t{0}, false},
      {U"GROETJES", word::GREETING_CLOSE, true},
      {U"Hoi", word::GREETING_OPEN, true},
      {U"Hoi", word::GREETING_CLOSE, false},
      {U"WWW", word::URL_SCHEME, true},
      {U"X", ~std::uint32_t{0}, false},
  };
  for (const Row& r : rows) {
    const std::size_t i = p.at(r.tok);
    if (r.set) {
      EXPECT_EQ(p.s.feats[i].words & r.bits, r.bits) << "token " << i;
    } else {
      EXPECT_FALSE(p.s.word(i, r.bits)) << "token " << i;
    }
  }
  EXPECT_FALSE(p.s.word(p.s.size(), word::ROLE));  // past the end
}

TEST(Features, TraitsOfShapeAndPosition) {
  const Prepared p(U"Jan zag A en\nAB op 3e dag, iPad X2\n\n  McKay");
  struct Row {
    std::u32string_view tok;
    std::uint16_t traits;  // exactly these of CAP, LINE_START, DIGIT_FIRST
  };
  const Row rows[] = {
      {U"Jan", trait::CAP | trait::LINE_START},
      {U"zag", 0},
      {U"A", trait::CAP},
      {U"AB", trait::CAP | trait::LINE_START},
      {U"3e", trait::DIGIT_FIRST},
      {U"iPad", trait::CAP},
      {U"X2", trait::CAP},
      {U",", 0},
      {U"McKay", trait::CAP | trait::LINE_START},
  };
  constexpr std::uint16_t shown = trait::CAP | trait::LINE_START | trait::DIGIT_FIRST;
  for (const Row& r : rows) {
    EXPECT_EQ(p.s.feats[p.at(r.tok)].traits & shown, r.traits) << "token " << p.at(r.tok);
  }
}

TEST(Features, EnglishByBlockAndByWholeText) {
  struct Row {
    std::u32string text;
    std::u32string_view probe;
    bool english;
  };
  const Row rows[] = {
      // One English block among Dutch ones: only that block.
      {U"Hij is met de zoon naar huis.\n\nShe went to the shop with her son.\n\nDe "
       U"dochter van Piet kwam.",
       U"She", true},
      {U"Hij is met de zoon naar huis.\n\nShe went to the shop with her son.\n\nDe "
       U"dochter van Piet kwam.",
       U"Piet", false},
      // Two English function words are too few for a block.
      {U"The shop with bread.\n\nDe zoon kwam bij de bakker en de slager.", U"shop", false},
      // English as a whole (four or more, more than Dutch): short blocks too.
      {U"Dear Tom,\n\nThank you for the note.\n\nPlease call her at the office.", U"Tom", true},
      // More Dutch than English words in the block.
      {U"De the en of op met de to van", U"the", false},
      // Words in capitals do not count.
      {U"THE DOG AND THE CAT OF HIS", U"DOG", false},
  };
  for (const Row& r : rows) {
    const Prepared p(r.text);
    EXPECT_EQ(p.s.trait(p.at(r.probe), trait::ENGLISH), r.english) << "row " << (&r - rows);
  }
}

}  // namespace
