// The run-wide registry of list pseudonyms.
#include <algorithm>
#include <string>

#include "engine/list_kinds.h"
#include "engine/list_matching.h"
#include "engine/list_terms.h"
#include "engine/list_windows.h"
#include "text/unicode.h"

namespace engine {
namespace {

// "<", the type in upper case, "_", the number with at least three digits, ">".
std::u32string format_pseudonym(std::u32string_view type, std::size_t number) {
  std::u32string digits;
  for (std::size_t n = number; n > 0; n /= 10)
    digits.push_back(U'0' + static_cast<char32_t>(n % 10));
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

ExtraNamesContext::TypeSlot& ExtraNamesContext::slot(std::u32string_view entity_type) {
  for (TypeSlot& known : slots_) {
    if (known.given == entity_type) return known;
  }
  std::u32string type = normalize_type(entity_type);
  auto occ = std::find_if(occurrences_.begin(), occurrences_.end(),
                          [&](const auto& entry) { return entry.first == type; });
  if (occ == occurrences_.end()) occ = occurrences_.emplace(occurrences_.end(), type, 0);
  KeyMap* keys = &mapping_[type];
  std::size_t* counter = &counters_[type];
  const auto index = static_cast<std::size_t>(occ - occurrences_.begin());
  return slots_.emplace_back(
      TypeSlot{std::u32string(entity_type), std::move(type), keys, counter, index});
}

std::u32string ExtraNamesContext::pseudonym_for(std::u32string_view entity_type,
                                                std::u32string_view text) {
  return pseudonym_ref(entity_type, text);
}

const std::u32string& ExtraNamesContext::pseudonym_ref(std::u32string_view entity_type,
                                                       std::u32string_view text) {
  TypeSlot& type = slot(entity_type);
  ++occurrences_[type.occurrence].second;
  term_key_into(text, key_buffer_);
  const auto known = type.keys->find(key_buffer_);
  if (known != type.keys->end()) return known->second;
  const std::size_t number = ++*type.counter;
  return type.keys->emplace(key_buffer_, format_pseudonym(type.type, number)).first->second;
}

}  // namespace engine
