// Locations (locatie): streets with house numbers and additions, postcodes,
// "Postbus 123", places, municipalities and provinces, places abroad.
//
// A street from the street list counts when a house number follows, or when
// it is capitalised and its last word ends in a street word (straat, laan,
// weg, plein ...). A capitalised word that ends in a street word counts even
// when the list lacks it, if it is no ordinary word or a house number follows.
// A place counts when it is capitalised and no ordinary word, name or other
// list word; otherwise (and for minor geographic names) only after a place
// preposition ("in", "te", "uit", "woonachtig") or right after a postcode.
// More contexts for listed places: a label ("Woonplaats:"), the end of a
// signature or address line after a comma, brackets after a place,
// "apotheek", "op (de)", an article after a place preposition ("in de
// Jordaan"), brackets after a person's name, the members of a list or
// route next to a place ("Oosterhout – Dorst – Rijen"), and lower case
// after a place preposition (see docs/deid.md, "Places and institutions on
// realistic writing").
#include <array>
#include <bit>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "deid/detectors.h"
#include "text/regex.h"

namespace deid {

namespace {

const text::Regex& house_number() {
  static const text::Regex re(
      "[ \\t]+\\d{1,5}+(?!\\d)(?![:.,]\\d)(?:[a-zA-Z]{1,2}(?![\\w]))?"
      "(?:(?:[ \\t]?-[ \\t]?|/)(?:\\d{1,5}[a-zA-Z]?|hs|HS|bis|[IVX]{1,4}|[a-zA-Z]{1,2})(?![\\w]))?"
      "(?:[ \\t]+(?:bis|hs|huis|[IVX]{1,4}|[a-z])(?![\\w'’])|[ \\t]+[A-Z](?=[ "
      "\\t]*(?:\\r?\\n|,|$)))?");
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

// Dutch street words, and the Frisian ones of Frisian street names
// ("Mearwei", "Tsjerkestrjitte", "Haadleane").
constexpr std::u32string_view STREET_WORDS[] = {
    U"straat", U"laan",  U"weg",  U"plein",     U"gracht",    U"singel", U"kade",      U"dreef",
    U"steeg",  U"dijk",  U"hof",  U"pad",       U"markt",     U"park",   U"baan",      U"erf",
    U"hoven",  U"akker", U"wal",  U"plantsoen", U"boulevard", U"dam",    U"straatweg", U"pleintje",
    U"ring",   U"veld",  U"burg", U"wei",       U"strjitte",  U"leane",  U"dyk",       U"paad"};
constexpr std::u32string_view STRONG_STREET_WORDS[] = {
    U"straat", U"laan", U"weg",       U"plein",     U"gracht", U"singel",   U"kade",  U"dreef",
    U"steeg",  U"dijk", U"straatweg", U"plantsoen", U"wei",    U"strjitte", U"leane", U"dyk"};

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

// Start of a street without a house number: with the lower-case article
// before it ("woont aan de Lindelaan"), so that the street covers the words a
// name finding would take ("de Lindelaan") and the name gives way to it.
std::size_t street_start(const Scan& s, std::size_t i) {
  if (i > 0 && !s.toks[i].newline_before && s.toks[i - 1].shape == Shape::Lower &&
      (s.is(i - 1, W(U"de")) || s.is(i - 1, W(U"het"))))
    return s.toks[i - 1].start;
  return s.toks[i].start;
}

// A street word after a preposition and a lower-case article ("naar de
// Lindelaan", "op het Stationsplein") is a street even when it is also an
// ordinary word.
bool street_after_preposition(const Scan& s, std::size_t i) {
  if (i < 2 || s.toks[i].newline_before || s.toks[i - 1].shape != Shape::Lower ||
      !(s.is(i - 1, W(U"de")) || s.is(i - 1, W(U"het"))))
    return false;
  static constexpr std::uint64_t before[] = {W(U"aan"), W(U"op"),    W(U"in"),      W(U"naar"),
                                             W(U"bij"), W(U"via"),   W(U"langs"),   W(U"over"),
                                             W(U"uit"), W(U"vanaf"), W(U"richting")};
  for (std::uint64_t b : before) {
    if (s.is(i - 2, b)) return true;
  }
  return false;
}

// Words that name a ward, unit or floor before its name ("Afdeling:
// Beukenhof", "unit Noord 3").
bool ward_label(const Scan& s, std::size_t i) {
  if (i == 0 || s.toks[i].newline_before) return false;
  std::size_t j = i - 1;
  if ((s.punct(j, U':') || s.punct(j, U'.')) && j > 0) --j;
  return s.is(j, W(U"afdeling")) || s.is(j, W(U"afd")) || s.is(j, W(U"unit")) ||
         s.is(j, W(U"opname")) || s.is(j, W(U"kliniek")) || s.is(j, W(U"woongroep")) ||
         s.is(j, W(U"paviljoen")) || s.is(j, W(U"dagrapportage"));
}

bool compass_point(const Scan& s, std::size_t i) {
  return s.is(i, W(U"noord")) || s.is(i, W(U"zuid")) || s.is(i, W(U"oost")) ||
         s.is(i, W(U"west")) || s.is(i, W(U"noorden")) || s.is(i, W(U"zuiden")) ||
         s.is(i, W(U"oosten")) || s.is(i, W(U"westen"));
}

// A street of one listed word without a street ending ("Noord", "Atrium",
// "Haadwei") with a number is an address only with an address around it:
// a label or "aan", "op", "woont" before, or a postcode or listed place after
// ("Noord 3, kamer 3.14" and "Atrium 2, Oostvaarderskliniek" are wards).
bool address_around(const Scan& s, std::size_t i, std::size_t after) {
  // A compass point and a number name a ward wherever they stand ("van
  // Oost naar Zuid 2"); only a postcode or place after makes them an address.
  if (i > 0 && !s.toks[i].newline_before && !compass_point(s, i)) {
    std::size_t j = i - 1;
    if (s.punct(j, U':') && j > 0) --j;
    if ((s.is(j, W(U"de")) || s.is(j, W(U"het"))) && j > 0) --j;  // "op de Boterbloem 9"
    static constexpr std::uint64_t before[] = {W(U"adres"),      W(U"woonadres"),
                                               W(U"postadres"),  W(U"bezoekadres"),
                                               W(U"briefadres"), W(U"aan"),
                                               W(U"op"),         W(U"woont"),
                                               W(U"woonachtig"), W(U"wonend"),
                                               W(U"verhuisd"),   W(U"naar"),
                                               W(U"huisadres"),  W(U"correspondentieadres")};
    for (std::uint64_t b : before) {
      if (s.is(j, b)) return true;
    }
  }
  std::size_t k = after;
  if (s.punct(k, U',')) ++k;
  if (k >= s.size()) return false;
  const Tok& t = s.toks[k];
  if (t.kind == TokenKind::Number && t.size() == 4) return true;  // a postcode
  if ((s.is(k, W(U"in")) || s.is(k, W(U"te"))) && !t.newline_before)
    ++k;  // "... 9 in Heerhugowaard"
  return k < s.size() && !s.toks[k].newline_before && s.toks[k].shape == Shape::Capitalized &&
         s.has(k, flag::PLACE);
}

// A number that counts floors, not houses ("1e etage", "2e verdieping").
bool floor_after(const Scan& s, std::size_t after) {
  return s.is(after, W(U"etage")) || s.is(after, W(U"verdieping")) || s.is(after, W(U"verd"));
}

// Start of a street named after a person with a title or rank: up to four
// capitalised words and full stops before token i that open with one
// ("Dokter Schaepmanstraat", "Prof. Kamerlingh Onneslaan"), or `start`.
std::size_t titled_street_start(const Scan& s, std::size_t i, std::size_t start) {
  std::size_t k = i;
  for (std::size_t steps = 0; steps < 4 && k > 0 && !s.toks[k].newline_before; ++steps) {
    const std::size_t j = k - 1;
    if (s.punct(j, U'.') && s.glued(j)) {
      k = j;
      continue;
    }
    if (s.toks[j].kind != TokenKind::Word || s.toks[j].shape == Shape::Lower) break;
    k = j;
    if (s.word(j, word::STREET_PREFIX)) return s.toks[j].start;
  }
  return start;
}

// A listed street of several words that opens with a street word: "Laan
// van Hoornwijck", "Weg naar Laren".
bool opens_with_street_word(const Scan& s, std::size_t i) {
  return s.is(i, W(U"laan")) || s.is(i, W(U"weg")) || s.is(i, W(U"plein")) || s.is(i, W(U"kade")) ||
         s.is(i, W(U"singel")) || s.is(i, W(U"dreef")) || s.is(i, W(U"straat"));
}

// The label of an address field stands before token i: "Adres:",
// "Woonadres\t", "Postadres:".
bool address_label_before(const Scan& s, std::size_t i) {
  if (i == 0 || s.toks[i].newline_before) return false;
  std::size_t j = i - 1;
  if (s.punct(j, U':') && j > 0) --j;
  return s.is(j, W(U"adres")) || s.is(j, W(U"woonadres")) || s.is(j, W(U"huisadres")) ||
         s.is(j, W(U"bezoekadres")) || s.is(j, W(U"briefadres")) ||
         s.is(j, W(U"correspondentieadres"));
}

// "aan de" (or "aan het") stands right before token i on its line.
bool after_aan_de(const Scan& s, std::size_t i) {
  return i > 1 && !s.toks[i].newline_before && !s.toks[i - 1].newline_before &&
         (s.is(i - 1, W(U"de")) || s.is(i - 1, W(U"het"))) && s.toks[i - 1].shape == Shape::Lower &&
         s.is(i - 2, W(U"aan"));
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
      const std::size_t after = hn != 0 ? s.token_at(hn) : 0;
      if (hn != 0 && (floor_after(s, after) || ward_label(s, i))) {
        i = after - 1;
        continue;
      }
      if (hn != 0 && capital &&
          (len > 1 || ends_with_street_word(folded_last) || address_around(s, i, after))) {
        s.add(titled_street_start(s, i, t.start), hn, Tag::Locatie, 3);
        i = after - 1;
        continue;
      }
      // "Adres: Achterom (woonboot)", "woont aan de Noard": a listed
      // street of one word without a street ending as the value of an
      // address label, or after "aan de" when it is no word or name.
      if (hn == 0 && capital && len == 1 && !ends_with_street_word(folded_last) &&
          (i + 1 >= s.size() || s.toks[i + 1].newline_before || s.punct(i + 1, U',') ||
           s.punct(i + 1, U'(') || s.punct(i + 1, U'.')) &&
          (address_label_before(s, i) ||
           (after_aan_de(s, i) &&
            !s.has(i, flag::COMMON | flag::MEDICAL | flag::FIRST_NAME | flag::SURNAME |
                          flag::NOT_NAME | flag::PLACE | flag::STOPWORD))) &&
          !ward_label(s, i)) {
        s.add(street_start(s, i), t.end, Tag::Locatie, 2);
        continue;
      }
      if (capital &&
          (ends_with_street_word(folded_last) || (len > 2 && opens_with_street_word(s, i))) &&
          !(len == 1 && s.has(i, flag::COMMON) && !street_after_preposition(s, i)) &&
          !ward_label(s, i)) {
        s.add(titled_street_start(s, i, street_start(s, i)), s.toks[last].end, Tag::Locatie, 2);
        i = last;
        continue;
      }
    }
    // Streets that the list lacks: a capitalised word ending in a street word.
    if (maybe_unlisted && strong_street_word(len == 1 ? folded_last : s.tok_text(i))) {
      if (hn != 0 || !s.has(i, flag::COMMON | flag::MEDICAL) ||
          (street_after_preposition(s, i) && !s.has(i, flag::MEDICAL))) {
        s.add(titled_street_start(s, i, hn != 0 ? t.start : street_start(s, i)),
              hn != 0 ? hn : t.end, Tag::Locatie, hn != 0 ? 3 : 1);
      }
    }
  }
}

// Streets typed in lower case with their house number ("kerkstraat 12",
// "bezorging dorpsweg 3a"): a word of six letters or more that ends in a
// street word, no word of the dictionary or the medical lists, right before
// the number. Read from the numbers, which are few.
void find_lower_streets(Scan& s) {
  const std::size_t n = s.size();
  for (std::size_t i = s.next(1, cls::DIGIT_FIRST); i < n; i = s.next(i + 1, cls::DIGIT_FIRST)) {
    const Tok& w = s.toks[i - 1];
    if (w.kind != TokenKind::Word || w.shape != Shape::Lower || w.size() < 6 ||
        !s.toks[i].space_before || s.toks[i].newline_before ||
        s.has(i - 1, flag::COMMON | flag::MEDICAL | flag::STOPWORD | flag::NOT_NAME))
      continue;
    if (!strong_street_word(s.tok_text(i - 1))) continue;
    const std::size_t hn = house_number_end(s, w.end);
    if (hn == 0) continue;
    const std::size_t after = s.token_at(hn);
    if (floor_after(s, after)) continue;
    s.add(w.start, hn, Tag::Locatie, 3);
    i = after - 1;
  }
}

bool place_context(const Scan& s, std::size_t i) {
  if (i == 0) return false;
  std::size_t j = i - 1;
  if (s.punct(j, U',') && j > 0) {
    // "1234 AB, Amsterdam" or "Dorpsstraat 1, Amsterdam"
    return s.toks[j - 1].kind == TokenKind::Number || s.toks[j - 1].shape == Shape::Upper;
  }
  // "Woonplaats: Ee", "Geboorteplaats:\tHoms": a label word and a colon.
  if (s.punct(j, U':') && j > 0 && !s.toks[j].newline_before) {
    return s.has(j - 1, flag::LOC_PREP) && s.toks[j - 1].kind == TokenKind::Word &&
           s.toks[j - 1].size() > 3;
  }
  if ((s.is(j, W(U"richting")) || s.is(j, W(U"rijrichting"))) && compass_point(s, i))
    return false;  // "richting Noord" is a direction
  // English notes move people "from" and "to" places and have them live
  // "near" one: "They moved from Emmen to Assen".
  if (s.trait(j, trait::ENGLISH) && s.toks[j].shape == Shape::Lower &&
      (s.is(j, W(U"from")) || s.is(j, W(U"to")) || s.is(j, W(U"near"))))
    return true;
  return s.has(j, flag::LOC_PREP) && s.toks[j].kind == TokenKind::Word;
}

// After "locatie" only a listed place is a place: "locatie Almelo", but
// "locatie Kortland" names a building of a care organisation.
bool after_site(const Scan& s, std::size_t i) {
  return (i > 0 && s.is(i - 1, W(U"locatie"))) ||
         (i > 1 && s.punct(i - 1, U':') && s.is(i - 2, W(U"locatie")));
}

// Token i ends a line, the text, a bracket or a clause.
bool closes(const Scan& s, std::size_t i) {
  if (i >= s.size() || s.toks[i].newline_before) return true;
  return s.punct(i, U')') || s.punct(i, U',') || s.punct(i, U';') ||
         (s.punct(i, U'.') && (i + 1 >= s.size() || s.toks[i + 1].newline_before ||
                               s.toks[i + 1].shape == Shape::Capitalized));
}

// A listed place [i, last] that closes a signature, address or heading line:
// after a comma and before the end of the line or clause ("huisarts Rijpma,
// Drachten", "(Boslaan 4, Wezep)", "dhr. Frissen (77), Beek"), or opening a
// line before a comma and a day ("Assen, 20 november 2023"), or alone on the
// line under a house number.
bool line_place(const Scan& s, std::size_t i, std::size_t last) {
  if (i > 1 && s.punct(i - 1, U',') && !s.toks[i].newline_before && closes(s, last + 1)) {
    // Not after a greeting ("Groetjes, Laren" names the writer).
    static constexpr std::uint64_t greetings[] = {W(U"groet"), W(U"groeten"), W(U"groetjes"),
                                                  W(U"hoi"),   W(U"hallo"),   W(U"beste"),
                                                  W(U"dag"),   W(U"bedankt"), W(U"dank")};
    for (std::uint64_t g : greetings) {
      if (s.is(i - 2, g)) return false;
    }
    return true;
  }
  if (i > 0 && !s.toks[i].newline_before) return false;  // the text's start opens a line too
  // Alone on the line under a street and house number ("Kerkweg 12\nPutten").
  if (i > 0 && s.toks[i - 1].kind == TokenKind::Number && closes(s, last + 1) &&
      !s.punct(last + 1, U',') && !s.punct(last + 1, U'.'))
    return true;
  return s.punct(last + 1, U',') && last + 2 < s.size() &&
         s.toks[last + 2].kind == TokenKind::Number && !s.toks[last + 2].newline_before;
}

// A place that ends a heading after a dash: "Verslag huisbezoek – Gouda",
// "Intake - Zwolle".
bool dash_heading(const Scan& s, std::size_t i, std::size_t last) {
  if (i < 2 || s.toks[i].newline_before) return false;
  const bool dash = s.punct(i - 1, U'\u2013') || s.punct(i - 1, U'\u2014') ||
                    (s.punct(i - 1, U'-') && !s.glued(i - 1) && !s.glued(i));
  return dash && (last + 1 >= s.size() || s.toks[last + 1].newline_before);
}

// The place ending at `last` opens the name of a scale, score or set of
// criteria: "Glasgow Coma Scale", "Edinburgh Postnatal Depression Scale".
bool names_scale(const Scan& s, std::size_t last) {
  for (std::size_t k = last + 1; k < s.size() && k <= last + 4; ++k) {
    const Tok& t = s.toks[k];
    if (t.kind != TokenKind::Word || t.newline_before || t.shape == Shape::Lower) return false;
    if (s.is(k, W(U"scale")) || s.is(k, W(U"schaal")) || s.is(k, W(U"score")) ||
        s.is(k, W(U"criteria")) || s.is(k, W(U"classificatie")) || s.is(k, W(U"classification")) ||
        s.is(k, W(U"questionnaire")) || s.is(k, W(U"vragenlijst")) || s.is(k, W(U"index")) ||
        s.is(k, W(U"coma")))
      return true;
  }
  return false;
}

// A lower-case "de" or "het" after a place preposition stands before token
// i, on the same line ("in de Jordaan", "in de schilderswijk").
bool article_after_preposition(const Scan& s, std::size_t i) {
  return i > 1 && !s.toks[i].newline_before && !s.toks[i - 1].newline_before &&
         s.toks[i - 1].shape == Shape::Lower && (s.is(i - 1, W(U"de")) || s.is(i - 1, W(U"het"))) &&
         s.has(i - 2, flag::LOC_PREP) && s.toks[i - 2].kind == TokenKind::Word &&
         !s.is(i - 2, W(U"te")) && !s.is(i - 2, W(U"bij"));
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
          !t.sentence_start && place_context(s, i) && i > 0 && !s.is(i - 1, W(U"bij")) &&
          !after_site(s, i) && national_body_len(s, i) == 0) {  // "in Cruks"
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
    // A place glued to a noun by a hyphen names a thing: a room, a wing, a
    // syndrome ("de Gouda-kamer", "Veluwe-vleugel", "Stockholm-syndroom").
    // "-achtig" makes an adjective that still says where ("Zeist-achtige").
    if (s.punct(last + 1, U'-') && s.glued(last + 1) && s.glued(last + 2) &&
        s.toks[last + 2].kind == TokenKind::Word && s.toks[last + 2].shape == Shape::Lower &&
        !s.folded(last + 2).starts_with(U"achtig")) {
      i = last;
      continue;
    }
    // "naar Zuid 2", "Noord 3": a compass point with a number is a ward.
    if (len == 1 && compass_point(s, i) && number_follows(s, i)) continue;
    std::uint64_t key = t.hash;
    for (std::size_t k = i + 1; k <= last; ++k) key = hash_extend(key, s.toks[k].hash);
    const Flags f = len == 1 ? t.flags : s.find_sequence(key);
    const bool strong = (f & flag::PLACE) != 0;
    const Flags ambiguous = flag::COMMON | flag::STOPWORD | flag::MEDICAL | flag::FIRST_NAME |
                            flag::NOT_NAME | flag::MONTH | flag::WEEKDAY | flag::TITLE |
                            flag::TUSSEN | flag::HOSPITAL | flag::CARE_ORG;
    const bool clear = len > 1 ? true : (f & ambiguous) == 0;
    const bool upper_ok = t.shape != Shape::Upper || t.size() >= 4 || len > 1 || post;
    if (!upper_ok) continue;
    // Countries are never annotated on their own, nor places in the names
    // of scales and criteria ("Glasgow Coma Scale").
    if ((f & flag::COUNTRY) && !post) continue;
    if (names_scale(s, last)) {
      i = last;
      continue;
    }
    // "Duivendrecht (Zeeland)": a province or place in brackets after a
    // place; "apotheek Monster": the pharmacy of a place.
    // "Mw. (Landgraaf)", "dhr. Kroon (Beek)": where a person named by a
    // title lives, in brackets after the title or a surname after it.
    const bool bracketed =
        strong && i > 1 && s.punct(i - 1, U'(') && s.punct(last + 1, U')') &&
        ((s.toks[i - 2].shape == Shape::Capitalized &&
          s.has(i - 2, flag::PLACE | flag::PLACE_MINOR)) ||
         (s.has(i - 2, flag::TITLE) || (s.punct(i - 2, U'.') && s.has(i - 3, flag::TITLE))) ||
         (i > 3 && s.toks[i - 2].shape == Shape::Capitalized &&
          (s.has(i - 3, flag::TITLE) || (s.punct(i - 3, U'.') && s.has(i - 4, flag::TITLE)))));
    // "mw. Fatima el Idrissi (Chevremont)", "oma Truus (Hoogeveen)": a
    // place, a village or a neighbourhood in brackets right after a first
    // name or surname is where that person lives; a first name there is a
    // second name ("Joke (Johanna) ter Horst").
    const bool after_person =
        !bracketed && i > 1 && s.punct(i - 1, U'(') && s.punct(last + 1, U')') &&
        (f & (flag::PLACE | flag::PLACE_MINOR)) &&
        !(f & (flag::STOPWORD | flag::MONTH | flag::WEEKDAY | flag::MEDICAL | flag::COUNTRY |
               flag::FIRST_NAME)) &&
        !compass_point(s, i) && s.toks[i - 2].shape == Shape::Capitalized &&
        s.has(i - 2, flag::FIRST_NAME | flag::SURNAME) &&
        !s.has(i - 2, flag::PLACE | flag::PLACE_MINOR | flag::CARE_ORG | flag::HOSPITAL);
    const bool pharmacy = strong && i > 0 && s.is(i - 1, W(U"apotheek")) &&
                          !(f & (flag::STOPWORD | flag::MONTH | flag::WEEKDAY));
    // "op Texel", "op de Veluwe": islands and regions.
    const bool on =
        strong && i > 0 && !s.toks[i].newline_before &&
        (s.is(i - 1, W(U"op")) || (i > 1 && s.is(i - 1, W(U"de")) && s.is(i - 2, W(U"op")))) &&
        !(f & (flag::STOPWORD | flag::MONTH | flag::WEEKDAY | flag::FIRST_NAME));
    // "in de Jordaan", "uit de Achterhoek", "naar het Gooi": neighbourhoods
    // and regions take an article after a place preposition; no first
    // name, person or brand does.
    const bool article = strong && article_after_preposition(s, i) &&
                         !(f & (flag::STOPWORD | flag::MONTH | flag::WEEKDAY | flag::NOT_NAME |
                                flag::CARE_ORG | flag::HOSPITAL | flag::TITLE));
    // "Karakter Ede", "Lentis Zuidlaren": the site after a listed provider.
    const bool site = strong && i > 0 && !s.toks[i].newline_before &&
                      s.has(i - 1, flag::CARE_ORG | flag::HOSPITAL) &&
                      s.toks[i - 1].shape != Shape::Lower &&
                      !(f & (flag::STOPWORD | flag::MONTH | flag::WEEKDAY | flag::MEDICAL));
    if ((strong && clear && (len > 1 || t.size() >= 3)) || post || site ||
        (strong && !(f & (flag::STOPWORD | flag::MONTH | flag::WEEKDAY | flag::MEDICAL)) &&
         dash_heading(s, i, last)) ||
        (place_context(s, i) && (strong || !after_site(s, i))) || on || article || bracketed ||
        after_person || pharmacy ||
        (strong && !(f & (flag::STOPWORD | flag::MONTH | flag::WEEKDAY)) &&
         line_place(s, i, last))) {
      if (!strong && !post &&
          (f & (flag::STOPWORD | flag::NOT_NAME | flag::MONTH | flag::WEEKDAY | flag::MEDICAL)))
        continue;
      if (const std::size_t body_len = national_body_len(s, i); body_len > 0) {
        i += body_len - 1;  // "bij Leger des Heils"
        continue;
      }
      // "huisarts te Leusden", "woont te Elst": after a lower-case word,
      // "te" is the preposition, not the particle of a surname ("dr. te
      // Riele"); a place that is also a surname takes it along so that it
      // outranks a name finding of the same words.
      const bool te = i > 1 && s.has(i, flag::SURNAME) && s.is(i - 1, W(U"te")) &&
                      s.toks[i - 1].shape == Shape::Lower && !s.toks[i - 1].newline_before &&
                      !s.toks[i].newline_before && s.toks[i - 2].kind == TokenKind::Word &&
                      s.toks[i - 2].shape == Shape::Lower;
      // A quarter after a hyphen belongs to the place: "Bloemendaal-Oost",
      // "Zeist-Centrum".
      std::size_t end = last;
      if (s.punct(last + 1, U'-') && s.glued(last + 1) && s.glued(last + 2) && last + 2 < n &&
          s.toks[last + 2].shape == Shape::Capitalized &&
          (compass_point(s, last + 2) || s.is(last + 2, W(U"centrum")) ||
           s.is(last + 2, W(U"noordoost")) || s.is(last + 2, W(U"noordwest")) ||
           s.is(last + 2, W(U"zuidoost")) || s.is(last + 2, W(U"zuidwest"))))
        end = last + 2;
      s.add_tokens(te ? i - 1 : i, end, Tag::Locatie, te ? 6 : 2);
      i = end;
    }
  }
}

