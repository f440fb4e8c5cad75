/*
 * Builds name-alias patterns from lists of full names and checks what they hold: the keys in the
 * order the pattern's TermTrie keeps them, the canonical text each key maps to, and which keys
 * carry the AMBIGUOUS, CAPITALIZED_ONLY, FIRST_NAME and COMMON flags. Further tests cover matching
 * across separators, the lists and paths that yield no pattern at all, the length limit, the
 * builder's positional switches, and the helpers core_words, has_capitalized_core, group_by_key
 * and the common word set. The small helpers canonical_of, keys_with and pattern_order only read a
 * built pattern, and pattern_order works only while the pattern is a TermTrie.
 */
#include "engine/alias_pattern.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/term_trie.h"
#include "text/unicode.h"
#include "text/utf.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using Keys = std::set<std::u32string>;

// The list holds an upper-case duplicate of a name, two names sharing the first name Bram, an
// entry equal to another name's tail (van Dalsem), a lone first name, and short names (Bo Li, Ad),
// so that every flag set in the first test gets members.
const std::vector<std::u32string> EXAMPLE = {
    U"Lotte Brakel", U"LOTTE BRAKEL", U"Bram Vermeij", U"Noor van Dalsem", U"Bram Oudhof",
    U"Teun Morgen",  U"Sanne",        U"Bo Li",        U"van Dalsem",      U"Ad"};

// A key without an alias records a test failure and yields an empty string, so the test goes on
// instead of dereferencing null.
std::u32string canonical_of(const NameAliasPattern& p, std::u32string_view key) {
  const NameAliasPattern::Alias* a = p.find(key);
  EXPECT_NE(a, nullptr) << text::u32_to_utf8(key);
  return a ? std::u32string(p.canonical(*a)) : std::u32string();
}

Keys keys_with(const NameAliasPattern& p, std::uint8_t flags) { return p.keys_with(flags); }

// If the pattern is not a TermTrie the cast gives null, the expectation fails and an empty list
// comes back.
std::vector<std::u32string> pattern_order(const NameAliasPattern& p) {
  const auto* trie = dynamic_cast<const TermTrie*>(p.pattern.get());
  EXPECT_NE(trie, nullptr);
  std::vector<std::u32string> keys;
  if (trie)
    for (const auto& t : trie->terms()) keys.push_back(t.text);
  return keys;
}

TEST(NameAliasPattern, ExampleListKeysMapsAndSets) {
  const auto p = build_name_alias_pattern_from_names(EXAMPLE);
  ASSERT_NE(p, nullptr);
  // The keys come by falling length, from 15 letters for "noor van dalsem" down to 4 for "bram",
  // "noor" and "teun"; "ad", "bo" and "li" give no key of their own, while "bo li" stays as a full
  // name.
  EXPECT_EQ(pattern_order(*p),
            (std::vector<std::u32string>{U"noor van dalsem", U"lotte brakel", U"bram vermeij",
                                         U"bram oudhof", U"teun morgen", U"van dalsem", U"vermeij",
                                         U"brakel", U"oudhof", U"morgen", U"lotte", U"sanne",
                                         U"bo li", U"bram", U"noor", U"teun"}));
  // "Lotte Brakel" and "LOTTE BRAKEL" share the key "lotte brakel", and all three of its keys map
  // to the upper-case spelling.
  EXPECT_EQ(canonical_of(*p, U"lotte"), U"LOTTE BRAKEL");
  EXPECT_EQ(canonical_of(*p, U"brakel"), U"LOTTE BRAKEL");
  EXPECT_EQ(canonical_of(*p, U"lotte brakel"), U"LOTTE BRAKEL");
  EXPECT_EQ(canonical_of(*p, U"noor"), U"Noor van Dalsem");
  // "bram" belongs to two full names and "van dalsem" is both an entry and the tail of "Noor van
  // Dalsem", so both map to themselves and form the AMBIGUOUS set.
  EXPECT_EQ(canonical_of(*p, U"bram"), U"bram");
  EXPECT_EQ(canonical_of(*p, U"van dalsem"), U"van dalsem");
  EXPECT_EQ(keys_with(*p, NameAliasPattern::AMBIGUOUS), (Keys{U"bram", U"van dalsem"}));
  EXPECT_EQ(keys_with(*p, NameAliasPattern::CAPITALIZED_ONLY),
            (Keys{U"brakel", U"bram", U"lotte", U"morgen", U"noor", U"oudhof", U"sanne", U"teun",
                  U"van dalsem", U"vermeij"}));
  EXPECT_EQ(keys_with(*p, NameAliasPattern::FIRST_NAME),
            (Keys{U"bram", U"lotte", U"noor", U"teun"}));
  // Until a common-word check is set, no key is flagged COMMON.
  EXPECT_TRUE(keys_with(*p, NameAliasPattern::COMMON).empty());

  // "morgen" turns up although the check does not name it, and it stays after the check is
  // replaced or cleared, while "sanne" and "oudhof" leave; each new check recomputes its share of
  // the flag.
  p->set_common_words([](std::u32string_view w) { return w == U"sanne" || w == U"oudhof"; });
  EXPECT_EQ(keys_with(*p, NameAliasPattern::COMMON), (Keys{U"morgen", U"oudhof", U"sanne"}));
  p->set_common_words([](std::u32string_view w) { return w == U"teun"; });
  EXPECT_EQ(keys_with(*p, NameAliasPattern::COMMON), (Keys{U"morgen"}));
  // An empty function clears the check.
  p->set_common_words({});
  EXPECT_EQ(keys_with(*p, NameAliasPattern::COMMON), (Keys{U"morgen"}));
}

