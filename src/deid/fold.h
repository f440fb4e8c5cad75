// Word folding and the hashes that key the lookup table.
//
// `fold_word` is the comparison form of a word: full Unicode case folding,
// with typographic apostrophes mapped to "'". `hash_step` extends a sequence
// hash by one folded word, so a word sequence hashes the same whether it is
// hashed at once (build time) or word by word (lookup time). Pure functions;
// any thread.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace deid {

inline constexpr std::uint64_t HASH_SEED = 0xcbf29ce484222325ULL;

std::u32string fold_word(std::u32string_view word);
// Appends the folded form of `word` to `out` (cleared first).
void fold_word_into(std::u32string_view word, std::u32string& out);

// The parts of hash_step, for hashing a word's prefixes as they grow:
// hash_step(h, w) == finish_hash(hash_char(...hash_char(h, w[0])..., w[n-1])).
constexpr std::uint64_t hash_char(std::uint64_t h, char32_t c) {
  return (h ^ static_cast<std::uint64_t>(c)) * 0x100000001b3ULL;
}
constexpr std::uint64_t finish_hash(std::uint64_t h) {
  return (h ^ 0x1FULL) * 0x100000001b3ULL;
}  // word separator

constexpr std::uint64_t hash_step(std::uint64_t h, std::u32string_view folded) {
  for (char32_t c : folded) h = hash_char(h, c);
  return finish_hash(h);
}

constexpr std::uint64_t hash_word(std::u32string_view folded) {
  return hash_step(HASH_SEED, folded);
}

// The key of a word sequence: the hash of its first word, extended by the
// hash of each further word with hash_extend.
constexpr std::uint64_t hash_extend(std::uint64_t seq, std::uint64_t word) {
  seq ^= word + 0x9e3779b97f4a7c15ULL + (seq << 6) + (seq >> 2);
  return seq * 0xff51afd7ed558ccdULL;
}

// Checksum of a block of 64-bit words (FNV-1a over words).
std::uint64_t checksum_words(std::span<const std::uint64_t> words);

}  // namespace deid
