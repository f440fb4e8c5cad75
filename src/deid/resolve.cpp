#include "deid/resolve.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "deid/tokenizer.h"
#include "text/numbers.h"
#include "text/unicode.h"

namespace deid {

namespace {

// Cuts a candidate before its first protected character (when the text may
// hold one) and trims whitespace at both ends; false when nothing is left.
bool clean(std::u32string_view text, Candidate& c, bool protected_runs) {
  for (std::size_t p = c.start; protected_runs && p < c.end; ++p) {
    if (is_protected_char(text[p])) {
      c.end = p;
      break;
    }
  }
  while (c.end > c.start && text::is_whitespace(text[c.end - 1])) --c.end;
  while (c.end > c.start && text::is_whitespace(text[c.start])) ++c.start;
  return c.end > c.start;
}

bool joinable_gap(std::u32string_view gap) {
  if (gap.empty()) return true;
  for (char32_t c : gap) {
    if (c != U' ' && c != U'\t' && c != U'-') return false;
  }
  return gap.size() <= 3;
}

// One bit per code point of the span [lo, lo + 64 * words.size()).
class Bits {
 public:
  Bits(std::size_t lo, std::size_t hi) : lo_(lo), words_(hi > lo ? (hi - lo + 63) / 64 : 0, 0) {}
  // Whether any bit of [a, b) is set.
  [[nodiscard]] bool any(std::size_t a, std::size_t b) const {
    bool found = false;
    each_word(a, b,
              [&](std::size_t w, std::uint64_t mask) { found = found || (words_[w] & mask) != 0; });
    return found;
  }
  void set(std::size_t a, std::size_t b) {
    each_word(a, b, [&](std::size_t w, std::uint64_t mask) { words_[w] |= mask; });
  }

 private:
  // Calls f(word index, mask) for the words that [a, b) touches (a < b).
  template <typename F>
  void each_word(std::size_t a, std::size_t b, F f) const {
    a -= lo_;
    b -= lo_;
    const std::size_t first = a >> 6, last = (b - 1) >> 6;
    for (std::size_t w = first; w <= last; ++w) {
      const std::size_t from = w == first ? (a & 63) : 0;
      const std::size_t to = w == last ? ((b - 1) & 63) + 1 : 64;  // bits [from, to)
      const std::uint64_t upto = to == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << to) - 1;
      f(w, upto & (~std::uint64_t{0} << from));
    }
  }
  std::size_t lo_;
  std::vector<std::uint64_t> words_;
};

// A cleaned candidate and its place in the detectors' output (the last
// tie-break of the greedy order).
struct Ranked {
  Candidate c;
  std::size_t index;
};

// The order of the greedy choice: longer first, then higher priority, then
// earlier, then first found.
bool chosen_before(const Ranked& a, const Ranked& b) {
  const std::size_t la = a.c.end - a.c.start, lb = b.c.end - b.c.start;
  if (la != lb) return la > lb;
  if (a.c.priority != b.c.priority) return a.c.priority > b.c.priority;
  if (a.c.start != b.c.start) return a.c.start < b.c.start;
  return a.index < b.index;
}

// Greedy choice within one cluster of overlapping candidates: in the order
// above, a candidate is taken when none of its code points belongs to one
// taken before. Appends the taken ones to `out` in text order.
void choose(std::vector<Ranked>& cluster, std::vector<Candidate>& out) {
  std::sort(cluster.begin(), cluster.end(), chosen_before);
  std::size_t lo = cluster.front().c.start, hi = 0;
  for (const Ranked& r : cluster) {
    lo = std::min(lo, r.c.start);
    hi = std::max(hi, r.c.end);
  }
  Bits taken(lo, hi);
  const std::size_t first = out.size();
  for (const Ranked& r : cluster) {
    if (taken.any(r.c.start, r.c.end)) continue;
    taken.set(r.c.start, r.c.end);
    out.push_back(r.c);
  }
  std::sort(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(),
            [](const Candidate& a, const Candidate& b) { return a.start < b.start; });
}

// Sorts by start, then by index. Within the usual limits through one
// 64-bit key per candidate, which sorts far faster than the records.
void sort_by_start(std::vector<Ranked>& rs) {
  constexpr unsigned INDEX_BITS = 24;
  const bool packable = rs.size() < (std::size_t{1} << INDEX_BITS) &&
                        std::all_of(rs.begin(), rs.end(), [](const Ranked& r) {
                          return r.c.start < (std::size_t{1} << 40);
                        });
  if (!packable) {
    std::sort(rs.begin(), rs.end(), [](const Ranked& a, const Ranked& b) {
      return a.c.start != b.c.start ? a.c.start < b.c.start : a.index < b.index;
    });
    return;
  }
  std::vector<std::uint64_t> keys;
  keys.reserve(rs.size());
  for (const Ranked& r : rs) keys.push_back((std::uint64_t{r.c.start} << INDEX_BITS) | r.index);
  std::sort(keys.begin(), keys.end());
  std::vector<Ranked> sorted;
  sorted.reserve(rs.size());
  // index is the candidate's position in `rs` before sorting.
  for (std::uint64_t k : keys) sorted.push_back(rs[k & ((std::uint64_t{1} << INDEX_BITS) - 1)]);
  rs = std::move(sorted);
}

}  // namespace

