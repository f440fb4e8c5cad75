#include "engine/detectors.h"

#include <algorithm>
#include <optional>
#include <span>

#include "engine/list_terms.h"
#include "text/regex.h"

namespace engine::detail {
namespace {

const text::Regex& mg_postcode_regex() {
  static const text::Regex re(U"(?<![\\w-])[1-9]\\d{3} ?MG(?!\\w)");
  return re;
}

const text::Regex& date_without_year_regex() {
  static const text::Regex re(
      U"(?<![\\w-])(?:[1-9]|[12]\\d|3[01])\\s+"
      U"(?:januari|februari|maart|april|mei|juni|juli|augustus|september|oktober|november|"
      U"december|jan|feb|mrt|apr|jun|jul|aug|sep|sept|okt|nov|dec)(?:\\.|(?!\\w))",
      text::Regex::Case::Insensitive);
  return re;
}

// Replaces every match in `text` by its code, building the result in
// `scratch` and swapping it in; without a match nothing is touched.
void replace_with_codes(const text::Regex& re, std::u32string& text, std::u32string& scratch,
                        std::u32string_view tag, DeduceRedactor& redactor, RunStats& stats) {
  auto hit = re.search(text);
  if (!hit) return;
  std::u32string& out = scratch;
  out.clear();
  out.reserve(text.size() + 64);
  std::size_t last = 0;
  std::size_t matches = 0;
  const std::u32string_view view(text);
  while (hit) {
    ++matches;
    out.append(view.substr(last, hit->start - last));
    out += redactor.code_view(tag, view.substr(hit->start, hit->end - hit->start));
    last = hit->end;
    hit = re.search(view, last);  // the patterns never match empty text
  }
  out.append(view.substr(last));
  stats.add(tag, matches);
  text.swap(out);
}

}  // namespace

std::vector<Span> street_spans(const deid::Library& deduce, std::u32string_view text,
                               deid::FilterGroupSet disabled) {
  if (disabled.contains(deid::FilterGroup::Locations)) return {};
  const auto* streets = dynamic_cast<const deid::StreetLookup*>(deduce.lookup_struct("street"));
  const auto* tokenizer = deduce.tokenizer("default");
  if (streets == nullptr || tokenizer == nullptr) return {};
  const auto tokens = tokenizer->tokenize(text);

  std::vector<std::u32string_view> words;
  words.reserve(tokens.size());
  for (const auto& t : tokens) words.emplace_back(t.text);

  std::vector<Span> spans;
  const std::span<const std::u32string_view> all(words);
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::size_t n =
        std::min(streets->longest_matching_prefix(all.subspan(i)), words.size() - i);
    if (n == 0) continue;
    const std::size_t start = tokens[i].start_char;
    const std::size_t end = tokens[i + n - 1].end_char;
    if (end <= start || end > text.size()) continue;
    if (is_street(text.substr(start, end - start))) spans.emplace_back(start, end);
  }
  return spans;
}

void redact_mg_postcodes_in(std::u32string& text, std::u32string& scratch, DeduceRedactor& redactor,
                            RunStats& stats, deid::FilterGroupSet disabled) {
  if (disabled.contains(deid::FilterGroup::Locations)) return;
  replace_with_codes(mg_postcode_regex(), text, scratch, U"locatie", redactor, stats);
}

void redact_dates_without_year_in(std::u32string& text, std::u32string& scratch,
                                  DeduceRedactor& redactor, RunStats& stats,
                                  deid::FilterGroupSet disabled) {
  if (disabled.contains(deid::FilterGroup::Dates)) return;
  replace_with_codes(date_without_year_regex(), text, scratch, U"datum", redactor, stats);
}

std::u32string redact_mg_postcodes(std::u32string text, DeduceRedactor& redactor, RunStats& stats,
                                   deid::FilterGroupSet disabled) {
  std::u32string scratch;
  redact_mg_postcodes_in(text, scratch, redactor, stats, disabled);
  return text;
}

std::u32string redact_dates_without_year(std::u32string text, DeduceRedactor& redactor,
                                         RunStats& stats, deid::FilterGroupSet disabled) {
  std::u32string scratch;
  redact_dates_without_year_in(text, scratch, redactor, stats, disabled);
  return text;
}

}  // namespace engine::detail
