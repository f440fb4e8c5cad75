// Locations (locatie): streets with house numbers and additions, postcodes,
// "Postbus 123", places, municipalities and provinces.
//
// A street from the street list counts when a house number follows, or when
// it is capitalised and its last word ends in a street word (straat, laan,
// weg, plein ...). A capitalised word that ends in a street word counts even
// when the list lacks it, if it is no ordinary word or a house number follows.
// A place counts when it is capitalised and no ordinary word, name or other
// list word; otherwise (and for minor geographic names) only after a place
// preposition ("in", "te", "uit", "woonachtig") or right after a postcode.
#include <array>
#include <bit>
#include <optional>
#include <string>

#include "deid/detectors.h"
#include "text/regex.h"

namespace deid {

namespace {

const text::Regex& house_number() {
  static const text::Regex re(
      "[ \\t]+\\d{1,5}+(?!\\d)(?![:.,]\\d)(?:[a-zA-Z]{1,2}(?![\\w]))?"
      "(?:(?:[ \\t]?-[ \\t]?|/)(?:\\d{1,5}[a-zA-Z]?|hs|HS|bis|[IVX]{1,4}|[a-zA-Z]{1,2})(?![\\w]))?"
      "(?:[ \\t]+(?:bis|hs|huis|[IVX]{1,4}|[a-z])(?![\\w'’]))?");
  return re;
}

const text::Regex& postcode_upper() {
  static const text::Regex re(
      "[1-9]\\d{3}[ \\t]?(?!SA|SD|SS|IE|MG\\b(?=[ \\t]*[A-Za-z]))[A-Z]{2}(?!\\w)");
  return re;
}
const text::Regex& postcode_lower() {
  static const text::Regex re("[1-9]\\d{3}[ \\t]?[a-z]{2}(?!\\w)");
  return re;
}

// `w` ends in `suffix` (lower-case ASCII) when A-Z in w are read as a-z.
// Compares from the end, where words differ most.
bool ends_with_folded(std::u32string_view w, std::u32string_view suffix) {
  if (w.size() < suffix.size()) return false;
  const std::size_t off = w.size() - suffix.size();
  for (std::size_t k = suffix.size(); k-- > 0;) {
    char32_t c = w[off + k];
    if (c >= U'A' && c <= U'Z') c += 32;
    if (c != suffix[k]) return false;
  }
  return true;
}

// For each letter a..z, bit k set when suffixes[k] ends in that letter.
template <std::size_t N>
constexpr std::array<std::uint32_t, 26> by_last_letter(const std::u32string_view (&suffixes)[N]) {
  static_assert(N <= 32);
  std::array<std::uint32_t, 26> table{};
  for (std::size_t k = 0; k < N; ++k) table[suffixes[k].back() - U'a'] |= 1U << k;
  return table;
}

// Whether `w` ends in one of `suffixes` (with at least `min_extra` letters
// before it); only the suffixes that end in w's last letter are compared.
template <std::size_t N>
bool ends_with_any(std::u32string_view w, const std::u32string_view (&suffixes)[N],
                   const std::array<std::uint32_t, 26>& by_last, std::size_t min_extra = 0) {
  if (w.empty()) return false;
  char32_t c = w.back();
  if (c >= U'A' && c <= U'Z') c += 32;
  if (c < U'a' || c > U'z') return false;
  for (std::uint32_t m = by_last[c - U'a']; m != 0; m &= m - 1) {
    const std::u32string_view s = suffixes[std::countr_zero(m)];
    if (w.size() >= s.size() + min_extra && ends_with_folded(w, s)) return true;
  }
  return false;
}

constexpr std::u32string_view STREET_WORDS[] = {
    U"straat", U"laan",      U"weg",      U"plein", U"gracht", U"singel",    U"kade",
    U"dreef",  U"steeg",     U"dijk",     U"hof",   U"pad",    U"markt",     U"park",
    U"baan",   U"erf",       U"hoven",    U"akker", U"wal",    U"plantsoen", U"boulevard",
    U"dam",    U"straatweg", U"pleintje", U"ring",  U"veld",   U"burg"};
constexpr std::u32string_view STRONG_STREET_WORDS[] = {
    U"straat", U"laan",  U"weg",   U"plein", U"gracht",    U"singel",
    U"kade",   U"dreef", U"steeg", U"dijk",  U"straatweg", U"plantsoen"};

bool ends_with_street_word(std::u32string_view w) {
  static constexpr auto by_last = by_last_letter(STREET_WORDS);
  return ends_with_any(w, STREET_WORDS, by_last);
}

// A word that ends in a street word with at least three letters before it.
bool strong_street_word(std::u32string_view folded_tail) {
  static constexpr auto by_last = by_last_letter(STRONG_STREET_WORDS);
  return ends_with_any(folded_tail, STRONG_STREET_WORDS, by_last, 3);
}

// End of the house number after `pos`, or 0.
std::size_t house_number_end(const Scan& s, std::size_t pos) {
  auto m = house_number().match_at(s.text, pos);
  if (!m) return 0;
  return m->end;
}

bool number_follows(const Scan& s, std::size_t i) {
  return i + 1 < s.size() && s.toks[i + 1].space_before && !s.toks[i + 1].newline_before &&
         s.text[s.toks[i + 1].start] >= U'0' && s.text[s.toks[i + 1].start] <= U'9';
}

void find_streets(Scan& s) {
  const std::size_t n = s.size();
  // A street opens with a street-list word or a capitalised word.
  constexpr std::uint16_t MAY_START = cls::STREETISH | cls::CAPITAL;
  for (std::size_t i = s.next(0, MAY_START); i < n; i = s.next(i + 1, MAY_START)) {
    const Tok& t = s.toks[i];
    if (t.kind != TokenKind::Word &&
        !(t.kind == TokenKind::Number && s.has(i, flag::PREFIX_STREET)))
      continue;
    const std::size_t len = s.longest(i, flag::STREET, flag::PREFIX_STREET);
    const bool maybe_unlisted =
        t.kind == TokenKind::Word && t.shape == Shape::Capitalized && t.size() > 5;
    // Without a list entry only the unlisted-street rule below can match.
    if (len == 0 && !(maybe_unlisted && strong_street_word(s.tok_text(i)))) continue;
    const std::size_t last = len > 0 ? i + len - 1 : i;
    const std::u32string_view folded_last = s.tok_text(last);  // compared with A-Z as a-z
    const std::size_t hn = number_follows(s, last) ? house_number_end(s, s.toks[last].end) : 0;
    const bool capital =
        t.shape == Shape::Capitalized || t.shape == Shape::Upper || t.kind == TokenKind::Number;
    if (len > 0 && s.toks[last].shape != Shape::Lower) {
      if (hn != 0 && capital) {
        s.add(t.start, hn, Tag::Locatie, 3);
        i = s.token_at(hn) - 1;
        continue;
      }
      if (capital && ends_with_street_word(folded_last) && !(len == 1 && s.has(i, flag::COMMON))) {
        s.add(t.start, s.toks[last].end, Tag::Locatie, 2);
        i = last;
        continue;
      }
    }
    // Streets that the list lacks: a capitalised word ending in a street word.
    if (maybe_unlisted && strong_street_word(len == 1 ? folded_last : s.tok_text(i))) {
      if (hn != 0 || !s.has(i, flag::COMMON | flag::MEDICAL)) {
        s.add(t.start, hn != 0 ? hn : t.end, Tag::Locatie, hn != 0 ? 3 : 1);
      }
    }
  }
}

bool place_context(const Scan& s, std::size_t i) {
  if (i == 0) return false;
  std::size_t j = i - 1;
  if (s.punct(j, U',') && j > 0) {
    // "1234 AB, Amsterdam" or "Dorpsstraat 1, Amsterdam"
    return s.toks[j - 1].kind == TokenKind::Number || s.toks[j - 1].shape == Shape::Upper;
  }
  return s.has(j, flag::LOC_PREP) && s.toks[j].kind == TokenKind::Word;
}

void find_places(Scan& s, const std::vector<std::size_t>& after_postcode) {
  const std::size_t n = s.size();
  std::size_t next_pc = 0;
  // Only capitalised words and apostrophes ("'s-Hertogenbosch") open a place.
  constexpr std::uint16_t MAY_START = cls::CAPITAL | cls::MARK;
  for (std::size_t i = s.next(0, MAY_START); i < n; i = s.next(i + 1, MAY_START)) {
    const Tok& t = s.toks[i];
    const bool apostrophe = s.punct(i, U'\'') || s.punct(i, U'\u2019');
    if (!apostrophe &&
        (t.kind != TokenKind::Word || t.shape == Shape::Lower || t.shape == Shape::Mixed))
      continue;
    while (next_pc < after_postcode.size() && after_postcode[next_pc] < i) ++next_pc;
    const bool post = next_pc < after_postcode.size() && after_postcode[next_pc] == i;
    const std::size_t len = s.longest(i, flag::PLACE | flag::PLACE_MINOR, flag::PREFIX_PLACE, 8);
    if (len == 0) {
      // "in Abbenbroek", "woonachtig te Spaarndam": a capitalised word in no
      // list after a place preposition.
      if (!post && !apostrophe && t.shape == Shape::Capitalized && t.flags == 0 &&
          !t.sentence_start && place_context(s, i) && i > 0 && !s.is(i - 1, W(U"bij"))) {
        s.add_tokens(i, i, Tag::Locatie, 2);
        continue;
      }
      if (post && t.shape != Shape::Lower && !apostrophe) {
        // Any capitalised word(s) after a postcode name the place.
        std::size_t e = i + 1;
        while (e < n && !s.toks[e].newline_before &&
               (s.toks[e].shape == Shape::Capitalized || s.toks[e].shape == Shape::Upper) &&
               e - i < 3)
          ++e;
        s.add_tokens(i, e - 1, Tag::Locatie, 2);
        i = e - 1;
      }
      continue;
    }
    const std::size_t last = i + len - 1;
    if (s.toks[last].shape == Shape::Lower) continue;  // "De bakker" is no place
    std::uint64_t key = t.hash;
    for (std::size_t k = i + 1; k <= last; ++k) key = hash_extend(key, s.toks[k].hash);
    const Flags f = len == 1 ? t.flags : s.find_sequence(key);
    const bool strong = (f & flag::PLACE) != 0;
    const Flags ambiguous = flag::COMMON | flag::STOPWORD | flag::MEDICAL | flag::FIRST_NAME |
                            flag::NOT_NAME | flag::MONTH | flag::WEEKDAY | flag::TITLE |
                            flag::TUSSEN | flag::HOSPITAL | flag::CARE_ORG;
    const bool clear = len > 1 ? true : (f & ambiguous) == 0;
    const bool upper_ok = t.shape != Shape::Upper || t.size() >= 4;
    if (!upper_ok) continue;
    if ((strong && clear && (len > 1 || t.size() >= 3)) || post || place_context(s, i)) {
      if (!strong && !post &&
          (f & (flag::STOPWORD | flag::NOT_NAME | flag::MONTH | flag::WEEKDAY | flag::MEDICAL)))
        continue;
      s.add_tokens(i, last, Tag::Locatie, 2);
      i = last;
    }
  }
}

}  // namespace

void find_locations(Scan& s) {
  find_streets(s);
  std::vector<std::size_t> after_postcode;
  const std::size_t n = s.size();
  for (std::size_t i = s.next(0, cls::DIGIT_FIRST); i < n; i = s.next(i + 1, cls::DIGIT_FIRST)) {
    const Tok& t = s.toks[i];
    if (!t.is_alnum() || s.text[t.start] < U'1' || s.text[t.start] > U'9') continue;
    if (i > 0 && s.glued(i) &&
        (s.toks[i - 1].is_alnum() || s.punct(i - 1, U'-') || s.punct(i - 1, U'.')))
      continue;
    // A postcode needs two ASCII letters after the four digits, glued or
    // after one space or tab.
    const std::size_t e = t.end;
    auto ascii_letter = [&](std::size_t p) {
      const char32_t c = p < s.text.size() ? s.text[p] : U' ';
      return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
    };
    const bool spaced = t.size() == 4 && e < s.text.size() &&
                        (s.text[e] == U' ' || s.text[e] == U'\t') && ascii_letter(e + 1);
    const bool glued = t.size() >= 6 && ascii_letter(t.start + 4) && ascii_letter(t.start + 5);
    if (!spaced && !glued) continue;
    std::optional<text::Match> m = postcode_upper().match_at(s.text, t.start);
    if (!m) {
      m = postcode_lower().match_at(s.text, t.start);
      if (m) {
        // Lower case only when no unit or word and a place or label is near.
        const std::size_t last = s.token_at(m->end) - 1;
        const bool word = s.has(last, flag::COMMON | flag::STOPWORD | flag::MEDICAL | flag::TUSSEN);
        const std::u32string_view letters = s.text.substr(m->end - 2, 2);
        static constexpr std::u32string_view units[] = {U"mg", U"ml", U"mm", U"cm", U"km", U"kg",
                                                        U"gr", U"dl", U"cl", U"ug", U"mu", U"ie",
                                                        U"st", U"pk", U"uu", U"hg"};
        bool unit = false;
        for (auto u : units) unit = unit || letters == u;
        const bool placed = last + 1 < n && s.toks[last + 1].shape == Shape::Capitalized &&
                            !s.toks[last + 1].newline_before;
        const bool labelled =
            i > 0 && (s.is(i - 1, W(U"postcode")) ||
                      (s.punct(i - 1, U':') && i > 1 && s.is(i - 2, W(U"postcode"))));
        (void)word;
        if (unit || !(placed || labelled)) m.reset();
      }
    }
    if (m) {
      s.add(m->start, m->end, Tag::Locatie, 4);
      const std::size_t next = s.token_at(m->end);
      std::size_t k = next;
      if (s.punct(k, U',')) ++k;
      if (k < n && !s.toks[k].newline_before) after_postcode.push_back(k);
      i = next - 1;
    }
  }
  // Postbus 123: found from the number, as numbers are few.
  for (std::size_t i = s.next(1, cls::NUMBER); i < n; i = s.next(i + 1, cls::NUMBER)) {
    if (s.is(i - 1, W(U"postbus"))) s.add_tokens(i - 1, i, Tag::Locatie, 3);
  }
  find_places(s, after_postcode);
}

}  // namespace deid
