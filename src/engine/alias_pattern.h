// Alias-aware person patterns: one matcher that finds every listed person by
// full name and, where safe, by first or last name alone, with the aliases
// that map each hit to one canonical person.
//
// `pattern` matches exactly as "(?<!\w)(?:" + the flexible term patterns of
// the alias keys, longest first, joined by "|" + ")(?!\w)" compiled
// case-insensitively would (it is a TermTrie; its terms() are the alias keys
// in pattern order). A pattern is built and completed (set_common_words) by
// one thread, then only read. The builders throw what reading the list file
// throws (see read_lines_smart) and ListBuildCancelled.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/list_terms.h"
#include "engine/term_matcher.h"

namespace engine {

using CommonWordTest = std::function<bool(std::u32string_view)>;

// The alias keys of a person list and what each stands for, in one arena of
// text and flat arrays: a 100,000-name list holds about 300,000 aliases.
class NameAliasPattern {
 public:
  enum Flag : std::uint8_t {
    AMBIGUOUS = 1,         // stands for more than one person (its canonical text is the key)
    CAPITALIZED_ONLY = 2,  // counts only with a capital in a core word
    FIRST_NAME = 4,        // the given names of some listed person
    COMMON = 8,            // an everyday word: not at a sentence start (set_common_words)
  };
  struct Alias {
    std::uint32_t key_at = 0;
    std::uint32_t key_size = 0;
    std::uint32_t canonical_at = 0;
    std::uint32_t canonical_size = 0;
    std::uint8_t flags = 0;
  };

  std::shared_ptr<const TermMatcher> pattern;

  // The alias of a term key, or nullptr.
  [[nodiscard]] const Alias* find(std::u32string_view key) const;
  [[nodiscard]] std::u32string_view key(const Alias& a) const {
    return std::u32string_view(text_).substr(a.key_at, a.key_size);
  }
  // The person an alias stands for: the smallest written full name among
  // its persons, or the key itself when it is ambiguous.
  [[nodiscard]] std::u32string_view canonical(const Alias& a) const {
    return std::u32string_view(text_).substr(a.canonical_at, a.canonical_size);
  }
  // The aliases in pattern order (longest key first).
  [[nodiscard]] const std::vector<Alias>& aliases() const { return aliases_; }
  // The keys of the aliases that have every bit of `flags`.
  [[nodiscard]] std::set<std::u32string> keys_with(std::uint8_t flags) const;

  // Sets COMMON on the one-word capitalized-only aliases that are one of the
  // 42 everyday words or, unless they are given names, pass the test.
  void set_common_words(const CommonWordTest& is_common_word);

 private:
  friend class AliasPatternBuilder;
  std::u32string text_;               // keys and canonical names
  std::vector<Alias> aliases_;        // pattern order
  std::vector<std::uint32_t> slots_;  // hash slots: alias index + 1, 0 when free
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
// results. `stop` is asked every few thousand names (ListBuildCancelled).
std::shared_ptr<NameAliasPattern> build_name_alias_pattern_from_names(
    const std::vector<std::u32string>& names, bool include_first = true, bool include_last = true,
    bool include_full = true, bool unique_only = true, std::size_t min_alias_len = 3,
    const StopCheck& stop = {});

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
