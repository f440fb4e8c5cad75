/*
 * Decides whether a list key names a person list or a location list by trimming and case-folding
 * it, then looking it up among the fixed keys.
 */
#include "engine/list_kinds.h"

#include <algorithm>
#include <string>

#include "text/unicode.h"

namespace engine {
namespace {

template <std::size_t N>
bool folded_in(std::u32string_view key, const std::array<std::u32string_view, N>& keys) {
  const std::u32string folded = text::casefold(text::trim(key));
  return std::find(keys.begin(), keys.end(), std::u32string_view(folded)) != keys.end();
}

}  // namespace

bool is_person_key(std::u32string_view key) { return folded_in(key, PERSON_KEYS); }
bool is_location_key(std::u32string_view key) { return folded_in(key, LOCATION_KEYS); }

}  // namespace engine