// "woont in", "verhuisd naar", "geboren te" before token i: a place follows
// even when it is also an ordinary word ("woont in putten").
bool residence_before(const Scan& s, std::size_t i) {
  if (i < 2 || !(s.is(i - 1, W(U"in")) || s.is(i - 1, W(U"te")) || s.is(i - 1, W(U"naar")) ||
                 s.is(i - 1, W(U"uit"))))
    return false;
  // "dochter uit assen", "zoon in gouda": a relative and where they live;
  // also with a verb between ("broer komt uit ede", "zus gaat naar hoorn").
  if (s.has(i - 2, flag::PERSON_WORD) && s.toks[i - 2].shape == Shape::Lower) return true;
  // "de apotheek in hoofddorp", "huisarts in putten": a provider or a role
  // and where it is.
  if (s.toks[i - 2].shape == Shape::Lower &&
      (s.has(i - 2, flag::CARE_WORD | flag::HOSPITAL_WORD) || s.word(i - 2, word::ROLE)))
    return true;
  if (i >= 3 && s.has(i - 3, flag::PERSON_WORD) && s.toks[i - 3].shape == Shape::Lower &&
      s.toks[i - 2].kind == TokenKind::Word && s.toks[i - 2].shape == Shape::Lower &&
      !s.toks[i - 2].newline_before && !s.toks[i - 1].newline_before)
    return true;
  // A verb of living or moving after the place: "naar buren verhuisd", "in
  // gouda blijven wonen".
  if (i + 1 < s.size() && !s.toks[i + 1].newline_before) {
    static constexpr std::uint64_t after[] = {W(U"verhuisd"),  W(U"verhuizen"),  W(U"wonen"),
                                              W(U"blijven"),   W(U"gewoond"),    W(U"verhuist"),
                                              W(U"getrokken"), W(U"opgegroeid"), W(U"geboren")};
    for (std::uint64_t v : after) {
      if (s.is(i + 1, v)) return true;
    }
  }
  static constexpr std::uint64_t verbs[] = {
      W(U"woont"),      W(U"wonen"),    W(U"woonde"),    W(U"woonachtig"), W(U"wonend"),
      W(U"verhuisd"),   W(U"verhuist"), W(U"verhuizen"), W(U"geboren"),    W(U"getogen"),
      W(U"opgegroeid"), W(U"werkt"),    W(U"werken"),    W(U"werkte"),     W(U"afkomstig"),
      W(U"verblijft"),  W(U"logeert")};
  for (std::uint64_t v : verbs) {
    if (s.is(i - 2, v)) return true;
  }
  return false;
}

