#include "deid/resolve.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>

#include "deid/tokenizer.h"
#include "text/numbers.h"
#include "text/unicode.h"

namespace deid {

namespace {

// Cuts a candidate before its first protected character and trims
// whitespace at both ends; false when nothing is left.
bool clean(std::u32string_view text, Candidate& c) {
  for (std::size_t p = c.start; p < c.end; ++p) {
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

}  // namespace

std::vector<Annotation> resolve(std::u32string_view text, std::vector<Candidate> candidates) {
  std::vector<Candidate> cleaned;
  cleaned.reserve(candidates.size());
  std::size_t lo = text.size();
  std::size_t hi = 0;
  for (Candidate& c : candidates) {
    if (!clean(text, c)) continue;
    cleaned.push_back(c);
    lo = std::min(lo, c.start);
    hi = std::max(hi, c.end);
  }
  std::sort(cleaned.begin(), cleaned.end(), [](const Candidate& a, const Candidate& b) {
    const std::size_t la = a.end - a.start, lb = b.end - b.start;
    if (la != lb) return la > lb;
    if (a.priority != b.priority) return a.priority > b.priority;
    return a.start < b.start;
  });
  // Greedy choice in that order: a candidate is taken when none of its code
  // points belongs to one taken before (one bit per code point of the span
  // that the candidates cover).
  std::vector<std::uint64_t> taken(hi > lo ? (hi - lo + 63) / 64 : 0, 0);
  auto is_taken = [&](std::size_t p) { return (taken[(p - lo) >> 6] >> ((p - lo) & 63)) & 1U; };
  std::vector<Candidate> chosen;
  chosen.reserve(cleaned.size());
  for (const Candidate& c : cleaned) {
    bool free = true;
    for (std::size_t p = c.start; p < c.end && free; ++p) free = !is_taken(p);
    if (!free) continue;
    for (std::size_t p = c.start; p < c.end; ++p) taken[(p - lo) >> 6] |= std::uint64_t{1} << ((p - lo) & 63);
    chosen.push_back(c);
  }
  std::sort(chosen.begin(), chosen.end(),
            [](const Candidate& a, const Candidate& b) { return a.start < b.start; });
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
                             std::u32string(text.substr(c.start, c.end - c.start)), c.start, c.end});
  }
  return out;
}

namespace {

// "[TAG-n]" numbering state of one tag.
struct TagNumbers {
  std::u32string_view tag;
  std::u32string upper;  // "[TAG-"
  std::unordered_map<std::u32string_view, std::size_t> numbers;  // text -> n
};

}  // namespace

std::u32string render(std::u32string_view text, const std::vector<Annotation>& annotations) {
  std::vector<TagNumbers> tags;  // a handful: a linear search is fastest
  std::size_t kept = text.size();
  for (const Annotation& a : annotations) kept -= std::min(kept, a.end_char - a.start_char);
  std::u32string out;
  out.reserve(kept + annotations.size() * 24);
  std::size_t pos = 0;
  for (const Annotation& a : annotations) {
    out.append(text.substr(pos, a.start_char - pos));
    auto it = std::find_if(tags.begin(), tags.end(), [&](const TagNumbers& t) { return t.tag == a.tag; });
    if (it == tags.end()) {
      tags.push_back(TagNumbers{a.tag, U"[" + text::to_upper(a.tag) + U"-", {}});
      it = tags.end() - 1;
    }
    const std::size_t n = it->numbers.try_emplace(a.text, it->numbers.size() + 1).first->second;
    out += it->upper;
    text::append_decimal(out, n);
    out += U']';
    pos = a.end_char;
  }
  out.append(text.substr(pos));
  return out;
}

}  // namespace deid
