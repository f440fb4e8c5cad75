#include "engine/term_trie.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <limits>
#include <span>
#include <utility>

#include "engine/list_terms.h"
#include "engine/list_windows.h"
#include "text/regex.h"

namespace engine {
namespace {

// ---------------------------------------------------------------------------
// Character classes. The first 64K code points come from tables made once;
// the rest ask ICU directly.

// FOLD_ODD: a word character whose case fold is none, or the other way
// round; the first-word filter of a search leaves such words to the walk.
enum CharFlag : std::uint8_t {
  WORD = 1,
  SPACE = 2,
  DIGIT = 4,
  SEPARATOR = 8,
  APOSTROPHE = 16,
  FOLD_ODD = 32
};

bool compute_space(char32_t c) {
  if ((c >= 0x09 && c <= 0x0D) || c == 0x85 || c == 0x180E) return true;
  const auto t = u_charType(static_cast<UChar32>(c));
  return t == U_SPACE_SEPARATOR || t == U_LINE_SEPARATOR || t == U_PARAGRAPH_SEPARATOR;
}

bool compute_word(char32_t c) {
  if (c == U'_') return true;
  return (U_GET_GC_MASK(static_cast<UChar32>(c)) & (U_GC_L_MASK | U_GC_N_MASK)) != 0;
}

bool compute_digit(char32_t c) {
  return u_charType(static_cast<UChar32>(c)) == U_DECIMAL_DIGIT_NUMBER;
}

bool compute_apostrophe(char32_t c) {
  return c == 0x27 || c == 0x2019 || c == 0x2018 || c == 0x60 || c == 0xB4;
}

std::uint8_t compute_flags(char32_t c) {
  std::uint8_t f = 0;
  if (compute_word(c)) f |= WORD;
  if (compute_space(c)) f |= SPACE | SEPARATOR;
  if (c == U'-' || c == 0x2010 || c == 0x2011 || c == 0x2013) f |= SEPARATOR;
  if (compute_digit(c)) f |= DIGIT;
  if (compute_apostrophe(c)) f |= APOSTROPHE;
  const auto folded =
      static_cast<char32_t>(u_foldCase(static_cast<UChar32>(c), U_FOLD_CASE_DEFAULT));
  if (compute_word(folded) != ((f & WORD) != 0)) f |= FOLD_ODD;
  return f;
}

struct CharTables {
  std::vector<char32_t> fold;
  std::vector<std::uint8_t> flags;
  CharTables() : fold(0x10000), flags(0x10000) {
    for (char32_t c = 0; c < 0x10000; ++c) {
      fold[c] = static_cast<char32_t>(u_foldCase(static_cast<UChar32>(c), U_FOLD_CASE_DEFAULT));
      flags[c] = compute_flags(c);
    }
  }
};

const CharTables& tables() {
  static const CharTables t;
  return t;
}

inline std::uint8_t flags_of(const CharTables& t, char32_t c) {
  return c < 0x10000 ? t.flags[c] : compute_flags(c);
}

inline char32_t fold_of(const CharTables& t, char32_t c) {
  if (c < 0x10000) return t.fold[c];
  if (c > 0x10FFFF) return c;
  return static_cast<char32_t>(u_foldCase(static_cast<UChar32>(c), U_FOLD_CASE_DEFAULT));
}

// ---------------------------------------------------------------------------
// Trie labels: a folded code point, or one of two class edges.

constexpr std::uint32_t RUN_LABEL = 0x200000;         // a separator / whitespace run
constexpr std::uint32_t APOSTROPHE_LABEL = 0x200001;  // the apostrophe class
constexpr std::uint32_t NO_TERM = std::numeric_limits<std::uint32_t>::max();

// The first-word filter: one bit per hash of the folded word characters a
// term begins with (up to its first label that is no word character).
constexpr unsigned FIRST_WORD_BITS = 18;
constexpr std::uint64_t FIRST_WORD_SEED = 0xCBF29CE484222325ULL;
inline std::uint64_t first_word_step(std::uint64_t h, std::uint32_t label) {
  return (h ^ label) * 0x100000001B3ULL;
}
inline std::size_t first_word_bit(std::uint64_t h) {
  return static_cast<std::size_t>(h >> (64 - FIRST_WORD_BITS));
}

// Appends the labels of one alternative to `atoms` (none when the term
// gives none); `key` is working space.
void append_atoms(TermTrie::Style style, std::u32string_view term,
                  std::vector<std::uint32_t>& atoms, std::u32string& key) {
  const CharTables& t = tables();
  if (style == TermTrie::Style::Flexible) {
    term_key_into(term, key);
    for (char32_t c : key) {
      if (c == U' ')
        atoms.push_back(RUN_LABEL);
      else if (c == U'\'')
        atoms.push_back(APOSTROPHE_LABEL);
      else
        atoms.push_back(fold_of(t, c));
    }
    return;
  }
  const std::size_t first = atoms.size();
  bool pending_run = false;
  for (char32_t c : term) {
    if (flags_of(t, c) & SPACE) {
      pending_run = atoms.size() > first;
      continue;
    }
    if (pending_run) atoms.push_back(RUN_LABEL);
    pending_run = false;
    atoms.push_back(fold_of(t, c));
  }
}

// The pieces of a written term between runs of whitespace.
std::vector<std::u32string> whitespace_pieces(std::u32string_view term) {
  std::vector<std::u32string> pieces;
  std::u32string cur;
  for (char32_t c : term) {
    if (is_regex_space(c)) {
      if (!cur.empty()) pieces.push_back(std::move(cur));
      cur.clear();
    } else {
      cur.push_back(c);
    }
  }
  if (!cur.empty()) pieces.push_back(std::move(cur));
  return pieces;
}

std::u32string join(const std::vector<std::u32string>& parts, std::u32string_view sep) {
  std::u32string out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i) out += sep;
    out += parts[i];
  }
  return out;
}

}  // namespace

