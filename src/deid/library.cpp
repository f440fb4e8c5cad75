/*
 * Gives the shared behaviour behind the library interface: a street-span scan built only on
 * longest_matching_prefix, and deidentify, which works out the active filter groups, annotates the
 * text with them and then renders the replacement text from those same annotations.
 */
#include "deid/library.h"

#include <algorithm>

#include "deid/resolve.h"

namespace deid {

std::vector<std::pair<std::size_t, std::size_t>> StreetLookup::street_spans(
    std::u32string_view text, const Tokenizer& tokenizer) const {
  const std::vector<Token> tokens = tokenizer.tokenize(text);
  std::vector<std::u32string_view> words;
  words.reserve(tokens.size());
  for (const Token& t : tokens) words.emplace_back(t.text);
  std::vector<std::pair<std::size_t, std::size_t>> spans;
  const std::span<const std::u32string_view> all(words);
  for (std::size_t i = 0; i < words.size(); ++i) {
    // The clamp keeps i + n - 1 inside tokens even if the lookup claims more words than remain.
    // Every token is tried, so a street starting inside a longer one gives its own span too.
    const std::size_t n = std::min(longest_matching_prefix(all.subspan(i)), words.size() - i);
    if (n != 0) spans.emplace_back(tokens[i].start_char, tokens[i + n - 1].end_char);
  }
  return spans;
}

FilterGroupSet Library::active_groups(const std::optional<FilterGroupSet>& enabled,
                                      const std::optional<FilterGroupSet>& disabled) {
  // With no `enabled`, every group starts on. `disabled` is removed afterwards, so it wins over
  // `enabled`.
  FilterGroupSet active = enabled.value_or(FilterGroupSet::all());
  if (disabled) {
    for (FilterGroup g : FILTER_GROUPS)
      if (disabled->contains(g)) active.erase(g);
  }
  return active;
}

Document Library::deidentify(std::u32string_view text, const std::optional<FilterGroupSet>& enabled,
                             const std::optional<FilterGroupSet>& disabled) const {
  Document doc;
  doc.annotations = annotate(text, active_groups(enabled, disabled));
  doc.deidentified_text = render(text, doc.annotations);
  return doc;
}

}  // namespace deid