// Places in lower case after a place preposition ("moet werken in
// drachten", "terug naar zevenhuizen"), when no ordinary or function word,
// or after "woont in" and the like.
// The name of a neighbourhood built on "wijk" or "buurt" that no list
// holds ("Stedenwijk", "Transvaalbuurt"): capitalised inside a sentence, or
// in lower case after "in", "uit", "naar", "in de" or a team word
// ("wijkteam schilderswijk"). Words of the dictionary ("woonwijk",
// "nieuwbouwwijk") stay.
bool district(const Scan& s, std::size_t i) {
  const Tok& t = s.toks[i];
  if (t.size() < 8 || (s.text[t.end - 1] != U'k' && s.text[t.end - 1] != U't') || i == 0 ||
      t.newline_before ||
      (t.flags & (flag::COMMON | flag::STOPWORD | flag::MEDICAL | flag::NOT_NAME | flag::STREET |
                  flag::PLACE | flag::CARE_WORD | flag::HOSPITAL_WORD)))
    return false;
  const std::u32string_view w = s.folded(i);
  if (!w.ends_with(U"wijk") && !w.ends_with(U"buurt")) return false;
  if (t.shape == Shape::Capitalized) return !t.sentence_start;
  if (t.shape != Shape::Lower) return false;
  std::size_t k = i - 1;
  if (s.is(k, W(U"de")) && k > 0) --k;
  return s.is(k, W(U"in")) || s.is(k, W(U"uit")) || s.is(k, W(U"naar")) ||
         s.is(k, W(U"wijkteam")) || s.is(k, W(U"team")) || s.is(k, W(U"wijk"));
}

