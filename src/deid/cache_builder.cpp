/*
 * Turns word lists into Slot records: each entry is tokenized, its token hashes are chained with
 * hash_extend into one key per prefix, and the key is stored with flags. The add_* methods only
 * append to entries_, without checking for duplicates. build hands the whole vector to
 * LookupTable::build, so the add calls may come in any order before it.
 */
#include "deid/cache_builder.h"

#include <unordered_set>

#include "deid/fold.h"
#include "deid/tokenizer.h"
#include "text/unicode.h"

namespace deid {

// Example: three tokens give three slots, keyed on token 1, tokens 1-2 and tokens 1-3; the first
// two carry prefix (skipped when prefix is 0), the last carries whole, and all but the first also
// carry SEQUENCE.
void CacheBuilder::add_tokens(std::u32string_view entry, Flags whole, Flags prefix) {
  const std::vector<Tok> toks = scan_tokens(entry);
  if (toks.empty()) return;
  std::uint64_t key = 0;
  for (std::size_t i = 0; i < toks.size(); ++i) {
    key = i == 0 ? toks[i].hash : hash_extend(key, toks[i].hash);
    const Flags sequence = i > 0 ? flag::SEQUENCE : 0;
    if (i + 1 < toks.size()) {
      if (prefix != 0) entries_.push_back(Slot{key, prefix | sequence});
    } else {
      entries_.push_back(Slot{key, whole | sequence});
    }
  }
}

void CacheBuilder::add_entries(const std::vector<std::u32string>& entries, Flags whole,
                               Flags prefix) {
  for (const auto& e : entries) add_tokens(text::trim(e), whole, prefix);
}

void CacheBuilder::add_first_names(const std::vector<std::u32string>& entries) {
  for (const auto& e : entries) {
    const std::vector<Tok> toks = scan_tokens(e);
    for (const Tok& t : toks) {
      if (t.kind == TokenKind::Word) entries_.push_back(Slot{t.hash, flag::FIRST_NAME});
    }
  }
}

void CacheBuilder::add_surnames(const std::vector<std::u32string>& entries) {
  for (const auto& raw : entries) {
    std::u32string_view e = text::trim(raw);
    const std::vector<Tok> toks = scan_tokens(e);
    // An entry that is a single punctuation or number token is dropped; a lone word is kept.
    if (toks.empty() || (toks.size() == 1 && toks[0].kind != TokenKind::Word)) continue;
    add_tokens(e, flag::SURNAME, flag::PREFIX_NAME);
    // Skip leading particles: "van der Berg" is found as "Berg" after the
    // particles, which the name detector handles itself.
    std::size_t i = 0;
    // Stops at the last token even when it is short, so "de Vos" yields "Vos" at i = 1.
    while (i + 1 < toks.size() && (toks[i].shape == Shape::Lower ||
                                   toks[i].kind == TokenKind::Punct || toks[i].size() <= 3)) {
      ++i;
    }
    if (i > 0 && i < toks.size())
      add_tokens(e.substr(toks[i].start), flag::SURNAME, flag::PREFIX_NAME);
  }
}

void CacheBuilder::add_common_words(const std::vector<std::u32string>& entries,
                                    const std::vector<std::u32string>& names) {
  // Only single-token names count; their hashes keep matching word-list entries out.
  std::unordered_set<std::uint64_t> skip;
  for (const auto& n : names) {
    const std::vector<Tok> toks = scan_tokens(text::trim(n));
    if (toks.size() == 1) skip.insert(toks[0].hash);
  }
  for (const auto& raw : entries) {
    std::u32string_view e = text::trim(raw);
    if (e.empty() || !text::is_lower(e.front())) continue;
    const std::vector<Tok> toks = scan_tokens(e);
    // Multi-word entries are never marked COMMON.
    if (toks.size() == 1 && !skip.contains(toks[0].hash))
      entries_.push_back(Slot{toks[0].hash, flag::COMMON});
  }
}

LookupTable CacheBuilder::build() const { return LookupTable::build(entries_); }

std::vector<std::u32string> strip_word_prefix(std::vector<std::u32string> entries,
                                              std::u32string_view prefix) {
  for (auto& e : entries) {
    if (e.starts_with(prefix)) e.erase(0, prefix.size());
  }
  return entries;
}

}  // namespace deid
