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
  // Found on weak evidence (an initial alone, a word opening a sentence):
  // its ordinary words mark no later mentions.
  bool weak = false;
};

// A rule's answer at token i: what it found (end 0 when it found nothing)
// and the token where the scan goes on; a rule that matched but whose
// finding is dropped (an eponym) still moves the scan past it.
struct Match {
  Found found;
  std::size_t next = 0;
};

Match hit(std::size_t first, std::size_t end, int priority, bool weak = false) {
  return Match{Found{first, end, priority, weak}, end};
}

// What the whole text says about its tokens: which stand in English.
struct TextInfo {
  const Scan& s;
  [[nodiscard]] bool en(std::size_t i) const { return s.trait(i, trait::ENGLISH); }
};

// "Albert Heijn", "Sara Stedy", "Dirk van den Broek": a brand or body that
// opens with a first name, found whole ([first, end)) or by its first word.
bool brand_at(const Scan& s, std::size_t first, std::size_t end) {
  if (first + 1 >= s.size() || s.toks[first + 1].newline_before ||
      s.toks[first + 1].kind != TokenKind::Word)
    return false;
  const std::size_t last = std::min(std::max(first + 2, std::min(end, first + 5)), s.size());
  std::uint64_t key = s.toks[first].hash;
  for (std::size_t k = first + 1; k < last; ++k) key = hash_extend(key, s.toks[k].hash);
  return (s.find_sequence(key) & flag::NOT_NAME) != 0;
}

// Drops eponyms and trailing hyphens or full stops (unless they close an initial).
// An opening greeting is no part of the name it greets ("Hi Marleen,",
// "Hey Sanne"); a building or ward word ends a name ("Diakonessenhuis,
// Geheugenpoli" in an address line).
void add_span(const Scan& s, std::vector<Found>& out, const Found& f) {
  static constexpr std::uint64_t greetings[] = {W(U"hi"),   W(U"hey"),   W(U"hello"),
                                                W(U"hoi"),  W(U"hallo"), W(U"beste"),
                                                W(U"dear"), W(U"lieve"), W(U"hee")};
  std::size_t first = f.first;
  if (first + 1 < f.end && std::find(std::begin(greetings), std::end(greetings),
                                     s.toks[first].hash) != std::end(greetings)) {
    ++first;
  }
  if (eponym_at(s, first)) return;
  if (brand_at(s, first, f.end)) return;
  std::size_t end = f.end;
  for (std::size_t k = first; k < end; ++k) {
    if (s.toks[k].kind != TokenKind::Word || !building_word(s, k)) continue;
    // "Jan Ligthartschool": the words right before a building are part of its name.
    if (k > first && s.toks[k - 1].kind == TokenKind::Word) return;
    end = k;
  }
  while (end > first &&
         (s.punct(end - 1, U'-') || s.punct(end - 1, U'.') || s.punct(end - 1, U','))) {
    if (s.punct(end - 1, U'.') && end >= 2 && initial_at(s, end - 2)) break;
    // "m.", "A.vL.": the full stop of a lower-case or particle initial.
    if (s.punct(end - 1, U'.') && end >= 2 && s.glued(end - 1) &&
        s.toks[end - 2].kind == TokenKind::Word &&
        (s.toks[end - 2].size() == 1 || s.toks[end - 2].shape == Shape::Mixed))
      break;
    --end;
  }
  if (end > first) out.push_back(Found{first, end, f.priority, f.weak});
}

// After a role or label at i: "huisarts Jansen", "zoon Mark", "Naam: Jansen",
// "Cliënt: Jansen, J.P.", "Patiënt: T.H. DE HAAN", "arts van Ottelmeijer".
// The end of a name after dotted initials that end at e: a surname on the
// same line ("J.v.d.M. Berg"), or e.
std::size_t dotted_name(const Scan& s, std::size_t e) {
  if (e >= s.size() || s.toks[e].newline_before) return e;
  return std::max(e, parse_name(s, e, Ctx::Strong, false));
}

// Words after a role that are all ordinary words in no name list: the name
// of a body or service ("aan Openbaar Ministerie", "Overleg Veilig Thuis"),
// or one ordinary word that no name list holds ("Consultant Geriatrician",
// "Verpleegkundige Dienst").
bool ordinary_run(const Scan& s, std::size_t first, std::size_t end) {
  std::size_t words = 0;
  bool listed = false;
  for (std::size_t k = first; k < end; ++k) {
    if (s.toks[k].kind != TokenKind::Word || particle(s, k)) continue;
    if (!s.has(k, flag::COMMON | flag::NOT_NAME) || s.has(k, flag::FIRST_NAME)) return false;
    listed = listed || s.has(k, flag::SURNAME);
    ++words;
  }
  return words >= 2 || (words == 1 && !listed);
}

// A surname in lower case right after a lower-case first name: a word of
// the surname list that is no ordinary word, or a word in no list.
bool lower_surname(const Scan& s, std::size_t i) {
  if (i >= s.size() || s.toks[i].kind != TokenKind::Word || s.toks[i].shape != Shape::Lower ||
      s.toks[i].newline_before || s.toks[i].size() < 3 || role_word(s, i))
    return false;
  if (s.has(i, flag::SURNAME) &&
      !s.has(i, NAME_NEVER | flag::STOPWORD | flag::MEDICAL | flag::PLACE)) {
    // An ordinary word ("brouwer", "bakker") only where the name ends: at
    // the end of an item or before a function word or verb.
    return !s.has(i, flag::COMMON) || item_end(s, i + 1) || s.has(i + 1, flag::STOPWORD) ||
           finite_verb(s, i + 1);
  }
  return unknown_word(s, i) && !compound_word(s, i) && !medical_word(s, i);
}

// Role words that are verbs or prepositions ("gebeld", "door"), English
// ones, or ones that stand for a person only after a possessive ("mijn
// man"): no lower-case name after them.
bool weak_role(const Scan& s, std::size_t i) {
  static constexpr std::uint64_t words[] = {
      W(U"door"), W(U"aan"), W(U"gesproken"), W(U"gebeld"), W(U"overleg"), W(U"bezoek"),
      W(U"betreft"), W(U"naam"), W(U"cl"), W(U"pt"), W(U"kind"), W(U"ouders"),
      // English relations: English writers capitalise a name ("her son speaks").
      W(U"husband"), W(U"wife"), W(U"son"), W(U"daughter"), W(U"brother"), W(U"sister"),
      W(U"consultant"), W(U"registrar")};
  if (std::find(std::begin(words), std::end(words), s.toks[i].hash) != std::end(words)) return true;
  if (s.is(i, W(U"man")) || s.is(i, W(U"vrouw"))) {
    return !(i > 0 && (s.is(i - 1, W(U"mijn")) || s.is(i - 1, W(U"haar")) ||
                       s.is(i - 1, W(U"zijn")) || s.is(i - 1, W(U"uw")) || s.is(i - 1, W(U"je"))));
  }
  return false;
}

// A first name of two letters in lower case ("jo", "bo", "ad"): a word of
// the first-name list that is no other word, or a first name in common use
// that is. Only where a name is expected: after a greeting or role, after
// "met" at the end of an item, as an item of a participant list.
bool short_first_name(const Scan& s, std::size_t i) {
  if (i >= s.size() || s.toks[i].kind != TokenKind::Word || s.toks[i].shape != Shape::Lower ||
      s.toks[i].size() != 2 || !s.has(i, flag::FIRST_NAME) || s.toks[i].newline_before)
    return false;
  if (s.has(i, NAME_NEVER | flag::STOPWORD | flag::MEDICAL | flag::TUSSEN | flag::PLACE |
                   flag::MONTH | flag::ID_KEYWORD) ||
      role_word(s, i) || (i > 0 && s.glued(i) && s.toks[i - 1].is_alnum()) ||
      (s.glued(i + 1) && s.toks[i + 1].is_alnum()) ||
      (s.punct(i + 1, U'.') && s.glued(i + 1) && i + 2 < s.size() && s.glued(i + 2)))
    return false;
  return !s.has(i, flag::COMMON) || s.word(i, word::NAME_WORD);
}

// A name in lower case after a role word at j: "buurman teun", "casemanager
// femke de lange", "huisarts van der veen,", "moeder van thijs (tel.)".
std::size_t lower_after_role(const Scan& s, std::size_t j) {
  if (j >= s.size() || s.toks[j].shape != Shape::Lower || s.toks[j].newline_before) return j;
  // Where a name in lower case ends: the end of an item or a verb ("is",
  // "belde", "gebeld").
  const auto ends = [&](std::size_t k) {
    return item_end(s, k) || finite_verb(s, k) || participle(s, k);
  };
  // "zoon ad belde", "buurvrouw jo,".
  if (short_first_name(s, j) && ends(j + 1)) return j + 1;
  const bool plain = lower_first_name(s, j, false);
  if (plain || lower_first_name(s, j, true)) {
    std::size_t p = j + 1;
    while (p < s.size() && particle(s, p) && p - j < 4) p += particle_len(s, p);
    if (p > j + 1 && p < s.size() && s.toks[p].kind == TokenKind::Word &&
        s.toks[p].shape == Shape::Lower && !s.has(p, NAME_NEVER | flag::STOPWORD) &&
        !role_word(s, p) && ends(p + 1) && !s.toks[p].newline_before) {
      return p + 1;
    }
    // "casemanager femke brouwer,", "mantelzorger iris blom is": a surname
    // of the list or an unknown word.
    if (lower_surname(s, j + 1) && ends(j + 2)) return j + 2;
    if (plain || item_end(s, j + 1) || finite_verb(s, j + 1)) return j + 1;
  }
  if (!core_particle(s, j)) return j;
  std::size_t p = j;
  while (p < s.size() && particle(s, p) && p - j < 4) p += particle_len(s, p);
  if (p >= s.size() || s.toks[p].shape != Shape::Lower || s.toks[p].newline_before) return j;
  // "moeder van thijs": the first name alone.
  if (p == j + 1 && s.is(j, W(U"van")) && lower_first_name(s, p, false) && item_end(s, p + 1))
    return j;
  // "huisarts van dijk gebeld": before a participle or verb too, but an
  // ordinary word after a lone "de" is a noun there ("huisarts de wacht
  // gebeld").
  const bool noun = s.has(p, flag::COMMON) && p == j + 1 && s.is(j, W(U"de"));
  if (s.has(p, flag::SURNAME) && !s.has(p, NAME_NEVER | flag::STOPWORD | flag::MEDICAL) &&
      !role_word(s, p) &&
      (item_end(s, p + 1) || (!noun && (participle(s, p + 1) || finite_verb(s, p + 1))))) {
    return p + 1;
  }
  return j;
}

