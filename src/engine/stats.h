// Replacement counts of one run.
//
// `RunStats` maps a count key to a count, in the order in which keys were
// first added. A count key is a finding's tag (U"persoon", U"locatie", ...) or,
// for list replacements, U"extra " followed by the list type. The caller
// creates the record and owns it; the pipeline only adds to it. Not
// thread-safe: one run thread owns it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "deid/library.h"

namespace engine {

class RunStats {
 public:
  using Entry = std::pair<std::u32string, std::size_t>;

  // Adds `n` to the count of `key`, creating the key (at the end of the
  // order) when it is new, even when `n` is 0.
  void add(std::u32string_view key, std::size_t n = 1);
  // Adds every count of `other`, in its order.
  void add_all(const RunStats& other);

  // The counts, in order of first addition.
  [[nodiscard]] const std::vector<Entry>& by_type() const { return by_type_; }
  // The count of `key`; 0 when absent.
  [[nodiscard]] std::size_t count(std::u32string_view key) const;
  [[nodiscard]] bool contains(std::u32string_view key) const;
  // The sum of all counts.
  [[nodiscard]] std::size_t total() const;
  [[nodiscard]] bool empty() const { return by_type_.empty(); }

  friend bool operator==(const RunStats&, const RunStats&) = default;

 private:
  std::vector<Entry> by_type_;  // few keys: a linear search beats a map
};

// The counts of the document's annotations by tag, keys in order of first
// appearance; annotations with an empty tag are not counted.
RunStats compute_stats(const deid::Document& doc);

}  // namespace engine
