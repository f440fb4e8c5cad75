#include "engine/core.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <stdexcept>
#include <variant>

#include "engine/detectors.h"
#include "engine/term_trie.h"
#include "text/lines.h"
#include "text/numbers.h"
#include "text/unicode.h"
#include "text/utf.h"

namespace engine {
namespace {

// The order in which list types are matched.
const std::vector<std::u32string>& list_type_order() {
  static const std::vector<std::u32string> order = {U"persoon", U"locatie"};
  return order;
}

// FNV-1a over whole code points with a final mix; the texts are short.
std::uint64_t hash_text(std::u32string_view s) noexcept {
  std::uint64_t h = 0xcbf29ce484222325ULL;
  for (char32_t c : s) h = (h ^ static_cast<std::uint64_t>(c)) * 0x100000001b3ULL;
  h ^= h >> 29;
  h *= 0xbf58476d1ce4e5b9ULL;
  h ^= h >> 32;
  return h;
}

// What a code table takes from a text's hash: the part (the top 8 bits)
// and the next 16 bits, which the slot keeps and which give the home slot
// in a part of `size` slots.
std::size_t part_of(std::uint64_t hash) { return static_cast<std::size_t>(hash >> 56); }
std::uint16_t check_of(std::uint64_t hash) { return static_cast<std::uint16_t>(hash >> 40); }
std::size_t home_of(std::uint16_t check, std::size_t size) {
  return static_cast<std::size_t>((std::uint64_t{check} * size) >> 16);
}

}  // namespace

// ---- DeduceRedactor --------------------------------------------------------

DeduceRedactor::TagCodes* DeduceRedactor::find_tag(std::u32string_view tag) const {
  if (last_tag_ != nullptr && last_tag_->tag == tag) return last_tag_;
  for (const auto& t : by_tag_) {
    if (t->tag == tag) return t.get();
  }
  return nullptr;
}

DeduceRedactor::TagCodes& DeduceRedactor::codes_of(std::u32string_view tag) {
  if (TagCodes* found = find_tag(tag)) {
    last_tag_ = found;
    return *found;
  }
  auto made = std::make_unique<TagCodes>();
  made->tag = std::u32string(tag);
  made->prefix = U"[" + text::to_upper(tag) + U"-";
  by_tag_.push_back(std::move(made));
  last_tag_ = by_tag_.back().get();
  return *last_tag_;
}

void DeduceRedactor::grow(Part& part) {
  const std::size_t size = part.cells.empty() ? 8 : part.cells.size() + part.cells.size() / 4;
  std::vector<Slot> slots(size);
  for (const Slot& old : part.cells) {
    if (old.ref() == 0) continue;
    std::size_t i = home_of(old.check, size);
    while (slots[i].ref() != 0) i = i + 1 == size ? 0 : i + 1;
    slots[i] = old;
  }
  part.cells = std::move(slots);
}

namespace {

// Appends `n` as a varint: 7 bits a byte, low bits first.
std::size_t put_varint(unsigned char* out, std::size_t n) {
  std::size_t k = 0;
  for (;; n >>= 7) {
    out[k++] = static_cast<unsigned char>((n & 0x7FU) | (n >= 0x80 ? 0x80U : 0U));
    if (n < 0x80) return k;
  }
}

std::size_t get_varint(const unsigned char*& in) {
  std::size_t n = 0;
  for (unsigned shift = 0;; shift += 7) {
    const unsigned char b = *in++;
    n |= static_cast<std::size_t>(b & 0x7FU) << shift;
    if ((b & 0x80U) == 0) return n;
  }
}

}  // namespace

std::uint64_t DeduceRedactor::hash(std::u32string_view text) noexcept { return hash_text(text); }

std::uint32_t DeduceRedactor::number(std::u32string_view tag, std::u32string_view text) {
  utf8_.clear();
  text::append_utf8(utf8_, text);
  return number(tag, text, hash_text(text), utf8_);
}

std::uint32_t DeduceRedactor::number(std::u32string_view tag, std::u32string_view text,
                                     std::uint64_t hash, std::string_view utf8) {
  static_assert(PARTS == 256, "part_of takes the top 8 bits of the hash");
  TagCodes& codes = codes_of(tag);
  Part& part = codes.parts[part_of(hash)];
  if (4 * (part.used + std::size_t{1}) > 3 * part.cells.size()) grow(part);
  const std::uint16_t check = check_of(hash);
  const std::size_t size = part.cells.size();
  std::size_t i = home_of(check, size);
  for (; part.cells[i].ref() != 0; i = i + 1 == size ? 0 : i + 1) {
    const Slot& slot = part.cells[i];
    if (slot.check != check) continue;
    const unsigned char* entry = arena_.at(slot.ref());
    const auto n = static_cast<std::uint32_t>(get_varint(entry));
    const std::size_t length = get_varint(entry);
    if (std::string_view(reinterpret_cast<const char*>(entry), length) == utf8) return n;
  }
  if (codes.count >= UINT32_MAX - 1) throw std::length_error("too many codes for a tag");
  const std::uint32_t number = codes.count + 1;
  unsigned char head[20];
  std::size_t n_head = put_varint(head, number);
  n_head += put_varint(head + n_head, utf8.size());
  const auto [ref, entry] = arena_.take(n_head + utf8.size());
  std::copy(head, head + n_head, entry);
  std::copy(utf8.begin(), utf8.end(), entry + n_head);
  if (naming_) codes.named.push_back(naming_->name(codes.tag, text, number));
  codes.count = number;
  part.cells[i] =
      Slot{check, static_cast<std::uint16_t>(ref), static_cast<std::uint16_t>(ref >> 16)};
  ++part.used;
  ++size_;
  return number;
}

void DeduceRedactor::append_number(std::u32string& out, const TagCodes& codes,
                                   std::uint32_t n) const {
  if (naming_) {
    out += codes.named[n - 1];
    return;
  }
  char32_t digits[12];
  std::size_t n_digits = 0;
  for (; n != 0; n /= 10) digits[n_digits++] = static_cast<char32_t>(U'0' + n % 10);
  out += codes.prefix;
  while (n_digits > 0) out += digits[--n_digits];
  out += U']';
}

void DeduceRedactor::append_code(std::u32string& out, std::u32string_view tag,
                                 std::u32string_view text) {
  const std::uint32_t n = number(tag, text);
  append_number(out, *last_tag_, n);
}

std::pair<DeduceRedactor::Ref, unsigned char*> DeduceRedactor::ByteArena::take(std::size_t n) {
  constexpr std::size_t BLOCK = std::size_t{1} << 16;
  // The first byte of the first block is skipped: ref 0 marks an empty slot.
  const std::size_t skip = blocks_.empty() ? 1 : 0;
  if (blocks_.empty() || n > size_ - used_) {
    if (blocks_.size() >= 0xFFFF) throw std::length_error("code table full");
    const std::size_t size = std::max(n + skip, BLOCK);
    blocks_.push_back(std::make_unique_for_overwrite<unsigned char[]>(size));
    used_ = skip;
    size_ = size;
    held_ += size;
  }
  // A block longer than BLOCK holds one entry, at offset 0.
  const auto ref = static_cast<Ref>(((blocks_.size() - 1) << 16) | used_);
  unsigned char* p = blocks_.back().get() + used_;
  used_ += n;
  return {ref, p};
}

std::size_t DeduceRedactor::bytes_held() const {
  std::size_t n = arena_.bytes_held();
  for (const auto& t : by_tag_) {
    n += sizeof(TagCodes);
    for (const Part& part : t->parts) n += part.cells.capacity() * sizeof(Slot);
  }
  return n;
}

void DeduceRedactor::prefetch(std::u32string_view tag, std::u32string_view text) const {
  prefetch(tag, hash_text(text));
}

void DeduceRedactor::prefetch(std::u32string_view tag, std::uint64_t hash) const {
  const TagCodes* codes = find_tag(tag);
  if (codes == nullptr) return;
  const Part& part = codes->parts[part_of(hash)];
  if (part.cells.empty()) return;
  __builtin_prefetch(&part.cells[home_of(check_of(hash), part.cells.size())]);
}

void DeduceRedactor::append_numbered(std::u32string& out, std::u32string_view tag,
                                     std::uint32_t n) {
  append_number(out, codes_of(tag), n);
}

std::u32string DeduceRedactor::code_for(std::u32string_view tag, std::u32string_view text) {
  std::u32string out;
  append_code(out, tag, text);
  return out;
}

std::size_t DeduceRedactor::counter(std::u32string_view tag) const {
  const TagCodes* codes = find_tag(tag);
  return codes == nullptr ? 0 : codes->count;
}

std::u32string DeduceRedactor::redact(std::u32string_view text,
                                      const std::vector<deid::Annotation>& annotations) {
  std::u32string out;
  redact_into(text, annotations, out);
  return out;
}

void DeduceRedactor::redact_into(std::u32string_view text,
                                 const std::vector<deid::Annotation>& annotations,
                                 std::u32string& out) {
  out.clear();
  out.reserve(text.size() + text.size() / 8);
  // Building the result front to back gives the same text as replacing the
  // spans from the last to the first, without moving the tail each time.
  std::size_t cursor = 0;
  auto put = [&](const deid::Annotation& a) {
    const std::uint32_t n = number(a.tag, a.text);
    const std::size_t start = std::min(a.start_char, text.size());
    const std::size_t end = std::clamp(a.end_char, start, text.size());
    // Invariant: annotations do not overlap. Should one ever overlap the one
    // before it, the union of both is replaced, so nothing of either leaks.
    assert(start >= cursor);
    if (start >= cursor) {
      out.append(text.substr(cursor, start - cursor));
      append_number(out, *last_tag_, n);
      cursor = end;
    } else if (end > cursor) {
      append_number(out, *last_tag_, n);
      cursor = end;
    }
  };
  const auto by_start = [](const auto& a, const auto& b) { return a.start_char < b.start_char; };
  if (std::is_sorted(annotations.begin(), annotations.end(), by_start)) {
    // The library's own order; no sorting needed. The tables outgrow the
    // caches, so the slot of a later finding is fetched ahead while earlier
    // ones are written.
    constexpr std::size_t SLOT_AHEAD = 16;
    const std::size_t n = annotations.size();
    for (std::size_t k = 0; k < n; ++k) {
      if (k + SLOT_AHEAD < n) {
        const deid::Annotation& ahead = annotations[k + SLOT_AHEAD];
        prefetch(ahead.tag, ahead.text);
      }
      put(annotations[k]);
    }
  } else {
    std::vector<const deid::Annotation*> order;
    order.reserve(annotations.size());
    for (const auto& a : annotations) order.push_back(&a);
    std::stable_sort(order.begin(), order.end(),
                     [](const auto* a, const auto* b) { return a->start_char < b->start_char; });
    for (const auto* a : order) put(*a);
  }
  out.append(text.substr(cursor));
}

// ---- chunking --------------------------------------------------------------

namespace detail {

ChunkSource::ChunkSource(LineSource lines, std::size_t max_chars)
    : lines_(std::move(lines)), max_chars_(max_chars) {}

std::optional<std::u32string> ChunkSource::next() {
  std::u32string buffer;
  if (!next_into(buffer)) return std::nullopt;
  return buffer;
}

bool ChunkSource::next_into(std::u32string& buffer) {
  buffer.clear();
  if (exhausted_) return false;
  bool any_line = false;
  while (auto line = lines_()) {
    any_line = true;
    if (buffer.capacity() == 0) buffer.reserve(max_chars_ + max_chars_ / 4);
    buffer += *line;
    if (buffer.size() >= max_chars_) return true;
  }
  exhausted_ = true;
  return any_line;
}

std::vector<std::u32string_view> split_lines_keepends(std::u32string_view text) {
  std::vector<std::u32string_view> lines;
  std::size_t begin = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!text::is_line_boundary(text[i])) continue;
    std::size_t end = i + 1;
    if (text[i] == U'\r' && end < text.size() && text[end] == U'\n') ++end;
    lines.push_back(text.substr(begin, end - begin));
    begin = end;
    i = end - 1;
  }
  if (begin < text.size()) lines.push_back(text.substr(begin));
  return lines;
}

