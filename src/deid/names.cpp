// Person names (persoon).
//
// Ambiguity rule. A word from the first-name or surname list counts as a
// name on its own only when it is capitalised (or written in capitals, three
// letters or more), is not an ordinary Dutch word (a lower-case entry of the
// OpenTaal list: "roos", "mark", "bos", "bakker", "zorg"), not a stop word,
// medical term, eponym, drug, month or day name, title, country or place, and
// not in the list of words that are never names (roles, care vocabulary).
// Every other list word, and every word in no list at all, is a name only
// with context:
//   - after a title or form of address (dhr., mevr., mw., dr., de heer,
//     mevrouw, meneer ...), lower-case list names included ("dhr. jansen");
//   - with initials (J. Jansen, J.P.M. de Vries) or in a header form
//     (Jansen, J.P. / Vries, J. de);
//   - after a role or relation (huisarts, zoon, partner ...) or a label
//     ("Naam:", "Contactpersoon:");
//   - as first name + surname where one of the two is an unambiguous list
//     name, or an unknown capitalised word directly before a list surname;
//   - as a first name with particles and a surname ("Wim de Bruijn"), before
//     an unknown surname ("Kees Ahedar"), as a speaker ("Fokske:"), before a
//     possessive, after a greeting or after "met", "naar" ...; as an unknown
//     word opening a sentence before a lower-case word; in capitals ("HARM
//     VAN DIJK"); in lower case after "met", "naar", "aan", "bij";
//   - as a later mention of a word that was found as a name elsewhere in the
//     same text (capitalised; lower case when it is no ordinary word or
//     after "met", "naar" ...).
// docs/deid.md lists every rule with its exceptions.
// Tussenvoegsels (van, de, van der, in 't, ter ...) and hyphenated double
// surnames belong to the name they stand in. Possessive "'s" stays outside.
#include <algorithm>
#include <array>
#include <unordered_set>
#include <utility>

#include "deid/detectors.h"
#include "deid/name_words.h"