TEST(NameAliasPattern, FullNameMatchesAcrossSeparatorsButNotGlued) {
  const auto p = build_name_alias_pattern_from_names(EXAMPLE);
  ASSERT_NE(p, nullptr);
  struct Row {
    const char* name;
    std::u32string text;
    std::u32string hit;  // empty: no hit
  };
  // An empty hit means no match is expected; otherwise the match must cover exactly that span, so
  // the possessive case must stop before the apostrophe.
  const Row rows[] = {
      {"hyphen", U"Lotte-Brakel", U"Lotte-Brakel"},
      {"double space upper case", U"LOTTE  BRAKEL", U"LOTTE  BRAKEL"},
      {"line break", U"Lotte\nBrakel", U"Lotte\nBrakel"},
      {"glued", U"LotteBrakel", U""},
      {"possessive", U"Brakel\u2019s kamer", U"Brakel"},
  };
  for (const Row& r : rows) {
    const auto m = p->pattern->search(r.text);
    // A missing match or an unexpected one fails here, before the span is read.
    ASSERT_EQ(m.has_value(), !r.hit.empty()) << r.name;
    if (m) {
      EXPECT_EQ(r.text.substr(m->start, m->end - m->start), r.hit) << r.name;
    }
  }
}

TEST(NameAliasPattern, NoAliasGivesNoPattern) {
  // Names too short to give a key, blank or title-like entries, an empty list, no path and a path
  // that does not exist all build no pattern.
  EXPECT_EQ(build_name_alias_pattern_from_names({U"Ad", U"Bo"}), nullptr);
  EXPECT_EQ(build_name_alias_pattern_from_names({U"  ", U"Mw.", U""}), nullptr);
  EXPECT_EQ(build_name_alias_pattern_from_names({}), nullptr);
  EXPECT_EQ(build_name_alias_pattern(std::nullopt), nullptr);
  EXPECT_EQ(build_name_alias_pattern(fs::temp_directory_path() / "cl_no_such_list.txt"), nullptr);
}

TEST(NameAliasPattern, LengthLimitCountsTheWrittenPart) {
  // The hyphenated first part "Wu-Li" counts as one written part and stays as key "wu li", "ans"
  // with three letters gets a key, and the two-letter parts "bo" and "li" get none.
  const auto p = build_name_alias_pattern_from_names({U"Wu-Li Ans", U"Bo Li"});
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(pattern_order(*p),
            (std::vector<std::u32string>{U"wu li ans", U"wu li", U"bo li", U"ans"}));
}