// Family and friends: after them "van" names whose relation it is.
bool relation_word(const Scan& s, std::size_t i) {
  static constexpr std::uint64_t words[] = {
      W(U"vader"),       W(U"moeder"),      W(U"zoon"),      W(U"dochter"),  W(U"zus"),
      W(U"broer"),       W(U"oma"),         W(U"opa"),       W(U"tante"),    W(U"oom"),
      W(U"vriend"),      W(U"vriendin"),    W(U"neef"),      W(U"nicht"),    W(U"ouders"),
      W(U"partner"),     W(U"vriendje"),    W(U"zusje"),     W(U"broertje"), W(U"stiefvader"),
      W(U"stiefmoeder"), W(U"pleegmoeder"), W(U"pleegvader")};
  return std::find(std::begin(words), std::end(words), s.toks[i].hash) != std::end(words);
}

std::size_t lower_particle_surname(const Scan& s, std::size_t p0);

// Words for a household, named by its surname ("familie bakker", "fam. De Vries").
bool family_word(const Scan& s, std::size_t i) {
  return s.is(i, W(U"familie")) || s.is(i, W(U"fam")) || s.is(i, W(U"gezin")) ||
         s.is(i, W(U"echtpaar"));
}

Match after_role(const Scan& s, std::size_t i, const TextInfo& info) {
  const std::size_t n = s.size();
  std::size_t j = i + 1;
  // "Zoon (ronald)", "Cl. (Samira al-Amrani)", "psychiater (TvdL)".
  std::size_t b = i + 1;
  if (s.punct(b, U'.') && s.glued(b)) ++b;
  if (s.punct(b, U'(') && b + 2 < n) {
    const std::size_t k = b + 1;
    if (staff_initials_word(s, k) && s.punct(k + 1, U')')) return hit(k, k + 1, 5);
    if (cap(s, k) && s.toks[k].shape != Shape::Upper) {
      if (std::size_t e = parse_name(s, k, Ctx::Strong, false); e > k && s.punct(e, U')'))
        return hit(k, e, 5);
    }
    if (lower_first_name(s, k, true) && s.punct(k + 1, U')')) return hit(k, k + 1, 4);
    return {};
  }
  // "Fam. De Wit": the full stop of the abbreviation opens no sentence.
  const bool abbreviated = s.punct(j, U'.') && s.glued(j) && s.is(i, W(U"fam"));
  if (s.punct(j, U':') || (s.punct(j, U'.') && s.glued(j) && family_word(s, i))) ++j;
  if (j >= n) return {};
  const bool opens_sentence = s.toks[j].sentence_start && !abbreviated;
  if (std::size_t e = dotted_initials(s, j); e > j) return hit(j, dotted_name(s, e), 5);
  if (!weak_role(s, i) && !info.en(i) && !s.toks[j].newline_before) {
    if (std::size_t e = lower_after_role(s, j); e > j) return hit(j, e, 4);
    // "familie yilmaz komt", "fam. de vries is", "familie bakker,": a
    // surname, perhaps with particles; one that is also an ordinary word
    // ("thuis") alone only at the end of an item.
    if (family_word(s, i) && s.toks[j].shape == Shape::Lower) {
      if (std::size_t e = lower_particle_surname(s, j); e > j) return hit(j, e, 4);
      if (s.has(j, flag::SURNAME) && !s.has(j, NAME_NEVER | flag::STOPWORD | flag::MEDICAL) &&
          !role_word(s, j) &&
          (item_end(s, j + 1) || (!s.has(j, flag::COMMON) && finite_verb(s, j + 1))))
        return hit(j, j + 1, 4);
    }
    if (s.is(j, W(U"van")) && lower_first_name(s, j + 1, false) && item_end(s, j + 2))
      return hit(j + 1, j + 2, 4);
  }
  if (std::size_t e = std::max(header_name(s, j), caps_name(s, j)); e > j) return hit(j, e, 6);
  // Staff initials after a role or label at a line end: "Melder: KdR", "notulen HV".
  if (staff_initials_word(s, j) && !s.toks[j].newline_before &&
      (j + 1 >= n || s.toks[j + 1].newline_before || s.punct(j + 1, U','))) {
    return hit(j, j + 1, 5);
  }
  // "de vader van Lieke": after a relation "van" says whose, and the name
  // starts after it ("huisarts van Dam" keeps the particle).
  if (relation_word(s, i) && s.is(j, W(U"van")) && s.toks[j].shape == Shape::Lower &&
      cap(s, j + 1) && s.has(j + 1, flag::FIRST_NAME) && !particle(s, j + 1) &&
      !s.toks[j + 1].newline_before) {
    if (std::size_t e = parse_name(s, j + 1, Ctx::Strong, false); e > j + 1)
      return hit(j + 1, e, 4);
  }
  const bool short_caps = s.toks[j].shape == Shape::Upper && s.toks[j].size() < 4;
  const bool starts =
      (cap(s, j) && !short_caps) || (particle(s, j) && !opens_sentence &&
                                     (core_particle(s, j) || s.toks[j].shape != Shape::Lower));
  if (!starts) return {};
  if (!opens_sentence && !s.has(j, flag::MEDICAL)) {
    // A particle after a role may be a preposition ("zus aan de Mispad 14"):
    // such a finding gives way to an address.
    const int priority = particle(s, j) ? 4 : 5;
    if (std::size_t e = parse_name(s, j, Ctx::Strong, false); e > j && !ordinary_run(s, j, e))
      return hit(j, e, priority);
  } else if (s.punct(i + 1, U':') && (!s.has(j, flag::COMMON) || s.has(j, NAME_LISTED))) {
    if (std::size_t e = parse_name(s, j, Ctx::Strong, true); e > j) return hit(j, e, 5);
  }
  return {};
}

bool dash(const Scan& s, std::size_t i) {
  return s.punct(i, U'-') || s.punct(i, U'\u2013') || s.punct(i, U'\u2014');
}

// A dash at i that opens an item of a bulleted list: at the start of a
// line, with a dash opening the line before or after it too.
bool in_bullets(const Scan& s, std::size_t i) {
  if (!dash(s, i) || !(i == 0 || s.toks[i].newline_before)) return false;
  std::size_t k = i + 1;
  while (k < s.size() && !s.toks[k].newline_before) ++k;
  if (k < s.size() && dash(s, k)) return true;
  if (i == 0) return false;
  std::size_t j = i - 1;
  while (j > 0 && !s.toks[j].newline_before) --j;
  return dash(s, j);
}

// Staff initials as a sign-off or a writer's mark: alone on a line, or at a
// line end after a slash or dash ("/MK", "– PvD", "HvB").
Match initials_alone(const Scan& s, std::size_t i) {
  if (!staff_initials_word(s, i)) return {};
  const std::size_t n = s.size();
  // Capitals around particle initials ("FdW", "TvdL") are initials wherever
  // they stand as a word of their own ("Actie: FdW vraagt"), unless the word
  // is a known abbreviation of that shape ("PvdA", "KvK": not_names.txt).
  if (s.toks[i].shape != Shape::Upper && !s.has(i, flag::NOT_NAME) && (i == 0 || !s.glued(i)) &&
      !(i + 1 < n && s.glued(i + 1) && s.toks[i + 1].is_alnum())) {
    return hit(i, i + 1, 5);
  }
  // Initials of several writers joined by slashes: "– AW / MB" at a line end.
  std::size_t k = i;
  while (k + 2 < n && s.punct(k + 1, U'/') && !s.toks[k + 1].newline_before &&
         staff_initials_word(s, k + 2) && !s.toks[k + 2].newline_before) {
    k += 2;
  }
  if (!(k + 1 >= n || s.toks[k + 1].newline_before)) return {};
  const bool line_start = i == 0 || s.toks[i].newline_before;
  const bool after_mark = i > 0 && (s.punct(i - 1, U'/') || dash(s, i - 1)) &&
                          (i == 1 || s.toks[i - 1].newline_before || s.toks[i - 1].space_before);
  if (!line_start && !after_mark) return {};
  return hit(i, i + 1, 5);
}

bool line_end(const Scan& s, std::size_t e) { return e >= s.size() || s.toks[e].newline_before; }

// A time of day ending at token e - 1 ("14:30", "8.15").
bool time_before(const Scan& s, std::size_t e) {
  return e >= 3 && s.toks[e - 1].kind == TokenKind::Number &&
         (s.punct(e - 2, U':') || s.punct(e - 2, U'.')) && s.glued(e - 2) && s.glued(e - 1) &&
         s.toks[e - 3].kind == TokenKind::Number;
}

// Capitals that spell the first letters of the words before them: an
// abbreviation explained ("acute nierinsufficiëntie (AN)"), not initials.
bool spells_words_before(const Scan& s, std::size_t i, std::size_t bracket) {
  const std::u32string_view v = s.folded(i);
  if (bracket < v.size()) return false;
  for (std::size_t k = 0; k < v.size(); ++k) {
    const std::size_t w = bracket - v.size() + k;
    if (s.toks[w].kind != TokenKind::Word || s.folded(w).front() != v[k]) return false;
  }
  return true;
}