namespace {
LineSource lines_of(std::vector<std::u32string_view> lines) {
  return [lines = std::move(lines), i = std::size_t{0}]() mutable -> std::optional<std::u32string> {
    if (i == lines.size()) return std::nullopt;
    return std::u32string(lines[i++]);
  };
}
}  // namespace

std::vector<std::u32string> iter_chunks(std::u32string_view text, std::size_t max_chars) {
  ChunkSource chunks(lines_of(split_lines_keepends(text)), max_chars);
  std::vector<std::u32string> out;
  while (auto chunk = chunks.next()) out.push_back(std::move(*chunk));
  return out;
}

namespace {

// "<[A-Z_]+_\d{3,}>" without the regex engine: the pattern's only "<" is its
// first character, so a match can only start at a "<", and the run of
// capitals and "_" after it must end in the "_" that the digits follow
// (digits are no part of the run). A regex search over the whole chunk cost
// as much as the rest of hiding and restoring the pseudonyms.
class PseudonymMatcher final : public TermMatcher {
 public:
  [[nodiscard]] std::optional<text::Match> search(std::u32string_view text, std::size_t pos,
                                                  std::size_t endpos) const override {
    endpos = std::min(endpos, text.size());
    for (std::size_t at = text.find(U'<', pos); at < endpos; at = text.find(U'<', at + 1)) {
      if (auto m = match_at(text, at, endpos)) return m;
    }
    return std::nullopt;
  }
  [[nodiscard]] std::optional<text::Match> match_at(std::u32string_view text, std::size_t pos,
                                                    std::size_t endpos) const override {
    endpos = std::min(endpos, text.size());
    if (pos >= endpos || text[pos] != U'<') return std::nullopt;
    std::size_t i = pos + 1;
    while (i < endpos && ((text[i] >= U'A' && text[i] <= U'Z') || text[i] == U'_')) ++i;
    if (i - pos < 3 || text[i - 1] != U'_') return std::nullopt;
    const std::size_t digits = i;
    while (i < endpos && is_regex_digit(text[i])) ++i;
    if (i - digits < 3 || i == endpos || text[i] != U'>') return std::nullopt;
    text::Match m;
    m.start = pos;
    m.end = i + 1;
    m.groups.emplace_back(m.start, m.end);
    return m;
  }
};

}  // namespace

