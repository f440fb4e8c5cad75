// The named lookup structures the library offers to its callers, both views
// over the loaded LookupTable (which they do not own; it outlives them).
//
// CommonWordLookup ("whitelist"): is one word an ordinary word, stop word or
// medical term? StreetLookup ("street"): the number of words of the longest
// listed street that a word sequence begins with. Immutable; any thread.
#pragma once

#include "deid/library.h"
#include "deid/lookup_table.h"

namespace deid {

class CommonWordLookup final : public WordLookup {
 public:
  explicit CommonWordLookup(const LookupTable& table) : table_(table) {}
  [[nodiscard]] bool contains(std::u32string_view word) const override;

 private:
  const LookupTable& table_;
};

class StreetTableLookup final : public StreetLookup {
 public:
  explicit StreetTableLookup(const LookupTable& table) : table_(table) {}
  [[nodiscard]] std::size_t longest_matching_prefix(
      std::span<const std::u32string_view> words) const override;
  // From the token records of scan_tokens (tokens as the "default"
  // tokenizer cuts them), whose hashes are the folded words' own: no token
  // text is copied or folded again. `tokenizer` is not used.
  [[nodiscard]] std::vector<std::pair<std::size_t, std::size_t>> street_spans(
      std::u32string_view text, const Tokenizer& tokenizer) const override;

 private:
  const LookupTable& table_;
};

}  // namespace deid
