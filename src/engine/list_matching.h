// One-pass matching of all extra lists in a chunk, with list pseudonyms such
// as <PERSOON_001> that stay the same for the same person during a run.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/extra_lists.h"

namespace engine {

using Span = std::pair<std::size_t, std::size_t>;

class ExtraNamesContext {
 public:
  // "persoon" for empty or person keys, "locatie" for location keys,
  // otherwise the trimmed case fold.
  static std::u32string normalize_type(std::u32string_view entity_type);
  // The list pseudonym of `text` under `entity_type`; counts one occurrence.
  std::u32string pseudonym_for(std::u32string_view entity_type, std::u32string_view text);

  // Normalised type to the number of hits replaced, in order of first hit.
  [[nodiscard]] const std::vector<std::pair<std::u32string, std::size_t>>& occurrences() const {
    return occurrences_;
  }

 private:
  std::map<std::u32string, std::size_t> counters_;
  std::map<std::u32string, std::map<std::u32string, std::u32string>> mapping_;
  std::vector<std::pair<std::u32string, std::size_t>> occurrences_;
};

// Replaces every accepted list hit in `text` by its list pseudonym.
std::u32string vervang_gemiste_namen_multi_any(std::u32string_view text,
                                               const ExtraPatterns& patterns_by_type,
                                               ExtraNamesContext& ctx,
                                               const std::vector<std::u32string>& order,
                                               const std::vector<Span>& street_spans);

}  // namespace engine
