// Collecting list entries into a LookupTable (used by build_lookup_cache and
// by tests that need a small cache).
//
// Every entry is split with the same tokenizer and folded with the same
// folding as running text, so an entry matches the token sequence it reads
// as. Multi-word entries also mark each proper prefix with a PREFIX_* bit.
// Not thread-safe; one builder per thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "deid/flags.h"
#include "deid/lookup_table.h"

namespace deid {

class CacheBuilder {
 public:
  // Adds each entry with `whole` on its full token sequence and `prefix` on
  // each proper prefix.
  void add_entries(const std::vector<std::u32string>& entries, Flags whole, Flags prefix);
  // First names: one-word entries and hyphenated parts get FIRST_NAME.
  void add_first_names(const std::vector<std::u32string>& entries);
  // Surnames: the whole entry, and the part after leading lower-case
  // particles ("van der Berg" also as "Berg"), get SURNAME.
  void add_surnames(const std::vector<std::u32string>& entries);
  // Word list: only entries that start with a lower-case letter count as
  // ordinary words (COMMON); capitalised entries are proper names. Entries
  // that fold to one of `names` stay out: first names that the word list
  // holds in lower case ("kees", "wouter") but that a note uses as names.
  void add_common_words(const std::vector<std::u32string>& entries,
                        const std::vector<std::u32string>& names = {});

  [[nodiscard]] LookupTable build() const;

 private:
  void add_tokens(std::u32string_view entry, Flags whole, Flags prefix);
  std::vector<Slot> entries_;
};

// Removes a leading `prefix` (e.g. "Gemeente ") from the entries that have it.
std::vector<std::u32string> strip_word_prefix(std::vector<std::u32string> entries,
                                              std::u32string_view prefix);

}  // namespace deid
