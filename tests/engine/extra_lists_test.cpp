// The list configuration of a run: which keys name which list, which files
// give which patterns, and the term keys the whitelist must leave alone.
#include "engine/extra_lists.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/alias_pattern.h"
#include "engine/core.h"
#include "engine/fake_deid.h"
#include "engine/name_split.h"
#include "engine/term_trie.h"
#include "engine/testing_list_files.h"
#include "text/utf.h"

namespace engine {
namespace {

using std::filesystem::path;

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
  EXPECT_EQ(persons_of(alone)->canonical(*persons_of(alone)->find(U"lotte")), U"LOTTE BRAKEL");

  // Merged, the first written form wins before the aliases are made.
  const auto merged =
      build_extra_patterns(std::nullopt, {{U"patient", first}, {U"medewerker", second}});
  const NameAliasPattern* persons = persons_of(merged);
  ASSERT_NE(persons, nullptr);
  EXPECT_EQ(persons->canonical(*persons->find(U"lotte")), U"Lotte Brakel");
  EXPECT_EQ(persons->canonical(*persons->find(U"dekker")), U"Teun Dekker");
  const auto* trie = dynamic_cast<const TermTrie*>(persons->pattern.get());
  ASSERT_NE(trie, nullptr);
  std::vector<std::u32string> keys;
  for (const auto& term : trie->terms()) keys.push_back(term.text);
  const std::vector<std::u32string> expected = {U"lotte brakel", U"teun dekker", U"bram smit",
                                                U"brakel",       U"dekker",      U"lotte",
                                                U"bram",         U"smit",        U"teun"};
  EXPECT_EQ(keys, expected) << "alias keys longest first, list order among equals";
}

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
  const ExtraListsConfig config{{patients, staff, folder.dir() / "ontbreekt.txt"}, places};
  const std::set<std::u32string> expected = {
      U"rik van dam", U"rik",  U"van dam",        U"anna linker", U"anna",
      U"linker",      U"teun", U"dorpsstraat 12", U"de 't hoeve"};
  EXPECT_EQ(extra_list_terms(config), expected);
}

// ---------------------------------------------------------------- stopping

// Lines of distinct names, enough for several stop checks.
std::vector<std::string> many_names(std::size_t n) {
  std::vector<std::string> lines;
  lines.reserve(n);
  for (std::size_t i = 0; i < n; ++i)
    lines.push_back("Naam" + std::to_string(i) + " Achter" + std::to_string(i * 7));
  return lines;
}

std::vector<std::u32string> as_u32(const std::vector<std::string>& lines) {
  std::vector<std::u32string> out;
  for (const auto& l : lines) out.push_back(text::utf8_to_u32(l));
  return out;
}

// A stop check that answers true from its `from`-th question on.
struct CountingStop {
  std::size_t asked = 0;
  std::size_t from = 1;
  StopCheck check() {
    return [this] { return ++asked >= from; };
  }
};

TEST(ListBuilding, EveryBuilderGivesUpWhenTheStopCheckSaysSo) {
  testing::ListFolder folder;
  const std::vector<std::string> lines = many_names(3 * StopPoll::STOP_EVERY);
  const std::vector<std::u32string> names = as_u32(lines);
  const path file = folder.write("lijst.txt", lines);
  struct Row {
    const char* name;
    std::function<void(const StopCheck&)> build;
  };
  const Row rows[] = {
      {"person aliases",
       [&](const StopCheck& s) {
         (void)build_name_alias_pattern_from_names(names, true, true, true, true, 3, s);
       }},
      {"merged person lists",
       [&](const StopCheck& s) {
         (void)merge_name_line_lists({names, names}, s);
       }},
      {"locations", [&](const StopCheck& s) { (void)build_namen_pattern_from_lines(names, s); }},
      {"whitelist", [&](const StopCheck& s) { (void)build_whitelist_pattern(file, nullptr, s); }},
      {"listed terms",
       [&](const StopCheck& s) {
         (void)extra_list_terms(ExtraListLines{{names}, names}, s);
       }},
      {"trie", [&](const StopCheck& s) { (void)build_whitelist_matcher(names, s); }},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    CountingStop never{0, 1000000};
    EXPECT_NO_THROW(r.build(never.check()));
    EXPECT_GE(never.asked, 1U) << "a long list is never checked";
    CountingStop at_once;
    EXPECT_THROW(r.build(at_once.check()), ListBuildCancelled);
    EXPECT_EQ(at_once.asked, 1U) << "the build went on after the first yes";
  }
}

TEST(ListBuilding, APipelineWithListsStopsWhileBuildingThem) {
  testing::ListFolder folder;
  const path patients = folder.write("p.txt", many_names(2 * StopPoll::STOP_EVERY));
  const path places = folder.write("l.txt", many_names(StopPoll::STOP_EVERY));
  const path whitelist = folder.write("w.txt", {"zorg"});
  const testing::FakeLibrary lib;
  const ListPaths lists = {{U"patient", patients}, {U"locatie", places}};
  // Stopping at each successive question stops the build there.
  for (std::size_t from = 1; from <= 3; ++from) {
    SCOPED_TRACE(from);
    CountingStop stop{0, from};
    EXPECT_THROW(
        Anonymizer(lib, std::nullopt, std::nullopt, std::nullopt, lists, whitelist, stop.check()),
        ListBuildCancelled);
    EXPECT_EQ(stop.asked, from);
  }
  CountingStop never{0, 1000000};
  const Anonymizer built(lib, std::nullopt, std::nullopt, std::nullopt, lists, whitelist,
                         never.check());
  EXPECT_EQ(built.extra_names_patterns().size(), 2U);
}

// ---------------------------------------------------------------- long lines

TEST(ListBuilding, AnOverlongLineIsRefusedByNumberWithoutItsText) {
  testing::ListFolder folder;
  const std::string longest(MAX_LIST_LINE, 'a');
  const std::string secret = "Geheimnaam" + std::string(MAX_LIST_LINE, 'x');
  const path ok = folder.write("ok.txt", {"Lotte Brakel", longest});
  const path bad = folder.write("bad.txt", {"Lotte Brakel", "", secret, "Bram"});
  EXPECT_EQ(read_lines_smart(ok).size(), 2U);
  struct Row {
    const char* name;
    std::function<void()> read;
  };
  const Row rows[] = {
      {"list", [&] { (void)read_lines_smart(bad); }},
      {"whitelist", [&] { (void)build_whitelist_pattern(bad, nullptr); }},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    try {
      r.read();
      ADD_FAILURE() << "no error";
    } catch (const ListLineTooLong& e) {
      EXPECT_EQ(e.line(), 3U);
      EXPECT_EQ(e.path(), bad);
      EXPECT_EQ(std::string(e.what()),
                "Lijst kan niet worden gelezen: regel 3 is langer dan 4096 tekens.");
      EXPECT_EQ(std::string(e.with_role("Whitelist").what()),
                "Whitelist kan niet worden gelezen: regel 3 is langer dan 4096 tekens.");
    }
  }
}

}  // namespace
}  // namespace engine