// Staff initials where a writer signs or is named as the one who acts: after
// a finished sentence at the end of a line ("Verder rustig. EK", "za
// opnieuw. J."), alone on a line also in lower case or as one letter
// ("gvd", "m."), after a closing greeting or a label of authorship at the
// line end ("gr. MK", "Gevalideerd: HK"), as the last cell of a table row,
// next to a time at the start of a line ("14:30 SB mw. gedoucht", "YE
// 08:15") and in brackets at the end of an action item ("- huisarts bellen
// (KS)").
Match signed_initials(const Scan& s, std::size_t i) {
  const Tok& t = s.toks[i];
  if (t.kind != TokenKind::Word || t.size() > 5) return {};
  const bool starts_line = i == 0 || t.newline_before;
  // "A.vL.": an initial with glued particle initials.
  std::size_t e = i;
  if (t.size() == 1 && initial_at(s, i) && s.glued(i + 2) && s.toks[i + 2].shape == Shape::Mixed &&
      sign_initials(s, i + 2, false) == i + 3) {
    e = s.punct(i + 3, U'.') && s.glued(i + 3) ? i + 4 : i + 3;
  }
  const bool plain = e == i;
  const bool one_letter = t.size() == 1 && plain;
  // After a finished sentence, at the end of the line.
  if (!starts_line && i >= 2 && t.space_before &&
      (s.punct(i - 1, U'.') || s.punct(i - 1, U'!') || s.punct(i - 1, U'?')) &&
      (s.toks[i - 2].kind == TokenKind::Number ||
       (s.toks[i - 2].kind == TokenKind::Word && s.toks[i - 2].size() >= 2))) {
    // "vit. D.": one letter after an abbreviation is part of it.
    const bool abbreviation = s.punct(i - 1, U'.') && s.toks[i - 2].kind == TokenKind::Word &&
                              s.toks[i - 2].size() <= 3 && !s.trait(i - 2, trait::CAP);
    if (plain) e = sign_initials(s, i, true);
    if (e > i && line_end(s, e) && !(one_letter && abbreviation)) {
      const bool measure = t.shape == Shape::Upper && s.has(i, flag::MEDICAL);
      return hit(i, e, 5, measure);
    }
    return {};
  }
  if (plain) e = sign_initials(s, i, false);
  if (e == i) return {};
  if (starts_line) {
    if (line_end(s, e)) return hit(i, e, 5);
    // "YE 08:15" at the start of a line.
    if (t.shape != Shape::Lower && !one_letter && time_before(s, e + 3) &&
        (line_end(s, e + 3) || s.punct(e + 3, U':')))
      return hit(i, e, 5);
    return {};
  }
  if (t.shape == Shape::Lower || one_letter) return {};
  // "14:30 SB mw. gedoucht": after a time that opens the line.
  if (time_before(s, i) && (i == 3 || s.toks[i - 3].newline_before) && !line_end(s, e))
    return hit(i, e, 5);
  if (!line_end(s, e)) {
    // "(JdV)" and "(KS)" before the line end.
    if (!s.punct(i - 1, U'(') || !s.punct(e, U')') || !line_end(s, e + 1)) return {};
    if (t.shape != Shape::Upper) return hit(i, e, 5);
    std::size_t k = i - 1;
    while (k > 0 && !s.toks[k].newline_before) --k;
    const bool item = dash(s, k) || s.punct(k, U'\u2022') || s.punct(k, U'*') ||
                      (s.toks[k].kind == TokenKind::Number && s.punct(k + 1, U'.'));
    if (item && i >= 2 && s.toks[i - 2].kind == TokenKind::Word &&
        s.toks[i - 2].shape == Shape::Lower && !spells_words_before(s, i, i - 1))
      return hit(i, e, 5);
    return {};
  }
  // "gr. MK", "Gevalideerd: HK", "Uitgevoerd door: PS".
  std::size_t k = i - 1;
  if (s.punct(k, U'.') || s.punct(k, U':') || s.punct(k, U',')) --k;
  if (k < i && s.word(k, word::SIGN_LABEL)) return hit(i, e, 5);
  // The last cell of a table row.
  if (t.start > 0 && s.text[t.start - 1] == U'\t') return hit(i, e, 5);
  return {};
}

// An initial without a full stop before a particle and a surname: "A de
// Jong", "P van Dam", at the start of a line or after a label, comma,
// full stop or dash.
Match letter_before_particle(const Scan& s, std::size_t i) {
  const Tok& t = s.toks[i];
  if (t.kind != TokenKind::Word || t.size() != 1 || t.shape == Shape::Lower || s.glued(i + 1) ||
      i + 1 >= s.size() || s.toks[i + 1].newline_before) {
    return {};
  }
  const bool lead = i == 0 || t.newline_before || s.punct(i - 1, U':') || s.punct(i - 1, U',') ||
                    s.punct(i - 1, U'.') || dash(s, i - 1) || s.punct(i - 1, U'(');
  if (!lead) return {};
  if (core_particle(s, i + 1)) {
    if (std::size_t e = parse_name(s, i + 1, Ctx::Strong, false); e > i + 2) return hit(i, e, 5);
    return {};
  }
  // "A Bakker (ergo)", "M Visser, fysio": a listed surname that ends the item.
  const std::size_t k = i + 1;
  if (s.toks[k].shape == Shape::Capitalized && s.has(k, flag::SURNAME) &&
      !s.has(k, (NAME_NEVER & ~flag::NOT_NAME) | flag::STOPWORD | flag::MEDICAL | flag::PLACE) &&
      !role_word(s, k) && !compound(s, k) &&
      (s.punct(k + 1, U'(') || s.punct(k + 1, U',') || k + 1 >= s.size() ||
       s.toks[k + 1].newline_before))
    return hit(i, k + 1, 5);
  return {};
}

// "Mevrouw Sliep goed", "meneer wilde niet douchen": a form of address as
// the subject, with a verb after it rather than a surname. The verb (a past
// or irregular form) is followed by a lower-case
// word that is no past or irregular verb form itself ("slecht" ends in -t
// like a present form): "Mevrouw Wilde is gevallen" keeps its name.
bool verb_after_address(const Scan& s, std::size_t j) {
  if (j + 1 >= s.size() || s.toks[j].kind != TokenKind::Word) return false;
  if (s.toks[j].shape != Shape::Lower && s.toks[j].shape != Shape::Capitalized) return false;
  if (!verb_form(s, j, false)) return false;
  const Tok& next = s.toks[j + 1];
  return next.kind == TokenKind::Word && next.shape == Shape::Lower && !next.newline_before &&
         !s.glued(j + 1) && !verb_form(s, j + 1, false) && !participle(s, j + 1);
}

// Names with context in front of them or a form of their own: titles,
// header forms, greetings, capitals, initials, roles and labels.
Match with_context(const Scan& s, std::size_t i, const TextInfo& info) {
  const std::size_t n = s.size();
  if (std::size_t j = after_title(s, i); j != std::size_t(-1) && j < n) {
    if (verb_after_address(s, j)) return {};
    if (std::size_t e = parse_name(s, j, Ctx::Title, true); e > j) return hit(j, e, 6);
  }
  if (std::size_t e = header_name(s, i); e > i) return hit(i, e, 6);
  // The line after a closing greeting ("Met vriendelijke groet,").
  if (s.toks[i].newline_before && i >= 2 && s.punct(i - 1, U',') &&
      (s.is(i - 2, W(U"groet")) || s.is(i - 2, W(U"groeten")) || s.is(i - 2, W(U"hoogachtend")))) {
    if (std::size_t e = parse_name(s, i, Ctx::Strong, false); e > i) return hit(i, e, 5);
  }
  if (std::size_t e = caps_name(s, i); e > i) return hit(i, e, 5);
  if (std::size_t e = dotted_initials(s, i); e > i) return hit(i, dotted_name(s, e), 5);
  if (Match m = signed_initials(s, i); m.found.end != 0) return m;
  // A unit after a number is no initial: "38,1 °C. Overleg".
  const bool after_number =
      i > 0 && (s.toks[i - 1].kind == TokenKind::Number || s.punct(i - 1, U'\u00B0') ||
                (s.toks[i - 1].kind == TokenKind::Word && s.toks[i - 1].size() > 0 &&
                 s.text[s.toks[i - 1].start] >= U'0' && s.text[s.toks[i - 1].start] <= U'9'));
  // "H. (Henk) Mulder": initials, a first name in brackets and a surname;
  // the bracket and the surname are found around the initials.
  if (initial_at(s, i) && !after_number && !(i > 0 && s.glued(i) && s.toks[i - 1].is_alnum())) {
    std::size_t k = i;
    while (initial_at(s, k)) k += 2;
    if (s.punct(k, U'(') && first_name_like(s, k + 1) && s.punct(k + 2, U')') && k + 3 < n &&
        !s.toks[k + 3].newline_before && parse_name(s, k + 3, Ctx::Strong, false) > k + 3)
      return hit(i, k, 5);
  }
  if (initial_at(s, i) && !after_number && !(i > 0 && s.glued(i) && s.toks[i - 1].is_alnum())) {
    if (std::size_t e = parse_name(s, i, Ctx::Strong, false); e > i + 2) {
      // One ordinary word after an initial is weak evidence.
      std::size_t k = i;
      while (initial_at(s, k)) k += 2;
      const bool weak = e == k + 1 && s.has(k, flag::COMMON | flag::NOT_NAME | flag::MEDICAL);
      return hit(i, e, 5, weak);
    }
  }
  if (Match m = initials_alone(s, i); m.found.end != 0) return m;
  if (Match m = letter_before_particle(s, i); m.found.end != 0) return m;
  if (role_word(s, i)) {
    if (Match m = after_role(s, i, info); m.found.end != 0) return m;
  }
  // A subject line holds a name only when it is no ordinary word: "Onderwerp: Karatürk".
  if (s.is(i, W(U"onderwerp")) && s.punct(i + 1, U':')) {
    if (std::size_t e = parse_name(s, i + 2, Ctx::Weak, false); e > i + 2 && e - i - 2 <= 6)
      return hit(i + 2, e, 4);
  }
  return {};
}

// "Valrisico", "Bedrust": an ordinary word of three letters before an
// ordinary word of five or more, a compound too short a head for
// compound_word. Only for a word in no list opening a sentence.
bool short_head_compound(const Scan& s, std::size_t i) {
  const std::u32string_view f = s.folded(i);
  if (f.size() < 8) return false;
  const std::u32string head(f.substr(0, 3));
  const std::u32string rest(f.substr(3));
  return (s.find(hash_word(head)) & flag::COMMON) && (s.find(hash_word(rest)) & flag::COMMON);
}

// First names by their form and surroundings: "Wim de Bruijn", "Kees
// Ahedar", "Fokske:", "Bram's", "Groetjes, Bram", "met Bram", and an
// unknown word opening a sentence before a lower-case word ("Lamrik had
// vannacht goed geslapen").
// A capitalised word of the first-name list that is no function word,
// never-name, medical word or organisation (a place may be one: "Lies").
bool listed_first_name(const Scan& s, std::size_t i) {
  return s.has(i, flag::FIRST_NAME) && s.toks[i].shape == Shape::Capitalized &&
         s.toks[i].size() >= 2 && !determiner_before(s, i) &&
         !s.has(i, never_flags(s, i) | flag::STOPWORD | flag::MEDICAL | flag::HOSPITAL |
                       flag::CARE_ORG | flag::TUSSEN);
}