// ---------------------------------------------------------------------------
// Public character classes.

bool is_regex_space(char32_t c) { return (flags_of(tables(), c) & SPACE) != 0; }
bool is_regex_word(char32_t c) { return (flags_of(tables(), c) & WORD) != 0; }
bool is_regex_digit(char32_t c) { return (flags_of(tables(), c) & DIGIT) != 0; }
bool is_separator_char(char32_t c) { return (flags_of(tables(), c) & SEPARATOR) != 0; }
bool is_apostrophe(char32_t c) { return compute_apostrophe(c); }
char32_t simple_fold(char32_t c) { return fold_of(tables(), c); }

// ---------------------------------------------------------------------------
// The trie in compressed form: node n's edges are labels/targets
// [first_edge[n], first_edge[n + 1]), sorted by label.
//
// Invariant: from any node, a text character leads along at most one edge,
// because run characters, apostrophes and literal characters are disjoint
// in both styles (term keys hold no separator or apostrophe variant other
// than the single space and "'", and whitespace pieces hold no whitespace).
// So the walk from a start is one path, and every alternative that fits
// there ends at an accepting node on that path.

struct TermTrie::Impl {
  Style style;
  std::vector<std::uint32_t> first_edge;
  std::vector<std::uint32_t> labels;
  std::vector<std::uint32_t> targets;
  std::vector<std::uint32_t> min_plain;  // smallest term index ending here, no house number
  std::vector<std::uint32_t> min_house;  // the same for terms with a house number
  // The root's edge for each BMP character (NO_TERM when none): the first
  // step of every walk and the filter of candidate starts. Characters above
  // the BMP take the general path.
  std::vector<std::uint32_t> root_next;
  // FIRST_WORD_BITS bits: set for the hash of each term's first word. A
  // start at a word whose hash has no bit set cannot match, which rules out
  // the walk at most words of a text.
  std::vector<std::uint64_t> first_words;

  void add_first_word(std::span<const std::uint32_t> atoms) {
    const CharTables& t = tables();
    std::uint64_t h = FIRST_WORD_SEED;
    for (const std::uint32_t label : atoms) {
      if (label >= RUN_LABEL || !(flags_of(t, label) & WORD)) break;
      h = first_word_step(h, label);
    }
    const std::size_t bit = first_word_bit(h);
    first_words[bit >> 6] |= std::uint64_t{1} << (bit & 63);
  }
  [[nodiscard]] bool may_begin_with(std::uint64_t h) const {
    const std::size_t bit = first_word_bit(h);
    return ((first_words[bit >> 6] >> (bit & 63)) & 1U) != 0;
  }