const TermMatcher& pseudonym_pattern() {
  static const PseudonymMatcher matcher;
  return matcher;
}

CommonWordTest deduce_common_word_check(const deid::Library& deduce) {
  const auto* words =
      dynamic_cast<const deid::WordLookup*>(deduce.lookup_struct(deid::COMMON_WORDS_LOOKUP));
  if (words == nullptr) return [](std::u32string_view) { return false; };
  return [words](std::u32string_view word) { return words->contains(word); };
}

}  // namespace detail

// ---- Anonymizer ------------------------------------------------------------

Anonymizer::Anonymizer(const deid::Library& deduce, std::optional<deid::FilterGroupSet> enabled,
                       std::optional<deid::FilterGroupSet> disabled,
                       const std::optional<std::filesystem::path>& extra_names_path,
                       const ListPaths& extra_names_paths,
                       const std::optional<std::filesystem::path>& whitelist_path,
                       const StopCheck& stop)
    : enabled_(enabled),
      disabled_(disabled),
      disabled_groups_(disabled_.value_or(deid::FilterGroupSet{})),
      library_groups_(deid::Library::active_groups(enabled_, disabled_)),
      deduce_(&deduce) {
  const ExtraListLines lists =
      read_extra_lists(normalize_extra_lists(extra_names_path, extra_names_paths));
  extra_names_patterns_ = build_extra_name_patterns(lists, stop);
  const CommonWordTest is_common_word = detail::deduce_common_word_check(*deduce_);
  for (auto& [type, pattern] : extra_names_patterns_) {
    if (type != U"persoon") continue;
    if (auto* alias = std::get_if<std::shared_ptr<NameAliasPattern>>(&pattern); alias && *alias) {
      (*alias)->set_common_words(is_common_word);
    }
  }

  // Listed names and places stay out of the whitelist, except one-word
  // entries that are common words anyway. (Without a whitelist there is
  // nothing to keep them out of.)
  if (!whitelist_path || whitelist_path->empty()) return;
  std::set<std::u32string> listed;
  const auto& common_words = common_words_set();
  for (auto& key : extra_list_terms(lists, stop)) {
    const bool several_words = key.find(U' ') != std::u32string::npos;
    if (several_words || (!common_words.contains(key) && !is_common_word(key))) {
      listed.insert(key);
    }
  }
  whitelist_pattern_ = build_whitelist_pattern(whitelist_path, &listed, stop);
}

