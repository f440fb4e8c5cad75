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
// and teams are not institutions.
#include "deid/detectors.h"

namespace deid {

namespace {

constexpr Flags NOT_PART = flag::NOT_NAME | flag::MONTH | flag::WEEKDAY | flag::TITLE |
                           flag::STOPWORD | flag::MEDICAL | flag::ID_KEYWORD;

bool article(const Scan& s, std::size_t i) {
  return s.is(i, W(U"de")) || s.is(i, W(U"het")) || s.is(i, W(U"'t")) || s.is(i, W(U"den"));
}

// A proper-name word inside an institution name.
bool proper(const Scan& s, std::size_t i, bool first) {
  if (i >= s.size()) return false;
  const Tok& t = s.toks[i];
  if (t.kind != TokenKind::Word || t.newline_before) return false;
  if (t.shape != Shape::Capitalized && t.shape != Shape::Upper && t.shape != Shape::Mixed) return false;
  if (!first && t.sentence_start) return false;
  return !s.has(i, NOT_PART) || s.has(i, flag::HOSPITAL | flag::CARE_ORG);
}

Tag tag_of(const Scan& s, std::size_t keyword) {
  return s.has(keyword, flag::HOSPITAL_WORD) ? Tag::Ziekenhuis : Tag::Zorginstelling;
}

bool keyword(const Scan& s, std::size_t i) {
  return s.has(i, flag::HOSPITAL_WORD | flag::CARE_WORD) && s.toks[i].kind == TokenKind::Word;
}

// Name after a keyword at i: "[De|Het] Proper [Proper...]". One past the end, or i + 1.
std::size_t name_after(const Scan& s, std::size_t i) {
  std::size_t k = i + 1;
  if (k < s.size() && s.toks[k].newline_before) return i + 1;
  if (article(s, k) && proper(s, k + 1, false)) ++k;
  if (s.is(k, W(U"st")) || s.is(k, W(U"sint"))) {
    if (s.punct(k + 1, U'.')) ++k;
    ++k;
  }
  std::size_t e = k;
  while (e < s.size() && e - k < 4 && (proper(s, e, false) || (e > k && s.punct(e, U'-') && s.glued(e) && proper(s, e + 1, false)))) {
    if (s.punct(e, U'-')) ++e;
    ++e;
  }
  if (e == k) return i + 1;
  // "Medisch Centrum Leeuwarden": keyword + "Centrum" + place.
  return e;
}

// Start of a name before a keyword at i: "Maasstad Ziekenhuis", "Erasmus MC".
std::size_t name_before(const Scan& s, std::size_t i) {
  std::size_t k = i;
  while (k > 0 && i - k < 3 && !s.toks[k].newline_before && proper(s, k - 1, true) && !keyword(s, k - 1)) {
    --k;
    if (s.toks[k].sentence_start) break;
  }
  // "St. Jans Gasthuis"
  if (k >= 2 && k < i && s.punct(k - 1, U'.') && (s.is(k - 2, W(U"st")) || s.is(k - 2, W(U"sint")))) k -= 2;
  // "Verpleeg- en verzorgingshuis"
  if (k == i && k >= 3 && s.is(k - 1, W(U"en")) && s.punct(k - 2, U'-') && s.glued(k - 2)) k -= 3;
  return k;
}

}  // namespace

void find_institutions(Scan& s) {
  const std::size_t n = s.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Tok& t = s.toks[i];
    const bool apostrophe = s.punct(i, U'\'') && s.is(i + 1, W(U"s"));
    if (t.kind != TokenKind::Word && !apostrophe) continue;
    // Listed organisations.
    if (t.shape != Shape::Lower || s.has(i, flag::PREFIX_INSTITUTION)) {
      const std::size_t len = s.longest(i, flag::HOSPITAL | flag::CARE_ORG, flag::PREFIX_INSTITUTION);
      if (len > 0) {
        const std::size_t last = i + len - 1;
        std::uint64_t key = t.hash;
        for (std::size_t k = i + 1; k <= last; ++k) key = hash_extend(key, s.toks[k].hash);
        const Flags f = len == 1 ? t.flags : s.table->find(key);
        const bool ambiguous = len == 1 && s.has(i, flag::COMMON | flag::FIRST_NAME | flag::SURNAME | flag::PLACE | flag::STOPWORD);
        const bool context = i > 0 && (article(s, i - 1) || s.is(i - 1, W(U"in")) || s.is(i - 1, W(U"naar")) ||
                                       s.is(i - 1, W(U"van")) || s.is(i - 1, W(U"via")) || s.is(i - 1, W(U"door")) ||
                                       s.is(i - 1, W(U"aanmelding")) || s.is(i - 1, W(U"uit")) ||
                                       s.is(i - 1, W(U"bij")) || s.is(i - 1, W(U"vanuit")) || keyword(s, last + 1));
        if ((!ambiguous || context) && (t.shape != Shape::Lower || len > 1)) {
          std::size_t end = last;
          // "Isala ziekenhuis", "Zonnehuisgroep Vlaardingen", "Philadelphia Zorg"
          if (end + 1 < n && !s.toks[end + 1].newline_before &&
              (keyword(s, end + 1) || (s.toks[end + 1].shape == Shape::Capitalized &&
                                       (s.has(end + 1, flag::PLACE) || s.is(end + 1, W(U"zorg")) || s.is(end + 1, W(U"groep")))))) {
            ++end;
          }
          s.add_tokens(i, end, (f & flag::HOSPITAL) ? Tag::Ziekenhuis : Tag::Zorginstelling, 7);
          i = end;
          continue;
        }
      }
    }
    if (!keyword(s, i)) continue;
    const std::size_t after = name_after(s, i);
    const std::size_t before = name_before(s, i);
    if (after > i + 1 || before < i) {
      std::size_t first = before < i ? before : i;
      s.add_tokens(first, after - 1, tag_of(s, i), 3);
      i = after - 1;
    }
  }
}

}  // namespace deid
