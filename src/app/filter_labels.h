// The Dutch labels of the nine filter groups, for the window's checkboxes,
// the help text and the run log, in their fixed order.
#pragma once

#include <array>
#include <string_view>

#include "deid/filter_group.h"

namespace app {

struct FilterGroupLabel {
  deid::FilterGroup group;
  std::string_view label;  // UTF-8
};

inline constexpr std::array<FilterGroupLabel, 9> DEDUCE_FILTER_GROUPS = {{
    {deid::FilterGroup::Names, "Namen (persoon)"},
    {deid::FilterGroup::Locations, "Locaties (plaats, straat, postcode, huisnummer)"},
    {deid::FilterGroup::Institutions, "Instellingen (ziekenhuis / zorginstelling)"},
    {deid::FilterGroup::Dates, "Datums"},
    {deid::FilterGroup::Ages, "Leeftijden"},
    {deid::FilterGroup::Identifiers, "Identificatie (BSN / ID / patiëntnr)"},
    {deid::FilterGroup::PhoneNumbers, "Telefoonnummers"},
    {deid::FilterGroup::EmailAddresses, "E-mailadressen"},
    {deid::FilterGroup::Urls, "URL\u2019s / websites"},
}};

// The label of one group.
constexpr std::string_view filter_group_label(deid::FilterGroup group) {
  for (const auto& entry : DEDUCE_FILTER_GROUPS)
    if (entry.group == group) return entry.label;
  return {};
}

}  // namespace app