  [[nodiscard]] std::uint32_t child(std::uint32_t node, std::uint32_t label) const {
    const auto b = labels.begin() + first_edge[node];
    const auto e = labels.begin() + first_edge[node + 1];
    const auto it = std::lower_bound(b, e, label);
    if (it == e || *it != label) return NO_TERM;
    return targets[static_cast<std::size_t>(it - labels.begin())];
  }

  [[nodiscard]] bool may_start(char32_t c) const { return c >= 0x10000 || root_next[c] != NO_TERM; }
  void fill_root_table() {
    const CharTables& t = tables();
    root_next.assign(0x10000, NO_TERM);
    for (char32_t c = 0; c < 0x10000; ++c) {
      const std::uint8_t f = t.flags[c];
      const bool run = style == Style::Flexible ? (f & SEPARATOR) != 0 : (f & SPACE) != 0;
      if (run) continue;  // no term begins with a run
      const bool apostrophe = style == Style::Flexible && (f & APOSTROPHE);
      root_next[c] = child(0, apostrophe ? APOSTROPHE_LABEL : t.fold[c]);
    }
  }

  [[nodiscard]] std::optional<std::size_t> match_from(std::u32string_view text, std::size_t s,
                                                      std::size_t endpos) const;
};

namespace {

// Matching state over one searched range.
struct Subject {
  const CharTables& t;
  std::u32string_view text;
  std::size_t endpos;

  [[nodiscard]] std::uint8_t flags(std::size_t i) const {
    return i < endpos ? flags_of(t, text[i]) : 0;
  }
  [[nodiscard]] bool word(std::size_t i) const { return (flags(i) & WORD) != 0; }
  [[nodiscard]] bool space(std::size_t i) const { return (flags(i) & SPACE) != 0; }
  // (?!\w) at i.
  [[nodiscard]] bool end_ok(std::size_t i) const { return !word(i); }
  // \b at i (i > 0).
  [[nodiscard]] bool boundary(std::size_t i) const { return word(i - 1) != word(i); }
  [[nodiscard]] bool ascii_letter(std::size_t i) const {
    if (i >= endpos) return false;
    const char32_t c = text[i];
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
  }
  // [A-Za-z0-9] under case-insensitive matching (also U+017F and U+212A).
  [[nodiscard]] bool alnum_caseless(std::size_t i) const {
    if (i >= endpos) return false;
    const char32_t c = text[i];
    if (c < 0x80) return (c >= U'0' && c <= U'9') || ascii_letter(i);
    const char32_t f = fold_of(t, c);
    return f >= U'a' && f <= U'z';
  }
  [[nodiscard]] std::size_t count(std::size_t i, std::size_t cap,
                                  bool (Subject::*pred)(std::size_t) const) const {
    std::size_t n = 0;
    while (n < cap && (this->*pred)(i + n)) ++n;
    return n;
  }
  [[nodiscard]] bool digit(std::size_t i) const { return (flags(i) & DIGIT) != 0; }
};

// The first end that HOUSE_NUMBER followed by (?!\w) reaches from `p0`, in
// the order in which the regex engine tries them, or nothing.
std::optional<std::size_t> house_number_end(const Subject& s, std::size_t p0) {
  if (s.space(p0)) {
    std::size_t p = p0;
    while (s.space(p)) ++p;  // shorter runs cannot be followed by a digit
    for (std::size_t k = s.count(p, 5, &Subject::digit); k >= 1; --k) {
      const std::size_t q = p + k;
      // (a) one or two ASCII letters, then \b
      for (std::size_t j = s.count(q, 2, &Subject::ascii_letter); j >= 1; --j)
        if (s.boundary(q + j) && s.end_ok(q + j)) return q + j;
      // (b) one whitespace character, one ASCII capital, then \b
      if (s.space(q) && q + 1 < s.endpos && s.text[q + 1] >= U'A' && s.text[q + 1] <= U'Z' &&
          s.boundary(q + 2) && s.end_ok(q + 2))
        return q + 2;
      // (c) \s? [-/] \s? then 1 to 4 letters or digits
      for (std::size_t s1 = s.space(q) ? 1 : 0;; --s1) {
        std::size_t r = q + s1;
        if (r < s.endpos && (s.text[r] == U'-' || s.text[r] == U'/')) {
          ++r;
          for (std::size_t s2 = s.space(r) ? 1 : 0;; --s2) {
            const std::size_t u = r + s2;
            for (std::size_t m = s.count(u, 4, &Subject::alnum_caseless); m >= 1; --m)
              if (s.end_ok(u + m)) return u + m;
            if (s2 == 0) break;
          }
        }
        if (s1 == 0) break;
      }
      if (s.end_ok(q)) return q;  // digits without a suffix
    }
  }
  if (s.end_ok(p0)) return p0;  // no house number
  return std::nullopt;
}

}  // namespace

