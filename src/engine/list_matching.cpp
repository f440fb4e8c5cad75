// Matching all extra lists over one chunk and replacing the accepted hits by
// list pseudonyms in one left-to-right sweep.
#include "engine/list_matching.h"

#include <algorithm>
#include <optional>
#include <string>
#include <unordered_map>
#include <variant>

#include "engine/alias_pattern.h"
#include "engine/list_terms.h"
#include "engine/list_windows.h"
#include "engine/name_split.h"
#include "engine/term_trie.h"
#include "text/unicode.h"

namespace engine {

namespace {

// One accepted hit. `canonical` views either the chunk or the pattern's
// alias map, both of which outlive the call.
struct Candidate {
  std::size_t start = 0;
  std::size_t end = 0;
  // The index of the candidate's type in the run's type order. When two hits cover the same span,
  // the lower index wins.
  std::size_t rank = 0;
  std::u32string_view canonical;
  // This is set only for a capitalised-only alias that was not widened: the name-like word
  // directly before or after it.
  std::optional<Span> neighbour;
};

// Candidates are ordered by earlier start, then by longer span, then by lower rank. At start 10,
// [10,20) comes before [10,15), and on equal spans a person at rank 0 comes before a location at
// rank 1.
bool candidate_before(const Candidate& a, const Candidate& b) {
  if (a.start != b.start) return a.start < b.start;
  if (a.end - a.start != b.end - b.start) return a.end - a.start > b.end - b.start;
  return a.rank < b.rank;
}

// Characters stripped from the end of the text before a position when
// looking for a sentence start: space, quotes, "(", "*", bullet, dashes.
bool is_opening_char(char32_t c) {
  switch (c) {
    case U' ':
    case U'"':
    case U'\'':
    case U'(':
    case U'\u2018':
    case U'\u201C':
    case U'*':
    case U'\u2022':
    case U'-':
    case U'\u2013':
      return true;
    default:
      return false;
  }
}

// "(?:\w\.)+" over the whole word: «z.s.m.», «a.s.».
bool is_dotted_abbreviation(std::u32string_view word) {
  // The word must alternate word character and dot, so its length is even. "z.s.m." passes, while
  // "zsm." and "z.s" fail.
  if (word.empty() || word.size() % 2 != 0) return false;
  for (std::size_t i = 0; i < word.size(); i += 2) {
    if (!is_regex_word(word[i]) || word[i + 1] != U'.') return false;
  }
  return true;
}

bool is_title_word(std::u32string_view word) {
  return title_words_cf().count(text::casefold(word)) != 0;
}

// Whether `position` opens a sentence (a line or field start, after a
// sentence end), looking through opening quotes, brackets, bullets, dashes.
bool at_sentence_start(std::u32string_view text, std::size_t position, bool at_text_start) {
  // The walk back skips opening characters. Reaching the text start this way defers to
  // `at_text_start`.
  std::size_t i = position;
  while (i > 0 && is_opening_char(text[i - 1])) --i;
  if (i == 0) return at_text_start;
  const char32_t last = text[i - 1];
  // A dot ends a sentence unless the word it closes, dot included and case-folded, is a title word
  // or a dotted abbreviation. "z.s.m. Jan" is therefore not a sentence start.
  if (last == U'.') {
    std::size_t w = i;
    while (w > 0 && !is_regex_space(text[w - 1])) --w;
    const std::u32string word = text::casefold(text.substr(w, i - w));
    if (title_words_cf().count(word) != 0 || is_dotted_abbreviation(word)) return false;
  }
  switch (last) {
    case U'.':
    case U'!':
    case U'?':
    case U':':
    case U';':
    case U'\n':
    case U'\r':
    case U'\t':
      return true;
    default:
      return false;
  }
}

// The span widened over a hyphenated compound («Smit-Brakel»).
Span extend_double_surname(std::u32string_view text, std::size_t start, std::size_t end) {
  // The right side always extends. The left side extends only when the hyphenated word ends
  // exactly at `start`.
  if (const auto after = match_hyphen_after(text, end)) end = after->end;
  if (const auto before = search_hyphen_before(text, start); before && before->end == start) {
    start = before->start;
  }
  return {start, end};
}

// Whether a word is written like the abbreviation of a role («SPV»,
// «POH'er»): before its first apostrophe a cased letter and no lower case.
bool is_role_abbreviation(std::u32string_view word) {
  // Only the part before the first apostrophe counts. "POH'er" yields "POH", which is cased and
  // has no lower case, so it qualifies. "Spv" fails on its lower case, and "123" fails for having
  // no cased letter.
  const std::size_t apostrophe = word.find_first_of(U"'\u2019");
  const std::u32string_view head = word.substr(0, apostrophe);
  bool cased = false;
  for (const char32_t c : head) {
    if (text::is_lower(c)) return false;
    cased = cased || text::is_upper(c);
  }
  return cased;
}

// The span of a name-like word right next to the match, or nothing.
std::optional<Span> neighbouring_name(std::u32string_view text, std::size_t start,
                                      std::size_t end) {
  // A name after the match is taken first. A name before it counts only when it ends exactly at
  // `start`, its first word is neither a title word nor a role abbreviation, and it does not open
  // a sentence. The text start always counts as a sentence start here.
  if (const auto after = match_name_after(text, end)) return Span{end, after->end};
  const auto before = search_name_before(text, start);
  if (!before || before->end != start) return std::nullopt;
  std::size_t word_end = before->start;
  while (word_end < before->end && !is_regex_space(text[word_end])) ++word_end;
  const std::u32string_view word = text.substr(before->start, word_end - before->start);
  if (is_title_word(word) || is_role_abbreviation(word)) return std::nullopt;
  if (at_sentence_start(text, before->start, true)) return std::nullopt;
  return Span{before->start, before->end};
}

struct AliasVerdict {
  std::u32string_view canonical;
  bool capitalized_only = false;
};

// The canonical text of a person match, or nothing when the match is an
// ordinary word here (lower case, or an everyday word opening a sentence).
std::optional<AliasVerdict> alias_canonical(const NameAliasPattern& pattern,
                                            std::u32string_view text, Span m, bool at_text_start,
                                            std::u32string& key) {
  const std::u32string_view matched = text.substr(m.first, m.second - m.first);
  term_key_into(matched, key);
  const NameAliasPattern::Alias* alias = pattern.find(key);
  // An alias that is not in the map has no flags and keeps the matched text as its canonical form.
  const std::uint8_t flags = alias != nullptr ? alias->flags : 0;
  const bool capitalized_only = (flags & NameAliasPattern::CAPITALIZED_ONLY) != 0;
  if (capitalized_only && !has_capitalized_core(matched)) return std::nullopt;
  if ((flags & NameAliasPattern::COMMON) && at_sentence_start(text, m.first, at_text_start))
    return std::nullopt;
  return AliasVerdict{alias != nullptr ? pattern.canonical(*alias) : matched, capitalized_only};
}

// The spans of existing codes, left to right and without overlap.
class CodeSpans {
 public:
  explicit CodeSpans(std::u32string_view text) {
    code_regex().for_each_match(text, [this](const text::Match& m) {
      spans_.emplace_back(m.start, m.end);
      return true;
    });
  }
  [[nodiscard]] bool overlaps(std::size_t s, std::size_t e) const {
    // This relies on the spans being disjoint and left to right. It finds the first span ending
    // after `s` and tests whether that span starts before `e`. With spans [5,10) and [20,30), the
    // query (8,12) overlaps, while (10,20) does not.
    const auto it =
        std::upper_bound(spans_.begin(), spans_.end(), s,
                         [](std::size_t pos, const Span& span) { return pos < span.second; });
    return it != spans_.end() && it->first < e;
  }