TEST(NameAliasPattern, FirstPartThatIsAlsoAFullNameIsAmbiguousAndAnyCase) {
  // "anna maria" is the whole first entry and also the first part of the second, which makes it
  // AMBIGUOUS and keeps it out of CAPITALIZED_ONLY.
  const auto p = build_name_alias_pattern_from_names({U"Anna Maria", U"Anna Maria Smit"});
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(keys_with(*p, NameAliasPattern::AMBIGUOUS).contains(U"anna maria"));
  EXPECT_FALSE(keys_with(*p, NameAliasPattern::CAPITALIZED_ONLY).contains(U"anna maria"));
}

TEST(NameAliasPattern, SwitchesAndNonUniqueMode) {
  // With the first two switches off, only the full-name key is made.
  const auto full_only =
      build_name_alias_pattern_from_names({U"Lotte Brakel"}, false, false, true, true, 3);
  ASSERT_NE(full_only, nullptr);
  EXPECT_EQ(pattern_order(*full_only), (std::vector<std::u32string>{U"lotte brakel"}));
  // With the fourth switch off, a shared first name is not flagged AMBIGUOUS and maps to one of
  // its full names.
  const auto shared = build_name_alias_pattern_from_names({U"Bram Vermeij", U"Bram Oudhof"}, true,
                                                          true, true, false, 3);
  ASSERT_NE(shared, nullptr);
  EXPECT_TRUE(keys_with(*shared, NameAliasPattern::AMBIGUOUS).empty());
  EXPECT_EQ(canonical_of(*shared, U"bram"), U"Bram Oudhof");  // smallest text
}

TEST(CoreWords, Table) {
  // Lower-case particles such as "van", "den" and "'t" drop out and hyphens split words, but "in",
  // "het" and "te" are kept in these cases.
  EXPECT_EQ(detail::core_words(U"van den Hof-Zuid"),
            (std::vector<std::u32string>{U"Hof", U"Zuid"}));
  EXPECT_EQ(detail::core_words(U"in 't Veld"), (std::vector<std::u32string>{U"in", U"Veld"}));
  EXPECT_EQ(detail::core_words(U" het  te "), (std::vector<std::u32string>{U"het", U"te"}));
  struct Row {
    std::u32string raw;
    bool capitalized;
  };
  // "Van dalsem" is false even though it starts with a capital, while "x-Brakel" is true because
  // of the capital after the hyphen.
  const Row rows[] = {{U"van Dalsem", true}, {U"Van dalsem", false}, {U"van dalsem", false},
                      {U"\u00c9mile", true}, {U"De", false},         {U"", false},
                      {U"x-Brakel", true}};
  for (const Row& r : rows) EXPECT_EQ(has_capitalized_core(r.raw), r.capitalized);
  // Answered without making the core words: the same as asking them.
  for (const std::u32string raw :
       {U"Van Der", U"VAN", U"Ter-Horst", U"Vanderbilt", U"'T Veld", U"\u2019T", U"  In  ",
        U"Den\u2013Haag", U"DE\u00a0VRIES", U"\u00c9"}) {
    // The reference answer: true when any core word starts with an upper-case letter.
    const auto words = detail::core_words(raw);
    const bool expected = std::any_of(words.begin(), words.end(), [](const std::u32string& w) {
      return text::is_upper(w.front());
    });
    EXPECT_EQ(has_capitalized_core(raw), expected) << text::u32_to_utf8(raw);
  }
  // A different case and a double space still give the key "lotte brakel", so the three names fall
  // into two groups.
  const auto groups = detail::group_by_key({U"Lotte Brakel", U"LOTTE  BRAKEL", U"Bram"});
  EXPECT_EQ(groups.size(), 2U);
  EXPECT_EQ(groups.at(U"lotte brakel").size(), 2U);
}

TEST(CommonWords, HoldsTheFortyTwoWords) {
  // The set holds exactly 42 words.
  EXPECT_EQ(common_words_set().size(), 42U);
  EXPECT_TRUE(common_words_set().contains(U"vervolgens"));
  EXPECT_TRUE(common_words_set().contains(U"linker"));
}

}  // namespace
}  // namespace engine