// A listed first name as the subject of a sentence: "Kees belde", "Sem
// (9,5 jaar) kwam", "Lies en Gert kwamen".
bool subject_name(const Scan& s, std::size_t i) {
  if (!listed_first_name(s, i)) return false;
  // A first name that is also a word needs another first name after "en".
  const bool word_only = s.has(i, flag::COMMON) && !s.word(i, word::NAME_WORD);
  std::size_t k = i + 1;
  // A bracket with an age or a role: "Sem (9,5 jaar) kwam", "Roos (16) komt".
  if (s.punct(k, U'(')) {
    std::size_t c = k + 1;
    while (c < s.size() && c - k < 6 && !s.punct(c, U')') && !s.toks[c].newline_before) ++c;
    if (!s.punct(c, U')')) return false;
    k = c + 1;
  }
  if (!word_only &&
      (finite_verb(s, k) || (k == i + 1 && participle(s, k) && !s.has(i, flag::COMMON))))
    return true;
  // "Kees, zoon van mw. Jansen": a role in apposition.
  if (k == i + 1 && s.punct(k, U',') && role_word(s, k + 1) && !weak_role(s, k + 1) &&
      s.toks[k + 1].shape == Shape::Lower)
    return true;
  // "Kees en Ria kwamen": a second listed first name.
  return k == i + 1 && s.is(k, W(U"en")) && s.has(k + 1, flag::FIRST_NAME) &&
         s.toks[k + 1].shape == Shape::Capitalized && !s.has(k + 1, NAME_NEVER & ~flag::MONTH) &&
         !(s.has(i, flag::COMMON) && s.has(k + 1, flag::COMMON));
}

// Particles and a lower-case surname from token p ("de vries", "van der
// veen"): one past the surname, or p.
std::size_t lower_particle_surname(const Scan& s, std::size_t p0) {
  if (!core_particle(s, p0) || s.toks[p0].newline_before) return p0;
  std::size_t p = p0;
  while (p < s.size() && particle(s, p) && p - p0 < 4) p += particle_len(s, p);
  if (p >= s.size() || s.toks[p].kind != TokenKind::Word || s.toks[p].shape != Shape::Lower ||
      s.toks[p].newline_before || !s.has(p, flag::SURNAME) ||
      s.has(p, NAME_NEVER | flag::MEDICAL) || role_word(s, p))
    return p0;
  // A function word is a surname only after two particles ("van der meer").
  if (s.has(p, flag::STOPWORD) && p - p0 < 2) return p0;
  const bool ends = item_end(s, p + 1) || finite_verb(s, p + 1) || participle(s, p + 1) ||
                    s.has(p + 1, flag::STOPWORD);
  return ends ? p + 1 : p0;
}

// A lower-case word before a word that is no verb or function word, with
// no verb before it: where a name in lower case does not stand, but a word
// of dialect does ("vaan mien moder", "noa zessen"; not "was thijs boos").
bool dialect_position(const Scan& s, std::size_t i) {
  const bool word_after = i + 1 < s.size() && s.toks[i + 1].kind == TokenKind::Word &&
                          s.toks[i + 1].shape == Shape::Lower && !s.toks[i + 1].newline_before;
  if (!word_after) return false;
  const bool verb_after = verb_form(s, i + 1, true) || participle(s, i + 1) ||
                          s.has(i + 1, flag::STOPWORD | flag::TUSSEN);
  const bool verb_before = i > 0 && s.toks[i - 1].kind == TokenKind::Word &&
                           !s.toks[i].newline_before && verb_form(s, i - 1, true);
  return !verb_after && !verb_before;
}

// An English verb after a subject: a past in -ed or a common irregular or
// auxiliary form ("Sem had a difficult day", "Tom called").
bool english_verb(const Scan& s, std::size_t i) {
  if (i >= s.size() || s.toks[i].kind != TokenKind::Word || s.toks[i].shape != Shape::Lower ||
      s.toks[i].newline_before)
    return false;
  static constexpr std::uint64_t forms[] = {
      W(U"is"),    W(U"was"),   W(U"has"),   W(U"had"),   W(U"will"), W(U"would"),
      W(U"can"),   W(U"could"), W(U"said"),  W(U"says"),  W(U"went"), W(U"came"),
      W(U"slept"), W(U"ate"),   W(U"gave"),  W(U"took"),  W(U"felt"), W(U"seems"),
      W(U"wants"), W(U"needs"), W(U"likes"), W(U"lives"), W(U"told"), W(U"brought")};
  if (std::find(std::begin(forms), std::end(forms), s.toks[i].hash) != std::end(forms)) return true;
  const std::u32string_view v = s.tok_text(i);
  return v.size() >= 5 && v.ends_with(U"ed");
}

// In English text a listed first name that is no ordinary word is the
// subject before an English verb ("Hannah slept well"), and so are two of
// them joined by "and" ("Emily and Jack visited").
bool english_subject(const Scan& s, std::size_t i) {
  const auto name = [&](std::size_t k) {
    return k < s.size() && listed_first_name(s, k) && !s.has(k, flag::COMMON);
  };
  if (i >= 2 && s.is(i - 1, W(U"and")) && name(i - 2) && listed_first_name(s, i) &&
      english_verb(s, i + 1))
    return true;
  if (!name(i)) return false;
  if (english_verb(s, i + 1)) return true;
  return s.is(i + 1, W(U"and")) && listed_first_name(s, i + 2) && english_verb(s, i + 3);
}

// Endings of Dutch adjectives and their loans from Latin and French
// ("nodulair", "diffuus", "atypisch", "reactief").
bool adjective_ending(std::u32string_view v) {
  static constexpr std::u32string_view endings[] = {U"air", U"ief", U"eel",  U"aal",  U"isch",
                                                    U"ig",  U"uus", U"ieus", U"lijk", U"baar"};
  return std::any_of(std::begin(endings), std::end(endings),
                     [&](std::u32string_view e) { return v.ends_with(e); });
}

// A first name that is also an ordinary word counts in lower case only when
// it is a first name in common use ("met fleur,", "ik ben bas"); the others
// are words there ("helpt met post.", "rook naar wiet.", "ik ben net thuis").
bool common_first_name(const Scan& s, std::size_t i) {
  return !s.has(i, flag::COMMON) || s.word(i, word::NAME_WORD);
}

