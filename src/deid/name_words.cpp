// Tests of one word in its context for the person-name detector; see
// name_words.h.
#include "deid/name_words.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "deid/endings.h"

namespace deid {

using namespace std::string_view_literals;

bool abbreviated_initial(const Scan& s, std::size_t i) {
  // All of them are capitalised and at most five letters long.
  if (s.toks[i].shape != Shape::Capitalized || s.toks[i].size() > 5) return false;
  const std::u32string_view v = s.tok_text(i);
  return (v == U"Th"sv || v == U"Chr"sv || v == U"Joh"sv || v == U"Ch"sv || v == U"Ph"sv ||
          v == U"Fr"sv || v == U"Wm"sv || v == U"Jac"sv || v == U"Corn"sv || v == U"Gerr"sv ||
          v == U"Hendr"sv || v == U"Mich"sv);
}

bool core_particle(const Scan& s, std::size_t i) {
  if (s.punct(i, U'\'')) return particle(s, i);
  return particle(s, i) && s.word(i, word::CORE_PARTICLE);
}

std::size_t particle_len(const Scan& s, std::size_t i) {
  return s.toks[i].kind == TokenKind::Punct ? 2 : 1;
}

bool compound(const Scan& s, std::size_t i) {
  // "Geb.:", "Tel.:": an abbreviated label.
  if (s.punct(i + 1, U'.') && s.glued(i + 1) && s.punct(i + 2, U':') && s.glued(i + 2)) return true;
  return i + 2 < s.size() && (s.punct(i + 1, U'.') || s.punct(i + 1, U'-')) && s.glued(i + 1) &&
         s.glued(i + 2) && s.toks[i + 2].kind == TokenKind::Word &&
         s.toks[i + 2].shape == Shape::Lower && !s.has(i + 2, flag::TUSSEN);
}

bool eponym_head(const Scan& s, std::size_t i) { return s.word(i, word::EPONYM_HEAD); }

Flags never_flags(const Scan& s, std::size_t i) {
  // "Jan" is a name, "12 jan 2021" a date.
  const bool month_name = s.has(i, flag::MONTH) && s.has(i, flag::FIRST_NAME) &&
                          s.toks[i].shape == Shape::Capitalized &&
                          !(i > 0 && s.toks[i - 1].kind == TokenKind::Number) &&
                          !(i + 1 < s.size() && s.toks[i + 1].kind == TokenKind::Number);
  return month_name ? NAME_NEVER & ~flag::MONTH : NAME_NEVER;
}

bool name_word(const Scan& s, std::size_t i, Ctx ctx, bool first_word) {
  // After a title a listed surname is a name even when it is never one alone ("Mw. Groot").
  Flags never = never_flags(s, i);
  if (ctx == Ctx::Title && s.has(i, flag::SURNAME)) never &= ~flag::NOT_NAME;
  if (!cap(s, i) || s.has(i, never) || compound(s, i)) return false;
  // "MSc", "CB2" after a name: a degree or code, no part of it.
  if (!first_word && abbreviation_shape(s, i)) return false;
  // "door AIOS Fleur": a role opens no name; the name after it is found from the role.
  if (first_word && ctx != Ctx::Title && role_word(s, i) && !s.has(i, NAME_LISTED)) return false;
  // "tolk Koerdisch", "Marokkaanse": a language or nationality.
  if (ctx != Ctx::Title && language_word(s, i)) return false;
  const Tok& t = s.toks[i];
  // "Mevrouw Sliep goed": an ordinary word before a lower-case word that is
  // no verb is itself the verb when it is in no name list or reads as a
  // past tense ("Sliep", "Belde"); "Mevrouw Smit belde" stays a name.
  if (first_word && s.has(i, flag::COMMON) && i + 1 < s.size() &&
      s.toks[i + 1].kind == TokenKind::Word && s.toks[i + 1].shape == Shape::Lower &&
      !s.toks[i + 1].newline_before && !s.has(i + 1, flag::TUSSEN) && !finite_verb(s, i + 1) &&
      (!s.has(i, NAME_LISTED) || irregular_verb(s, i))) {
    return false;
  }
  if (t.newline_before && !first_word) return false;
  if (!first_word && t.sentence_start) return false;
  if (s.has(i, flag::STOPWORD) && !s.has(i, NAME_LISTED)) return false;
  if (ctx == Ctx::Title) return true;
  if (s.has(i, flag::MEDICAL)) return false;
  if (ctx == Ctx::Strong) return true;
  return !s.has(i, NAME_AMBIGUOUS & ~(NAME_NEVER & ~never)) ||
         (s.has(i, flag::SURNAME) && !s.has(i, flag::COMMON | flag::STOPWORD));
}

bool sloppy_word(const Scan& s, std::size_t i) {
  return i < s.size() && s.toks[i].kind == TokenKind::Word && s.toks[i].shape == Shape::Lower &&
         s.has(i, NAME_LISTED) &&
         !s.has(i, flag::STOPWORD | flag::COMMON | NAME_NEVER | flag::MEDICAL) &&
         !s.toks[i].newline_before;
}

bool surname_after_particle(const Scan& s, std::size_t i) {
  return cap(s, i) && s.toks[i].shape != Shape::Upper && s.has(i, flag::SURNAME) &&
         !s.toks[i].sentence_start && !s.has(i, NAME_NEVER & ~flag::NOT_NAME) &&
         !s.has(i, flag::MEDICAL);
}

bool unknown_word(const Scan& s, std::size_t i) {
  constexpr Flags prefixes =
      flag::PREFIX_STREET | flag::PREFIX_PLACE | flag::PREFIX_INSTITUTION | flag::PREFIX_NAME;
  if (i >= s.size() || s.toks[i].kind != TokenKind::Word ||
      (s.toks[i].flags & ~(NAME_LISTED | prefixes)) != 0 || s.toks[i].size() < 3)
    return false;
  // A word of Latin letters without a vowel is an abbreviation ("Ctrl",
  // "vpk", "Mdw").
  if (s.has(i, NAME_LISTED)) return true;
  for (const char32_t c : s.tok_text(i)) {
    if (c > 0x7F) return true;
    switch (c | 0x20) {
      case U'a':
      case U'e':
      case U'i':
      case U'o':
      case U'u':
      case U'y':
        return true;
      default:
        break;
    }
  }
  return false;
}

bool compound_word(const Scan& s, std::size_t i) {
  const std::u32string_view f = s.folded(i);
  const auto common = [&](std::u32string_view w) {
    return (s.find(hash_word(w)) & flag::COMMON) != 0;
  };
  for (std::size_t k = 4; k + 4 <= f.size(); ++k) {
    if (!common(f.substr(k))) continue;
    if (common(f.substr(0, k)) || (f[k - 1] == U's' && k > 4 && common(f.substr(0, k - 1))))
      return true;
  }
  return false;
}

bool medical_compound(const Scan& s, std::size_t i) {
  const std::u32string_view f = s.folded(i);
  if (f.size() < 8) return false;
  // The hash of each prefix grows with it (hash_step over its characters);
  // the rest is hashed only behind a medical prefix.
  std::uint64_t state = HASH_SEED;
  for (std::size_t k = 0; k + 4 <= f.size(); ++k) {
    if (k >= 4 && (s.find(finish_hash(state)) & flag::MEDICAL) &&
        (s.find(hash_word(f.substr(k))) & (flag::COMMON | flag::MEDICAL))) {
      return true;
    }
    state = hash_char(state, f[k]);
  }
  return false;
}

bool language_word(const Scan& s, std::size_t i) {
  const std::u32string_view v = s.tok_text(i);
  if (v.size() < 6 || !(v.back() == U'h' || v.back() == U'e' || v.back() == U's')) return false;
  const std::u32string_view f = s.folded(i);
  for (std::u32string_view e : {U"isch"sv, U"ische"sv, U"aans"sv, U"aanse"sv}) {
    if (f.ends_with(e)) return true;
  }
  // "Eritrese", "Congolees", "Chinese"; not the first name "Therese".
  return v.size() >= 7 && (f.ends_with(U"ese"sv) || f.ends_with(U"ees"sv)) &&
         !f.ends_with(U"therese"sv) && !f.ends_with(U"terese"sv);
}

bool germ_word(const Scan& s, std::size_t i) {
  const std::u32string_view v = s.tok_text(i);
  const char32_t last = v.empty() ? U' ' : v.back();
  if (last == U's' || last == U'i' || last == U'r') {
    const std::u32string_view f = s.folded(i);
    for (std::u32string_view e : {U"coccus"sv, U"cocci"sv, U"bacter"sv, U"monas"sv, U"oides"sv,
                                  U"myces"sv, U"virus"sv, U"bacillus"sv}) {
      if (f.size() > e.size() + 2 && f.ends_with(e)) return true;
    }
  } else if (last == U'm' && v.size() > 11 && v.ends_with(U"bacterium"sv)) {
    return true;
  }
  // A genus before its species in Latin: "Staphylococcus aureus", "Clostridioides difficile".
  if (i + 1 >= s.size() || s.toks[i + 1].kind != TokenKind::Word ||
      s.toks[i + 1].shape != Shape::Lower)
    return false;
  const std::u32string_view g = s.tok_text(i + 1);
  if (g == U"coli") return true;  // "Escherichia coli"
  if (!unknown_word(s, i + 1)) return false;
  for (std::u32string_view e :
       {U"us"sv, U"um"sv, U"ae"sv, U"ii"sv, U"ensis"sv, U"ile"sv, U"icus"sv, U"ica"sv, U"ella"sv,
        U"genes"sv, U"osa"sv, U"ans"sv, U"alis"sv, U"ilis"sv, U"idis"sv}) {
    if (g.size() > e.size() + 2 && g.ends_with(e)) return true;
  }
  return false;
}

bool medical_word(const Scan& s, std::size_t i) {
  if (s.is(i + 1, W(U"van")) && cap(s, i + 2)) return true;
  static constexpr Endings<22> endings(std::array<std::u32string_view, 22>{
      U"itis", U"ose", U"oom", U"pathie", U"emie", U"algie", U"ectomie", U"plegie", U"parese",
      U"trofie", U"plasie", U"cele", U"atie", U"ografie", U"oscopie", U"isme",
      // Latin and Romance words of reports: "Trombolyse", "Irregulaire",
      // "Distale", "Fluxus", "Axilla".
      U"lyse", U"aire", U"tale", U"xus", U"illa", U"tieve"});
  return endings.match(s.folded(i), 3);
}

bool record_label(const Scan& s, std::size_t i) {
  const std::u32string_view v = s.tok_text(i);
  if (v.size() < 5 || (v.back() != U'r' && v.back() != U'R')) return false;
  const std::u32string_view f = s.folded(i);
  return f.ends_with(U"nr"sv) || f.ends_with(U"nummer"sv);
}

bool first_name_like(const Scan& s, std::size_t i) {
  if (i >= s.size() || s.toks[i].kind != TokenKind::Word || s.toks[i].size() < 2) return false;
  const Shape sh = s.toks[i].shape;
  if (sh != Shape::Capitalized && sh != Shape::Mixed) return false;
  if (s.has(i, never_flags(s, i) | flag::STOPWORD | flag::MEDICAL | flag::PLACE | flag::HOSPITAL |
                   flag::CARE_ORG | flag::TUSSEN | flag::PLACE_MINOR)) {
    return false;
  }
  if (!s.has(i, flag::FIRST_NAME) && !(unknown_word(s, i) && !compound(s, i))) return false;
  if (record_label(s, i)) return false;
  return !abbreviation_shape(s, i) && !language_word(s, i) && !germ_word(s, i);
}

bool surname_position(const Scan& s, std::size_t i) {
  if (!(i < s.size() && unknown_word(s, i) && s.toks[i].shape == Shape::Capitalized &&
        !s.toks[i].newline_before && !s.toks[i].sentence_start && !compound(s, i))) {
    return false;
  }
  return !building_word(s, i);
}

bool building_word(const Scan& s, std::size_t i) {
  static constexpr Endings<10> endings(std::array<std::u32string_view, 10>{
      U"school", U"college", U"lyceum", U"kliniek", U"centrum", U"praktijk", U"stichting", U"poli",
      U"ziekenhuis", U"gasthuis"});
  return endings.match(s.folded(i), 3);
}

bool possessive_after(const Scan& s, std::size_t i) {
  return s.punct(i + 1, U'\'') && s.glued(i + 1) && s.is(i + 2, W(U"s")) && s.glued(i + 2) &&
         !(i + 3 < s.size() && s.glued(i + 3) && s.toks[i + 3].is_alnum());
}

bool person_preposition(const Scan& s, std::size_t i) {
  return i < s.size() && s.toks[i].shape == Shape::Lower && s.word(i, word::PERSON_PREP);
}

bool role_word(const Scan& s, std::size_t i) {
  if (i >= s.size() || s.toks[i].kind != TokenKind::Word) return false;
  // The letters of a postcode: "6266 PT Edam", "1234 CL".
  if (s.toks[i].shape == Shape::Upper && i > 0 && s.toks[i - 1].kind == TokenKind::Number)
    return false;
  if (s.toks[i].shape == Shape::Upper && s.word(i, word::ROLE_ABBREV)) return true;
  return s.has(i, flag::PERSON_WORD) || s.word(i, word::ROLE);
}

bool eponym_at(const Scan& s, std::size_t first) {
  if (first >= 2 && s.is(first - 1, W(U"van")) && eponym_head(s, first - 2)) return true;
  const bool morbus = (first >= 1 && s.is(first - 1, W(U"morbus"))) ||
                      (first >= 2 && s.punct(first - 1, U'.') && s.is(first - 2, W(U"m")));
  if (morbus && s.has(first, flag::MEDICAL)) return true;
  return s.toks[first].shape == Shape::Capitalized && (s.toks[first].flags & ~NAME_LISTED) == 0 &&
         medical_compound(s, first);
}

}  // namespace deid

