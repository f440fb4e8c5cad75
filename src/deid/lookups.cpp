/*
 * Answers word and street queries by hashing tokens and looking up flags in the shared table.
 * Single words are checked for COMMON_WORD_HIT. Street matching grows a multi-word key with
 * hash_extend and keeps going while PREFIX_STREET says a longer street may follow. The longest
 * prefix that carries STREET wins.
 */
#include "deid/lookups.h"

#include "deid/fold.h"
#include "deid/tokenizer.h"

namespace deid {

bool CommonWordLookup::contains(std::u32string_view word) const {
  const std::vector<Tok> toks = scan_tokens(word);
  // An empty word or one that splits into several tokens is never a common word.
  if (toks.size() != 1) return false;
  return (table_.find(toks[0].hash) & flag::COMMON_WORD_HIT) != 0;
}

std::size_t StreetTableLookup::longest_matching_prefix(
    std::span<const std::u32string_view> words) const {
  std::size_t best = 0;
  std::uint64_t key = 0;
  std::u32string folded;
  for (std::size_t k = 0; k < words.size(); ++k) {
    fold_word_into(words[k], folded);
    const std::uint64_t h = hash_word(folded);
    key = k == 0 ? h : hash_extend(key, h);
    const Flags f = table_.find(key);
    // The walk goes on past a full street when a longer one may follow. With words A B C, where A
    // B is a street and A B C is no prefix, best ends at 2.
    if (f & flag::STREET) best = k + 1;
    if (!(f & flag::PREFIX_STREET)) break;
  }
  return best;
}

std::vector<std::pair<std::size_t, std::size_t>> StreetTableLookup::street_spans(
    std::u32string_view text, const Tokenizer& /*tokenizer*/) const {
  const std::vector<Tok> toks = scan_tokens(text);
  std::vector<std::pair<std::size_t, std::size_t>> spans;
  for (std::size_t i = 0; i < toks.size(); ++i) {
    std::size_t best = 0;
    std::uint64_t key = 0;
    // No listed street holds a protected run: the walk ends there.
    for (std::size_t k = i; k < toks.size() && toks[k].kind != TokenKind::Protected; ++k) {
      key = k == i ? toks[k].hash : hash_extend(key, toks[k].hash);
      const Flags f = table_.find(key);
      if (f & flag::STREET) best = k + 1;
      if (!(f & flag::PREFIX_STREET)) break;
    }
    // Each start token yields its own span, so spans from neighbouring starts may overlap.
    if (best != 0) spans.emplace_back(toks[i].start, toks[best - 1].end);
  }
  return spans;
}

}  // namespace deid
