/*
 * Table tests of split_dutch_full_name, which turns a raw name into full, first and last parts,
 * and of its helpers normalize_spaces and maybe_swap_comma_name. They also pin the folded sets of
 * title words and particles, and check merge_name_lists, which reads several name files into one
 * list without duplicates. The rows fix the rules by example: leading titles are dropped, "Last,
 * First" is swapped, particles go to the last name, and spaced hyphens are joined.
 */
#include "engine/name_split.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/testing_list_files.h"
#include "text/utf.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using text::u32;

TEST(SplitDutchFullName, Table) {
  struct Row {
    const char* raw;
    const char* full;
    const char* first;
    const char* last;
  };
  // The edge rows matter as much as the common ones. A title alone ("Mw.") or empty input gives
  // three empty parts. Particles alone go to the last name, and a single word goes to the first
  // name. A title between names stays in the first name. A lone trailing comma is not swapped.
  const Row rows[] = {
      {"Lotte Brakel", "Lotte Brakel", "Lotte", "Brakel"},
      {"Brakel, Lotte", "Lotte Brakel", "Lotte", "Brakel"},
      {"Dr. Lotte Brakel", "Lotte Brakel", "Lotte", "Brakel"},
      {"Dalsem, Noor van", "Noor van Dalsem", "Noor", "van Dalsem"},
      {"mevr. Noor van Dalsem", "Noor van Dalsem", "Noor", "van Dalsem"},
      {"Smit, dr. Bram", "Bram Smit", "Bram", "Smit"},
      {"Dr. Mr. Bram Smit", "Bram Smit", "Bram", "Smit"},
      {"Bram dr. Smit", "Bram dr. Smit", "Bram dr.", "Smit"},
      {"Bram in 't Veld", "Bram in 't Veld", "Bram", "in 't Veld"},
      {"Ilse in \u2019t Veld", "Ilse in 't Veld", "Ilse", "in 't Veld"},
      {"Bram van het Hof", "Bram van het Hof", "Bram", "van het Hof"},
      {"Bram Van Der Meulen", "Bram Van Der Meulen", "Bram", "Van Der Meulen"},
      {"Sjors de Wit - Holt", "Sjors de Wit-Holt", "Sjors", "de Wit-Holt"},
      {"Sjors de Wit\u2013Holt", "Sjors de Wit-Holt", "Sjors", "de Wit-Holt"},
      {"van der Meulen", "van der Meulen", "", "van der Meulen"},
      {"Teun", "Teun", "Teun", ""},
      {"dhr. Teun", "Teun", "Teun", ""},
      {"Mw.", "", "", ""},
      {"", "", "", ""},
      {"de heer Bram Smit", "de heer Bram Smit", "de heer Bram", "Smit"},
      {"deheer Bram Smit", "Bram Smit", "Bram", "Smit"},
      {"Brakel,", "Brakel,", "Brakel,", ""},
      {"Smit, B.", "B. Smit", "B.", "Smit"},
      {"  Anna \t Maria   Smit ", "Anna Maria Smit", "Anna Maria", "Smit"},
      {",", ",", ",", ""},
  };
  for (const Row& r : rows) {
    const NameParts p = split_dutch_full_name(u32(r.raw));
    EXPECT_EQ(p, (NameParts{u32(r.full), u32(r.first), u32(r.last)})) << r.raw;
  }
}

TEST(NormalizeSpaces, Table) {
  struct Row {
    const char* in;
    const char* out;
  };
  // A right curly quote becomes straight while a left one is kept. A hyphen or U+2010 with spaces
  // around it is joined, but a spaced em dash is left as it is.
  const Row rows[] = {
      {"  a \n\t b  ", "a b"},         {"Wit - Holt", "Wit-Holt"},
      {"Wit \u2010 Holt", "Wit-Holt"}, {"a\u2019b\u2018c", "a'b\u2018c"},
      {"a \u2014 b", "a \u2014 b"},
  };
  for (const Row& r : rows) EXPECT_EQ(detail::normalize_spaces(u32(r.in)), u32(r.out)) << r.in;
  // Everything after the first comma moves to the front, inner commas included, and the spaces
  // around that comma are trimmed. If nothing stands before the comma, the text is returned
  // unchanged.
  EXPECT_EQ(detail::maybe_swap_comma_name(U"Brakel , Lotte, x"), U"Lotte, x Brakel");
  EXPECT_EQ(detail::maybe_swap_comma_name(U", Lotte"), U", Lotte");
}

TEST(WordSets, FoldedSetsHoldEveryWord) {
  // The exact sizes pin both sets, so adding or removing a word means updating these counts.
  EXPECT_EQ(title_words_cf().size(), 17U);
  EXPECT_EQ(tussenvoegsels_cf().size(), 20U);
  EXPECT_TRUE(tussenvoegsels_cf().contains(U"in 't"));
  EXPECT_TRUE(tussenvoegsels_cf().contains(U"\u2019t"));
}

// Fixture around ListFolder: write_raw stores the given bytes as a file in the folder's directory.
class MergeLists : public ::testing::Test {
 protected:
  fs::path write(const std::string& name, const std::string& bytes) {
    return folder_.write_raw(name, bytes);
  }
  [[nodiscard]] const fs::path& dir() const { return folder_.dir(); }
  engine::testing::ListFolder folder_;
};

TEST_F(MergeLists, FirstWrittenFormWinsInListOrder) {
  const fs::path a = write("a.txt", "Lotte Brakel\nBram Smit\nMw.\n");
  const fs::path b = write("b.txt", "BRAKEL, LOTTE\nTeun Dekker\nbram  smit\n");
  // An empty path and a missing file are skipped. The first spelling seen wins: "BRAKEL, LOTTE"
  // and "bram  smit" in b.txt fold into the entries already taken from a.txt. The title-only "Mw."
  // yields nothing.
  EXPECT_EQ(merge_name_lists({fs::path(), a, dir() / "missing.txt", b}),
            (std::vector<std::u32string>{U"Lotte Brakel", U"Bram Smit", U"Teun Dekker"}));
  // Read on its own, a file keeps its own casing, while commas are still swapped and spaces
  // collapsed.
  EXPECT_EQ(detail::read_names_file_canonical(b),
            (std::vector<std::u32string>{U"LOTTE BRAKEL", U"Teun Dekker", U"bram smit"}));
  EXPECT_TRUE(merge_name_lists({}).empty());
}

}  // namespace
}  // namespace engine
