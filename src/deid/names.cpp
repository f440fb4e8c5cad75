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
//   - as a later mention of a word that was found as a name elsewhere in the
//     same text (capitalised; lower case only when it is no ordinary word).
// Tussenvoegsels (van, de, van der, in 't, ter ...) and hyphenated double
// surnames belong to the name they stand in. Possessive "'s" stays outside.
#include <algorithm>
#include <unordered_set>

#include "deid/detectors.h"

namespace deid {

namespace {

constexpr Flags NEVER = flag::NOT_NAME | flag::MONTH | flag::WEEKDAY | flag::TITLE | flag::COUNTRY |
                        flag::HOSPITAL_WORD | flag::CARE_WORD | flag::ID_KEYWORD;
constexpr Flags AMBIGUOUS = flag::COMMON | flag::STOPWORD | flag::MEDICAL | flag::PLACE |
                            flag::HOSPITAL | flag::CARE_ORG |
                            flag::TUSSEN | NEVER;
constexpr Flags LISTED = flag::FIRST_NAME | flag::SURNAME;

bool cap(const Scan& s, std::size_t i) {
  return i < s.size() && s.toks[i].kind == TokenKind::Word &&
         !(s.text[s.toks[i].start] >= U'0' && s.text[s.toks[i].start] <= U'9') &&
         (s.toks[i].shape == Shape::Capitalized ||
          (s.toks[i].shape == Shape::Upper && s.toks[i].size() >= 2) ||
          s.toks[i].shape == Shape::Mixed);
}

// "J." or "Th." glued: a capital initial followed by a full stop.
bool initial_at(const Scan& s, std::size_t i) {
  if (i + 1 >= s.size() || !s.punct(i + 1, U'.') || !s.glued(i + 1)) return false;
  const Tok& t = s.toks[i];
  if (t.kind != TokenKind::Word) return false;
  if (t.size() == 1) return t.shape == Shape::Capitalized;
  const std::u32string_view v = s.tok_text(i);
  return (v == U"Th" || v == U"Chr" || v == U"Joh" || v == U"Ch" || v == U"Ph" || v == U"Fr" ||
          v == U"Wm" || v == U"Jac" || v == U"Corn" || v == U"Gerr" || v == U"Hendr" || v == U"Mich");
}

// Core particles of a surname ("van", "de", "der", "'t", "ter" ...).
bool particle(const Scan& s, std::size_t i) {
  if (i >= s.size()) return false;
  if (s.punct(i, U'\'') || s.punct(i, U'\u2019')) {
    return i + 1 < s.size() && s.glued(i + 1) && (s.is(i + 1, W(U"t")) || s.is(i + 1, W(U"s")));
  }
  return s.has(i, flag::TUSSEN) && s.toks[i].kind == TokenKind::Word &&
         s.toks[i].shape != Shape::Upper;
}

// Particles that may precede a surname on their own ("de Vries", "van Dam").
bool core_particle(const Scan& s, std::size_t i) {
  if (s.punct(i, U'\'')) return particle(s, i);
  static constexpr std::uint64_t core[] = {W(U"van"), W(U"de"), W(U"der"), W(U"den"), W(U"ter"),
                                           W(U"ten"), W(U"te"), W(U"la"), W(U"le"), W(U"du"),
                                           W(U"da"), W(U"di"), W(U"von"), W(U"el")};
  return particle(s, i) && std::find(std::begin(core), std::end(core), s.toks[i].hash) != std::end(core);
}

// Tokens taken by the particle at i (2 for "'t").
std::size_t particle_len(const Scan& s, std::size_t i) { return s.toks[i].kind == TokenKind::Punct ? 2 : 1; }

enum class Ctx { Title, Strong, Weak };

// "Geb.datum", "Barrett-oesofagus": a word glued to a full stop or hyphen and
// a lower-case word is an abbreviation or a compound, not a name.
bool compound(const Scan& s, std::size_t i) {
  // "Geb.:", "Tel.:": an abbreviated label.
  if (s.punct(i + 1, U'.') && s.glued(i + 1) && s.punct(i + 2, U':') && s.glued(i + 2)) return true;
  return i + 2 < s.size() && (s.punct(i + 1, U'.') || s.punct(i + 1, U'-')) && s.glued(i + 1) &&
         s.glued(i + 2) && s.toks[i + 2].kind == TokenKind::Word && s.toks[i + 2].shape == Shape::Lower &&
         !s.has(i + 2, flag::TUSSEN);
}

// A word that names a disease or sign after "van": "ziekte van", "syndroom van".
bool eponym_head(const Scan& s, std::size_t i) {
  static constexpr std::uint64_t heads[] = {
      W(U"ziekte"), W(U"syndroom"), W(U"morbus"), W(U"parese"), W(U"verlamming"), W(U"teken"),
      W(U"fenomeen"), W(U"reflex"), W(U"manoeuvre"), W(U"methode"), W(U"test"), W(U"proef"),
      W(U"classificatie"), W(U"schaal"), W(U"score"), W(U"criteria"), W(U"contractuur"),
      W(U"fractuur"), W(U"cyste"), W(U"aandoening"), W(U"dementie"), W(U"tumor"), W(U"lymfoom"),
      W(U"sarcoom"), W(U"disease"), W(U"type"), W(U"stadium"), W(U"klassieke"), W(U"variant")};
  return i < s.size() && std::find(std::begin(heads), std::end(heads), s.toks[i].hash) != std::end(heads);
}

// A name word: capitalised, not a never-name; with weak context also not
// ambiguous unless it is a listed surname.
bool name_word(const Scan& s, std::size_t i, Ctx ctx, bool first_word) {
  if (!cap(s, i) || s.has(i, NEVER) || compound(s, i)) return false;
  const Tok& t = s.toks[i];
  if (t.newline_before && !first_word) return false;
  if (!first_word && t.sentence_start) return false;
  if (s.has(i, flag::STOPWORD) && !s.has(i, LISTED)) return false;
  if (ctx == Ctx::Title) return true;
  if (s.has(i, flag::MEDICAL)) return false;
  if (ctx == Ctx::Strong) return true;
  return !s.has(i, AMBIGUOUS) || (s.has(i, flag::SURNAME) && !s.has(i, flag::COMMON | flag::STOPWORD));
}

// Lower-case surname after a title: "dhr. jansen", "mevr. de vries".
bool sloppy_word(const Scan& s, std::size_t i) {
  return i < s.size() && s.toks[i].kind == TokenKind::Word && s.toks[i].shape == Shape::Lower &&
         s.has(i, LISTED) && !s.has(i, flag::STOPWORD | flag::COMMON | NEVER | flag::MEDICAL) &&
         !s.toks[i].newline_before;
}

// "de Groot", "van Dam": a listed surname after a particle is a name even
// when the word alone is not ("Groot", "Dam").
bool surname_after_particle(const Scan& s, std::size_t i) {
  return cap(s, i) && s.toks[i].shape != Shape::Upper && s.has(i, flag::SURNAME) && !s.toks[i].sentence_start &&
         !s.has(i, NEVER & ~flag::NOT_NAME) && !s.has(i, flag::MEDICAL);
}

// Parses a name from token j: initials, name words, particles, a final
// surname and hyphenated parts. Gives one past the last token, or j.
std::size_t parse_name(const Scan& s, std::size_t j, Ctx ctx, bool allow_lower) {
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
      std::size_t p = k;
      while (p < s.size() && particle(s, p) && p - k < 4) p += particle_len(s, p);
      // "begeleider Rob Bakker van Philadelphia Zorg": an organisation after "van" is no surname.
      if (p < s.size() && !s.toks[p].newline_before &&
          !(s.has(p, flag::HOSPITAL | flag::CARE_ORG | flag::PREFIX_INSTITUTION) && ctx != Ctx::Title) &&
          (name_word(s, p, ctx == Ctx::Title ? Ctx::Title : Ctx::Strong, false) || surname_after_particle(s, p) ||
           (allow_lower && sloppy_word(s, p)))) {
        k = p;
        continue;
      }
      break;
    }
    const bool first = k == j || (had_initials && words == 0);
    const bool after_particle = k > j && (particle(s, k - 1) || (s.is(k - 1, W(U"t")) && s.punct(k - 2, U'\'')));
    if (words < 4 && (name_word(s, k, words == 0 || ctx != Ctx::Weak ? ctx : Ctx::Weak, first) ||
                      (after_particle && surname_after_particle(s, k)) ||
                      (allow_lower && words == 0 && sloppy_word(s, k)))) {
      ++words;
      ++k;
      last_good = k;
      // Hyphenated parts: Jan-Willem, Jansen-de Vries, Smit-Bakker.
      while (k + 1 < s.size() && s.punct(k, U'-') && s.glued(k) && s.glued(k + 1)) {
        std::size_t p = k + 1;
        while (p < s.size() && particle(s, p)) p += particle_len(s, p);
        if (p < s.size() && cap(s, p) && !s.has(p, NEVER) && (ctx == Ctx::Title || !s.has(p, flag::MEDICAL))) {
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

bool role_word(const Scan& s, std::size_t i) {
  static constexpr std::uint64_t roles[] = {
      W(U"huisarts"), W(U"arts"), W(U"collega"), W(U"verpleegkundige"), W(U"verzorgende"),
      W(U"psychiater"), W(U"psycholoog"), W(U"casemanager"), W(U"behandelaar"), W(U"mentor"),
      W(U"fysiotherapeut"), W(U"ergotherapeut"), W(U"specialist"), W(U"internist"),
      W(U"cardioloog"), W(U"neuroloog"), W(U"geriater"), W(U"logopedist"), W(U"diëtist"),
      W(U"begeleider"), W(U"begeleidster"), W(U"wijkverpleegkundige"), W(U"stagiaire"),
      W(U"student"), W(U"buurvrouw"), W(U"buurman"), W(U"vriend"), W(U"vriendin"),
      W(U"kleinzoon"), W(U"kleindochter"), W(U"schoonzoon"), W(U"schoondochter"), W(U"neef"),
      W(U"nicht"), W(U"tante"), W(U"oom"), W(U"zwager"), W(U"schoonzus"), W(U"contactpersoon"),
      W(U"naam"), W(U"achternaam"), W(U"voornaam"), W(U"voornamen"), W(U"roepnaam"),
      W(U"door"), W(U"aan"), W(U"cc"), W(U"apotheker"), W(U"chirurg"), W(U"uroloog"),
      W(U"longarts"), W(U"kinderarts"), W(U"oogarts"), W(U"tandarts"), W(U"verloskundige"),
      W(U"orthopeed"), W(U"dermatoloog"), W(U"gynaecoloog"), W(U"anesthesist"), W(U"radioloog"),
      W(U"assistent"), W(U"praktijkondersteuner"), W(U"poh"), W(U"poh-ggz"), W(U"spv"),
      W(U"bewindvoerder"), W(U"mantelzorger"), W(U"cliënt"), W(U"client"), W(U"patiënt"),
      W(U"patient"), W(U"zus"), W(U"broer"), W(U"zoon"), W(U"dochter"), W(U"partner"),
      W(U"echtgenoot"), W(U"echtgenote"), W(U"vader"), W(U"moeder"), W(U"man"), W(U"vrouw"),
      W(U"opa"), W(U"oma"), W(U"kind"), W(U"medewerker"), W(U"medewerkster"), W(U"dochters"),
      W(U"zonen"), W(U"ouders"), W(U"gesproken"), W(U"gebeld"), W(U"overleg"), W(U"betreft"),
      W(U"verwijzer"), W(U"aanwezig"), W(U"evv"), W(U"evv-er"), W(U"cliënte"), W(U"bezoek"), W(U"teamleider")};
  if (i >= s.size() || s.toks[i].kind != TokenKind::Word) return false;
  if (s.has(i, flag::PERSON_WORD)) return true;
  static const std::unordered_set<std::uint64_t> set(std::begin(roles), std::end(roles));
  return set.contains(s.toks[i].hash);
}

// Token after a title at i ("dhr.", "de heer", "mevrouw"), or npos.
std::size_t after_title(const Scan& s, std::size_t i) {
  if (!s.has(i, flag::TITLE) || s.toks[i].kind != TokenKind::Word) return std::size_t(-1);
  if (s.is(i, W(U"heer")) && !(i > 0 && (s.is(i - 1, W(U"de")) || s.is(i - 1, W(U"geachte"))))) {
    return std::size_t(-1);
  }
  std::size_t j = i + 1;
  if (s.punct(j, U'.') && s.glued(j)) ++j;
  // Chains of titles: "mevr. dr.", "prof. dr. ir."
  if (j < s.size() && s.has(j, flag::TITLE) && !s.is(j, W(U"heer"))) return after_title(s, j);
  return j;
}

bool line_start_or_label(const Scan& s, std::size_t i) {
  if (i == 0 || s.toks[i].newline_before) return true;
  if (s.punct(i - 1, U':')) return true;
  // A list bullet or a dash between header fields: "- Jansen, J.", "kamer 2 – Prins, F."
  if ((s.punct(i - 1, U'-') || s.punct(i - 1, U'\u2013') || s.punct(i - 1, U'\u2022')) && s.toks[i].space_before &&
      s.toks[i - 1].space_before) {
    return true;
  }
  const std::size_t gap_start = s.toks[i - 1].end;
  return s.text.substr(gap_start, s.toks[i].start - gap_start).find(U'\t') != std::u32string_view::npos;
}

// Header form at i: surname (with particles), a comma, initials or one
// first name, trailing particles; at the start of a line or after a label,
// or with a surname in capitals. One past the end, or i.
std::size_t header_name(const Scan& s, std::size_t i) {
  if (!particle(s, i) && (!cap(s, i) || s.has(i, NEVER))) return i;
  std::size_t k = i;
  while (k < s.size() && particle(s, k) && k - i < 4) k += particle_len(s, k);
  std::size_t words = 0;
  bool upper = false;
  while (k < s.size() && words < 3 && cap(s, k) && !s.has(k, NEVER) && (k == i || !s.toks[k].newline_before)) {
    upper = upper || s.toks[k].shape == Shape::Upper;
    ++words;
    ++k;
    while (k + 1 < s.size() && s.punct(k, U'-') && s.glued(k) && cap(s, k + 1)) k += 2;
  }
  if (words == 0 || !s.punct(k, U',') || k + 1 >= s.size() || s.toks[k + 1].newline_before) return i;
  if (!upper && !line_start_or_label(s, i)) return i;
  std::size_t e = k + 1;
  const std::size_t after_comma = e;
  while (initial_at(s, e)) e += 2;
  // Two surname words only after a label and before initials: "Naam: Bouzambani-Ben Akhannali, N.C."
  const bool labelled = i > 0 && !s.toks[i].newline_before;
  if (words > 1 && !upper && !(words == 2 && labelled && e > after_comma)) return i;
  if (e == after_comma) {
    if (!cap(s, e) || s.has(e, NEVER | flag::STOPWORD) || s.toks[e].shape == Shape::Upper) return i;
    ++e;
  }
  while (e < s.size() && particle(s, e) && !s.toks[e].newline_before) e += particle_len(s, e);
  // The header ends there: line end, punctuation, a bracket or a tab before the next field.
  if (e < s.size() && !s.toks[e].newline_before && s.toks[e].kind != TokenKind::Punct &&
      s.text.substr(s.toks[e - 1].end, s.toks[e].start - s.toks[e - 1].end).find(U'\t') == std::u32string_view::npos) {
    return i;
  }
  std::size_t surname = i;
  while (surname < k && particle(s, surname)) surname += particle_len(s, surname);
  if (!upper && s.has(surname, flag::COMMON) && !s.has(surname, LISTED) && e == after_comma + 1) return i;
  return e;
}

// In no list but the name lists: an unknown word or a pure list name.
bool unknown_word(const Scan& s, std::size_t i) {
  constexpr Flags prefixes = flag::PREFIX_STREET | flag::PREFIX_PLACE | flag::PREFIX_INSTITUTION | flag::PREFIX_NAME;
  return i < s.size() && s.toks[i].kind == TokenKind::Word && (s.toks[i].flags & ~(LISTED | prefixes)) == 0 &&
         s.toks[i].size() >= 3;
}

// An ordinary compound that the word list lacks ("Bloedsuikercontrole",
// "Dagbestedingsplan"): a listed word after a listed word, with or without
// the linking "s". Only for words that would otherwise count as unknown.
bool compound_word(const Scan& s, std::size_t i) {
  std::u32string folded;
  fold_word_into(s.tok_text(i), folded);
  const std::u32string_view f = folded;
  const auto common = [&](std::u32string_view w) { return (s.table->find(hash_word(w)) & flag::COMMON) != 0; };
  for (std::size_t k = 4; k + 4 <= f.size(); ++k) {
    if (!common(f.substr(k))) continue;
    if (common(f.substr(0, k)) || (f[k - 1] == U's' && k > 4 && common(f.substr(0, k - 1)))) return true;
  }
  return false;
}

// A word that begins with a disease, eponym or drug name: "Alzheimerdementie",
// "Parkinsonmedicatie".
bool medical_compound(const Scan& s, std::size_t i) {
  std::u32string folded;
  fold_word_into(s.tok_text(i), folded);
  const std::u32string_view f = folded;
  for (std::size_t k = 4; k + 4 <= f.size(); ++k) {
    if ((s.table->find(hash_word(f.substr(0, k))) & flag::MEDICAL) &&
        (s.table->find(hash_word(f.substr(k))) & (flag::COMMON | flag::MEDICAL))) {
      return true;
    }
  }
  return false;
}

// A disease or condition by its ending ("thyreoïditis", "parese", "sarcoom"),
// or a word before an eponym ("chorea van Huntington", "Parese van Bell").
bool medical_word(const Scan& s, std::size_t i) {
  if (s.is(i + 1, W(U"van")) && cap(s, i + 2)) return true;
  static constexpr std::u32string_view endings[] = {U"itis", U"ose", U"oom", U"pathie", U"emie", U"algie",
                                                    U"ectomie", U"plegie", U"parese", U"trofie", U"plasie", U"cele"};
  std::u32string folded;
  fold_word_into(s.tok_text(i), folded);
  for (std::u32string_view e : endings) {
    if (folded.size() > e.size() + 2 && std::u32string_view(folded).substr(folded.size() - e.size()) == e) return true;
  }
  return false;
}

// A word that can be a first name used alone: capitalised, from the
// first-name list (ordinary-word homographs such as "Bas" or "Kees"
// included) or in no list at all; never a function word, place, month,
// medical term or organisation.
bool first_name_like(const Scan& s, std::size_t i) {
  if (i >= s.size() || s.toks[i].kind != TokenKind::Word || s.toks[i].size() < 2) return false;
  const Shape sh = s.toks[i].shape;
  if (sh != Shape::Capitalized && sh != Shape::Mixed) return false;
  // "Jan" is a name, "12 jan 2021" a date.
  const bool month_name = s.has(i, flag::MONTH) && s.has(i, flag::FIRST_NAME) && sh == Shape::Capitalized &&
                          !(i > 0 && s.toks[i - 1].kind == TokenKind::Number) &&
                          !(i + 1 < s.size() && s.toks[i + 1].kind == TokenKind::Number);
  const Flags never = month_name ? NEVER & ~flag::MONTH : NEVER;
  if (s.has(i, never | flag::STOPWORD | flag::MEDICAL | flag::PLACE | flag::HOSPITAL | flag::CARE_ORG |
                   flag::TUSSEN | flag::PLACE_MINOR)) {
    return false;
  }
  return s.has(i, flag::FIRST_NAME) || (unknown_word(s, i) && !compound(s, i));
}

// A first name directly followed by particles and a capitalised surname:
// "Wim de Bruijn", "Gernie in 't Ravelkamp", "Joke van der Heijden". The
// particles make it a name whatever lists the parts are in. One past the
// end, or i.
std::size_t particle_name(const Scan& s, std::size_t i) {
  if (!first_name_like(s, i)) return i;
  std::size_t k = i + 1;
  while (k + 1 < s.size() && s.punct(k, U'-') && s.glued(k) && s.glued(k + 1) && first_name_like(s, k + 1)) k += 2;
  const bool in_t = s.is(k, W(U"in")) && s.punct(k + 1, U'\'') && s.is(k + 2, W(U"t"));
  if (k >= s.size() || s.toks[k].newline_before || !(core_particle(s, k) || in_t)) return i;
  std::size_t p = k;
  while (p < s.size() && particle(s, p) && p - k < 4 && !s.toks[p].newline_before) p += particle_len(s, p);
  if (p >= s.size() || s.toks[p].newline_before || s.toks[p].sentence_start || !cap(s, p) ||
      s.toks[p].shape == Shape::Upper || s.has(p, flag::MEDICAL | flag::PLACE | flag::HOSPITAL | flag::CARE_ORG) ||
      (s.has(p, NEVER | flag::STOPWORD) && !surname_after_particle(s, p))) {
    return i;
  }
  const std::size_t e = parse_name(s, p, Ctx::Strong, false);
  return e > p ? e : i;
}

// A surname after a first name: capitalised, in no list but the name lists,
// on the same line and inside the sentence ("Kees Ahedar", "Rialijn
// Lingelvoort").
bool surname_position(const Scan& s, std::size_t i) {
  return i < s.size() && unknown_word(s, i) && s.toks[i].shape == Shape::Capitalized &&
         !s.toks[i].newline_before && !s.toks[i].sentence_start && !compound(s, i);
}

// "'s" glued to token i.
bool possessive_after(const Scan& s, std::size_t i) {
  return s.punct(i + 1, U'\'') && s.glued(i + 1) && s.is(i + 2, W(U"s")) && s.glued(i + 2) &&
         !(i + 3 < s.size() && s.glued(i + 3) && s.toks[i + 3].is_alnum());
}

// Words after which a capitalised first name is a person: "met Bram",
// "vroeg naar Jan", "doorgegeven aan Joke".
bool person_preposition(const Scan& s, std::size_t i) {
  static constexpr std::uint64_t words[] = {W(U"met"), W(U"naar"), W(U"aan"), W(U"bij"), W(U"door"),
                                            W(U"voor"), W(U"en"), W(U"of"), W(U"samen")};
  return i < s.size() && s.toks[i].shape == Shape::Lower &&
         std::find(std::begin(words), std::end(words), s.toks[i].hash) != std::end(words);
}

// A closing or opening greeting before a name: "Groetjes, Bram", "Hoi Gerda,".
bool greeting_before(const Scan& s, std::size_t i) {
  if (i == 0) return false;
  std::size_t g = i - 1;
  if (s.punct(g, U',') && g > 0) --g;
  static constexpr std::uint64_t closing[] = {W(U"groet"), W(U"groeten"), W(U"groetjes"), W(U"hoogachtend"),
                                              W(U"gr")};
  static constexpr std::uint64_t opening[] = {W(U"hoi"), W(U"beste"), W(U"hallo"), W(U"dag"), W(U"lieve"),
                                              W(U"hey"), W(U"hi")};
  if (std::find(std::begin(closing), std::end(closing), s.toks[g].hash) != std::end(closing)) return true;
  return g == i - 1 && std::find(std::begin(opening), std::end(opening), s.toks[g].hash) != std::end(opening) &&
         (s.toks[g].newline_before || g == 0) && (s.punct(i + 1, U',') || s.punct(i + 1, U'!') ||
                                                   (i + 1 < s.size() && s.toks[i + 1].newline_before));
}

// "Fokske: Ik heb het rooster aangepast": a speaker at the start of a
// line; "01-09-2023 A-dienst, Bram:" a writer at the end of a header line.
bool speaker_label(const Scan& s, std::size_t i) {
  if (!s.punct(i + 1, U':') || !s.glued(i + 1) || i + 2 >= s.size() || s.toks[i].size() < 3 ||
      s.has(i, flag::ID_KEYWORD) || !(unknown_word(s, i) || s.has(i, flag::FIRST_NAME)) || !first_name_like(s, i)) {
    return false;
  }
  if ((i == 0 || s.toks[i].newline_before) && !s.toks[i + 2].newline_before) return true;
  return i > 0 && s.toks[i + 2].newline_before && !s.toks[i].newline_before &&
         (s.punct(i - 1, U',') || s.punct(i - 1, U'\u2013') || s.punct(i - 1, U'-'));
}

// A word in capitals inside a name written in capitals.
enum class CapsWord { No, Particle, Known, Name };
// `inside`: a name word or particle in capitals comes before it, so a
// compound-looking word ("RUITERSTEDE") or a place ("VAN DER VEEN") is a
// surname here.
CapsWord caps_word(const Scan& s, std::size_t i, bool inside) {
  if (i >= s.size() || s.toks[i].kind != TokenKind::Word || s.toks[i].shape != Shape::Upper ||
      (s.text[s.toks[i].start] >= U'0' && s.text[s.toks[i].start] <= U'9')) {
    return CapsWord::No;
  }
  if (s.has(i, flag::TUSSEN) && s.toks[i].size() <= 3) return CapsWord::Particle;
  if (inside && s.toks[i].size() >= 3 && !s.has(i, (NEVER & ~flag::NOT_NAME) | flag::MEDICAL | flag::STOPWORD)) {
    return CapsWord::Name;
  }
  if (s.has(i, NEVER | flag::MEDICAL | flag::HOSPITAL | flag::CARE_ORG | flag::PLACE | flag::COUNTRY)) {
    return CapsWord::No;
  }
  if (unknown_word(s, i) && s.toks[i].size() >= 4 && !compound_word(s, i)) return CapsWord::Name;
  if (s.has(i, LISTED) && !s.has(i, flag::STOPWORD)) return CapsWord::Known;
  return CapsWord::No;
}

// A name written in capitals: initials, capitalised particles and words, at
// least one of which is in no word list (or a list name after a particle),
// standing at the start of a line or after a label, or before a lower-case
// word, and ending at punctuation, a line end or a lower-case word. One past
// the end, or i.
std::size_t caps_name(const Scan& s, std::size_t i) {
  const bool lead = i == 0 || s.toks[i].newline_before || s.punct(i - 1, U':') ||
                    (i > 0 && s.text.substr(s.toks[i - 1].end, s.toks[i].start - s.toks[i - 1].end).find(U'\t') !=
                                  std::u32string_view::npos);
  std::size_t k = i;
  while (initial_at(s, k)) k += 2;
  const bool initials = k > i;
  std::size_t names = 0, known = 0, particles = 0;
  bool after_particle = false;
  for (std::size_t guard = 0; guard < 6 && k < s.size() && (k == i || !s.toks[k].newline_before); ++guard) {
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
  const bool lower_next = k < s.size() && !s.toks[k].newline_before && s.toks[k].kind == TokenKind::Word &&
                          s.toks[k].shape == Shape::Lower;
  const bool stop = k >= s.size() || s.toks[k].newline_before || s.toks[k].kind == TokenKind::Punct;
  if (!(stop || lower_next)) return i;
  return lead || lower_next ? k : i;
}

struct Found {
  std::size_t first, end;  // token range [first, end)
  int priority;
};

// "ziekte van Parkinson", "syndroom van Gilles de la Tourette", "M. Crohn",
// "morbus Kahler", "Alzheimerdementie": a disease named after a person.
bool eponym_at(const Scan& s, std::size_t first) {
  if (first >= 2 && s.is(first - 1, W(U"van")) && eponym_head(s, first - 2)) return true;
  const bool morbus = (first >= 1 && s.is(first - 1, W(U"morbus"))) ||
                      (first >= 2 && s.punct(first - 1, U'.') && s.is(first - 2, W(U"m")));
  if (morbus && s.has(first, flag::MEDICAL)) return true;
  return s.toks[first].shape == Shape::Capitalized && (s.toks[first].flags & ~LISTED) == 0 &&
         medical_compound(s, first);
}

void add_span(Scan& s, std::vector<Found>& out, std::size_t first, std::size_t end, int priority) {
  if (eponym_at(s, first)) return;
  // Leading particles directly before a surname found on its own.
  while (end > first && (s.punct(end - 1, U'-') || s.punct(end - 1, U'.'))) {
    if (s.punct(end - 1, U'.') && end >= 2 && initial_at(s, end - 2)) break;
    --end;
  }
  if (end > first) out.push_back(Found{first, end, priority});
}

// The particles before a name that belong to it: a capitalised run ("De
// Bolderhorst", "In 't Knolwijk", "Ait Haddouchouni"), two or more particles
// ("van der Veen") or one that is never a plain preposition ("ter", "ten").
// A lone lower-case "van" or "de" stays outside ("Schoenen van Bas").
std::size_t leading_particles(const Scan& s, std::size_t first) {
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
  if (s.toks[p].shape == Shape::Capitalized) return p;
  // Lower case: "aan de", "op de" are prepositions, not particles.
  if (!core_particle(s, p) && !(s.is(p, W(U"in")) && s.punct(p + 1, U'\''))) return first;
  const bool strong_one = s.is(p, W(U"ter")) || s.is(p, W(U"ten")) || s.is(p, W(U"den")) || s.is(p, W(U"der"));
  if (count >= 2 || strong_one) return p;
  return first;
}

}  // namespace

void find_names(Scan& s) {
  const std::size_t n = s.size();
  std::vector<Found> found;
  for (std::size_t i = 0; i < n; ++i) {
    const Tok& t = s.toks[i];
    if (t.kind != TokenKind::Word) continue;
    // Titles and forms of address.
    if (std::size_t j = after_title(s, i); j != std::size_t(-1) && j < n) {
      if (std::size_t e = parse_name(s, j, Ctx::Title, true); e > j) {
        add_span(s, found, j, e, 6);
        i = e - 1;
        continue;
      }
    }
    // Header form: "Jansen, J.P.", "Vries, J. de", "JANSEN, Petra".
    if (std::size_t e = header_name(s, i); e > i) {
      add_span(s, found, i, e, 6);
      i = e - 1;
      continue;
    }
    // A name on the line after a closing greeting ("Met vriendelijke groet,").
    if (t.newline_before && i >= 2 && s.punct(i - 1, U',') &&
        (s.is(i - 2, W(U"groet")) || s.is(i - 2, W(U"groeten")) || s.is(i - 2, W(U"hoogachtend")))) {
      if (std::size_t e = parse_name(s, i, Ctx::Strong, false); e > i) {
        add_span(s, found, i, e, 5);
        i = e - 1;
        continue;
      }
    }
    // Names in capitals: "HARM VAN DIJK (24 sep 1939)", "W.M. DE KRUISSCHOT", "SZCZEPUK weigert".
    if (std::size_t e = caps_name(s, i); e > i) {
      add_span(s, found, i, e, 5);
      i = e - 1;
      continue;
    }
    // Initials with a surname.
    if (initial_at(s, i) && !(i > 0 && s.glued(i) && s.toks[i - 1].is_alnum())) {
      if (std::size_t e = parse_name(s, i, Ctx::Strong, false); e > i + 2) {
        add_span(s, found, i, e, 5);
        i = e - 1;
        continue;
      }
    }
    // Roles, relations and labels: "huisarts Jansen", "zoon Mark", "Naam: Jansen".
    if (role_word(s, i)) {
      std::size_t j = i + 1;
      if (s.punct(j, U':')) ++j;
      const bool short_caps = j < n && s.toks[j].shape == Shape::Upper && s.toks[j].size() < 4;
      // "Cliënt: Jansen, J.P." is a header form after the label, "Patiënt: T.H. DE HAAN" a name in capitals.
      if (std::size_t e = std::max(header_name(s, j), caps_name(s, j)); e > j) {
        add_span(s, found, j, e, 6);
        i = e - 1;
        continue;
      }
      if (j < n && cap(s, j) && !short_caps && !s.toks[j].sentence_start && !s.has(j, flag::MEDICAL)) {
        if (std::size_t e = parse_name(s, j, Ctx::Strong, false); e > j) {
          add_span(s, found, j, e, 5);
          i = e - 1;
          continue;
        }
      } else if (j < n && cap(s, j) && !short_caps && s.punct(i + 1, U':') &&
                 (!s.has(j, flag::COMMON) || s.has(j, LISTED))) {
        if (std::size_t e = parse_name(s, j, Ctx::Strong, true); e > j) {
          add_span(s, found, j, e, 5);
          i = e - 1;
          continue;
        }
      }
    }
    // A subject line holds a name only when it is no ordinary word: "Onderwerp: Karatürk".
    if (s.is(i, W(U"onderwerp")) && s.punct(i + 1, U':')) {
      if (std::size_t e = parse_name(s, i + 2, Ctx::Weak, false); e > i + 2 && e - i - 2 <= 6) {
        add_span(s, found, i + 2, e, 4);
        i = e - 1;
        continue;
      }
    }
    // A lower-case word in no word list after "met", "naar", "aan", "bij":
    // "Gesprek met agnieszena over de verhuizing".
    if (t.shape == Shape::Lower && i > 0 && unknown_word(s, i) && !t.sentence_start &&
        (s.is(i - 1, W(U"met")) || s.is(i - 1, W(U"naar")) || s.is(i - 1, W(U"aan")) || s.is(i - 1, W(U"bij"))) &&
        !(i + 1 < n && (s.glued(i + 1) || s.toks[i + 1].kind == TokenKind::Number)) && !compound_word(s, i) &&
        !medical_word(s, i)) {
      add_span(s, found, i, i + 1, 1);
      continue;
    }
    // A first name with particles and a surname: "Wim de Bruijn".
    if (std::size_t e = particle_name(s, i); e > i) {
      add_span(s, found, i, e, 4);
      i = e - 1;
      continue;
    }
    if (first_name_like(s, i) && !(i > 0 && s.glued(i) && s.toks[i - 1].is_alnum())) {
      // A first name before an unknown surname: "Kees Ahedar".
      if (surname_position(s, i + 1)) {
        if (std::size_t e = parse_name(s, i + 1, Ctx::Strong, false); e > i + 1) {
          add_span(s, found, i, e, 4);
          i = e - 1;
          continue;
        }
      }
      // A first name alone where the context makes it a person.
      const bool after_prep = !t.sentence_start && person_preposition(s, i - 1) && !cap(s, i + 1);
      if (speaker_label(s, i) || possessive_after(s, i) || greeting_before(s, i) || after_prep) {
        add_span(s, found, i, i + 1, 3);
        continue;
      }
      // An unknown word opening a sentence, followed by a lower-case word:
      // "Lamrik had vannacht goed geslapen."
      if (t.sentence_start && unknown_word(s, i) && t.shape == Shape::Capitalized && i + 1 < n &&
          !s.toks[i + 1].newline_before && s.toks[i + 1].kind == TokenKind::Word &&
          s.toks[i + 1].shape == Shape::Lower && !compound_word(s, i) && !medical_word(s, i)) {
        add_span(s, found, i, i + 1, 1);
        continue;
      }
    }
    if (!cap(s, i) || s.has(i, NEVER)) continue;
    const bool strong = s.has(i, LISTED) && !s.has(i, AMBIGUOUS) && t.size() >= 2 &&
                        (t.shape != Shape::Upper || t.size() >= 3);
    const bool unknown = (t.flags & ~flag::FIRST_NAME & ~flag::SURNAME) == 0 && t.size() >= 3;
    // First name + surname, or an unknown word before a listed surname.
    const std::size_t e = parse_name(s, i, strong ? Ctx::Strong : Ctx::Weak, false);
    if (e >= i + 2) {
      bool listed_part = strong;
      for (std::size_t k = i + 1; k < e && !listed_part; ++k) {
        listed_part = s.has(k, flag::SURNAME) && !s.has(k, flag::COMMON | flag::STOPWORD) && cap(s, k);
      }
      const bool first_ok = strong || unknown || s.has(i, flag::FIRST_NAME);
      if (listed_part && first_ok && !s.has(i, flag::STOPWORD)) {
        add_span(s, found, i, e, 4);
        i = e - 1;
        continue;
      }
    }
    // A capitalised word that is in no list and no ordinary word, inside a
    // sentence, is taken as a name.
    if (!strong && unknown && !t.sentence_start && t.shape == Shape::Capitalized && !compound(s, i) &&
        !s.punct(i - 1, U'(') && !(s.punct(i - 1, U'-') && s.glued(i))) {
      add_span(s, found, i, i + 1, 1);
      continue;
    }
    if (strong && !compound(s, i) && (t.shape != Shape::Upper || t.size() >= 4)) {
      std::size_t end = i + 1;
      while (end + 1 < n && s.punct(end, U'-') && s.glued(end) && s.glued(end + 1) && cap(s, end + 1)) end += 2;
      add_span(s, found, i, end, 2);
      i = end - 1;
    }
  }

  // Later mentions of words found as names with context.
  std::unordered_set<std::uint64_t> known;
  for (const Found& f : found) {
    for (std::size_t k = f.first; k < f.end; ++k) {
      const Tok& t = s.toks[k];
      if (t.kind == TokenKind::Word && t.size() >= 2 && !s.has(k, flag::TUSSEN | flag::STOPWORD | NEVER)) {
        known.insert(t.hash);
      }
    }
  }
  std::vector<bool> covered(n, false);
  for (const Found& f : found) std::fill(covered.begin() + static_cast<long>(f.first), covered.begin() + static_cast<long>(f.end), true);
  if (!known.empty()) {
    for (std::size_t i = 0; i < n; ++i) {
      const Tok& t = s.toks[i];
      if (covered[i] || t.kind != TokenKind::Word || !known.contains(t.hash)) continue;
      const bool ok = cap(s, i) ||
                      (t.shape == Shape::Lower && !s.has(i, flag::STOPWORD | flag::MEDICAL) &&
                       (!s.has(i, flag::COMMON) || (i > 0 && person_preposition(s, i - 1))));
      if (!ok || eponym_at(s, i)) continue;
      std::size_t first = i;
      // Particles directly before: "de Vries", "van 't Hek".
      while (first > 0 && !s.toks[first].newline_before) {
        std::size_t p = first - 1;
        if (p > 0 && s.is(p, W(U"t")) && s.glued(p) && s.punct(p - 1, U'\'')) --p;
        if (!core_particle(s, p) || covered[p]) break;
        first = p;
      }
      found.push_back(Found{first, i + 1, 3});
    }
  }
  // Findings without a title, role, label or header give way to addresses
  // and places found at the same spot ("aan de Faas Wilkesstraat 21").
  std::vector<std::pair<std::size_t, std::size_t>> places;
  for (const Candidate& c : s.found) {
    if (c.tag == Tag::Locatie) places.emplace_back(c.start, c.end);
  }
  for (const Found& f : found) {
    const std::size_t first = leading_particles(s, f.first);
    const std::size_t a = s.toks[first].start, b = s.toks[f.end - 1].end;
    const bool on_place = f.priority <= 4 && std::any_of(places.begin(), places.end(), [&](const auto& pl) {
                            return pl.first < b && a < pl.second;
                          });
    if (!on_place) s.add_tokens(first, f.end - 1, Tag::Persoon, f.priority);
  }
}

}  // namespace deid
