/*
 * Checks how list lines are cleaned, turned into term keys and regexes, judged as streets, and
 * built into matchers that can take a house number after a street. Most tests loop over rows and
 * stream the row name on failure, so the failing case is named. The ListFiles fixture writes raw
 * bytes into a temporary folder, which lets the file reader meet a byte order mark, CRLF and
 * unusual line separators. matches() turns a matcher's hits back into the substrings they cover,
 * so expected hits read as text.
 */
#include "engine/list_terms.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/testing_list_files.h"
#include "io/errors.h"
#include "text/utf.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using text::u32;

// A temporary folder removed at the end of the test.
class ListFiles : public ::testing::Test {
 protected:
  // The bytes are written as given, without any encoding step, so each test controls the exact
  // file content.
  fs::path write(const std::string& name, const std::string& bytes) {
    return folder_.write_raw(name, bytes);
  }
  [[nodiscard]] const fs::path& dir() const { return folder_.dir(); }
  engine::testing::ListFolder folder_;
};

// Hit start and end are offsets into t, and substr takes a length, hence end minus start; the
// callback returns true for every hit.
std::vector<std::u32string> matches(const TermMatcher& m, std::u32string_view t) {
  std::vector<std::u32string> out;
  for_each_match(m, t, [&](const text::Match& hit) {
    out.emplace_back(t.substr(hit.start, hit.end - hit.start));
    return true;
  });
  return out;
}

TEST(CleanListLine, Table) {
  struct Row {
    const char* name;
    std::u32string line, expected;
  };
  const Row rows[] = {
      {"nbsp, zero width and outer spaces", U"  Bram\u00a0 Smit\u200b  ", U"Bram Smit"},
      {"only blanks and invisible", U" \t\u00a0\u200b ", U""},
      {"format character becomes a space", U"Bram\u2066Smit", U"Bram Smit"},
      {"private use becomes a space", U"A\ue000B", U"A B"},
      {"soft hyphen is deleted", U"Bram\u00adSmit", U"BramSmit"},
      {"directional marks are deleted", U"\u202aBram\u202c", U"Bram"},
      {"line and paragraph separators", U"a\u2028b\u2029c", U"a b c"},
      {"narrow and ideographic spaces", U"a\u202fb\u3000c", U"a b c"},
      {"unassigned code point", U"a\U000E0080b", U"a b"},
  };
  for (const Row& r : rows) EXPECT_EQ(clean_list_line(r.line), r.expected) << r.name;
}

// Keys are fully case folded ("ß" becomes "ss"), every apostrophe variant becomes "'", hyphens
// U+2010, U+2011 and U+2013 and all whitespace become single spaces, and the ends are trimmed. A
// term made only of hyphens gives an empty key, while the em dash and the minus sign stay.
TEST(TermKey, Table) {
  struct Row {
    const char* name;
    std::u32string term, key;
  };
  const Row rows[] = {
      {"apostrophe, double space, hyphen", U"Van \u2019t  Hof-Zuid", U"van 't hof zuid"},
      {"unicode hyphens", U"Noor\u2010van\u2011Dalsem", U"noor van dalsem"},
      {"only hyphens", U"--", U""},
      {"full case folding", U"STR\u00d6ME\u2013Gro\u00df", U"str\u00f6me gross"},
      {"all apostrophe variants", U"a'b\u2019c\u2018d`e\u00b4f", U"a'b'c'd'e'f"},
      {"em dash and minus are kept", U"a\u2014b\u2212c", U"a\u2014b\u2212c"},
      {"line breaks and tabs", U"\n a\r\n\tb \u2028", U"a b"},
  };
  for (const Row& r : rows) EXPECT_EQ(term_key(r.term), r.key) << r.name;
}

// The regex is built from the key, not the raw text. Each space turns into a class of whitespace
// and hyphens, and each apostrophe into the apostrophe class. Regex metacharacters such as "." and
// parentheses are escaped.
TEST(FlexibleTermRegex, IsBuiltFromTheKey) {
  EXPECT_EQ(flexible_term_regex(U"Van \u2019t Hof"),
            U"van[\\s\\-\u2010\u2011\u2013]+['\u2019\u2018`\u00b4]t[\\s\\-\u2010\u2011\u2013]+hof");
  EXPECT_EQ(flexible_term_regex(U"St. (Jan)"), U"st\\.[\\s\\-\u2010\u2011\u2013]+\\(jan\\)");
}

