// The keys that name the kinds of the user's extra lists.
//
// A key names a person list or a location list; it is compared after
// trimming surrounding whitespace and full Unicode case folding, so
// " Patiënt " and "PATIËNT" both name a person list.
#pragma once

#include <array>
#include <string_view>

namespace engine {

inline constexpr std::array<std::u32string_view, 6> PERSON_KEYS = {
    U"patiënt", U"patient", U"persons", U"persoon", U"employee", U"medewerker"};
inline constexpr std::array<std::u32string_view, 4> LOCATION_KEYS = {U"locatie", U"locaties",
                                                                     U"location", U"locations"};

// Whether `key` (trimmed and case-folded) is one of PERSON_KEYS.
bool is_person_key(std::u32string_view key);
// Whether `key` (trimmed and case-folded) is one of LOCATION_KEYS.
bool is_location_key(std::u32string_view key);

}  // namespace engine
