// Input shapes that once made the library slow or blind: long chains of
// hyphenated parts and of titles on one line, NUL between words, and a call
// that is asked to stop half-way. Behaviour only; the time these shapes take
// is measured in bench/hostile.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "deid/cache_builder.h"
#include "deid/name_words.h"
#include "deid/scan.h"
#include "shipped_library.h"

namespace {

using deid::testing::found;
using deid::testing::shipped_library;

std::u32string repeat(std::u32string_view unit, std::size_t times) {
  std::u32string out;
  for (std::size_t i = 0; i < times; ++i) out += unit;
  return out;
}

// The web-address class of a word or number: it opens a chain of glued
// hyphenated parts that ends in a glued full stop and another token. Every
// part of a chain shares the answer, however long the chain.
TEST(LongChains, EveryPartOfAHyphenChainKnowsWhereItEnds) {
  const std::u32string text = U"zorg-groep-noord.nl Jan-Piet-Kees. x-y.z a-b -c.d e- f.g 06-" +
                              repeat(U"06-", 300) + U"06.nl " + repeat(U"Jan-", 300) + U"Piet";
  const deid::LookupTable table = deid::CacheBuilder().build();
  deid::Scan s;
  s.text = text;
  s.table = &table;
  s.toks = deid::scan_tokens(text);
  s.prepare();
  // The walk written out from each token on its own.
  const auto opens_address = [&](std::size_t i) {
    std::size_t j = i + 1;
    const auto glued_mark = [&](std::size_t k, char32_t c) {
      return s.punct(k, c) && s.glued(k) && s.glued(k + 1);
    };
    while (glued_mark(j, U'-') && s.toks[j + 1].is_alnum()) j += 2;
    return glued_mark(j, U'.');
  };
  std::size_t with_class = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (!s.toks[i].is_alnum()) continue;
    const bool has = s.next(i, deid::cls::URL_START) == i;
    EXPECT_EQ(has, opens_address(i)) << "token " << i;
    with_class += has ? 1 : 0;
  }
  // "zorg", "groep", "noord", "x", "y", "c", "f" and 302 times "06".
  EXPECT_EQ(with_class, 309U);
  EXPECT_EQ(s.next(0, deid::cls::URL_START), 0U);
}

TEST(LongChains, ATitleChainIsReadUpToItsBound) {
  struct Row {
    const char* name;
    std::u32string text;
    std::size_t expected;  // token index after_title gives from token 0
  };
  const std::vector<Row> rows = {
      {"one title with full stop", U"dhr. Jansen", 2},
      {"one title without full stop", U"mevr Jansen", 1},
      {"three titles", U"prof. dr. ir. Jansen", 6},
      {"de heer ends the chain", U"dr. heer Jansen", 2},
      {"eight titles", repeat(U"dr. ", 8) + U"Jansen", 16},
      {"a longer chain stops after eight", repeat(U"dr. ", 30) + U"Jansen", 16},
  };
  deid::CacheBuilder lists;
  lists.add_entries({U"dhr", U"mevr", U"prof", U"dr", U"ir", U"heer"}, deid::flag::TITLE, 0);
  const deid::LookupTable table = lists.build();
  for (const Row& row : rows) {
    deid::Scan s;
    s.text = row.text;
    s.table = &table;
    s.toks = deid::scan_tokens(row.text);
    s.prepare();
    EXPECT_EQ(deid::after_title(s, 0), row.expected) << row.name;
  }
}

TEST(LongChains, NamesAfterLongChainsAreStillFound) {
  const std::string titles = text::u32_to_utf8(repeat(U"dhr. ", 40));
  EXPECT_EQ(found("Gesprek met " + titles + "Jansen over de zorg."),
            (std::vector<std::string>{"persoon:Jansen"}));
  EXPECT_EQ(found("Zorg-groep-" + text::u32_to_utf8(repeat(U"noord-", 50)) + "west.nl bellen"),
            (std::vector<std::string>{"url:Zorg-groep-" + text::u32_to_utf8(repeat(U"noord-", 50)) +
                                      "west.nl"}));
}

TEST(Separators, NulBetweenWordsSeparatesThemAndStaysInTheText) {
  using namespace std::string_view_literals;
  const deid::Document d =
      shipped_library().deidentify(U"Gesprek met dhr.\0Jan\0de\0Vries\0over\0de\0zorg.\0"sv);
  ASSERT_EQ(d.annotations.size(), 1U);
  EXPECT_EQ(d.annotations[0].tag, U"persoon");
  EXPECT_EQ(d.annotations[0].text, U"Jan\0de\0Vries"sv);
  EXPECT_EQ(d.deidentified_text, U"Gesprek met dhr.\0[PERSOON-1]\0over\0de\0zorg.\0"sv);
  // Without a title: a first name and a surname joined by NUL.
  const deid::Document plain = shipped_library().deidentify(U"Zag Jan\0de\0Vries gisteren."sv);
  ASSERT_EQ(plain.annotations.size(), 1U);
  EXPECT_EQ(plain.annotations[0].text, U"Jan\0de\0Vries"sv);
}

// A long text with many names, the shape of a large chunk.
std::u32string long_note() {
  return repeat(U"Vandaag sprak dhr. Jansen met zijn dochter Petra de Vries over de zorg.\n", 3000);
}

TEST(Stop, AStopInsideTheCallGivesUpAndAskedOftenEnough) {
  const std::u32string text = long_note();
  const auto all = deid::FilterGroupSet::all();
  struct Row {
    const char* name;
    int stop_at_call;  // 0: never
  };
  for (const Row row : {Row{"at once", 1}, Row{"inside the names pass", 12}}) {
    int calls = 0;
    const std::function<bool()> stop = [&] { return ++calls >= row.stop_at_call; };
    EXPECT_TRUE(shipped_library().annotate_until(text, all, stop).empty()) << row.name;
    EXPECT_EQ(calls, row.stop_at_call) << row.name;
  }
  // A stop that never fires: the same findings, and it was asked between the
  // passes and inside them (about 100,000 tokens here).
  int calls = 0;
  const std::function<bool()> never = [&] {
    ++calls;
    return false;
  };
  EXPECT_EQ(shipped_library().annotate_until(text, all, never),
            shipped_library().annotate(text, all));
  EXPECT_GT(calls, 12);
}

}  // namespace
