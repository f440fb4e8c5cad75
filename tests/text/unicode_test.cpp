/*
 * Tests the text helpers on fixed examples: UTF-8 decoding with replacement and strict failure,
 * full case folding and upper-casing, Unicode general categories and character tests, and
 * splitting and cutting text at line boundaries.
 */
#include <gtest/gtest.h>

#include "text/errors.h"
#include "text/lines.h"
#include "text/unicode.h"
#include "text/utf.h"

namespace text {
namespace {

TEST(Utf, RoundTripAndReplacement) {
  // The four characters take one, two, three and four bytes.
  const std::string s = "a\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80";  // a é € 😀
  const std::u32string u = utf8_to_u32(s);
  EXPECT_EQ(u, (std::u32string{U'a', U'é', U'€', U'\U0001F600'}));
  EXPECT_EQ(u32_to_utf8(u), s);
  struct Row {
    const char* name;
    std::string in;
    std::u32string out;
  };
  // Each row must also fail is_valid_utf8 and make the strict decoder throw DecodeError; the last
  // row gives one U+FFFD for the two bytes of the cut-off sequence.
  const Row rows[] = {
      {"stray continuation",
       "a\x80"
       "b",
       U"a\uFFFDb"},
      {"overlong", "\xc0\xaf", U"\uFFFD\uFFFD"},
      {"surrogate", "\xed\xa0\x80", U"\uFFFD\uFFFD\uFFFD"},
      {"above max", "\xf4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"truncated maximal subpart",
       "\xe2\x82"
       "a",
       U"\uFFFDa"},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(utf8_to_u32(r.in), r.out) << r.name;
    EXPECT_FALSE(is_valid_utf8(r.in)) << r.name;
    EXPECT_THROW((void)utf8_to_u32_strict(r.in), DecodeError) << r.name;
  }
}

TEST(Unicode, CaseFoldingIsFull) {
  // Folding is full: "ß" becomes "ss", so the result can be longer than the input; the en dash is
  // left alone.
  EXPECT_EQ(casefold(U"STRÖME–Groß"), U"ströme–gross");
  EXPECT_EQ(casefold(U"ABC"), U"abc");
  EXPECT_EQ(to_upper(U"persoon"), U"PERSOON");
  EXPECT_EQ(to_upper(U"straße"), U"STRASSE");
}

TEST(Unicode, Categories) {
  EXPECT_EQ(general_category(U'A'), "Lu");
  EXPECT_EQ(general_category(U'\u00a0'), "Zs");
  EXPECT_EQ(general_category(U'\u2066'), "Cf");
  EXPECT_EQ(general_category(U'\ue000'), "Co");
  EXPECT_TRUE(is_space_or_unprintable(U'\t'));
  EXPECT_TRUE(is_space_or_unprintable(U'\u3000'));
  EXPECT_FALSE(is_space_or_unprintable(U'é'));
  EXPECT_TRUE(is_word_char(U'_'));
  EXPECT_FALSE(is_word_char(U'\ue000'));
  EXPECT_TRUE(is_whitespace(U'\x1c'));
  EXPECT_TRUE(is_upper(U'É'));
  EXPECT_TRUE(is_lower(U'ß'));
}

TEST(Lines, SplitAtEveryBoundary) {
  // Eleven kinds of boundary separate twelve lines, with CR LF counted once and the final LF
  // adding no empty line; "\n\n" gives two empty lines.
  const std::u32string s = U"a\r\nb\rc\nd\ve\ff\x1cg\x1dh\x1ei\u0085j\u2028k\u2029l\n";
  const auto lines = split_lines(s);
  ASSERT_EQ(lines.size(), 12u);
  EXPECT_EQ(lines.front(), U"a");
  EXPECT_EQ(lines.back(), U"l");
  EXPECT_TRUE(split_lines(U"").empty());
  EXPECT_EQ(split_lines(U"\n\n").size(), 2u);
}

TEST(Lines, FirstLineCut) {
  // The text is cut at its first line boundary or after the given number of characters, whichever
  // comes first.
  EXPECT_EQ(first_line(std::u32string_view(U"abc\ndef"), 180), U"abc");
  EXPECT_EQ(first_line(std::u32string_view(U"abcdef"), 3), U"abc");
  EXPECT_EQ(first_line(std::u32string_view(U""), 3), U"");
  // The UTF-8 overload also stops at U+2028.
  EXPECT_EQ(first_line(std::string_view("é\u2028x"), 10), "é");
}

}  // namespace
}  // namespace text