std::u32string_view Anonymizer::ChunkJob::text() const {
  switch (at) {
    case At::Hidden:
      return hidden;
    case At::Listed:
      return listed;
    case At::Shown:
      return shown;
    case At::Chunk:
      break;
  }
  return chunk;
}

void Anonymizer::protect(ChunkJob& job) const {
  job.at = ChunkJob::At::Chunk;
  job.whitelist_map.clear();
  job.pseudonym_map.clear();
  job.street_spans.clear();
  job.annotations.clear();
  // 1. Hide whitelisted text. (Without a whitelist, or without a list or a
  // protected term, the hiding and restoring steps are skipped: they would
  // change nothing, and each would copy the chunk.)
  if (whitelist_pattern_) {
    protect_whitelist_terms_into(job.chunk, whitelist_pattern_.get(), job.hidden,
                                 job.whitelist_map);
    job.at = ChunkJob::At::Hidden;
  }
  // 2a. Street spans, which the list step needs.
  if (uses_lists()) job.street_spans = detail::street_spans(*deduce_, job.text(), disabled_groups_);
}

void Anonymizer::apply_lists(ChunkJob& job, ExtraNamesContext& extra_ctx) const {
  // 2b. List pseudonyms.
  if (!uses_lists()) return;
  vervang_gemiste_namen_multi_any_into(job.text(), extra_names_patterns_, extra_ctx,
                                       list_type_order(), job.street_spans, job.listed);
  job.at = ChunkJob::At::Listed;
}