std::optional<std::size_t> TermTrie::Impl::match_from(std::u32string_view text, std::size_t s,
                                                      std::size_t endpos) const {
  const Subject subj{tables(), text, endpos};
  std::uint32_t node = 0;
  std::size_t i = s;
  std::uint32_t best = NO_TERM;
  std::size_t best_end = 0;
  while (true) {
    if (min_plain[node] != NO_TERM || min_house[node] != NO_TERM) {
      if (subj.end_ok(i)) {
        const std::uint32_t m = std::min(min_plain[node], min_house[node]);
        if (m < best) {
          best = m;
          best_end = i;
          if (m == min_house[node]) best_end = *house_number_end(subj, i);
        }
      } else if (min_house[node] < best) {
        if (auto e = house_number_end(subj, i)) {
          best = min_house[node];
          best_end = *e;
        }
      }
    }
    if (i >= endpos) break;
    if (node == 0 && text[i] < 0x10000) {
      node = root_next[text[i]];
      if (node == NO_TERM) break;
      ++i;
      continue;
    }
    const std::uint8_t f = subj.flags(i);
    std::uint32_t next = NO_TERM;
    const bool run = style == Style::Flexible ? (f & SEPARATOR) != 0 : (f & SPACE) != 0;
    if (run) {
      next = child(node, RUN_LABEL);
      if (next == NO_TERM) break;
      const std::uint8_t mask = style == Style::Flexible ? SEPARATOR : SPACE;
      while (i < endpos && (subj.flags(i) & mask)) ++i;
    } else {
      const bool apostrophe = style == Style::Flexible && (f & APOSTROPHE);
      next = child(node, apostrophe ? APOSTROPHE_LABEL : fold_of(subj.t, text[i]));
      if (next == NO_TERM) break;
      ++i;
    }
    node = next;
  }
  if (best == NO_TERM) return std::nullopt;
  return best_end;
}

namespace {
std::vector<TermTrie::TermView> views_of(const std::vector<TermTrie::Term>& terms) {
  std::vector<TermTrie::TermView> views;
  views.reserve(terms.size());
  for (const TermTrie::Term& t : terms) views.push_back({t.text, t.house_number});
  return views;
}
}  // namespace

TermTrie::TermTrie(Style style, const std::vector<Term>& terms, const StopCheck& stop)
    : TermTrie(style, std::span<const TermView>(views_of(terms)), stop) {}