void find_lower_places(Scan& s) {
  const std::size_t n = s.size();
  constexpr Flags other = flag::COMMON | flag::STOPWORD | flag::MEDICAL | flag::TUSSEN |
                          flag::MONTH | flag::WEEKDAY | flag::NOT_NAME | flag::TITLE |
                          flag::COUNTRY | flag::LOC_PREP;
  for (std::size_t i = s.next(1, cls::WORD); i < n; i = s.next(i + 1, cls::WORD)) {
    const Tok& t = s.toks[i];
    if (district(s, i)) {
      s.add_tokens(i, i, Tag::Locatie, 2);
      continue;
    }
    // "verhuisd naar de kloosterstraat": a lower-case street without a
    // number after a preposition and an article, when it is no word of the
    // dictionary.
    if (t.shape == Shape::Lower && t.size() >= 7 && strong_street_word(s.tok_text(i)) &&
        !(t.flags & (flag::COMMON | flag::MEDICAL | flag::STOPWORD | flag::NOT_NAME)) &&
        article_after_preposition(s, i)) {
      s.add_tokens(i - 1, i, Tag::Locatie, 2);
      continue;
    }
    if (t.shape != Shape::Lower || !(t.flags & (flag::PLACE | flag::PREFIX_PLACE))) continue;
    // "in de schilderswijk": after an article only a place that is no
    // ordinary word, and the article goes with it.
    const bool article = article_after_preposition(s, i) && !(t.flags & flag::COMMON);
    // "Woonplaats: hengelo (gld)": the value of a place label, ordinary
    // words included.
    const bool field = !t.newline_before && s.punct(i - 1, U':') && i > 1 &&
                       s.has(i - 2, flag::LOC_PREP) && s.toks[i - 2].size() > 3 &&
                       s.toks[i - 2].kind == TokenKind::Word;
    if (t.newline_before ||
        (!article && !field &&
         (!s.has(i - 1, flag::LOC_PREP) || s.toks[i - 1].shape != Shape::Lower)))
      continue;
    const std::size_t len = s.longest(i, flag::PLACE, flag::PREFIX_PLACE, 8);
    if (len == 0 || t.size() < 3) continue;
    // "in de hoek", "in het veld": an article and an ordinary word are a
    // phrase, though "De Hoek" and "Het Veld" are villages.
    if (len > 1 && (s.is(i, W(U"de")) || s.is(i, W(U"het"))) && s.has(i + 1, flag::COMMON))
      continue;
    if (len == 1 && !field && (t.flags & other) &&
        ((t.flags & (other & ~flag::COMMON)) || !residence_before(s, i)))
      continue;
    s.add_tokens(article ? i - 1 : i, i + len - 1, Tag::Locatie, 2);
    i += len - 1;
  }
}

