// The features that need the whole text; the others are set per token by
// Scan::prepare. See features.h.
#include "deid/features.h"

#include "deid/scan.h"

namespace deid {

void EnglishBlocks::close(std::size_t end) {
  if (english_ >= 3 && english_ > dutch_) blocks_.emplace_back(block_, end);
  all_english_ += english_;
  all_dutch_ += dutch_;
  english_ = dutch_ = 0;
  block_ = end;
}

void EnglishBlocks::finish(Scan& s) {
  const std::size_t n = s.size();
  close(n);
  // A text in English as a whole is English in its short blocks too.
  if (all_english_ >= 4 && all_english_ > all_dutch_) blocks_.assign(1, {0, n});
  for (const auto& [a, b] : blocks_) {
    for (std::size_t i = a; i < b; ++i) s.feats[i].traits |= trait::ENGLISH;
  }
}

}  // namespace deid
