/*
 * Loads, validates, builds and saves the lookup table's cache file. FileBytes either maps the file
 * read-only or reads it into an 8-byte-aligned buffer, and it owns those bytes through a shared
 * pointer. load checks the header and then makes one pass over the payload before it points the
 * table's arrays straight into those bytes. build merges duplicate keys and fills an
 * open-addressing array, and build_filter then derives both bit filters from the entries alone.
 * save writes the entries and filters back in the order that load expects to find them.
 */
#include "deid/lookup_table.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#if defined(__unix__) || defined(__APPLE__)
#define CL_DEID_MMAP 1
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#ifndef MAP_POPULATE
// Where the flag is missing it becomes 0, so the mmap call below needs no separate variant for
// such systems.
#define MAP_POPULATE 0
#endif
#else
#define CL_DEID_MMAP 0
#endif

#include "deid/fold.h"
#include "deid/library.h"
#include "io/errors.h"

namespace deid {

namespace {

constexpr char MAGIC[8] = {'C', 'L', 'D', 'E', 'I', 'D', 'L', 'K'};
constexpr std::size_t HEADER_SIZE = 64;

struct Header {
  char magic[8];
  std::uint32_t version;
  std::uint32_t header_size;
  std::uint64_t slot_count;
  std::uint64_t entry_count;
  std::uint64_t payload_bytes;
  std::uint64_t checksum;
  std::uint64_t sequence_words;
  std::uint64_t reserved;
};
static_assert(sizeof(Header) == HEADER_SIZE);
// Entries and header fields are read in place with no byte swapping, so a big-endian host would
// misread every file.
static_assert(std::endian::native == std::endian::little, "cache files are little-endian");

// Every load failure goes through here, so each message carries the path after its own text.
[[noreturn]] void fail(const std::string& what, const std::filesystem::path& file) {
  throw CacheError("De-identificatiecache " + what + ": " + file.string());
}

}  // namespace

namespace {

// The bytes of a cache file, mapped read-only (or read into memory where
// mapping is not available). Frees them when the last table lets go.
class FileBytes {
 public:
  // Copying is deleted so that each mapping is unmapped exactly once, by the last shared owner.
  FileBytes(const FileBytes&) = delete;
  FileBytes& operator=(const FileBytes&) = delete;
  ~FileBytes() {
#if CL_DEID_MMAP
    if (mapped_) ::munmap(const_cast<unsigned char*>(data_), size_);
#endif
  }
  [[nodiscard]] const unsigned char* data() const { return data_; }
  [[nodiscard]] std::size_t size() const { return size_; }

  // Opens `file`; throws CacheError for a missing, unreadable or short file.
  static std::shared_ptr<const FileBytes> open(const std::filesystem::path& file) {
    std::shared_ptr<FileBytes> bytes(new FileBytes());
#if CL_DEID_MMAP
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    // A missing file or a non-directory in the path is reported as missing, and every other open
    // error as unreadable.
    if (fd < 0) fail(errno == ENOENT || errno == ENOTDIR ? "ontbreekt" : "is niet leesbaar", file);
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
      ::close(fd);
      fail("is niet leesbaar", file);
    }
    // A directory or device at the path counts as missing.
    if (!S_ISREG(st.st_mode)) {
      ::close(fd);
      fail("ontbreekt", file);
    }
    const auto size = static_cast<std::size_t>(st.st_size);
    if (size < HEADER_SIZE) {
      ::close(fd);
      fail("is beschadigd (te kort)", file);
    }
    // The descriptor is closed right away because the mapping stays valid after close.
    void* addr = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
    ::close(fd);
    if (addr == MAP_FAILED) fail("is niet leesbaar", file);
    bytes->data_ = static_cast<const unsigned char*>(addr);
    bytes->size_ = size;
    bytes->mapped_ = true;
#else
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) fail("ontbreekt", file);
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec) fail("is niet leesbaar", file);
    if (size < HEADER_SIZE) fail("is beschadigd (te kort)", file);
    std::ifstream in(file, std::ios::binary);
    if (!in) fail("is niet leesbaar", file);
    // Entries are read in place, so keep the buffer 8-byte aligned.
    bytes->buffer_.resize((size + sizeof(std::uint64_t) - 1) / sizeof(std::uint64_t));
    in.read(reinterpret_cast<char*>(bytes->buffer_.data()), static_cast<std::streamsize>(size));
    if (!in) fail("is niet leesbaar", file);
    bytes->data_ = reinterpret_cast<const unsigned char*>(bytes->buffer_.data());
    bytes->size_ = static_cast<std::size_t>(size);
#endif
    return bytes;
  }

 private:
  FileBytes() = default;
  const unsigned char* data_ = nullptr;
  std::size_t size_ = 0;
#if CL_DEID_MMAP
  bool mapped_ = false;