// Token i joins two members of a list of places: "en", "of", a comma, a
// slash or a dash ("Kerkrade en Landgraaf", "Leek–Zuidhorn", "Ede/Wageningen").
bool joins_places(const Scan& s, std::size_t i) {
  if (i >= s.size() || s.toks[i].newline_before) return false;
  return s.is(i, W(U"en")) || s.is(i, W(U"of")) || s.punct(i, U',') || s.punct(i, U'/') ||
         s.punct(i, U'\u2013') || s.punct(i, U'\u2014') ||
         (s.punct(i, U'-') && s.toks[i].space_before);
}

// The listed place that token i opens or closes as a member of a list whose
// neighbour is a place: [first, last], or first > last when none. A member
// written like its neighbour (capitalised, or in lower case in a lower-case
// note) counts even when it is also an ordinary word or a surname ("Oosterhout
// – Dorst – Rijen"); a first name ("naar Zwolle en Anna bleef thuis"), a
// country and function, month and day words do not.
std::pair<std::size_t, std::size_t> list_member(const Scan& s, std::size_t i, bool lower,
                                                bool forward) {
  constexpr std::pair<std::size_t, std::size_t> none{1, 0};
  if (i >= s.size() || s.toks[i].newline_before || s.toks[i].kind != TokenKind::Word) return none;
  const Tok& t = s.toks[i];
  if (lower ? t.shape != Shape::Lower : t.shape != Shape::Capitalized) return none;
  if (!(t.flags & (flag::PLACE | flag::PREFIX_PLACE))) return none;
  std::size_t len = forward ? s.longest(i, flag::PLACE, flag::PREFIX_PLACE, 8)
                            : static_cast<std::size_t>((t.flags & flag::PLACE) != 0);
  if (len == 0) return none;
  const std::size_t last = i + len - 1;
  if (len == 1) {
    Flags bad = flag::FIRST_NAME | flag::COUNTRY | flag::STOPWORD | flag::MONTH | flag::WEEKDAY |
                flag::TITLE | flag::TUSSEN | flag::NOT_NAME | flag::HOSPITAL | flag::CARE_ORG;
    if (lower) bad |= flag::COMMON | flag::MEDICAL;  // "zwolle en kampen" reads as a phrase
    if (t.flags & bad) return none;
  }
  return {i, last};
}

