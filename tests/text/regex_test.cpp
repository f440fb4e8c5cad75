/*
 * Tests the Regex wrapper over UTF-32 text: Unicode classes and caseless matching, ordered
 * alternation, searches confined to a range, anchored and full matches, iteration and replacement,
 * group storage in Match, compile errors, escaping, and a very large pattern. Patterns come in as
 * UTF-8 views or as u32strings, and texts are converted with U before searching. Results are Match
 * values with start, end and a groups list read back through group and has_group.
 */
#include "text/regex.h"

#include <gtest/gtest.h>

#include "text/errors.h"
#include "text/utf.h"

namespace text {
namespace {

// Turns a UTF-8 literal into code points for the searches.
std::u32string U(std::string_view s) { return utf8_to_u32(s); }

TEST(Regex, DialectUnicodeClassesAndCase) {
  struct Row {
    const char* name;
    const char* pattern;
    Regex::Case c;
    const char* text;
    bool found;
  };
  // Caseless matching compares single characters, so "ß" never matches "ss"; (?-i:...) turns case
  // sensitivity back on inside its group; in "aë" both letters are word characters, so no boundary
  // lies between them; U+E000 is not a word character, so the lookbehind in the last row passes.
  const Row rows[] = {
      {"word char is unicode letter", R"(^\w+$)", Regex::Case::Sensitive, "Zoë", true},
      {"digit is unicode decimal", R"(^\d$)", Regex::Case::Sensitive, "٣", true},
      {"space includes nbsp", R"(a\sb)", Regex::Case::Sensitive, "a\u00a0b", true},
      {"space includes line separator", R"(a\sb)", Regex::Case::Sensitive, "a\u2028b", true},
      {"caseless unicode single char", "ÉÉN", Regex::Case::Insensitive, "één", true},
      {"caseless does not equate sharp s", "strasse", Regex::Case::Insensitive, "straße", false},
      {"inline case-sensitive group", "a(?-i:B)", Regex::Case::Insensitive, "Ab", false},
      {"inline group still matches exact", "a(?-i:B)", Regex::Case::Insensitive, "AB", true},
      {"word boundary after non-ascii", R"(\bë\b)", Regex::Case::Sensitive, "aë", false},
      {"lookbehind", R"((?<!\w)ab)", Regex::Case::Sensitive, "xab", false},
      {"private use is no word char", R"((?<!\w)ab)", Regex::Case::Sensitive, "\ue000ab", true},
  };
  for (const Row& r : rows) {
    const Regex re(std::string_view(r.pattern), r.c);
    EXPECT_EQ(re.search(U(r.text)).has_value(), r.found) << r.name;
  }
}

TEST(Regex, OrderedAlternationFirstWholeMatchWins) {
  // The first alternative that lets the whole pattern match wins, not the longest: "de Hoeve" is
  // followed by a space, so (?!\w) holds and "West" is never tried.
  const Regex re(std::string_view(R"((?<!\w)(de Hoeve|de Hoeve West)(?!\w))"));
  const auto text = U("in de Hoeve West");
  const auto m = re.search(text);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->group(text, 1), U"de Hoeve");
}

TEST(Regex, SubRangeEndIsDollarAndLookbehindSeesBeforeStart) {
  const Regex dollar(std::string_view("ab$"));
  const auto text = U("xxabyy");
  EXPECT_FALSE(dollar.search(text));
  // The range [0, 4) is "xxab", so $ matches at 4 and the match starts at 2.
  const auto m = dollar.search(text, 0, 4);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->start, 2u);

  const Regex behind(std::string_view(R"((?<=x)a)"));
  // Starting at 2, the lookbehind still sees the 'x' at index 1.
  EXPECT_TRUE(behind.search(text, 2));
  // Look-ahead cannot see past the end of the range.
  const Regex ahead(std::string_view(R"(b(?=y))"));
  EXPECT_FALSE(ahead.search(text, 0, 4));
}

// match_at does not scan forward: at 0 the 'a' fails at once; full_match(3, 8) fails because the
// space inside "12 34" is not a digit.
TEST(Regex, MatchAtIsAnchored) {
  const Regex re(std::string_view(R"(\d+)"));
  const auto text = U("ab 12 34");
  EXPECT_FALSE(re.match_at(text, 0));
  const auto m = re.match_at(text, 3);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->end, 5u);
  EXPECT_TRUE(re.full_match(text, 6, 8));
  EXPECT_FALSE(re.full_match(text, 3, 8));
}

