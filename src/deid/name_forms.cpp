// Names that span several tokens: titles, header forms, names in capitals,
// first names with particles, greetings and speakers; see name_words.h.
#include "deid/name_words.h"

#include <algorithm>
#include <string>

namespace deid {

namespace {

// A surname of the list in lower case after a title, ordinary word or not:
// "mw de jong", "dhr. van dam", "mevr. kok heeft gebeld". Not a word of
// time after "van de" ("mw. van de week").
bool lower_title_surname(const Scan& s, std::size_t i) {
  if (i >= s.size() || s.toks[i].kind != TokenKind::Word || s.toks[i].shape != Shape::Lower ||
      s.toks[i].newline_before || !s.has(i, flag::SURNAME) ||
      s.has(i, (NAME_NEVER & ~flag::NOT_NAME) | flag::STOPWORD | flag::MEDICAL))
    return false;
  static constexpr std::uint64_t time_words[] = {W(U"week"),   W(U"dag"),   W(U"ochtend"),
                                                 W(U"middag"), W(U"avond"), W(U"nacht"),
                                                 W(U"morgen"), W(U"maand"), W(U"jaar")};
  return std::find(std::begin(time_words), std::end(time_words), s.toks[i].hash) ==
         std::end(time_words);
}

// "dhr bakker gebeld": a surname that is also a trade in -er (bakker,
// visser, brouwer) or no ordinary word, before a participle. Adverbs that
// the surname list holds ("mw goed geslapen", "dhr snel geholpen") stay.
bool trade_surname(const Scan& s, std::size_t i) {
  if (s.has(i, flag::NOT_NAME)) return false;
  if (!s.has(i, flag::COMMON)) return true;
  const std::u32string_view f = s.folded(i);
  return f.size() >= 5 && f.ends_with(U"er");
}

// "J. Klein,", "Nadia Klein": a surname that is never a name alone (an
// adjective or noun: klein, groot, goed) after initials, at the end of
// the name, or after a first name that is no ordinary word.
bool adjective_surname(const Scan& s, std::size_t k, bool after_initials, bool after_word) {
  if (!after_initials && !after_word) return false;
  if (k >= s.size() || s.toks[k].shape != Shape::Capitalized || s.toks[k].newline_before ||
      s.toks[k].sentence_start || !s.has(k, flag::SURNAME) || !s.has(k, flag::NOT_NAME) ||
      s.has(k, (NAME_NEVER & ~flag::NOT_NAME) | flag::STOPWORD | flag::MEDICAL) || role_word(s, k))
    return false;
  if (after_word &&
      !(s.has(k - 1, flag::FIRST_NAME) && !s.has(k - 1, flag::COMMON) && cap(s, k - 1)))
    return false;
  const bool lower_after = k + 1 < s.size() && s.toks[k + 1].kind == TokenKind::Word &&
                           s.toks[k + 1].shape == Shape::Lower && !s.toks[k + 1].newline_before;
  return !lower_after || finite_verb(s, k + 1);
}

}  // namespace

std::size_t parse_name(const Scan& s, std::size_t j, Ctx ctx, bool allow_lower) {
  // "mw tjoe-a-kwie (86)": lower-case parts joined by hyphens after a title,
  // ending the item or before a verb.
  if (allow_lower && ctx == Ctx::Title && j < s.size() && s.toks[j].kind == TokenKind::Word &&
      s.toks[j].shape == Shape::Lower && !s.has(j, NAME_NEVER | flag::STOPWORD)) {
    std::size_t e = j + 1;
    while (e + 1 < s.size() && s.punct(e, U'-') && s.glued(e) && s.glued(e + 1) &&
           s.toks[e + 1].kind == TokenKind::Word && s.toks[e + 1].shape == Shape::Lower)
      e += 2;
    if (e > j + 1 && (item_end(s, e) || finite_verb(s, e))) return e;
  }
  std::size_t k = j;
  std::size_t last_good = j;
  std::size_t words = 0;
  while (k < s.size() && initial_at(s, k)) {
    k += 2;
    last_good = k;
  }
  const bool had_initials = k > j;
  for (int guard = 0; guard < 8 && k < s.size(); ++guard) {
    if (k > j && s.toks[k].newline_before) break;
    if (particle(s, k)) {
      // "in", "op", "aan", "uit" open a name only as "in 't", "op den", "uit de": alone they are
      // prepositions.
      if (!core_particle(s, k) &&
          !(s.punct(k + 1, U'\'') || s.is(k + 1, W(U"den")) || s.is(k + 1, W(U"de")) ||
            s.is(k + 1, W(U"der")) || s.is(k + 1, W(U"ten")) || s.is(k + 1, W(U"ter")))) {
        break;
      }
      std::size_t p = k;
      while (p < s.size() && particle(s, p) && p - k < 4) p += particle_len(s, p);
      // "begeleider Rob Bakker van Philadelphia Zorg": an organisation after "van" is no surname.
      if (p < s.size() && !s.toks[p].newline_before &&
          !(s.has(p, flag::HOSPITAL | flag::CARE_ORG | flag::PREFIX_INSTITUTION) &&
            ctx != Ctx::Title) &&
          (name_word(s, p, ctx == Ctx::Title ? Ctx::Title : Ctx::Strong, false) ||
           surname_after_particle(s, p) || (allow_lower && sloppy_word(s, p)) ||
           (allow_lower && ctx == Ctx::Title && k == j && core_particle(s, k) &&
            s.toks[k].shape == Shape::Lower && lower_title_surname(s, p)))) {
        k = p;
        continue;
      }
      break;
    }
    // "Abdelkader ben Ali", "Yusuf bin Salem": an Arabic particle between name words.
    if (words >= 1 && k + 1 < s.size() && s.toks[k].shape == Shape::Lower &&
        (s.is(k, W(U"ben")) || s.is(k, W(U"bin")) || s.is(k, W(U"abu")) || s.is(k, W(U"bou"))) &&
        !s.glued(k + 1) && !s.toks[k + 1].newline_before &&
        s.toks[k + 1].shape == Shape::Capitalized &&
        !s.has(k + 1, NAME_NEVER | flag::STOPWORD | flag::MEDICAL)) {
      ++k;
      continue;
    }
    const bool first = k == j || (had_initials && words == 0);
    const bool after_particle =
        k > j && (particle(s, k - 1) || (s.is(k - 1, W(U"t")) && s.punct(k - 2, U'\'')));
    // "O'Neill", "D'Souza": a capital and an apostrophe glued to the name.
    if (words < 4 && k + 2 < s.size() && s.toks[k].kind == TokenKind::Word &&
        s.toks[k].size() == 1 && s.toks[k].shape != Shape::Lower &&
        (s.punct(k + 1, U'\'') || s.punct(k + 1, U'\u2019')) && s.glued(k + 1) && s.glued(k + 2) &&
        cap(s, k + 2) && (k > j || ctx != Ctx::Weak) && !s.toks[k].newline_before) {
      ++words;
      k += 3;
      last_good = k;
      continue;
    }
    if (words < 4 &&
        (name_word(s, k, words == 0 || ctx != Ctx::Weak ? ctx : Ctx::Weak, first) ||
         adjective_surname(s, k, had_initials && words == 0, words == 1 && k == last_good) ||
         (after_particle && surname_after_particle(s, k)) ||
         (allow_lower && words == 0 && sloppy_word(s, k)) ||
         (allow_lower && words == 0 && ctx == Ctx::Title && k == j &&
          (lower_surname_at_end(s, k) || (lower_title_surname(s, k) && finite_verb(s, k + 1)) ||
           (lower_title_surname(s, k) && participle(s, k + 1) && trade_surname(s, k)))) ||
         (allow_lower && words == 0 && ctx == Ctx::Title && after_particle &&
          s.toks[k - 1].shape == Shape::Lower && lower_title_surname(s, k)))) {
      ++words;
      ++k;
      last_good = k;
      // A particle glued to the surname by a hyphen: "al-Amrani", "el-Idrissi".
      if (k + 2 < s.size() && !s.toks[k].newline_before && glued_particle(s, k) && cap(s, k + 2) &&
          !s.has(k + 2, NAME_NEVER)) {
        k += 3;
        last_good = k;
      }
      // Hyphenated parts: Jan-Willem, Jansen-de Vries, Smit-Bakker.
      while (k + 1 < s.size() && s.punct(k, U'-') && s.glued(k) && s.glued(k + 1)) {
        std::size_t p = k + 1;
        while (p < s.size() && particle(s, p)) p += particle_len(s, p);
        if (p < s.size() && cap(s, p) && !s.has(p, never_flags(s, p)) &&
            (ctx == Ctx::Title || !s.has(p, flag::MEDICAL))) {
          k = p + 1;
          last_good = k;
        } else {
          break;
        }
      }
      continue;
    }
    break;
  }
  return words == 0 && !had_initials ? j : last_good;
}

bool lower_surname_at_end(const Scan& s, std::size_t i) {
  return i < s.size() && s.toks[i].kind == TokenKind::Word && s.toks[i].shape == Shape::Lower &&
         s.has(i, flag::SURNAME) &&
         !s.has(i, (NAME_NEVER & ~flag::NOT_NAME) | flag::STOPWORD | flag::MEDICAL) &&
         !s.toks[i].newline_before && i + 1 < s.size() &&
         (s.punct(i + 1, U'(') || s.punct(i + 1, U',') || s.punct(i + 1, U')') ||
          s.punct(i + 1, U':') || s.toks[i + 1].newline_before);
}

bool glued_particle(const Scan& s, std::size_t i) {
  return (s.is(i, W(U"al")) || s.is(i, W(U"el")) || s.is(i, W(U"ben")) || s.is(i, W(U"bin")) ||
          s.is(i, W(U"abu")) || s.is(i, W(U"bou")) || s.is(i, W(U"ait"))) &&
         s.toks[i].shape != Shape::Upper && s.punct(i + 1, U'-') && s.glued(i + 1) &&
         s.glued(i + 2);
}

std::size_t after_title(const Scan& s, std::size_t i) {
  if (!s.has(i, flag::TITLE) || s.toks[i].kind != TokenKind::Word) return std::size_t(-1);
  // The letters of a postcode ("8903 HR Nieuw Heeten") and "jr" after an
  // age ("11 jr. Val van de trampoline") are no title.
  if (i > 0 && s.toks[i - 1].kind == TokenKind::Number && !s.toks[i].newline_before)
    return std::size_t(-1);
  if (s.is(i, W(U"heer")) && !(i > 0 && (s.is(i - 1, W(U"de")) || s.is(i - 1, W(U"geachte"))))) {
    return std::size_t(-1);
  }
  // Chains of titles: "mevr. dr.", "prof. dr. ir.". The walk reads at most
  // MAX_TITLES of them, so that a line of titles costs linear time: the
  // caller tries every title of a longer chain in turn, and the last few
  // reach the name.
  constexpr std::size_t MAX_TITLES = 8;
  std::size_t j = i;
  for (std::size_t titles = 0;; ++titles) {
    j = j + 1;
    if (s.punct(j, U'.') && s.glued(j)) ++j;
    if (titles + 1 >= MAX_TITLES || j >= s.size() || !s.has(j, flag::TITLE) ||
        s.toks[j].kind != TokenKind::Word || s.is(j, W(U"heer")))
      return j;
  }
}

bool line_start_or_label(const Scan& s, std::size_t i) {
  if (i == 0 || s.toks[i].newline_before) return true;
  if (s.punct(i - 1, U':')) return true;
  // A list bullet or a dash between header fields: "- Jansen, J.", "kamer 2 – Prins, F."
  if ((s.punct(i - 1, U'-') || s.punct(i - 1, U'\u2013') || s.punct(i - 1, U'\u2022')) &&
      s.toks[i].space_before && (i == 1 || s.toks[i - 1].space_before)) {
    return true;
  }
  const std::size_t gap_start = s.toks[i - 1].end;
  return s.text.substr(gap_start, s.toks[i].start - gap_start).find(U'\t') !=
         std::u32string_view::npos;
}

namespace {

// A particle in capitals before a surname in capitals: "DE GROOT, W.".
bool caps_particle(const Scan& s, std::size_t k) {
  return k + 1 < s.size() && s.toks[k].shape == Shape::Upper && s.has(k, flag::TUSSEN) &&
         s.toks[k + 1].shape == Shape::Upper && !s.toks[k + 1].newline_before;
}

// Token i opens a field of a line: a tab or two spaces before it.
bool field_start(const Scan& s, std::size_t i) {
  const std::size_t at = s.toks[i].start;
  return i > 0 && !s.toks[i].newline_before && at >= 2 &&
         (s.text[at - 1] == U'\t' || (s.text[at - 1] == U' ' && s.text[at - 2] == U' '));
}

}  // namespace

std::size_t header_name(const Scan& s, std::size_t i) {
  const bool opens_with_particle = particle(s, i) || caps_particle(s, i);
  if (!opens_with_particle &&
      (!cap(s, i) || (s.has(i, NAME_NEVER) && !(s.punct(i + 1, U'-') && s.glued(i + 1))))) {
    return i;
  }
  // A surname goes on with its comma, a hyphen or another capitalised
  // word; most capitalised words are followed by none of them.
  if (!opens_with_particle && !s.punct(i + 1, U',') && !s.punct(i + 1, U'-') && !cap(s, i + 1))
    return i;
  std::size_t k = i;
  while (k < s.size() && (particle(s, k) || caps_particle(s, k)) && k - i < 4)
    k += particle_len(s, k);
  std::size_t words = 0;
  bool upper = false;
  const std::size_t particles_end = k;
  // A never-name word may open a double surname: "Groot-Jacobs, K.H. de",
  // and be the surname after particles: "DE GROOT, W.".
  while (k < s.size() && words < 3 && cap(s, k) &&
         (!s.has(k, NAME_NEVER) || (s.punct(k + 1, U'-') && s.glued(k + 1) && cap(s, k + 2)) ||
          (k == particles_end && k > i && s.has(k, flag::SURNAME))) &&
         (k == i || !s.toks[k].newline_before)) {
    upper = upper || s.toks[k].shape == Shape::Upper;
    ++words;
    ++k;
    while (k + 1 < s.size() && s.punct(k, U'-') && s.glued(k) && cap(s, k + 1)) k += 2;
  }
  if (words == 0 || !s.punct(k, U',') || k + 1 >= s.size() || s.toks[k + 1].newline_before)
    return i;
  if (!upper && !line_start_or_label(s, i) && !field_start(s, i)) return i;
  // "ADHD, Hechtingsstoornis", "CGT, Schematherapie": a short word in
  // capitals that no surname list holds is an abbreviation in a list.
  if (upper && words == 1 && k == i + 1 && s.toks[i].shape == Shape::Upper &&
      s.toks[i].size() <= 4 && !s.has(i, flag::SURNAME))
    return i;
  std::size_t e = k + 1;
  const std::size_t after_comma = e;
  while (initial_at(s, e)) e += 2;
  // Two surname words only after a label and before initials: "Naam: Bouzambani-Ben Akhannali,
  // N.C."
  const bool labelled = i > 0 && !s.toks[i].newline_before;
  if (words > 1 && !upper && !(words == 2 && labelled && e > after_comma)) return i;
  if (e == after_comma) {
    if (!cap(s, e) || s.has(e, never_flags(s, e) | flag::STOPWORD) ||
        s.toks[e].shape == Shape::Upper)
      return i;
    // One word after the comma stands for a first name: listed, or in no
    // list and no compound or medical word.
    if (!s.has(e, flag::FIRST_NAME) &&
        !(unknown_word(s, e) && !compound_word(s, e) && !medical_word(s, e)))
      return i;
    ++e;
    // "WOUTERSEN, Hendrik J.": initials after the first name.
    while (initial_at(s, e) && !s.toks[e].newline_before) e += 2;
  }
  while (e < s.size() && particle(s, e) && !s.toks[e].newline_before) e += particle_len(s, e);
  // The header ends there: line end, punctuation, a bracket, or a tab or two
  // spaces before the next field.
  if (e < s.size() && !s.toks[e].newline_before && s.toks[e].kind != TokenKind::Punct) {
    const std::u32string_view gap =
        s.text.substr(s.toks[e - 1].end, s.toks[e].start - s.toks[e - 1].end);
    // "WOUTERSEN, Hendrik J. geb. 09-05-1938": a date-of-birth or number
    // label ends the header as a tab does.
    const bool label = s.is(e, W(U"geb")) || s.is(e, W(U"geboren")) || s.has(e, flag::ID_KEYWORD);
    if (gap.find(U'\t') == std::u32string_view::npos &&
        gap.find(U"  ") == std::u32string_view::npos && !label)
      return i;
  }
  // "Aanwezig: Ricardo, Mike, Zeynep": a list of first names, not a header.
  if (e == after_comma + 1 && s.punct(e, U',') && cap(s, e + 1) && !s.toks[e + 1].newline_before &&
      first_name_like(s, e + 1)) {
    return i;
  }
  std::size_t surname = i;
  while (surname < k && particle(s, surname)) surname += particle_len(s, surname);
  if (!upper && s.has(surname, flag::COMMON) && !s.has(surname, NAME_LISTED) &&
      e == after_comma + 1)
    return i;
  return e;
}

std::size_t particle_name(const Scan& s, std::size_t i) {
  // Such a name goes on with a particle or a hyphen right after the first
  // name: test that before the first name itself.
  if (!(s.punct(i + 1, U'-') || core_particle(s, i + 1) || s.is(i + 1, W(U"in")))) return i;
  // A first name that is also the name of a place or area ("Mark", "Eva")
  // opens a name here too: the particle and surname make it one.
  const bool place_first_name = s.has(i, flag::FIRST_NAME) &&
                                s.toks[i].shape == Shape::Capitalized &&
                                !s.has(i, never_flags(s, i) | flag::STOPWORD | flag::MEDICAL |
                                              flag::HOSPITAL | flag::CARE_ORG | flag::TUSSEN);
  const bool like = first_name_like(s, i);
  if (!like && !place_first_name) return i;
  std::size_t k = i + 1;
  while (k + 1 < s.size() && s.punct(k, U'-') && s.glued(k) && s.glued(k + 1) &&
         first_name_like(s, k + 1))
    k += 2;
  const bool in_t = s.is(k, W(U"in")) && s.punct(k + 1, U'\'') && s.is(k + 2, W(U"t"));
  if (k >= s.size() || s.toks[k].newline_before || !(core_particle(s, k) || in_t)) return i;
  std::size_t p = k;
  while (p < s.size() && particle(s, p) && p - k < 4 && !s.toks[p].newline_before)
    p += particle_len(s, p);
  // A place after "van" alone may say where someone is from ("Jan van
  // Utrecht"); after other particles it is a surname ("van der Linden", "de
  // Vries"), and so is a place that the surname list holds ("Anouk van Loon").
  const bool from_place =
      p == k + 1 && s.is(k, W(U"van")) && s.has(p, flag::PLACE) && !s.has(p, flag::SURNAME);
  if (p >= s.size() || s.toks[p].newline_before || s.toks[p].sentence_start || !cap(s, p) ||
      s.toks[p].shape == Shape::Upper ||
      s.has(p, flag::MEDICAL | flag::HOSPITAL | flag::CARE_ORG) || from_place ||
      (s.has(p, NAME_NEVER | flag::STOPWORD) && !surname_after_particle(s, p))) {
    return i;
  }
  if (!like && !s.has(p, flag::SURNAME)) return i;
  const std::size_t e = parse_name(s, k, Ctx::Strong, false);
  // "Ochtendoverdracht De Bries": a compound of two words opens no name.
  if (e > p && !s.has(i, flag::FIRST_NAME) && compound_word(s, i)) return i;
  return e > p ? e : i;
}

bool greeting_before(const Scan& s, std::size_t i) {
  if (i == 0) return false;
  std::size_t g = i - 1;
  if (s.punct(g, U',') && g > 0) --g;
  if (s.word(g, word::GREETING_CLOSE)) return true;
  if (g != i - 1 || !s.word(g, word::GREETING_OPEN)) return false;
  // An opening greeting starts the line, perhaps after a quote: "\"hoi mirjam,".
  const bool line_start = g == 0 || s.toks[g].newline_before ||
                          ((s.punct(g - 1, U'"') || s.punct(g - 1, U'\u201C')) &&
                           (g == 1 || s.toks[g - 1].newline_before));
  return line_start && (s.punct(i + 1, U',') || s.punct(i + 1, U'!') ||
                        (i + 1 < s.size() && s.toks[i + 1].newline_before));
}

bool speaker_label(const Scan& s, std::size_t i) {
  if (!s.punct(i + 1, U':') || !s.glued(i + 1) || i + 2 >= s.size() || s.toks[i].size() < 3 ||
      s.has(i, flag::ID_KEYWORD) || !(unknown_word(s, i) || s.has(i, flag::FIRST_NAME))) {
    return false;
  }
  // "Rijbewijsnr:", "Locatiegebod:": a field label of a form, not a speaker.
  if (record_label(s, i) || (!s.has(i, NAME_LISTED) && compound_word(s, i))) return false;
  // A first name that is also a word or a hamlet speaks only before a
  // function word ("Fleur: ik kom morgen"; not "Roos: jeuk op de hoofdhuid").
  if (!(first_name_like(s, i) && !s.has(i, flag::COMMON)) &&
      !(s.toks[i].shape == Shape::Capitalized && s.has(i, flag::FIRST_NAME) &&
        !s.has(i, never_flags(s, i) | flag::STOPWORD | flag::MEDICAL | flag::PLACE |
                      flag::HOSPITAL | flag::CARE_ORG | flag::TUSSEN) &&
        s.has(i + 2, flag::STOPWORD))) {
    return false;
  }
  if ((i == 0 || s.toks[i].newline_before) && !s.toks[i + 2].newline_before) return true;
  return i > 0 && s.toks[i + 2].newline_before && !s.toks[i].newline_before &&
         (s.punct(i - 1, U',') || s.punct(i - 1, U'\u2013') || s.punct(i - 1, U'-'));
}

CapsWord caps_word(const Scan& s, std::size_t i, bool inside) {
  if (i >= s.size() || s.toks[i].kind != TokenKind::Word || s.toks[i].shape != Shape::Upper ||
      (s.text[s.toks[i].start] >= U'0' && s.text[s.toks[i].start] <= U'9')) {
    return CapsWord::No;
  }
  if (s.has(i, flag::TUSSEN) && s.toks[i].size() <= 3) return CapsWord::Particle;
  if (inside && s.toks[i].size() >= 3 &&
      !s.has(i, (NAME_NEVER & ~flag::NOT_NAME) | flag::MEDICAL | flag::STOPWORD)) {
    return CapsWord::Name;
  }
  if (s.has(i, NAME_NEVER | flag::MEDICAL | flag::HOSPITAL | flag::CARE_ORG | flag::PLACE |
                   flag::COUNTRY)) {
    return CapsWord::No;
  }
  if (unknown_word(s, i) && s.toks[i].size() >= 4 && !compound_word(s, i)) return CapsWord::Name;
  if (s.has(i, NAME_LISTED) && !s.has(i, flag::STOPWORD)) return CapsWord::Known;
  return CapsWord::No;
}

std::size_t caps_name(const Scan& s, std::size_t i) {
  // Every name in capitals opens with an initial or a word in capitals.
  if (i >= s.size() || (s.toks[i].shape != Shape::Upper && !initial_at(s, i))) return i;
  const bool lead =
      i == 0 || s.toks[i].newline_before || s.punct(i - 1, U':') ||
      (i > 0 && s.text.substr(s.toks[i - 1].end, s.toks[i].start - s.toks[i - 1].end).find(U'\t') !=
                    std::u32string_view::npos);
  std::size_t k = i;
  while (initial_at(s, k)) k += 2;
  const bool initials = k > i;
  std::size_t names = 0, known = 0, particles = 0;
  bool after_particle = false;
  for (std::size_t guard = 0; guard < 6 && k < s.size() && (k == i || !s.toks[k].newline_before);
       ++guard) {
    const CapsWord w = caps_word(s, k, after_particle || names > 0);
    if (w == CapsWord::No) break;
    if (w == CapsWord::Particle) {
      ++particles;
      after_particle = true;
      ++k;
      continue;
    }
    (w == CapsWord::Name || after_particle ? names : known) += 1;
    after_particle = false;
    ++k;
    while (k + 1 < s.size() && s.punct(k, U'-') && s.glued(k) && s.glued(k + 1) &&
           caps_word(s, k + 1, true) != CapsWord::No) {
      k += 2;
    }
  }
  while (k > i && caps_word(s, k - 1, false) == CapsWord::Particle) --k;  // no trailing particle
  if (names == 0 || k == i) return i;
  if (s.longest(i, flag::PLACE, flag::PREFIX_PLACE) >= k - i) return i;  // "DE GOORN"
  if (!initials && names + known == 1 && particles == 0 && s.toks[i].size() < 5) return i;
  const bool lower_next = k < s.size() && !s.toks[k].newline_before &&
                          s.toks[k].kind == TokenKind::Word && s.toks[k].shape == Shape::Lower;
  const bool stop = k >= s.size() || s.toks[k].newline_before || s.toks[k].kind == TokenKind::Punct;
  if (!(stop || lower_next)) return i;
  return lead || lower_next ? k : i;
}

std::size_t leading_particles(const Scan& s, std::size_t first) {
  // "met ben Ali", "Fatima ben Ali", "dhr. bin Laden": "ben" and "bin" (son
  // of) belong to the surname after a first name or a word that leads to a
  // person; elsewhere "ben" is the verb ("dan ben Jan", "Ik ben Ali").
  if (first >= 2 && s.toks[first - 1].shape == Shape::Lower && !s.toks[first].newline_before &&
      (s.is(first - 1, W(U"ben")) || s.is(first - 1, W(U"bin"))) &&
      (person_preposition(s, first - 2) || s.has(first - 2, flag::TITLE) ||
       (cap(s, first - 2) && s.has(first - 2, flag::FIRST_NAME) &&
        !s.has(first - 2, flag::STOPWORD)) ||
       (s.punct(first - 2, U'.') && s.has(first - 3, flag::TITLE))))
    return first - 1;
  std::size_t p = first;
  std::size_t count = 0;
  while (p > 0 && !s.toks[p].newline_before && count < 4) {
    std::size_t q = p - 1;
    if (q > 0 && s.is(q, W(U"t")) && s.glued(q) && s.punct(q - 1, U'\'')) --q;
    if (!particle(s, q)) break;
    p = q;
    ++count;
  }
  if (p == first) return first;
  // "Bij Marco thuis": one capitalised particle that is also a preposition
  // opens the sentence, not the name ("Van Dam", "In 't Veld" stay).
  if (s.toks[p].shape == Shape::Capitalized && (count >= 2 || core_particle(s, p))) return p;
  if (s.toks[p].shape == Shape::Capitalized) return first;
  // Lower case: "aan de", "op de" are prepositions, not particles.
  if (!core_particle(s, p) && !(s.is(p, W(U"in")) && s.punct(p + 1, U'\''))) return first;
  // "el Amrani", "ait Taleb": Arabic and Berber particles are no Dutch words.
  const bool strong_one = s.is(p, W(U"ter")) || s.is(p, W(U"ten")) || s.is(p, W(U"den")) ||
                          s.is(p, W(U"der")) || s.is(p, W(U"el")) || s.is(p, W(U"ait"));
  if (count >= 2 || strong_one) return p;
  return first;
}

}  // namespace deid
