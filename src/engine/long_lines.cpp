/*
 * Turns a line source into one whose long lines come out in pieces. A shared Cutter gathers the
 * source's pieces into `pending` until a line ends or the text passes bound plus window, then
 * hands out a prefix cut by detail::choose_cut and keeps the rest for the next call. choose_cut
 * scores each offset near the bound by its distance from the nearest finding the SpanFinder
 * reports, and prefers offsets just after white space.
 */
#include "engine/long_lines.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "text/unicode.h"

namespace engine {
namespace {

// True when `s` ends in a line feed or carriage return; false on empty text.
bool ends_line(std::u32string_view s) {
  return !s.empty() && (s.back() == U'\n' || s.back() == U'\r');
}

struct Cutter {
  LineSource source;
  SpanFinder spans;
  std::size_t bound = LONG_LINE_BOUND;
  std::size_t window = CUT_WINDOW;
  // Text pulled but not handed out yet; once a cut leaves a remainder here, the next call works on
  // it before pulling more.
  std::u32string pending;
  // Set once the source has returned no piece; pull() never calls the source again after that.
  bool exhausted = false;

  std::optional<std::u32string> pull() {
    if (exhausted) return std::nullopt;
    auto piece = source();
    if (!piece) exhausted = true;
    return piece;
  }

  std::optional<std::u32string> next() {
    if (pending.empty()) {
      auto first = pull();
      if (!first) return std::nullopt;
      // Ordinary lines pass straight through.
      if (ends_line(*first) && first->size() <= bound + window) return first;
      pending = std::move(*first);
    }
    // At the end of the input the pending text counts as complete even without a line ending.
    bool complete = ends_line(pending) || exhausted;
    while (!complete && pending.size() <= bound + window) {
      auto piece = pull();
      if (!piece) break;
      pending += *piece;
      complete = ends_line(pending);
    }
    complete = complete || exhausted;
    if (complete && pending.size() <= bound + window) return std::exchange(pending, {});
    // Reached only with pending longer than bound plus window, as choose_cut requires. The loop
    // above ends either past that size or at the end of input, and the end of input makes the text
    // complete.
    const std::size_t cut = detail::choose_cut(pending, spans, bound, window);
    std::u32string out = pending.substr(0, cut);
    pending.erase(0, cut);
    return out;
  }
};

}  // namespace

LineSource cut_long_lines(LineSource source, SpanFinder spans, std::size_t bound,
                          std::size_t window) {
  // The clamps make lo = bound - window at least window + 1, so choose_cut can read text[i - 1]
  // and use 0 as its no-cut-yet value.
  window = std::max<std::size_t>(window, 1);
  bound = std::max(bound, 2 * window + 1);
  // Held by shared_ptr so the returned std::function stays copyable and every copy drives the same
  // cutter state.
  auto cutter = std::make_shared<Cutter>();
  cutter->source = std::move(source);
  cutter->spans = std::move(spans);
  cutter->bound = bound;
  cutter->window = window;
  return [cutter] { return cutter->next(); };
}

namespace detail {

std::size_t choose_cut(std::u32string_view text, const SpanFinder& spans, std::size_t bound,
                       std::size_t window) {
  const std::size_t lo = bound - window;
  // The text is longer than bound + window, so hi comes out as bound + window; the size - 1 limit
  // keeps text[i] readable.
  const std::size_t hi = std::min(bound + window, text.size() - 1);
  // Findings near the cut, searched with a window of context either side.
  const std::size_t from = lo - std::min(lo, window);
  const std::size_t to = std::min(text.size(), hi + window);
  std::vector<std::pair<std::size_t, std::size_t>> found;
  if (spans) {
    for (auto [s, e] : spans(text.substr(from, to - from))) found.emplace_back(from + s, from + e);
  }
  // How far offset `i` lies from the nearest finding (0: inside one).
  auto clearance = [&found](std::size_t i) {
    // Capped at CUT_MARGIN, so offsets 63 or more away all score alike. A cut exactly at a
    // finding's start or end scores 1, not 0: for a finding [100, 110), offset 100 gives 1, offset
    // 95 gives 6 and offset 105 gives 0.
    std::size_t best = CUT_MARGIN;
    for (auto [s, e] : found) {
      if (s < i && i < e) return std::size_t{0};
      const std::size_t d = i <= s ? s - i : i - e;
      best = std::min(best, d + 1);
    }
    return best;
  };
  std::size_t best = 0;
  std::size_t best_clear = 0;
  std::size_t best_dist = 0;
  // The first pass takes only offsets where a white-space run ends, so the cut falls after it. The
  // second pass, run when the first found no offset clear of findings, takes any offset. Within a
  // pass the highest clearance wins, then the smallest distance from bound.
  for (bool need_space : {true, false}) {
    for (std::size_t i = lo; i <= hi; ++i) {
      if (need_space && !(text::is_whitespace(text[i - 1]) && !text::is_whitespace(text[i])))
        continue;
      const std::size_t clear = clearance(i);
      if (clear == 0) continue;
      const std::size_t dist = i > bound ? i - bound : bound - i;
      if (best == 0 || clear > best_clear || (clear == best_clear && dist < best_dist)) {
        best = i;
        best_clear = clear;
        best_dist = dist;
      }
    }
    if (best != 0) return best;
  }
  return bound;  // one finding over the whole window: nothing better exists
}

}  // namespace detail
}  // namespace engine