// A street is a text whose last word ends in a street suffix, in any case and also abbreviated
// ("Hoofdstr."). Any trailing number or extra word makes the answer false, and so does an empty
// text.
TEST(IsStreet, Table) {
  struct Row {
    const char* text;
    bool street;
  };
  const Row rows[] = {
      {"Dorpsstraat", true},      {"DORPSSTRAAT", true}, {"Hoofdstr.", true},
      {"Oosterhof", true},        {"Kerk-Plein", true},  {"Dorpsstraat 12", false},
      {"Zuiderpark West", false}, {"Plein 1992", false}, {"", false},
  };
  for (const Row& r : rows) EXPECT_EQ(is_street(u32(r.text)), r.street) << r.text;
}

// is_street reads the last word without building the key; it must answer
// what the key's last word answers, for ASCII and other words alike.
TEST(IsStreet, AnswersAsTheWholeKeyDoes) {
  // The inputs probe the gap between a raw last word and the key's last word. They use trailing
  // spaces, a hyphen and an apostrophe, non-ASCII capitals, a long s, a dotted capital I, an en
  // dash, thin and no-break spaces, and a tab before a number.
  const std::u32string texts[] = {U"Kerkstraat  ",
                                  U"Dorpsstraat-",
                                  U"Stationsweg\u2019",
                                  U"\u00c9TOILESTRAAT",
                                  U"Grote\u017Ftraat",
                                  U"Hofje",
                                  U"Nieuwe STR.",
                                  U"Lange\u2013Laan",
                                  U"\u00a0Brink\u2009wal",
                                  U"straat\t12",
                                  U"Weg",
                                  U"\u0130nstraat"};
  for (const std::u32string& t : texts) {
    EXPECT_EQ(is_street(t), detail::is_street_key(term_key(t))) << text::u32_to_utf8(t);
  }
}

// The tail takes a number with a letter suffix, a slash part and a year-like number. Text with no
// number stays unchanged.
TEST(HouseNumberTail, CutsTheNumberOffALocationHit) {
  const auto cut = [](std::u32string_view s) { return house_number_tail().replace_all(s, U""); };
  EXPECT_EQ(cut(U"Dorpsstraat 12a"), U"Dorpsstraat");
  EXPECT_EQ(cut(U"Dorpsstraat 7 / 2b"), U"Dorpsstraat");
  EXPECT_EQ(cut(U"Plein 1992"), U"Plein");
  EXPECT_EQ(cut(U"de Hoeve"), U"de Hoeve");
}

// A tail may follow on the next line, and a hyphen before the term counts as a word boundary. A
// range keeps only two numbers, while letters running on after the number or six digits keep the
// number out of the hit. A small letter after a space is left out.
TEST(LocationPattern, FindsStreetsWithHouseNumbers) {
  const auto m = build_namen_pattern_from_lines({U"Dorpsstraat", U"Kerkplein"});
  ASSERT_NE(m, nullptr);
  struct Row {
    const char* name;
    std::u32string text;
    std::vector<std::u32string> hits;
  };
  const Row rows[] = {
      {"letter suffix", U"Dorpsstraat 12a.", {U"Dorpsstraat 12a"}},
      {"capital after a space", U"DORPSSTRAAT 3 B", {U"DORPSSTRAAT 3 B"}},
      {"range", U"Dorpsstraat 14-16", {U"Dorpsstraat 14-16"}},
      {"slash with spaces", U"Dorpsstraat 7 / 2b", {U"Dorpsstraat 7 / 2b"}},
      {"number on the next line", U"Dorpsstraat\n12", {U"Dorpsstraat\n12"}},
      {"no hit inside a longer word", U"Dorpsstraatje", {}},
      {"after a hyphen", U"Oude-Dorpsstraat 3", {U"Dorpsstraat 3"}},
      {"three-part range stops after two", U"Kerkplein 1-2-3", {U"Kerkplein 1-2"}},
      {"letters after the number give way", U"Dorpsstraat 12bis", {U"Dorpsstraat"}},
      {"six digits give way", U"Kerkplein 123456", {U"Kerkplein"}},
      {"small letter after a space", U"Kerkplein 12 a.", {U"Kerkplein 12"}},
  };
  for (const Row& r : rows) EXPECT_EQ(matches(*m, r.text), r.hits) << r.name;
}