// Lists and routes of places: a member next to a place found by the rules
// above is a place too, and so is the next one along ("Oosterhout – Dorst –
// Rijen"). Runs over the place findings, which are few.
void find_place_lists(Scan& s, std::size_t from) {
  // Each seed looks both ways; a member found to its right looks further
  // right only, one to its left further left, so that no member is taken
  // twice.
  enum Way : std::uint8_t { BOTH, RIGHT, LEFT };
  struct Member {
    std::size_t first, last;
    Way way;
  };
  std::vector<Member> work;
  for (std::size_t c = from; c < s.found.size(); ++c) {
    const Candidate& f = s.found[c];
    if (f.tag != Tag::Locatie) continue;
    const std::size_t first = s.token_at(f.start);
    const std::size_t end = s.token_at(f.end);
    if (first >= end || first >= s.size() || s.toks[first].kind != TokenKind::Word) continue;
    work.push_back({first, end - 1, BOTH});
  }
  for (std::size_t w = 0; w < work.size(); ++w) {
    const Member m = work[w];
    const bool lower = s.toks[m.first].shape == Shape::Lower;
    if (m.way != LEFT && joins_places(s, m.last + 1)) {
      const auto [a, b] = list_member(s, m.last + 2, lower, true);
      if (a <= b && !names_scale(s, b)) {
        s.add_tokens(a, b, Tag::Locatie, 2);
        work.push_back({a, b, RIGHT});
      }
    }
    if (m.way != RIGHT && m.first >= 2 && !s.toks[m.first].newline_before &&
        joins_places(s, m.first - 1) && !s.punct(m.first - 1, U',')) {
      const auto [a, b] = list_member(s, m.first - 2, lower, false);
      if (a <= b && !s.toks[a].sentence_start) {
        s.add_tokens(a, b, Tag::Locatie, 2);
        work.push_back({a, b, LEFT});
      }
    }
  }
}