#else
  std::vector<std::uint64_t> buffer_;
#endif
};

}  // namespace

// mix is a bijection whose only fixed zero is mix(0), and the counter starts at 1. Distinct calls
// therefore get distinct identities, and none is 0 (the identity of a default table) until the
// counter wraps. Relaxed ordering is enough because only uniqueness matters.
std::uint64_t LookupTable::next_identity() {
  static std::atomic<std::uint64_t> counter{0};
  return mix(counter.fetch_add(1, std::memory_order_relaxed) + 1);
}

LookupTable LookupTable::load(const std::filesystem::path& file) {
  std::shared_ptr<const FileBytes> bytes = FileBytes::open(file);
  Header h{};
  // memcpy avoids reading a possibly misaligned or aliased struct straight out of the byte buffer.
  std::memcpy(&h, bytes->data(), HEADER_SIZE);
  if (std::memcmp(h.magic, MAGIC, sizeof MAGIC) != 0) fail("is geen cachebestand", file);
  if (h.version != CACHE_VERSION) {
    // A per-user copy seeded by an earlier version of the program is never
    // seeded again while its marker is there: the one line that the user
    // sees says which folder to remove.
    throw CacheError(
        "De-identificatiecache hoort bij een andere programmaversie (versie " +
        std::to_string(h.version) + ", verwacht " + std::to_string(CACHE_VERSION) +
        "); verwijder de map en start opnieuw: " + file.parent_path().parent_path().string());
  }
  // A power-of-two slot count lets mask_ replace a modulo. An entry_count below slot_count
  // guarantees a free slot. The payload must equal entries plus key filter plus sequence filter:
  // for C = 1024, filter_words gives 128, so S = 8 needs (1024 + 128 + 8) * 8 = 9280 bytes.
  if (h.header_size != HEADER_SIZE || h.slot_count == 0 || !std::has_single_bit(h.slot_count) ||
      h.slot_count > (1ULL << 28) || h.entry_count >= h.slot_count ||
      !std::has_single_bit(h.sequence_words) || h.sequence_words > h.slot_count ||
      h.payload_bytes !=
          (h.slot_count + filter_words(h.slot_count) + h.sequence_words) * sizeof(std::uint64_t)) {
    fail("is beschadigd (ongeldige kop)", file);
  }
  // The size must match exactly, so trailing bytes are rejected as well as a truncated payload.
  if (bytes->size() != HEADER_SIZE + h.payload_bytes)
    fail("is beschadigd (verkeerde grootte)", file);
  // The 64-byte header keeps the payload 8-byte aligned, given a page-aligned mapping or the word
  // buffer.
  const auto* entries = reinterpret_cast<const std::uint64_t*>(bytes->data() + HEADER_SIZE);
  const std::uint64_t words = h.payload_bytes / sizeof(std::uint64_t);
  // One pass: the checksum over the payload (as checksum_words computes it)
  // and the number of used entries.
  std::uint64_t sum = HASH_SEED;
  std::size_t used = 0;
  // Only the first slot_count words are entries, so only those are counted. The filter words after
  // them feed the checksum alone.
  for (std::size_t i = 0; i < h.slot_count; ++i) {
    // This multiply-and-xor step must stay identical to checksum_words, or every file written by
    // save fails here.
    sum = (sum ^ entries[i]) * 0x100000001b3ULL;
    used += entries[i] != 0;
  }
  for (std::size_t i = h.slot_count; i < words; ++i) sum = (sum ^ entries[i]) * 0x100000001b3ULL;
  if (sum != h.checksum) fail("is beschadigd (controlesom klopt niet)", file);
  // A table without a free entry would make lookups of absent keys loop.
  if (used != h.entry_count) fail("is beschadigd (aantal items klopt niet)", file);
  LookupTable t;
  // The pointers alias storage_, which keeps the mapping alive for every copy of the table.
  t.entries_ = entries;
  t.mask_ = h.slot_count - 1;
  t.used_ = used;
  t.filter_ = entries + h.slot_count;
  t.filter_mask_ = filter_words(h.slot_count) * 64 - 1;
  t.sequence_filter_ = t.filter_ + filter_words(h.slot_count);
  t.sequence_mask_ = h.sequence_words - 1;
  t.storage_ = std::move(bytes);
  t.identity_ = next_identity();
  return t;
}

