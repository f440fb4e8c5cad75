#include "deid/resolve.h"

#include <algorithm>
#include <map>

#include "deid/tokenizer.h"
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
  for (Candidate& c : candidates) {
    if (clean(text, c)) cleaned.push_back(c);
  }
  std::sort(cleaned.begin(), cleaned.end(), [](const Candidate& a, const Candidate& b) {
    const std::size_t la = a.end - a.start, lb = b.end - b.start;
    if (la != lb) return la > lb;
    if (a.priority != b.priority) return a.priority > b.priority;
    return a.start < b.start;
  });
  std::map<std::size_t, Candidate> chosen;  // by start
  for (const Candidate& c : cleaned) {
    auto next = chosen.lower_bound(c.start);
    if (next != chosen.end() && next->second.start < c.end) continue;
    if (next != chosen.begin() && std::prev(next)->second.end > c.start) continue;
    chosen.emplace(c.start, c);
  }
  std::vector<Candidate> merged;
  for (const auto& [start, c] : chosen) {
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

std::u32string render(std::u32string_view text, const std::vector<Annotation>& annotations) {
  std::map<std::u32string, std::map<std::u32string, std::size_t>> numbers;  // tag -> text -> n
  std::u32string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  for (const Annotation& a : annotations) {
    out.append(text.substr(pos, a.start_char - pos));
    auto& per_tag = numbers[a.tag];
    const std::size_t n = per_tag.try_emplace(a.text, per_tag.size() + 1).first->second;
    out += U"[";
    out += text::to_upper(a.tag);
    out += U"-";
    for (char c : std::to_string(n)) out.push_back(static_cast<char32_t>(c));
    out += U"]";
    pos = a.end_char;
  }
  out.append(text.substr(pos));
  return out;
}

}  // namespace deid