// English addresses: a house number before up to three capitalised words
// and a street word ("14 Marlowe Road", "221 Baker Street"), and British
// postcodes ("CB2 7QT", "M1 4BT") after a capitalised place or word.
void find_english_addresses(Scan& s) {
  const std::size_t n = s.size();
  for (std::size_t i = s.next(2, cls::CAPITAL); i < n; i = s.next(i + 1, cls::CAPITAL)) {
    const Tok& t = s.toks[i];
    if (t.shape != Shape::Capitalized) continue;
    if (!(s.is(i, W(U"road")) || s.is(i, W(U"street")) || s.is(i, W(U"avenue")) ||
          s.is(i, W(U"lane")) || s.is(i, W(U"drive")) || s.is(i, W(U"crescent")) ||
          s.is(i, W(U"terrace"))))
      continue;
    std::size_t k = i;
    while (k > 0 && i - k < 3 && !s.toks[k].newline_before &&
           s.toks[k - 1].shape == Shape::Capitalized && s.toks[k - 1].kind == TokenKind::Word)
      --k;
    if (k == i || k == 0 || s.toks[k].newline_before) continue;
    const Tok& num = s.toks[k - 1];
    if (num.kind != TokenKind::Number || num.size() > 4) continue;
    s.add(num.start, t.end, Tag::Locatie, 3);
  }
  // "CB2 7QT": outward code (one or two capitals, a digit, perhaps one more
  // digit or capital) and inward code (a digit and two capitals).
  for (std::size_t i = s.next(1, cls::DIGIT_FIRST); i < n; i = s.next(i + 1, cls::DIGIT_FIRST)) {
    const std::u32string_view in = s.tok_text(i);
    auto upper = [](char32_t c) { return c >= U'A' && c <= U'Z'; };
    auto digit = [](char32_t c) { return c >= U'0' && c <= U'9'; };
    if (in.size() != 3 || !digit(in[0]) || !upper(in[1]) || !upper(in[2])) continue;
    if (!s.toks[i].space_before || s.toks[i].newline_before) continue;
    const std::u32string_view out = s.tok_text(i - 1);
    if (out.size() < 2 || out.size() > 4 || !upper(out[0])) continue;
    std::size_t p = 1;
    if (upper(out[p])) ++p;
    if (p >= out.size() || !digit(out[p])) continue;
    ++p;
    if (p < out.size() && (digit(out[p]) || upper(out[p]))) ++p;
    if (p != out.size()) continue;
    // A place or street before it, on the same line.
    if (i < 2 || s.toks[i - 1].newline_before || s.toks[i - 2].shape != Shape::Capitalized)
      continue;
    s.add(s.toks[i - 1].start, s.toks[i].end, Tag::Locatie, 4);
  }
}

}  // namespace

void find_locations(Scan& s) {
  find_streets(s);
  find_lower_streets(s);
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
  const std::size_t places_from = s.found.size();
  find_places(s, after_postcode);
  find_lower_places(s);
  find_place_lists(s, places_from);
  find_english_addresses(s);
}

}  // namespace deid