namespace deid {

namespace {

// A finding: token range [first, end) and its priority in overlap resolution.
struct Found {
  std::size_t first = 0, end = 0;
  int priority = 0;
};

// A rule's answer at token i: what it found (end 0 when it found nothing)
// and the token where the scan goes on; a rule that matched but whose
// finding is dropped (an eponym) still moves the scan past it.
struct Match {
  Found found;
  std::size_t next = 0;
};

Match hit(std::size_t first, std::size_t end, int priority) {
  return Match{Found{first, end, priority}, end};
}

// Drops eponyms and trailing hyphens or full stops (unless they close an initial).
void add_span(const Scan& s, std::vector<Found>& out, const Found& f) {
  if (eponym_at(s, f.first)) return;
  std::size_t end = f.end;
  while (end > f.first && (s.punct(end - 1, U'-') || s.punct(end - 1, U'.'))) {
    if (s.punct(end - 1, U'.') && end >= 2 && initial_at(s, end - 2)) break;
    --end;
  }
  if (end > f.first) out.push_back(Found{f.first, end, f.priority});
}

// After a role or label at i: "huisarts Jansen", "zoon Mark", "Naam: Jansen",
// "Cliënt: Jansen, J.P.", "Patiënt: T.H. DE HAAN", "arts van Ottelmeijer".
Match after_role(const Scan& s, std::size_t i) {
  const std::size_t n = s.size();
  std::size_t j = i + 1;
  if (s.punct(j, U':')) ++j;
  if (j >= n) return {};
  if (std::size_t e = std::max(header_name(s, j), caps_name(s, j)); e > j) return hit(j, e, 6);
  const bool short_caps = s.toks[j].shape == Shape::Upper && s.toks[j].size() < 4;
  const bool starts = (cap(s, j) && !short_caps) || (particle(s, j) && !s.toks[j].sentence_start);
  if (!starts) return {};
  if (!s.toks[j].sentence_start && !s.has(j, flag::MEDICAL)) {
    // A particle after a role may be a preposition ("zus aan de Mispad 14"):
    // such a finding gives way to an address.
    const int priority = particle(s, j) ? 4 : 5;
    if (std::size_t e = parse_name(s, j, Ctx::Strong, false); e > j) return hit(j, e, priority);
  } else if (s.punct(i + 1, U':') && (!s.has(j, flag::COMMON) || s.has(j, NAME_LISTED))) {
    if (std::size_t e = parse_name(s, j, Ctx::Strong, true); e > j) return hit(j, e, 5);
  }
  return {};
}

// Names with context in front of them or a form of their own: titles,
// header forms, greetings, capitals, initials, roles and labels.
Match with_context(const Scan& s, std::size_t i) {
  const std::size_t n = s.size();
  if (std::size_t j = after_title(s, i); j != std::size_t(-1) && j < n) {
    if (std::size_t e = parse_name(s, j, Ctx::Title, true); e > j) return hit(j, e, 6);
  }
  if (std::size_t e = header_name(s, i); e > i) return hit(i, e, 6);
  // The line after a closing greeting ("Met vriendelijke groet,").
  if (s.toks[i].newline_before && i >= 2 && s.punct(i - 1, U',') &&
      (s.is(i - 2, W(U"groet")) || s.is(i - 2, W(U"groeten")) || s.is(i - 2, W(U"hoogachtend")))) {
    if (std::size_t e = parse_name(s, i, Ctx::Strong, false); e > i) return hit(i, e, 5);
  }
  if (std::size_t e = caps_name(s, i); e > i) return hit(i, e, 5);
  if (initial_at(s, i) && !(i > 0 && s.glued(i) && s.toks[i - 1].is_alnum())) {
    if (std::size_t e = parse_name(s, i, Ctx::Strong, false); e > i + 2) return hit(i, e, 5);
  }
  if (role_word(s, i)) {
    if (Match m = after_role(s, i); m.found.end != 0) return m;
  }
  // A subject line holds a name only when it is no ordinary word: "Onderwerp: Karatürk".
  if (s.is(i, W(U"onderwerp")) && s.punct(i + 1, U':')) {
    if (std::size_t e = parse_name(s, i + 2, Ctx::Weak, false); e > i + 2 && e - i - 2 <= 6)
      return hit(i + 2, e, 4);
  }
  return {};
}

// First names by their form and surroundings: "Wim de Bruijn", "Kees
// Ahedar", "Fokske:", "Bram's", "Groetjes, Bram", "met Bram", and an
// unknown word opening a sentence before a lower-case word ("Lamrik had
// vannacht goed geslapen").
Match first_name(const Scan& s, std::size_t i) {
  const std::size_t n = s.size();
  const Tok& t = s.toks[i];
  if (std::size_t e = particle_name(s, i); e > i) return hit(i, e, 4);
  if (!first_name_like(s, i) || (i > 0 && s.glued(i) && s.toks[i - 1].is_alnum())) return {};
  if (surname_position(s, i + 1)) {
    if (std::size_t e = parse_name(s, i + 1, Ctx::Strong, false); e > i + 1) return hit(i, e, 4);
  }
  const bool after_prep = !t.sentence_start && person_preposition(s, i - 1) && !cap(s, i + 1);
  if (speaker_label(s, i) || possessive_after(s, i) || greeting_before(s, i) || after_prep)
    return hit(i, i + 1, 3);
  if (t.sentence_start && unknown_word(s, i) && t.shape == Shape::Capitalized && i + 1 < n &&
      !s.toks[i + 1].newline_before && s.toks[i + 1].kind == TokenKind::Word &&
      s.toks[i + 1].shape == Shape::Lower && !compound_word(s, i) && !medical_word(s, i)) {
    return hit(i, i + 1, 1);
  }
  return {};
}

// A lower-case word in no word list after "met", "naar", "aan", "bij":
// "Gesprek met agnieszena over de verhuizing".
Match lower_case_name(const Scan& s, std::size_t i) {
  const Tok& t = s.toks[i];
  if (t.shape != Shape::Lower || i == 0 || t.sentence_start || !unknown_word(s, i)) return {};
  if (!(s.is(i - 1, W(U"met")) || s.is(i - 1, W(U"naar")) || s.is(i - 1, W(U"aan")) ||
        s.is(i - 1, W(U"bij")))) {
    return {};
  }
  if (i + 1 < s.size() && (s.glued(i + 1) || s.toks[i + 1].kind == TokenKind::Number)) return {};
  if (compound_word(s, i) || medical_word(s, i)) return {};
  return hit(i, i + 1, 1);
}

// List names and unknown capitalised words: first name + surname, an
// unknown word before a list surname, an unambiguous list name alone, and
// a capitalised word in no list inside a sentence.
Match listed_or_unknown(const Scan& s, std::size_t i) {
  const std::size_t n = s.size();
  const Tok& t = s.toks[i];
  if (!cap(s, i) || s.has(i, NAME_NEVER)) return {};
  const bool strong = s.has(i, NAME_LISTED) && !s.has(i, NAME_AMBIGUOUS) && t.size() >= 2 &&
                      (t.shape != Shape::Upper || t.size() >= 3);
  const bool unknown = (t.flags & ~NAME_LISTED) == 0 && t.size() >= 3;
  // Every finding below needs one of these: most capitalised words (sentence
  // openers) stop here, before the parse.
  if (!strong && !unknown && !s.has(i, flag::FIRST_NAME)) return {};
  const std::size_t e = parse_name(s, i, strong ? Ctx::Strong : Ctx::Weak, false);
  if (e >= i + 2) {
    bool listed_part = strong;
    for (std::size_t k = i + 1; k < e && !listed_part; ++k) {
      listed_part =
          s.has(k, flag::SURNAME) && !s.has(k, flag::COMMON | flag::STOPWORD) && cap(s, k);
    }
    const bool first_ok = strong || unknown || s.has(i, flag::FIRST_NAME);
    if (listed_part && first_ok && !s.has(i, flag::STOPWORD)) return hit(i, e, 4);
  }
  if (!strong && unknown && !t.sentence_start && t.shape == Shape::Capitalized && !compound(s, i) &&
      !s.punct(i - 1, U'(') && !(s.punct(i - 1, U'-') && s.glued(i))) {
    return hit(i, i + 1, 1);
  }
  if (strong && !compound(s, i) && (t.shape != Shape::Upper || t.size() >= 4)) {
    std::size_t end = i + 1;
    while (end + 1 < n && s.punct(end, U'-') && s.glued(end) && s.glued(end + 1) && cap(s, end + 1))
      end += 2;
    return hit(i, end, 2);
  }
  return {};
}

// Later mentions of words found as names: capitalised, or in lower case
// when no ordinary word or after "met", "naar" ... ("met bas"), with the
// particles right before them ("de Vries", "van 't Hek").
void later_mentions(const Scan& s, std::vector<Found>& found) {
  const std::size_t n = s.size();
  std::unordered_set<std::uint64_t> known;
  // A bit per hash bucket of `known`: most words fail this test and skip the set.
  constexpr std::size_t BITS = 4096;
  std::array<std::uint64_t, BITS / 64> maybe{};
  const auto bucket = [](std::uint64_t h) { return static_cast<std::size_t>(h >> 23) % BITS; };
  std::vector<bool> covered(n, false);
  for (const Found& f : found) {
    for (std::size_t k = f.first; k < f.end; ++k) {
      covered[k] = true;
      const Tok& t = s.toks[k];
      if (t.kind == TokenKind::Word && t.size() >= 2 &&
          !s.has(k, flag::TUSSEN | flag::STOPWORD | NAME_NEVER)) {
        known.insert(t.hash);
        maybe[bucket(t.hash) / 64] |= 1ULL << (bucket(t.hash) % 64);
      }
    }
  }
  if (known.empty()) return;
  for (std::size_t i = s.next(0, cls::WORD); i < n; i = s.next(i + 1, cls::WORD)) {
    const Tok& t = s.toks[i];
    if (covered[i]) continue;
    if (!(maybe[bucket(t.hash) / 64] & (1ULL << (bucket(t.hash) % 64))) || !known.contains(t.hash))
      continue;
    const bool ok =
        cap(s, i) || (t.shape == Shape::Lower && !s.has(i, flag::STOPWORD | flag::MEDICAL) &&
                      (!s.has(i, flag::COMMON) || (i > 0 && person_preposition(s, i - 1))));
    if (!ok || eponym_at(s, i)) continue;
    std::size_t first = i;
    while (first > 0 && !s.toks[first].newline_before) {
      std::size_t p = first - 1;
      if (p > 0 && s.is(p, W(U"t")) && s.glued(p) && s.punct(p - 1, U'\'')) --p;
      if (!core_particle(s, p) || covered[p]) break;
      first = p;
    }
    found.push_back(Found{first, i + 1, 3});
  }
}

// The places and addresses found so far, by start, for the test below.
class Places {
 public:
  explicit Places(const Scan& s) {
    for (const Candidate& c : s.found) {
      if (c.tag == Tag::Locatie) spans_.emplace_back(c.start, c.end);
    }
    std::sort(spans_.begin(), spans_.end());
    max_end_.reserve(spans_.size());
    for (const auto& [start, end] : spans_)
      max_end_.push_back(max_end_.empty() ? end : std::max(max_end_.back(), end));
  }
  // Findings without a title, role, label or header give way to an address or
  // place that reaches beyond them ("aan de Faas Wilkesstraat 21", "3517 ED
  // Mill"); a place inside a name stays part of it ("Henk van Beek").
  [[nodiscard]] bool yields(const Scan& s, const Found& f, std::size_t first) const {
    if (f.priority > 4) return false;
    const std::size_t a = s.toks[first].start, b = s.toks[f.end - 1].end;
    // Spans starting before b, walked back while one of them still ends after a.
    auto k = static_cast<std::size_t>(
        std::lower_bound(spans_.begin(), spans_.end(), std::pair<std::size_t, std::size_t>{b, 0}) -
        spans_.begin());
    while (k > 0 && max_end_[k - 1] > a) {
      const auto [start, end] = spans_[--k];
      if (a < end && (start < a || end > b || (start == a && end == b))) return true;
    }
    return false;
  }

