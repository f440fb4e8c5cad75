// The nine filter groups: the keys that switch detectors off, with the Dutch
// labels of the window's checkboxes and the run log, in their fixed order.
#pragma once

#include <array>
#include <string_view>

#include "engine/list_kinds.h"

namespace app {

struct FilterGroup {
  std::string_view key;
  std::string_view label;  // UTF-8
};

inline constexpr std::array<FilterGroup, 9> DEDUCE_FILTER_GROUPS = {{
    {"names", "Namen (persoon)"},
    {"locations", "Locaties (plaats, straat, postcode, huisnummer)"},
    {"institutions", "Instellingen (ziekenhuis / zorginstelling)"},
    {"dates", "Datums"},
    {"ages", "Leeftijden"},
    {"identifiers", "Identificatie (BSN / ID / patiëntnr)"},
    {"phone_numbers", "Telefoonnummers"},
    {"email_addresses", "E-mailadressen"},
    {"urls", "URL\u2019s / websites"},
}};

using engine::LOCATION_KEYS;
using engine::PERSON_KEYS;

}  // namespace app
