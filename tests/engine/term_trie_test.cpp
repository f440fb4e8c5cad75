// The term trie against the one-big-alternation patterns it stands in for:
// character classes checked against the regex engine itself, then random
// lists and texts full of near-misses, where both must give the same matches.
#include "engine/term_trie.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/list_terms.h"
#include "text/regex.h"
#include "text/utf.h"

namespace engine {
namespace {

using text::Regex;

std::string show(std::u32string_view s) {
  std::string out;
  for (char32_t c : s) {
    if (c < 0x20 || (c >= 0x7F && c < 0xA0) || (c >= 0x2000 && c <= 0x206F) || c >= 0xE000) {
      char buf[16];
      // %04X pads to at least four hex digits, so a code point above U+FFFF prints with five or
      // six.
      std::snprintf(buf, sizeof buf, "<U+%04X>", static_cast<unsigned>(c));
      out += buf;
    } else {
      text::append_utf8(out, c);
    }
  }
  return out;
}

// Checks each of the three class predicates against the regex engine's own \s, \w and \d on
// one-character subjects, for every BMP code point. A failure message names the code point in hex.
TEST(TermChars, ClassesAgreeWithTheRegexEngineOnTheBmp) {
  const Regex space(std::u32string_view(U"\\s")), word(std::u32string_view(U"\\w")),
      digit(std::u32string_view(U"\\d"));
  for (char32_t c = 0; c < 0x10000; ++c) {
    // Surrogate code points are no scalar values, so neither side is asked about them.
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    const std::u32string one(1, c);
    // ASSERT rather than EXPECT, so one wrong class stops the loop at its first disagreement
    // instead of logging thousands of failures.
    ASSERT_EQ(is_regex_space(c), space.full_match(one).has_value())
        << std::hex << static_cast<unsigned>(c);
    ASSERT_EQ(is_regex_word(c), word.full_match(one).has_value())
        << std::hex << static_cast<unsigned>(c);
    ASSERT_EQ(is_regex_digit(c), digit.full_match(one).has_value())
        << std::hex << static_cast<unsigned>(c);
  }
}

TEST(TermChars, SimpleFoldEqualsCaselessMatchingOfOneCharacter) {
  // Characters with more than two case variants, with only a full folding,
  // Turkic dotted and dotless i, title case and Cherokee.
  const std::u32string chars =
      U"Kk\u212aSs\u017f\u03a3\u03c3\u03c2\u00b5\u03bc\u039c\u00df\u1e9e\u0130\u0131iI"
      U"\u01c4\u01c5\u01c6\u0398\u03b8\u03d1\u03f4\u1e60\u1e61\u1e9b\u0345\u0399\u03b9\u1fbe"
      U"\u13a0\uab70\ufb01\u00c5\u00e5\u212b\u00e9\u00c9";
  // Each character is escaped so that it is taken literally, then compiled as a case-insensitive
  // pattern. It must full-match exactly those characters whose simple fold equals its own.
  // Caseless regex matching of one character is the oracle for simple_fold, for every ordered pair
  // of the set.
  for (char32_t a : chars) {
    const Regex re(text::regex_escape(std::u32string(1, a)), Regex::Case::Insensitive);
    for (char32_t b : chars) {
      EXPECT_EQ(re.full_match(std::u32string(1, b)).has_value(), simple_fold(a) == simple_fold(b))
          << std::hex << static_cast<unsigned>(a) << " vs " << static_cast<unsigned>(b);
    }
  }
}

// ---------------------------------------------------------------------------
// Random lists and texts.

class Gen {
 public:
  // A fixed seed makes every run draw the same lists and texts, so a failure can be replayed.
  explicit Gen(unsigned seed) : rng_(seed) {}

  std::size_t below(std::size_t n) {
    // Uniform over [0, n-1]; n must be nonzero.
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_);
  }
  bool chance(double p) { return std::bernoulli_distribution(p)(rng_); }
  template <class T>
  const T& pick(const std::vector<T>& v) {
    // v must be nonempty. The returned reference lives only as long as v, so callers that pass a
    // temporary vector copy or append the result within the same expression.
    return v[below(v.size())];
  }

