// Institutions: hospitals (ziekenhuis) and care organisations
// (zorginstelling).
//
// Found from the lists of hospital and care organisations (a one-word entry
// that is also an ordinary word, a name or a place needs an institution word
// or "het"/"in"/"naar"/"bij" before it), and from institution words with a
// proper name after or before them: "ziekenhuis Rivierenland", "Maasstad
// Ziekenhuis", "Erasmus MC", "UMC Utrecht", "Verpleeghuis De Linde",
// "Huisartsenpraktijk Jansen". An institution word without a proper name
// ("het ziekenhuis", "de huisartsenpraktijk") is no finding; departments
// and teams are not institutions, nor are national bodies, insurers and
// registers ("Veilig Thuis", "CIZ", "Zilveren Kruis"; national_body_len).
#include <algorithm>
#include <array>
#include <initializer_list>
#include <string_view>

#include "deid/detectors.h"

namespace deid {

namespace {

constexpr Flags NOT_PART = flag::NOT_NAME | flag::MONTH | flag::WEEKDAY | flag::TITLE |
                           flag::STOPWORD | flag::MEDICAL | flag::ID_KEYWORD;

bool article(const Scan& s, std::size_t i) {
  return s.is(i, W(U"de")) || s.is(i, W(U"het")) || s.is(i, W(U"den")) ||
         (s.punct(i, U'\'') && s.is(i + 1, W(U"t")) && s.glued(i + 1));
}

// Tokens taken by the article at i ("'t" is two).
std::size_t article_len(const Scan& s, std::size_t i) { return s.punct(i, U'\'') ? 2 : 1; }

// A proper-name word inside an institution name.
bool proper(const Scan& s, std::size_t i, bool first) {
  if (i >= s.size()) return false;
  const Tok& t = s.toks[i];
  if (t.kind != TokenKind::Word || t.newline_before) return false;
  if (t.shape != Shape::Capitalized && t.shape != Shape::Upper && t.shape != Shape::Mixed)
    return false;
  if (!first && t.sentence_start) return false;
  return !s.has(i, NOT_PART) || s.has(i, flag::HOSPITAL | flag::CARE_ORG);
}

Tag tag_of(const Scan& s, std::size_t keyword) {
  return s.has(keyword, flag::HOSPITAL_WORD) ? Tag::Ziekenhuis : Tag::Zorginstelling;
}

// A team word that names its kind: a compound of six letters or more before
// "team" ("Hersenletselteam", "ouderenteam") or "team" glued to a word by a
// hyphen ("GGZ-team", "FACT-team"). Such teams are named after their area or
// number. The plain "team" and "Sociaal Team" are read in keyword.
bool team_compound(const Scan& s, std::size_t i) {
  const Tok& t = s.toks[i];
  if (t.size() == 4)
    return s.is(i, W(U"team")) && i > 1 && s.punct(i - 1, U'-') && s.glued(i - 1) && s.glued(i) &&
           s.toks[i - 2].kind == TokenKind::Word && !s.toks[i - 1].newline_before;
  if (t.size() < 10 || s.text[t.end - 1] != U'm') return false;
  return s.folded(i).ends_with(U"team");
}

bool keyword(const Scan& s, std::size_t i) {
  if (s.toks[i].kind != TokenKind::Word) return false;
  if (s.has(i, flag::HOSPITAL_WORD | flag::CARE_WORD)) {
    // English practices and centres only capitalised after a capitalised
    // word: "Abbeygate Medical Practice", not "Good practice", "After Surgery".
    if (s.is(i, W(U"practice")) || s.is(i, W(U"centre")) || s.is(i, W(U"surgery")))
      return s.toks[i].shape == Shape::Capitalized && i > 0 && !s.toks[i].newline_before &&
             s.toks[i - 1].kind == TokenKind::Word && s.toks[i - 1].shape == Shape::Capitalized &&
             !s.toks[i - 1].sentence_start;
    return true;
  }
  // A home named with a capitalised article: "woning De Wielewaal",
  // "Logboek woning Het Palet"; not "de woning de hele dag", nor a home of
  // the organisation just named ("Zozijn, woning Het Palet"), a department.
  if (s.is(i, W(U"woning")))
    return i + 2 < s.size() && article(s, i + 1) && !s.toks[i + 1].newline_before &&
           (s.toks[i + 1].shape == Shape::Capitalized || s.punct(i + 1, U'\'')) &&
           !(i > 1 && s.punct(i - 1, U',') && s.has(i - 2, flag::CARE_ORG | flag::HOSPITAL));
  // A team named by its kind in one word or with a hyphen: "GGZ-team Oost",
  // "FACT-team Noord", "Hersenletselteam Zeeland", "ouderenteam 2".
  if (team_compound(s, i)) return true;
  // "Sociaal Team Culemborg", "Beschermd Wonen Drenthe-Zuid", "begeleid
  // wonen 't Anker"
  return i > 0 && !s.toks[i].newline_before &&
         ((s.is(i, W(U"team")) && s.is(i - 1, W(U"sociaal"))) ||
          (s.is(i, W(U"wonen")) && (s.is(i - 1, W(U"beschermd")) || s.is(i - 1, W(U"begeleid")))));
}

// Exercise and therapy methods named after a person, not a practice:
// "Oefentherapie Cesar", "oefentherapie Mensendieck".
bool method_word(const Scan& s, std::size_t i) {
  return s.is(i, W(U"cesar")) || s.is(i, W(U"mensendieck"));
}

// Words that end the name of a report, shift or heading ("Matchingsverslag",
// "Nachtdienst", "Incidentmelding"): such a word opening a line is no name.
bool heading_word(std::u32string_view folded) {
  static constexpr std::u32string_view endings[] = {
      U"verslag",    U"rapport",    U"rapportage", U"overleg", U"melding", U"dienst",
      U"bespreking", U"overdracht", U"gesprek",    U"brief",   U"notitie", U"verwijzing"};
  for (std::u32string_view e : endings) {
    if (folded.size() >= e.size() && folded.substr(folded.size() - e.size()) == e) return true;
  }
  return false;
}

// A team named by its number: "wijkteam 3", "FACT-team 2 neemt over",
// "Jeugdteam 4:". The number at k has one or two digits and ends the phrase
// (a line end, a mark, a function word, a verb or a capital follows), so
// that counts stay out ("wijkteam 3 keer gebeld"). One past the end, or i + 1.
std::size_t team_number(const Scan& s, std::size_t i, std::size_t k) {
  if (k >= s.size() || s.toks[k].kind != TokenKind::Number || s.toks[k].size() > 2 ||
      s.toks[k].newline_before || !s.folded(i).ends_with(U"team"))
    return i + 1;
  const std::size_t e = k + 1;
  const bool ends = e >= s.size() || s.toks[e].newline_before || s.punct(e, U',') ||
                    s.punct(e, U':') || s.punct(e, U';') || s.punct(e, U')') || s.punct(e, U'(') ||
                    (s.punct(e, U'.') && (e + 1 >= s.size() || !s.glued(e + 1))) ||
                    s.word(e, word::NL_FUNCTION | word::IRREGULAR_VERB) ||
                    (s.toks[e].kind == TokenKind::Word && s.toks[e].shape != Shape::Lower);
  return ends ? e : i + 1;
}

// A preposition of place and a lower-case "het" before token i, where only
// a building or organisation fits: "naar het mst", "in het umcg", "uit het
// jbz".
bool building_frame(const Scan& s, std::size_t i) {
  if (i < 2 || s.toks[i].newline_before || !s.is(i - 1, W(U"het")) ||
      s.toks[i - 1].shape != Shape::Lower)
    return false;
  const std::size_t p = i - 2;
  return s.is(p, W(U"in")) || s.is(p, W(U"naar")) || s.is(p, W(U"uit")) || s.is(p, W(U"bij")) ||
         s.is(p, W(U"vanuit")) || s.is(p, W(U"via"));
}

// A site or district glued to a name by a hyphen: "OLVG-West", "Buurtzorg
// Gorinchem-Zuid". The tokens it adds after `end` (2), or 0.
std::size_t hyphen_site(const Scan& s, std::size_t end) {
  const std::size_t h = end + 1;
  return s.punct(h, U'-') && s.glued(h) && s.glued(h + 1) && s.trait(h + 1, trait::CAP) &&
                 s.word(h + 1, word::COMPASS)
             ? 2
             : 0;
}

// Name after a keyword at i: "[De|Het] Proper [Proper...]". One past the end, or i + 1.
std::size_t name_after(const Scan& s, std::size_t i) {
  std::size_t k = i + 1;
  if (k < s.size() && s.toks[k].newline_before) return i + 1;
  if (article(s, k) && proper(s, k + article_len(s, k), false)) k += article_len(s, k);
  // "St. Jans", "Sint Anna"; "Sint-Michielsgestel" is one place.
  if ((s.is(k, W(U"st")) || s.is(k, W(U"sint"))) && !s.punct(k + 1, U'-')) {
    if (s.punct(k + 1, U'.')) ++k;
    ++k;
  }
  // A region word before the area: "GGD regio Utrecht", "Thuiszorg regio
  // Twente".
  if (s.is(k, W(U"regio")) && s.toks[k].shape == Shape::Lower && !s.toks[k].newline_before &&
      proper(s, k + 1, false)) {
    // The region ends the name; a district after it is a place of its own
    // ("GGD regio Utrecht Vathorst").
    if (const std::size_t len = s.longest(k + 1, flag::PLACE, flag::PREFIX_PLACE, 8); len > 0)
      return k + 1 + len;
    ++k;
  }
  std::size_t e = k;
  // A practice named after its doctor: "Huisartsenpraktijk Van der Berg",
  // "apotheek van Dijk" (lower-case particles only before no place).
  if (s.has(k, flag::TUSSEN) && !article(s, k) && !s.toks[k].newline_before) {
    std::size_t j = k;
    while (j < s.size() && j - k < 3 && s.has(j, flag::TUSSEN) && !s.toks[j].newline_before) ++j;
    if (j > k && proper(s, j, false) && !keyword(s, j) &&
        (s.toks[k].shape == Shape::Capitalized ||
         (s.toks[j].shape == Shape::Capitalized && !s.has(j, flag::PLACE) &&
          national_body_len(s, j) == 0)))
      e = j;
  }
  for (;;) {
    if (e < s.size() && s.toks[e].newline_before) break;  // a name ends with its line
    // A listed place of several words or with a hyphen: "Huisartsengroep
    // Nieuw-Buinen", "Medisch Centrum Ouderkerk aan de Amstel".
    const std::size_t place_len = e < s.size() && e - k < 5 && !s.toks[e].newline_before &&
                                          s.toks[e].shape != Shape::Lower &&
                                          !s.toks[e].sentence_start
                                      ? s.longest(e, flag::PLACE, flag::PREFIX_PLACE, 8)
                                      : 0;
    if (place_len > 1) {
      e += place_len;
    } else if (e < s.size() && e - k < 5 && proper(s, e, false) && !method_word(s, e)) {
      ++e;
    } else if (e > k && e - k < 4 && s.punct(e, U'&') && s.has(e + 1, flag::TUSSEN) &&
               s.toks[e + 1].shape == Shape::Capitalized && !s.toks[e + 1].newline_before) {
      // A partner with particles: "Huisartsen Smit & De Boer", "Bakker & Van Os".
      std::size_t j = e + 1;
      while (j < s.size() && j - e < 4 && s.has(j, flag::TUSSEN) && !s.toks[j].newline_before) ++j;
      if (!proper(s, j, false)) break;
      e = j + 1;
    } else if ((e > k && e - k < 4 && (s.is(e, W(U"en")) || s.punct(e, U'&')) &&
                proper(s, e + 1, false) && !keyword(s, e + 1) && !s.toks[e + 1].sentence_start) ||
               (e > k && s.punct(e, U'-') && s.glued(e) && s.glued(e + 1) && e + 1 < s.size() &&
                s.toks[e + 1].kind == TokenKind::Word && s.toks[e + 1].shape != Shape::Lower)) {
      // "Pleegzorg Gooi en Vecht", "Huisartsen Bakker & Van Os"; a hyphenated part:
      // "Huisartsenpraktijk Chouikha-Meer"
      e += 2;
    } else if (e > k && e - k < 4 && article(s, e) && s.toks[e].shape == Shape::Capitalized &&
               proper(s, e + article_len(s, e), false)) {
      e += article_len(s, e);  // "Medisch Centrum De Linde"
    } else {
      break;
    }
  }
  if (e == k) return team_number(s, i, k);
  // "Medisch Centrum Leeuwarden": keyword + "Centrum" + place.
  return e;
}

// English determiners before a hospital word ("The hospital", "His clinic").
bool determiner(const Scan& s, std::size_t i) {
  static constexpr std::uint64_t words[] = {W(U"the"),  W(U"a"),     W(U"an"),  W(U"this"),
                                            W(U"his"),  W(U"her"),   W(U"our"), W(U"my"),
                                            W(U"your"), W(U"their"), W(U"its"), W(U"that")};
  for (std::uint64_t w : words) {
    if (s.is(i, w)) return true;
  }
  return false;
}

// Start of a name before a keyword at i: "Maasstad Ziekenhuis", "Erasmus MC".
std::size_t name_before(const Scan& s, std::size_t i) {
  std::size_t k = i;
  // An English genitive before the kind word: "Guy's Hospital", "Queen
  // Silvia Children's Hospital".
  if (k >= 3 && s.is(k - 1, W(U"s")) && s.punct(k - 2, U'\'') && s.glued(k - 1) && s.glued(k - 2) &&
      proper(s, k - 3, true) && s.toks[i].shape == Shape::Capitalized)
    k -= 2;
  // ... and after a name ending in "s": "St Thomas' Hospital".
  else if (k >= 2 && s.punct(k - 1, U'\'') && s.glued(k - 1) && !s.glued(k) &&
           proper(s, k - 2, true) && s.folded(k - 2).ends_with(U"s") &&
           s.toks[i].shape == Shape::Capitalized)
    k -= 1;
  const std::size_t top = k;
  while (k > 0 && top - k < 3 && !s.toks[k].newline_before && proper(s, k - 1, true) &&
         !keyword(s, k - 1) && !determiner(s, k - 1)) {
    --k;
    if (s.toks[k].sentence_start) break;
  }
  // "St. Jans Gasthuis"
  if (k >= 2 && k < i && s.punct(k - 1, U'.') && (s.is(k - 2, W(U"st")) || s.is(k - 2, W(U"sint"))))
    k -= 2;
  // "Verpleeg- en verzorgingshuis"
  if (k == i && k >= 3 && s.is(k - 1, W(U"en")) && s.punct(k - 2, U'-') && s.glued(k - 2)) k -= 3;
  // One ordinary word opening a line or sentence is a heading or shift, not a
  // name: "Verwijzing GGZ", "Nachtdienst Kliniek 2 Oost".
  if (k + 1 == i && s.toks[k].sentence_start &&
      (s.has(k, flag::COMMON) || heading_word(s.folded(k))) &&
      !s.has(k, flag::HOSPITAL | flag::CARE_ORG | flag::PLACE))
    k = i;
  // "Leger des Heils Jeugdbescherming": the words before belong to another
  // name, joined by a lower-case particle.
  if (k < i && k > 1 && (s.is(k - 1, W(U"des")) || s.is(k - 1, W(U"der"))) &&
      s.toks[k - 1].shape == Shape::Lower)
    k = i;
  return k;
}

// Finite verbs by which a note says what a provider did or does.
bool provider_verb(const Scan& s, std::size_t k) {
  static constexpr std::uint64_t verbs[] = {
      W(U"belde"),    W(U"belt"),   W(U"komt"),    W(U"kwam"),      W(U"meldt"),
      W(U"meldde"),   W(U"levert"), W(U"leverde"), W(U"stuurt"),    W(U"stuurde"),
      W(U"mailde"),   W(U"mailt"),  W(U"geeft"),   W(U"gaf"),       W(U"start"),
      W(U"startte"),  W(U"neemt"),  W(U"nam"),     W(U"heeft"),     W(U"had"),
      W(U"verzorgt"), W(U"regelt"), W(U"regelde"), W(U"adviseert"), W(U"adviseerde"),
      W(U"gaat"),     W(U"ging"),   W(U"wil"),     W(U"kan"),       W(U"zal"),
      W(U"zegt"),     W(U"zei"),    W(U"stopt"),   W(U"stopte"),    W(U"biedt"),
      W(U"bood")};
  return k < s.size() && !s.toks[k].newline_before &&
         std::find(std::begin(verbs), std::end(verbs), s.toks[k].hash) != std::end(verbs);
}

// Words before a listed organisation that make an ambiguous entry one:
// "naar Laurens", "Verslag Mondriaan", "Wijkverpleging Amaris", and the
// organisation after a name at the end of a signature line ("P. Jansen, Arkin").
bool org_context(const Scan& s, std::size_t i, std::size_t last) {
  static constexpr std::uint64_t before[] = {W(U"in"),
                                             W(U"naar"),
                                             W(U"van"),
                                             W(U"via"),
                                             W(U"door"),
                                             W(U"aanmelding"),
                                             W(U"uit"),
                                             W(U"bij"),
                                             W(U"vanuit"),
                                             W(U"verslag"),
                                             W(U"intake"),
                                             W(U"intakeformulier"),
                                             W(U"wijkverpleging"),
                                             W(U"werkzaam"),
                                             W(U"thuiszorg"),
                                             W(U"wijkverpleegkundige"),
                                             W(U"evv"),
                                             W(U"begeleider"),
                                             W(U"medewerker"),
                                             W(U"rapportage"),
                                             W(U"incidentmelding"),
                                             W(U"opname"),
                                             W(U"overdracht")};
  if (last + 1 < s.size() && keyword(s, last + 1)) return true;
  // The site after the name ("Karakter Enschede", "Prisma Biezenmortel").
  if (last + 1 < s.size() && !s.toks[last + 1].newline_before &&
      s.toks[last + 1].shape == Shape::Capitalized && s.has(last + 1, flag::PLACE) &&
      !s.has(last + 1, flag::STOPWORD) && !s.toks[last + 1].sentence_start)
    return true;
  // One of a row of organisations ("Yulius, Indigo", "Novadic-Kentron/Cello").
  const auto listed = [&](std::size_t k) {
    if (k >= s.size() || s.toks[k].newline_before) return false;
    if (k > 1 && s.punct(k - 1, U'-'))  // "Novadic-Kentron"
      return s.has(k - 2, flag::HOSPITAL | flag::CARE_ORG | flag::PREFIX_INSTITUTION);
    return s.has(k, flag::HOSPITAL | flag::CARE_ORG);
  };
  const auto joint = [&](std::size_t k) { return s.punct(k, U',') || s.punct(k, U'/'); };
  if ((i > 1 && joint(i - 1) && listed(i - 2) && !s.toks[i].newline_before) ||
      (last + 2 < s.size() && joint(last + 1) && listed(last + 2)))
    return true;
  // A capitalised provider as the subject of what it did ("Buurtzorg
  // belde", "Cordaan komt 3x per dag"): a finite verb of contact or care
  // follows.
  if (s.toks[i].shape == Shape::Capitalized && provider_verb(s, last + 1)) return true;
  if (i == 0) return false;
  if (article(s, i - 1) || (i > 1 && article(s, i - 2) && s.punct(i - 2, U'\''))) return true;
  if (std::find(std::begin(before), std::end(before), s.toks[i - 1].hash) != std::end(before))
    return true;
  const bool line_end =
      last + 1 >= s.size() || s.toks[last + 1].newline_before || s.punct(last + 1, U')');
  // The whole value of a field ("Cc: Parnassia", "Verwijzer: Koraal").
  if (s.punct(i - 1, U':') && !s.toks[i].newline_before && (line_end || s.punct(last + 1, U',')))
    return true;
  return s.punct(i - 1, U',') && line_end;
}

// A name that ends in "groep" or "zorg" ("Zonnehuisgroep", "Laurens Zorg")
// carries its region as part of the name; after a brand name a place is the
// site and stays a place ("Emergis Middelburg", "Karakter Enschede").
bool group_name(const Scan& s, std::size_t i) {
  const std::u32string_view w = s.folded(i);
  return w.ends_with(U"groep") || w.ends_with(U"zorg");
}

// A word that continues a listed organisation's name: "Zorg", "Groep",
// "WoonZorg", a place ("Zonnehuisgroep Vlaardingen").
// A place after a hospital names its site and stays a place of its own
// ("Alrijne Ziekenhuis Leiderdorp", "St Jansdal Lelystad").
bool org_tail(const Scan& s, std::size_t i, bool hospital) {
  const Tok& t = s.toks[i];
  if (t.kind != TokenKind::Word || (t.shape != Shape::Capitalized && t.shape != Shape::Mixed))
    return false;
  return (s.has(i, flag::PLACE) && !hospital && group_name(s, i - 1)) || s.is(i, W(U"zorg")) ||
         s.is(i, W(U"groep")) || s.is(i, W(U"woonzorg")) || s.is(i, W(U"thuiszorg")) ||
         s.is(i, W(U"welzijn")) || s.is(i, W(U"wijkverpleging")) || s.is(i, W(U"jeugd"));
}

// Endings of Dutch names of care homes and their buildings ("Rozenhof",
// "Klaverweide", "Essenburgh", "Meerwijck").
bool home_ending(std::u32string_view word) {
  static constexpr std::u32string_view endings[] = {
      U"hof",   U"hove",   U"weide",  U"burg",    U"burgh",  U"borg",  U"borgh",
      U"stede", U"oord",   U"hage",   U"heem",    U"hoeve",  U"wijck", U"horst",
      U"hiem",  U"state",  U"staete", U"gaarde",  U"gaerde", U"veste", U"hoven",
      U"lande", U"waarde", U"zathe",  U"warande", U"bron",   U"linde", U"hof"};
  if (word.size() < 6) return false;
  for (std::u32string_view e : endings) {
    if (word.size() > e.size() + 2 && word.substr(word.size() - e.size()) == e) return true;
  }
  return false;
}

bool care_stay_word(const Scan& s, std::size_t k);

// A care home named without its kind word after "in", "naar", "vanuit",
// "voor": "Ontslag naar De Klaverweide", "Revalidatie volgt in Rozenhof".
// With a capitalised article any proper name that is no place qualifies;
// without one only a name with a care-home ending. One past the end, or i.
std::size_t home_without_kind(const Scan& s, std::size_t i) {
  if (i == 0 || s.toks[i].newline_before || (s.toks[i].sentence_start && !s.punct(i - 1, U':')))
    return i;
  std::size_t p = i - 1;
  // "locatie Den Ooiman", "Locatie: De Wingerd"
  const bool site =
      s.is(p, W(U"locatie")) || (s.punct(p, U':') && p > 0 && s.is(p - 1, W(U"locatie")));
  // "locatie Klein Gulpen", "locatie Oud Bussem": a capitalised adjective
  // before a name, a place's name included, names the site; a listed place
  // of both words ("Oud Gastel") stays a place.
  if (site && s.toks[i].shape == Shape::Capitalized && s.has(i, flag::NOT_NAME | flag::COMMON) &&
      !s.has(i, flag::STOPWORD) && s.longest(i, flag::PLACE, flag::PREFIX_PLACE) < 2 &&
      i + 1 < s.size() && !s.toks[i + 1].newline_before && s.toks[i + 1].kind == TokenKind::Word &&
      s.toks[i + 1].shape == Shape::Capitalized && !keyword(s, i + 1) &&
      !s.has(i + 1, flag::STOPWORD | flag::MONTH | flag::WEEKDAY | flag::TITLE | flag::MEDICAL))
    return i + 2;
  if (site && !s.has(i, flag::PLACE) && !article(s, i)) {
    // "locatie Kortland": up to two proper words, no place, no bare compass
    // point ("locatie Noord").
    std::size_t e = i;
    while (e < s.size() && e - i < 2 && proper(s, e, e == i) && !s.has(e, flag::PLACE) &&
           !keyword(s, e))
      ++e;
    const bool compass = e == i + 1 && (s.is(i, W(U"noord")) || s.is(i, W(U"zuid")) ||
                                        s.is(i, W(U"oost")) || s.is(i, W(U"west")));
    return compass ? i : e;
  }
  // "woont op De Wingerd", "Op De Klaproos was het onrustig": people live
  // and work "op" a home; only with a capitalised article, and not before a
  // surname or first name ("wachten op De Jong").
  // Care is given "bij" a home too, after a word of care: "logeeropvang bij
  // De Twaalf Hoven", "dagbesteding bij De Schakel"; "bij De Jong" stays a
  // person.
  const bool care_bij = s.is(p, W(U"bij")) && s.toks[p].shape == Shape::Lower && p > 0 &&
                        (s.has(p - 1, flag::CARE_WORD) || care_stay_word(s, p - 1));
  const bool on_home = (s.is(p, W(U"op")) || care_bij) &&
                       (s.toks[p].shape == Shape::Lower || s.toks[p].sentence_start) &&
                       article(s, i) && s.toks[i].shape == Shape::Capitalized &&
                       !s.has(i + 1, flag::SURNAME | flag::FIRST_NAME | flag::NOT_NAME);
  if (site && !s.has(i, flag::PLACE) && article(s, i)) {
    p = i;  // only the form with an article below
  } else if (!on_home && (!(s.is(p, W(U"in")) || s.is(p, W(U"naar")) || s.is(p, W(U"vanuit")) ||
                            s.is(p, W(U"voor"))) ||
                          s.toks[p].shape != Shape::Lower)) {
    return i;
  }
  if (s.longest(i, flag::PLACE, flag::PREFIX_PLACE) > 0) return i;
  if (article(s, i) && (s.toks[i].shape == Shape::Capitalized || p == i)) {
    const std::size_t k = i + article_len(s, i);
    std::size_t e = k;
    while (e < s.size() && e - k < 3 && proper(s, e, false) && !s.has(e, flag::PLACE) &&
           !keyword(s, e))
      ++e;
    return e > k ? e : i;
  }
  const Tok& t = s.toks[i];
  if (t.kind != TokenKind::Word || t.shape != Shape::Capitalized ||
      s.has(i, flag::PLACE | NOT_PART | flag::FIRST_NAME)) {
    return i;
  }
  return home_ending(s.folded(i)) ? i + 1 : i;
}

// One capitalised word that joins a proper name to a hospital word
// ("Valeriuskliniek", "Antoniusziekenhuis", "Lukasgasthuis"): no word of
// the dictionary ("Dagkliniek", "Kinderziekenhuis") and not opening a
// sentence, where a capital says nothing.
bool named_clinic(const Scan& s, std::size_t i) {
  const Tok& t = s.toks[i];
  if (t.kind != TokenKind::Word || t.shape != Shape::Capitalized || t.sentence_start ||
      t.newline_before ||
      s.has(i,
            flag::COMMON | NOT_PART | flag::HOSPITAL | flag::CARE_ORG | flag::PLACE | flag::STREET))
    return false;
  const std::u32string_view w = s.folded(i);
  static constexpr std::u32string_view endings[] = {U"kliniek", U"ziekenhuis", U"gasthuis"};
  for (std::u32string_view e : endings) {
    if (w.size() >= e.size() + 4 && w.ends_with(e)) {
      // A genitive s or a Latin ending joins a name: "Valerius-", "Maartens-".
      const char32_t last = w[w.size() - e.size() - 1];
      return last == U's' || last == U'a' || last == U'o';
    }
  }
  return false;
}

// One capitalised word that joins a proper name to "zorg", "groep" or
// "stichting" ("Allerzorg", "Vivaldigroep", "Pompestichting"): no word of
// the dictionary ("Mantelzorg", "Doelgroep"), no name or place, not opening
// a sentence.
bool named_provider_word(const Scan& s, std::size_t i) {
  const Tok& t = s.toks[i];
  if (t.kind != TokenKind::Word || t.size() < 8 || t.sentence_start || t.newline_before ||
      (t.shape != Shape::Capitalized && t.shape != Shape::Mixed) ||
      s.has(i, flag::COMMON | NOT_PART | flag::HOSPITAL | flag::CARE_ORG | flag::PLACE |
                   flag::STREET | flag::FIRST_NAME | flag::SURNAME | flag::CARE_WORD))
    return false;
  const std::u32string_view w = s.folded(i);
  static constexpr std::u32string_view endings[] = {U"zorg", U"groep", U"stichting"};
  for (std::u32string_view e : endings) {
    if (w.size() >= e.size() + 4 && w.ends_with(e)) return true;
  }
  return false;
}

// The organisation in a signature line that sets it apart from the
// writer's function with a bar: "Sociaal werker | WIJ Groningen",
// "Wijkverpleegkundige | Zorggroep Oost". One past its end, or i.
std::size_t signature_organisation(const Scan& s, std::size_t i) {
  if (i < 2 || !s.punct(i - 1, U'|') || s.toks[i].newline_before || s.toks[i - 1].newline_before)
    return i;
  static constexpr std::u32string_view roles[] = {
      U"werker",    U"kundige",    U"begeleider", U"manager",    U"coach",    U"arts",
      U"loog",      U"iater",      U"consulent",  U"ordinator",  U"adviseur", U"medewerker",
      U"therapeut", U"specialist", U"assistent",  U"behandelaar"};
  bool role = false;
  for (std::size_t k = i - 1; k-- > 0 && i - k < 6;) {
    if (s.toks[k].kind == TokenKind::Word) {
      const std::u32string_view w = s.folded(k);
      for (std::u32string_view r : roles) role = role || w.ends_with(r);
    }
    if (s.toks[k].newline_before) break;
  }
  if (!role) return i;
  std::size_t e = i;
  while (e < s.size() && e - i < 5 && !s.toks[e].newline_before &&
         s.toks[e].kind == TokenKind::Word &&
         (s.toks[e].shape != Shape::Lower || (e > i && s.has(e, flag::TUSSEN))))
    ++e;
  // A place alone stays a place; a national body stays unnamed.
  if (e == i || s.longest(i, flag::PLACE, flag::PREFIX_PLACE, 8) == e - i ||
      national_body_len(s, i) > 0)
    return i;
  return e;
}

// Notes written in lower case throughout name a team or provider by its
// kind word and area, both in lower case ("wijkteam almere-haven", "ggd
// zeeland"): a listed place that is no ordinary word after a lower-case kind
// word. A pharmacy of a place names the place. One past the end, or i.
std::size_t lower_place_after(const Scan& s, std::size_t i) {
  if (s.toks[i].shape != Shape::Lower || s.is(i, W(U"apotheek")) || i + 1 >= s.size() ||
      s.toks[i + 1].newline_before || s.toks[i + 1].shape != Shape::Lower)
    return i;
  const std::size_t len = s.longest(i + 1, flag::PLACE, flag::PREFIX_PLACE, 8);
  if (len == 0 || (len == 1 && s.has(i + 1, flag::COMMON | flag::STOPWORD | flag::FIRST_NAME)))
    return i;
  std::size_t e = i + 1 + len;
  // A district after a hyphen: "almere-haven", "utrecht-oost".
  if (s.punct(e, U'-') && s.glued(e) && s.glued(e + 1) && e + 1 < s.size() &&
      s.toks[e + 1].kind == TokenKind::Word && s.toks[e + 1].shape == Shape::Lower)
    e += 2;
  return e;
}

// The key of a word sequence, as the lookup table forms it.
struct Body {
  std::size_t words;
  std::uint64_t first;  // hash of the first word
  std::uint64_t key;
};
consteval Body body(std::initializer_list<std::u32string_view> words) {
  Body b{0, 0, 0};
  for (std::u32string_view w : words) {
    b.key = b.words == 0 ? hash_word(w) : hash_extend(b.key, hash_word(w));
    if (b.words == 0) b.first = b.key;
    ++b.words;
  }
  return b;
}

// National bodies, registers, insurers and national help lines: they give
// care or money to all, so naming them identifies no one.
constexpr Body NATIONAL_BODIES[] = {
    body({U"leger", U"des", U"heils"}),
    body({U"veilig", U"thuis"}),
    body({U"raad", U"voor", U"de", U"kinderbescherming"}),
    body({U"openbaar", U"ministerie"}),
    body({U"dienst", U"toeslagen"}),
    body({U"reclassering", U"nederland"}),
    body({U"zorginstituut", U"nederland"}),
    body({U"nederlandse", U"zorgautoriteit"}),
    body({U"zilveren", U"kruis"}),
    body({U"zorg", U"en", U"zekerheid"}),
    body({U"de", U"friesland"}),
    body({U"de", U"kindertelefoon"}),
    body({U"ciz"}),
    body({U"uwv"}),
    body({U"svb"}),
    body({U"cak"}),
    body({U"coa"}),
    body({U"ind"}),
    body({U"duo"}),
    body({U"nza"}),
    body({U"igj"}),
    body({U"rivm"}),
    body({U"belastingdienst"}),
    body({U"cz"}),
    body({U"vgz"}),
    body({U"menzis"}),
    body({U"dsw"}),
    body({U"ohra"}),
    body({U"onvz"}),
    body({U"fbto"}),
    body({U"achmea"}),
    body({U"interpolis"}),
    body({U"valys"}),
    body({U"cruks"}),
    body({U"sanquin"}),
};

// One bit per first word (by the low six bits of its hash): most words
// open no national body and are answered by one test.
// A bit per bucket of first-word hashes: nearly every word fails this test
// before the list is read.
constexpr std::size_t FIRST_BITS = 4096;
constexpr std::size_t first_bucket(std::uint64_t hash) { return (hash >> 20) % FIRST_BITS; }
consteval std::array<std::uint64_t, FIRST_BITS / 64> first_word_bits() {
  std::array<std::uint64_t, FIRST_BITS / 64> bits{};
  for (const Body& b : NATIONAL_BODIES)
    bits[first_bucket(b.first) / 64] |= std::uint64_t{1} << (first_bucket(b.first) % 64);
  return bits;
}

// Length of the region after a national body at i that has regional
// offices ("Veilig Thuis Haaglanden", "Leger des Heils Amsterdam"), or 0.
std::size_t regional_office(const Scan& s, std::size_t i, std::size_t body_len) {
  if (!(s.is(i, W(U"veilig")) || s.is(i, W(U"leger")))) return 0;
  const std::size_t p = i + body_len;
  if (p >= s.size() || s.toks[p].newline_before || s.toks[p].kind != TokenKind::Word ||
      s.toks[p].shape == Shape::Lower)
    return 0;
  return s.longest(p, flag::PLACE, flag::PREFIX_PLACE, 8);
}

}  // namespace

std::size_t national_body_len(const Scan& s, std::size_t i) {
  static constexpr std::array<std::uint64_t, FIRST_BITS / 64> FIRST = first_word_bits();
  if (i >= s.size() || s.toks[i].kind != TokenKind::Word) return 0;
  const std::size_t bucket = first_bucket(s.toks[i].hash);
  if (!(FIRST[bucket / 64] & (std::uint64_t{1} << (bucket % 64)))) return 0;
  std::size_t best = 0;
  std::uint64_t key = s.toks[i].hash;
  for (std::size_t len = 1; len <= 4 && i + len <= s.size(); ++len) {
    const std::size_t k = i + len - 1;
    if (len > 1) {
      if (s.toks[k].kind != TokenKind::Word || s.toks[k].newline_before) break;
      key = hash_extend(key, s.toks[k].hash);
    }
    for (const Body& b : NATIONAL_BODIES) {
      if (b.words == len && b.first == s.toks[i].hash && b.key == key) best = len;
    }
  }
  return best;
}

namespace {

// A home, group or neighbourhood named in lower case in the heading of a
// note written in lower case: "mdo de hazelaar afd 3b", "overdracht
// woongroep de parel, avond", "dagbesteding de smederij – uitje",
// "nachtdienst de weide: rustig". A word of a meeting, shift or group opens
// the line (after at most two other words), the article and one word follow,
// and the heading goes on with a break: the line end, a mark, a number, a
// weekday or a ward word ("mdo de volgende keer" is a sentence). After
// "wijk" the name is a place (`place`). One past the end, or i.
std::size_t heading_site(const Scan& s, std::size_t i, bool& place) {
  const std::size_t n = s.size();
  if (i == 0 || i + 1 >= n || !(s.is(i, W(U"de")) || s.is(i, W(U"het"))) ||
      s.toks[i].newline_before)
    return i;
  const std::size_t p = i - 1;
  if (s.toks[p].kind != TokenKind::Word || s.toks[p].shape != Shape::Lower) return i;
  static constexpr std::uint64_t setting[] = {
      W(U"mdo"),       W(U"overdracht"),    W(U"nachtdienst"),     W(U"avonddienst"),
      W(U"dagdienst"), W(U"ochtenddienst"), W(U"dagbesteding"),    W(U"woongroep"),
      W(U"wijk"),      W(U"huiskamer"),     W(U"dagrapportage"),   W(U"rapportage"),
      W(U"logboek"),   W(U"teamoverleg"),   W(U"bewonersoverleg"), W(U"groep")};
  if (std::find(std::begin(setting), std::end(setting), s.toks[p].hash) == std::end(setting))
    return i;
  // The setting word opens the line, or follows one or two words there.
  std::size_t k = p;
  while (k > 0 && p - k < 2 && !s.toks[k].newline_before) --k;
  if (!(k == 0 || s.toks[k].newline_before)) return i;
  const std::size_t w = i + 1;
  const Tok& t = s.toks[w];
  if (t.kind != TokenKind::Word || t.shape != Shape::Lower || t.size() < 3 || t.newline_before ||
      s.has(w, flag::STOPWORD | flag::MEDICAL | flag::PERSON_WORD | flag::MONTH | flag::WEEKDAY |
                   flag::TITLE | flag::TUSSEN) ||
      s.word(w, word::DETERMINER | word::NL_FUNCTION | word::ROLE))
    return i;
  static constexpr std::uint64_t times[] = {W(U"dag"),     W(U"nacht"),  W(U"avond"),
                                            W(U"ochtend"), W(U"middag"), W(U"week"),
                                            W(U"keer"),    W(U"dienst"), W(U"groep")};
  if (std::find(std::begin(times), std::end(times), t.hash) != std::end(times)) return i;
  std::size_t e = w + 1;
  // "de sint-maartenshof"
  while (e + 1 < n && s.punct(e, U'-') && s.glued(e) && s.glued(e + 1) &&
         s.toks[e + 1].kind == TokenKind::Word)
    e += 2;
  const bool breaks = e >= n || s.toks[e].newline_before || s.punct(e, U',') || s.punct(e, U':') ||
                      s.punct(e, U';') || s.punct(e, U'(') || s.punct(e, U'/') ||
                      s.punct(e, U'-') || s.punct(e, U'\u2013') || s.trait(e, trait::DIGIT_FIRST) ||
                      s.has(e, flag::WEEKDAY) || s.is(e, W(U"afd")) || s.is(e, W(U"afdeling")) ||
                      s.is(e, W(U"unit")) || s.is(e, W(U"week"));
  if (!breaks) return i;
  place = s.is(p, W(U"wijk"));
  return e;
}

// A kind word that names a place of care with a name of its own: a house,
// centre, practice, clinic, post, team or pharmacy ("verpleeghuis",
// "gezondheidscentrum", "huisartsenpraktijk", "wijkteam"), not a service
// ("thuiszorg", "ggz", "dagbesteding"), which is named after its provider.
bool named_kind(const Scan& s, std::size_t i) {
  if (team_compound(s, i) || s.is(i, W(U"team"))) return true;
  static constexpr std::u32string_view endings[] = {
      U"huis",   U"centrum",  U"praktijk", U"kliniek",       U"hospice",   U"boerderij",
      U"post",   U"apotheek", U"team",     U"fysiotherapie", U"groep",     U"complex",
      U"centra", U"woonvorm", U"hotel",    U"laboratorium",  U"logeerhuis"};
  const std::u32string_view w = s.folded(i);
  return std::any_of(std::begin(endings), std::end(endings),
                     [&](std::u32string_view e) { return w.ends_with(e); });
}

// Notes typed in lower case name a team or home after its kind word in lower
// case too: a compass point ("wijkteam oost", "ggz-team zuid") or an article
// and one word that ends the phrase ("zorgcentrum de linde,", "fysiotherapie
// de brink)", "verpleeghuis het anker in zeist"). Words of time and
// function words are no names ("huisartsenpraktijk de komende week"). One
// past the end, or i.
std::size_t lower_kind_name(const Scan& s, std::size_t i) {
  const std::size_t n = s.size();
  if (i + 1 >= n || s.toks[i + 1].newline_before || s.toks[i + 1].shape != Shape::Lower ||
      !keyword(s, i) || !named_kind(s, i))
    return i;
  if (s.word(i + 1, word::COMPASS)) return i + 2 + hyphen_site(s, i + 1);
  if (!article(s, i + 1)) return i;
  // A heading names the home alone ("overdracht woongroep de parel, avond").
  if (bool place = false; heading_site(s, i + 1, place) != i + 1) return i;
  const std::size_t w = i + 1 + article_len(s, i + 1);
  if (w >= n || s.toks[w].newline_before) return i;
  const Tok& t = s.toks[w];
  if (t.kind != TokenKind::Word || t.shape != Shape::Lower || t.size() < 3 ||
      s.has(w, flag::STOPWORD | flag::MEDICAL | flag::PERSON_WORD | flag::MONTH | flag::WEEKDAY |
                   flag::TITLE | flag::TUSSEN | flag::HOSPITAL_WORD | flag::CARE_WORD) ||
      s.word(w, word::DETERMINER | word::NL_FUNCTION | word::ROLE))
    return i;
  static constexpr std::uint64_t times[] = {W(U"dag"),    W(U"nacht"), W(U"avond"), W(U"ochtend"),
                                            W(U"middag"), W(U"week"),  W(U"keer"),  W(U"dienst"),
                                            W(U"rest"),   W(U"tijd"),  W(U"zorg"),  W(U"afdeling")};
  if (std::find(std::begin(times), std::end(times), t.hash) != std::end(times)) return i;
  // "naar het verpleeghuis het zwaarst": a superlative after "het".
  if (s.is(i + 1, W(U"het")) && (s.folded(w).ends_with(U"st") || s.folded(w).ends_with(U"ste")))
    return i;
  std::size_t e = w + 1;
  // "de sint-jozef"
  while (e + 1 < n && s.punct(e, U'-') && s.glued(e) && s.glued(e + 1) &&
         s.toks[e + 1].kind == TokenKind::Word)
    e += 2;
  const bool ends = e >= n || s.toks[e].newline_before || s.punct(e, U',') || s.punct(e, U'.') ||
                    s.punct(e, U':') || s.punct(e, U';') || s.punct(e, U'(') || s.punct(e, U')') ||
                    s.punct(e, U'/') || s.punct(e, U'\u2013') || s.is(e, W(U"in")) ||
                    s.is(e, W(U"te")) || s.is(e, W(U"aan"));
  return ends ? e : i;
}

// Most words are in lower case, and a lower-case word opens a finding of the
// loop below only as a listed organisation, a kind word (keyword) or an
// article after "locatie" (home_without_kind); every other rule there needs
// a capital. A rule that opens at a lower-case word adds its test here.
bool lower_case_may_open(const Scan& s, std::size_t i) {
  return s.has(i, flag::PREFIX_INSTITUTION | flag::HOSPITAL | flag::CARE_ORG | flag::HOSPITAL_WORD |
                      flag::CARE_WORD) ||
         s.is(i, W(U"woning")) || s.is(i, W(U"team")) || s.is(i, W(U"wonen")) ||
         team_compound(s, i) ||
         ((s.is(i, W(U"de")) || s.is(i, W(U"het"))) && i > 0 &&
          s.toks[i - 1].shape == Shape::Lower) ||
         (i > 0 && (s.is(i - 1, W(U"locatie")) ||
                    (s.punct(i - 1, U':') && i > 1 && s.is(i - 2, W(U"locatie")))));
}

// A word of admission, stay or discharge and a preposition before token i
// ("revalidatie in", "ontslag naar", "opgenomen in", "terug uit"): the
// care provider of that stay follows. Words that as often lead to a person
// ("verwezen naar", "bij") are left out.
bool care_stay_before(const Scan& s, std::size_t i) {
  if (i < 2 || s.toks[i].newline_before ||
      !(s.is(i - 1, W(U"in")) || s.is(i - 1, W(U"naar")) || s.is(i - 1, W(U"uit"))))
    return false;
  return care_stay_word(s, i - 2);
}

// A word of admission, stay or discharge at k ("opname", "ontslag",
// "logeeropvang", "terug").
bool care_stay_word(const Scan& s, std::size_t k) {
  static constexpr std::uint64_t words[] = {
      W(U"opgenomen"),     W(U"opname"),       W(U"revalidatie"),    W(U"revalideert"),
      W(U"revalideren"),   W(U"ontslag"),      W(U"ontslagen"),      W(U"overgeplaatst"),
      W(U"overplaatsing"), W(U"dagbesteding"), W(U"logeeropvang"),   W(U"kortverblijf"),
      W(U"crisisopvang"),  W(U"respijtzorg"),  W(U"teruggeplaatst"), W(U"geplaatst"),
      W(U"plaatsing"),     W(U"verblijf"),     W(U"terug")};
  return std::find(std::begin(words), std::end(words), s.toks[k].hash) != std::end(words);
}

// A name after a word of stay ("revalidatie in Zuiderhout", "ontslag naar
// De Schutse", "opname in Het Baken"): one capitalised word that is no
// word, place, first name or street, or an article and one or two such
// words. One past its end, or i.
std::size_t stay_provider(const Scan& s, std::size_t i) {
  const Tok& t = s.toks[i];
  if (t.shape != Shape::Capitalized || !care_stay_before(s, i)) return i;
  // Homes and clinics share their names with streets and hamlets of the
  // gazetteers ("Beekdal", "Zuiderhout"); after a word of stay such a name
  // is the provider unless it ends like a street ("Kerkstraat").
  auto street_like = [&](std::size_t k) {
    if (!s.has(k, flag::STREET | flag::PLACE_MINOR)) return false;
    static constexpr std::u32string_view endings[] = {U"straat", U"weg",   U"laan",   U"plein",
                                                      U"gracht", U"kade",  U"singel", U"steeg",
                                                      U"pad",    U"dreef", U"dijk",   U"markt"};
    const std::u32string_view w = s.folded(k);
    return std::any_of(std::begin(endings), std::end(endings),
                       [&](std::u32string_view e) { return w.ends_with(e); });
  };
  auto unknown = [&](std::size_t k) {
    return k < s.size() && !s.toks[k].newline_before && s.toks[k].kind == TokenKind::Word &&
           s.toks[k].shape == Shape::Capitalized &&
           !s.has(k, flag::COMMON | flag::STOPWORD | flag::PLACE | flag::COUNTRY | flag::MONTH |
                         flag::WEEKDAY | flag::MEDICAL | flag::FIRST_NAME | flag::TITLE |
                         flag::NOT_NAME | flag::HOSPITAL | flag::CARE_ORG | flag::HOSPITAL_WORD |
                         flag::CARE_WORD | flag::PREFIX_INSTITUTION) &&
           !street_like(k);
  };
  std::size_t e = i;
  if (article(s, i) && !s.punct(i, U'\'')) {
    if (!unknown(i + 1)) return i;
    e = unknown(i + 2) ? i + 3 : i + 2;
  } else if (unknown(i)) {
    e = i + 1;
  }
  // A longer name goes on: the rules for names with a kind word read it.
  if (e < s.size() && !s.toks[e].newline_before && s.toks[e].shape == Shape::Capitalized) return i;
  return e;
}

}  // namespace

void find_institutions(Scan& s) {
  const std::size_t n = s.size();
  constexpr std::uint16_t MAY_START = cls::WORD | cls::MARK;
  for (std::size_t i = s.next(0, MAY_START); i < n; i = s.next(i + 1, MAY_START)) {
    const Tok& t = s.toks[i];
    const bool apostrophe = s.punct(i, U'\'') && s.is(i + 1, W(U"s"));
    if (t.kind != TokenKind::Word && !apostrophe) continue;
    if (t.kind == TokenKind::Word && t.shape == Shape::Lower && !lower_case_may_open(s, i))
      continue;
    // A national body is no care provider, but its office for one region
    // is: "Veilig Thuis Haaglanden", "Leger des Heils Amsterdam".
    if (t.shape == Shape::Capitalized) {
      if (const std::size_t body_len = national_body_len(s, i); body_len > 0) {
        if (const std::size_t region = regional_office(s, i, body_len); region > 0) {
          s.add_tokens(i, i + body_len + region - 1, Tag::Zorginstelling, 7);
          i += body_len + region - 1;
          continue;
        }
      }
    }
    if (t.shape == Shape::Lower) {
      bool place = false;
      if (const std::size_t e = heading_site(s, i, place); e != i) {
        s.add_tokens(i, e - 1, place ? Tag::Locatie : Tag::Zorginstelling, 3);
        i = e - 1;
        continue;
      }
      if (const std::size_t e = lower_kind_name(s, i); e != i) {
        // "ggz-team zuid": the compound opens the name.
        const std::size_t first = t.size() == 4 && team_compound(s, i) ? i - 2 : i;
        s.add_tokens(first, e - 1, tag_of(s, i), 3);
        i = e - 1;
        continue;
      }
    }
    if (const std::size_t e = stay_provider(s, i); e != i) {
      s.add_tokens(i, e - 1, Tag::Zorginstelling, 7);
      i = e - 1;
      continue;
    }
    // Listed organisations.
    if (t.shape != Shape::Lower ||
        s.has(i, flag::PREFIX_INSTITUTION | flag::HOSPITAL | flag::CARE_ORG)) {
      const std::size_t len =
          s.longest(i, flag::HOSPITAL | flag::CARE_ORG, flag::PREFIX_INSTITUTION);
      if (const std::size_t body_len = len > 0 ? national_body_len(s, i) : 0; body_len > 0) {
        i += body_len - 1;  // a national body is no care provider
        continue;
      }
      if (len > 0) {
        const std::size_t last = i + len - 1;
        std::uint64_t key = t.hash;
        for (std::size_t k = i + 1; k <= last; ++k) key = hash_extend(key, s.toks[k].hash);
        const Flags f = len == 1 ? t.flags : s.find_sequence(key);
        // A one-word entry that is also an ordinary word or a place needs
        // context; one that is also a person's name needs it only where it
        // reads as part of a name ("dhr. Laurens", "Laurens Jansen").
        const bool ambiguous = len == 1 && s.has(i, flag::COMMON | flag::PLACE | flag::STOPWORD);
        const bool person_like =
            len == 1 && s.has(i, flag::FIRST_NAME | flag::SURNAME) &&
            ((i > 0 && (s.has(i - 1, flag::TITLE) ||
                        (s.punct(i - 1, U'.') && i > 1 && s.toks[i - 2].size() <= 4))) ||
             (last + 1 < n && !s.toks[last + 1].newline_before &&
              s.toks[last + 1].shape == Shape::Capitalized && !keyword(s, last + 1) &&
              !org_tail(s, last + 1, true) &&
              !s.has(last + 1, flag::PLACE | flag::STOPWORD | flag::HOSPITAL | flag::CARE_ORG |
                                   flag::PREFIX_INSTITUTION)) ||
             (i > 0 && s.toks[i - 1].shape == Shape::Capitalized &&
              s.has(i - 1, flag::FIRST_NAME) && !s.toks[i].newline_before));
        // Notes in lower case name a provider in lower case too ("opname
        // dimence voorkomen"): a one-word entry that is no other word, after
        // a word that names a provider; short forms in lower case ("mst",
        // "amc") are as often clinical abbreviations, except where only a
        // building fits: after a preposition and "het" ("naar het mst", "in
        // het umcg").
        const bool lower_ok =
            t.shape != Shape::Lower || len > 1 ||
            (!ambiguous && !s.has(i, flag::FIRST_NAME | flag::SURNAME | NOT_PART) && i > 0 &&
             t.size() >= 4 && !article(s, i - 1) && org_context(s, i, last)) ||
            (!ambiguous && !s.has(i, NOT_PART) && building_frame(s, i));
        if ((!ambiguous || org_context(s, i, last)) && (!person_like || org_context(s, i, last)) &&
            lower_ok) {
          std::size_t end = last;
          // "Isala ziekenhuis", "Zonnehuisgroep Vlaardingen", "Philadelphia Zorg"
          // "Vitalis WoonZorg Groep"
          for (int extra = 0;
               extra < 2 && end + 1 < n && !s.toks[end + 1].newline_before &&
               (keyword(s, end + 1) ||
                org_tail(s, end + 1, (f & flag::HOSPITAL) || s.has(end, flag::HOSPITAL_WORD)));
               ++extra) {
            ++end;
          }
          end += hyphen_site(s, end);
          // A kind word or a capitalised article before the name belongs to
          // it: "Stichting Ons Tweede Thuis", "Zorggroep Elde", "De
          // Schakelring".
          const std::size_t first =
              i > 0 && !s.toks[i].newline_before && s.toks[i - 1].shape == Shape::Capitalized &&
                      (keyword(s, i - 1) || s.is(i - 1, W(U"de")) || s.is(i - 1, W(U"het")))
                  ? i - 1
                  : i;
          s.add_tokens(first, end, (f & flag::HOSPITAL) ? Tag::Ziekenhuis : Tag::Zorginstelling, 7);
          i = end;
          continue;
        }
      }
    }
    if (named_clinic(s, i)) {
      s.add_tokens(i, i, Tag::Ziekenhuis, 3);
      continue;
    }
    if (const std::size_t e = signature_organisation(s, i); e > i) {
      s.add_tokens(i, e - 1, Tag::Zorginstelling, 3);
      i = e - 1;
      continue;
    }
    if (named_provider_word(s, i)) {
      s.add_tokens(i, i, Tag::Zorginstelling, 3);
      continue;
    }
    if (std::size_t e = home_without_kind(s, i); e > i && national_body_len(s, i) == 0) {
      // After "locatie" the name outranks a name finding of the same words.
      const bool site = s.is(i - 1, W(U"locatie")) || s.is(i - 2, W(U"locatie"));
      s.add_tokens(i, e - 1, Tag::Zorginstelling, site ? 6 : 3);
      i = e - 1;
      continue;
    }
    if (!keyword(s, i)) continue;
    const std::size_t after = name_after(s, i);
    const std::size_t before = name_before(s, i);
    // "apotheek Spaarndam": the pharmacy of a place names the place; with a
    // capital the place is part of the pharmacy's name ("Apotheek Zuilen").
    // A laboratorium is named only after its region ("Laboratorium
    // Rivierenland"); other capitalised words after it name a department.
    const bool place_only =
        before == i && after == i + 1 + s.longest(i + 1, flag::PLACE, flag::PREFIX_PLACE, 8);
    const bool pharmacy_place = s.is(i, W(U"apotheek")) && t.shape == Shape::Lower && place_only;
    const bool lab_department = s.is(i, W(U"laboratorium")) && !place_only;
    // "Huize Oost" is a house of the home just named, like "locatie Noord".
    const bool house_by_compass = s.is(i, W(U"huize")) && after == i + 2 &&
                                  (s.is(i + 1, W(U"noord")) || s.is(i + 1, W(U"zuid")) ||
                                   s.is(i + 1, W(U"oost")) || s.is(i + 1, W(U"west")));
    // A lower-case kind word before a first name names what a person does
    // there: "evaluatie dagbesteding Mieke Sanders", "ADHD-diagnostiek Lotte".
    // A team takes no one's name: "behandelteam Jansen" is the person.
    const bool person_after =
        t.shape == Shape::Lower && before == i && after > i + 1 &&
        !s.has(i + 1, flag::TUSSEN | flag::PLACE | flag::CARE_ORG | flag::HOSPITAL) &&
        ((s.has(i + 1, flag::FIRST_NAME) && (!s.has(i + 1, flag::SURNAME) || after > i + 2)) ||
         (s.has(i + 1, flag::FIRST_NAME | flag::SURNAME) && !s.word(i + 1, word::COMPASS) &&
          s.folded(i).ends_with(U"team")));
    if ((after > i + 1 || before < i) && !pharmacy_place && !lab_department && !person_after &&
        !house_by_compass && national_body_len(s, before < i ? before : i) == 0) {
      std::size_t first = before < i ? before : i;
      // "Sociaal Team Kampen" opening a sentence: "Sociaal" is part of the name.
      if (first == i && s.is(i, W(U"team")) && s.is(i - 1, W(U"sociaal"))) first = i - 1;
      // A compound joined by a hyphen: "Moeder-kindhuis Het Anker".
      if (first == i && i > 1 && s.punct(i - 1, U'-') && s.glued(i - 1) && s.glued(i) &&
          s.toks[i - 2].kind == TokenKind::Word && !s.toks[i].newline_before)
        first = i - 2;
      s.add_tokens(first, after - 1, tag_of(s, i), 3);
      i = after - 1;
      continue;
    }
    // A house named by its kind word alone, with a capitalised article inside
    // a sentence: "bezoek in Het Omgangshuis", "logeren in Het Logeerhuis".
    if (before == i && after == i + 1 && t.shape == Shape::Capitalized && i > 1 &&
        article(s, i - 1) && s.toks[i - 1].shape == Shape::Capitalized &&
        !s.toks[i - 1].sentence_start && !s.toks[i - 1].newline_before &&
        s.has(i, flag::CARE_WORD) && !s.has(i, flag::HOSPITAL_WORD) &&
        (s.folded(i).ends_with(U"huis") || s.folded(i).ends_with(U"boerderij"))) {
      s.add_tokens(i - 1, i, Tag::Zorginstelling, 3);
      continue;
    }
    if (const std::size_t e = lower_place_after(s, i); e > i + 1) {
      s.add_tokens(i, e - 1, tag_of(s, i), 3);
      i = e - 1;
    }
  }
}

}  // namespace deid
