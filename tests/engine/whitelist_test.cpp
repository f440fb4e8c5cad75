// The whitelist pattern and protection tokens: which lines become terms, how
// terms match, and that protecting and restoring give back the exact input.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/extra_lists.h"
#include "engine/term_trie.h"
#include "engine/testing_list_files.h"
#include "text/errors.h"
#include "text/regex.h"
#include "text/utf.h"

namespace engine {
namespace {

using text::u32;

// Returns the term texts in trie order when the matcher is a TermTrie. Any other matcher gives an
// empty list, which then fails the comparison with the expected terms.
std::vector<std::u32string> terms_of(const std::shared_ptr<const TermMatcher>& m) {
  std::vector<std::u32string> out;
  const auto* trie = dynamic_cast<const TermTrie*>(m.get());
  if (trie == nullptr) return out;
  for (const auto& term : trie->terms()) out.push_back(term.text);
  return out;
}

// The matched texts, left to right.
std::vector<std::string> hits(const TermMatcher& m, const std::string& s) {
  const std::u32string t = u32(s);
  std::vector<std::string> out;
  for_each_match(m, t, [&](const text::Match& hit) {
    // Match offsets index the UTF-32 text, so the slice is cut there before converting back to
    // UTF-8.
    out.push_back(text::u32_to_utf8(std::u32string_view(t).substr(hit.start, hit.end - hit.start)));
    return true;
  });
  return out;
}

TEST(WhitelistPattern, TermsFromTheFile) {
  testing::ListFolder folder;
  // Lines end in CRLF or LF; U+2028 and the vertical tab also split lines, and a no-break space
  // sits inside a run of spaces. That yields six distinct terms: Dialyse (DIALYSE is a later
  // spelling), zorg plan, arts and three name entries.
  const auto path = folder.write_raw("wl.txt",
                                     "Dialyse\r\nDIALYSE\n\n  zorg\u00a0 plan \u2028arts\x0b"
                                     "Rik van Dam\nvan Dam\nRik\n");
  const std::set<std::u32string> listed = {U"rik van dam", U"van dam"};
  const auto m = build_whitelist_pattern(path, &listed);
  ASSERT_NE(m, nullptr);
  // With two name entries excluded (the set is lower case, the file is not), four remain, ordered
  // by length: zorg plan (9), Dialyse (7), arts (4), the three-letter name (3).
  const std::vector<std::u32string> expected = {U"zorg plan", U"Dialyse", U"arts", U"Rik"};
  EXPECT_EQ(terms_of(m), expected) << "first spelling wins, exclusions dropped, longest first";
  const auto all = build_whitelist_pattern(path, nullptr);
  // Without an exclusion set, or with an empty one, all six terms stay.
  EXPECT_EQ(terms_of(all).size(), 6U);
  const std::set<std::u32string> none;
  EXPECT_EQ(terms_of(build_whitelist_pattern(path, &none)).size(), 6U);
}

TEST(WhitelistPattern, Matching) {
  testing::ListFolder folder;
  const auto m =
      build_whitelist_pattern(folder.write("wl.txt", {"zorg", "Zorg plan", "arts"}), nullptr);
  ASSERT_NE(m, nullptr);
  struct Row {
    const char* name;
    const char* text;
    std::vector<std::string> hits;
  };
  // One row per rule, with the expected hits in text order.
  const Row rows[] = {
      {"any case and whitespace between words", "De zorg\nPLAN.", {"zorg\nPLAN"}},
      {"longest term wins", "zorg plan", {"zorg plan"}},
      {"whole words only", "artsen en arts", {"arts"}},
      {"hyphen is no whitespace", "zorg-plan", {"zorg"}},
      {"private use is no word character", "\ue000arts\ue001", {"arts"}},
  };
  for (const Row& r : rows) EXPECT_EQ(hits(*m, r.text), r.hits) << r.name;
}

TEST(WhitelistPattern, NoUsableTermOrNoPath) {
  testing::ListFolder folder;
  // No path, an empty path, a file of blank, tab and zero-width-space lines, and a file whose only
  // term is excluded all give no matcher. A file that does not exist throws text::Error.
  EXPECT_EQ(build_whitelist_pattern(std::nullopt, nullptr), nullptr);
  EXPECT_EQ(build_whitelist_pattern(std::filesystem::path(), nullptr), nullptr);
  EXPECT_EQ(build_whitelist_pattern(folder.write("leeg.txt", {"", " \t", "\u200b"}), nullptr),
            nullptr);
  const std::set<std::u32string> all = {U"rik"};
  EXPECT_EQ(build_whitelist_pattern(folder.write("rik.txt", {"RIK"}), &all), nullptr);
  EXPECT_THROW(build_whitelist_pattern(folder.dir() / "ontbreekt.txt", nullptr), text::Error);
}

bool is_token(std::u32string_view token) {
  // A token is 16 characters, each inside U+E000–U+E0FF, so each character carries one byte as its
  // offset from U+E000. The checks below test the high nibble of byte 6 and the top two bits of
  // byte 8.
  if (token.size() != 16) return false;
  for (const char32_t c : token) {
    if (c < 0xE000 || c > 0xE0FF) return false;
  }
  // Version 4 and the RFC 4122 variant.
  return ((token[6] - 0xE000) & 0xF0) == 0x40 && ((token[8] - 0xE000) & 0xC0) == 0x80;
}

TEST(Protection, TokensHideEveryMatchAndRestoringGivesTheInputBack) {
  testing::ListFolder folder;
  const auto m = build_whitelist_pattern(folder.write("wl.txt", {"Dialyse", "zorg plan"}), nullptr);
  ASSERT_NE(m, nullptr);
  // Three hits: "DiAlyse", "dialyse" and "Zorg\n  Plan". The map keeps them in text order with
  // their original spelling. The private-use tail lies in the token range and must pass through
  // untouched.
  const std::u32string input = U"DiAlyse, dialyse en Zorg\n  Plan.\ue000\ue0ff";
  const auto [protected_text, map] = protect_whitelist_terms(input, m.get());
  ASSERT_EQ(map.size(), 3U) << "every match its own token";
  std::set<std::u32string> tokens;
  for (const auto& [token, hidden] : map) {
    EXPECT_TRUE(is_token(token));
    tokens.emplace(token);
  }
  EXPECT_EQ(tokens.size(), 3U);
  EXPECT_EQ(map[0].second, U"DiAlyse");
  EXPECT_EQ(map[2].second, U"Zorg\n  Plan");
  const auto token = [&](std::size_t i) { return std::u32string(map[i].first); };
  EXPECT_EQ(protected_text, token(0) + U", " + token(1) + U" en " + token(2) + U".\ue000\ue0ff");
  EXPECT_EQ(restore_whitelist_terms(protected_text, map), input);
}

TEST(Protection, NoPatternAndNoMatch) {
  // Without a matcher the text comes back as it was with an empty map, and restoring with an empty
  // map is the identity.
  const std::u32string input = U"niets \ue000";
  const auto [same, empty] = protect_whitelist_terms(input, nullptr);
  EXPECT_EQ(same, input);
  EXPECT_TRUE(empty.empty());
  EXPECT_EQ(restore_whitelist_terms(input, {}), input);
}

TEST(Protection, TokensNeverOccurInTheText) {
  // A text made of every private-use character of the token range, many
  // times over, with one whitelist hit between.
  std::u32string noise;
  // noise holds all 256 token characters in order, so many 16-character runs of token characters
  // occur in the input, including across the joins of noise with noise.
  for (char32_t c = 0xE000; c <= 0xE0FF; ++c) noise.push_back(c);
  const RegexMatcher word(text::Regex(std::u32string_view(U"(?<!\\w)arts(?!\\w)")));
  for (int i = 0; i < 50; ++i) {
    const std::u32string input = noise + U" arts " + noise + noise;
    const auto [out, map] = protect_whitelist_terms(input, &word);
    ASSERT_EQ(map.size(), 1U);
    // The token must appear nowhere in the input, not even across the joins between copies of
    // noise.
    EXPECT_EQ(input.find(map[0].first), std::u32string::npos);
    EXPECT_EQ(restore_whitelist_terms(out, map), input);
  }
}

// A new token is checked against the stretches of token characters the
// text already holds: it must be found exactly where a search of the text
// finds it, also inside longer runs and across two tokens side by side.
TEST(Protection, TokenStretchesFindWhatASearchFinds) {
  const auto token = [](char32_t first) {
    std::u32string t;
    // Sixteen token characters stepping by 3 modulo 256 from first. For example, token(0xF0) runs
    // E0F0, E0F3, E0F6, E0F9, E0FC, E0FF and then wraps to E002.
    for (char32_t k = 0; k < 16; ++k) t.push_back(0xE000 + (first + 3 * k) % 0x100);
    return t;
  };
  const std::u32string a = token(0), b = token(0x40), c = token(0xF0);
  // Besides whole tokens, the texts hold runs spanning two tokens, a token split by a space,
  // partial tokens at both ends, and no tokens at all.
  const std::u32string texts[] = {U"",
                                  U"geen tokens",
                                  a,
                                  U"x" + a + U"y",
                                  a + b,
                                  a + U" " + b,
                                  a.substr(0, 15) + U" " + a.substr(15),
                                  b + a + c,
                                  U"\ue000" + c + U"\ue0ff",
                                  c.substr(3) + a + b.substr(0, 9)};
  for (const std::u32string& text : texts) {
    const detail::TokenStretches stretches(text);
    // The 15-character prefix and the 17-character probe can never count as contained, whatever
    // the text holds.
    std::vector<std::u32string> probes = {a, b, c, a.substr(0, 15), a + b.substr(0, 1)};
    // Every stretch of 16 token characters of the text.
    for (std::size_t i = 0; i + 16 <= text.size(); ++i) {
      const std::u32string stretch = text.substr(i, 16);
      if (std::all_of(stretch.begin(), stretch.end(),
                      [](char32_t ch) { return ch >= 0xE000 && ch <= 0xE0FF; }))
        probes.push_back(stretch);
    }
    for (const std::u32string& probe : probes) {
      // The expected answer is a plain substring search, and only a 16-character probe can be
      // found.
      const bool found = probe.size() == 16 && text.find(probe) != std::u32string::npos;
      EXPECT_EQ(stretches.contains(probe), found);
    }
  }
}

// The pipeline hides into the same buffers chunk after chunk; a map that
// held many entries must come out as a fresh one, and the tokens of one
// call must all differ (the table of made tokens grows several times).
TEST(Protection, ReusedBuffersAndManyTokens) {
  const RegexMatcher word(text::Regex(std::u32string_view(U"(?<!\\w)arts(?!\\w)")));
  std::u32string many;
  for (int i = 0; i < 3000; ++i) many += U"arts, ";
  // Inputs go from 3000 matches down to one, none and two, so a map that held thousands of entries
  // must shrink to the new count.
  const std::u32string inputs[] = {many, U"de arts", U"geen", U"arts \ue000 arts"};
  std::u32string out;
  ProtectionMap map;
  for (const std::u32string& input : inputs) {
    SCOPED_TRACE(input.size());
    // out and map still hold the previous input's result; the call must replace both, not append
    // to them.
    protect_whitelist_terms_into(input, &word, out, map);
    const auto fresh = protect_whitelist_terms(input, &word);
    ASSERT_EQ(map.size(), fresh.second.size());
    ASSERT_EQ(out.size(), fresh.first.size());
    std::set<std::u32string> tokens;
    for (const auto& [token, hidden] : map) {
      EXPECT_TRUE(is_token(token));
      EXPECT_EQ(hidden, U"arts");
      tokens.emplace(token);
    }
    // The tokens of one call must all differ, even with 3000 of them.
    EXPECT_EQ(tokens.size(), map.size());
    EXPECT_EQ(restore_whitelist_terms(out, map), input);
  }
}

TEST(Protection, TwoLayersRestoreInReverseOrder) {
  testing::ListFolder folder;
  const auto whitelist = build_whitelist_pattern(folder.write("wl.txt", {"arts"}), nullptr);
  // \d{3,} wants at least three digits, so both <PERSOON_001> and <ABC_1234> match.
  const RegexMatcher pseudonyms(text::Regex(std::u32string_view(U"<[A-Z_]+_\\d{3,}>")));
  const std::u32string input = U"De arts zag <PERSOON_001> en <ABC_1234>.";
  const auto [first, w] = protect_whitelist_terms(input, whitelist.get());
  const auto [second, l] = protect_whitelist_terms(first, &pseudonyms);
  ASSERT_EQ(l.size(), 2U);
  // The second layer's tokens must not occur in its own input, which already holds the first
  // layer's tokens.
  for (const auto& [token, hidden] : l) EXPECT_EQ(first.find(token), std::u32string::npos);
  // The second layer was applied to text that already held first-layer tokens, so it is undone
  // first.
  EXPECT_EQ(restore_whitelist_terms(restore_whitelist_terms(second, l), w), input);
}

}  // namespace
}  // namespace engine
