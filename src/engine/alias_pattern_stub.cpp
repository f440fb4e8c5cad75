// Temporary stand-in until the alias patterns land.
#include "engine/alias_pattern.h"

namespace engine {

void NameAliasPattern::set_common_words(const CommonWordTest&) {}
const std::set<std::u32string>& common_words_set() {
  static const std::set<std::u32string> words;
  return words;
}

}  // namespace engine
