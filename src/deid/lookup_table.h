// The lookup table and its cache file.
//
// The table maps the hash of a folded word sequence (see fold.h) to the
// flags of that sequence (flags.h). It is an open-addressing hash table with
// a power-of-two number of 8-byte entries: the 26 flag bits and a 38-bit
// fingerprint of the key's mixed hash (the bits that do not pick its home
// slot). Two keys can only be taken for each other when they share home
// slot and fingerprint, about once in 2^58 for a pair of keys. The table is
// stored in the cache file exactly as it is used in memory, so loading maps
// the file read-only into memory and checks it in one pass (header, checksum
// and used-entry count) before any lookup; nothing is copied. A bit filter
// over the keys (an eighth of the table's size) answers most lookups of
// absent keys, and a far smaller one over the keys of several words
// (flag::SEQUENCE) most lookups of word pairs (find_sequence). Both are
// built with the table and stored after it in the file.
//
// Cache file layout (little-endian):
//   offset 0   8 bytes  magic "CLDEIDLK"
//   offset 8   u32      format version (CACHE_VERSION)
//   offset 12  u32      header size (64)
//   offset 16  u64      entry capacity C (a power of two)
//   offset 24  u64      entry count (used entries)
//   offset 32  u64      payload size in bytes ((C + F + S) * 8)
//   offset 40  u64      checksum of the payload (checksum_words)
//   offset 48  u64      S: words of the sequence filter (a power of two)
//   offset 56  8 bytes  reserved (zero)
//   offset 64  payload: C u64 entries, fingerprint << 26 | flags; 0 is free;
//              then the key filter, F = max(C / 8, 1) u64 words; then the
//              sequence filter, S u64 words
//
// `LookupTable::load` throws CacheError (first line: what is wrong, then the
// path) for a missing, short, foreign, outdated or damaged file. A loaded
// table is immutable; any thread may read it. Copies share the mapping (or
// the entries of a built table). The cache file must not be truncated while
// a table mapped from it is alive (replace it by renaming a new file instead).
#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "deid/flags.h"

namespace deid {

inline constexpr std::string_view CACHE_FILE_NAME = "deid_lookup.bin";
inline constexpr std::uint32_t CACHE_VERSION = 5;

// A (hash, flags) pair: the input of LookupTable::build.
struct Slot {
  std::uint64_t key = 0;
  Flags flags = 0;
};

class LookupTable {
 public:
  LookupTable() = default;
  // Loads a cache file; throws CacheError.
  static LookupTable load(const std::filesystem::path& file);
  // Builds a table from (hash, flags) pairs; pairs with the same hash merge.
  static LookupTable build(std::span<const Slot> entries);
  // Writes the cache file; throws io::FileSystemError.
  void save(const std::filesystem::path& file) const;

  // Flags of the sequence with hash `h` (0 when absent).
  [[nodiscard]] Flags find(std::uint64_t h) const {
    if (entries_ == nullptr) return 0;
    const std::uint64_t m = mix(h == 0 ? 1 : h);
    // Most absent keys are answered by the small filter without touching
    // the large entry array.
    const std::uint64_t b = (m >> 32) & filter_mask_;
    if (((filter_[b >> 6] >> (b & 63)) & 1U) == 0) return 0;
    const std::uint64_t fp = fingerprint(m);
    for (std::uint64_t i = m & mask_;; i = (i + 1) & mask_) {
      const std::uint64_t e = entries_[i];
      if ((e >> FLAG_BITS) == fp) return static_cast<Flags>(e & FLAG_MASK);
      if (e == 0) return 0;
    }
  }
  // find(h) for the key of two or more words (hash_extend). Such keys are
  // few, and most word pairs in a text are none of them: a small filter of
  // the SEQUENCE entries, which stays in the processor's cache, answers
  // those without touching the large arrays.
  [[nodiscard]] Flags find_sequence(std::uint64_t h) const {
    if (entries_ == nullptr) return 0;
    const std::uint64_t m = mix(h == 0 ? 1 : h);
    const std::uint64_t want = sequence_bits(m);
    if ((sequence_filter_[(m >> 40) & sequence_mask_] & want) != want) return 0;
    return find(h);
  }
  // Asks the processor to fetch the lines that find(h) reads first.
  void prefetch(std::uint64_t h) const {
    if (entries_ == nullptr) return;
    const std::uint64_t m = mix(h == 0 ? 1 : h);
    __builtin_prefetch(&filter_[((m >> 32) & filter_mask_) >> 6]);
    __builtin_prefetch(&entries_[m & mask_]);
  }
  // Differs between tables loaded or built apart (copies share it), so that
  // a cache of lookups kept beyond one table's life can tell them apart.
  [[nodiscard]] std::uint64_t identity() const { return identity_; }
  [[nodiscard]] std::size_t entry_count() const { return used_; }
  [[nodiscard]] std::size_t slot_count() const { return entries_ == nullptr ? 0 : mask_ + 1; }

 private:
  static constexpr unsigned FLAG_BITS = 26;
  static constexpr std::uint64_t FLAG_MASK = (std::uint64_t{1} << FLAG_BITS) - 1;
  static_assert(flag::ALL <= FLAG_MASK, "every flag must fit in an entry");

  static std::uint64_t mix(std::uint64_t x) {
    x ^= x >> 31;
    x *= 0x7fb5d329728ea185ULL;
    x ^= x >> 27;
    x *= 0x81dadef4bc2dd44dULL;
    return x ^ (x >> 33);
  }
  // Bits 26..63 of the mixed hash, never 0 (a free entry is 0). The home
  // slot is taken from the low bits.
  static std::uint64_t fingerprint(std::uint64_t m) {
    const std::uint64_t fp = m >> FLAG_BITS;
    return fp == 0 ? 1 : fp;
  }
  // Sets filter_ from the used entries: eight bits per entry (one per byte),
  // set for each key (bits 32 and up of its mix, which the fingerprint
  // holds), so a clear bit proves a key absent. Also builds the sequence
  // filter: two bits per SEQUENCE key in one 64-bit word, about 16 bits
  // per key.
  void build_filter();
  // Words of the key filter of a table of `slot_count` entries.
  static std::uint64_t filter_words(std::uint64_t slot_count) {
    return std::max<std::uint64_t>(slot_count * 8, 64) / 64;
  }
  static std::uint64_t sequence_bits(std::uint64_t m) {
    return (std::uint64_t{1} << ((m >> 26) & 63)) | (std::uint64_t{1} << ((m >> 32) & 63));
  }

  std::shared_ptr<const void> storage_;  // owns what entries_ points into
  const std::uint64_t* entries_ = nullptr;
  std::uint64_t mask_ = 0;
  std::shared_ptr<const std::vector<std::uint64_t>> filter_storage_;
  const std::uint64_t* filter_ = nullptr;
  std::uint64_t filter_mask_ = 0;  // number of filter bits - 1
  std::shared_ptr<const std::vector<std::uint64_t>> sequence_storage_;
  const std::uint64_t* sequence_filter_ = nullptr;
  std::uint64_t sequence_mask_ = 0;  // number of sequence filter words - 1
  std::size_t used_ = 0;
  std::uint64_t identity_ = 0;
  // A new identity for a table just loaded or built.
  static std::uint64_t next_identity();
};

}  // namespace deid
