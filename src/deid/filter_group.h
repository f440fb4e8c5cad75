// The nine filter groups of the library: each switches a set of detectors
// off. The library owns the groups and their keys; front ends add labels.
//
// A key is the group's stable name on the command line, in tools and in
// stored preferences ("names", "phone_numbers", ...); each group also has a
// Dutch key ("namen", "telefoonnummers", ...) that parsing accepts beside
// it. `FilterGroupSet` is a
// small value set of groups; `parse_filter_groups` is the one parser of
// comma-separated keys and throws `UnknownFilterGroup` on a key it does not
// know, naming every valid key.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "text/errors.h"

namespace deid {

enum class FilterGroup : std::uint8_t {
  Names,
  Locations,
  Institutions,
  Dates,
  Ages,
  Identifiers,
  PhoneNumbers,
  EmailAddresses,
  Urls,
};

// Every group, in the fixed order of the window's checkboxes and the run log.
inline constexpr std::array<FilterGroup, 9> FILTER_GROUPS = {
    FilterGroup::Names,        FilterGroup::Locations,      FilterGroup::Institutions,
    FilterGroup::Dates,        FilterGroup::Ages,           FilterGroup::Identifiers,
    FilterGroup::PhoneNumbers, FilterGroup::EmailAddresses, FilterGroup::Urls};

// "names", "locations", "institutions", "dates", "ages", "identifiers",
// "phone_numbers", "email_addresses", "urls".
[[nodiscard]] std::string_view filter_group_key(FilterGroup group) noexcept;

// "namen", "locaties", "instellingen", "datums", "leeftijden",
// "identificatie", "telefoonnummers", "emailadressen", "urls": the Dutch key
// of each group, for Dutch command lines.
[[nodiscard]] std::string_view dutch_filter_group_key(FilterGroup group) noexcept;

// The group with exactly this key, English or Dutch; nothing for any other
// text.
[[nodiscard]] std::optional<FilterGroup> find_filter_group(std::string_view key) noexcept;

// Every key in order, joined by ", ".
[[nodiscard]] std::string filter_group_keys();
// Every Dutch key in order, joined by ", ".
[[nodiscard]] std::string dutch_filter_group_keys();

class FilterGroupSet {
 public:
  constexpr FilterGroupSet() = default;
  constexpr FilterGroupSet(std::initializer_list<FilterGroup> groups) {
    for (FilterGroup g : groups) insert(g);
  }
  [[nodiscard]] static constexpr FilterGroupSet all() {
    FilterGroupSet s;
    for (FilterGroup g : FILTER_GROUPS) s.insert(g);
    return s;
  }

  constexpr void insert(FilterGroup g) { bits_ |= bit(g); }
  constexpr void erase(FilterGroup g) { bits_ &= static_cast<std::uint16_t>(~bit(g)); }
  [[nodiscard]] constexpr bool contains(FilterGroup g) const { return (bits_ & bit(g)) != 0; }
  [[nodiscard]] constexpr bool empty() const { return bits_ == 0; }
  // The groups of `all()` that are not in this set.
  [[nodiscard]] constexpr FilterGroupSet complement() const {
    FilterGroupSet s = all();
    s.bits_ &= static_cast<std::uint16_t>(~bits_);
    return s;
  }
  friend constexpr bool operator==(FilterGroupSet, FilterGroupSet) = default;

 private:
  static constexpr std::uint16_t bit(FilterGroup g) {
    return static_cast<std::uint16_t>(1U << static_cast<unsigned>(g));
  }
  std::uint16_t bits_ = 0;
};

// A key that names no filter group. The message (Dutch, one line) quotes the
// key and lists the valid ones.
class UnknownFilterGroup : public text::Error {
 public:
  explicit UnknownFilterGroup(std::string_view key);
  [[nodiscard]] const char* kind() const noexcept override { return "UnknownFilterGroup"; }
};

// Adds the groups of a comma-separated key list ("names, dates"; spaces and
// tabs around keys and empty items are ignored) to `into`. Throws
// UnknownFilterGroup at the first unknown key; `into` then holds the keys
// before it.
void parse_filter_groups(std::string_view keys, FilterGroupSet& into);

}  // namespace deid
