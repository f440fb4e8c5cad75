// The output of one chunk laid out on the worker that ran the library: the
// findings in the order their codes are numbered and the text between the
// codes with everything hidden put back, so that the in-order step only
// numbers the findings and joins the pieces.
//
// The two own detectors read the text with the library's findings already
// replaced by codes (and the dates also with the "MG" postcodes replaced).
// Their spans never take in a code and only look at the characters next to
// one, so a placeholder of the same shape ("[" ... "]") stands in for each
// code here, before any code has a number.
#include <algorithm>

#include "engine/core.h"
#include "engine/detectors.h"
#include "text/utf.h"

namespace engine {
namespace {

// What stands for a code while the detectors run.
constexpr std::u32string_view PLACEHOLDER = U"[]";

// `text` with every region replaced by a placeholder, and where each stretch
// of text between placeholders starts in both texts.
template <typename Region>
class MarkedText {
 public:
  MarkedText(std::u32string_view text, const std::vector<Region>& regions, std::u32string& buffer)
      : marked_(buffer) {
    marked_.clear();
    marked_.reserve(text.size() + regions.size() * PLACEHOLDER.size());
    std::size_t cursor = 0;
    for (const Region& r : regions) {
      marked_.append(text.substr(cursor, r.start - cursor));
      marked_.append(PLACEHOLDER);
      cursor = r.end;
      gaps_.push_back({marked_.size(), cursor});
    }
    marked_.append(text.substr(cursor));
  }
  [[nodiscard]] std::u32string_view text() const { return marked_; }
  // The position in the original text of `pos`, which is not inside a
  // placeholder. Asked in increasing order.
  std::size_t original(std::size_t pos) {
    while (next_ < gaps_.size() && gaps_[next_].marked <= pos) ++next_;
    if (next_ == 0) return pos;
    const Gap& g = gaps_[next_ - 1];
    return pos - g.marked + g.original;
  }

 private:
  struct Gap {
    std::size_t marked;    // where the stretch after a placeholder starts
    std::size_t original;  // the same place in the original text
  };
  std::u32string& marked_;
  std::vector<Gap> gaps_;
  std::size_t next_ = 0;
};

}  // namespace

void Anonymizer::lay_out(ChunkJob& job) const {
  const std::u32string_view text = job.text();
  job.findings.clear();
  job.pieces.clear();
  job.literals.clear();
  job.regions.clear();
  job.counts = RunStats{};

  // The library's findings, numbered by start (ties in the library's
  // order). Should one overlap the one before, the union of both is
  // replaced, by both codes, so nothing of either leaks.
  const auto& annotations = job.annotations;
  job.order.resize(annotations.size());
  for (std::size_t i = 0; i < annotations.size(); ++i) job.order[i] = i;
  const auto by_start = [&](std::size_t a, std::size_t b) {
    return annotations[a].start_char < annotations[b].start_char;
  };
  if (!std::is_sorted(job.order.begin(), job.order.end(), by_start))
    std::stable_sort(job.order.begin(), job.order.end(), by_start);
  std::size_t cursor = 0;
  for (const std::size_t i : job.order) {
    const deid::Annotation& a = annotations[i];
    const std::size_t finding = job.findings.size();
    job.findings.push_back({a.tag, a.text});
    const std::size_t start = std::min(a.start_char, text.size());
    const std::size_t end = std::clamp(a.end_char, start, text.size());
    if (start >= cursor) {
      job.regions.push_back({start, end, finding});
      cursor = end;
    } else if (end > cursor) {
      job.regions.push_back({cursor, end, finding});
      cursor = end;
    }
  }

  // The own detectors, each on the text with the codes before it in place.
  // A detector's spans lie between codes; a library finding of no length at
  // the same place comes first, as its code was written first.
  const auto detect_into_regions = [&](std::u32string_view tag, auto find_spans) {
    MarkedText<Region> marked(text, job.regions, job.marked);
    const std::vector<Span> spans = find_spans(marked.text());
    if (spans.empty()) return;
    job.merged.clear();
    job.merged.reserve(job.regions.size() + spans.size());
    auto old = job.regions.begin();
    for (const auto& [start, end] : spans) {
      const std::size_t from = marked.original(start);
      const std::size_t to = from + (end - start);
      while (old != job.regions.end() && old->start <= from) job.merged.push_back(*old++);
      job.merged.push_back({from, to, job.findings.size()});
      job.findings.push_back({tag, text.substr(from, to - from)});
    }
    job.merged.insert(job.merged.end(), old, job.regions.end());
    job.regions.swap(job.merged);
    job.counts.add(tag, spans.size());
  };
  if (!disabled_groups_.contains(deid::FilterGroup::Locations))
    detect_into_regions(U"locatie", detail::mg_postcode_spans);
  if (!disabled_groups_.contains(deid::FilterGroup::Dates))
    detect_into_regions(U"datum", detail::date_without_year_spans);

  // The text between codes, with the pseudonyms and then the whitelisted
  // terms put back: a token never takes in a code, so each stretch can be
  // put back on its own.
  const TokenRestorer pseudonyms(job.pseudonym_map);
  const TokenRestorer whitelisted(job.whitelist_map);
  const auto append_literal = [&](std::u32string_view piece) {
    if (pseudonyms.empty()) {
      whitelisted.append(job.literals, piece);
    } else if (whitelisted.empty()) {
      pseudonyms.append(job.literals, piece);
    } else {
      job.restored.clear();
      pseudonyms.append(job.restored, piece);
      whitelisted.append(job.literals, job.restored);
    }
  };
  job.literals.reserve(text.size());
  cursor = 0;
  for (const Region& r : job.regions) {
    append_literal(text.substr(cursor, r.start - cursor));
    job.pieces.push_back({job.literals.size(), r.finding});
    cursor = r.end;
  }
  append_literal(text.substr(cursor));
  job.pieces.push_back({job.literals.size(), Piece::NONE});

  // What the code table looks each finding up by, made here rather than in
  // the in-order step.
  job.finding_utf8.clear();
  for (Finding& f : job.findings) {
    f.hash = DeduceRedactor::hash(f.text);
    f.utf8_at = job.finding_utf8.size();
    text::append_utf8(job.finding_utf8, f.text);
    f.utf8_length = job.finding_utf8.size() - f.utf8_at;
  }

  // Counts: the detectors' first, then the library's in its order.
  for (const auto& a : annotations) {
    if (!a.tag.empty()) job.counts.add(a.tag);
  }
}

}  // namespace engine
