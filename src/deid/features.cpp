// The features that need the whole text; the others are set per token by
// Scan::prepare. See features.h.
#include "deid/features.h"

#include <algorithm>

#include "deid/scan.h"

namespace deid {

namespace {

bool blank_line_before(const Scan& s, std::size_t i) {
  if (i == 0 || !s.toks[i].newline_before) return false;
  const std::u32string_view gap =
      s.text.substr(s.toks[i - 1].end, s.toks[i].start - s.toks[i - 1].end);
  return std::count(gap.begin(), gap.end(), U'\n') >= 2;
}

}  // namespace

// trait::ENGLISH: a block between blank lines with at least three English
// function words and more of them than Dutch ones is English; so is every
// block of a text that is English as a whole.
void mark_english(Scan& s) {
  const std::size_t n = s.size();
  std::size_t english = 0, dutch = 0, all_english = 0, all_dutch = 0;
  std::size_t block = 0;
  std::vector<std::pair<std::size_t, std::size_t>> blocks;  // [start, end) of English blocks
  const auto close = [&](std::size_t end) {
    if (english >= 3 && english > dutch) blocks.emplace_back(block, end);
    all_english += english;
    all_dutch += dutch;
    english = dutch = 0;
    block = end;
  };
  for (std::size_t i = s.next(0, cls::WORD); i < n; i = s.next(i + 1, cls::WORD)) {
    if (blank_line_before(s, i)) close(i);
    const Tok& t = s.toks[i];
    const std::uint32_t w = s.feats[i].words;
    if (t.size() > 6 || t.shape == Shape::Upper || !(w & (word::EN_FUNCTION | word::NL_FUNCTION)))
      continue;
    if (w & word::NL_FUNCTION) {
      ++dutch;
    } else {
      ++english;
    }
  }
  close(n);
  // A text in English as a whole is English in its short blocks too.
  if (all_english >= 4 && all_english > all_dutch) blocks.assign(1, {0, n});
  for (const auto& [a, b] : blocks) {
    for (std::size_t i = a; i < b; ++i) s.feats[i].traits |= trait::ENGLISH;
  }
}

}  // namespace deid