TEST(LocationPattern, SeparatorsApostrophesAndLongestFirst) {
  const auto m = build_namen_pattern_from_lines(
      {U"Zuiderpark West", U"\u2019t Hooght", U"de Hoeve", U"De  Hoeve", U"de Hoeve West"});
  ASSERT_NE(m, nullptr);
  // "de Hoeve" and "De  Hoeve" share one key, so the regex holds a single alternative and no "|".
  EXPECT_EQ(location_pattern_regex({U"de Hoeve", U"De  Hoeve"}).find(U"|"), std::u32string::npos);
  struct Row {
    const char* name;
    std::u32string text;
    std::vector<std::u32string> hits;
  };
  // A term that is not a street, such as "Zuiderpark West", takes no house number. The longer "de
  // Hoeve West" beats its prefix "de Hoeve".
  const Row rows[] = {
      {"hyphen", U"Zuiderpark-West", {U"Zuiderpark-West"}},
      {"spaces", U"zuiderpark   west", {U"zuiderpark   west"}},
      {"line break", U"Zuiderpark\nWest", {U"Zuiderpark\nWest"}},
      {"no house number without a street suffix", U"Zuiderpark West 12", {U"Zuiderpark West"}},
      {"straight apostrophe", U"'t Hooght", {U"'t Hooght"}},
      {"backtick", U"`t Hooght", {U"`t Hooght"}},
      {"longest term wins", U"de Hoeve West", {U"de Hoeve West"}},
  };
  for (const Row& r : rows) EXPECT_EQ(matches(*m, r.text), r.hits) << r.name;
}

TEST_F(ListFiles, ReadingCleansLinesAndKeepsOrderAndDuplicates) {
  // The bytes hold a byte order mark, a no-break space, a zero-width space, CRLF, a blank line and
  // a tab-only line. A vertical tab and U+2028 each end a line as well. Empty lines are dropped,
  // while order and the duplicate "Bram Smit" are kept.
  const fs::path p = write("l.txt",
                           "\xEF\xBB\xBF  Bram\xC2\xA0 Smit\xE2\x80\x8B  \r\n\r\n \t\nLotte\x0B"
                           "Bram Smit\xE2\x80\xA8Teun\n");
  EXPECT_EQ(read_lines_smart(p),
            (std::vector<std::u32string>{U"Bram Smit", U"Lotte", U"Bram Smit", U"Teun"}));
}

TEST_F(ListFiles, AbsentMissingAndEmptyFilesGiveNothing) {
  // An absent path, an empty path and a missing file all read as no lines.
  EXPECT_TRUE(read_lines_smart(std::nullopt).empty());
  EXPECT_TRUE(read_lines_smart(fs::path()).empty());
  EXPECT_TRUE(read_lines_smart(dir() / "missing.txt").empty());
  // No pattern is built when no line yields a term, as with blank lines or lines of ASCII hyphens
  // and an en dash only.
  EXPECT_EQ(build_namen_pattern(dir() / "missing.txt"), nullptr);
  EXPECT_EQ(build_namen_pattern(write("blank.txt", "\n \n\t\n")), nullptr);
  EXPECT_EQ(build_namen_pattern(write("dashes.txt", "--\n\xE2\x80\x93\n")), nullptr);
}

TEST_F(ListFiles, UnreadableFileRaisesTheReadersError) {
  // Reading a directory is the failure case here; the reader's error propagates instead of being
  // turned into an empty list.
  EXPECT_THROW(read_lines_smart(dir()), io::FileSystemError);
}

TEST_F(ListFiles, LocationPatternFromAFile) {
  const auto m = build_namen_pattern(write("loc.txt", "Dorpsstraat\nde Hoeve\n"));
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(matches(*m, U"Adres: Dorpsstraat 12a en DORPSSTRAAT 3 B, bij de Hoeve."),
            (std::vector<std::u32string>{U"Dorpsstraat 12a", U"DORPSSTRAAT 3 B", U"de Hoeve"}));
}

}  // namespace
}  // namespace engine