  // Words of lists: Dutch names and streets, Unicode letters, ß and friends.
  std::u32string word() {
    // Besides plain words, the pool holds words that stress folding (groß, straße, ss, k, µ, a
    // Greek word), punctuation inside a word (x.y, str., o_o), an e followed by a combining acute,
    // and a dotless ı.
    static const std::vector<std::u32string> words = {
        U"dorpsstraat", U"kerkplein", U"de",  U"hoeve",   U"west",  U"hooght", U"groß",  U"straße",
        U"ss",          U"k",         U"ab",  U"hof",     U"lotte", U"brakel", U"σοφία", U"µ",
        U"van",         U"a",         U"x.y", U"wit",     U"zuid",  U"noor",   U"émile", U"kade",
        U"str.",        U"laan",      U"1e",  U"e\u0301", U"o_o",   U"\u0131k"};
    return pick(words);
  }

  // Joins one to three words with a space, dash, double space or apostrophe form. Before any word
  // there is a 10% chance of an apostrophe, so a term may open with one, e.g. "'de hof" or
  // "van’noor".
  std::u32string term() {
    std::u32string t;
    const std::size_t n = 1 + below(3);
    for (std::size_t i = 0; i < n; ++i) {
      // A separator is only drawn between words, never before the first.
      if (i) t += pick(std::vector<std::u32string>{U" ", U"-", U"  ", U" '", U"'", U"\u2019"});
      if (chance(0.1)) t += U"'";
      t += word();
    }
    return t;
  }

  // A variant of a listed term as a text might write it.
  std::u32string mutate(std::u32string_view term) {
    static const std::vector<std::u32string> seps = {
        U" ",    U"  ", U"-",      U"\u2010", U"\u2011", U"\u2013", U"\u2014", U"\u2212", U"\n",
        U"\r\n", U"\t", U"\u00a0", U"\u2028", U"\u001c", U"\u180e", U" - ",    U""};
    // Apostrophe look-alikes, plus the empty string, which drops the apostrophe.
    static const std::vector<std::u32string> apos = {U"'",      U"\u2019", U"\u2018", U"`",
                                                     U"\u00b4", U"\u02bc", U""};
    std::u32string out;
    // A space or dash is swapped for a random separator 60% of the time, and an apostrophe for a
    // random form 60% of the time. Any character not swapped then has a 15% chance of a case
    // variant and a 2% chance of being dropped; otherwise it is kept. Dropped characters yield
    // near-misses of listed terms.
    for (char32_t c : term) {
      if ((c == U' ' || c == U'-') && chance(0.6)) {
        out += pick(seps);
      } else if ((c == U'\'' || c == U'\u2019') && chance(0.6)) {
        out += pick(apos);
      } else if (chance(0.15)) {
        out += case_variant(c);
      } else if (chance(0.02)) {
        // drop the character
      } else {
        out.push_back(c);
      }
    }
    return out;
  }

  // Returns a spelling that caseless matching may or may not equate with c. k, s, ß, σ and µ get
  // special forms such as the Kelvin sign, long s, capital sharp s or the two-character "ss"/"SS".
  // Because k and s are handled by their own cases, they never reach the ASCII branch.
  std::u32string case_variant(char32_t c) {
    switch (c) {
      case U'k':
        return pick(std::vector<std::u32string>{U"K", U"\u212a", U"k"});
      case U's':
        return pick(std::vector<std::u32string>{U"S", U"\u017f", U"s"});
      case U'ß':
        return pick(std::vector<std::u32string>{U"\u1e9e", U"ss", U"SS", U"ß"});
      case U'σ':
        return pick(std::vector<std::u32string>{U"Σ", U"ς"});
      case U'µ':
        return pick(std::vector<std::u32string>{U"μ", U"Μ"});
      case U'ı':
        return U"I";
      default:
        // Only for a–z, which is checked just before. Subtracting 32 gives the ASCII capital, e.g.
        // 'a' (0x61) becomes 'A' (0x41).
        if (c >= U'a' && c <= U'z') return std::u32string(1, c - 32);
        if (c == U'é') return U"É";
        return std::u32string(1, c);
    }
  }

