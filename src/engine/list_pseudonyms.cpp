// The run-wide registry of list pseudonyms.
#include <algorithm>
#include <string>

#include "engine/list_kinds.h"
#include "engine/list_matching.h"
#include "engine/list_terms.h"
#include "text/unicode.h"

namespace engine {
namespace {

// "<", the type in upper case, "_", the number with at least three digits, ">".
std::u32string format_pseudonym(std::u32string_view type, std::size_t number) {
  std::u32string digits;
  for (std::size_t n = number; n > 0; n /= 10) digits.push_back(U'0' + static_cast<char32_t>(n % 10));
  while (digits.size() < 3) digits.push_back(U'0');
  std::reverse(digits.begin(), digits.end());
  std::u32string out = U"<";
  out += text::to_upper(type);
  out += U'_';
  out += digits;
  out += U'>';
  return out;
}

}  // namespace

std::u32string ExtraNamesContext::normalize_type(std::u32string_view entity_type) {
  const std::u32string_view trimmed = text::trim(entity_type);
  if (trimmed.empty()) return U"persoon";
  if (is_person_key(trimmed)) return U"persoon";
  if (is_location_key(trimmed)) return U"locatie";
  return text::casefold(trimmed);
}

std::u32string ExtraNamesContext::pseudonym_for(std::u32string_view entity_type,
                                                std::u32string_view text) {
  const std::u32string type = normalize_type(entity_type);
  auto occ = std::find_if(occurrences_.begin(), occurrences_.end(),
                          [&](const auto& entry) { return entry.first == type; });
  if (occ == occurrences_.end()) {
    occurrences_.emplace_back(type, 0);
    occ = std::prev(occurrences_.end());
  }
  ++occ->second;

  auto& by_key = mapping_[type];
  std::u32string key = term_key(text);
  const auto known = by_key.find(key);
  if (known != by_key.end()) return known->second;
  const std::size_t number = ++counters_[type];
  return by_key.emplace(std::move(key), format_pseudonym(type, number)).first->second;
}

}  // namespace engine
