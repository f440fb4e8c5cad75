// One-pass matching of all extra lists in a chunk, with list pseudonyms such
// as <PERSOON_001> that stay the same for the same person during a run.
//
// ExtraNamesContext is the run's registry: one per stream, used by one
// thread, growing only. vervang_gemiste_namen_multi_any reads the patterns
// (built and completed before the first chunk) and never throws on its own;
// codes already in the chunk ("[TAG-n]", "<TYPE_nnn>") are left untouched.
// Offsets and spans are code points into the chunk.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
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
  // The same without a copy: the reference stays valid as long as the
  // registry does.
  const std::u32string& pseudonym_ref(std::u32string_view entity_type, std::u32string_view text);

  // Normalised type to the number of hits replaced, in order of first hit.
  [[nodiscard]] const std::vector<std::pair<std::u32string, std::size_t>>& occurrences() const {
    return occurrences_;
  }

 private:
  using KeyMap = std::unordered_map<std::u32string, std::u32string>;
  // A type as given, with what it normalises to, so a hit costs no folding.
  struct TypeSlot {
    std::u32string given;
    std::u32string type;
    KeyMap* keys;
    std::size_t* counter;
    std::size_t occurrence;  // index into occurrences_
  };
  TypeSlot& slot(std::u32string_view entity_type);

  std::vector<TypeSlot> slots_;
  std::u32string key_buffer_;
  std::map<std::u32string, std::size_t> counters_;
  std::map<std::u32string, KeyMap> mapping_;
  std::vector<std::pair<std::u32string, std::size_t>> occurrences_;
};

// Replaces every accepted list hit in `text` by its list pseudonym.
std::u32string vervang_gemiste_namen_multi_any(std::u32string_view text,
                                               const ExtraPatterns& patterns_by_type,
                                               ExtraNamesContext& ctx,
                                               const std::vector<std::u32string>& order,
                                               const std::vector<Span>& street_spans);
// The same into `out` (cleared first, its capacity kept), for a caller that
// reuses its buffer from chunk to chunk. `text` must not lie in `out`.
void vervang_gemiste_namen_multi_any_into(std::u32string_view text,
                                          const ExtraPatterns& patterns_by_type,
                                          ExtraNamesContext& ctx,
                                          const std::vector<std::u32string>& order,
                                          const std::vector<Span>& street_spans,
                                          std::u32string& out);

}  // namespace engine