void Anonymizer::detect(ChunkJob& job, const std::function<bool()>& stop) const {
  // 2c. Hide the pseudonyms from the library.
  if (uses_lists()) {
    protect_whitelist_terms_into(job.listed, &detail::pseudonym_pattern(), job.shown,
                                 job.pseudonym_map);
    job.at = ChunkJob::At::Shown;
  }
  // 3. The library pass; it may give up when `stop` answers true, and the
  // stream then hands out nothing of this chunk.
  job.annotations = deduce_->annotate_until(job.text(), library_groups_, stop);
  // A stream asked to stop hands out nothing of this chunk.
  if (stop && stop()) return;
  lay_out(job);
}

std::u32string Anonymizer::finish(ChunkJob& job, ChunkBuffers& buffers, DeduceRedactor& redactor,
                                  RunStats& stats) const {
  // Codes are numbered by first appearance in the findings' order; the
  // tables outgrow the caches, so the slot of a later finding is fetched
  // ahead while earlier ones are numbered.
  constexpr std::size_t SLOT_AHEAD = 16;
  const std::size_t n = job.findings.size();
  const std::string_view utf8(job.finding_utf8);
  buffers.numbers.resize(n);
  for (std::size_t k = 0; k < n; ++k) {
    if (k + SLOT_AHEAD < n)
      redactor.prefetch(job.findings[k + SLOT_AHEAD].tag, job.findings[k + SLOT_AHEAD].hash);
    const Finding& f = job.findings[k];
    buffers.numbers[k] =
        redactor.number(f.tag, f.text, f.hash, utf8.substr(f.utf8_at, f.utf8_length));
  }
  std::u32string out;
  out.reserve(job.literals.size() + 16 * n);
  const std::u32string_view literals(job.literals);
  std::size_t from = 0;
  for (const Piece& piece : job.pieces) {
    out.append(literals.substr(from, piece.literal_end - from));
    from = piece.literal_end;
    if (piece.finding != Piece::NONE) {
      const Finding& f = job.findings[piece.finding];
      redactor.append_numbered(out, f.tag, buffers.numbers[piece.finding]);
    }
  }
  stats.add_all(job.counts);
  return out;
}

std::pair<std::u32string, RunStats> Anonymizer::anonymize(std::u32string_view text,
                                                          unsigned threads) const {
  std::pair<std::u32string, RunStats> result;
  StreamOptions options;
  options.threads = threads;
  auto stream = anonymize_stream(detail::lines_of(detail::split_lines_keepends(text)),
                                 result.second, std::move(options));
  while (auto chunk = stream.next()) result.first += *chunk;
  return result;
}

}  // namespace engine