// First names in lower case: after a greeting ("hoi iris", "groetjes anke"),
// as a speaker at the start of a line ("joke: wie gaat er"), after "ik
// ben" ("ik ben dirk van nr 12").
Match lower_first(const Scan& s, std::size_t i) {
  const Tok& t = s.toks[i];
  if (t.shape != Shape::Lower) return {};
  // "hoi jo,", "met bo.": a first name of two letters.
  if (t.size() == 2 && short_first_name(s, i) &&
      (greeting_before(s, i) || (i > 0 && s.word(i - 1, word::PERSON_PREP) &&
                                 s.toks[i - 1].shape == Shape::Lower && item_end(s, i + 1))))
    return hit(i, i + 1, 3);
  // "gerrit-jan heeft", "anne-fleur en": two listed first names joined by a
  // hyphen, one of them no ordinary word.
  if (s.punct(i + 1, U'-') && s.glued(i + 1) && s.glued(i + 2) && !(i > 0 && s.glued(i)) &&
      s.has(i, flag::FIRST_NAME) && s.has(i + 2, flag::FIRST_NAME) &&
      lower_first_name(s, i, true) && lower_first_name(s, i + 2, true) &&
      (lower_first_name(s, i, false) || lower_first_name(s, i + 2, false)) &&
      !(i + 3 < s.size() && s.glued(i + 3) && (s.toks[i + 3].is_alnum() || s.punct(i + 3, U'-')))) {
    // With a surname in lower case after it: "anne-fleur de wit", "jan-willem bosma".
    if (std::size_t e = lower_particle_surname(s, i + 3); e > i + 3) return hit(i, e, 3);
    if (lower_surname(s, i + 3) && !verb_form(s, i + 3, true)) return hit(i, i + 4, 3);
    return hit(i, i + 3, 3);
  }
  // "vandaag was thijs boos", "door lisa gemeten", "@kim": a word that only
  // the first-name list holds is a name in lower case too, with a surname
  // in lower case after it ("marieke jansen"). Before a word that is no
  // verb or function word it reads as a word of dialect ("mien moder", "noa
  // zessen"), unless a verb stands before it ("was thijs heel boos").
  // Street names and minor place names of the gazetteers hold many first
  // names alone ("Pieter", "Eva"): they do not count against one here.
  constexpr Flags ignored = NAME_LISTED | flag::PREFIX_STREET | flag::PREFIX_PLACE |
                            flag::PREFIX_INSTITUTION | flag::PREFIX_NAME | flag::STREET |
                            flag::PLACE_MINOR | flag::SEQUENCE;
  if (s.has(i, flag::FIRST_NAME) && (t.flags & ~ignored) == 0 && t.size() >= 3 &&
      !(i > 0 && s.glued(i) && (s.toks[i - 1].is_alnum() || s.punct(i - 1, U'-'))) &&
      !(i + 1 < s.size() && s.glued(i + 1) && (s.toks[i + 1].is_alnum() || s.punct(i + 1, U'-')))) {
    // "pieter de vries (zoon)": particles and a lower-case surname.
    if (std::size_t e = lower_particle_surname(s, i + 1); e > i + 1) return hit(i, e, 2);
    // A surname that is also an ordinary word only at the end of the line
    // ("contactpersoon is yvonne bakker"; not "noa zessen.").
    if (s.has(i + 1, flag::SURNAME) && lower_surname(s, i + 1) && !verb_form(s, i + 1, true) &&
        !s.toks[i + 1].newline_before &&
        (!s.has(i + 1, flag::COMMON) || i + 2 >= s.size() || s.toks[i + 2].newline_before))
      return hit(i, i + 2, 2);
    if (!dialect_position(s, i)) return hit(i, i + 1, 2);
  }
  // Every rule below needs one of these around the word; most words stop here.
  const bool line_start = i == 0 || t.newline_before;
  const bool near =
      line_start || t.sentence_start || s.punct(i + 1, U':') || s.punct(i + 1, U'(') ||
      (i > 0 && (s.punct(i - 1, U',') || s.punct(i - 1, U'"'))) || greeting_before(s, i) ||
      s.is(i - 1, W(U"en")) || s.is(i - 1, W(U"maar")) || s.is(i - 1, W(U"want")) ||
      s.is(i - 1, W(U"dus")) || s.is(i - 1, W(U"ben")) || s.is(i + 1, W(U"en"));
  if (!near || !lower_first_name(s, i, true)) {
    // "@sanne": a first name addressed in a chat.
    if (i > 0 && s.punct(i - 1, U'@') && s.glued(i) && s.has(i, flag::FIRST_NAME) &&
        lower_first_name(s, i, true) && !(i > 1 && s.glued(i - 1) && s.toks[i - 2].is_alnum()))
      return hit(i, i + 1, 3);
    return {};
  }
  const bool plain = lower_first_name(s, i, false);
  if (greeting_before(s, i) && (plain || item_end(s, i + 1))) return hit(i, i + 1, 3);
  if ((i == 0 || t.newline_before) && s.punct(i + 1, U':') && s.glued(i + 1) && i + 2 < s.size() &&
      !s.toks[i + 2].newline_before && s.toks[i + 2].kind == TokenKind::Word &&
      !s.has(i, flag::ID_KEYWORD | flag::COMMON | flag::NOT_NAME)) {
    return hit(i, i + 1, 3);
  }
  if ((i == 0 || t.newline_before) && s.punct(i + 1, U':') && s.glued(i + 1) && i + 2 < s.size() &&
      !s.toks[i + 2].newline_before && s.toks[i + 2].shape == Shape::Lower &&
      s.has(i, flag::FIRST_NAME) && s.has(i + 2, flag::STOPWORD)) {
    return hit(i, i + 1, 3);
  }
  // "gonnie kijkt naar ...", "thijs (23)": a listed first name that is no
  // ordinary word, as the subject at the start of a clause or before a
  // bracket with an age or role.
  if (plain && s.has(i, flag::FIRST_NAME)) {
    const bool clause_start = i == 0 || t.newline_before || t.sentence_start ||
                              s.punct(i - 1, U',') || s.is(i - 1, W(U"en")) ||
                              s.is(i - 1, W(U"maar")) || s.is(i - 1, W(U"want")) ||
                              s.is(i - 1, W(U"dus"));
    const bool bracket = s.punct(i + 1, U'(') && i + 2 < s.size() &&
                         (s.toks[i + 2].kind == TokenKind::Number || role_word(s, i + 2));
    // "ilse en bert komen": two such first names joined by "en".
    const bool pair = (s.is(i + 1, W(U"en")) && lower_first_name(s, i + 2, false) &&
                       s.has(i + 2, flag::FIRST_NAME)) ||
                      (i >= 2 && s.is(i - 1, W(U"en")) && lower_first_name(s, i - 2, false) &&
                       s.has(i - 2, flag::FIRST_NAME));
    if ((clause_start && finite_verb(s, i + 1)) || bracket || pair) return hit(i, i + 1, 3);
  }
  // "tesfay heeft goed geslapen": a word in no word list (perhaps a listed
  // surname) opening a line or sentence before a finite verb; names from
  // every community are missing from the first-name list, and ordinary
  // words, roles and abbreviations carry list bits. Not after a label
  // ("Microscopie: nodulair opgebouwde"), nor a word with the ending of an
  // adjective, which a finding's description opens with.
  if (!s.has(i, flag::FIRST_NAME) && (i == 0 || t.newline_before || t.sentence_start) &&
      !(i > 0 && s.punct(i - 1, U':')) && finite_verb(s, i + 1) && !s.punct(i + 1, U'-') &&
      !determiner_before(s, i) && !adjective_ending(s.folded(i)))
    return hit(i, i + 1, 2);
  // "roos is jarig", "kees wil niet eten": a first name that is also an
  // ordinary word, with no article, opening a clause before a finite verb.
  // Weak: the ordinary word marks no later mentions.
  if (!plain && s.has(i, flag::FIRST_NAME) && t.size() >= 3 && s.word(i, word::NAME_WORD) &&
      (i == 0 || t.newline_before || t.sentence_start || s.punct(i - 1, U',') ||
       s.is(i - 1, W(U"en")) || s.is(i - 1, W(U"maar"))) &&
      !determiner_before(s, i) && finite_verb(s, i + 1))
    return hit(i, i + 1, 2, true);
  // "fleur en stijn hebben": such a first name joined by "en" to a first
  // name that is no ordinary word, opening a clause. Weak as above.
  if (!plain && s.has(i, flag::FIRST_NAME) && t.size() >= 3 && s.word(i, word::NAME_WORD) &&
      (i == 0 || t.newline_before || t.sentence_start || s.punct(i - 1, U',')) &&
      !determiner_before(s, i) && s.is(i + 1, W(U"en")) && s.has(i + 2, flag::FIRST_NAME) &&
      lower_first_name(s, i + 2, false) && !s.toks[i + 2].newline_before)
    return hit(i, i + 1, 2, true);
  if (i >= 2 && s.is(i - 1, W(U"ben")) && s.is(i - 2, W(U"ik")) &&
      (plain || (s.has(i, flag::FIRST_NAME) && common_first_name(s, i))))
    return hit(i, i + 1, 3);
  return {};
}

// A first name that is also a place ("Axel", "Erica", "Rien", "Linde") in
// a frame that only a person fits: after "met" ("gesprek met Axel"), or
// after "naar", "bij", "aan" or "voor" when a role follows in apposition or
// in brackets ("naar Erica, haar dochter", "bij Rien (broer)"), a verb of
// calling or speaking follows ("bij Joppe gebeld"), or a verb of asking
// stands before ("vroeg naar Axel"). "verhuist naar Stein" stays a place.
bool person_frame(const Scan& s, std::size_t i) {
  if (i < 2 || s.toks[i].sentence_start || s.toks[i].newline_before || cap(s, i + 1)) return false;
  const std::size_t p = i - 1;
  if (s.is(p, W(U"met"))) return true;
  if (!(s.is(p, W(U"naar")) || s.is(p, W(U"bij")) || s.is(p, W(U"aan")) || s.is(p, W(U"voor"))))
    return false;
  if (s.is(p - 1, W(U"vroeg")) || s.is(p - 1, W(U"vraagt")) || s.is(p - 1, W(U"gevraagd")) ||
      s.is(p - 1, W(U"informeerde")) || s.is(p - 1, W(U"informeert")))
    return true;
  if (s.is(i + 1, W(U"gebeld")) || s.is(i + 1, W(U"gesproken")) || s.is(i + 1, W(U"geappt")) ||
      s.is(i + 1, W(U"gemaild")))
    return true;
  if (!(s.punct(i + 1, U',') || s.punct(i + 1, U'('))) return false;
  const std::size_t r = s.word(i + 2, word::DETERMINER) ? i + 3 : i + 2;
  return role_word(s, r) && !s.toks[r].newline_before;
}

Match first_name(const Scan& s, std::size_t i, const TextInfo& info) {
  const std::size_t n = s.size();
  const Tok& t = s.toks[i];
  if (!info.en(i)) {
    if (Match m = lower_first(s, i); m.found.end != 0) return m;
  }
  if (std::size_t e = particle_name(s, i); e > i) return hit(i, e, 4);
  // Asked by several rules below: read once.
  const bool listed = listed_first_name(s, i);
  if (listed && s.has(i, flag::PLACE | flag::PLACE_MINOR) && person_frame(s, i))
    return hit(i, i + 1, 5);
  // "Jan-Willem Bakker", "Anne-Marie": first names joined by hyphens, with a surname or alone.
  if (listed && s.punct(i + 1, U'-') && !(i > 0 && s.glued(i))) {
    std::size_t k = i + 1;
    while (k + 1 < n && s.punct(k, U'-') && s.glued(k) && s.glued(k + 1) &&
           s.has(k + 1, flag::FIRST_NAME) && first_name_like(s, k + 1))
      k += 2;
    if (k > i + 1 && !(k < n && s.glued(k) && s.toks[k].is_alnum())) {
      if (k < n && !s.toks[k].newline_before && cap(s, k)) {
        if (std::size_t e = parse_name(s, k, Ctx::Strong, false); e > k) return hit(i, e, 4);
      }
      return hit(i, k, 3);
    }
  }
  // "Amber Peper, 2 jaar", "Frans Mol": a listed first name and a listed
  // surname, both capitalised, make a name even when both are ordinary words.
  // After a first name that is no ordinary word, a surname that is never a
  // name alone (an adjective: "Nadia Klein", "Peter Groot") is one too.
  const Flags never_after =
      s.has(i, flag::COMMON) || role_word(s, i + 1) ? NAME_NEVER : NAME_NEVER & ~flag::NOT_NAME;
  if (!info.en(i) && listed && !(i > 0 && s.glued(i)) && i + 1 < n &&
      s.toks[i + 1].shape == Shape::Capitalized && s.has(i + 1, flag::SURNAME) &&
      !s.toks[i + 1].newline_before && !s.toks[i + 1].sentence_start &&
      !s.has(i + 1, never_after | flag::MEDICAL | flag::STOPWORD | flag::PLACE) &&
      !compound(s, i + 1)) {
    if (std::size_t e = parse_name(s, i + 1, Ctx::Strong, false); e > i + 1) return hit(i, e, 4);
    if (std::size_t e = parse_name(s, i, Ctx::Strong, false); e == i + 2) return hit(i, e, 4);
  }
  // "Vanmiddag belde Kees", "Daarna kwam Roos": the subject after the verb
  // when the sentence opens with another word.
  if (!info.en(i) && i >= 2 && listed && finite_verb(s, i - 1) &&
      (!s.has(i, flag::COMMON) || s.word(i, word::NAME_WORD)) &&
      (s.toks[i - 2].sentence_start || s.toks[i - 2].newline_before || i == 2) && cap(s, i - 2) &&
      !s.has(i - 2, NAME_LISTED) && !cap(s, i + 1))
    return hit(i, i + 1, 3, s.has(i, flag::COMMON));
  if (info.en(i) && english_subject(s, i) && !(i > 0 && s.glued(i))) return hit(i, i + 1, 3);
  if (!info.en(i) && subject_name(s, i) && !(i > 0 && s.glued(i)))
    return hit(i, i + 1, 3, s.has(i, flag::COMMON));
  // "Iris (dochter van mw. K.)", "Joyce (SPV)": a role in brackets after the name.
  if (!info.en(i) && s.punct(i + 1, U'(') && role_word(s, i + 2) &&
      (listed || first_name_like(s, i)))
    return hit(i, i + 1, 3);
  if (i > 0 && s.glued(i) && s.toks[i - 1].is_alnum()) return {};
  // A first name that is also a word or a hamlet ("Fleur", "Iris", "Mark")
  // is a person in the positions below as well, capitalised where a word
  // would not be.
  const bool like = first_name_like(s, i);
  if (!like && !(listed && !s.has(i, flag::PLACE))) return {};
  if (like && surname_position(s, i + 1)) {
    if (std::size_t e = parse_name(s, i + 1, Ctx::Strong, false); e > i + 1) return hit(i, e, 4);
  }
  const bool after_prep = !t.sentence_start && person_preposition(s, i - 1) && !cap(s, i + 1);
  // "- Bas", "/ Iris": a first name alone at the end of a line after a dash
  // or slash signs the note.
  const bool signed_off = i > 0 && s.has(i, flag::FIRST_NAME) &&
                          (dash(s, i - 1) || s.punct(i - 1, U'/')) && !s.glued(i) &&
                          (i + 1 >= n || s.toks[i + 1].newline_before) && !in_bullets(s, i - 1);
  // "Kim 08:05: gebeld": a writer with a time at the start of a line.
  const bool timed_speaker = (i == 0 || t.newline_before) && i + 4 < n &&
                             s.toks[i + 1].kind == TokenKind::Number && s.glued(i + 2) &&
                             (s.punct(i + 2, U':') || s.punct(i + 2, U'.')) &&
                             s.toks[i + 3].kind == TokenKind::Number && s.glued(i + 3) &&
                             s.punct(i + 4, U':') && s.glued(i + 4);
  // "Kind regards,\nJames O'Neill": the surname after a greeted name.
  if (greeting_before(s, i) && !possessive_after(s, i)) {
    const std::size_t e = parse_name(s, i, Ctx::Strong, false);
    return hit(i, std::max(e, i + 1), 3);
  }
  if (speaker_label(s, i) || possessive_after(s, i) || after_prep || timed_speaker || signed_off)
    return hit(i, i + 1, 3);
  if (!like) return {};
  if (!info.en(i) && t.sentence_start && unknown_word(s, i) && t.shape == Shape::Capitalized &&
      i + 1 < n && !s.toks[i + 1].newline_before && s.toks[i + 1].kind == TokenKind::Word &&
      s.toks[i + 1].shape == Shape::Lower && !s.word(i + 1, word::EPONYM_TAIL) &&
      !compound_word(s, i) && !medical_word(s, i) && !germ_word(s, i) && !language_word(s, i) &&
      !short_head_compound(s, i)) {
    return hit(i, i + 1, 1, true);
  }
  return {};
}

