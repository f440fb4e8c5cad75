#include "deid/lookup_table.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <fstream>
#include <string>
#include <system_error>

#include "deid/fold.h"
#include "deid/library.h"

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
  std::uint64_t reserved[2];
};
static_assert(sizeof(Header) == HEADER_SIZE);
static_assert(sizeof(Slot) == 16);
static_assert(std::endian::native == std::endian::little, "cache files are little-endian");

[[noreturn]] void fail(const std::string& what, const std::filesystem::path& file) {
  throw CacheError("De-identificatiecache " + what + ": " + file.string());
}

}  // namespace

LookupTable LookupTable::load(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) fail("ontbreekt", file);
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  if (ec) fail("is niet leesbaar", file);
  std::ifstream in(file, std::ios::binary);
  if (!in) fail("is niet leesbaar", file);
  if (size < HEADER_SIZE) fail("is beschadigd (te kort)", file);
  Header h{};
  in.read(reinterpret_cast<char*>(&h), HEADER_SIZE);
  if (!in) fail("is niet leesbaar", file);
  if (std::memcmp(h.magic, MAGIC, sizeof MAGIC) != 0) fail("is geen cachebestand", file);
  if (h.version != CACHE_VERSION) {
    fail("heeft versie " + std::to_string(h.version) + ", verwacht " +
             std::to_string(CACHE_VERSION),
         file);
  }
  if (h.header_size != HEADER_SIZE || h.slot_count == 0 || !std::has_single_bit(h.slot_count) ||
      h.slot_count > (1ULL << 28) || h.payload_bytes != h.slot_count * sizeof(Slot) ||
      h.entry_count >= h.slot_count) {
    fail("is beschadigd (ongeldige kop)", file);
  }
  if (size != HEADER_SIZE + h.payload_bytes) fail("is beschadigd (verkeerde grootte)", file);
  LookupTable t;
  t.slots_.resize(h.slot_count);
  in.read(reinterpret_cast<char*>(t.slots_.data()), static_cast<std::streamsize>(h.payload_bytes));
  if (!in) fail("is niet leesbaar", file);
  std::span<const std::uint64_t> words(reinterpret_cast<const std::uint64_t*>(t.slots_.data()),
                                       h.slot_count * 2);
  if (checksum_words(words) != h.checksum) fail("is beschadigd (controlesom klopt niet)", file);
  std::size_t used = 0;
  for (const Slot& s : t.slots_) used += s.key != 0;
  // A table without a free slot would make lookups of absent keys loop.
  if (used != h.entry_count) fail("is beschadigd (aantal items klopt niet)", file);
  t.mask_ = h.slot_count - 1;
  t.entries_ = used;
  return t;
}

LookupTable LookupTable::build(std::span<const Slot> raw) {
  std::vector<Slot> entries(raw.begin(), raw.end());
  std::sort(entries.begin(), entries.end(), [](const Slot& a, const Slot& b) { return a.key < b.key; });
  std::size_t unique = 0;
  for (std::size_t i = 0; i < entries.size(); ++i) unique += i == 0 || entries[i].key != entries[i - 1].key;
  std::uint64_t slots = 1024;
  while (slots * 2 < unique * 3) slots *= 2;  // load factor at most 2/3
  LookupTable t;
  t.slots_.assign(slots, Slot{});
  t.mask_ = slots - 1;
  for (const Slot& e : entries) {
    const std::uint64_t key = e.key == 0 ? 1 : e.key;
    std::uint64_t i = mix(key) & t.mask_;
    while (t.slots_[i].key != 0 && t.slots_[i].key != key) i = (i + 1) & t.mask_;
    if (t.slots_[i].key == 0) ++t.entries_;
    t.slots_[i].key = key;
    t.slots_[i].flags |= e.flags;
  }
  return t;
}

void LookupTable::save(const std::filesystem::path& file) const {
  Header h{};
  std::memcpy(h.magic, MAGIC, sizeof MAGIC);
  h.version = CACHE_VERSION;
  h.header_size = HEADER_SIZE;
  h.slot_count = slots_.size();
  h.entry_count = entries_;
  h.payload_bytes = slots_.size() * sizeof(Slot);
  h.checksum = checksum_words(std::span<const std::uint64_t>(
      reinterpret_cast<const std::uint64_t*>(slots_.data()), slots_.size() * 2));
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(&h), HEADER_SIZE);
  out.write(reinterpret_cast<const char*>(slots_.data()),
            static_cast<std::streamsize>(h.payload_bytes));
  out.flush();
  if (!out) throw text::FileSystemError("Kan cachebestand niet schrijven: " + file.string());
}

}  // namespace deid