TermTrie::TermTrie(Style style, std::span<const TermView> terms, const StopCheck& stop)
    : style_(style) {
  auto impl = std::make_unique<Impl>();
  impl->style = style;
  StopPoll poll(stop);
  // The labels of every kept alternative, one after the other.
  std::vector<std::uint32_t> atoms;
  std::vector<std::uint32_t> atoms_at{0};
  std::size_t chars = 0;
  for (const TermView& term : terms) chars += term.text.size();
  atoms.reserve(chars);
  atoms_at.reserve(terms.size() + 1);
  text_.reserve(chars);
  refs_.reserve(terms.size());
  std::u32string key;
  for (const TermView& term : terms) {
    poll.tick();
    append_atoms(style, term.text, atoms, key);
    if (atoms.size() == atoms_at.back()) continue;
    atoms_at.push_back(static_cast<std::uint32_t>(atoms.size()));
    refs_.push_back({static_cast<std::uint32_t>(text_.size()),
                     static_cast<std::uint32_t>(term.text.size()), term.house_number});
    text_ += term.text;
  }
  text_.shrink_to_fit();
  const auto count = static_cast<std::uint32_t>(refs_.size());
  const auto atoms_of_term = [&](std::uint32_t t) {
    return std::span<const std::uint32_t>(atoms).subspan(atoms_at[t],
                                                         atoms_at[t + 1] - atoms_at[t]);
  };
  impl->first_words.assign((std::size_t{1} << FIRST_WORD_BITS) / 64, 0);
  for (std::uint32_t t = 0; t < count; ++t) impl->add_first_word(atoms_of_term(t));
  // In sorted order every node's children are made in label order, and a
  // term shares with the one before it exactly the path of their common
  // prefix: one pass makes the trie, without a map of edges.
  std::vector<std::uint32_t> order(count);
  for (std::uint32_t t = 0; t < count; ++t) order[t] = t;
  std::sort(order.begin(), order.end(), [&](std::uint32_t x, std::uint32_t y) {
    const auto ax = atoms_of_term(x);
    const auto ay = atoms_of_term(y);
    return std::lexicographical_compare(ax.begin(), ax.end(), ay.begin(), ay.end());
  });
  poll.check();
  std::vector<std::uint32_t> min_plain{NO_TERM};
  std::vector<std::uint32_t> min_house{NO_TERM};
  std::vector<std::uint32_t> edge_parent;
  std::vector<std::uint32_t> edge_label;
  // At most one node and one edge per label.
  min_plain.reserve(atoms.size() + 1);
  min_house.reserve(atoms.size() + 1);
  edge_parent.reserve(atoms.size());
  edge_label.reserve(atoms.size());
  std::vector<std::uint32_t> path{0};  // nodes of the previous term's path, root first
  std::span<const std::uint32_t> previous;
  for (const std::uint32_t t : order) {
    poll.tick();
    const auto cur = atoms_of_term(t);
    std::size_t common = 0;
    while (common < cur.size() && common < previous.size() && cur[common] == previous[common])
      ++common;
    path.resize(common + 1);
    for (std::size_t d = common; d < cur.size(); ++d) {
      const auto node = static_cast<std::uint32_t>(min_plain.size());
      min_plain.push_back(NO_TERM);
      min_house.push_back(NO_TERM);
      edge_parent.push_back(path.back());
      edge_label.push_back(cur[d]);
      path.push_back(node);
    }
    auto& slot = refs_[t].house_number ? min_house[path.back()] : min_plain[path.back()];
    slot = std::min(slot, t);
    previous = cur;
  }
  // Edge e leads to node e + 1. Group the edges by parent, keeping their
  // order, which is label order.
  const std::size_t nodes = min_plain.size();
  impl->first_edge.assign(nodes + 1, 0);
  for (const std::uint32_t parent : edge_parent) ++impl->first_edge[parent + 1];
  for (std::size_t n = 0; n < nodes; ++n) impl->first_edge[n + 1] += impl->first_edge[n];
  impl->labels.resize(edge_parent.size());
  impl->targets.resize(edge_parent.size());
  std::vector<std::uint32_t> fill(impl->first_edge.begin(), impl->first_edge.end() - 1);
  for (std::size_t e = 0; e < edge_parent.size(); ++e) {
    const std::uint32_t at = fill[edge_parent[e]]++;
    impl->labels[at] = edge_label[e];
    impl->targets[at] = static_cast<std::uint32_t>(e + 1);
  }
  impl->min_plain = std::move(min_plain);
  impl->min_house = std::move(min_house);
  impl->fill_root_table();
  impl_ = std::move(impl);
}

TermTrie::~TermTrie() = default;

std::size_t TermTrie::node_count() const { return impl_->min_plain.size(); }

std::vector<TermTrie::Term> TermTrie::terms() const {
  std::vector<Term> out;
  out.reserve(refs_.size());
  for (std::size_t i = 0; i < refs_.size(); ++i) out.push_back(term(i));
  return out;
}

TermTrie::Term TermTrie::term(std::size_t i) const {
  const TermRef& r = refs_[i];
  return {text_.substr(r.at, r.size), r.house_number};
}

std::optional<text::Match> TermTrie::match_at(std::u32string_view text, std::size_t pos,
                                              std::size_t endpos) const {
  endpos = std::min(endpos, text.size());
  if (pos >= endpos || refs_.empty()) return std::nullopt;
  if (pos > 0 && is_regex_word(text[pos - 1])) return std::nullopt;
  const auto end = impl_->match_from(text, pos, endpos);
  if (!end) return std::nullopt;
  text::Match m;
  m.start = pos;
  m.end = *end;
  m.groups.emplace_back(pos, *end);
  return m;
}

