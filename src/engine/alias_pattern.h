// Alias-aware person patterns: one matcher that finds every listed person by
// full name and, where safe, by first or last name alone, with the sets that
// map each hit to one canonical person.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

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

}  // namespace engine
