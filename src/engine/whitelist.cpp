// The whitelist pattern: every usable whitelist line as a whole-word term,
// the first spelling of a term winning and the longest term first.
#include <algorithm>
#include <unordered_set>

#include "engine/extra_lists.h"
#include "engine/list_terms.h"
#include "engine/term_trie.h"
#include "io/text_io.h"
#include "text/lines.h"
#include "text/unicode.h"

namespace engine {

// Lines are numbered from 1 for check_list_line, since number is incremented before each call;
// poll.tick runs once per line, so a long file can be stopped between lines.
std::shared_ptr<const TermMatcher> build_whitelist_pattern(
    const std::optional<std::filesystem::path>& path, const std::set<std::u32string>* exclude,
    const StopCheck& stop) {
  // No path, or an empty one, gives no matcher at all; the same happens at the end when every line
  // was blank or skipped.
  if (!path || path->empty()) return nullptr;
  const std::u32string content = io::read_text_smart(*path);
  const bool excluding = exclude != nullptr && !exclude->empty();
  std::unordered_set<std::u32string> folds;
  std::vector<std::u32string> terms;
  StopPoll poll(stop);
  std::uint64_t number = 0;
  for (const std::u32string_view raw : text::split_lines(content)) {
    poll.tick();
    check_list_line(raw, *path, ++number);
    std::u32string line = clean_list_line(raw);
    if (line.empty()) continue;
    if (excluding && exclude->count(term_key(line)) != 0) continue;
    // Duplicates compare by casefold, so only the first spelling in file order is kept; exclusion
    // compares by term_key instead.
    if (!folds.insert(text::casefold(line)).second) continue;
    terms.push_back(std::move(line));
  }
  if (terms.empty()) return nullptr;
  // The stable sort puts longer terms first and keeps file order among equal lengths, so "Kade
  // Noord" comes before "Kade" and wins where both start.
  std::stable_sort(
      terms.begin(), terms.end(),
      [](const std::u32string& a, const std::u32string& b) { return a.size() > b.size(); });
  return build_whitelist_matcher(terms, stop);
}

}  // namespace engine