std::optional<text::Match> TermTrie::search(std::u32string_view text, std::size_t pos,
                                            std::size_t endpos) const {
  endpos = std::min(endpos, text.size());
  if (refs_.empty()) return std::nullopt;
  const CharTables& t = tables();
  const auto match = [](std::size_t start, std::size_t end) {
    text::Match m;
    m.start = start;
    m.end = end;
    m.groups.emplace_back(start, end);
    return m;
  };
  bool after_word = pos > 0 && pos <= text.size() && (flags_of(t, text[pos - 1]) & WORD);
  std::size_t s = pos;
  while (s < endpos) {
    const std::uint8_t f = flags_of(t, text[s]);
    if (after_word || !(f & WORD)) {
      if (!after_word && impl_->may_start(text[s])) {
        if (const auto end = impl_->match_from(text, s, endpos)) return match(s, *end);
      }
      after_word = (f & WORD) != 0;
      ++s;
      continue;
    }
    // A word starts at s. A match here spells a term's first word with the
    // whole word (a term's first word ends where the term has a run, an
    // apostrophe, another character that is no word character, or its end,
    // and the text must have no word character there), so the word's hash
    // decides unless one of its characters changes class when folded.
    std::uint64_t h = FIRST_WORD_SEED;
    bool odd = false;
    std::size_t k = s;
    for (; k < endpos; ++k) {
      const std::uint8_t g = flags_of(t, text[k]);
      odd = odd || (g & FOLD_ODD);
      if (!(g & WORD)) break;
      h = first_word_step(h, fold_of(t, text[k]));
    }
    if ((odd || impl_->may_begin_with(h)) && impl_->may_start(text[s])) {
      if (const auto end = impl_->match_from(text, s, endpos)) return match(s, *end);
    }
    // No start inside the word; the character after it follows a word.
    s = k;
    after_word = true;
  }
  return std::nullopt;
}

std::u32string TermTrie::reference_regex() const {
  if (style_ == Style::Whitespace) {
    std::vector<std::u32string> written;
    for (const Term& t : terms()) written.push_back(t.text);
    return whitelist_regex(written);
  }
  std::vector<FlexibleTerm> flex;
  for (const Term& t : terms()) flex.push_back({t.text, t.house_number});
  return flexible_alternation_regex(flex, true);
}

// ---------------------------------------------------------------------------
// Builders and reference patterns.

std::shared_ptr<const TermTrie> build_flexible_matcher(std::vector<FlexibleTerm>&& terms,
                                                       const StopCheck& stop) {
  return build_flexible_matcher(static_cast<const std::vector<FlexibleTerm>&>(terms), stop);
}

std::shared_ptr<const TermTrie> build_flexible_matcher(const std::vector<FlexibleTerm>& terms,
                                                       const StopCheck& stop) {
  std::vector<TermTrie::TermView> t;
  t.reserve(terms.size());
  for (const FlexibleTerm& f : terms) t.push_back({f.key, f.house_number});
  return std::make_shared<const TermTrie>(TermTrie::Style::Flexible,
                                          std::span<const TermTrie::TermView>(t), stop);
}

std::u32string flexible_alternation_regex(const std::vector<FlexibleTerm>& terms, bool capture) {
  std::vector<std::u32string> alts;
  for (const FlexibleTerm& f : terms) {
    if (term_key(f.key).empty()) continue;
    std::u32string alt = flexible_term_regex(f.key);
    if (f.house_number) alt += HOUSE_NUMBER;
    alts.push_back(std::move(alt));
  }
  return std::u32string(TERM_START) + (capture ? U"(" : U"(?:") + join(alts, U"|") + U")" +
         std::u32string(TERM_END);
}

std::shared_ptr<const TermTrie> build_whitelist_matcher(const std::vector<std::u32string>& terms,
                                                        const StopCheck& stop) {
  std::vector<TermTrie::TermView> t;
  t.reserve(terms.size());
  for (const std::u32string& w : terms) t.push_back({w, false});
  return std::make_shared<const TermTrie>(TermTrie::Style::Whitespace,
                                          std::span<const TermTrie::TermView>(t), stop);
}

std::u32string whitelist_regex(const std::vector<std::u32string>& terms) {
  std::vector<std::u32string> alts;
  for (const std::u32string& w : terms) {
    std::vector<std::u32string> pieces = whitespace_pieces(w);
    if (pieces.empty()) continue;
    for (auto& p : pieces) p = text::regex_escape(p);
    alts.push_back(join(pieces, U"\\s+"));
  }
  return U"(?<!\\w)(?:" + join(alts, U"|") + U")(?!\\w)";
}

}  // namespace engine