LookupTable LookupTable::build(std::span<const Slot> entries) {
  // Sorting brings equal keys together so that one pass can OR their flags into a single Slot.
  std::vector<Slot> merged(entries.begin(), entries.end());
  std::sort(merged.begin(), merged.end(),
            [](const Slot& a, const Slot& b) { return a.key < b.key; });
  std::size_t unique = 0;
  for (std::size_t i = 0; i < merged.size(); ++i) {
    if (unique > 0 && merged[unique - 1].key == merged[i].key) {
      merged[unique - 1].flags |= merged[i].flags;
    } else {
      merged[unique++] = merged[i];
    }
  }
  merged.resize(unique);
  // Starts at 1024 and doubles until unique / capacity is at most 2/3. For 1000 keys, 2048 * 2 >=
  // 3000 stops the loop at 2048, which always leaves free entries for find to stop on.
  std::uint64_t capacity = 1024;
  while (capacity * 2 < unique * 3) capacity *= 2;  // load factor at most 2/3
  LookupTable t;
  auto table = std::make_shared<std::vector<std::uint64_t>>(capacity, 0);
  std::vector<std::uint64_t>& v = *table;
  t.mask_ = capacity - 1;
  for (const Slot& e : merged) {
    // Key 0 is hashed as 1, just as find does, so both agree on where it lives.
    const std::uint64_t m = mix(e.key == 0 ? 1 : e.key);
    const std::uint64_t fp = fingerprint(m);
    // Keys that share home slot and fingerprint cannot be told apart: their
    // entry carries the flags of both.
    std::uint64_t i = m & t.mask_;
    while (v[i] != 0 && (v[i] >> FLAG_BITS) != fp) i = (i + 1) & t.mask_;
    // used_ grows only when a free entry is taken, not when flags merge into an existing one.
    if (v[i] == 0) ++t.used_;
    // Flags beyond FLAG_MASK are dropped, and earlier flags in the entry are kept.
    v[i] = (fp << FLAG_BITS) | (v[i] & FLAG_MASK) | (e.flags & FLAG_MASK);
  }
  t.entries_ = v.data();
  t.storage_ = std::move(table);
  // A built table derives its filters from the entries, whereas a loaded one uses the filters
  // stored in the file.
  t.build_filter();
  t.identity_ = next_identity();
  return t;
}

void LookupTable::build_filter() {
  const std::uint64_t slot_count = mask_ + 1;
  const std::uint64_t bits = filter_words(slot_count) * 64;  // a power of two
  auto filter = std::make_shared<std::vector<std::uint64_t>>(bits / 64, 0);
  std::vector<std::uint64_t>& f = *filter;
  std::vector<std::uint64_t> sequence_mixes;
  for (std::uint64_t i = 0; i < slot_count; ++i) {
    const std::uint64_t e = entries_[i];
    if (e == 0) continue;
    // The fingerprint holds bits 26..63 of the key's mix: all the filters use.
    const std::uint64_t m = (e >> FLAG_BITS) << FLAG_BITS;
    const std::uint64_t b = (m >> 32) & (bits - 1);
    f[b >> 6] |= std::uint64_t{1} << (b & 63);
    if (e & flag::SEQUENCE) sequence_mixes.push_back(m);
  }
  filter_ = f.data();
  filter_mask_ = bits - 1;
  filter_storage_ = std::move(filter);

  // About a quarter word per SEQUENCE key, rounded up to a power of two: 10 keys give 10 / 4 = 2
  // words, and none give 1 word.
  const std::uint64_t words = std::bit_ceil(std::max<std::uint64_t>(sequence_mixes.size() / 4, 1));
  auto seq = std::make_shared<std::vector<std::uint64_t>>(words, 0);
  for (const std::uint64_t m : sequence_mixes) (*seq)[(m >> 40) & (words - 1)] |= sequence_bits(m);
  sequence_filter_ = seq->data();
  sequence_mask_ = words - 1;
  sequence_storage_ = std::move(seq);
}

void LookupTable::save(const std::filesystem::path& file) const {
  Header h{};
  std::memcpy(h.magic, MAGIC, sizeof MAGIC);
  h.version = CACHE_VERSION;
  h.header_size = HEADER_SIZE;
  h.slot_count = slot_count();
  h.entry_count = used_;
  // Reached only after the header fields are set. slot_count() returns 0 for such a table, so
  // filling them is harmless.
  if (entries_ == nullptr) throw std::logic_error("LookupTable::save on a table never built");
  h.sequence_words = sequence_mask_ + 1;
  // The payload in one piece: entries, key filter, sequence filter.
  std::vector<std::uint64_t> payload(entries_, entries_ + slot_count());
  payload.insert(payload.end(), filter_, filter_ + filter_words(slot_count()));
  payload.insert(payload.end(), sequence_filter_, sequence_filter_ + h.sequence_words);
  h.payload_bytes = payload.size() * sizeof(std::uint64_t);
  h.checksum = checksum_words(payload);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(&h), HEADER_SIZE);
  out.write(reinterpret_cast<const char*>(payload.data()),
            static_cast<std::streamsize>(h.payload_bytes));
  out.flush();
  // A failed open leaves the stream failed, so this one check also covers the writes.
  if (!out) throw io::FileSystemError("Kan cachebestand niet schrijven: " + file.string());
}

}  // namespace deid