// A lower-case word in no word list after "met", "naar", "aan", "bij":
// "Gesprek met agnieszena over de verhuizing"; a first name that is also an
// ordinary word there at the end of the item or before a participle ("met
// fleur gebeld").
Match lower_case_name(const Scan& s, std::size_t i) {
  const Tok& t = s.toks[i];
  // "i.o.m. sanne besloten", "iom kees": in consultation with a person; the
  // full stops of the abbreviation may open a sentence.
  if (t.shape == Shape::Lower && i > 0 && s.has(i, flag::FIRST_NAME) &&
      lower_first_name(s, i, false) &&
      (s.is(i - 1, W(U"iom")) ||
       (i >= 6 && s.punct(i - 1, U'.') && s.is(i - 2, W(U"m")) && s.punct(i - 3, U'.') &&
        s.is(i - 4, W(U"o")) && s.punct(i - 5, U'.') && s.is(i - 6, W(U"i")))))
    return hit(i, i + 1, 3);
  if (t.shape != Shape::Lower || i == 0 || t.sentence_start ||
      !(unknown_word(s, i) || lower_first_name(s, i, false) ||
        (lower_first_name(s, i, true) && common_first_name(s, i) &&
         ((item_end(s, i + 1) && !s.is(i + 1, W(U"en"))) || participle(s, i + 1)))))
    return {};
  // "tegen marianne zeggen", "volgens jeroen", "via marloes": a listed first name that is no
  // ordinary word after the other prepositions of a person.
  // "kaart van martijn ontvangen": after "van" too, unless particles or a
  // capitalised word follow ("van jesse de Boer" is read as a full name).
  if ((s.is(i - 1, W(U"tegen")) || s.is(i - 1, W(U"volgens")) || s.is(i - 1, W(U"namens")) ||
       s.is(i - 1, W(U"via")) ||
       (s.is(i - 1, W(U"van")) && !particle(s, i + 1) && !cap(s, i + 1))) &&
      s.has(i, flag::FIRST_NAME) && lower_first_name(s, i, false)) {
    if (lower_surname(s, i + 1) && !verb_form(s, i + 1, true) &&
        (!s.has(i + 1, flag::COMMON) || item_end(s, i + 2)))
      return hit(i, i + 2, 3);
    return hit(i, i + 1, 3);
  }
  if (!(s.is(i - 1, W(U"met")) || s.is(i - 1, W(U"naar")) || s.is(i - 1, W(U"aan")) ||
        s.is(i - 1, W(U"bij")))) {
    return {};
  }
  // A glued mark makes a word a code or compound, except the end of a
  // clause after a listed first name ("met fleur, zij ...").
  const bool clause_mark =
      s.has(i, flag::FIRST_NAME) && (s.punct(i + 1, U',') || s.punct(i + 1, U'.') ||
                                     s.punct(i + 1, U';') || s.punct(i + 1, U')'));
  if (i + 1 < s.size() &&
      ((s.glued(i + 1) && !clause_mark) || s.toks[i + 1].kind == TokenKind::Number))
    return {};
  if (compound_word(s, i) || medical_word(s, i)) return {};
  // "met anke brouwer over ...": a surname in lower case after the first name.
  if (s.has(i, flag::FIRST_NAME) && lower_first_name(s, i, false) && lower_surname(s, i + 1))
    return hit(i, i + 2, 1);
  return hit(i, i + 1, 1);
}

// "M2", "T3": a capital and a digit, the code of a score or stage.
bool score_code(const Scan& s, std::size_t i) {
  if (i >= s.size() || s.toks[i].kind != TokenKind::Word) return false;
  const std::u32string_view v = s.tok_text(i);
  return v.size() >= 2 && v.size() <= 3 && v[0] >= U'A' && v[0] <= U'Z' && v[1] >= U'0' &&
         v[1] <= U'9';
}

// "spreekt alleen Tigrinya", "tolkt in Tarifit", "speaks only Kannada": a
// language named after a word of speaking, perhaps with "alleen", "in" or
// "only" between.
bool spoken_language(const Scan& s, std::size_t i) {
  static constexpr std::uint64_t speak[] = {
      W(U"spreekt"), W(U"spreken"),  W(U"sprak"),      W(U"tolk"),       W(U"tolkt"),
      W(U"tolken"),  W(U"vertaalt"), W(U"taal"),       W(U"speaks"),     W(U"speak"),
      W(U"spoke"),   W(U"language"), W(U"moedertaal"), W(U"interpreter")};
  static constexpr std::uint64_t between[] = {W(U"alleen"), W(U"in"),      W(U"het"),  W(U"only"),
                                              W(U"goed"),   W(U"wat"),     W(U"some"), W(U"vooral"),
                                              W(U"mainly"), W(U"vloeiend")};
  std::size_t k = i;
  for (int step = 0; step < 3 && k > 0 && !s.toks[k].newline_before; ++step) {
    --k;
    const std::uint64_t h = s.toks[k].hash;
    if (s.toks[k].kind != TokenKind::Word) return false;
    if (std::find(std::begin(speak), std::end(speak), h) != std::end(speak)) return true;
    if (std::find(std::begin(between), std::end(between), h) == std::end(between)) return false;
  }
  return false;
}

// A finding without any context (a list name or unknown word alone) that
// reads as something else: a pair of capitalised names joined by a hyphen
// is a sign or criterion named after people ("Salter-Harris",
// "Cheyne-Stokes"), a name glued after "anti-" is a blood group ("anti-Kell"),
// a word before a small number or a score code is a scale ("Westley 1",
// "Tanner M2"), and a word with a digit or inner capitals is an abbreviation
// ("QTc", "HoNOS", "SpO2").
bool context_free_lookalike(const Scan& s, const Found& f) {
  const std::size_t n = s.size();
  const std::size_t i = f.first;
  // "anti-Kell", "Prader-Willi": glued after a lower-case word or an eponym.
  if (i > 0 && s.punct(i - 1, U'-') && s.glued(i) && i >= 2 && s.glued(i - 1) &&
      s.toks[i - 2].kind == TokenKind::Word &&
      (s.toks[i - 2].shape == Shape::Lower || s.has(i - 2, flag::MEDICAL)))
    return true;
  if (abbreviation_shape(s, i) || language_word(s, i) || germ_word(s, i) || record_label(s, i))
    return true;
  if (spoken_language(s, i)) return true;
  // Capitalised parts joined by hyphens at the start, not all of them first
  // names ("Jan-Willem Bakker" stays).
  if (s.punct(i + 1, U'-') && s.glued(i + 1) && s.glued(i + 2) && cap(s, i + 2)) {
    bool first_names = true;
    for (std::size_t k = i; k < n && (k == i || (s.punct(k - 1, U'-') && s.glued(k))); k += 2)
      first_names = first_names && s.has(k, flag::FIRST_NAME);
    if (!first_names) return true;
  }
  // "Murphy positief", "Tanner stadium 3", "Beck Depression Inventory": a
  // sign, test or scale named after a person.
  for (std::size_t k = i + 1; k <= f.end && k < n && !s.toks[k].newline_before; ++k) {
    if (s.word(k, word::EPONYM_TAIL)) return true;
  }
  const std::size_t e = f.end;
  if (e < n && !s.toks[e].newline_before && f.end - f.first == 1) {
    const Tok& t = s.toks[e];
    // "(Westley 1)", "Braden 12.": the number ends the phrase ("Lynn 8 voedingen" does not).
    const bool small_number = t.kind == TokenKind::Number && t.size() <= 2 &&
                              (e + 1 >= n || s.toks[e + 1].newline_before || s.punct(e + 1, U')') ||
                               s.punct(e + 1, U',') || s.punct(e + 1, U';') ||
                               (s.punct(e + 1, U'.') && !(e + 2 < n && s.glued(e + 2))));
    if (small_number || score_code(s, e)) return true;
  }
  return false;
}

