#include "deid/resolve.h"

#include <algorithm>
#include <bit>
#include <cstdint>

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

// One bit per code point of the span [lo, lo + 64 * words.size()).
class Bits {
 public:
  Bits(std::size_t lo, std::size_t hi) : lo_(lo), words_(hi > lo ? (hi - lo + 63) / 64 : 0, 0) {}
  // Whether any bit of [a, b) is set.
  [[nodiscard]] bool any(std::size_t a, std::size_t b) const {
    bool found = false;
    each_word(a, b, [&](std::size_t w, std::uint64_t mask) { found = found || (words_[w] & mask) != 0; });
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

// Candidates in the order of the greedy choice: longer first, then higher
// priority, then earlier. Within the common limits the order is one 64-bit
// key per candidate (length, priority and start packed), which sorts far
// faster than comparing the records.
void sort_for_choice(std::vector<Candidate>& cs) {
  constexpr std::size_t MAX_START = std::size_t{1} << 32, MAX_LEN = std::size_t{1} << 23;
  bool packable = cs.size() < MAX_START;
  for (const Candidate& c : cs) {
    packable = packable && c.start < MAX_START && c.end - c.start < MAX_LEN && c.priority >= -128 &&
               c.priority < 128;
  }
  if (!packable) {
    std::sort(cs.begin(), cs.end(), [](const Candidate& a, const Candidate& b) {
      const std::size_t la = a.end - a.start, lb = b.end - b.start;
      if (la != lb) return la > lb;
      if (a.priority != b.priority) return a.priority > b.priority;
      return a.start < b.start;
    });
    return;
  }
  struct Keyed {
    std::uint64_t key;
    std::uint32_t index;
  };
  std::vector<Keyed> keyed;
  keyed.reserve(cs.size());
  for (std::size_t i = 0; i < cs.size(); ++i) {
    const Candidate& c = cs[i];
    const std::uint64_t len_rank = (MAX_LEN - 1) - (c.end - c.start);           // longer first
    const auto prio_rank = static_cast<std::uint64_t>(127 - c.priority);         // higher first
    keyed.push_back(Keyed{(len_rank << 41) | (prio_rank << 33) | (std::uint64_t{c.start} << 1),
                          static_cast<std::uint32_t>(i)});
  }
  std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
    return a.key != b.key ? a.key < b.key : a.index < b.index;
  });
  std::vector<Candidate> sorted;
  sorted.reserve(cs.size());
  for (const Keyed& k : keyed) sorted.push_back(cs[k.index]);
  cs = std::move(sorted);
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
  sort_for_choice(cleaned);
  // Greedy choice in that order: a candidate is taken when none of its code
  // points belongs to one taken before.
  Bits taken(lo, hi);
  std::vector<Candidate> chosen;
  chosen.reserve(cleaned.size());
  for (const Candidate& c : cleaned) {
    if (taken.any(c.start, c.end)) continue;
    taken.set(c.start, c.end);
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
    auto it = std::find_if(tags.begin(), tags.end(), [&](const TagPrefix& t) { return t.tag == a.tag; });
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
