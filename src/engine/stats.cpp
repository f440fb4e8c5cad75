/*
 * Keeps counts per key in a vector in order of first addition, each operation scanning it
 * linearly; compute_stats fills one from a document's annotation tags.
 */
#include "engine/stats.h"

#include <algorithm>

namespace engine {

void RunStats::add(std::u32string_view key, std::size_t n) {
  auto it = std::find_if(by_type_.begin(), by_type_.end(),
                         [&](const Entry& e) { return e.first == key; });
  if (it == by_type_.end()) {
    // A new key is appended even when n is 0, so it shows in by_type() and contains().
    by_type_.emplace_back(std::u32string(key), n);
  } else {
    it->second += n;
  }
}

void RunStats::add_all(const RunStats& other) {
  for (const auto& [key, n] : other.by_type_) add(key, n);
}

std::size_t RunStats::count(std::u32string_view key) const {
  for (const auto& [k, n] : by_type_) {
    if (k == key) return n;
  }
  return 0;
}

bool RunStats::contains(std::u32string_view key) const {
  return std::any_of(by_type_.begin(), by_type_.end(),
                     [&](const Entry& e) { return e.first == key; });
}

std::size_t RunStats::total() const {
  std::size_t sum = 0;
  for (const auto& e : by_type_) sum += e.second;
  return sum;
}

RunStats compute_stats(const deid::Document& doc) {
  RunStats stats;
  // Each annotation with a non-empty tag adds one to its tag's count.
  for (const auto& a : doc.annotations) {
    if (!a.tag.empty()) stats.add(a.tag);
  }
  return stats;
}

}  // namespace engine
