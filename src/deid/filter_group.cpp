/*
 * Maps each FilterGroup to its English and Dutch key through tables indexed by the enum value,
 * finds a group from a key by a linear search over both tables, and parses comma-separated key
 * lists into a FilterGroupSet. UnknownFilterGroup builds its message from the joined English and
 * Dutch key lists.
 */
#include "deid/filter_group.h"

namespace deid {

namespace {

// Indexed by static_cast of the enum, so the entries must stay in the enum's declaration order.
constexpr std::array<std::string_view, FILTER_GROUPS.size()> KEYS = {
    "names",       "locations",     "institutions",    "dates", "ages",
    "identifiers", "phone_numbers", "email_addresses", "urls"};

// The Dutch key of each group, accepted beside the English one.
constexpr std::array<std::string_view, FILTER_GROUPS.size()> DUTCH_KEYS = {
    "namen",         "locaties",        "instellingen",  "datums", "leeftijden",
    "identificatie", "telefoonnummers", "emailadressen", "urls"};

// A string that is empty or only spaces and tabs gives an empty view; " dates\t" gives "dates".
std::string_view trimmed(std::string_view s) {
  const auto first = s.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

}  // namespace

std::string_view filter_group_key(FilterGroup group) noexcept {
  return KEYS[static_cast<std::size_t>(group)];
}

std::string_view dutch_filter_group_key(FilterGroup group) noexcept {
  return DUTCH_KEYS[static_cast<std::size_t>(group)];
}

// The match is exact and case-sensitive; "urls" appears in both tables for the same group, so the
// search returns the same result either way.
std::optional<FilterGroup> find_filter_group(std::string_view key) noexcept {
  for (FilterGroup g : FILTER_GROUPS)
    if (filter_group_key(g) == key || dutch_filter_group_key(g) == key) return g;
  return std::nullopt;
}

std::string filter_group_keys() {
  std::string out;
  for (FilterGroup g : FILTER_GROUPS) {
    if (!out.empty()) out += ", ";
    out += filter_group_key(g);
  }
  return out;
}

std::string dutch_filter_group_keys() {
  std::string out;
  for (FilterGroup g : FILTER_GROUPS) {
    if (!out.empty()) out += ", ";
    out += dutch_filter_group_key(g);
  }
  return out;
}

UnknownFilterGroup::UnknownFilterGroup(std::string_view key)
    : text::Error("Onbekende filtergroep: \"" + std::string(key) +
                  "\". Kies uit: " + filter_group_keys() +
                  " (of in het Nederlands: " + dutch_filter_group_keys() + ").") {}

void parse_filter_groups(std::string_view keys, FilterGroupSet& into) {
  std::size_t start = 0;
  // Using <= visits the item after the last comma. For "a,b" (size 3): start 0, comma 1, key "a",
  // start 2; find gives npos, clamped to 3, key "b", start 4, and the loop ends.
  while (start <= keys.size()) {
    const std::size_t comma = std::min(keys.find(',', start), keys.size());
    const std::string_view key = trimmed(keys.substr(start, comma - start));
    // Empty items such as the middle of "names,,dates", or empty input, are skipped.
    if (!key.empty()) {
      const std::optional<FilterGroup> group = find_filter_group(key);
      if (!group) throw UnknownFilterGroup(key);
      into.insert(*group);
    }
    start = comma + 1;
  }
}

}  // namespace deid
