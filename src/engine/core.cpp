#include "engine/core.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <stdexcept>
#include <tuple>
#include <variant>

#include "engine/detectors.h"
#include "text/lines.h"
#include "text/numbers.h"
#include "text/unicode.h"

namespace engine {
namespace {

// The order in which list types are matched.
const std::vector<std::u32string>& list_type_order() {
  static const std::vector<std::u32string> order = {U"persoon", U"locatie"};
  return order;
}

// FNV-1a over whole code points with a final mix; the texts are short.
std::uint32_t hash_text(std::u32string_view s) noexcept {
  std::uint64_t h = 0xcbf29ce484222325ULL;
  for (char32_t c : s) h = (h ^ static_cast<std::uint64_t>(c)) * 0x100000001b3ULL;
  h ^= h >> 29;
  h *= 0xbf58476d1ce4e5b9ULL;
  return static_cast<std::uint32_t>(h >> 32);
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

void DeduceRedactor::grow(TagCodes& codes) {
  const std::size_t size = codes.table.empty() ? 64 : codes.table.size() * 2;
  std::vector<Slot> table(size);
  const std::size_t mask = size - 1;
  for (const Slot& old : codes.table) {
    if (old.chars == nullptr) continue;
    std::size_t i = old.hash & mask;
    while (table[i].chars != nullptr) i = (i + 1) & mask;
    table[i] = old;
  }
  codes.table = std::move(table);
}

std::u32string_view DeduceRedactor::code_view(std::u32string_view tag, std::u32string_view text) {
  TagCodes& codes = codes_of(tag);
  if (2 * (codes.pairs + 1) > codes.table.size()) grow(codes);
  const std::uint32_t hash = hash_text(text);
  const std::size_t mask = codes.table.size() - 1;
  std::size_t i = hash & mask;
  for (; codes.table[i].chars != nullptr; i = (i + 1) & mask) {
    const Slot& slot = codes.table[i];
    if (slot.hash != hash || std::u32string_view(slot.chars + 1, slot.text_size) != text) continue;
    return {slot.chars + 1 + slot.text_size, static_cast<std::size_t>(slot.chars[0])};
  }
  if (text.size() > UINT32_MAX) throw std::length_error("finding too long for a code");
  ++codes.counter;
  ++codes.pairs;
  ++size_;
  char32_t* pair = nullptr;
  if (naming_) {
    const std::u32string code = naming_->name(tag, text, codes.counter);
    pair = codes.chars.take(1 + text.size() + code.size());
    pair[0] = static_cast<char32_t>(code.size());
    std::copy(code.begin(), code.end(), std::copy(text.begin(), text.end(), pair + 1));
    codes.table[i] = Slot{pair, hash, static_cast<std::uint32_t>(text.size())};
    return {pair + 1 + text.size(), code.size()};
  }
  char32_t digits[24];
  std::size_t n_digits = 0;
  for (std::size_t n = codes.counter; n != 0; n /= 10)
    digits[n_digits++] = static_cast<char32_t>(U'0' + n % 10);
  const std::size_t code_size = codes.prefix.size() + n_digits + 1;
  // The code's length, the text, then the code: "[TAG-" n "]".
  pair = codes.chars.take(1 + text.size() + code_size);
  pair[0] = static_cast<char32_t>(code_size);
  char32_t* p = std::copy(text.begin(), text.end(), pair + 1);
  p = std::copy(codes.prefix.begin(), codes.prefix.end(), p);
  while (n_digits > 0) *p++ = digits[--n_digits];
  *p = U']';
  codes.table[i] = Slot{pair, hash, static_cast<std::uint32_t>(text.size())};
  return {pair + 1 + text.size(), code_size};
}

char32_t* DeduceRedactor::CharArena::take(std::size_t n) {
  if (n > left_) {
    const std::size_t size = std::max<std::size_t>(n, 16384);
    blocks_.push_back(std::make_unique_for_overwrite<char32_t[]>(size));
    next_ = blocks_.back().get();
    left_ = size;
  }
  char32_t* p = next_;
  next_ += n;
  left_ -= n;
  return p;
}

void DeduceRedactor::prefetch(const deid::Annotation& a, bool text_too) const {
  const TagCodes* codes = find_tag(a.tag);
  if (codes == nullptr || codes->table.empty()) return;
  const std::size_t i = hash_text(a.text) & (codes->table.size() - 1);
  const Slot& slot = codes->table[i];
  if (!text_too) {
    __builtin_prefetch(&slot);
  } else if (slot.chars != nullptr) {
    __builtin_prefetch(slot.chars);  // the code's length and the text's start
  }
}

std::u32string DeduceRedactor::code_for(std::u32string_view tag, std::u32string_view text) {
  return std::u32string(code_view(tag, text));
}

std::size_t DeduceRedactor::counter(std::u32string_view tag) const {
  const TagCodes* codes = find_tag(tag);
  return codes == nullptr ? 0 : codes->counter;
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
    const std::u32string_view code = code_view(a.tag, a.text);
    const std::size_t start = std::min(a.start_char, text.size());
    const std::size_t end = std::clamp(a.end_char, start, text.size());
    // Invariant: annotations do not overlap. Should one ever overlap the one
    // before it, the union of both is replaced, so nothing of either leaks.
    assert(start >= cursor);
    if (start >= cursor) {
      out.append(text.substr(cursor, start - cursor));
      out += code;
      cursor = end;
    } else if (end > cursor) {
      out += code;
      cursor = end;
    }
  };
  const auto by_start = [](const auto& a, const auto& b) { return a.start_char < b.start_char; };
  if (std::is_sorted(annotations.begin(), annotations.end(), by_start)) {
    // The library's own order; no sorting needed. The tables outgrow the
    // caches, so the slot of a later finding, and then its stored text, are
    // fetched ahead while earlier ones are written.
    constexpr std::size_t SLOT_AHEAD = 16;
    constexpr std::size_t TEXT_AHEAD = 8;
    const std::size_t n = annotations.size();
    for (std::size_t k = 0; k < n; ++k) {
      if (k + SLOT_AHEAD < n) prefetch(annotations[k + SLOT_AHEAD], false);
      if (k + TEXT_AHEAD < n) prefetch(annotations[k + TEXT_AHEAD], true);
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

const TermMatcher& pseudonym_pattern() {
  static const RegexMatcher matcher(text::Regex(U"<[A-Z_]+_\\d{3,}>"));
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
                       const std::optional<std::filesystem::path>& whitelist_path)
    : enabled_(enabled),
      disabled_(disabled),
      disabled_groups_(disabled_.value_or(deid::FilterGroupSet{})),
      library_groups_(deid::Library::active_groups(enabled_, disabled_)),
      deduce_(&deduce) {
  const ExtraListLines lists =
      read_extra_lists(normalize_extra_lists(extra_names_path, extra_names_paths));
  extra_names_patterns_ = build_extra_name_patterns(lists);
  const CommonWordTest is_common_word = detail::deduce_common_word_check(*deduce_);
  for (auto& [type, pattern] : extra_names_patterns_) {
    if (type != U"persoon") continue;
    if (auto* alias = std::get_if<std::shared_ptr<NameAliasPattern>>(&pattern); alias && *alias) {
      (*alias)->set_common_words(is_common_word);
    }
  }

  // Listed names and places stay out of the whitelist, except one-word
  // entries that are common words anyway.
  std::set<std::u32string> listed;
  const auto& common_words = common_words_set();
  for (auto& key : extra_list_terms(lists)) {
    const bool several_words = key.find(U' ') != std::u32string::npos;
    if (several_words || (!common_words.contains(key) && !is_common_word(key))) {
      listed.insert(key);
    }
  }
  whitelist_pattern_ = build_whitelist_pattern(whitelist_path, &listed);
}

std::u32string Anonymizer::process_chunk(std::u32string_view chunk_text, ChunkBuffers& buffers,
                                         DeduceRedactor& redactor, ExtraNamesContext& extra_ctx,
                                         RunStats& stats, const std::function<bool()>& stop) const {
  // 1. Hide whitelisted text. (Without a whitelist, or without a list or a
  // protected term, the hiding and restoring steps are skipped: they would
  // change nothing, and each would copy the chunk.)
  std::u32string hidden;
  ProtectionMap whitelist_map;
  if (whitelist_pattern_) {
    std::tie(hidden, whitelist_map) = protect_whitelist_terms(chunk_text, whitelist_pattern_.get());
  }
  std::u32string_view text = whitelist_pattern_ ? std::u32string_view(hidden) : chunk_text;

  // 2. Lists: street spans, list pseudonyms, then hide the pseudonyms.
  ProtectionMap pseudonym_map;
  if (!extra_names_patterns_.empty()) {
    const auto spans = detail::street_spans(*deduce_, text, disabled_groups_);
    const auto replaced = vervang_gemiste_namen_multi_any(text, extra_names_patterns_, extra_ctx,
                                                          list_type_order(), spans);
    std::tie(hidden, pseudonym_map) =
        protect_whitelist_terms(replaced, &detail::pseudonym_pattern());
    text = hidden;
  }

  // 3-4. The library pass and its bracket codes.
  const std::vector<deid::Annotation> annotations =
      deduce_->annotate_until(text, library_groups_, stop);
  if (stop && stop()) return {};
  std::u32string& out = buffers.out;
  redactor.redact_into(text, annotations, out);

  // 5-6. Own detectors (they count while they run).
  detail::redact_mg_postcodes_in(out, buffers.scratch, redactor, stats, disabled_groups_);
  detail::redact_dates_without_year_in(out, buffers.scratch, redactor, stats, disabled_groups_);

  // 7-8. Put back what was hidden, in reverse order of hiding. The result is
  // a copy: the buffer stays for the next chunk.
  std::u32string result;
  if (!pseudonym_map.empty() && !whitelist_map.empty()) {
    result = restore_whitelist_terms(restore_whitelist_terms(out, pseudonym_map), whitelist_map);
  } else if (!pseudonym_map.empty()) {
    result = restore_whitelist_terms(out, pseudonym_map);
  } else if (!whitelist_map.empty()) {
    result = restore_whitelist_terms(out, whitelist_map);
  } else {
    result = out;
  }

  // 9. Library counts (keys in order of first appearance, as compute_stats).
  for (const auto& a : annotations) {
    if (!a.tag.empty()) stats.add(a.tag);
  }
  return result;
}

// ---- streams ---------------------------------------------------------------

struct Anonymizer::Stream::State {
  enum class Phase { NotStarted, Running, Done };
  const Anonymizer* owner;
  RunStats* stats;
  detail::ChunkSource chunks;
  DeduceRedactor* shared_codes;  // the caller's table, or nullptr
  std::optional<DeduceRedactor> redactor;
  std::optional<ExtraNamesContext> extra_ctx;
  Phase phase = Phase::NotStarted;
  // Kept from chunk to chunk, so that large buffers are not given back to
  // the system and faulted in again for every chunk.
  std::u32string chunk;
  ChunkBuffers buffers;
  std::function<bool()> stop;
};

Anonymizer::Stream::Stream(const Anonymizer& owner, LineSource lines, RunStats& stats,
                           std::size_t max_chars, DeduceRedactor* codes)
    : state_(std::make_unique<State>(State{&owner,
                                           &stats,
                                           detail::ChunkSource(std::move(lines), max_chars),
                                           codes,
                                           {},
                                           {},
                                           State::Phase::NotStarted,
                                           {},
                                           {},
                                           {}})) {}
void Anonymizer::Stream::stop_when(std::function<bool()> stop) {
  if (state_) state_->stop = std::move(stop);
}

Anonymizer::Stream::Stream(Stream&&) noexcept = default;
Anonymizer::Stream& Anonymizer::Stream::operator=(Stream&&) noexcept = default;
Anonymizer::Stream::~Stream() = default;

std::optional<std::u32string> Anonymizer::Stream::next() {
  using Phase = State::Phase;
  if (!state_ || state_->phase == Phase::Done) return std::nullopt;
  State& s = *state_;
  if (s.phase == Phase::NotStarted) {
    if (s.shared_codes == nullptr) s.redactor.emplace();
    s.extra_ctx.emplace();
  }
  // A failure below leaves the stream ended.
  s.phase = Phase::Done;
  if (s.chunks.next_into(s.chunk)) {
    DeduceRedactor& codes = s.shared_codes != nullptr ? *s.shared_codes : *s.redactor;
    auto out = s.owner->process_chunk(s.chunk, s.buffers, codes, *s.extra_ctx, *s.stats, s.stop);
    if (s.stop && s.stop()) return std::nullopt;
    s.phase = Phase::Running;
    return out;
  }
  for (const auto& [type, n] : s.extra_ctx->occurrences()) s.stats->add(U"extra " + type, n);
  s.redactor.reset();
  s.extra_ctx.reset();
  s.chunk = std::u32string();
  s.buffers = ChunkBuffers{};
  return std::nullopt;
}

Anonymizer::Stream Anonymizer::anonymize_stream(LineSource lines, RunStats& stats,
                                                std::size_t max_chars,
                                                DeduceRedactor* codes) const {
  return Stream(*this, std::move(lines), stats, max_chars, codes);
}

std::pair<std::u32string, RunStats> Anonymizer::anonymize(std::u32string_view text) const {
  std::pair<std::u32string, RunStats> result;
  auto stream =
      anonymize_stream(detail::lines_of(detail::split_lines_keepends(text)), result.second);
  while (auto chunk = stream.next()) result.first += *chunk;
  return result;
}

}  // namespace engine
