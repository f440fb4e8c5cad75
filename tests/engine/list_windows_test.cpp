// The bounded searches around a person hit against the plain regex searches
// they stand in for (the whole text in front of the hit, or an anchored
// match), on random texts made of the pieces that decide them: capitals,
// particles in every case, apostrophes, hyphens, every kind of whitespace,
// punctuation and private-use characters. Also the buffered term key
// against term_key.
#include "engine/list_windows.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/list_terms.h"
#include "text/utf.h"

namespace engine {
namespace {

// The pieces that random texts are built from. Each entry is drawn with equal chance, so a piece
// listed more than once, such as the single space or the hyphen, comes up that many times more
// often.
const std::vector<std::u32string> PIECES = {
    U"Piet",    U"Brakel",  U"SPV",    U"POH'er",   U"A",      U"B.",
    U"x",       U"zag",     U"abc",    U"McDonald", U"van",    U"Van",
    U"VAN",     U"der",     U"DE",     U"de",       U"den",    U"ter",
    U"ten",     U"het",     U"te",     U"op",       U"in",     U"'t",
    U"\u2019t", U"\u2019T", U"vande",  U"İn",       U"ǅr",     U"Zoë",
    U"Élan",    U"Smit",    U"Jan_",   U"12",       U"O'Neil", U"d\u2019Ancona",
    U" ",       U" ",       U" ",      U"  ",       U"\n",     U"\r\n",
    U"\t",      U"\u00a0",  U"\u2028", U"\u001c",   U"\u180e", U"\u200b",
    U"\u3000",  U"-",       U"-",      U"\u2010",   U"\u2011", U"\u2013",
    U"\u2014",  U".",       U",",      U"(",        U"\"",     U"\ue000",
    U"\ue0ff",
};

// Appends `pieces` uniform draws from PIECES. Every piece is non-empty, so the text holds at least
// `pieces` code points, and a piece may add several at once.
std::u32string random_text(std::mt19937& rng, std::size_t pieces) {
  std::uniform_int_distribution<std::size_t> pick(0, PIECES.size() - 1);
  std::u32string out;
  for (std::size_t i = 0; i < pieces; ++i) out += PIECES[pick(rng)];
  return out;
}

std::string show(std::u32string_view s) { return text::u32_to_utf8(s); }

// Compares presence first, then start and end, so a fast search that finds the same start but a
// different end still fails. The message names the search, the position and the text as UTF-8.
void expect_same(const std::optional<text::Match>& fast, const std::optional<text::Match>& slow,
                 std::u32string_view t, std::size_t at, const char* what) {
  ASSERT_EQ(fast.has_value(), slow.has_value())
      << what << " at " << at << " in «" << show(t) << "»";
  if (fast) {
    ASSERT_EQ(fast->start, slow->start) << what << " at " << at << " in «" << show(t) << "»";
    ASSERT_EQ(fast->end, slow->end) << what << " at " << at << " in «" << show(t) << "»";
  }
}

// The seed is fixed, so every run sees the same texts. The piece count cycles from 4 to 27 with
// the round. `at` runs up to and including t.size(), so the end of the text is a tested position.
// The before-searches are checked against a regex search over [0, at), and the after-matches
// against a match anchored at `at`.
TEST(ListWindows, BoundedSearchesGiveTheWholePrefixAnswer) {
  std::mt19937 rng(20240611);
  for (int round = 0; round < 3000; ++round) {
    const std::u32string t = random_text(rng, 4 + round % 24);
    for (std::size_t at = 0; at <= t.size(); ++at) {
      expect_same(search_name_before(t, at), name_before_regex().search(t, 0, at), t, at,
                  "name before");
      expect_same(search_hyphen_before(t, at), hyphen_before_regex().search(t, 0, at), t, at,
                  "hyphen before");
      expect_same(match_name_after(t, at), name_after_regex().match_at(t, at), t, at, "name after");
      expect_same(match_hyphen_after(t, at), hyphen_after_regex().match_at(t, at), t, at,
                  "hyphen after");
    }
  }
}

// Each row gives where the reach back from "Brakel" must start. For example, in "Ik zag Piet van
// der Brakel" the hit is at 20 and "Ik zag " is 7 code points, so the match is expected to be [7,
// 20).
TEST(ListWindows, LeftmostOccurrenceReachesBackOverParticles) {
  struct Row {
    const char* name;
    std::u32string text;
    std::size_t start;  // occurrence start, or npos for none
  };
  const Row rows[] = {
      {"first name before particles", U"Ik zag Piet van der Brakel", 7},
      {"capitalised particle", U"Ik zag Van der Brakel", 7},
      {"sentence word before particles", U"Zag Van der Brakel", 0},
      {"particles only", U"Ik zag van der Brakel", text::Match::npos},
      {"punctuation stops the reach", U"Zag, Van der Brakel", 5},
      {"across a line break", U"Roos\nBrakel", 0},
      {"mid-word capital", U"xPiet Brakel", 1},
      {"no whitespace before", U"Piet-Brakel", text::Match::npos},
  };
  for (const Row& r : rows) {
    // Every row holds "Brakel", so rfind never gives npos here. The last occurrence is taken as
    // the hit.
    const std::size_t at = r.text.rfind(U"Brakel");
    const auto m = search_name_before(r.text, at);
    if (r.start == text::Match::npos) {
      EXPECT_FALSE(m.has_value()) << r.name;
    } else {
      ASSERT_TRUE(m.has_value()) << r.name;
      EXPECT_EQ(m->start, r.start) << r.name;
      // The match always ends at the hit itself, so only the words in front of it are reached.
      EXPECT_EQ(m->end, at) << r.name;
    }
  }
}

// The key buffer starts as "left over" and is reused across all 20000 rounds, so any content that
// term_key_into fails to clear shows up as a mismatch. Lengths 0 to 12 include the empty hit.
TEST(ListWindows, BufferedTermKeyEqualsTermKey) {
  std::mt19937 rng(7);
  const std::u32string alphabet = U"aZ '`-\t\n\u000b\u001c._\u2019\u00e9\u00df0";
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1), len(0, 12);
  std::u32string key = U"left over";
  for (int i = 0; i < 20000; ++i) {
    std::u32string hit;
    for (std::size_t n = len(rng); n > 0; --n) hit.push_back(alphabet[pick(rng)]);
    term_key_into(hit, key);
    ASSERT_EQ(key, term_key(hit)) << show(hit);
  }
}

}  // namespace
}  // namespace engine
