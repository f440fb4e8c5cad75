// Alias-aware person patterns: one matcher that finds every listed person by
// full name and, where safe, by first or last name alone, with the sets that
// map each hit to one canonical person.
//
// `pattern` matches exactly as "(?<!\w)(?:" + the flexible term patterns of
// the alias keys, longest first, joined by "|" + ")(?!\w)" compiled
// case-insensitively would (it is a TermTrie; its terms() are the alias keys
// in pattern order). A pattern is built and completed (set_common_words) by
// one thread, then only read. The builders throw only what reading the list
// file throws (see read_lines_smart).
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/term_matcher.h"

namespace engine {

using CommonWordTest = std::function<bool(std::u32string_view)>;

struct NameAliasPattern {
  std::shared_ptr<const TermMatcher> pattern;
  std::map<std::u32string, std::u32string> alias_to_canonical;
  std::set<std::u32string> ambiguous_aliases;
  std::set<std::u32string> capitalized_only;
  std::set<std::u32string> common_words;
  std::set<std::u32string> first_names;

  // Fills common_words from capitalized_only with COMMON_WORDS and the test.
  void set_common_words(const CommonWordTest& is_common_word);
};

// The 42 everyday words that never count as a one-word name at a sentence start.
const std::set<std::u32string>& common_words_set();

// The alias pattern of the person list at `pad`, or nullptr when the file is
// missing, empty or gives no alias.
std::shared_ptr<NameAliasPattern> build_name_alias_pattern(
    const std::optional<std::filesystem::path>& pad, bool include_first = true,
    bool include_last = true, bool include_full = true, bool unique_only = true,
    std::size_t min_alias_len = 3);

// The alias pattern of raw full names in list order, or nullptr when no alias
// results.
std::shared_ptr<NameAliasPattern> build_name_alias_pattern_from_names(
    const std::vector<std::u32string>& names, bool include_first = true, bool include_last = true,
    bool include_full = true, bool unique_only = true, std::size_t min_alias_len = 3);

// Whether some core word of `raw` begins with an uppercase letter.
bool has_capitalized_core(std::u32string_view raw);

namespace detail {
// Term key to the set of the given texts with that key.
std::map<std::u32string, std::set<std::u32string>> group_by_key(
    const std::vector<std::u32string>& values);
// The words of `name` (split at separator runs) without one-word
// tussenvoegsels, in order.
std::vector<std::u32string> core_words(std::u32string_view name);
}  // namespace detail

}  // namespace engine
