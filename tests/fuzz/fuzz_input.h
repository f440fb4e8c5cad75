// What the library and pipeline fuzz targets share: how an input is read,
// the library on the build's lookup cache, the filter groups with the tags
// each gives, and checks that end the process when they fail.
//
// An input whose first byte is below 0x08 and that has at least two bytes
// carries options: bit 0 of the first byte and the eight bits of the second
// switch off one filter group each (GROUPS order), bits 1 and 2 of the first
// byte are the target's own options; the text is the rest. Any other input is
// text alone with every group on. Seeds are plain note texts, so the fuzzer
// starts from real notes and finds the option bytes by itself.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>

#include "deid/deidentifier.h"
#include "text/utf.h"

#ifndef CL_DEID_CACHE_DIR
#error "CL_DEID_CACHE_DIR must name the folder of the built lookup cache"
#endif

namespace fuzzing {

inline void check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "check failed: %s\n", what);
    std::abort();
  }
}

struct Group {
  deid::FilterGroup group;
  std::array<std::u32string_view, 2> tags;  // an empty view: no second tag
};

inline constexpr std::array<Group, 9> GROUPS = {{
    {deid::FilterGroup::Names, {U"persoon", U""}},
    {deid::FilterGroup::Locations, {U"locatie", U""}},
    {deid::FilterGroup::Institutions, {U"ziekenhuis", U"zorginstelling"}},
    {deid::FilterGroup::Dates, {U"datum", U""}},
    {deid::FilterGroup::Ages, {U"leeftijd", U""}},
    {deid::FilterGroup::Identifiers, {U"bsn", U"id"}},
    {deid::FilterGroup::PhoneNumbers, {U"telefoonnummer", U""}},
    {deid::FilterGroup::EmailAddresses, {U"emailadres", U""}},
    {deid::FilterGroup::Urls, {U"url", U""}},
}};

// The group that gives `tag`; nullptr for a tag no group gives.
inline const Group* group_of(std::u32string_view tag) {
  if (tag.empty()) return nullptr;
  for (const Group& g : GROUPS) {
    if (g.tags[0] == tag || g.tags[1] == tag) return &g;
  }
  return nullptr;
}

inline bool is_private_use(char32_t c) { return c >= 0xE000 && c <= 0xE0FF; }

struct Input {
  unsigned options = 0;  // bits 1 and 2 of the first byte, as 0..3
  deid::FilterGroupSet disabled;
  std::u32string text;  // the rest, decoded as UTF-8 with replacement
};

inline Input read_input(const std::uint8_t* data, std::size_t size) {
  Input in;
  std::size_t skip = 0;
  if (size >= 2 && data[0] < 0x08) {
    const unsigned mask = ((data[0] & 1U) << 8) | data[1];
    for (std::size_t g = 0; g < GROUPS.size(); ++g) {
      if ((mask >> g) & 1U) in.disabled.insert(GROUPS[g].group);
    }
    in.options = (data[0] >> 1) & 3U;
    skip = 2;
  }
  in.text =
      text::utf8_to_u32(std::string_view(reinterpret_cast<const char*>(data) + skip, size - skip));
  return in;
}

// The library on the lookup cache of this build (made by the build's
// deid_lookup_cache step), loaded once.
inline const deid::Deidentifier& library() {
  static const deid::Deidentifier* instance = [] {
    try {
      return new deid::Deidentifier(CL_DEID_CACHE_DIR);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "cannot load the lookup cache (build deid_lookup_cache first): %s\n",
                   e.what());
      std::abort();
    }
  }();
  return *instance;
}

}  // namespace fuzzing
