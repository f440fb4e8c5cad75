// The per-token features pass; see features.h.
#include "deid/features.h"

#include <algorithm>

#include "deid/fold.h"
#include "deid/scan.h"

namespace deid {

namespace {

bool blank_line_before(const Scan& s, std::size_t i) {
  if (i == 0 || !s.toks[i].newline_before) return false;
  const std::u32string_view gap =
      s.text.substr(s.toks[i - 1].end, s.toks[i].start - s.toks[i - 1].end);
  return std::count(gap.begin(), gap.end(), U'\n') >= 2;
}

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

}  // namespace

void compute_features(Scan& s) {
  const std::size_t n = s.size();
  // ASCII tokens fold in place in a copy of the text, at their own offsets;
  // the few others go to wide_folds.
  s.folds.assign(s.text);
  s.wide_folds.clear();
  for (std::size_t i = 0; i < n; ++i) {
    const Tok& t = s.toks[i];
    TokFeat& f = s.feats[i];
    if (t.ascii || t.kind == TokenKind::Protected) {
      f.fold_at = t.start;
      f.fold_len = static_cast<std::uint32_t>(t.size());
      if (t.shape == Shape::Capitalized || t.shape == Shape::Upper || t.shape == Shape::Mixed) {
        for (std::size_t k = t.start; k < t.end; ++k) {
          if (s.folds[k] >= U'A' && s.folds[k] <= U'Z') s.folds[k] += 32;
        }
      }
    } else {
      f.own_fold = true;
      f.fold_at = s.wide_folds.size();
      fold_word_into(s.tok_text(i), s.scratch_fold);
      s.wide_folds += s.scratch_fold;
      f.fold_len = static_cast<std::uint32_t>(s.scratch_fold.size());
    }
    if (t.kind == TokenKind::Protected) continue;
    std::uint16_t tr = 0;
    if (i == 0 || t.newline_before) tr |= trait::LINE_START;
    const char32_t c = s.text[t.start];
    const bool digit_first = t.is_alnum() && c >= U'0' && c <= U'9';
    if (digit_first) tr |= trait::DIGIT_FIRST;
    if (t.kind == TokenKind::Word && !digit_first &&
        (t.shape == Shape::Capitalized || (t.shape == Shape::Upper && t.size() >= 2) ||
         t.shape == Shape::Mixed))
      tr |= trait::CAP;
    f.traits = tr;
  }
  mark_english(s);
}

}  // namespace deid