 private:
  std::vector<Span> spans_;
};

bool inside_longer_street(const std::vector<Span>& streets, std::size_t s, std::size_t e) {
  return std::any_of(streets.begin(), streets.end(), [&](const Span& street) {
    // Only a strictly longer street suppresses the hit. A street whose span equals the hit leaves
    // it alone.
    return street.first <= s && e <= street.second && street.second - street.first > e - s;
  });
}

template <typename Fn>
void each_hit(const TermMatcher& matcher, std::u32string_view text, Fn&& fn) {
  std::size_t pos = 0;
  while (pos <= text.size()) {
    const auto hit = matcher.search(text, pos);
    if (!hit) return;
    // An empty hit moves the search one character on, which avoids looping forever. Non-empty hits
    // resume at their end, so the hits of one matcher never overlap.
    if (hit->end == hit->start) {
      pos = hit->start + 1;
      continue;
    }
    fn(hit->start, hit->end);
    pos = hit->end;
  }
}

void collect_person_hits(const NameAliasPattern& namepat, std::u32string_view text,
                         std::size_t rank, const CodeSpans& codes,
                         const std::vector<Span>& street_spans, std::vector<Candidate>& out) {
  if (!namepat.pattern) return;
  std::u32string key;
  each_hit(*namepat.pattern, text, [&](std::size_t s, std::size_t e) {
    // Hits that touch an existing code, or that lie inside a longer known street, are skipped
    // before any alias check.
    if (codes.overlaps(s, e) || inside_longer_street(street_spans, s, e)) return;
    const auto verdict = alias_canonical(namepat, text, {s, e}, true, key);
    if (!verdict) return;
    Candidate c{s, e, rank, verdict->canonical, std::nullopt};
    // Only capitalised-only aliases are widened or given a neighbour. When widened, the canonical
    // form becomes the whole compound as written, so "Smit" in "Smit-Brakel" gets the canonical
    // "Smit-Brakel".
    if (verdict->capitalized_only) {
      const Span widened = extend_double_surname(text, s, e);
      if (widened != Span{s, e}) {
        c.start = widened.first;
        c.end = widened.second;
        c.canonical = text.substr(c.start, c.end - c.start);
      } else {
        c.neighbour = neighbouring_name(text, s, e);
      }
    }
    out.push_back(c);
  });
}

void collect_location_hits(const TermMatcher& matcher, std::u32string_view text, std::size_t rank,
                           const CodeSpans& codes, std::vector<Candidate>& out) {
  each_hit(matcher, text, [&](std::size_t s, std::size_t e) {
    if (codes.overlaps(s, e)) return;
    std::u32string_view canonical = text.substr(s, e - s);
    // When the hit has a digit, the part matched by `house_number_tail` is cut from the canonical
    // text only. The replaced span still covers it.
    if (std::any_of(canonical.begin(), canonical.end(), is_regex_digit)) {
      if (const auto tail = house_number_tail().search(canonical)) {
        canonical = canonical.substr(0, tail->start);
      }
    }
    out.push_back(Candidate{s, e, rank, canonical, std::nullopt});
  });
}

// Keeps a candidate without a neighbour, or whose neighbour overlaps the span
// of another candidate: a lone name next to an unlisted name-like word
// belongs to someone who is not on the list.
void drop_lone_names_beside_strangers(std::vector<Candidate>& candidates) {
  std::vector<Span> spans;
  spans.reserve(candidates.size());
  std::size_t longest = 0;
  for (const Candidate& c : candidates) {
    spans.emplace_back(c.start, c.end);
    longest = std::max(longest, c.end - c.start);
  }
  std::sort(spans.begin(), spans.end());
  const auto keep = [&](const Candidate& c) {
    if (!c.neighbour) return true;
    const auto [ns, ne] = *c.neighbour;
    // Starting `longest` before the neighbour's start reaches every span that begins earlier and
    // could still extend into the neighbour.
    auto it =
        std::lower_bound(spans.begin(), spans.end(), Span{ns > longest ? ns - longest : 0, 0});
    for (; it != spans.end() && it->first < ne; ++it) {
      // A neighbour overlapping only the candidate's own span does not count. For "Jan Bakker"
      // with only "Jan" listed, Jan's neighbour "Bakker" overlaps nothing, so Jan is dropped. If
      // "Bakker" is listed too, Jan is kept.
      if (ns < it->second && *it != Span{c.start, c.end}) return true;
    }
    return false;
  };
  candidates.erase(std::remove_if(candidates.begin(), candidates.end(),
                                  [&](const Candidate& c) { return !keep(c); }),
                   candidates.end());
}

}  // namespace

std::u32string vervang_gemiste_namen_multi_any(std::u32string_view text,
                                               const ExtraPatterns& patterns_by_type,
                                               ExtraNamesContext& ctx,
                                               const std::vector<std::u32string>& order,
                                               const std::vector<Span>& street_spans) {
  std::u32string out;
  vervang_gemiste_namen_multi_any_into(text, patterns_by_type, ctx, order, street_spans, out);
  return out;
}

void vervang_gemiste_namen_multi_any_into(std::u32string_view text,
                                          const ExtraPatterns& patterns_by_type,
                                          ExtraNamesContext& ctx,
                                          const std::vector<std::u32string>& order,
                                          const std::vector<Span>& street_spans,
                                          std::u32string& out) {
  out.clear();
  std::vector<std::u32string_view> types;
  // Without an explicit order, the patterns' insertion order sets the ranks.
  if (order.empty()) {
    for (const auto& entry : patterns_by_type) types.emplace_back(entry.first);
  } else {
    types.assign(order.begin(), order.end());
  }
  // Code spans are read once from the input, so no list hit replaces text inside an existing code.
  const CodeSpans codes(text);
  std::vector<Candidate> candidates;
  for (std::size_t rank = 0; rank < types.size(); ++rank) {
    const auto entry = std::find_if(patterns_by_type.begin(), patterns_by_type.end(),
                                    [&](const auto& e) { return e.first == types[rank]; });
    // A type named in `order` but absent from the patterns is skipped, though it still uses up its
    // rank.
    if (entry == patterns_by_type.end()) continue;
    if (const auto* alias = std::get_if<std::shared_ptr<NameAliasPattern>>(&entry->second)) {
      if (*alias) {
        collect_person_hits(**alias, text, rank, codes, street_spans, candidates);
      }
    } else if (const auto& plain = std::get<std::shared_ptr<const TermMatcher>>(entry->second)) {
      collect_location_hits(*plain, text, rank, codes, candidates);
    }
  }
  if (candidates.empty()) {
    out.append(text);
    return;
  }

  drop_lone_names_beside_strangers(candidates);
  // Sorting happens after neighbour filtering, so the neighbour test sees every candidate of every
  // type, including ones the sweep will later discard.
  std::sort(candidates.begin(), candidates.end(), candidate_before);

  out.reserve(text.size());
  std::size_t position = 0;
  for (const Candidate& c : candidates) {
    // A candidate that starts inside the previous replacement is skipped. Given [0,10) and [5,12),
    // only [0,10) is replaced.
    if (c.start < position) continue;
    out.append(text.substr(position, c.start - position));
    // The reference is looked up by type name and canonical text rather than the matched text, so
    // alias spellings resolve through their canonical form.
    out.append(ctx.pseudonym_ref(types[c.rank], c.canonical));
    position = c.end;
  }
  out.append(text.substr(position));
}

}  // namespace engine
