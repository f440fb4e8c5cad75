// The list configuration of a run: which keys name which list, which files
// give which patterns, and the term keys the whitelist must leave alone.
#include "engine/extra_lists.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/alias_pattern.h"
#include "engine/term_trie.h"
#include "engine/testing_list_files.h"
#include "text/utf.h"

namespace engine {
namespace {

using std::filesystem::path;

// Each row gives an optional single path and a key-to-path map, plus the person paths and location
// path they must yield. Keys are trimmed and case folded, so " Patiënt " and "PATIENT" are both
// person keys. A later location key replaces an earlier one. The single path is used alone or
// beside a location list, but dropped once a person list exists.
TEST(NormalizeExtraLists, KeysNameTheKindOfEachList) {
  struct Row {
    const char* name;
    std::optional<path> single;
    ListPaths map;
    std::vector<path> persons;
    std::optional<path> location;
  };
  const Row rows[] = {
      {"person keys in map order, trimmed and folded",
       std::nullopt,
       {{U" Patiënt ", "a"}, {U"PATIENT", "b"}, {U"employee", "c"}, {U"Medewerker", "d"}},
       {"a", "b", "c", "d"},
       std::nullopt},
      {"later location wins", std::nullopt, {{U"Locaties", "l1"}, {U"location", "l2"}}, {}, "l2"},
      {"unknown key and empty path are skipped",
       std::nullopt,
       {{U"overig", "x"}, {U"patient", ""}, {U"locatie", ""}},
       {},
       std::nullopt},
      {"single path alone", "s", {}, {"s"}, std::nullopt},
      {"single path ignored beside a person list",
       "s",
       {{U"medewerker", "m"}},
       {"m"},
       std::nullopt},
      {"single path beside a location list", "s", {{U"locatie", "l"}}, {"s"}, "l"},
      {"empty single path", path(), {}, {}, std::nullopt},
  };
  for (const Row& r : rows) {
    const ExtraListsConfig config = normalize_extra_lists(r.single, r.map);
    EXPECT_EQ(config.person_paths, r.persons) << r.name;
    EXPECT_EQ(config.location_path, r.location) << r.name;
  }
}

// Returns the alias pattern stored under the type "persoon", or null when no entry has that type.
// std::get throws if that entry holds another alternative.
const NameAliasPattern* persons_of(const ExtraPatterns& patterns) {
  for (const auto& [type, pattern] : patterns) {
    if (type == U"persoon") return std::get<std::shared_ptr<NameAliasPattern>>(pattern).get();
  }
  return nullptr;
}

TEST(BuildExtraPatterns, OnePersonListOrMergedLists) {
  testing::ListFolder folder;
  const auto first = folder.write("a.txt", {"Lotte Brakel", "Bram Smit"});
  const auto second = folder.write("b.txt", {"BRAKEL, LOTTE", "Teun Dekker"});

  // Alone, the two spellings of one person are one person, represented by
  // the smallest text.
  const auto alone = build_extra_patterns(second, {});
  ASSERT_NE(persons_of(alone), nullptr);
  // The lookup key is lower case, and the found entry is dereferenced directly.
  EXPECT_EQ(persons_of(alone)->canonical(*persons_of(alone)->find(U"lotte")), U"LOTTE BRAKEL");

  // Merged, the first written form wins before the aliases are made.
  const auto merged =
      build_extra_patterns(std::nullopt, {{U"patient", first}, {U"medewerker", second}});
  const NameAliasPattern* persons = persons_of(merged);
  ASSERT_NE(persons, nullptr);
  // a.txt comes first under "patient", so its spelling "Lotte Brakel" is kept over the upper-case
  // "BRAKEL, LOTTE" from b.txt.
  EXPECT_EQ(persons->canonical(*persons->find(U"lotte")), U"Lotte Brakel");
  EXPECT_EQ(persons->canonical(*persons->find(U"dekker")), U"Teun Dekker");
  // Only a TermTrie exposes its terms, so the test stops if the alias pattern wraps another
  // matcher.
  const auto* trie = dynamic_cast<const TermTrie*>(persons->pattern.get());
  ASSERT_NE(trie, nullptr);
  std::vector<std::u32string> keys;
  for (const auto& term : trie->terms()) keys.push_back(term.text);
  // The merged entries are Lotte Brakel, Bram Smit and Teun Dekker. Full names come first by
  // length (12, 11, 9), then the parts: brakel and dekker (6), lotte (5), then bram, smit, teun
  // (4) in entry order. The duplicate spelling adds no key.
  const std::vector<std::u32string> expected = {U"lotte brakel", U"teun dekker", U"bram smit",
                                                U"brakel",       U"dekker",      U"lotte",
                                                U"bram",         U"smit",        U"teun"};
  EXPECT_EQ(keys, expected) << "alias keys longest first, list order among equals";
}

// Blank and dash-only lines and the two-letter names "Ad" and "Bo" yield no terms, so those lists
// give no pattern at all. A missing single file gives none either, and a location list on its own
// gives exactly one pattern, under "locatie".
TEST(BuildExtraPatterns, ListsWithoutTermsGiveNoPattern) {
  testing::ListFolder folder;
  const auto empty = folder.write("leeg.txt", {"", "  ", "--"});
  const auto shorts = folder.write("kort.txt", {"Ad", "Bo"});
  const auto places = folder.write("plaatsen.txt", {"de Hoeve"});
  EXPECT_TRUE(
      build_extra_patterns(std::nullopt, {{U"patient", shorts}, {U"locatie", empty}}).empty());
  EXPECT_TRUE(build_extra_patterns(folder.dir() / "ontbreekt.txt", {}).empty());
  const auto only_places = build_extra_patterns(std::nullopt, {{U"locatie", places}});
  ASSERT_EQ(only_places.size(), 1U);
  EXPECT_EQ(only_places[0].first, U"locatie");
}

TEST(ExtraListTerms, KeysOfFullFirstAndLastParts) {
  testing::ListFolder folder;
  const auto patients = folder.write("p.txt", {"Rik van Dam", "Linker, mevr. Anna"});
  const auto staff = folder.write("m.txt", {"Teun"});
  const auto places = folder.write("l.txt", {"Dorpsstraat  12", "de \u2019t Hoeve"});
  // The first member lists the person paths, including a missing file that adds nothing; the
  // second is the location path.
  const ExtraListsConfig config{{patients, staff, folder.dir() / "ontbreekt.txt"}, places};
  // "Rik van Dam" gives its full key, "rik" and "van dam", the particle staying with the surname.
  // "Linker, mevr. Anna" is reordered to "anna linker", and the title adds no key. Location lines
  // give only their full key, with the double space collapsed and the curly apostrophe
  // straightened.
  const std::set<std::u32string> expected = {
      U"rik van dam", U"rik",  U"van dam",        U"anna linker", U"anna",
      U"linker",      U"teun", U"dorpsstraat 12", U"de 't hoeve"};
  EXPECT_EQ(extra_list_terms(config), expected);
}

}  // namespace
}  // namespace engine