std::vector<Annotation> resolve(std::u32string_view text, std::vector<Candidate> candidates,
                                bool protected_runs) {
  std::vector<Ranked> cleaned;
  cleaned.reserve(candidates.size());
  for (Candidate& c : candidates) {
    if (clean(text, c, protected_runs)) cleaned.push_back(Ranked{c, cleaned.size()});
  }
  // In text order, candidates fall into clusters that overlap nothing
  // outside themselves; only inside a cluster is there anything to choose.
  sort_by_start(cleaned);
  std::vector<Candidate> chosen;
  chosen.reserve(cleaned.size());
  std::vector<Ranked> cluster;
  for (std::size_t i = 0; i < cleaned.size();) {
    std::size_t j = i + 1;
    std::size_t end = cleaned[i].c.end;
    while (j < cleaned.size() && cleaned[j].c.start < end) end = std::max(end, cleaned[j++].c.end);
    if (j == i + 1) {
      chosen.push_back(cleaned[i].c);
    } else {
      cluster.assign(cleaned.begin() + static_cast<std::ptrdiff_t>(i),
                     cleaned.begin() + static_cast<std::ptrdiff_t>(j));
      choose(cluster, chosen);
    }
    i = j;
  }
  std::vector<Candidate> merged;
  merged.reserve(chosen.size());
  for (const Candidate& c : chosen) {
    if (!merged.empty() && merged.back().tag == Tag::Persoon && c.tag == Tag::Persoon &&
        joinable_gap(text.substr(merged.back().end, c.start - merged.back().end))) {
      merged.back().end = c.end;
      continue;
    }
    merged.push_back(c);
  }
  std::vector<Annotation> out;
  out.reserve(merged.size());
  for (const Candidate& c : merged) {
    out.push_back(Annotation{std::u32string(tag_name(c.tag)),
                             std::u32string(text.substr(c.start, c.end - c.start)), c.start,
                             c.end});
  }
  return out;
}

namespace {

std::uint64_t hash_text(std::u32string_view t, std::uint64_t h) {
  for (char32_t c : t) h = (h ^ c) * 0x100000001b3ULL;
  return h ^ (h >> 29);
}

// The "[TAG-n]" number of each (tag, text): a flat open-addressing table
// sized for the annotations of one document, so numbering allocates once.
class Numbers {
 public:
  explicit Numbers(std::size_t capacity) : slots_(std::bit_ceil(capacity * 2 + 2)) {}
  // The number of `a.text` under `a.tag`: the next free one when new.
  std::size_t number(const Annotation& a, std::size_t tag_index, std::size_t& next_of_tag) {
    const std::uint64_t h = hash_text(a.text, 0xcbf29ce484222325ULL + tag_index);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = h & mask;; i = (i + 1) & mask) {
      Slot& s = slots_[i];
      if (s.text == nullptr) {
        s = Slot{&a.text, tag_index, h, ++next_of_tag};
        return s.number;
      }
      if (s.hash == h && s.tag == tag_index && *s.text == a.text) return s.number;
    }
  }

 private:
  struct Slot {
    const std::u32string* text = nullptr;
    std::size_t tag = 0;
    std::uint64_t hash = 0;
    std::size_t number = 0;
  };
  std::vector<Slot> slots_;
};

// "[TAG-" and the count of numbers given out, for one tag.
struct TagPrefix {
  std::u32string_view tag;
  std::u32string prefix;
  std::size_t count = 0;
};

}  // namespace

std::u32string render(std::u32string_view text, const std::vector<Annotation>& annotations) {
  std::vector<TagPrefix> tags;  // a handful: a linear search is fastest
  Numbers numbers(annotations.size());
  std::size_t kept = text.size();
  for (const Annotation& a : annotations) kept -= std::min(kept, a.end_char - a.start_char);
  std::u32string out;
  out.reserve(kept + annotations.size() * 24);
  std::size_t pos = 0;
  for (const Annotation& a : annotations) {
    out.append(text.substr(pos, a.start_char - pos));
    auto it =
        std::find_if(tags.begin(), tags.end(), [&](const TagPrefix& t) { return t.tag == a.tag; });
    if (it == tags.end()) {
      tags.push_back(TagPrefix{a.tag, U"[" + text::to_upper(a.tag) + U"-", 0});
      it = tags.end() - 1;
    }
    const std::size_t n = numbers.number(a, static_cast<std::size_t>(it - tags.begin()), it->count);
    out += it->prefix;
    text::append_decimal(out, n);
    out += U']';
    pos = a.end_char;
  }
  out.append(text.substr(pos));
  return out;
}

}  // namespace deid