  std::u32string house_number() {
    static const std::vector<std::u32string> tails = {
        U"",   U"a", U"bc", U"bis",    U" A",  U" a", U"-14", U" / 2b",  U"/\u212a", U"-\u017fx",
        U"-A", U"-", U" -", U"-1-2-3", U"abc", U".",  U" B.", U"\u00e9", U"_",       U"/12345"};
    static const std::vector<std::u32string> gaps = {U" ", U"\n", U"  ", U"", U"\u00a0", U"\t\n"};
    static const std::vector<std::u32string> digits = {U"1", U"12", U"123456", U"99999", U"٣"};
    // Gap, digits and tail are joined, e.g. " " + "12" + "bis" gives " 12bis". An empty gap glues
    // the number to the term, as in "kade1-1-2-3". The digits include a non-ASCII decimal digit,
    // so \d beyond ASCII is exercised.
    return pick(gaps) + pick(digits) + pick(tails);
  }

  // Single fragments that end up next to terms. They cover punctuation, private-use characters at
  // both ends of U+E000–U+E0FF, soft hyphen, zero-width space, a lone combining acute, and letters
  // that fold to s, k or ss. A match boundary is thus tested against both word and non-word
  // neighbours.
  std::u32string junk() {
    static const std::vector<std::u32string> bits = {
        U" ",      U" ",      U".",      U",",  U"\n", U"x",      U"\u00e9", U"_", U"7",
        U"\ue000", U"\ue0ff", U"\u00ad", U"(",  U"'",  U"\u2019", U"-",      U"/", U"ß",
        U"\u1e9e", U"\u212a", U"\u017f", U"de", U"Σ",  U"\u0301", U"\u200b", U"%", U"ʼ"};
    return pick(bits);
  }

  // Builds 3 to 14 parts. kind 0–4 is a mutated listed term, with a 50% chance of a house number
  // after it. Kind 5–6 is junk, and 7–9 is a mutated random term that is seldom listed. With an
  // empty list, kinds 0–4 fall through to the junk branch.
  std::u32string text(const std::vector<std::u32string>& terms) {
    std::u32string t;
    const std::size_t parts = 3 + below(12);
    for (std::size_t i = 0; i < parts; ++i) {
      const std::size_t kind = below(10);
      if (kind < 5 && !terms.empty()) {
        t += mutate(pick(terms));
        if (chance(0.5)) t += house_number();
      } else if (kind < 7) {
        t += junk();
      } else {
        t += mutate(term());
      }
      // When no trailing junk is drawn, parts abut directly, which tests boundary checks between
      // adjacent terms.
      if (chance(0.7)) t += junk();
    }
    return t;
  }