// "Siemens Somatom", "Opel Zafira", "Alere Determine": a capitalised word
// right after a maker's name is the name of its product. A maker is a
// capitalised word that the lists hold as never a name and as no ordinary
// word, and that is no role, title, label, greeting, month or country
// ("Huisarts Jansen", "Bedankt Petra", "Betreft Jansen" keep their names).
bool after_maker(const Scan& s, std::size_t i) {
  if (i == 0 || s.toks[i].newline_before || !s.toks[i].space_before) return false;
  const std::size_t b = i - 1;
  constexpr Flags other = flag::TITLE | flag::ID_KEYWORD | flag::MONTH | flag::WEEKDAY |
                          flag::COUNTRY | flag::HOSPITAL_WORD | flag::CARE_WORD | flag::STOPWORD |
                          flag::TUSSEN | flag::COMMON;
  return s.toks[b].kind == TokenKind::Word && s.toks[b].shape == Shape::Capitalized &&
         s.has(b, flag::NOT_NAME) && !s.has(b, other) && !role_word(s, b) &&
         !s.word(b, word::GREETING_OPEN | word::GREETING_CLOSE | word::SIGN_LABEL);
}

// List names and unknown capitalised words: first name + surname, an
// unknown word before a list surname, an unambiguous list name alone, and
// a capitalised word in no list inside a sentence.
Match listed_or_unknown(const Scan& s, std::size_t i, const TextInfo& info) {
  const std::size_t n = s.size();
  const Tok& t = s.toks[i];
  if (!cap(s, i) || s.has(i, never_flags(s, i))) return {};
  // In English prose a capitalised word opening a sentence before a
  // lower-case word ("Will arrange", "Mother lives") is no name by itself.
  const bool english_opener = info.en(i) && (t.sentence_start || t.newline_before || i == 0) &&
                              i + 1 < n && s.toks[i + 1].kind == TokenKind::Word &&
                              s.toks[i + 1].shape == Shape::Lower;
  // "review in May", "7 March": a month of English prose.
  const bool english_month =
      info.en(i) && (s.is(i, W(U"may")) || s.is(i, W(U"march")) || s.is(i, W(U"august")));
  if (english_month) return {};
  // "Jan" away from a number is a first name, not a month.
  const Flags ambiguous = NAME_AMBIGUOUS & ~(NAME_NEVER & ~never_flags(s, i));
  const bool strong = s.has(i, NAME_LISTED) && !s.has(i, ambiguous) && t.size() >= 2 &&
                      (t.shape != Shape::Upper || t.size() >= 3) && !english_opener;
  const bool unknown = (t.flags & ~NAME_LISTED) == 0 && t.size() >= 3;
  // "gisteren belde Bakker terug": a surname of the list that is also an
  // ordinary word, capitalised inside a sentence and standing alone.
  // So is a first name that is also a word ("Ik heb Fleur gevraagd"),
  // even when a hamlet bears it.
  const Flags minor_place = s.has(i, flag::FIRST_NAME) ? 0 : flag::PLACE_MINOR;
  if (!strong && !info.en(i) && t.shape == Shape::Capitalized && !t.sentence_start &&
      !t.newline_before && t.size() >= 3 && s.has(i, flag::SURNAME | flag::FIRST_NAME) &&
      s.has(i, flag::COMMON) &&
      !s.has(i, NAME_NEVER | flag::MEDICAL | flag::PLACE | flag::STOPWORD | minor_place |
                    flag::HOSPITAL | flag::CARE_ORG) &&
      i > 0 && !cap(s, i - 1) && s.toks[i - 1].kind == TokenKind::Word && !cap(s, i + 1) &&
      !s.punct(i + 1, U'-') && !compound(s, i) && !determiner_before(s, i) &&
      !s.is(i - 1, W(U"van")) && !s.has(i - 1, flag::LOC_PREP | flag::TUSSEN) &&
      !(s.is(i - 1, W(U"t")) && s.punct(i - 2, U'\'')) &&
      !(s.is(i - 1, W(U"en")) && cap(s, i - 2))) {
    return hit(i, i + 1, 2, true);
  }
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
    if (listed_part && first_ok && !s.has(i, flag::STOPWORD)) {
      if (context_free_lookalike(s, Found{i, e, 4}) || after_maker(s, i)) return Match{{}, e};
      // A score code ends the finding as a scale ("Tanner M2"); another
      // abbreviation only ends the name ("Cambridge CB2").
      std::size_t end = i + 1;
      while (end < e && !abbreviation_shape(s, end)) ++end;
      if (end < e && score_code(s, end)) return Match{{}, e};
      return hit(i, end, 4);
    }
  }
  if (!strong && unknown && !t.sentence_start && t.shape == Shape::Capitalized && !compound(s, i) &&
      !s.punct(i - 1, U'(') && !(s.punct(i - 1, U'-') && s.glued(i))) {
    if (context_free_lookalike(s, Found{i, i + 1, 1}) || building_word(s, i) || after_maker(s, i))
      return Match{{}, i + 1};
    return hit(i, i + 1, 1);
  }
  if (strong && !compound(s, i) && (t.shape != Shape::Upper || t.size() >= 4)) {
    std::size_t end = i + 1;
    while (end + 1 < n && s.punct(end, U'-') && s.glued(end) && s.glued(end + 1) && cap(s, end + 1))
      end += 2;
    if (context_free_lookalike(s, Found{i, end, 2}) || after_maker(s, i)) return Match{{}, end};
    return hit(i, end, 2);
  }
  return {};
}

// "Van:", "Aan:", "To:", "From:" at the start of a line: the address
// fields of a letter or an e-mail.
bool header_label(const Scan& s, std::size_t i) {
  return (s.is(i, W(U"van")) || s.is(i, W(U"aan")) || s.is(i, W(U"to")) || s.is(i, W(U"from"))) &&
         (i == 0 || s.toks[i].newline_before) && s.punct(i + 1, U':');
}

// Participant lists after "Aanwezig:", "aanw:", "afwezig m.k.:", "cc:": every item
// that opens with a first name (capitalised or not, list word or unknown)
// is a name, with particles and a surname: "Aanwezig: Ricardo, Mike, Lex",
// "aanwezig: fleur (pb), sanne de wit (spv), jorien (ergo)".
void participants(const Scan& s, std::vector<Found>& found) {
  const std::size_t n = s.size();
  for (std::size_t i = s.next(0, cls::WORD); i < n; i = s.next(i + 1, cls::WORD)) {
    // Every label below is followed by a colon or by "m.k.".
    if (!s.punct(i + 1, U':') && !s.is(i + 1, W(U"m")) && !s.is(i + 1, W(U"mk"))) continue;
    if (!(s.is(i, W(U"aanwezig")) || s.is(i, W(U"afwezig")) || s.is(i, W(U"aanwezigen")) ||
          s.is(i, W(U"aanw")) || s.is(i, W(U"afw")) || s.is(i, W(U"deelnemers")) ||
          s.is(i, W(U"cc")) || s.is(i, W(U"pleegouders")) || s.is(i, W(U"present")) ||
          header_label(s, i))) {
      continue;
    }
    const bool header = header_label(s, i);
    std::size_t k = i + 1;
    // "afwezig m.k.:"
    while (k < n && k - i < 6 && !s.punct(k, U':') && !s.toks[k].newline_before &&
           s.toks[k].kind != TokenKind::Word)
      ++k;
    if (!s.punct(k, U':')) {
      if (!(s.is(k, W(U"mk")) || s.is(k, W(U"m")))) continue;
      while (k < n && k - i < 8 && !s.punct(k, U':') && !s.toks[k].newline_before) ++k;
      if (!s.punct(k, U':')) continue;
    }
    ++k;
    std::size_t item = k;
    while (item < n && !s.toks[item].newline_before) {
      std::size_t j = item;
      if (cap(s, j) && s.toks[j].shape != Shape::Upper && first_name_like(s, j) &&
          !role_word(s, j)) {
        std::size_t e = parse_name(s, j, Ctx::Strong, false);
        if (e == j) e = j + 1;
        found.push_back(Found{j, e, 3, false});
      } else if (short_first_name(s, j) && item_end(s, j + 1)) {
        found.push_back(Found{j, j + 1, 3, false});
      } else if (lower_first_name(s, j, true) &&
                 (lower_first_name(s, j, false) || item_end(s, j + 1)) &&
                 (!header || s.has(j, flag::FIRST_NAME))) {
        std::size_t p = j + 1;
        while (p < n && particle(s, p) && p - j < 4) p += particle_len(s, p);
        // "sanne de wit (spv)", "anke brouwer <...>": a surname in lower case.
        const bool surname = p < n && s.toks[p].shape == Shape::Lower &&
                             s.toks[p].kind == TokenKind::Word &&
                             (p > j + 1 || s.has(p, flag::SURNAME) || unknown_word(s, p)) &&
                             !s.has(p, NAME_NEVER | flag::STOPWORD) && !role_word(s, p) &&
                             item_end(s, p + 1) && !s.toks[p].newline_before;
        found.push_back(Found{j, surname ? p + 1 : j + 1, 3, false});
      } else if (!header) {
        // "van lier (fysio)", "de Wit", "bakker (huisarts)": particles and a
        // surname, or one word before a role in brackets.
        std::size_t p = j;
        while (p < n && particle(s, p) && p - j < 4 && !s.toks[p].newline_before)
          p += particle_len(s, p);
        if (p < n && s.toks[p].kind == TokenKind::Word && !s.toks[p].newline_before &&
            s.toks[p].shape != Shape::Upper && s.toks[p].size() >= 2 && !role_word(s, p) &&
            !s.has(p, NAME_NEVER | flag::STOPWORD | flag::MEDICAL) && !compound(s, p)) {
          const bool role_after = s.punct(p + 1, U'(') && role_word(s, p + 2);
          if ((p > j && (item_end(s, p + 1) || role_after)) || (p == j && role_after))
            found.push_back(Found{j, p + 1, 3, false});
        }
      }
      // On to the next item: past a bracket, to a comma, "en", "+" or ";".
      std::size_t q = item + 1;
      int depth = 0;
      while (q < n && !s.toks[q].newline_before) {
        if (s.punct(q, U'(')) ++depth;
        if (s.punct(q, U')') && depth > 0) --depth;
        if (depth == 0 &&
            (s.punct(q, U',') || s.punct(q, U';') || s.punct(q, U'+') || s.is(q, W(U"en")))) {
          break;
        }
        if (depth == 0 && s.punct(q, U'.') && q + 1 < n && s.toks[q + 1].sentence_start &&
            !s.has(q - 1, flag::TITLE) && !s.toks[q + 1].newline_before && cap(s, q + 1) &&
            !s.glued(q + 1)) {
          q = n;
          break;
        }
        ++q;
      }
      if (q >= n || s.toks[q].newline_before) break;
      item = q + 1;
    }
  }
}

