#include "engine/core.h"

#include <algorithm>
#include <cassert>
#include <tuple>
#include <variant>

#include "engine/deduce_adapter.h"
#include "engine/detectors.h"
#include "text/lines.h"
#include "text/unicode.h"

namespace engine {
namespace {

// The order in which list types are matched.
const std::vector<std::u32string>& list_type_order() {
  static const std::vector<std::u32string> order = {U"persoon", U"locatie"};
  return order;
}

std::u32string format_code(std::u32string_view tag, std::size_t n) {
  std::u32string code = U"[";
  code += text::to_upper(tag);
  code += U'-';
  for (char c : std::to_string(n)) code += static_cast<char32_t>(c);
  code += U']';
  return code;
}

}  // namespace

// ---- DeduceRedactor --------------------------------------------------------

std::u32string DeduceRedactor::code_for(std::u32string_view tag, std::u32string_view text) {
  auto tag_it = by_tag_.find(tag);
  if (tag_it == by_tag_.end()) tag_it = by_tag_.emplace(std::u32string(tag), TagCodes{}).first;
  TagCodes& codes = tag_it->second;
  if (auto it = codes.codes.find(text); it != codes.codes.end()) return it->second;
  ++codes.counter;
  ++size_;
  return codes.codes.emplace(std::u32string(text), format_code(tag, codes.counter)).first->second;
}

std::size_t DeduceRedactor::counter(std::u32string_view tag) const {
  auto it = by_tag_.find(tag);
  return it == by_tag_.end() ? 0 : it->second.counter;
}

std::u32string DeduceRedactor::redact(std::u32string_view text,
                                      const std::vector<deid::Annotation>& annotations) {
  std::vector<const deid::Annotation*> order;
  order.reserve(annotations.size());
  for (const auto& a : annotations) order.push_back(&a);
  std::stable_sort(order.begin(), order.end(), [](const auto* a, const auto* b) {
    return a->start_char < b->start_char;
  });

  // Building the result front to back gives the same text as replacing the
  // spans from the last to the first, without moving the tail each time.
  std::u32string out;
  out.reserve(text.size());
  std::size_t cursor = 0;
  for (const auto* a : order) {
    std::u32string code = code_for(a->tag, a->text);
    const std::size_t start = std::min(a->start_char, text.size());
    const std::size_t end = std::clamp(a->end_char, start, text.size());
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
  }
  out.append(text.substr(cursor));
  return out;
}

// ---- chunking --------------------------------------------------------------

namespace detail {

ChunkSource::ChunkSource(LineSource lines, std::size_t max_chars)
    : lines_(std::move(lines)), max_chars_(max_chars) {}

std::optional<std::u32string> ChunkSource::next() {
  if (exhausted_) return std::nullopt;
  std::u32string buffer;
  bool any_line = false;
  while (auto line = lines_()) {
    any_line = true;
    buffer += *line;
    if (buffer.size() >= max_chars_) return buffer;
  }
  exhausted_ = true;
  if (!any_line) return std::nullopt;
  return buffer;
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
  const auto* words = dynamic_cast<const deid::WordLookup*>(deduce.lookup_struct("whitelist"));
  if (words == nullptr) return [](std::u32string_view) { return false; };
  return [words](std::u32string_view word) { return words->contains(word); };
}

}  // namespace detail

// ---- Anonymizer ------------------------------------------------------------

Anonymizer::Anonymizer(std::optional<deid::FilterGroups> enabled,
                       std::optional<deid::FilterGroups> disabled,
                       const std::optional<std::filesystem::path>& extra_names_path,
                       const ListPaths& extra_names_paths,
                       const std::optional<std::filesystem::path>& whitelist_path)
    : Anonymizer(get_deduce(), std::move(enabled), std::move(disabled), extra_names_path,
                 extra_names_paths, whitelist_path) {}

Anonymizer::Anonymizer(const deid::Library& deduce, std::optional<deid::FilterGroups> enabled,
                       std::optional<deid::FilterGroups> disabled,
                       const std::optional<std::filesystem::path>& extra_names_path,
                       const ListPaths& extra_names_paths,
                       const std::optional<std::filesystem::path>& whitelist_path)
    : enabled_(std::move(enabled)),
      disabled_(std::move(disabled)),
      disabled_set_(disabled_.value_or(deid::FilterGroups{})),
      deduce_(&deduce) {
  extra_names_patterns_ = build_extra_patterns(extra_names_path, extra_names_paths);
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
  for (auto& key :
       extra_list_terms(normalize_extra_lists(extra_names_path, extra_names_paths))) {
    const bool several_words = key.find(U' ') != std::u32string::npos;
    if (several_words || (!common_words.contains(key) && !is_common_word(key))) {
      listed.insert(key);
    }
  }
  whitelist_pattern_ = build_whitelist_pattern(whitelist_path, &listed);
}

std::u32string Anonymizer::process_chunk(std::u32string_view chunk_text, DeduceRedactor& redactor,
                                         ExtraNamesContext& extra_ctx, RunStats& stats) const {
  // 1. Hide whitelisted text. (Without a whitelist, or without a list or a
  // protected term, the hiding and restoring steps are skipped: they would
  // change nothing, and each would copy the chunk.)
  auto [text, whitelist_map] =
      whitelist_pattern_ ? protect_whitelist_terms(chunk_text, whitelist_pattern_.get())
                         : std::pair<std::u32string, ProtectionMap>(chunk_text, ProtectionMap{});

  // 2. Lists: street spans, list pseudonyms, then hide the pseudonyms.
  ProtectionMap pseudonym_map;
  if (!extra_names_patterns_.empty()) {
    const auto spans = detail::street_spans(*deduce_, text, disabled_set_);
    const auto replaced = vervang_gemiste_namen_multi_any(text, extra_names_patterns_, extra_ctx,
                                                          list_type_order(), spans);
    std::tie(text, pseudonym_map) = protect_whitelist_terms(replaced, &detail::pseudonym_pattern());
  }

  // 3-4. The library pass and its bracket codes.
  const deid::Document doc = deduce_->deidentify(text, enabled_, disabled_);
  std::u32string out = redactor.redact(text, doc.annotations);

  // 5-6. Own detectors (they count while they run).
  out = detail::redact_mg_postcodes(std::move(out), redactor, stats, disabled_set_);
  out = detail::redact_dates_without_year(std::move(out), redactor, stats, disabled_set_);

  // 7-8. Put back what was hidden, in reverse order of hiding.
  if (!pseudonym_map.empty()) out = restore_whitelist_terms(out, pseudonym_map);
  if (!whitelist_map.empty()) out = restore_whitelist_terms(out, whitelist_map);

  // 9. Library counts.
  stats.add_all(compute_stats(doc));
  return out;
}

// ---- streams ---------------------------------------------------------------

struct Anonymizer::Stream::State {
  enum class Phase { NotStarted, Running, Done };
  const Anonymizer* owner;
  RunStats* stats;
  detail::ChunkSource chunks;
  std::optional<DeduceRedactor> redactor;
  std::optional<ExtraNamesContext> extra_ctx;
  Phase phase = Phase::NotStarted;
};

Anonymizer::Stream::Stream(const Anonymizer& owner, LineSource lines, RunStats& stats,
                           std::size_t max_chars)
    : state_(std::make_unique<State>(
          State{&owner, &stats, detail::ChunkSource(std::move(lines), max_chars), {}, {}})) {}
Anonymizer::Stream::Stream(Stream&&) noexcept = default;
Anonymizer::Stream& Anonymizer::Stream::operator=(Stream&&) noexcept = default;
Anonymizer::Stream::~Stream() = default;

std::optional<std::u32string> Anonymizer::Stream::next() {
  using Phase = State::Phase;
  if (!state_ || state_->phase == Phase::Done) return std::nullopt;
  State& s = *state_;
  if (s.phase == Phase::NotStarted) {
    s.redactor.emplace();
    s.extra_ctx.emplace();
  }
  // A failure below leaves the stream ended.
  s.phase = Phase::Done;
  if (auto chunk = s.chunks.next()) {
    auto out = s.owner->process_chunk(*chunk, *s.redactor, *s.extra_ctx, *s.stats);
    s.phase = Phase::Running;
    return out;
  }
  for (const auto& [type, n] : s.extra_ctx->occurrences()) s.stats->add(U"extra " + type, n);
  s.redactor.reset();
  s.extra_ctx.reset();
  return std::nullopt;
}

Anonymizer::Stream Anonymizer::anonymize_stream(LineSource lines, RunStats& stats,
                                                std::size_t max_chars) const {
  return Stream(*this, std::move(lines), stats, max_chars);
}

std::pair<std::u32string, RunStats> Anonymizer::anonymize(std::u32string_view text) const {
  std::pair<std::u32string, RunStats> result;
  auto stream = anonymize_stream(detail::lines_of(detail::split_lines_keepends(text)), result.second);
  while (auto chunk = stream.next()) result.first += *chunk;
  return result;
}

}  // namespace engine