 private:
  std::vector<std::pair<std::size_t, std::size_t>> spans_;
  std::vector<std::size_t> max_end_;  // largest end of spans_[0..k]
};

// A lower-case word can open a finding only as a title, particle, role or
// label word, or as an unknown word (after "met", "naar" ...): every other
// rule needs a capital. Lets most tokens skip all rules.
bool lower_case_skip(const Scan& s, std::size_t i) {
  const Tok& t = s.toks[i];
  return t.shape == Shape::Lower && !(t.flags & (flag::TITLE | flag::TUSSEN | flag::PERSON_WORD)) &&
         !unknown_word(s, i) && !role_word(s, i) && !s.is(i, W(U"onderwerp"));
}

}  // namespace

void find_names(Scan& s) {
  std::vector<Found> found;
  for (std::size_t i = s.next(0, cls::WORD); i < s.size(); i = s.next(i + 1, cls::WORD)) {
    if (lower_case_skip(s, i)) continue;
    Match m = with_context(s, i);
    if (m.found.end == 0) m = lower_case_name(s, i);
    if (m.found.end == 0) m = first_name(s, i);
    if (m.found.end == 0) m = listed_or_unknown(s, i);
    if (m.found.end == 0) continue;
    add_span(s, found, m.found);
    i = m.next - 1;
  }
  later_mentions(s, found);
  const Places places(s);
  for (const Found& f : found) {
    const std::size_t first = leading_particles(s, f.first);
    if (!places.yields(s, f, first)) s.add_tokens(first, f.end - 1, Tag::Persoon, f.priority);
  }
}

}  // namespace deid
