// Overlap resolution against the plain form of its rule: one greedy pass
// over all candidates, longest first, then the higher priority, then the
// earlier start, then the first found. The real code settles each cluster of
// overlapping candidates on its own; on random candidates the two must agree.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "deid/resolve.h"

namespace {

using deid::Annotation;
using deid::Candidate;
using deid::Tag;

// The rule as written, without clusters, packed keys or bit ranges.
std::vector<Annotation> reference(std::u32string_view text,
                                  const std::vector<Candidate>& candidates) {
  std::vector<std::size_t> order(candidates.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) {
    const Candidate& a = candidates[x];
    const Candidate& b = candidates[y];
    if (a.end - a.start != b.end - b.start) return a.end - a.start > b.end - b.start;
    if (a.priority != b.priority) return a.priority > b.priority;
    return a.start < b.start;
  });
  std::vector<bool> taken(text.size(), false);
  std::vector<Candidate> chosen;
  for (std::size_t i : order) {
    const Candidate& c = candidates[i];
    bool free = true;
    for (std::size_t p = c.start; p < c.end; ++p) free = free && !taken[p];
    if (!free) continue;
    for (std::size_t p = c.start; p < c.end; ++p) taken[p] = true;
    chosen.push_back(c);
  }
  std::sort(chosen.begin(), chosen.end(),
            [](const Candidate& a, const Candidate& b) { return a.start < b.start; });
  std::vector<Candidate> merged;
  for (const Candidate& c : chosen) {
    // Names that touch (a gap of at most three spaces or hyphens) are one name.
    if (!merged.empty() && merged.back().tag == Tag::Persoon && c.tag == Tag::Persoon) {
      const std::u32string_view gap = text.substr(merged.back().end, c.start - merged.back().end);
      if (gap.size() <= 3 && gap.find_first_not_of(U" -") == std::u32string_view::npos) {
        merged.back().end = c.end;
        continue;
      }
    }
    merged.push_back(c);
  }
  std::vector<Annotation> out;
  for (const Candidate& c : merged) {
    out.push_back(Annotation{std::u32string(deid::tag_name(c.tag)),
                             std::u32string(text.substr(c.start, c.end - c.start)), c.start,
                             c.end});
  }
  return out;
}

TEST(Resolve, AgreesWithTheGreedyRuleOnRandomCandidates) {
  // Letters only, so that trimming whitespace never changes a candidate.
  std::u32string text;
  for (std::size_t i = 0; i < 400; ++i) text.push_back(static_cast<char32_t>(U'a' + i % 26));
  const Tag tags[] = {Tag::Persoon, Tag::Locatie, Tag::Datum};
  std::mt19937 rng(20261215);
  for (int round = 0; round < 2000; ++round) {
    const std::size_t count = rng() % 40;
    // Short texts crowd the candidates into clusters; long ones spread them.
    const std::size_t span = 8 + rng() % (round % 2 == 0 ? 40 : 392);
    std::vector<Candidate> cs;
    for (std::size_t k = 0; k < count; ++k) {
      const std::size_t start = rng() % span;
      const std::size_t end = std::min(span, start + 1 + rng() % 12);
      cs.push_back(Candidate{start, end, tags[rng() % 3], static_cast<int>(rng() % 4)});
    }
    const std::u32string_view t = std::u32string_view(text).substr(0, span);
    ASSERT_EQ(deid::resolve(t, cs), reference(t, cs)) << "round " << round;
  }
}

TEST(Resolve, ProtectedCharactersEndACandidate) {
  const std::u32string text = U"Jan\uE001\uE002 Jansen";
  const std::vector<Annotation> out =
      deid::resolve(text, {Candidate{0, text.size(), Tag::Persoon, 1}});
  ASSERT_EQ(out.size(), 1U);
  EXPECT_EQ(out[0].text, U"Jan");
  EXPECT_TRUE(deid::resolve(text, {Candidate{3, 5, Tag::Persoon, 1}}).empty());
}

}  // namespace