 private:
  // One engine serves every draw, so the order of calls fixes the whole sequence; adding or
  // removing a draw changes every later list and text.
  std::mt19937 rng_;
};

// Every match of the scan that for_each_match makes, plus the anchored match
// at every position and searches over shortened ranges.
// Matches seen, and those that took a house number along, so that the
// generator is known to reach the interesting paths.
struct Seen {
  std::size_t matches = 0;
  // Incremented at most once per match, at its first \d character.
  std::size_t with_digits = 0;
};

// First walks the whole text with successive searches and demands the same start and end from both
// sides. Then, at every position p, it compares an anchored match_at and a search, each limited to
// a range ending halfway between p and the end of the text. Matches are counted into seen only
// during the first walk.
void expect_same(const TermMatcher& fast, const Regex& ref, std::u32string_view t,
                 const std::string& where, Seen* seen = nullptr) {
  std::size_t pos = 0;
  // <= so a search starting at the very end of the text is compared too.
  while (pos <= t.size()) {
    const auto a = fast.search(t, pos);
    const auto b = ref.search(t, pos);
    ASSERT_EQ(a.has_value(), b.has_value())
        << where << " search at " << pos << " in «" << show(t) << "»";
    // When both sides report no match, the walk is over.
    if (!a) break;
    ASSERT_EQ(a->start, b->start) << where << " in «" << show(t) << "»";
    ASSERT_EQ(a->end, b->end) << where << " at " << a->start << " in «" << show(t) << "»";
    if (seen) {
      ++seen->matches;
      for (std::size_t i = a->start; i < a->end; ++i)
        if (is_regex_digit(t[i])) {
          ++seen->with_digits;
          break;
        }
    }
    // Stepping one past an empty match keeps the loop from retrying the same position forever.
    pos = a->end > a->start ? a->end : a->start + 1;
  }
  for (std::size_t p = 0; p <= t.size(); ++p) {
    // For a 10-character text and p = 4, endpos = 4 + 6 / 2 = 7. At p equal to the size, endpos is
    // p, leaving an empty range.
    const std::size_t endpos = p + (t.size() - p) / 2;
    const auto a = fast.match_at(t, p, endpos);
    const auto b = ref.match_at(t, p, endpos);
    ASSERT_EQ(a.has_value(), b.has_value())
        << where << " match_at " << p << " in «" << show(t) << "»";
    // For the anchored match only the end is compared.
    if (a) {
      ASSERT_EQ(a->end, b->end) << where << " match_at " << p << " in «" << show(t) << "»";
    }
    // The range search must also agree when a word is cut by endpos.
    const auto c = fast.search(t, p, endpos);
    const auto d = ref.search(t, p, endpos);
    ASSERT_EQ(c.has_value(), d.has_value())
        << where << " range search " << p << " in «" << show(t) << "»";
    if (c) {
      ASSERT_EQ(c->start, d->start) << where;
      ASSERT_EQ(c->end, d->end) << where << " range search " << p << " in «" << show(t) << "»";
    }
  }
}

TEST(TermTrieDifferential, FlexibleTermsWithHouseNumbersMatchAsTheirPattern) {
  Gen g(20240611);
  Seen seen;
  // Builds 250 lists of 1 to 8 random terms, each flagged for house numbers with probability 0.5.
  // Every list is compiled both into the trie and into the caseless reference alternation, then
  // tested on twenty texts drawn from the same written terms.
  for (int list = 0; list < 250; ++list) {
    std::vector<FlexibleTerm> terms;
    std::vector<std::u32string> written;
    const std::size_t n = 1 + g.below(8);
    for (std::size_t i = 0; i < n; ++i) {
      written.push_back(g.term());
      // Any priority order, not only longest first; house numbers on any term.
      terms.push_back({term_key(written.back()), g.chance(0.5)});
    }
    const auto fast = build_flexible_matcher(terms);
    const Regex ref(flexible_alternation_regex(terms, true), Regex::Case::Insensitive);
    // The trie must report the very pattern string the regex was compiled from, so the comparison
    // is against the alternation it was built for.
    ASSERT_EQ(fast->reference_regex(), ref.pattern());
    for (int k = 0; k < 20; ++k) {
      const std::u32string t = g.text(written);
      expect_same(*fast, ref, t, "list " + std::to_string(list), &seen);
      // HasFatalFailure turns true once an ASSERT inside expect_same has failed. Returning then
      // stops at the first disagreement instead of repeating it for every later text.
      if (HasFatalFailure()) return;
    }
  }
  // Lower bounds on the counts show the generator reaches matches, and matches carrying a house
  // number, so passing cannot come from texts that never match.
  EXPECT_GT(seen.matches, 5000U);
  EXPECT_GT(seen.with_digits, 1000U);
}

TEST(TermTrieDifferential, LocationMatcherMatchesItsPattern) {
  Gen g(7);
  // Each list of 1 to 6 random lines goes both to the location builder and to
  // location_pattern_regex. The builder must return a matcher for these nonempty lines.
  for (int list = 0; list < 150; ++list) {
    std::vector<std::u32string> lines;
    const std::size_t n = 1 + g.below(6);
    for (std::size_t i = 0; i < n; ++i) lines.push_back(g.term());
    const auto fast = build_namen_pattern_from_lines(lines);
    ASSERT_NE(fast, nullptr);
    const Regex ref(location_pattern_regex(lines), Regex::Case::Insensitive);
    for (int k = 0; k < 20; ++k) {
      expect_same(*fast, ref, g.text(lines), "location list " + std::to_string(list));
      if (HasFatalFailure()) return;
    }
  }
}

TEST(TermTrieDifferential, WhitelistTermsMatchAsTheirPattern) {
  Gen g(99);
  Seen seen;
  // Half of the dashes in each term become spaces, and 30% of terms are listed in mutated form.
  // The list itself thus carries odd separators, case forms and dropped characters. Texts are
  // generated from these listed spellings.
  for (int list = 0; list < 200; ++list) {
    std::vector<std::u32string> terms;
    const std::size_t n = 1 + g.below(6);
    for (std::size_t i = 0; i < n; ++i) {
      std::u32string t = g.term();
      for (char32_t& c : t)
        if (c == U'-' && g.chance(0.5)) c = U' ';
      terms.push_back(g.chance(0.3) ? g.mutate(t) : t);
    }
    const auto fast = build_whitelist_matcher(terms);
    const Regex ref(whitelist_regex(terms), Regex::Case::Insensitive);
    for (int k = 0; k < 20; ++k) {
      expect_same(*fast, ref, g.text(terms), "whitelist " + std::to_string(list), &seen);
      if (HasFatalFailure()) return;
    }
  }
  EXPECT_GT(seen.matches, 3000U);
}

// A search tries the walk only at words that spell the first word of some
// term; these shapes are where that test could wrongly rule a start out.
TEST(TermTrieDifferential, FirstWordFilterRulesOutNoMatch) {
  // A named case: the terms as written and texts to check against both the flexible and the
  // whitelist matcher.
  struct Row {
    const char* name;
    std::vector<std::u32string> written;
    std::vector<std::u32string> texts;
  };
  const std::vector<Row> rows = {
      {"many terms, the text's words mostly not their first words",
       {U"Jan de Vries", U"Anna Smit", U"de Boer", U"Pieter", U"van der Berg"},
       {U"De heer Jan de Vries en mevrouw Smit-Boer bij de Boer; Pieters moeder. Anna Smit!",
        U"jan de vriesje, van der berg en VAN DER BERG 12a"}},
      {"a term opening with an apostrophe or a dash",
       {U"'t Hart", U"-West", U"’s-Gravendijk"},
       {U"bij 't Hart en ’t hart, -West, 's-Gravendijk en ‘s Gravendijk"}},
      {"a combining mark that folds to a letter (no word character itself)",
       {U"ιota", U"aιb", U"ι"},
       {U"ͅota ΙOTA aͅb AΙB ͅ xͅ ιι ιota"}},
      {"full folding in the key, simple folding in the text",
       {U"Groß", U"Straße 1"},
       {U"GROSS gross Groẞ groß STRASSE straße 1"}},
      {"words at the edge of a shortened range",
       {U"ab cd", U"ab"},
       {U"ab cd ab cdab ab", U"xab abK ab"}},
  };
  for (const Row& r : rows) {
    std::vector<FlexibleTerm> terms;
    // Only terms ending in '1' get the house-number flag; among these rows that is just "Straße
    // 1".
    for (const auto& w : r.written) terms.push_back({term_key(w), w.back() == U'1'});
    const auto fast = build_flexible_matcher(terms);
    const Regex ref(flexible_alternation_regex(terms, true), Regex::Case::Insensitive);
    // The same written terms also go, unkeyed, to the whitelist builder, so its start filter is
    // checked on the same texts.
    const auto whitelist = build_whitelist_matcher(r.written);
    const Regex whitelist_ref(whitelist_regex(r.written), Regex::Case::Insensitive);
    for (const auto& t : r.texts) {
      expect_same(*fast, ref, t, r.name);
      expect_same(*whitelist, whitelist_ref, t, std::string(r.name) + " (whitelist)");
      if (HasFatalFailure()) return;
    }
  }
}

// Fixed expectations for the first match of a search over the whole text. A row with "ab" listed
// before "ab cd" expects 0..2 on "ab cd", so list order, not length, picks the alternative.
TEST(TermTrie, PriorityAndBoundaryCases) {
  struct Row {
    const char* name;
    std::vector<FlexibleTerm> terms;
    std::u32string text;
    std::size_t start, end;  // npos: no match
  };
  // Used in both start and end of a row to expect no match at all.
  const std::size_t none = TermMatcher::npos;
  const std::vector<Row> rows = {
      {"first alternative wins, not the longest",
       {{U"ab", false}, {U"ab cd", false}},
       U"ab cd",
       0,
       2},
      {"shorter alternative when the longer leaves a word char",
       {{U"ab cd", false}, {U"ab", false}},
       U"ab cde",
       0,
       2},
      {"no start after a word character", {{U"ab", false}}, U"xab ab", 4, 6},
      {"private use characters are no word characters", {{U"ab", false}}, U"\ue000ab\ue0ff", 1, 3},
      {"key with sharp s only matches ss", {{term_key(U"Groß"), false}}, U"groß GROSS", 5, 10},
      {"capital sharp s is not ss", {{U"ss", false}}, U"\u1e9e", none, none},
      {"kelvin sign matches k", {{U"kade", false}}, U"\u212aADE", 0, 4},
      {"house number gives way to a word character",
       {{U"kerkplein", true}},
       U"Kerkplein 123456",
       0,
       9},
      {"house number range stops at three parts",
       {{U"kerkplein", true}},
       U"Kerkplein 1-2-3",
       0,
       13},
      {"house number letter suffix", {{U"dorpsstraat", true}}, U"Dorpsstraat 12bis", 0, 11},
      {"house number capital after a space", {{U"dorpsstraat", true}}, U"DORPSSTRAAT 3 B", 0, 15},
      {"house number small letter after a space",
       {{U"kerkplein", true}},
       U"Kerkplein 12 a.",
       0,
       12},
      {"house number suffix with long s", {{U"kerkplein", true}}, U"Kerkplein 7-\u017f", 0, 13},
      {"separator run with a line break",
       {{U"zuiderpark west", false}},
       U"Zuiderpark\r\n West",
       0,
       17},
      {"em dash is no separator",
       {{U"zuiderpark west", false}},
       U"Zuiderpark\u2014West",
       none,
       none},
  };
  for (const Row& r : rows) {
    // Only the first match is checked.
    const auto m = build_flexible_matcher(r.terms)->search(r.text);
    if (r.start == none) {
      EXPECT_FALSE(m.has_value()) << r.name;
      continue;
    }
    ASSERT_TRUE(m.has_value()) << r.name;
    EXPECT_EQ(m->start, r.start) << r.name;
    EXPECT_EQ(m->end, r.end) << r.name;
  }
}

TEST(TermTrie, EmptyTermsAreDroppedAndAnEmptyListFindsNothing) {
  // Of three terms, a key of dashes only and an empty key with the house-number flag are dropped,
  // leaving "ab" as the single term.
  const auto trie = build_flexible_matcher({{U"--", false}, {U"ab", false}, {U"", true}});
  ASSERT_EQ(trie->terms().size(), 1U);
  EXPECT_TRUE(trie->search(U"ab").has_value());
  // A whitelist of only whitespace and the empty string finds nothing, not even an empty match.
  EXPECT_FALSE(build_whitelist_matcher({U"  ", U""})->search(U"ab  ").has_value());
}

}  // namespace
}  // namespace engine
