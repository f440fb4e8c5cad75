// Tests of one word in its context for the person-name detector; see
// name_words.h.
#include "deid/name_words.h"

#include <algorithm>
#include <array>
#include <string>
#include <unordered_set>
#include <vector>

namespace deid {

bool abbreviated_initial(const Scan& s, std::size_t i) {
  const std::u32string_view v = s.tok_text(i);
  return (v == U"Th" || v == U"Chr" || v == U"Joh" || v == U"Ch" || v == U"Ph" || v == U"Fr" ||
          v == U"Wm" || v == U"Jac" || v == U"Corn" || v == U"Gerr" || v == U"Hendr" ||
          v == U"Mich");
}

bool core_particle(const Scan& s, std::size_t i) {
  if (s.punct(i, U'\'')) return particle(s, i);
  static constexpr std::uint64_t core[] = {W(U"van"), W(U"de"), W(U"der"), W(U"den"), W(U"ter"),
                                           W(U"ten"), W(U"te"), W(U"la"),  W(U"le"),  W(U"du"),
                                           W(U"da"),  W(U"di"), W(U"von"), W(U"el"),  W(U"ait")};
  return particle(s, i) &&
         std::find(std::begin(core), std::end(core), s.toks[i].hash) != std::end(core);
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

bool eponym_head(const Scan& s, std::size_t i) {
  static constexpr std::uint64_t heads[] = {
      W(U"ziekte"),   W(U"syndroom"),    W(U"morbus"),        W(U"parese"),    W(U"verlamming"),
      W(U"teken"),    W(U"fenomeen"),    W(U"reflex"),        W(U"manoeuvre"), W(U"methode"),
      W(U"test"),     W(U"proef"),       W(U"classificatie"), W(U"schaal"),    W(U"score"),
      W(U"criteria"), W(U"contractuur"), W(U"fractuur"),      W(U"cyste"),     W(U"aandoening"),
      W(U"dementie"), W(U"tumor"),       W(U"lymfoom"),       W(U"sarcoom"),   W(U"disease"),
      W(U"type"),     W(U"stadium"),     W(U"klassieke"),     W(U"variant")};
  return i < s.size() &&
         std::find(std::begin(heads), std::end(heads), s.toks[i].hash) != std::end(heads);
}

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
  for (std::u32string_view e : {U"isch", U"ische", U"aans", U"aanse"}) {
    if (f.ends_with(e)) return true;
  }
  // "Eritrese", "Congolees", "Chinese"; not the first name "Therese".
  return v.size() >= 7 && (f.ends_with(U"ese") || f.ends_with(U"ees")) &&
         !f.ends_with(U"therese") && !f.ends_with(U"terese");
}

bool germ_word(const Scan& s, std::size_t i) {
  const std::u32string_view v = s.tok_text(i);
  const char32_t last = v.empty() ? U' ' : v.back();
  if (last == U's' || last == U'i' || last == U'r') {
    const std::u32string_view f = s.folded(i);
    for (std::u32string_view e :
         {U"coccus", U"cocci", U"bacter", U"monas", U"oides", U"myces", U"virus", U"bacillus"}) {
      if (f.size() > e.size() + 2 && f.ends_with(e)) return true;
    }
  } else if (last == U'm' && v.size() > 11 && v.ends_with(U"bacterium")) {
    return true;
  }
  // A genus before its species in Latin: "Staphylococcus aureus", "Clostridioides difficile".
  if (i + 1 >= s.size() || s.toks[i + 1].kind != TokenKind::Word ||
      s.toks[i + 1].shape != Shape::Lower)
    return false;
  const std::u32string_view g = s.tok_text(i + 1);
  if (g == U"coli") return true;  // "Escherichia coli"
  if (!unknown_word(s, i + 1)) return false;
  for (std::u32string_view e : {U"us", U"um", U"ae", U"ii", U"ensis", U"ile", U"icus", U"ica",
                                U"ella", U"genes", U"osa", U"ans", U"alis", U"ilis", U"idis"}) {
    if (g.size() > e.size() + 2 && g.ends_with(e)) return true;
  }
  return false;
}

bool medical_word(const Scan& s, std::size_t i) {
  if (s.is(i + 1, W(U"van")) && cap(s, i + 2)) return true;
  static constexpr std::u32string_view endings[] = {
      U"itis", U"ose", U"oom", U"pathie", U"emie", U"algie", U"ectomie", U"plegie", U"parese",
      U"trofie", U"plasie", U"cele", U"atie", U"ografie", U"oscopie", U"isme",
      // Latin and Romance words of reports: "Trombolyse", "Irregulaire",
      // "Distale", "Fluxus", "Axilla".
      U"lyse", U"aire", U"tale", U"xus", U"illa", U"tieve"};
  const std::u32string_view folded = s.folded(i);
  for (std::u32string_view e : endings) {
    if (folded.size() > e.size() + 2 &&
        std::u32string_view(folded).substr(folded.size() - e.size()) == e)
      return true;
  }
  return false;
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
  const std::u32string_view f = s.folded(i);
  for (std::u32string_view e : {U"school", U"college", U"lyceum", U"kliniek", U"centrum",
                                U"praktijk", U"stichting", U"poli", U"ziekenhuis", U"gasthuis"}) {
    if (f.size() > e.size() + 2 && f.ends_with(e)) return true;
  }
  return false;
}

bool possessive_after(const Scan& s, std::size_t i) {
  return s.punct(i + 1, U'\'') && s.glued(i + 1) && s.is(i + 2, W(U"s")) && s.glued(i + 2) &&
         !(i + 3 < s.size() && s.glued(i + 3) && s.toks[i + 3].is_alnum());
}

bool person_preposition(const Scan& s, std::size_t i) {
  static constexpr std::uint64_t words[] = {
      W(U"met"), W(U"naar"),  W(U"aan"),   W(U"bij"),     W(U"door"),   W(U"voor"),  W(U"en"),
      W(U"of"),  W(U"samen"), W(U"tegen"), W(U"volgens"), W(U"namens"), W(U"zonder")};
  return i < s.size() && s.toks[i].shape == Shape::Lower &&
         std::find(std::begin(words), std::end(words), s.toks[i].hash) != std::end(words);
}

namespace {

// Role and label words after which a capitalised word is a name.
constexpr std::uint64_t ROLES[] = {
    W(U"huisarts"), W(U"arts"), W(U"collega"), W(U"verpleegkundige"), W(U"verzorgende"),
    W(U"psychiater"), W(U"psycholoog"), W(U"casemanager"), W(U"behandelaar"), W(U"mentor"),
    W(U"fysiotherapeut"), W(U"ergotherapeut"), W(U"specialist"), W(U"internist"), W(U"cardioloog"),
    W(U"neuroloog"), W(U"geriater"), W(U"logopedist"), W(U"diëtist"), W(U"begeleider"),
    W(U"begeleidster"), W(U"wijkverpleegkundige"), W(U"stagiaire"), W(U"student"), W(U"buurvrouw"),
    W(U"buurman"), W(U"vriend"), W(U"vriendin"), W(U"kleinzoon"), W(U"kleindochter"),
    W(U"schoonzoon"), W(U"schoondochter"), W(U"neef"), W(U"nicht"), W(U"tante"), W(U"oom"),
    W(U"zwager"), W(U"schoonzus"), W(U"contactpersoon"), W(U"naam"), W(U"achternaam"),
    W(U"voornaam"), W(U"voornamen"), W(U"roepnaam"), W(U"door"), W(U"aan"), W(U"cc"),
    W(U"apotheker"), W(U"chirurg"), W(U"uroloog"), W(U"longarts"), W(U"kinderarts"), W(U"oogarts"),
    W(U"tandarts"), W(U"verloskundige"), W(U"orthopeed"), W(U"dermatoloog"), W(U"gynaecoloog"),
    W(U"anesthesist"), W(U"radioloog"), W(U"assistent"), W(U"praktijkondersteuner"), W(U"poh"),
    W(U"poh-ggz"), W(U"spv"), W(U"bewindvoerder"), W(U"mantelzorger"), W(U"cliënt"), W(U"client"),
    W(U"patiënt"), W(U"patient"), W(U"zus"), W(U"broer"), W(U"zoon"), W(U"dochter"), W(U"partner"),
    W(U"echtgenoot"), W(U"echtgenote"), W(U"vader"), W(U"moeder"), W(U"man"), W(U"vrouw"),
    W(U"opa"), W(U"oma"), W(U"kind"), W(U"medewerker"), W(U"medewerkster"), W(U"dochters"),
    W(U"zonen"), W(U"ouders"), W(U"gesproken"), W(U"gebeld"), W(U"overleg"), W(U"betreft"),
    W(U"verwijzer"), W(U"aanwezig"), W(U"evv"), W(U"evv-er"), W(U"cliënte"), W(U"bezoek"),
    W(U"teamleider"),
    // care and youth-care roles, school, sports and minutes
    W(U"wijkagent"), W(U"jeugdbeschermer"), W(U"gezinsvoogd"), W(U"gezinscoach"),
    W(U"jongerencoach"), W(U"coach"), W(U"trainer"), W(U"trainers"), W(U"juf"), W(U"meester"),
    W(U"leerkracht"), W(U"mentrix"), W(U"wondconsulent"), W(U"wondverpleegkundige"), W(U"vpk"),
    W(U"wijkvpk"), W(U"pb"), W(U"aios"), W(U"anios"), W(U"coassistent"), W(U"pleegmoeder"),
    W(U"pleegvader"), W(U"pleegouders"), W(U"pleegzorgbegeleider"), W(U"ouderenadviseur"),
    W(U"ervaringsdeskundige"), W(U"maatschappelijk"), W(U"notulist"), W(U"notulen"),
    W(U"voorzitter"), W(U"melder"), W(U"afwezig"), W(U"aanwezigen"), W(U"buurjongen"),
    W(U"buurmeisje"), W(U"vriendje"), W(U"vriendinnetje"), W(U"zoontje"), W(U"dochtertje"),
    W(U"broertje"), W(U"zusje"), W(U"stiefvader"), W(U"stiefmoeder"), W(U"schoonmoeder"),
    W(U"schoonvader"), W(U"kleinkind"), W(U"achterkleinkind"), W(U"zwagerin"), W(U"nichtje"),
    W(U"neefje"), W(U"mama"), W(U"papa"), W(U"mams"), W(U"cl"), W(U"pt"), W(U"husband"), W(U"wife"),
    W(U"son"), W(U"daughter"), W(U"brother"), W(U"sister"), W(U"consultant"), W(U"registrar"),
    W(U"familie"), W(U"gezin"), W(U"pleeggezin"), W(U"fysio"), W(U"physio"), W(U"fam"),
    W(U"echtpaar"),
    // more care, youth-care and family roles
    W(U"woonbegeleider"), W(U"zorgcoördinator"), W(U"regiebehandelaar"), W(U"hoofdbehandelaar"),
    W(U"sociotherapeut"), W(U"klantmanager"), W(U"consulent"), W(U"jobcoach"),
    W(U"trajectbegeleider"), W(U"kraamverzorgende"), W(U"doktersassistente"), W(U"assistente"),
    W(U"triagist"), W(U"orthopedagoog"), W(U"jeugdverpleegkundige"), W(U"jeugdarts"),
    W(U"reclasseringswerker"), W(U"advocaat"), W(U"stagiair"), W(U"vrijwilliger"), W(U"buddy"),
    W(U"maatje"), W(U"overbuurvrouw"), W(U"overbuurman"), W(U"ex"), W(U"ex-partner"),
    W(U"verloofde"), W(U"stiefzoon"), W(U"stiefdochter"), W(U"pleegzoon"), W(U"pleegdochter"),
    W(U"pleegkind"), W(U"halfbroer"), W(U"halfzus"), W(U"tweelingzus"), W(U"tweelingbroer"),
    W(U"achterkleinzoon"), W(U"achterkleindochter"), W(U"huisgenoot"), W(U"medebewoner"),
    W(U"medebewoonster"), W(U"medecliënt"), W(U"medepatiënt"), W(U"pastor"), W(U"imam"), W(U"ergo"),
    W(U"diëtiste"), W(U"podotherapeut"), W(U"dagbestedingsbegeleider"), W(U"pa"), W(U"tolk")};

// A bit per hash bucket of ROLES: most words fail this test and skip the
// set lookup.
constexpr std::size_t ROLE_BITS = 1024;
constexpr std::size_t role_bucket(std::uint64_t hash) { return (hash >> 17) % ROLE_BITS; }
constexpr std::array<std::uint64_t, ROLE_BITS / 64> ROLE_FILTER = [] {
  std::array<std::uint64_t, ROLE_BITS / 64> bits{};
  for (std::uint64_t h : ROLES) bits[role_bucket(h) / 64] |= 1ULL << (role_bucket(h) % 64);
  return bits;
}();

}  // namespace

bool role_word(const Scan& s, std::size_t i) {
  if (i >= s.size() || s.toks[i].kind != TokenKind::Word) return false;
  // The letters of a postcode: "6266 PT Edam", "1234 CL".
  if (s.toks[i].shape == Shape::Upper && i > 0 && s.toks[i - 1].kind == TokenKind::Number)
    return false;
  if (s.has(i, flag::PERSON_WORD)) return true;
  const std::uint64_t h = s.toks[i].hash;
  if (!(ROLE_FILTER[role_bucket(h) / 64] & (1ULL << (role_bucket(h) % 64)))) return false;
  static const std::unordered_set<std::uint64_t> set(std::begin(ROLES), std::end(ROLES));
  return set.contains(h);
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
  // "HoNOS", "RhD": a capital after lower case in a short word ("McKay", "DeVries" are longer
  // or open with a name prefix).
  const bool name_prefix = v.starts_with(U"Mc") || v.starts_with(U"Mac") || v.starts_with(U"De") ||
                           v.starts_with(U"Le") || v.starts_with(U"La") || v.starts_with(U"Di") ||
                           v.starts_with(U"Van") || v.starts_with(U"O");
  return inner_capital && !name_prefix && v.size() <= 6;
}

bool finite_verb(const Scan& s, std::size_t i) {
  if (i >= s.size() || s.toks[i].kind != TokenKind::Word || s.toks[i].shape != Shape::Lower ||
      s.toks[i].newline_before) {
    return false;
  }
  return verb_form(s, i, true);
}

bool irregular_verb(const Scan& s, std::size_t i) {
  static constexpr std::uint64_t forms[] = {
      W(U"is"),     W(U"was"),     W(U"had"),    W(U"heeft"),  W(U"wil"),     W(U"kan"),
      W(U"kon"),    W(U"werd"),    W(U"zal"),    W(U"zou"),    W(U"mag"),     W(U"kwam"),
      W(U"kwamen"), W(U"ging"),    W(U"gingen"), W(U"zei"),    W(U"zag"),     W(U"at"),
      W(U"nam"),    W(U"gaf"),     W(U"vond"),   W(U"bleef"),  W(U"lag"),     W(U"zat"),
      W(U"stond"),  W(U"sliep"),   W(U"liep"),   W(U"viel"),   W(U"hielp"),   W(U"vroeg"),
      W(U"kreeg"),  W(U"schreef"), W(U"bleek"),  W(U"sprak"),  W(U"las"),     W(U"trok"),
      W(U"waren"),  W(U"hadden"),  W(U"zijn"),   W(U"komen"),  W(U"gaan"),    W(U"hebben"),
      W(U"willen"), W(U"zaten"),   W(U"lagen"),  W(U"zagen"),  W(U"spraken"), W(U"belden"),
      W(U"deed"),   W(U"deden"),   W(U"wist"),   W(U"bracht"), W(U"dacht"),   W(U"zocht"),
      W(U"kocht"),  W(U"mocht"),   W(U"moest"),  W(U"ligt"),   W(U"zit"),     W(U"doet"),
      W(U"wordt"),  W(U"begon"),   W(U"droeg"),  W(U"hield"),  W(U"hing"),    W(U"liet"),
      W(U"reed"),   W(U"riep"),    W(U"sloeg"),  W(U"stierf"), W(U"vloog"),   W(U"won"),
      W(U"zweeg"),  W(U"bood"),    W(U"koos"),   W(U"wees"),   W(U"gaat"),    W(U"komt"),
      W(U"staat"),  W(U"ziet"),    W(U"zegt"),   W(U"weet"),   W(U"moet")};
  return i < s.size() &&
         std::find(std::begin(forms), std::end(forms), s.toks[i].hash) != std::end(forms);
}

bool verb_form(const Scan& s, std::size_t i, bool present) {
  if (irregular_verb(s, i)) return true;
  // Third person present ("belt", "komt") and weak past ("belde", "wilde", "praatten").
  if (!s.has(i, flag::COMMON) || s.has(i, flag::STOPWORD)) return false;
  const std::u32string_view v = s.folded(i);
  if (present && v.size() >= 3 && v.back() == U't') return true;
  // Not an adjective in -ende or -ste ("wisselende", "laatste").
  return v.size() >= 4 && (v.ends_with(U"de") || v.ends_with(U"te")) && !v.ends_with(U"ende") &&
         !v.ends_with(U"ste");
}

bool participle(const Scan& s, std::size_t i) {
  if (i >= s.size() || s.toks[i].kind != TokenKind::Word || s.toks[i].shape != Shape::Lower ||
      s.toks[i].newline_before || !s.has(i, flag::COMMON) || s.has(i, flag::STOPWORD)) {
    return false;
  }
  const std::u32string_view v = s.folded(i);
  if (v.size() >= 6 && (v.starts_with(U"ge") || v.starts_with(U"ter") || v.starts_with(U"in")) &&
      (v.back() == U'd' || v.back() == U't'))
    return true;
  // Strong participles: "gemeten", "gegeven", "gekomen".
  if (v.size() >= 7 && v.starts_with(U"ge") && v.ends_with(U"en")) return true;
  return v == U"gesproken" || v == U"gezien" || v == U"teruggebeld" || v == U"ingelicht";
}

bool determiner_before(const Scan& s, std::size_t i) {
  if (i == 0) return false;
  // Not "dat" or "die": before a name they are conjunctions ("zei dat Kees komt").
  static constexpr std::uint64_t words[] = {
      W(U"de"),   W(U"het"),  W(U"een"),  W(U"deze"), W(U"dit"), W(U"geen"), W(U"zijn"),
      W(U"haar"), W(U"mijn"), W(U"onze"), W(U"the"),  W(U"a"),   W(U"elke"), W(U"welke")};
  return std::find(std::begin(words), std::end(words), s.toks[i - 1].hash) != std::end(words);
}

bool lower_first_name(const Scan& s, std::size_t i, bool common_ok) {
  if (i >= s.size() || s.toks[i].kind != TokenKind::Word || s.toks[i].shape != Shape::Lower ||
      s.toks[i].size() < 3 ||
      (s.text[s.toks[i].start] >= U'0' && s.text[s.toks[i].start] <= U'9')) {
    return false;
  }
  if (s.has(i, NAME_NEVER | flag::STOPWORD | flag::MEDICAL | flag::TUSSEN | flag::PLACE |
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

bool staff_initials_word(const Scan& s, std::size_t i) {
  if (i >= s.size() || s.toks[i].kind != TokenKind::Word || s.toks[i].size() < 2 ||
      s.toks[i].size() > 5 || s.toks[i].shape == Shape::Lower)
    return false;
  const std::u32string_view v = s.tok_text(i);
  const auto upper = [](char32_t c) { return (c >= U'A' && c <= U'Z'); };
  if (s.toks[i].shape == Shape::Upper) {
    return v.size() >= 2 && v.size() <= 3 && upper(v[0]) &&
           !s.has(i, NAME_NEVER | flag::MEDICAL | flag::STOPWORD | flag::PLACE | flag::COUNTRY);
  }
  // "JvH", "KdR", "TvdL", "PvD": capitals around the initials of particles.
  if (v.size() < 3 || v.size() > 5 || !upper(v.front()) || !upper(v.back())) return false;
  const std::u32string_view mid = v.substr(1, v.size() - 2);
  return mid == U"v" || mid == U"d" || mid == U"vd" || mid == U"t" || mid == U"vt" || mid == U"dl";
}

std::size_t dotted_initials(const Scan& s, std::size_t i) {
  // "A.v.d.M.", "J.v.d.Berg": capital initials with particle initials between.
  if (s.toks[i].size() != 1 || !initial_at(s, i)) return i;
  std::size_t k = i + 2;
  std::size_t particles = 0;
  while (k + 1 < s.size() && s.glued(k) && s.punct(k + 1, U'.') && s.glued(k + 1) &&
         (s.is(k, W(U"v")) || s.is(k, W(U"d")) || s.is(k, W(U"t")) || s.is(k, W(U"vd")))) {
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

std::vector<bool> english_tokens(const Scan& s) {
  static constexpr std::uint64_t en[] = {
      W(U"the"),  W(U"and"),  W(U"of"),     W(U"with"), W(U"his"),   W(U"she"),  W(U"he"),
      W(U"they"), W(U"you"),  W(U"your"),   W(U"for"),  W(U"to"),    W(U"from"), W(U"has"),
      W(U"have"), W(U"will"), W(U"would"),  W(U"this"), W(U"that"),  W(U"are"),  W(U"were"),
      W(U"been"), W(U"not"),  W(U"on"),     W(U"at"),   W(U"by"),    W(U"it"),   W(U"our"),
      W(U"my"),   W(U"her"),  W(U"please"), W(U"dear"), W(U"which"), W(U"there")};
  static constexpr std::uint64_t nl[] = {
      W(U"de"),   W(U"het"),   W(U"een"),   W(U"en"),   W(U"van"),  W(U"met"),  W(U"op"),
      W(U"niet"), W(U"dat"),   W(U"die"),   W(U"voor"), W(U"naar"), W(U"zijn"), W(U"ook"),
      W(U"bij"),  W(U"heeft"), W(U"wordt"), W(U"ze"),   W(U"hij"),  W(U"zij"),  W(U"er")};
  // A bit per hash bucket of both lists: most words skip the list searches.
  constexpr std::size_t BITS = 4096;
  static constexpr std::array<std::uint64_t, BITS / 64> filter = [] {
    std::array<std::uint64_t, BITS / 64> bits{};
    for (std::uint64_t h : en) bits[((h >> 11) % BITS) / 64] |= 1ULL << ((h >> 11) % 64);
    for (std::uint64_t h : nl) bits[((h >> 11) % BITS) / 64] |= 1ULL << ((h >> 11) % 64);
    return bits;
  }();
  const std::size_t n = s.size();
  std::vector<bool> out(n, false);
  // Blocks of text between blank lines: a file may hold notes in both languages.
  const auto blank_line_before = [&](std::size_t i) {
    if (i == 0 || !s.toks[i].newline_before) return false;
    const std::u32string_view gap =
        s.text.substr(s.toks[i - 1].end, s.toks[i].start - s.toks[i - 1].end);
    return std::count(gap.begin(), gap.end(), U'\n') >= 2;
  };
  std::size_t english = 0, dutch = 0, all_english = 0, all_dutch = 0;
  std::size_t block = 0;
  std::vector<std::pair<std::size_t, std::size_t>> blocks;  // [start, end) of English blocks
  const auto close = [&](std::size_t end) {
    if (english >= 3 && english > dutch) blocks.emplace_back(block, end);
    all_english += english;
    all_dutch += dutch;
    english = dutch = 0;
    block = end;
  };
  for (std::size_t i = s.next(0, cls::WORD); i < n; i = s.next(i + 1, cls::WORD)) {
    if (blank_line_before(i)) close(i);
    const Tok& t = s.toks[i];
    if (t.size() > 6 || t.shape == Shape::Upper ||
        !(filter[((t.hash >> 11) % BITS) / 64] & (1ULL << ((t.hash >> 11) % 64))))
      continue;
    const std::uint64_t h = t.hash;
    if (std::find(std::begin(nl), std::end(nl), h) != std::end(nl)) {
      ++dutch;
    } else if (std::find(std::begin(en), std::end(en), h) != std::end(en)) {
      ++english;
    }
  }
  close(n);
  // A text in English as a whole is English in its short blocks too.
  if (all_english >= 4 && all_english > all_dutch) {
    std::fill(out.begin(), out.end(), true);
    return out;
  }
  for (const auto& [a, b] : blocks)
    std::fill(out.begin() + static_cast<std::ptrdiff_t>(a),
              out.begin() + static_cast<std::ptrdiff_t>(b), true);
  return out;
}

}  // namespace deid
