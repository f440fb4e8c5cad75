// Temporary stand-ins until the extra-list code lands: no lists, no whitelist.
#include "engine/extra_lists.h"
#include "engine/list_matching.h"

namespace engine {

// Whatever the arguments, these return an empty pattern list, an empty term set and a null
// whitelist pattern.
ExtraPatterns build_extra_name_patterns(const ExtraListsConfig&) { return {}; }
ExtraPatterns build_extra_patterns(const std::optional<std::filesystem::path>&, const ListPaths&) {
  return {};
}
std::set<std::u32string> extra_list_terms(const ExtraListsConfig&) { return {}; }
std::shared_ptr<const TermMatcher> build_whitelist_pattern(const std::optional<std::filesystem::path>&,
                                                           const std::set<std::u32string>*) {
  return nullptr;
}
// The text comes back as a copy, unchanged. Patterns, context, order and street spans are all
// ignored.
std::u32string vervang_gemiste_namen_multi_any(std::u32string_view text, const ExtraPatterns&,
                                               ExtraNamesContext&, const std::vector<std::u32string>&,
                                               const std::vector<Span>&) {
  return std::u32string(text);
}

}  // namespace engine