namespace deid {

bool abbreviation_shape(const Scan& s, std::size_t i) {
  const std::u32string_view v = s.tok_text(i);
  if (v.size() < 2) return false;
  const auto upper = [](char32_t c) { return c >= U'A' && c <= U'Z'; };
  const auto lower = [](char32_t c) { return c >= U'a' && c <= U'z'; };
  bool digit = false, lower_seen = false, inner_capital = false;
  for (std::size_t k = 0; k < v.size(); ++k) {
    if (v[k] >= U'0' && v[k] <= U'9') digit = true;
    if (lower(v[k])) lower_seen = true;
    if (k > 0 && upper(v[k]) && lower_seen) inner_capital = true;
  }
  if (digit) return true;
  // "QTc", "GFRe": two capitals, then lower case ("IJ" is one Dutch letter).
  if (upper(v[0]) && upper(v[1]) && lower_seen && !(v[0] == U'I' && v[1] == U'J')) return true;
  if (!inner_capital || v.size() > 6) return false;
  // "HoNOS", "RhD": a capital after lower case in a short word ("McKay", "DeVries" are longer
  // or open with a name prefix).
  const bool name_prefix = v.starts_with(U"Mc"sv) || v.starts_with(U"Mac"sv) ||
                           v.starts_with(U"De"sv) || v.starts_with(U"Le"sv) ||
                           v.starts_with(U"La"sv) || v.starts_with(U"Di"sv) ||
                           v.starts_with(U"Van"sv) || v.starts_with(U"O"sv);
  return !name_prefix;
}

bool finite_verb(const Scan& s, std::size_t i) {
  if (i >= s.size() || s.toks[i].kind != TokenKind::Word || s.toks[i].shape != Shape::Lower ||
      s.toks[i].newline_before) {
    return false;
  }
  return verb_form(s, i, true);
}

bool irregular_verb(const Scan& s, std::size_t i) { return s.word(i, word::IRREGULAR_VERB); }

bool verb_form(const Scan& s, std::size_t i, bool present) {
  if (irregular_verb(s, i)) return true;
  // Third person present ("belt", "komt") and weak past ("belde", "wilde", "praatten").
  if (!s.has(i, flag::COMMON) || s.has(i, flag::STOPWORD)) return false;
  const std::u32string_view v = s.folded(i);
  if (present && v.size() >= 3 && v.back() == U't') return true;
  // Not an adjective in -ende or -ste ("wisselende", "laatste").
  return v.size() >= 4 && (v.ends_with(U"de"sv) || v.ends_with(U"te"sv)) &&
         !v.ends_with(U"ende"sv) && !v.ends_with(U"ste"sv);
}

bool participle(const Scan& s, std::size_t i) {
  if (i >= s.size() || s.toks[i].kind != TokenKind::Word || s.toks[i].shape != Shape::Lower ||
      s.toks[i].newline_before || !s.has(i, flag::COMMON) || s.has(i, flag::STOPWORD)) {
    return false;
  }
  const std::u32string_view v = s.folded(i);
  if (v.size() >= 6 &&
      (v.starts_with(U"ge"sv) || v.starts_with(U"ter"sv) || v.starts_with(U"in"sv)) &&
      (v.back() == U'd' || v.back() == U't'))
    return true;
  // Strong participles: "gemeten", "gegeven", "gekomen".
  if (v.size() >= 7 && v.starts_with(U"ge"sv) && v.ends_with(U"en"sv)) return true;
  return v == U"gesproken"sv || v == U"gezien"sv || v == U"teruggebeld"sv || v == U"ingelicht"sv;
}

bool determiner_before(const Scan& s, std::size_t i) {
  return i > 0 && s.word(i - 1, word::DETERMINER);
}

bool lower_first_name(const Scan& s, std::size_t i, bool common_ok) {
  if (i >= s.size() || s.toks[i].kind != TokenKind::Word || s.toks[i].shape != Shape::Lower ||
      s.toks[i].size() < 3 ||
      (s.text[s.toks[i].start] >= U'0' && s.text[s.toks[i].start] <= U'9')) {
    return false;
  }
  // "zoon jan mulder", "hoi jan,": a month abbreviation that is a first name,
  // away from a number and without the full stop or slash of a date.
  Flags never = NAME_NEVER;
  if (s.has(i, flag::MONTH) && s.has(i, flag::FIRST_NAME) &&
      !(i > 0 && s.toks[i - 1].kind == TokenKind::Number) &&
      !(i + 1 < s.size() && (s.toks[i + 1].kind == TokenKind::Number ||
                             (s.glued(i + 1) && (s.punct(i + 1, U'.') || s.punct(i + 1, U'/'))))) &&
      !(i > 0 && s.glued(i) && s.punct(i - 1, U'/')))
    never &= ~flag::MONTH;
  if (s.has(i, never | flag::STOPWORD | flag::MEDICAL | flag::TUSSEN | flag::PLACE |
                   flag::HOSPITAL | flag::CARE_ORG) ||
      role_word(s, i)) {
    return false;
  }
  // "gezien", "gebeld": a participle that a name list happens to hold.
  if (s.has(i, flag::FIRST_NAME))
    return (common_ok && !participle(s, i)) || !s.has(i, flag::COMMON);
  return unknown_word(s, i) && !compound_word(s, i) && !medical_word(s, i);
}

bool item_end(const Scan& s, std::size_t i) {
  return i >= s.size() || s.toks[i].newline_before ||
         (s.toks[i].kind == TokenKind::Punct && !s.punct(i, U'-') && !s.punct(i, U'\'')) ||
         s.is(i, W(U"en"));
}

namespace {

bool ascii_lower(char32_t c) { return c >= U'a' && c <= U'z'; }
bool ascii_upper(char32_t c) { return c >= U'A' && c <= U'Z'; }

// The letters that particles leave in initials: "v" (van), "d" (de, den,
// der), "t" ('t, ter, ten), "vd" (van de, van der), "vt", "dl" (de la).
bool particle_letters(std::u32string_view v) {
  return v == U"v"sv || v == U"d"sv || v == U"t"sv || v == U"vd"sv || v == U"vt"sv || v == U"dl"sv;
}

}  // namespace

bool staff_initials_word(const Scan& s, std::size_t i) {
  if (i >= s.size() || s.toks[i].kind != TokenKind::Word || s.toks[i].size() < 2 ||
      s.toks[i].size() > 5 || s.toks[i].shape == Shape::Lower)
    return false;
  const std::u32string_view v = s.tok_text(i);
  if (s.toks[i].shape == Shape::Upper) {
    return v.size() >= 2 && v.size() <= 3 && ascii_upper(v[0]) &&
           !s.has(i, NAME_NEVER | flag::MEDICAL | flag::STOPWORD | flag::PLACE | flag::COUNTRY);
  }
  // "JvH", "KdR", "TvdL", "PvD": capitals around the initials of particles.
  if (v.size() < 3 || v.size() > 5 || !ascii_upper(v.front()) || !ascii_upper(v.back()))
    return false;
  return particle_letters(v.substr(1, v.size() - 2));
}

std::size_t sign_initials(const Scan& s, std::size_t i, bool measure) {
  if (i >= s.size() || s.toks[i].kind != TokenKind::Word) return i;
  const Tok& t = s.toks[i];
  const std::u32string_view v = s.tok_text(i);
  const Flags never = NAME_NEVER | flag::STOPWORD | flag::PLACE | flag::COUNTRY;
  // "J.", "m.": one letter and its full stop.
  if (v.size() == 1) {
    return (ascii_lower(v[0]) || ascii_upper(v[0])) && s.punct(i + 1, U'.') && s.glued(i + 1)
               ? i + 2
               : i;
  }
  if (t.shape == Shape::Upper) {
    if (v.size() > 3 || !std::all_of(v.begin(), v.end(), ascii_upper)) return i;
    return s.has(i, never | (measure ? Flags{0} : flag::MEDICAL)) ? i : i + 1;
  }
  if (staff_initials_word(s, i)) return i + 1;
  if (s.has(i, never | flag::MEDICAL) || v.size() > 5) return i;
  // "gvd", "jvdb": a first letter, particle letters and a last letter.
  if (t.shape == Shape::Lower) {
    if (v.size() < 3 || v.size() > 4 || !std::all_of(v.begin(), v.end(), ascii_lower) ||
        !particle_letters(v.substr(1, v.size() - 2)))
      return i;
    return i + 1;
  }
  // "dH", "wdV", "jvdB": lower-case letters and the capital of the surname.
  if (t.shape != Shape::Mixed || !ascii_upper(v.back()) ||
      !std::all_of(v.begin(), v.end() - 1, ascii_lower))
    return i;
  const std::u32string_view low = v.substr(0, v.size() - 1);
  if (v.size() == 2 ? low == U"d" || low == U"v" || low == U"t"
                    : particle_letters(low.substr(1)) || particle_letters(low))
    return i + 1;
  return i;
}

bool short_particle(const Scan& s, std::size_t i) {
  return s.is(i, W(U"v")) || s.is(i, W(U"d")) || s.is(i, W(U"t")) || s.is(i, W(U"vd"));
}

std::size_t dotted_initials(const Scan& s, std::size_t i) {
  // "A.v.d.M.", "J.v.d.Berg": capital initials with particle initials between.
  if (s.toks[i].size() != 1 || !initial_at(s, i)) return i;
  std::size_t k = i + 2;
  std::size_t particles = 0;
  while (k + 1 < s.size() && s.glued(k) && s.punct(k + 1, U'.') && s.glued(k + 1) &&
         short_particle(s, k)) {
    ++particles;
    k += 2;
  }
  if (particles == 0) return i;
  if (s.glued(k) && initial_at(s, k) && s.toks[k].size() == 1) return k + 2;
  // "J.v.d. Berg": the surname written out.
  if (k < s.size() && !s.glued(k) && !s.toks[k].newline_before && cap(s, k) &&
      s.toks[k].shape == Shape::Capitalized && s.toks[k].size() > 1)
    return k;
  return i;
}

}  // namespace deid