// Around a name found: a second name or nickname in brackets ("Hendrika
// (Riek) Smit-Bosman", "J.A.M. Hagenaars (\"Jan\")", "Klaassen (Aaltje)"),
// and a listed first name joined by "en" before it ("Ria en Frans Mol").
void around_names(const Scan& s, std::vector<Found>& found) {
  const std::size_t n = s.size();
  const std::size_t count = found.size();
  const auto opening_quote = [&](std::size_t k) {
    return s.punct(k, U'"') || s.punct(k, U'\u201C') || s.punct(k, U'\'') || s.punct(k, U'\u2018');
  };
  const auto closing_quote = [&](std::size_t k) {
    return s.punct(k, U'"') || s.punct(k, U'\u201D') || s.punct(k, U'\'') || s.punct(k, U'\u2019');
  };
  for (std::size_t f = 0; f < count; ++f) {
    const std::size_t end = found[f].end;
    // 'Wilhelmus "Wim" Jansen': a nickname in quotes without a bracket.
    if (opening_quote(end) && end + 2 < n && !s.toks[end].newline_before && !s.glued(end) &&
        s.glued(end + 1) && first_name_like(s, end + 1) && closing_quote(end + 2) &&
        s.glued(end + 2)) {
      found.push_back(Found{end + 1, end + 2, 4, false});
      const std::size_t c = end + 3;
      if (c < n && !s.toks[c].newline_before && !s.toks[c].sentence_start) {
        if (std::size_t e2 = parse_name(s, c, Ctx::Strong, false); e2 > c)
          found.push_back(Found{c, e2, 4, false});
      }
    }
    // "Harry 'de Stier' van Dam": a nickname of a few words in quotes between
    // the first name and the surname.
    if (opening_quote(end) && end + 3 < n && !s.toks[end].newline_before && !s.glued(end) &&
        s.glued(end + 1)) {
      std::size_t q = end + 1;
      while (q < n && q - end <= 3 && s.toks[q].kind == TokenKind::Word &&
             (particle(s, q) || cap(s, q)) && !s.toks[q].newline_before)
        ++q;
      if (q > end + 2 && closing_quote(q) && s.glued(q) && cap(s, q - 1) && q + 1 < n &&
          !s.toks[q + 1].newline_before) {
        if (std::size_t e2 = parse_name(s, q + 1, Ctx::Strong, false); e2 > q + 1) {
          found.push_back(Found{end + 1, q, 4, false});
          found.push_back(Found{q + 1, e2, 4, false});
        }
      }
    }
    if (s.punct(end, U'(') && !s.toks[end].newline_before) {
      std::size_t k = end + 1;
      const bool quote = opening_quote(k);
      if (quote) ++k;
      // '("Pat")', '("Breda" noemen ze hem)': one capitalised word in quotes
      // in a bracket right after a name is a nickname, whatever lists hold it.
      // A quoted word of speech stays ('("Nee")', '("Help")').
      const bool nickname = quote && k + 1 < n && s.glued(k) &&
                            s.toks[k].shape == Shape::Capitalized && s.toks[k].size() >= 2 &&
                            closing_quote(k + 1) && s.glued(k + 1) && !first_name_like(s, k) &&
                            !s.has(k, flag::STOPWORD) &&
                            !(s.has(k, flag::COMMON) && !s.has(k, NAME_LISTED));
      if (nickname) found.push_back(Found{k, k + 1, 5, false});
      if (!nickname && k < n &&
          (first_name_like(s, k) || listed_first_name(s, k) || lower_first_name(s, k, true))) {
        std::size_t e = k + 1;
        while (e + 1 < n && s.punct(e, U'-') && s.glued(e) && s.glued(e + 1) &&
               first_name_like(s, e + 1))
          e += 2;
        std::size_t c = e;
        if (quote && closing_quote(c)) ++c;
        if (s.punct(c, U')')) {
          found.push_back(Found{k, e, 4, false});
          // The surname after the bracket, with its particles ("Joke
          // (Johanna) ter Horst"), also a listed surname that is a word.
          std::size_t p = c + 1;
          std::size_t e2 = parse_name(s, p, Ctx::Strong, false);
          while (e2 == c + 1 && p < n && particle(s, p) && p - c <= 4 && !s.toks[p].newline_before)
            p += particle_len(s, p);
          if (p > c + 1) e2 = parse_name(s, p, Ctx::Strong, false);
          if (e2 <= p && p < n && s.toks[p].shape == Shape::Capitalized &&
              (p > c + 1 ? surname_after_particle(s, p)
                         : s.has(p, flag::SURNAME) && !s.has(p, NAME_NEVER | flag::STOPWORD)))
            e2 = p + 1;
          if (e2 > p && !s.toks[c + 1].newline_before && !s.toks[c + 1].sentence_start)
            found.push_back(Found{p, e2, 4, false});
        }
      }
    }
    const std::size_t first = found[f].first;
    if (first >= 2 && s.is(first - 1, W(U"en")) && s.has(first - 2, flag::FIRST_NAME) &&
        first_name_like(s, first - 2) && !determiner_before(s, first - 2)) {
      found.push_back(Found{first - 2, first - 1, 3, false});
    }
    // "liefs, eline en bram": a first name in lower case joined by "en" to a
    // first name found in lower case, at the end of the item.
    if (end == first + 1 && s.toks[first].shape == Shape::Lower && s.is(end, W(U"en")) &&
        lower_first_name(s, end + 1, true) && s.has(end + 1, flag::FIRST_NAME) &&
        !s.toks[end + 1].newline_before && item_end(s, end + 2)) {
      found.push_back(Found{end + 1, end + 2, 3, true});
    }
  }
}

// Later mentions of words found as names: capitalised, or in lower case
// when no ordinary word or after "met", "naar" ... ("met bas"), with the
// particles right before them ("de Vries", "van 't Hek").
void later_mentions(const Scan& s, std::vector<Found>& found, const TextInfo& info) {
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
      if (f.weak && s.has(k, flag::COMMON | flag::MEDICAL)) continue;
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
    const bool ok = cap(s, i) || (t.shape == Shape::Lower && !info.en(i) &&
                                  !s.has(i, flag::STOPWORD | flag::MEDICAL) &&
                                  ((!s.has(i, flag::COMMON) && !dialect_position(s, i)) ||
                                   (i > 0 && person_preposition(s, i - 1)) ||
                                   (s.has(i, flag::FIRST_NAME) && finite_verb(s, i + 1) &&
                                    (t.sentence_start || s.punct(i - 1, U',')))));
    // "Will need a check", "May see him": in English an opener before a
    // word that is no past or third-person verb is a word, not the name.
    if (info.en(i) && (t.sentence_start || t.newline_before) && i + 1 < n &&
        s.toks[i + 1].kind == TokenKind::Word && s.toks[i + 1].shape == Shape::Lower &&
        !english_verb(s, i + 1))
      continue;
    // "bij de Albert Heijn": a brand that opens with a found first name
    // stays a brand here too, particles before it included.
    if (!ok || eponym_at(s, i) || brand_at(s, i, i + 1)) continue;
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
         !(t.size() <= 4 && (line_end(s, i + 1) || (t.size() == 1 && line_end(s, i + 2)))) &&
         !unknown_word(s, i) && !role_word(s, i) && !s.is(i, W(U"onderwerp")) &&
         !(s.has(i, flag::FIRST_NAME) &&
           (!s.has(i, flag::COMMON) || (s.punct(i + 1, U':') && s.glued(i + 1)) ||
            finite_verb(s, i + 1) || s.is(i + 1, W(U"en")) ||
            (i > 0 && s.toks[i - 1].kind == TokenKind::Word &&
             s.toks[i - 1].shape == Shape::Lower &&
             (!s.has(i - 1, flag::STOPWORD) || person_preposition(s, i - 1)))));
}

// A first name with the initial of the surname, as handovers keep the
// surname short: "Gerard B.", "Truus v. E.", "Kees de W.", "Henk v.d. B.".
// The end of the name found as [first, end), taken on over the particles
// and the initial with its full stop when they follow on the same line.
std::size_t surname_initial_end(const Scan& s, std::size_t first, std::size_t end) {
  if (end <= first || end >= s.size()) return end;
  // "Ans K" found without the full stop of its initial.
  if (end - 1 > first && s.toks[end - 1].size() == 1 && initial_at(s, end - 1)) return end + 1;
  const std::size_t last = end - 1;
  if (s.toks[last].shape != Shape::Capitalized) return end;
  std::size_t k = end;
  for (int parts = 0; parts < 3 && k < s.size() && !s.toks[k].newline_before; ++parts) {
    // A capital letter is the initial itself ("Kees D.", not a particle "d").
    if (particle(s, k) && s.toks[k].shape == Shape::Lower) {
      k += particle_len(s, k);
      if (s.punct(k, U'.') && s.glued(k)) ++k;  // "v.", "d."
      continue;
    }
    // "v.", "v.d.", "vd.": particles shortened to their letters.
    const bool letters = s.toks[k].shape == Shape::Lower && short_particle(s, k);
    if (!letters || !s.punct(k + 1, U'.') || !s.glued(k + 1)) break;
    k += 2;
  }
  if (k >= s.size() || s.toks[k].newline_before || s.toks[k].size() != 1 || !initial_at(s, k))
    return end;
  // "Jan B.V.", "Kees A.B. de Wit": more initials are no surname initial.
  if (s.glued(k + 2) && s.toks[k + 2].kind == TokenKind::Word) return end;
  return k + 2;
}

}  // namespace

void find_names(Scan& s) {
  std::vector<Found> found;
  const TextInfo info{s};
  for (std::size_t i = s.next(0, cls::WORD); i < s.size(); i = s.next(i + 1, cls::WORD)) {
    if (s.stop_requested()) return;
    if (lower_case_skip(s, i)) continue;
    Match m = with_context(s, i, info);
    if (m.found.end == 0) m = lower_case_name(s, i);
    if (m.found.end == 0) m = first_name(s, i, info);
    if (m.found.end == 0) m = listed_or_unknown(s, i, info);
    if (m.found.end == 0) {
      // A rule that read a look-alike moves the scan past it.
      if (m.next > i + 1) i = m.next - 1;
      continue;
    }
    add_span(s, found, m.found);
    i = m.next - 1;
  }
  participants(s, found);
  around_names(s, found);
  later_mentions(s, found, info);
  const Places places(s);
  for (Found f : found) {
    f.end = surname_initial_end(s, f.first, f.end);
    const std::size_t first = leading_particles(s, f.first);
    if (!places.yields(s, f, first) && !brand_at(s, f.first, f.end))
      s.add_tokens(first, f.end - 1, Tag::Persoon, f.priority);
  }
}

}  // namespace deid