TEST(Regex, IterationHandlesEmptyMatchesLikeFinditer) {
  const Regex re(std::string_view("x*"));
  // Python: re.sub('x*', '-', 'abxd') == '-a-b--d-'
  EXPECT_EQ(re.replace_all(U"abxd", U"-"), U"-a-b--d-");
  const Regex digits(std::string_view(R"(\d+)"));
  const auto all = digits.find_all(U"1 22 333");
  ASSERT_EQ(all.size(), 3u);
  // "333" starts after "1 22 ", at index 5.
  EXPECT_EQ(all[2].start, 5u);
}

TEST(Regex, ReplaceThroughCallbackAndUnsetGroups) {
  const Regex re(std::string_view(R"((a)|(b))"));
  const auto text = U("ab");
  // The callback gets each Match in turn; for "b" group 1 is unset, so it yields "2".
  const auto out = re.replace(text, [&](const Match& m) {
    return m.has_group(1) ? std::u32string(U"1") : std::u32string(U"2");
  });
  EXPECT_EQ(out, U"12");
}

TEST(Regex, ManyGroupsAndGroupsAddedByHand) {
  // More groups than a match keeps inline.
  const Regex re(U"(a)(b)(c)(d)(e)(f)(g)(h)?(i)");
  const std::u32string text = U"xabcdefgiy";
  auto m = re.search(text);
  ASSERT_TRUE(m);
  // Ten groups: the whole match as group 0 plus nine, with the optional (h) unset in "abcdefgi".
  ASSERT_EQ(m->groups.size(), 10u);
  EXPECT_EQ(m->group(text, 0), U"abcdefgi");
  EXPECT_EQ(m->group(text, 7), U"g");
  EXPECT_FALSE(m->has_group(8));
  EXPECT_EQ(m->group(text, 9), U"i");
  // Reassigning m afterwards must leave the copy's groups intact.
  const Match copy = *m;  // a copy keeps its own groups
  m = re.search(U"abcdefghi");
  EXPECT_EQ(copy.group(text, 9), U"i");
  EXPECT_EQ(m->group(U"abcdefghi", 8), U"h");

  // Matches built by hand, as term matchers do, across the inline limit.
  Match built;
  // Each hand-made group i spans [i, i + 1), so group(text, i) is the single character at i; nine
  // entries mean index 9 does not exist.
  for (std::size_t i = 0; i < 9; ++i) built.groups.emplace_back(i, i + 1);
  ASSERT_EQ(built.groups.size(), 9u);
  for (std::size_t i = 0; i < 9; ++i) EXPECT_EQ(built.group(text, i), text.substr(i, 1));
  EXPECT_FALSE(built.has_group(9));
}

TEST(Regex, CompileErrorNamesPosition) {
  try {
    Regex bad(std::string_view("ab(c"));
    FAIL() << "no error";
  } catch (const RegexError& e) {
    // The unclosed group is reported at position 4, the end of the four-character pattern.
    EXPECT_NE(std::string(e.what()).find("position 4"), std::string::npos) << e.what();
  }
}

TEST(Regex, EscapeMakesEverySpecialCharacterLiteral) {
  const std::u32string raw = U"a.b(c)[d]*+?{1}|^$\\ -'é";
  const Regex re(regex_escape(raw));
  EXPECT_TRUE(re.full_match(raw));
}

// 3000 alternatives "naam0" to "naam2999" with a trailing \b; matching the last one caselessly
// shows the whole pattern compiles and runs.
TEST(Regex, LongAlternationRunsOnJitStack) {
  std::u32string pattern = U"(?:";
  for (int i = 0; i < 3000; ++i) {
    if (i) pattern += U"|";
    pattern += U"naam" + utf8_to_u32(std::to_string(i));
  }
  pattern += U")\\b";
  const Regex re(pattern, Regex::Case::Insensitive);
  EXPECT_TRUE(re.search(U"dit is NAAM2999 hier"));
}

}  // namespace
}  // namespace text
