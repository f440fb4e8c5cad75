// Citizen service numbers (bsn), record numbers (id) and ages (leeftijd).
//
// BSN: nine digits that pass the eleven-test, written 123456782,
// 1234.56.782, 123 456 782 or 123-45-6782; nine digits after "BSN" count
// even when the test fails. Record numbers: a number or code of at least four
// digits after a record keyword ("patiëntnummer: 1234567", "dossiernr.
// AB-12345"), and any stand-alone number of seven or more digits that no
// other detector explains. Times, doses and room numbers are short, so they
// never qualify.
//
// Age rule. A number from 0 to 120 is an age when
//   - it is glued to "-jarige"/"jarige" or followed by "jr"/"jr."/"jaar oud", or
//     written "45jr"/"45j";
//   - it follows "leeftijd" (with optional "van" or ":"), or a person word
//     with "van" ("een dame van 92", "patiënt van 45 jaar");
//   - it is "N jaar" after a form of "zijn" (is, was, wordt, werd, ben) and
//     "jaar" is followed by the end of the clause (punctuation, "en", "oud",
//     end of line), or "N jaar" stands in brackets "(45 jaar)" or right after a
//     comma following a name ("Jan, 45 jaar,").
// Durations are never ages: "al 6 jaar getrouwd", "3 jaar geleden", "sinds 2
// jaar", "2 jaar lang" do not meet these rules.
#include <algorithm>
#include <string>

#include "deid/detectors.h"
#include "text/regex.h"
#include "text/unicode.h"

namespace deid {

using namespace std::string_view_literals;

bool passes_eleven_test(std::u32string_view digits) {
  if (digits.size() != 9) return false;
  long sum = 0;
  for (std::size_t k = 0; k < 9; ++k) {
    const long d = static_cast<long>(digits[k] - U'0');
    sum += (k == 8 ? -1 : static_cast<long>(9 - k)) * d;
  }
  return sum != 0 && sum % 11 == 0;
}

namespace {

bool digit(char32_t c) { return c >= U'0' && c <= U'9'; }

const text::Regex& bsn_re() {
  static const text::Regex re(
      "(?<![\\w.,/-])(?:\\d{9}|\\d{4}\\.\\d{2}\\.\\d{3}|\\d{3} \\d{3} \\d{3}|\\d{4} \\d{2} "
      "\\d{3}|\\d{2} \\d{2} \\d{2} \\d{3}|\\d{3}-\\d{2}-\\d{4}|"
      "\\d{3}\\.\\d{3}\\.\\d{3})(?![\\w-]|[.,]\\d)");
  return re;
}

// A record code after a keyword: digits or letters-and-digits with at least
// four digits in all, or digit groups with single spaces ("612 839 4078").
const text::Regex& code_re() {
  static const text::Regex re(
      "(?:[A-Z]{1,4} )?\\d{2,4}(?: \\d{2,4}){1,3}(?![\\w])"
      "|(?:[A-Z]{2} [A-Z]{2} |[A-Z]{1,4}[-/ ]?)?\\d[\\d./-]*\\d(?:[-/]?[A-Z]{1,3})?(?![\\w])"
      "|[A-Z0-9]*\\d[A-Z0-9]*(?:[-/][A-Z0-9]+)*(?![\\w])");
  return re;
}

std::size_t count_digits(std::u32string_view v) {
  std::size_t n = 0;
  for (char32_t c : v) n += digit(c);
  return n;
}

bool bsn_keyword_before(const Scan& s, std::size_t i) {
  for (std::size_t k = 1; k <= 3 && k <= i; ++k) {
    if (s.is(i - k, W(U"bsn")) || s.is(i - k, W(U"burgerservicenummer")) ||
        s.is(i - k, W(U"sofinummer"))) {
      return true;
    }
    if (s.toks[i - k].is_alnum()) break;
  }
  return false;
}

// A compound that ends in "nummer" or "nr" names a record number even when
// the list lacks it ("meldingnummer", "zorgpasnummer", "huurdernr"); the
// numbers of a phone, a house, a room or a bed are no record.
bool number_compound(const Scan& s, std::size_t k) {
  // Both endings end in "r", after at least three letters.
  if (s.toks[k].kind != TokenKind::Word || s.toks[k].size() < 5) return false;
  const std::u32string_view v = s.tok_text(k);
  if ((v.back() | 0x20) != U'r') return false;
  auto ends_with = [&](std::u32string_view suffix) {
    if (v.size() < suffix.size() + 3) return false;
    for (std::size_t q = 0; q < suffix.size(); ++q) {
      char32_t c = v[v.size() - suffix.size() + q];
      if (c >= U'A' && c <= U'Z') c += 32;
      if (c != suffix[q]) return false;
    }
    return true;
  };
  if (!ends_with(U"nummer") && !ends_with(U"nr")) return false;
  static constexpr std::uint64_t not_records[] = {
      W(U"telefoonnummer"), W(U"telnr"),         W(U"faxnummer"),     W(U"faxnr"),
      W(U"huisnummer"),     W(U"huisnr"),        W(U"kamernummer"),   W(U"kamernr"),
      W(U"bednummer"),      W(U"toestelnummer"), W(U"toestelnr"),     W(U"alarmnummer"),
      W(U"noodnummer"),     W(U"mobielnummer"),  W(U"gsmnummer"),     W(U"gsmnr"),
      W(U"mobielnr"),       W(U"huisnummers"),   W(U"lotnummer"),     W(U"lotnr"),
      W(U"batchnummer"),    W(U"chargenummer"),  W(U"artikelnummer"), W(U"artikelnr"),
      W(U"versienummer"),   W(U"serienummer"),   W(U"busnummer"),     W(U"lijnnummer")};
  return std::find(std::begin(not_records), std::end(not_records), s.toks[k].hash) ==
         std::end(not_records);
}

// English words that own a record number: "Hospital number: RX1234567",
// "patient no. 4456712", "case number 2023-7781".
bool english_record_owner(const Scan& s, std::size_t k) {
  static constexpr std::uint64_t words[] = {W(U"hospital"),  W(U"patient"),      W(U"client"),
                                            W(U"case"),      W(U"file"),         W(U"record"),
                                            W(U"account"),   W(U"member"),       W(U"policy"),
                                            W(U"insurance"), W(U"registration"), W(U"reference")};
  return std::find(std::begin(words), std::end(words), s.toks[k].hash) != std::end(words);
}

// The marks between a label and its value in forms and tables: "nr: 123",
// "nr # 123", "Cliëntnummer | 200417", "Cliëntnummer = 200417".
bool label_mark(const Scan& s, std::size_t k) {
  if (k >= s.size() || s.toks[k].kind != TokenKind::Punct) return false;
  return s.punct(k, U':') || s.punct(k, U'.') || s.punct(k, U'#') || s.punct(k, U'-') ||
         s.punct(k, U'|') || s.punct(k, U'=') || s.punct(k, U'\u2013');
}

// A short abbreviation with two or more capitals ("RvdK", "VT", "OM").
bool body_abbreviation(const Scan& s, std::size_t k) {
  const Tok& t = s.toks[k];
  if (t.kind != TokenKind::Word || t.size() < 2 || t.size() > 5 || t.newline_before) return false;
  std::size_t capitals = 0;
  for (std::size_t p = t.start; p < t.end; ++p) {
    const char32_t c = s.text[p];
    if (c >= U'0' && c <= U'9') return false;
    capitals += c >= U'A' && c <= U'Z';
  }
  return capitals >= 2;
}

// Where the label of token i ends: before the marks and before one short
// remark in brackets ("Cliëntnummer (intern): 200417"); dot leaders of a
// form count as marks ("Cliëntnummer ........ 200417").
std::size_t label_end(const Scan& s, std::size_t i) {
  std::size_t j = i;
  std::size_t marks = 0;
  std::size_t dots = 0;
  while (j > 0 && label_mark(s, j - 1)) {
    if (s.punct(j - 1, U'.') ? ++dots > 40 : ++marks > 3) break;
    --j;
  }
  // The body that keeps the record, in capitals: "kenmerk RvdK 2023.11447".
  if (j > 1 && body_abbreviation(s, j - 1) && !s.has(j - 1, flag::ID_KEYWORD) &&
      !number_compound(s, j - 1)) {
    --j;
    while (j > 0 && label_mark(s, j - 1) && i - j < 4) --j;
  }
  if (j > 2 && s.punct(j - 1, U')') && !s.toks[j - 1].newline_before) {
    std::size_t k = j - 1;
    while (k > 0 && j - k < 5 && !s.punct(k - 1, U'(') && s.toks[k - 1].kind == TokenKind::Word &&
           !s.toks[k - 1].newline_before)
      --k;
    if (k > 1 && k < j - 1 && s.punct(k - 1, U'(')) {
      j = k - 1;
      while (j > 0 && label_mark(s, j - 1) && j > k - 3) --j;
    }
  }
  return j;
}

// Whether a record keyword announces token i ("nr: 123", "nummer 123",
// "patiëntnr. 123").
bool id_keyword_before(const Scan& s, std::size_t i) {
  const std::size_t j = label_end(s, i);
  if (j == 0) return false;
  if (s.has(j - 1, flag::ID_KEYWORD) || number_compound(s, j - 1)) return true;
  // The owner of the record between label and number: "ONS-id cliënt
  // 31877", "dossiernummer patiënt: 20417".
  if (j >= 2 &&
      (s.is(j - 1, W(U"cliënt")) || s.is(j - 1, W(U"client")) || s.is(j - 1, W(U"patiënt")) ||
       s.is(j - 1, W(U"patient")) || s.is(j - 1, W(U"klant")) || s.is(j - 1, W(U"pt")) ||
       s.is(j - 1, W(U"cl"))) &&
      (s.has(j - 2, flag::ID_KEYWORD) || number_compound(s, j - 2)) &&
      !s.toks[j - 1].newline_before)
    return true;
  // "NHS No 612 839 4078", "NHS number is 485 271 3065", "AGB code 01012345"
  std::size_t k = j - 1;
  for (std::size_t words = 0; words < 2 && k > 0; ++words) {
    if (!(s.is(k, W(U"no")) || s.is(k, W(U"number")) || s.is(k, W(U"is")) ||
          s.is(k, W(U"nummer")) || s.is(k, W(U"nr")) || s.is(k, W(U"code")) ||
          s.is(k, W(U"registratie"))))
      return false;
    --k;
    if (s.has(k, flag::ID_KEYWORD) && !s.is(k, W(U"nummer")) && !s.is(k, W(U"nr"))) return true;
    if (english_record_owner(s, k) && (s.is(k + 1, W(U"number")) || s.is(k + 1, W(U"no"))))
      return true;
  }
  return false;
}

// Whether the label before token i numbers a batch, a kit, an article, a
// version or a device rather than a person's record ("lot 24B1192", "kit
// lot 61284902", "ZI-nr 14112345", "chargenr A2309-44"): such a code is no
// identifier, whatever its form.
bool batch_label_before(const Scan& s, std::size_t i) {
  const std::size_t j = label_end(s, i);
  if (j == 0) return false;
  if (s.word(j - 1, word::BATCH_LABEL)) return true;
  // "ZI-nr", "art.nr.": a batch word glued before "nr" or "nummer".
  return j >= 3 && (s.is(j - 1, W(U"nr")) || s.is(j - 1, W(U"nummer"))) && s.glued(j - 1) &&
         (s.punct(j - 2, U'-') || s.punct(j - 2, U'.')) && s.word(j - 3, word::BATCH_LABEL);
}

// Whether token i opens a cell of a table whose header names a record
// number in the same column ("Cliëntnr\tNaam" above "200417\tJansen"):
// cells are split by tabs or bars, the header is a line above in the same
// block. The walk reads at most a few thousand characters back.
bool header_label_above(const Scan& s, std::size_t i) {
  const std::u32string_view text = s.text;
  std::size_t p = s.toks[i].start;
  std::size_t column = 0;
  char32_t sep = 0;
  while (p > 0 && text[p - 1] != U'\n') {
    const char32_t c = text[p - 1];
    if (c == U'\t' || c == U'|') {
      if (sep == 0) sep = c;
      if (c == sep) ++column;
    } else if (sep == 0 && c != U' ') {
      return false;  // the number does not open its cell
    }
    --p;
  }
  if (p == 0) return false;
  std::size_t budget = 4096;
  // In the first column the separator is read after the number.
  for (std::size_t q = s.toks[i].end; sep == 0 && q < text.size() && text[q] != U'\n' && budget > 0;
       ++q, --budget) {
    if (text[q] == U'\t' || text[q] == U'|') sep = text[q];
  }
  if (sep == 0) return false;
  std::size_t line_end = p - 1;  // the line break above
  for (std::size_t lines = 0; lines < 30 && line_end > 0 && budget > 0; ++lines) {
    std::size_t b = line_end;
    while (b > 0 && text[b - 1] != U'\n' && budget > 0) {
      --b;
      --budget;
    }
    if (b == line_end) return false;  // a blank line ends the table
    // Cell `column` of the line [b, line_end).
    std::size_t cell = 0;
    std::size_t q = b;
    while (q < line_end && cell < column) {
      if (text[q] == sep) ++cell;
      ++q;
    }
    if (cell < column) return false;  // fewer cells: no header of this table
    std::size_t e = q;
    while (e < line_end && text[e] != sep) ++e;
    for (std::size_t k = s.token_at(q); k < s.size() && s.toks[k].start < e; ++k) {
      if (s.toks[k].kind == TokenKind::Word &&
          (s.has(k, flag::ID_KEYWORD) || number_compound(s, k)) && !s.word(k, word::BATCH_LABEL))
        return true;
    }
    if (b == 0) return false;
    line_end = b - 1;
  }
  return false;
}

// The digit groups of a BSN: 9, 4.2.3, 3 3 3, 4 2 3, 2 2 2 3, 3-2-4 or
// 3.3.3. Number token i, the separator after it and the next group must
// fit one of them before the pattern is worth running.
bool may_be_bsn(const Scan& s, std::size_t i) {
  const Tok& t = s.toks[i];
  if (t.size() == 9) return true;
  if (t.end + 1 >= s.text.size()) return false;
  const char32_t sep = s.text[t.end];
  const std::size_t j = sep == U' ' ? i + 1 : i + 2;  // the group after the separator
  if (j >= s.size() || s.toks[j].kind != TokenKind::Number || s.toks[j].start != t.end + 1)
    return false;
  const std::size_t a = t.size();
  const std::size_t b = s.toks[j].size();
  switch (sep) {
    case U'.':
      return (a == 4 && b == 2) || (a == 3 && b == 3);
    case U' ':
      return (a == 4 && b == 2) || (a == 3 && b == 3) || (a == 2 && b == 2);
    case U'-':
      return a == 3 && b == 2;
    default:
      return false;
  }
}

void find_bsn(Scan& s, std::size_t i, std::vector<std::uint8_t>& taken) {
  if (!may_be_bsn(s, i)) return;
  auto m = bsn_re().match_at(s.text, s.toks[i].start);
  if (!m) return;
  std::u32string digits;
  for (std::size_t p = m->start; p < m->end; ++p) {
    if (digit(s.text[p])) digits.push_back(s.text[p]);
  }
  const bool keyword = bsn_keyword_before(s, i);
  if (passes_eleven_test(digits) || (keyword && digits.size() == 9)) {
    s.add(m->start, m->end, Tag::Bsn, 5);
    for (std::size_t k = i; k < s.size() && s.toks[k].start < m->end; ++k) taken[k] = 1;
  }
}

bool upper(char32_t c) { return c >= U'A' && c <= U'Z'; }

// IBAN check: the first four characters moved to the end, letters as
// 10..35, the whole number modulo 97 is 1.
bool iban_checks(std::u32string_view chars) {
  if (chars.size() < 15 || chars.size() > 34) return false;
  int rest = 0;
  for (std::size_t k = 0; k < chars.size(); ++k) {
    const char32_t c = chars[(k + 4) % chars.size()];
    if (digit(c)) {
      rest = (rest * 10 + static_cast<int>(c - U'0')) % 97;
    } else {
      rest = (rest * 100 + static_cast<int>(c - U'A') + 10) % 97;
    }
  }
  return rest == 1;
}

// An IBAN at code point p, with or without spaces between its groups of
// four ("NL91 ABNA 0417 1643 00", "BE10823694701263"): its end, or 0.
std::size_t iban_end(std::u32string_view text, std::size_t p) {
  if (p + 4 > text.size() || !upper(text[p]) || !upper(text[p + 1]) || !digit(text[p + 2]) ||
      !digit(text[p + 3]))
    return 0;
  std::u32string chars;
  std::size_t q = p;
  std::size_t best = 0;
  while (q < text.size() && chars.size() < 34) {
    const char32_t c = text[q];
    if (digit(c) || upper(c)) {
      chars.push_back(c);
      ++q;
      const bool group_end = q >= text.size() || !(digit(text[q]) || upper(text[q]));
      if (group_end && iban_checks(chars) && !(q < text.size() && (text::is_alnum(text[q]))))
        best = q;
      continue;
    }
    if (c == U' ' && q + 1 < text.size() && (digit(text[q + 1]) || upper(text[q + 1]))) {
      ++q;
      continue;
    }
    break;
  }
  return best;
}

// A chain of capitals and digits joined by single hyphens or slashes from
// code point p ("52-HTK-7", "MA-24-118734", "C/09/651203", "23R0418876").
struct CodeChain {
  std::size_t end = 0;
  std::size_t groups = 0;
  std::size_t digits = 0;
  std::size_t letters = 0;
  bool homogeneous = true;   // every group all letters or all digits
  bool mixed_types = false;  // letter groups and digit groups both present
  std::size_t lengths[3] = {0, 0, 0};
  bool kinds[3] = {false, false, false};  // true: a letter group
};

CodeChain read_chain(std::u32string_view text, std::size_t p) {
  CodeChain c;
  bool any_letter_group = false;
  bool any_digit_group = false;
  while (p < text.size()) {
    std::size_t q = p;
    std::size_t d = 0;
    std::size_t l = 0;
    while (q < text.size() && (digit(text[q]) || upper(text[q]))) {
      digit(text[q]) ? ++d : ++l;
      ++q;
    }
    if (q == p) break;
    if (q < text.size() && text::is_alnum(text[q])) return CodeChain{};  // lower case or more
    if (d > 0 && l > 0) c.homogeneous = false;
    (l > 0 ? any_letter_group : any_digit_group) = true;
    if (c.groups < 3) {
      c.lengths[c.groups] = q - p;
      c.kinds[c.groups] = l > 0;
    }
    ++c.groups;
    c.digits += d;
    c.letters += l;
    c.end = q;
    if (q + 1 < text.size() && (text[q] == U'-' || text[q] == U'/') &&
        (digit(text[q + 1]) || upper(text[q + 1]))) {
      p = q + 1;
      continue;
    }
    break;
  }
  c.mixed_types = any_letter_group && any_digit_group;
  return c;
}

// Dutch licence plates of three groups (every side code: "52-HTK-7",
// "GJ-713-N", "VN-42-KP", "8-KRT-14") and the Belgian "1-HVP-318".
bool licence_plate(const CodeChain& c) {
  if (c.groups != 3 || !c.homogeneous || !c.mixed_types) return false;
  const std::size_t a = c.lengths[0];
  const std::size_t b = c.lengths[1];
  const std::size_t d = c.lengths[2];
  if (a + b + d == 6) {
    return (a == 2 && b == 2 && d == 2) || (a == 2 && b == 3 && d == 1) ||
           (a == 1 && b == 3 && d == 2) || (a == 3 && b == 2 && d == 1) ||
           (a == 1 && b == 2 && d == 3);
  }
  return a == 1 && b == 3 && d == 3 && !c.kinds[0] && c.kinds[1] && !c.kinds[2];
}

// " / JE RK 23-2290" or " FA RK 23-6610" after a court case number: the
// part of the family or youth court.
// In notes written in lower case the part is too ("je rk 24-1187").
std::size_t court_tail_end(std::u32string_view text, std::size_t p, bool lower = false) {
  std::size_t q = p;
  while (q < text.size() && text[q] == U' ') ++q;
  if (q < text.size() && text[q] == U'/') ++q;
  std::size_t words = 0;
  while (true) {
    while (q < text.size() && text[q] == U' ') ++q;
    std::size_t e = q;
    while (e < text.size() && (upper(text[e]) || (lower && text[e] >= U'a' && text[e] <= U'z')))
      ++e;
    if (e == q || e - q > 3 || (e < text.size() && text[e] != U' ')) break;
    q = e;
    ++words;
  }
  if (words == 0 || q >= text.size() || !digit(text[q])) return p;
  const CodeChain c = read_chain(text, q);
  return c.digits >= 3 ? c.end : p;
}

// A licence plate written without its hyphens after "kenteken"
// ("kenteken: 52HTK7"): six capitals and digits, both kinds.
bool plate_without_hyphens(const Scan& s, std::size_t i) {
  const Tok& t = s.toks[i];
  if (t.size() != 6) return false;
  const std::size_t j = label_end(s, i);
  if (j == 0 || !(s.is(j - 1, W(U"kenteken")) || s.is(j - 1, W(U"kentekennummer")))) return false;
  std::size_t digits = 0;
  for (std::size_t p = t.start; p < t.end; ++p) {
    if (!digit(s.text[p]) && !upper(s.text[p])) return false;
    digits += digit(s.text[p]);
  }
  return digits > 0 && digits < 6;
}

// Up to `max` characters of the text from p with the ASCII letters in
// capitals: a code typed in lower case is read by the rules for capitals,
// and ASCII case changes no length.
std::u32string capitals_copy(std::u32string_view text, std::size_t p, std::size_t max) {
  std::u32string copy(text.substr(p, std::min(max, text.size() - p)));
  for (char32_t& c : copy) {
    if (c >= U'a' && c <= U'z') c -= 32;
  }
  return copy;
}

// The end of a licence plate at the start of `copy` (in capitals) that no
// further group continues, or 0.
std::size_t plate_end(std::u32string_view copy) {
  const CodeChain c = read_chain(copy, 0);
  if (!licence_plate(c) || (c.end < copy.size() && (copy[c.end] == U'-' || copy[c.end] == U'/')))
    return 0;
  return c.end;
}

// A licence plate in lower case that opens with its digits ("kenteken
// 4-ztk-91", "72-kzt-4"), read from a copy in capitals: its end, or 0.
std::size_t lower_plate_from_digit(const Scan& s, std::size_t i) {
  const Tok& t = s.toks[i];
  const std::size_t p = t.start;
  if (t.kind != TokenKind::Number || t.size() > 3 || t.end + 2 > s.text.size() ||
      s.text[t.end] != U'-' || !(s.text[t.end + 1] >= U'a' && s.text[t.end + 1] <= U'z'))
    return 0;
  const std::size_t e = plate_end(capitals_copy(s.text, p, 12));
  return e == 0 ? 0 : p + e;
}

// Codes that are identifiers by their form alone: IBANs, licence plates,
// chains of capitals and at least six digits ("MA-24-118734",
// "BB-77120418", "23R0418876", "C/09/651203 / JE RK 23-2290") and chains
// of digits with a long group ("2023-0045871").
void find_codes(Scan& s, std::vector<std::uint8_t>& taken) {
  const std::size_t n = s.size();
  constexpr std::uint16_t MAY_START = cls::CAPITAL | cls::DIGIT_FIRST;
  for (std::size_t i = s.next(0, MAY_START); i < n; i = s.next(i + 1, MAY_START)) {
    if (taken[i]) continue;
    const Tok& t = s.toks[i];
    const std::size_t p = t.start;
    // Only at the start of a chain.
    if (p > 0 && (text::is_alnum(s.text[p - 1]) || s.text[p - 1] == U'-' || s.text[p - 1] == U'/' ||
                  s.text[p - 1] == U'.'))
      continue;
    if (!(digit(s.text[p]) || upper(s.text[p]))) continue;
    if (i > 0 && batch_label_before(s, i)) continue;
    // A capitalised word ("Jansen") opens no code: its second letter is small.
    if (t.size() >= 2 && !(digit(s.text[p + 1]) || upper(s.text[p + 1]))) continue;
    if (const std::size_t e = iban_end(s.text, p); e != 0) {
      s.add(p, e, Tag::Id, 5);
      i = s.token_at(e) - 1;
      continue;
    }
    // A chain needs a separator or letters and digits in one token.
    const bool sep_next =
        t.end + 1 < s.text.size() && (s.text[t.end] == U'-' || s.text[t.end] == U'/');
    if (!sep_next && t.kind != TokenKind::Word) continue;
    const CodeChain c = read_chain(s.text, p);
    if (c.end == 0) continue;
    if (c.end < s.text.size() && (s.text[c.end] == U'-' || s.text[c.end] == U'/')) continue;
    if (licence_plate(c)) {
      s.add(p, c.end, Tag::Id, 1);
      i = s.token_at(c.end) - 1;
      continue;
    }
    // Digits only: seven or more with a group of five or more
    // ("16/227604-22", "2023-0045871", "01-012345"); dates and phone numbers
    // of the same span win by priority.
    if (c.letters == 0 && c.groups >= 2 && c.digits >= 7) {
      std::size_t longest = 0;
      std::size_t q = p;
      while (q < c.end) {
        std::size_t e = q;
        while (e < c.end && digit(s.text[e])) ++e;
        longest = std::max(longest, e - q);
        q = e + 1;
      }
      if (longest >= 5) {
        s.add(p, c.end, Tag::Id, 0);
        i = s.token_at(c.end) - 1;
      }
      continue;
    }
    // A shorter code of capitals and digits after a label that names a
    // number ("pasnr KT30291", "Casusnummer CN-30018"): the label decides.
    if (c.letters > 0 && c.letters <= 4 && c.digits >= 4 && c.digits < 6 &&
        id_keyword_before(s, i)) {
      s.add(p, c.end, Tag::Id, 6);
      i = s.token_at(c.end) - 1;
      continue;
    }
    if (c.letters > 0 && c.digits >= 6 && c.letters <= 6) {
      std::size_t end = c.end;
      if (c.groups >= 3 && c.lengths[0] == 1 && c.kinds[0]) end = court_tail_end(s.text, end);
      // Letters and digits in one group make it no word, no name and no
      // date ("RX1234567"); a date in capitals ("12-MRT-2024") still wins.
      s.add(p, end, Tag::Id, c.homogeneous ? 1 : 5);
      i = s.token_at(end) - 1;
    }
  }
}
}  // namespace

void find_identifiers(Scan& s) {
  const std::size_t n = s.size();
  std::vector<std::uint8_t> taken(n, 0);  // a byte each: faster than packed bits
  for (std::size_t i = s.next(0, cls::NUMBER); i < n; i = s.next(i + 1, cls::NUMBER)) {
    if (!taken[i]) find_bsn(s, i, taken);
  }
  find_codes(s, taken);
  // IBANs and licence plates in notes written in lower case ("nl91 abna
  // 0417 1643 00", "kenteken xt-123-b"): read from a copy in capitals, as
  // ASCII case changes no length. Only a word of two letters and two digits
  // or one after "kenteken" is worth the copy.
  for (std::size_t i = s.next(0, cls::WORD); i < n; i = s.next(i + 1, cls::WORD)) {
    const Tok& t = s.toks[i];
    const std::size_t p = t.start;
    if (taken[i] || t.shape == Shape::Upper || p + 4 > s.text.size() ||
        !(s.text[p] >= U'a' && s.text[p] <= U'z') || (p > 0 && text::is_alnum(s.text[p - 1])))
      continue;
    const bool iban_like = s.text[p + 1] >= U'a' && s.text[p + 1] <= U'z' && digit(s.text[p + 2]) &&
                           digit(s.text[p + 3]);
    // A plate opens with a group of at most three letters and a hyphen or
    // slash: only such a word is worth looking back for a keyword.
    const bool plate_shape =
        t.size() <= 3 && t.end < s.text.size() && (s.text[t.end] == U'-' || s.text[t.end] == U'/');
    const bool plate_label = plate_shape && i > 0 && id_keyword_before(s, i);
    // A record code typed in lower case, letters and a hyphen before at
    // least six digits ("a-7100758", "wmo-2025-00871"), read like a code in
    // capitals.
    const bool code_shape = t.size() <= 4 && t.end + 1 < s.text.size() && s.text[t.end] == U'-' &&
                            digit(s.text[t.end + 1]);
    if (!iban_like && !plate_label && !code_shape) continue;
    const std::u32string copy = capitals_copy(s.text, p, 48);
    std::size_t e = iban_like ? iban_end(copy, 0) : 0;
    if (e == 0 && plate_label) e = plate_end(copy);
    if (e == 0 && code_shape) {
      const CodeChain c = read_chain(copy, 0);
      if (c.end != 0 && c.letters <= 4 && c.digits >= 6 &&
          !(c.end < copy.size() && (copy[c.end] == U'-' || copy[c.end] == U'/')))
        e = c.end;
    }
    if (e == 0) continue;
    s.add(p, p + e, Tag::Id, 5);
    while (i + 1 < n && s.toks[i + 1].start < p + e) taken[++i] = 1;
  }
  // A court case number in lower case: "c/16/552310 / je rk 24-1187".
  for (std::size_t i = s.next(2, cls::NUMBER); i < n; i = s.next(i + 1, cls::NUMBER)) {
    if (taken[i] || !s.punct(i - 1, U'/') || !s.glued(i) || !s.glued(i - 1) ||
        !s.is(i - 2, W(U"c")) || s.toks[i - 2].shape != Shape::Lower || (i > 2 && s.glued(i - 2)) ||
        s.toks[i].size() != 2)
      continue;
    const CodeChain c = read_chain(s.text, s.toks[i].start);
    if (c.letters != 0 || c.groups < 2 || c.digits < 7) continue;
    const std::size_t end = court_tail_end(s.text, c.end, true);
    s.add(s.toks[i - 2].start, end, Tag::Id, 5);
    while (i + 1 < n && s.toks[i + 1].start < end) taken[++i] = 1;
  }
  // Record codes follow a keyword; bare record numbers are numbers.
  constexpr std::uint16_t MAY_START = cls::NUMBER | cls::ID_NEAR;
  for (std::size_t i = s.next(0, MAY_START); i < n; i = s.next(i + 1, MAY_START)) {
    if (taken[i]) continue;
    const Tok& t = s.toks[i];
    const bool starts_digit = digit(s.text[t.start]);
    if (i > 0 && batch_label_before(s, i)) continue;
    if (id_keyword_before(s, i)) {
      if (plate_without_hyphens(s, i)) {
        s.add(t.start, t.end, Tag::Id, 6);
        continue;
      }
      if (const std::size_t e = lower_plate_from_digit(s, i); e != 0) {
        s.add(t.start, e, Tag::Id, 6);
        while (i + 1 < n && s.toks[i + 1].start < e) ++i;
        continue;
      }
      if (auto m = code_re().match_at(s.text, t.start); m && count_digits(m->group(s.text)) >= 4) {
        // A labelled code with letters is no name in capitals ("paspoort
        // NW12K34L5"); a phone number of the same span still wins.
        bool letters = false;
        for (char32_t c : m->group(s.text)) letters = letters || upper(c);
        s.add(m->start, m->end, Tag::Id, letters ? 6 : 1);
        while (i + 1 < n && s.toks[i + 1].start < m->end) ++i;
        continue;
      }
    }
    // A number under a header cell that names a record number.
    if (t.kind == TokenKind::Number && starts_digit && t.size() >= 4 && header_label_above(s, i)) {
      if (auto m = code_re().match_at(s.text, t.start); m && count_digits(m->group(s.text)) >= 4) {
        s.add(m->start, m->end, Tag::Id, 1);
        while (i + 1 < n && s.toks[i + 1].start < m->end) ++i;
        continue;
      }
    }
    // Three or more groups of four digits with single spaces ("9701 4523
    // 8867 1027"): a payment reference or card number; no phone number,
    // date or BSN is written so.
    if (t.kind == TokenKind::Number && t.size() == 4 && !(i > 0 && s.glued(i))) {
      std::size_t k = i;
      while (k + 1 < n && s.toks[k + 1].kind == TokenKind::Number && s.toks[k + 1].size() == 4 &&
             s.toks[k + 1].start == s.toks[k].end + 1 && s.text[s.toks[k].end] == U' ')
        ++k;
      if (k >= i + 2 && !(k + 1 < n && s.glued(k + 1) && s.toks[k + 1].is_alnum())) {
        s.add(t.start, s.toks[k].end, Tag::Id, 1);
        i = k;
        continue;
      }
    }
    if (t.kind == TokenKind::Number && starts_digit && t.size() >= 7 &&
        !(i > 0 && s.glued(i) &&
          (s.toks[i - 1].is_alnum() || s.punct(i - 1, U',') || s.punct(i - 1, U'.'))) &&
        !(s.punct(i + 1, U',') && s.glued(i + 1) && s.toks[i + 2].kind == TokenKind::Number)) {
      s.add(t.start, t.end, Tag::Id, 0);
    }
  }
}

namespace {

bool small_age(std::u32string_view v) {
  if (v.empty() || v.size() > 3) return false;
  int n = 0;
  for (char32_t c : v) {
    if (!digit(c)) return false;
    n = n * 10 + static_cast<int>(c - U'0');
  }
  return n <= 120;
}

// "jaar" at token j ends a clause: punctuation, "en", "oud", line end.
bool clause_ends_after(const Scan& s, std::size_t j) {
  if (j + 1 >= s.size() || s.toks[j + 1].newline_before) return true;
  const Tok& next = s.toks[j + 1];
  if (next.kind == TokenKind::Punct) return !s.punct(j + 1, U'-');
  return s.is(j + 1, W(U"oud")) || s.is(j + 1, W(U"en"));
}

// Adverbs that may stand between "is" and an age: "is nu 45", "is bijna
// 90", "is nou 87", the dialect "is noe 91", "is intussen 80".
bool softening_word(const Scan& s, std::size_t k) {
  static constexpr std::uint64_t words[] = {
      W(U"nu"),    W(U"bijna"),    W(U"inmiddels"), W(U"ruim"),   W(U"pas"),      W(U"al"),
      W(U"net"),   W(U"ongeveer"), W(U"nou"),       W(U"noe"),    W(U"intussen"), W(U"alweer"),
      W(U"zowat"), W(U"reeds"),    W(U"now"),       W(U"nearly"), W(U"almost"),   W(U"vandaag")};
  return k < s.size() &&
         std::find(std::begin(words), std::end(words), s.toks[k].hash) != std::end(words);
}

bool zijn_before(const Scan& s, std::size_t i) {
  std::size_t j = i;
  // Allow one softening word: "is nu 45 jaar", "is bijna 90 jaar".
  if (j >= 1 && softening_word(s, j - 1)) --j;
  return j >= 1 && (s.is(j - 1, W(U"is")) || s.is(j - 1, W(U"was")) || s.is(j - 1, W(U"wordt")) ||
                    s.is(j - 1, W(U"werd")) || s.is(j - 1, W(U"ben")) || s.is(j - 1, W(U"word")) ||
                    s.is(j - 1, W(U"zijn")) || s.is(j - 1, W(U"bent")));
}

bool kin_word(const Scan& s, std::size_t k);

// An age label: "leeftijd", "lft", "leeft", "age", and the
// "kalenderleeftijd" of youth care beside a developmental age.
bool age_label(const Scan& s, std::size_t k) {
  return s.is(k, W(U"leeftijd")) || s.is(k, W(U"lft")) || s.is(k, W(U"leeft")) ||
         s.is(k, W(U"age")) || s.is(k, W(U"kalenderleeftijd"));
}

bool age_unit(const Scan& s, std::size_t j);
std::size_t age_number_last(const Scan& s, std::size_t i);

bool age_context_before(const Scan& s, std::size_t i) {
  std::size_t j = i;
  if (j >= 1 && s.punct(j - 1, U':')) --j;
  if (j >= 1 && age_label(s, j - 1)) return true;
  // "Contactmoment 14 maanden": youth health care names its visits after
  // the child's age.
  if (j >= 1 && s.is(j - 1, W(U"contactmoment")) && age_unit(s, age_number_last(s, i) + 1))
    return true;
  // The marks and remarks of forms and tables: "Leeftijd (jaren): 45",
  // "Leeftijd | 45", "Leeftijd ..... 45", and the pair "leeftijd/geslacht:
  // 45/m".
  if (const std::size_t l = label_end(s, i); l <= j && l >= 1) {
    if (age_label(s, l - 1)) return true;
    if (l >= 3 && s.punct(l - 2, U'/') && age_label(s, l - 3) &&
        (s.is(l - 1, W(U"geslacht")) || s.is(l - 1, W(U"sexe")) || s.is(l - 1, W(U"sex")) ||
         s.is(l - 1, W(U"gender"))))
      return true;
  }
  if (j >= 2 && s.punct(j - 1, U'.') && s.is(j - 2, W(U"lft"))) return true;
  // A label with one word between: "Leeftijd cliënt: 19", "Leeftijd
  // moeder: 34".
  if (j < i && j >= 2 && s.toks[j - 1].kind == TokenKind::Word && !s.toks[j - 1].newline_before &&
      (s.is(j - 2, W(U"leeftijd")) || s.is(j - 2, W(U"lft"))))
    return true;
  if (j >= 2 && s.is(j - 1, W(U"van")) &&
      (s.is(j - 2, W(U"leeftijd")) || s.has(j - 2, flag::PERSON_WORD) || kin_word(s, j - 2))) {
    // "op het niveau van een kind van 5 jaar" is a level, not an age.
    for (std::size_t k = j - 2; k + 5 > j && k > 0; --k) {
      if (s.is(k - 1, W(U"niveau")) || s.is(k - 1, W(U"ontwikkelingsniveau"))) return false;
    }
    return true;
  }
  return false;
}

// A word that names the person an age in brackets or after a comma belongs
// to: a capitalised word that is no ordinary word ("Klaassen (61)", "Dhr.
// Sterk, 63,"), a name from the lists, a person word ("oma (90)", "zoon
// Mahad (17)") or any word right after a title ("dhr zwart (88)", "mw.
// Lang (91)").
// Family and other person words beside the list's PERSON_WORD ones, which
// an age in brackets may follow ("zoontje (3)", "buurvrouw (79)").
bool kin_word(const Scan& s, std::size_t k) {
  static constexpr std::uint64_t words[] = {W(U"zoontje"),
                                            W(U"mama"),
                                            W(U"papa"),
                                            W(U"buurjongen"),
                                            W(U"buurmeisje"),
                                            W(U"dochtertje"),
                                            W(U"broertje"),
                                            W(U"zusje"),
                                            W(U"buurvrouw"),
                                            W(U"buurman"),
                                            W(U"vriend"),
                                            W(U"vriendin"),
                                            W(U"neef"),
                                            W(U"nicht"),
                                            W(U"oom"),
                                            W(U"tante"),
                                            W(U"kleinzoon"),
                                            W(U"kleindochter"),
                                            W(U"schoonzoon"),
                                            W(U"schoondochter"),
                                            W(U"stiefvader"),
                                            W(U"stiefmoeder"),
                                            W(U"pleegzoon"),
                                            W(U"pleegdochter"),
                                            W(U"pleegkind"),
                                            W(U"halfbroer"),
                                            W(U"halfzus"),
                                            W(U"zwager"),
                                            W(U"schoonzus"),
                                            W(U"schoonmoeder"),
                                            W(U"schoonvader"),
                                            W(U"vriendje"),
                                            W(U"vriendinnetje"),
                                            W(U"jongere"),
                                            W(U"jeugdige"),
                                            W(U"leerling"),
                                            W(U"cliente"),
                                            W(U"mw"),
                                            W(U"dhr"),
                                            W(U"son"),
                                            W(U"daughter"),
                                            W(U"brother"),
                                            W(U"sister"),
                                            W(U"wife"),
                                            W(U"husband"),
                                            W(U"mother"),
                                            W(U"father"),
                                            W(U"patient"),
                                            W(U"nichtje"),
                                            W(U"neefje"),
                                            W(U"kleinkind"),
                                            W(U"stiefzoon"),
                                            W(U"stiefdochter"),
                                            W(U"stiefbroer"),
                                            W(U"stiefzus"),
                                            W(U"pleegbroer"),
                                            W(U"pleegzus"),
                                            W(U"halfbroertje"),
                                            W(U"halfzusje"),
                                            W(U"kleinzoontje"),
                                            W(U"kleindochtertje"),
                                            W(U"jongetje"),
                                            W(U"kindje"),
                                            W(U"zuigeling"),
                                            W(U"pasgeborene"),
                                            W(U"ventje"),
                                            W(U"meid"),
                                            W(U"meidje"),
                                            W(U"knul"),
                                            W(U"tweeling"),
                                            W(U"boy"),
                                            W(U"girl"),
                                            W(U"baby"),
                                            W(U"infant"),
                                            W(U"toddler"),
                                            W(U"man"),
                                            W(U"woman"),
                                            W(U"lady"),
                                            W(U"gentleman"),
                                            W(U"achterkleinkind"),
                                            W(U"achterkleinzoon"),
                                            W(U"achterkleindochter"),
                                            W(U"ma"),
                                            W(U"pa"),
                                            W(U"mam"),
                                            W(U"pap"),
                                            W(U"moeke")};
  return k < s.size() &&
         std::find(std::begin(words), std::end(words), s.toks[k].hash) != std::end(words);
}

// Plural person words before a list of ages ("eigen kinderen 15 en 17").
bool plural_person_word(const Scan& s, std::size_t k) {
  static constexpr std::uint64_t words[] = {
      W(U"kinderen"), W(U"kids"),    W(U"zonen"),        W(U"zoons"),     W(U"dochters"),
      W(U"broers"),   W(U"zussen"),  W(U"zusjes"),       W(U"broertjes"), W(U"kleinkinderen"),
      W(U"children"), W(U"sons"),    W(U"daughters"),    W(U"ouders"),    W(U"grootouders"),
      W(U"tweeling"), W(U"parents"), W(U"pleegkinderen")};
  return k < s.size() &&
         std::find(std::begin(words), std::end(words), s.toks[k].hash) != std::end(words);
}

bool person_before(const Scan& s, std::size_t k) {
  // "mw. (88)": the full stop of a title.
  if (k >= 1 && s.punct(k, U'.') && s.glued(k) && s.has(k - 1, flag::TITLE)) return true;
  // "Pt L. (52, ...)": the full stop of an initial after a title or a
  // person word.
  if (k >= 2 && s.punct(k, U'.') && s.glued(k) && s.toks[k - 1].size() == 1 &&
      upper(s.text[s.toks[k - 1].start]) && s.toks[k - 1].kind == TokenKind::Word &&
      (s.has(k - 2, flag::TITLE | flag::PERSON_WORD) ||
       (k >= 3 && s.punct(k - 2, U'.') && s.has(k - 3, flag::TITLE))))
    return true;
  if (k >= s.size() || s.toks[k].kind != TokenKind::Word) return false;
  const Tok& w = s.toks[k];
  if (s.has(k, flag::PERSON_WORD | flag::TITLE) || kin_word(s, k)) return true;
  if (s.has(k, flag::MONTH | flag::WEEKDAY | flag::MEDICAL | flag::HOSPITAL | flag::CARE_ORG |
                   flag::CARE_WORD | flag::HOSPITAL_WORD | flag::ID_KEYWORD))
    return false;
  std::size_t t = k;
  // "mw. ter Haar", "dhr. van den Berg": the particles of a surname.
  while (t >= 2 && k - t < 3 && s.has(t - 1, flag::TUSSEN) && s.toks[t - 1].shape == Shape::Lower)
    --t;
  if (t >= 1 && s.punct(t - 1, U'.') && s.glued(t - 1)) --t;
  if (t >= 1 && s.has(t - 1, flag::TITLE)) return true;
  if (t >= 2 && s.punct(t - 1, U'.') && s.has(t - 2, flag::TITLE)) return true;
  if (w.shape == Shape::Lower)  // "thijs (23)" in notes written in lower case
    return s.has(k, flag::FIRST_NAME | flag::SURNAME) && !s.has(k, flag::COMMON | flag::STOPWORD);
  if (w.shape != Shape::Capitalized) return false;
  if (s.has(k, flag::FIRST_NAME | flag::SURNAME)) return !s.has(k, flag::STOPWORD);
  return !s.has(k, flag::COMMON | flag::STOPWORD | flag::PLACE | flag::COUNTRY | flag::TITLE);
}

// A listed first name, capitalised, that is no ordinary word, place or
// street: only such a word is a person before a bare number without
// brackets or a comma ("Sem 8, Lotte 5").
bool first_name_word(const Scan& s, std::size_t k) {
  return k < s.size() && s.toks[k].shape == Shape::Capitalized && s.has(k, flag::FIRST_NAME) &&
         !s.has(k, flag::COMMON | flag::STOPWORD | flag::PLACE | flag::STREET | flag::MONTH |
                       flag::WEEKDAY | flag::MEDICAL | flag::COUNTRY);
}

// A person word, kin word, first name or a word after a title: the people
// a baby's age in weeks or days may follow without a mark ("Noah 5 weken",
// "zoontje 3 dagen"), where a weaker person would also take durations.
bool plain_person(const Scan& s, std::size_t k) {
  if (s.has(k, flag::PERSON_WORD) || kin_word(s, k) || first_name_word(s, k)) return true;
  return k >= 1 && (s.has(k - 1, flag::TITLE) ||
                    (k >= 2 && s.punct(k - 1, U'.') && s.has(k - 2, flag::TITLE)));
}

// Where the age phrase of the bare number at i opens, before an estimate:
// "ruim 80", "ca. 85", "± 70", "rond de 20"; i without one.
std::size_t estimate_start(const Scan& s, std::size_t i) {
  if (i >= 2 && s.punct(i - 1, U'.') && s.glued(i - 1) && s.word(i - 2, word::AGE_ESTIMATE))
    return i - 2;
  if (i >= 2 && s.is(i - 1, W(U"de")) && s.is(i - 2, W(U"rond"))) return i - 2;
  if (i >= 1 &&
      (s.word(i - 1, word::AGE_ESTIMATE) || s.punct(i - 1, U'\u00B1') || s.punct(i - 1, U'~')))
    return i - 1;
  return i;
}

// The age unit at token j: "jaar", "jr", "j", "maanden", "mnd", "weken",
// "dagen" (a baby's age is counted in these).
bool age_unit(const Scan& s, std::size_t j) {
  return s.is(j, W(U"jaar")) || s.is(j, W(U"jr")) || s.is(j, W(U"maanden")) || s.is(j, W(U"mnd")) ||
         s.is(j, W(U"maand")) || s.is(j, W(U"weken")) || s.is(j, W(U"wk")) ||
         s.is(j, W(U"dagen")) || s.is(j, W(U"years")) || s.is(j, W(U"dgn")) || s.is(j, W(U"wkn")) ||
         s.is(j, W(U"mndn"));
}

// A tab stands before token j: the next cell of a table row or form.
bool cell_starts_at(const Scan& s, std::size_t j) {
  return j < s.size() && s.toks[j].start > 0 && s.text[s.toks[j].start - 1] == U'\t';
}

// A word that owns the number after it, which is then no age: "kamer 5",
// "bed 3", "groep 7", "week 12", and a comparison before it (">65 jr").
bool number_owner_before(const Scan& s, std::size_t i) {
  if (i == 0) return false;
  if (s.glued(i) && (s.punct(i - 1, U'>') || s.punct(i - 1, U'<') || s.punct(i - 1, U'\u2265') ||
                     s.punct(i - 1, U'\u2264')))
    return true;
  return s.word(i - 1, word::NUMBER_OWNER);
}

// The last token of an age number starting at i: "9", "9,5", "10;8",
// "12½" (one token), "5-6" (a range).
std::size_t age_number_last(const Scan& s, std::size_t i) {
  if ((s.punct(i + 1, U',') || s.punct(i + 1, U';') || s.punct(i + 1, U'-')) && s.glued(i + 1) &&
      s.glued(i + 2) && i + 2 < s.size() && s.toks[i + 2].kind == TokenKind::Number &&
      s.toks[i + 2].size() <= 2) {
    return i + 2;
  }
  return i;
}

// Token j ends a phrase: punctuation but a hyphen, a line end or the text end.
bool phrase_ends_at(const Scan& s, std::size_t j) {
  if (j >= s.size() || s.toks[j].newline_before) return true;
  return s.toks[j].kind == TokenKind::Punct && !s.punct(j, U'-') && !s.punct(j, U'/') &&
         !s.punct(j, U'%') && !s.punct(j, U'+');
}

// The words by which reports of forensic, youth and social care name the
// person they are about ("Betrokkene is nu 45", "Jeugdige is 15").
bool role_subject(const Scan& s, std::size_t k) {
  static constexpr std::uint64_t words[] = {
      W(U"betrokkene"), W(U"jeugdige"),     W(U"jongere"),    W(U"deelnemer"), W(U"deelneemster"),
      W(U"aanvrager"),  W(U"aanvraagster"), W(U"verzekerde"), W(U"pupil"),     W(U"minderjarige")};
  return k < s.size() &&
         std::find(std::begin(words), std::end(words), s.toks[k].hash) != std::end(words);
}

// The words of a short phrase of time: "vorige week", "gisteren", "in
// mei", "volgende maand", "op 3 juni" reads as a date and is left out.
bool time_phrase_word(const Scan& s, std::size_t k) {
  static constexpr std::uint64_t words[] = {
      W(U"gisteren"), W(U"vandaag"),     W(U"morgen"),     W(U"binnenkort"), W(U"vorige"),
      W(U"volgende"), W(U"afgelopen"),   W(U"deze"),       W(U"komende"),    W(U"week"),
      W(U"maand"),    W(U"zondag"),      W(U"zaterdag"),   W(U"vorig"),      W(U"volgend"),
      W(U"jaar"),     W(U"eergisteren"), W(U"overmorgen"), W(U"net"),        W(U"pas"),
      W(U"in"),       W(U"op"),          W(U"weer"),       W(U"officieel"),  W(U"vanmorgen")};
  return k < s.size() &&
         (s.has(k, flag::MONTH | flag::WEEKDAY) ||
          std::find(std::begin(words), std::end(words), s.toks[k].hash) != std::end(words));
}

// When one to three words of time stand before token i and a form of
// "worden" before them, the index of that verb; i otherwise.
std::size_t worden_before_time(const Scan& s, std::size_t i) {
  std::size_t k = i;
  while (k >= 2 && i - k < 3 && time_phrase_word(s, k - 1) && !s.toks[k - 1].newline_before) --k;
  if (k == i || k == 0) return i;
  const std::size_t v = k - 1;
  if (s.is(v, W(U"werd")) || s.is(v, W(U"wordt")) || s.is(v, W(U"word"))) return v;
  return i;
}

// Subject of "is/was/werd N": a title, pronoun or person word, or a name.
bool person_subject(const Scan& s, std::size_t v) {
  if (v == 0) return false;
  std::size_t k = v - 1;
  if (s.punct(k, U'.') && k > 0) --k;
  if (s.is(k, W(U"ik")) || s.is(k, W(U"hij")) || s.is(k, W(U"zij")) || s.is(k, W(U"ze")) ||
      s.is(k, W(U"he")) || s.is(k, W(U"she")) || s.is(k, W(U"pt")) || s.is(k, W(U"cl")) ||
      s.is(k, W(U"who")) ||
      // the pronouns of Limburgish and Groningen messages
      s.is(k, W(U"hae")) || s.is(k, W(U"hai")) || s.is(k, W(U"zie")))
    return true;
  if (s.has(k, flag::TITLE | flag::PERSON_WORD) || role_subject(s, k) || kin_word(s, k))
    return true;
  return s.toks[k].shape == Shape::Capitalized && person_before(s, k);
}

bool possessive(const Scan& s, std::size_t k) {
  return s.is(k, W(U"zijn")) || s.is(k, W(U"haar")) || s.is(k, W(U"mijn")) || s.is(k, W(U"z'n")) ||
         s.is(k, W(U"m'n")) || s.is(k, W(U"hun")) || s.is(k, W(U"d'r")) || s.is(k, W(U"his")) ||
         s.is(k, W(U"her"));
}

bool written_cardinal(std::u32string_view w, std::u32string_view& rest);

// Written ordinals of an age: the second to the nineteenth from their list
// ("zijn twaalfde"), and a written tens number with "ste" ("tachtigste",
// "zevenentachtigste").
bool written_age_ordinal(const Scan& s, std::size_t k) {
  if (k >= s.size()) return false;
  if (s.word(k, word::SMALL_ORDINAL)) return true;
  const std::u32string_view v = s.tok_text(k);
  std::u32string_view rest;
  return v.size() >= 10 && (v.back() | 0x20) == U'e' && written_cardinal(v, rest) &&
         (rest == U"ste"sv || rest == U"STE"sv);
}

// "sinds zijn 7e", "op haar 18e verjaardag", "zijn tachtigste verjaardag":
// an ordinal after a possessive is an age when "verjaardag" follows, or the
// phrase ends and a word of time comes before the possessive. Adds the
// finding and returns true.
bool possessive_ordinal_age(Scan& s, std::size_t i, bool numeric) {
  if (i == 0 || !possessive(s, i - 1)) return false;
  const bool birthday =
      s.is(i + 1, W(U"verjaardag")) || s.is(i + 1, W(U"levensjaar")) || s.is(i + 1, W(U"birthday"));
  const bool time_word =
      i >= 2 && (s.is(i - 2, W(U"sinds")) || s.is(i - 2, W(U"vanaf")) || s.is(i - 2, W(U"tot")) ||
                 s.is(i - 2, W(U"rond")) || s.is(i - 2, W(U"na")) || s.is(i - 2, W(U"op")) ||
                 s.is(i - 2, W(U"voor")) || s.is(i - 2, W(U"since")));
  // After a fronted time phrase the finite verb follows, then its subject:
  // "vanaf haar 16e woont ze", "op zijn 65ste is hij gestopt"; a noun
  // after the ordinal ("na haar 3e bevalling") makes it a count.
  const bool subject_after_verb =
      i + 2 < s.size() && s.toks[i + 1].shape == Shape::Lower &&
      (s.is(i + 2, W(U"ze")) || s.is(i + 2, W(U"zij")) || s.is(i + 2, W(U"hij")) ||
       s.is(i + 2, W(U"ik")) || s.is(i + 2, W(U"mw")) || s.is(i + 2, W(U"dhr")) ||
       s.is(i + 2, W(U"cl")) || s.is(i + 2, W(U"pt")) || s.is(i + 2, W(U"he")) ||
       s.is(i + 2, W(U"she")));
  const bool verb_follows = s.has(i + 1, flag::STOPWORD) || subject_after_verb;
  // "vanaf zijn 12e bekend bij jeugdzorg": a state that began at that age.
  const bool state_follows =
      s.is(i + 1, W(U"bekend")) || s.is(i + 1, W(U"opgenomen")) ||
      s.is(i + 1, W(U"gediagnosticeerd")) || s.is(i + 1, W(U"geadopteerd")) ||
      s.is(i + 1, W(U"uithuisgeplaatst")) || s.is(i + 1, W(U"verslaafd")) ||
      s.is(i + 1, W(U"dakloos")) || s.is(i + 1, W(U"zelfstandig")) || s.is(i + 1, W(U"alleen"));
  if (!(birthday || (time_word && (phrase_ends_at(s, i + 1) || subject_after_verb ||
                                   (numeric && (verb_follows || state_follows))))))
    return false;
  if (!numeric && !birthday && !written_age_ordinal(s, i)) return false;
  s.add(s.toks[i].start, s.toks[i].end, Tag::Leeftijd, 2);
  return true;
}

// A number written in words from twenty to a hundred and twenty
// ("tachtig", "zevenentachtig", "honderd"), read from the word's letters;
// `rest` receives what follows it in the word ("jarige" of
// "tachtigjarige").
bool written_cardinal(std::u32string_view w, std::u32string_view& rest) {
  std::u32string l;
  for (char32_t c : w) l.push_back(c >= U'A' && c <= U'Z' ? c + 32 : c);
  static constexpr std::u32string_view units[] = {U"een", U"twee",  U"drie", U"vier", U"vijf",
                                                  U"zes", U"zeven", U"acht", U"negen"};
  static constexpr std::u32string_view tens[] = {U"twintig", U"dertig",   U"veertig",
                                                 U"vijftig", U"zestig",   U"zeventig",
                                                 U"tachtig", U"negentig", U"honderd"};
  std::u32string_view v(l);
  for (auto u : units) {
    if (v.size() > u.size() + 2 && v.substr(0, u.size()) == u) {
      std::u32string_view after = v.substr(u.size());
      if (after.substr(0, 2) == U"en" || after.substr(0, 2) == U"\u00EBn") {
        v = after.substr(2);
        break;
      }
    }
  }
  for (auto t : tens) {
    if (v.substr(0, t.size()) == t) {
      rest = w.substr(w.size() - (v.size() - t.size()));
      return true;
    }
  }
  return false;
}

// Every written age ends in "tig", "derd", "jarig" or "jarige": a test on
// the last letters that most words fail before anything is copied.
bool may_be_written_age(std::u32string_view w) {
  if (w.empty()) return false;
  const char32_t last = w.back() | 0x20;  // every tail ends in g, d or e
  if (last != U'g' && last != U'd' && last != U'e') return false;
  auto ends = [&](std::u32string_view tail) {
    if (w.size() < tail.size()) return false;
    for (std::size_t k = 0; k < tail.size(); ++k) {
      char32_t c = w[w.size() - tail.size() + k];
      if (c >= U'A' && c <= U'Z') c += 32;
      if (c != tail[k]) return false;
    }
    return true;
  };
  return ends(U"tig") || ends(U"derd") || ends(U"jarig") || ends(U"jarige");
}

// The numbers from one to nineteen written in words.
bool small_written_number(const Scan& s, std::size_t k) {
  static constexpr std::uint64_t words[] = {
      W(U"één"),     W(U"twee"),      W(U"drie"),     W(U"vier"),     W(U"vijf"),
      W(U"zes"),     W(U"zeven"),     W(U"acht"),     W(U"negen"),    W(U"tien"),
      W(U"elf"),     W(U"twaalf"),    W(U"dertien"),  W(U"veertien"), W(U"vijftien"),
      W(U"zestien"), W(U"zeventien"), W(U"achttien"), W(U"negentien")};
  return k < s.size() &&
         std::find(std::begin(words), std::end(words), s.toks[k].hash) != std::end(words);
}

// Ages written in words: "tachtigjarige", "tachtig jaar oud", "negentig
// geworden", "is negentig" after a person subject at the end of a phrase.
// "achtjarige", "zestienjarig", "anderhalfjarige": one to nineteen in
// words glued to "jarig" or "jarige".
bool small_written_jarig(std::u32string_view w) {
  std::u32string l;
  for (char32_t c : w) l.push_back(c >= U'A' && c <= U'Z' ? c + 32 : c);
  std::u32string_view v(l);
  if (v.ends_with(U"jarige"sv)) {
    v.remove_suffix(6);
  } else if (v.ends_with(U"jarig"sv)) {
    v.remove_suffix(5);
  } else {
    return false;
  }
  static constexpr std::u32string_view numbers[] = {
      U"een",      U"\u00E9\u00E9n", U"twee",     U"drie",     U"vier",    U"vijf",
      U"zes",      U"zeven",         U"acht",     U"negen",    U"tien",    U"elf",
      U"twaalf",   U"dertien",       U"veertien", U"vijftien", U"zestien", U"zeventien",
      U"achttien", U"negentien",     U"anderhalf"};
  return std::find(std::begin(numbers), std::end(numbers), v) != std::end(numbers);
}

void written_age(Scan& s, std::size_t i) {
  std::u32string_view rest;
  const Tok& t = s.toks[i];
  // A small number glued to "jarig" also counts years of a course or a
  // contract ("een tweejarige opleiding"): it is an age before a person or
  // at the end of the phrase ("een achtjarige jongen", "de zesjarige Sem").
  if (small_written_jarig(s.tok_text(i))) {
    const std::size_t k = i + 1;
    if (phrase_ends_at(s, k) || s.has(k, flag::PERSON_WORD) || kin_word(s, k) ||
        first_name_word(s, k))
      s.add(t.start, t.end, Tag::Leeftijd, 2);
    return;
  }
  if (!written_cardinal(s.tok_text(i), rest)) return;
  if (rest == U"jarige"sv || rest == U"jarig"sv) {
    s.add(t.start, t.end, Tag::Leeftijd, 2);
    return;
  }
  // "eenentachtig-jarige": the same with a hyphen.
  if (rest.empty() && s.punct(i + 1, U'-') && s.glued(i + 1) && s.glued(i + 2) &&
      (s.is(i + 2, W(U"jarige")) || s.is(i + 2, W(U"jarig")))) {
    s.add(t.start, s.toks[i + 2].end, Tag::Leeftijd, 2);
    return;
  }
  if (!rest.empty()) return;
  // Beside a person in brackets or between commas, as digits are: "Mw.
  // (tachtig)", "dhr. Jansen, negentig, woont".
  if (i >= 2 &&
      (s.punct(i - 1, U'(') ? s.punct(i + 1, U')') || s.punct(i + 1, U',')
                            : s.punct(i - 1, U',') && phrase_ends_at(s, i + 1)) &&
      person_before(s, i - 2)) {
    s.add(t.start, t.end, Tag::Leeftijd, 2);
    return;
  }
  if (s.is(i + 1, W(U"jaar")) && s.is(i + 2, W(U"oud"))) {
    s.add(t.start, s.toks[i + 2].end, Tag::Leeftijd, 2);
    return;
  }
  const std::size_t k = s.is(i + 1, W(U"jaar")) ? i + 2 : i + 1;
  if (s.is(k, W(U"geworden"))) {
    s.add(t.start, k > i + 1 ? s.toks[i + 1].end : t.end, Tag::Leeftijd, 2);
    return;
  }
  // "een heer van in de zeventig", "een vrouw van rond de tachtig".
  if (i >= 4 && s.is(i - 1, W(U"de")) && (s.is(i - 2, W(U"in")) || s.is(i - 2, W(U"rond"))) &&
      s.is(i - 3, W(U"van")) && (s.has(i - 4, flag::PERSON_WORD) || kin_word(s, i - 4))) {
    s.add(t.start, t.end, Tag::Leeftijd, 2);
    return;
  }
  if (i >= 2 &&
      (s.is(i - 1, W(U"is")) || s.is(i - 1, W(U"werd")) || s.is(i - 1, W(U"wordt")) ||
       s.is(i - 1, W(U"was")) || s.is(i - 1, W(U"ben"))) &&
      person_subject(s, i - 1) &&
      (phrase_ends_at(s, k) || s.is(k, W(U"en")) ||
       // "wordt honderd in maart", as "wordt 100 in maart".
       (k == i + 1 && (s.is(i - 1, W(U"werd")) || s.is(i - 1, W(U"wordt"))) &&
        time_phrase_word(s, k) && !s.is(k, W(U"jaar")) && !s.is(k, W(U"week")) &&
        !s.is(k, W(U"maand"))))) {
    s.add(t.start, k > i + 1 ? s.toks[i + 1].end : t.end, Tag::Leeftijd, 2);
  }
}

// The ages of real notes that the rules below do not reach, each added
// here; true when one was added for the number at i.
//   - "Klaassen (61)", "Luuk (19, syndroom van Angelman)", "oma (90)": a
//     bare number in brackets after a person;
//   - "Dhr. Sterk, 63, komt", "Marco, 52" at a line end: a bare number
//     between commas after a person, ending the phrase;
//   - "Noah, 5 maanden", "Sem (9,5 jaar)", "Shurendy, 10;8 jr", "(84 jaar,
//     vasculaire dementie)": a number, decimal or range with an age unit in
//     brackets or after a comma after a person;
//   - "mw. is 82", "Ik ben 82 en", "He is 52,", "werd 90 op": a bare
//     number after a form of "zijn" or "worden" with a person subject,
//     ending the phrase;
//   - "man van ca. 25", "vrouw, ± 70 jaar", "man, rond de 20": an estimate
//     after a person word;
//   - "a 34-year-old", "aged 45", "Age: 45";
//   - "10,5-jarige", "4,5 jaar oud", "80 geworden", "79 j geworden";
//   - "(m, 45)", "(45, v)": beside a sex marker in brackets;
//   - "geb. 12-03-1940 (84)": after a birth year when the two add up to a
//     year of now.
// Counts and measures are no persons and end no such phrase ("Bijlage (2)",
// "kamer 3, bed 2", "Hb is 6,9").
bool bare_or_decimal_age(Scan& s, std::size_t i) {
  const std::size_t last = age_number_last(s, i);
  const bool range = last != i && s.punct(i + 1, U'-');
  const std::size_t j = last + 1;  // the token after the number
  const bool in_bracket = i >= 2 && s.punct(i - 1, U'(');
  const bool after_comma = i >= 2 && s.punct(i - 1, U',');
  // "Jolien (13;4)": years and months as youth care and paediatrics write
  // them; the months run to eleven, so "13;45" is a time, not an age.
  const bool years_months = last != i && s.punct(i + 1, U';') && s.tok_text(last).size() <= 2 &&
                            (s.tok_text(last).size() == 1 || s.tok_text(last) <= U"11"sv);
  // "Pt: 84 jaar,", "Moeder: 34": a colon after a person word marks the
  // age as a comma does; after other words it opens a value.
  const bool after_colon =
      i >= 2 && s.punct(i - 1, U':') && (s.has(i - 2, flag::PERSON_WORD) || kin_word(s, i - 2));
  const std::size_t who = i - 2;  // the word before "(" or ","
  // English "34-year-old".
  if (s.punct(i + 1, U'-') && s.glued(i + 1) && s.is(i + 2, W(U"year")) && s.punct(i + 3, U'-') &&
      s.is(i + 4, W(U"old"))) {
    s.add(s.toks[i].start, s.toks[i + 4].end, Tag::Leeftijd, 2);
    return true;
  }
  // The same without hyphens or with one: "45 year old", "45 years old",
  // "45-year old", "45 year-old".
  {
    std::size_t k = i + 1;
    if (s.punct(k, U'-') && s.glued(k)) ++k;
    if (s.is(k, W(U"year")) || s.is(k, W(U"years")) || s.is(k, W(U"yrs")) || s.is(k, W(U"yr")) ||
        s.is(k, W(U"month")) || s.is(k, W(U"months")) || s.is(k, W(U"week")) ||
        s.is(k, W(U"weeks")) || s.is(k, W(U"day")) || s.is(k, W(U"days"))) {
      ++k;
      if (s.punct(k, U'-') && s.glued(k)) ++k;
      if (s.is(k, W(U"old"))) {
        s.add(s.toks[i].start, s.toks[k].end, Tag::Leeftijd, 2);
        return true;
      }
    }
  }
  // "52 y/o", "52 y.o."
  if (s.is(i + 1, W(U"y")) && (s.punct(i + 2, U'/') || s.punct(i + 2, U'.')) && s.glued(i + 2) &&
      s.is(i + 3, W(U"o")) && s.glued(i + 3)) {
    const std::size_t e = s.punct(i + 4, U'.') && s.glued(i + 4) ? i + 4 : i + 3;
    s.add(s.toks[i].start, s.toks[e].end, Tag::Leeftijd, 2);
    return true;
  }
  if (i >= 1 && s.is(i - 1, W(U"aged"))) {
    s.add(s.toks[i].start, s.toks[i].end, Tag::Leeftijd, 2);
    return true;
  }
  // A clause with its verb last and a person as subject: "toen ze 16 was",
  // "als hij 18 wordt", "zodra cl. 18 is", "dat ze 16 jaar is": the number
  // before the verb is the subject's age.
  if (last == i && i >= 2) {
    const std::size_t v = s.is(j, W(U"jaar")) ? j + 1 : j;
    const bool verb = s.is(v, W(U"was")) || s.is(v, W(U"werd")) || s.is(v, W(U"is")) ||
                      s.is(v, W(U"wordt")) || s.is(v, W(U"word")) || s.is(v, W(U"ben")) ||
                      s.is(v, W(U"turned")) || s.is(v, W(U"turns"));
    const std::size_t a = estimate_start(s, i);  // "toen hij ongeveer 10 was"
    std::size_t k = a - 1;
    if (s.punct(k, U'.') && k > 0) --k;
    if (verb && a >= 2 && k >= 1 && s.word(k - 1, word::CLAUSE_OPENER) && person_subject(s, a)) {
      s.add(s.toks[i].start, s.toks[v > j ? j : i].end, Tag::Leeftijd, 2);
      return true;
    }
  }
  // An estimate after a person word: "man van ca. 25", "vrouw, ± 70 jaar",
  // "man, rond de 20", "man, in de 50".
  if (last == i) {
    std::size_t a = i;
    if (a >= 2 && ((s.punct(a - 1, U'.') && s.is(a - 2, W(U"ca"))) ||
                   (s.is(a - 1, W(U"de")) && (s.is(a - 2, W(U"rond")) || s.is(a - 2, W(U"in")))))) {
      a -= 2;  // "ca. 25", "rond de 20", "in de 50"
    } else if (a >= 1 && (s.punct(a - 1, U'\u00B1') || s.is(a - 1, W(U"circa")) ||
                          s.is(a - 1, W(U"ongeveer")) || s.is(a - 1, W(U"ca")))) {
      --a;
    }
    // "(ca. 40 jaar)": an estimate in brackets with its unit.
    if (a < i && a >= 1 && s.punct(a - 1, U'(') && s.is(j, W(U"jaar")) &&
        (s.punct(j + 1, U')') || s.punct(j + 1, U','))) {
      s.add(s.toks[i].start, s.toks[j].end, Tag::Leeftijd, 2);
      return true;
    }
    if (a < i && a >= 2 && (s.is(a - 1, W(U"van")) || s.punct(a - 1, U',')) &&
        s.has(a - 2, flag::PERSON_WORD)) {
      const bool unit = s.is(j, W(U"jaar"));
      s.add(s.toks[i].start, unit ? s.toks[j].end : s.toks[i].end, Tag::Leeftijd, 2);
      return true;
    }
  }
  // "leeftijd 5-6 jaar", "op de leeftijd van 4,5 jaar".
  if (last != i && age_unit(s, j) && age_context_before(s, i)) {
    s.add(s.toks[i].start, s.toks[j].end, Tag::Leeftijd, 2);
    return true;
  }
  // "Nina is 3,5 jaar en", "ventje van 2,5 met": a decimal age after a
  // person's "is", or after a person word with "van" ending the phrase.
  if (last != i && !range) {
    std::size_t v = i - 1;
    if (v >= 1 && softening_word(s, v)) --v;
    const bool verb =
        s.is(v, W(U"is")) || s.is(v, W(U"was")) || s.is(v, W(U"wordt")) || s.is(v, W(U"werd"));
    if (verb && s.is(j, W(U"jaar")) && clause_ends_after(s, j) && person_subject(s, v)) {
      s.add(s.toks[i].start, s.toks[s.is(j + 1, W(U"oud")) ? j + 1 : j].end, Tag::Leeftijd, 2);
      return true;
    }
    if (age_context_before(s, i) && phrase_ends_at(s, j)) {
      s.add(s.toks[i].start, s.toks[last].end, Tag::Leeftijd, 2);
      return true;
    }
  }
  // "10,5-jarige", "4,5 jaar oud", "5-6 jaar oud".
  if (last != i) {
    std::size_t k = j;
    if (s.punct(k, U'-') && s.glued(k)) ++k;
    if (s.is(k, W(U"jarige")) || s.is(k, W(U"jarig"))) {
      s.add(s.toks[i].start, s.toks[k].end, Tag::Leeftijd, 2);
      return true;
    }
    if (s.is(j, W(U"jaar")) && s.is(j + 1, W(U"oud"))) {
      s.add(s.toks[i].start, s.toks[j + 1].end, Tag::Leeftijd, 2);
      return true;
    }
  }
  // "80 geworden", "79 jaar geworden", "79 j geworden".
  if (last == i) {
    const std::size_t k = (s.is(j, W(U"jaar")) || s.is(j, W(U"j"))) ? j + 1 : j;
    if (s.is(k, W(U"geworden"))) {
      s.add(s.toks[i].start, k > j ? s.toks[j].end : s.toks[i].end, Tag::Leeftijd, 2);
      return true;
    }
  }
  // "(m, 45)", "(45, v)": a sex marker beside the age in brackets.
  if (last == i && s.punct(j, U')') && after_comma && i >= 3 && s.punct(i - 3, U'(') &&
      (s.is(who, W(U"m")) || s.is(who, W(U"v")) || s.is(who, W(U"f")))) {
    s.add(s.toks[i].start, s.toks[i].end, Tag::Leeftijd, 2);
    return true;
  }
  if (last == i && in_bracket && s.punct(j, U',') &&
      (s.is(j + 1, W(U"m")) || s.is(j + 1, W(U"v")) || s.is(j + 1, W(U"f"))) &&
      s.punct(j + 2, U')')) {
    s.add(s.toks[i].start, s.toks[i].end, Tag::Leeftijd, 2);
    return true;
  }
  // "geb. 12-03-1940 (84)": a birth year and the age it gives now.
  if (last == i && in_bracket && s.punct(j, U')') && s.toks[who].kind == TokenKind::Number &&
      s.toks[who].size() == 4) {
    int year = 0;
    for (char32_t c : s.tok_text(who)) year = year * 10 + static_cast<int>(c - U'0');
    int age = 0;
    for (char32_t c : s.tok_text(i)) age = age * 10 + static_cast<int>(c - U'0');
    if (year >= 1900 && year + age >= 2000 && year + age <= 2035) {
      s.add(s.toks[i].start, s.toks[i].end, Tag::Leeftijd, 2);
      return true;
    }
  }
  // "mw Kroon 93, dyspnoe", "dhr. de Vries 88\n": a number right after a
  // title and a surname, ending the phrase, in handovers that list residents.
  std::size_t name = i - 1;  // the first word of the surname, particles included
  while (name >= 2 && name + 3 > i && s.has(name - 1, flag::TUSSEN)) --name;
  if (last == i && i >= 2 && s.toks[i - 1].kind == TokenKind::Word && !s.glued(i) &&
      !s.has(i - 1, flag::TITLE | flag::STOPWORD | flag::MONTH | flag::WEEKDAY | flag::MEDICAL) &&
      !age_unit(s, i - 1) && name >= 1 &&
      (s.has(name - 1, flag::TITLE) ||
       (name >= 2 && s.punct(name - 1, U'.') && s.has(name - 2, flag::TITLE))) &&
      (j >= s.size() || s.toks[j].newline_before || s.punct(j, U',') || s.punct(j, U';') ||
       cell_starts_at(s, j)) &&
      !(j < s.size() && s.glued(j) && j + 1 < s.size() && s.glued(j + 1) &&
        s.toks[j + 1].kind == TokenKind::Number)) {
    s.add(s.toks[i].start, s.toks[i].end, Tag::Leeftijd, 2);
    return true;
  }
  // "Khoa (roepnaam Khoa), 9 dagen": the person is inside the brackets.
  // "Dewayne ("Dwayno", 13)": a nickname in quotes before the age.
  const bool quoted_nickname =
      after_comma && i >= 5 && (s.punct(who, U'"') || s.punct(who, U'\u201D')) &&
      s.toks[i - 3].shape == Shape::Capitalized &&
      (s.punct(i - 4, U'"') || s.punct(i - 4, U'\u201C')) && s.punct(i - 5, U'(');
  // "Sanne Bos (thuis "San"), 5;8 jaar": a bracket that names the person
  // again stands between the name and the comma.
  bool named_in_bracket = false;
  if (after_comma && i >= 4 && s.punct(who, U')')) {
    std::size_t open = who;
    while (open > 0 && who - open < 8 && !s.punct(open, U'(') && !s.toks[open].newline_before)
      --open;
    named_in_bracket = open >= 1 && open < who && s.punct(open, U'(') && person_before(s, open - 1);
  }
  const bool who_ok = person_before(s, who) || quoted_nickname || s.is(who, W(U"jarig")) ||
                      (after_comma && i >= 3 && s.punct(who, U')') && person_before(s, i - 3)) ||
                      named_in_bracket;
  // "eigen kinderen 15 en 17", "twee kinderen (15 en 17)", "zonen 4, 7 en 9":
  // every number of a list of two or more after a plural person word, when
  // the list ends the phrase.
  if (last == i) {
    auto joiner = [&](std::size_t k) { return s.is(k, W(U"en")) || s.punct(k, U','); };
    auto age_number = [&](std::size_t k) {
      return k < s.size() && s.toks[k].kind == TokenKind::Number && small_age(s.tok_text(k));
    };
    std::size_t first = i;
    while (first >= 2 && joiner(first - 1) && age_number(first - 2)) first -= 2;
    std::size_t final = i;
    while (joiner(final + 1) && age_number(final + 2)) final += 2;
    std::size_t before = first;
    // "kinderen (4, 7 en 9)", "kinderen van 4 en 6 jaar", "kinderen: 4 en 6",
    // "ouders zijn 45 en 47".
    if (before >= 1 && (s.punct(before - 1, U'(') || s.punct(before - 1, U':') ||
                        s.is(before - 1, W(U"van")) || s.is(before - 1, W(U"zijn"))))
      --before;
    if (final > first && before >= 1 && plural_person_word(s, before - 1) &&
        (phrase_ends_at(s, final + 1) || s.is(final + 1, W(U"jaar")))) {
      s.add(s.toks[i].start, s.toks[i].end, Tag::Leeftijd, 2);
      return true;
    }
  }
  // The same beside a person after an estimate ("Dhr. Jansen, ruim 80,",
  // "mw (ca. 85)"), and with its unit right after the person ("Mw. Jansen 84
  // jaar,", "zoon Sem 8 jaar en", "Vrouw 45 jaar,"), where the unit ends the
  // clause; weeks, days and months only after a plain person ("Noah 5
  // weken"), as other words take durations ("Kuur 5 dagen.").
  if (last == i && !in_bracket && !after_comma && !after_colon) {
    const std::size_t a = estimate_start(s, i);
    const bool mark = a >= 2 && a < i && (s.punct(a - 1, U'(') || s.punct(a - 1, U','));
    if (mark && person_before(s, a - 2) &&
        (age_unit(s, j) || (s.punct(a - 1, U'(') ? s.punct(j, U')') || s.punct(j, U',')
                                                 : phrase_ends_at(s, j) && !s.punct(j, U':')))) {
      const bool unit = age_unit(s, j);
      s.add(s.toks[i].start, unit ? s.toks[j].end : s.toks[i].end, Tag::Leeftijd, 2);
      return true;
    }
    const bool year = s.is(j, W(U"jaar")) || s.is(j, W(U"years"));
    // "hij 85 en zij 82": a pronoun and a bare number, without a verb.
    if (!mark && a == i && i >= 1 &&
        (s.is(i - 1, W(U"hij")) || s.is(i - 1, W(U"zij")) || s.is(i - 1, W(U"he")) ||
         s.is(i - 1, W(U"she"))) &&
        (s.is(j, W(U"en")) || s.is(j, W(U"and")) || (phrase_ends_at(s, j) && !s.punct(j, U':')))) {
      s.add(s.toks[i].start, s.toks[i].end, Tag::Leeftijd, 2);
      return true;
    }
    if (!mark && a >= 1 && !s.glued(a) && !s.toks[a].newline_before && age_unit(s, j) &&
        clause_ends_after(s, j) &&
        (plain_person(s, a - 1) ||
         (year && s.toks[a - 1].shape == Shape::Capitalized && s.has(a - 1, flag::SURNAME) &&
          !s.has(a - 1, flag::COMMON | flag::STOPWORD | flag::MEDICAL)))) {
      const std::size_t end = s.is(j + 1, W(U"oud")) ? j + 1 : j;
      s.add(s.toks[i].start, s.toks[end].end, Tag::Leeftijd, 2);
      return true;
    }
  }
  // "Kinderen: Sem 8, Lotte 5 en Noor 2", "zoon Sem 8": first names each
  // with a bare number, in a list or after a person word or a label of
  // people. A ward or house named like a person ("afdeling Jasmijn 2")
  // stands alone after a word of place.
  if (last == i && i >= 2 && !s.glued(i) && first_name_word(s, i - 1) &&
      !s.toks[i].newline_before && !s.toks[i - 1].newline_before &&
      (phrase_ends_at(s, j) || s.is(j, W(U"en"))) && !s.punct(j, U':') &&
      !(s.punct(j, U'.') && s.glued(j + 1))) {
    auto pair_at = [&](std::size_t k) {  // a first name at k and a bare number after it
      return k + 1 < s.size() && first_name_word(s, k) && !s.glued(k + 1) &&
             s.toks[k + 1].kind == TokenKind::Number && small_age(s.tok_text(k + 1)) &&
             !(s.glued(k + 2) && (s.punct(k + 2, U'-') || s.punct(k + 2, U'/') ||
                                  s.toks[k + 2].kind != TokenKind::Punct));
    };
    const std::size_t b = i - 2;  // the token before the name
    const bool joined_before = (s.punct(b, U',') || s.is(b, W(U"en"))) && b >= 2 && pair_at(b - 2);
    const bool joined_after = (s.punct(j, U',') || s.is(j, W(U"en"))) && pair_at(j + 1);
    const bool people_before =
        s.has(b, flag::PERSON_WORD) || kin_word(s, b) || plural_person_word(s, b) ||
        (s.punct(b, U':') && b >= 1 &&
         (s.has(b - 1, flag::PERSON_WORD) || kin_word(s, b - 1) || plural_person_word(s, b - 1)));
    if (joined_before || joined_after || people_before) {
      s.add(s.toks[i].start, s.toks[i].end, Tag::Leeftijd, 2);
      return true;
    }
  }
  if (((in_bracket || after_comma) && who_ok) || after_colon) {
    // A unit other than years after a weak person must end the clause: "(6
    // wk wachttijd)", "Kruis, 8 dagen geïndiceerd" are durations.
    const bool years = s.is(j, W(U"jaar")) || s.is(j, W(U"jr")) || s.is(j, W(U"years"));
    if (age_unit(s, j) && !range &&
        ((years && !after_colon) || clause_ends_after(s, j) ||
         (in_bracket && plain_person(s, who)))) {
      std::size_t end = s.toks[j].end;
      if (s.is(j, W(U"jr")) && s.punct(j + 1, U'.') && s.glued(j + 1)) end = s.toks[j + 1].end;
      if (s.is(j + 1, W(U"oud"))) end = s.toks[j + 1].end;
      // "Noa, 10 jr en 4 mnd,": the months belong to the age.
      if (s.is(j + 1, W(U"en")) && j + 3 < s.size() && s.toks[j + 2].kind == TokenKind::Number &&
          age_unit(s, j + 3))
        end = s.toks[j + 3].end;
      s.add(s.toks[i].start, end, Tag::Leeftijd, 2);
      return true;
    }
    const bool bracket_end = s.punct(j, U')') || s.punct(j, U',') ||
                             ((s.punct(j, U'!') || s.punct(j, U'?')) && s.punct(j + 1, U')'));
    if ((last == i || years_months) && (in_bracket ? bracket_end : phrase_ends_at(s, j)) &&
        !s.punct(j, U'.') && !(s.punct(j, U':') && s.glued(j) && s.glued(j + 1))) {
      s.add(s.toks[i].start, s.toks[last].end, Tag::Leeftijd, 2);
      return true;
    }
    // "Dhr. Sterk, 63." at a sentence end.
    if (last == i && after_comma && s.punct(j, U'.') && (j + 1 >= s.size() || !s.glued(j + 1))) {
      s.add(s.toks[i].start, s.toks[i].end, Tag::Leeftijd, 2);
      return true;
    }
  }
  // "mijn dochter is 5 maanden en", "Fenna is vandaag 1 jaar": a unit of a
  // baby's age after a person's "is", ending the clause.
  if (last == i && i >= 2 && age_unit(s, j) && clause_ends_after(s, j) && zijn_before(s, i)) {
    std::size_t v = i - 1;
    if (softening_word(s, v)) --v;
    if (person_subject(s, v)) {
      s.add(s.toks[i].start, s.toks[j].end, Tag::Leeftijd, 2);
      return true;
    }
  }
  if (last == i && i >= 2) {
    std::size_t v = i - 1;
    // A phrase of time after a form of "worden": "werd vorige week 75",
    // "wordt in mei 100", "werd gisteren 99"; or one softening word: "Hij
    // is net 18", "mw. is bijna 90".
    if (const std::size_t w = worden_before_time(s, i); w != i) {
      v = w;
    } else if (v >= 2 && (softening_word(s, v) || s.is(v, W(U"just")))) {
      --v;
    }
    const bool verb = s.is(v, W(U"is")) || s.is(v, W(U"was")) || s.is(v, W(U"ben")) ||
                      s.is(v, W(U"werd")) || s.is(v, W(U"wordt")) || s.is(v, W(U"word")) ||
                      s.is(v, W(U"am")) || s.is(v, W(U"turned"));
    const bool ends =
        (phrase_ends_at(s, j) && !(s.punct(j, U'.') && s.glued(j + 1)) && !s.punct(j, U':')) ||
        s.is(j, W(U"en")) || s.is(j, W(U"and")) ||
        // "wordt 18 in juni", "werd 90 op 14 februari", "wordt 100 volgende week".
        ((s.is(v, W(U"werd")) || s.is(v, W(U"wordt"))) && time_phrase_word(s, j) &&
         !s.is(j, W(U"jaar")) && !s.is(j, W(U"week")) && !s.is(j, W(U"maand")));
    // "verjaardag, wordt 90!": a birthday cheered without its subject.
    const bool cheered =
        (s.is(v, W(U"werd")) || s.is(v, W(U"wordt"))) && s.punct(j, U'!') && s.punct(v - 1, U',');
    // "He's 52", "she's 16": the English contraction of "is".
    const bool contracted =
        v == i - 1 && v >= 2 && s.is(v, W(U"s")) && s.glued(v) &&
        (s.punct(v - 1, U'\'') || s.punct(v - 1, U'\u2019')) && s.glued(v - 1) &&
        (s.is(v - 2, W(U"he")) || s.is(v - 2, W(U"she")) ||
         (s.toks[v - 2].shape == Shape::Capitalized && person_before(s, v - 2)));
    if (ends && ((verb && (person_subject(s, v) || cheered)) || contracted)) {
      s.add(s.toks[i].start, s.toks[i].end, Tag::Leeftijd, 2);
      return true;
    }
  }
  return false;
}
}  // namespace

void find_ages(Scan& s) {
  const std::size_t n = s.size();
  for (std::size_t i = s.next(0, cls::DIGIT_FIRST); i < n; i = s.next(i + 1, cls::DIGIT_FIRST)) {
    const Tok& t = s.toks[i];
    if (!t.is_alnum() || !digit(s.text[t.start])) continue;
    std::u32string_view v = s.tok_text(i);
    // Glued forms: "45jr", "45j", "45jarige".
    if (t.kind == TokenKind::Word) {
      std::size_t k = 0;
      while (k < v.size() && digit(v[k])) ++k;
      const std::u32string_view rest = v.substr(k);
      if (small_age(v.substr(0, k)) && (rest == U"e"sv || rest == U"ste"sv || rest == U"de"sv) &&
          possessive_ordinal_age(s, i, true))
        continue;
      // "12½ jaar"
      if (small_age(v.substr(0, k)) && rest == U"\u00BD"sv && age_unit(s, i + 1)) {
        s.add(t.start, s.toks[i + 1].end, Tag::Leeftijd, 2);
        continue;
      }
      if (small_age(v.substr(0, k)) &&
          (rest == U"jr"sv || rest == U"j"sv || rest == U"jarige"sv || rest == U"jaar"sv ||
           rest == U"jarig"sv || rest == U"yo"sv)) {
        std::size_t end = t.end;
        if (s.punct(i + 1, U'.') && s.glued(i + 1) && rest == U"jr"sv) end = s.toks[i + 1].end;
        if (rest != U"jaar" || age_context_before(s, i) || zijn_before(s, i))
          s.add(t.start, end, Tag::Leeftijd, 2);
      }
      continue;
    }
    if (!small_age(v)) continue;
    // "V/67", "m/45": a sex marker and the age, opening a line, a bracket
    // or a cell of a table row ("Eva de Wit | V/58 |").
    if (i >= 2 && s.punct(i - 1, U'/') && s.glued(i) && s.glued(i - 1) &&
        (s.is(i - 2, W(U"m")) || s.is(i - 2, W(U"v")) || s.is(i - 2, W(U"f"))) &&
        (i == 2 || s.toks[i - 2].newline_before || s.punct(i - 3, U'(') || s.punct(i - 3, U',') ||
         s.punct(i - 3, U'|') || cell_starts_at(s, i - 2)) &&
        (phrase_ends_at(s, i + 1) || cell_starts_at(s, i + 1))) {
      s.add(t.start, t.end, Tag::Leeftijd, 2);
      continue;
    }
    // "(\u2640 56)", "\u2642 45,": a sex symbol and the age.
    if (i >= 1 && (s.punct(i - 1, U'\u2640') || s.punct(i - 1, U'\u2642')) &&
        (phrase_ends_at(s, i + 1) || age_unit(s, i + 1))) {
      s.add(t.start, t.end, Tag::Leeftijd, 2);
      continue;
    }
    // Previous token must not glue this number into a longer one.
    if (i > 0 && s.glued(i) &&
        (s.punct(i - 1, U'.') || s.punct(i - 1, U',') || s.punct(i - 1, U'/') ||
         s.punct(i - 1, U';') || s.punct(i - 1, U'-')))
      continue;
    if (number_owner_before(s, i)) continue;
    if (bare_or_decimal_age(s, i)) continue;
    // "45-jarige", "45 jarige", "45-jarig".
    std::size_t j = i + 1;
    if (s.punct(j, U'-') && s.glued(j)) ++j;
    if (s.is(j, W(U"jarige")) || s.is(j, W(U"jarig"))) {
      s.add(t.start, s.toks[j].end, Tag::Leeftijd, 2);
      continue;
    }
    j = i + 1;
    if (s.is(j, W(U"jr")) || s.is(j, W(U"jr."))) {
      std::size_t end = s.toks[j].end;
      if (s.punct(j + 1, U'.') && s.glued(j + 1)) end = s.toks[j + 1].end;
      s.add(t.start, end, Tag::Leeftijd, 2);
      continue;
    }
    const bool jaar = s.is(j, W(U"jaar"));
    if (jaar && s.is(j + 1, W(U"oud"))) {
      s.add(t.start, s.toks[j + 1].end, Tag::Leeftijd, 2);
      continue;
    }
    // "(45 jaar)", but not "sinds 2011 (12 jaar)": a duration after a year.
    // "(84 jaar, vasculaire dementie)": more text may follow in the bracket.
    const bool bracketed = i > 1 && s.punct(i - 1, U'(') && jaar &&
                           (s.punct(j + 1, U')') || s.punct(j + 1, U',') || s.punct(j + 1, U';')) &&
                           s.toks[i - 2].kind != TokenKind::Number;
    const bool after_name_comma = i > 1 && s.punct(i - 1, U',') && jaar &&
                                  (clause_ends_after(s, j) || s.has(i - 2, flag::PERSON_WORD) ||
                                   s.toks[i - 2].shape != Shape::Lower);
    // "(74 j)", "74 j." after a name or date.
    if (s.is(j, W(U"j")) &&
        (j + 1 >= s.size() || s.toks[j + 1].kind == TokenKind::Punct ||
         s.toks[j + 1].newline_before) &&
        i > 0 && (s.punct(i - 1, U'(') || s.punct(i - 1, U','))) {
      s.add(t.start, s.toks[j].end, Tag::Leeftijd, 2);
      continue;
    }
    if (age_context_before(s, i)) {
      // "leeftijd 6 jaar en 4 maanden", "op de leeftijd van 7 weken"
      std::size_t end = age_unit(s, j) ? s.toks[j].end : t.end;
      if (age_unit(s, j) && s.is(j + 1, W(U"en")) && j + 3 < s.size() &&
          s.toks[j + 2].kind == TokenKind::Number && age_unit(s, j + 3))
        end = s.toks[j + 3].end;
      s.add(t.start, end, Tag::Leeftijd, 2);
    } else if (jaar &&
               (bracketed || after_name_comma || (zijn_before(s, i) && clause_ends_after(s, j)))) {
      s.add(t.start, s.toks[j].end, Tag::Leeftijd, 2);
    }
  }
  // Written ordinals ("haar honderdste verjaardag") and cardinals
  // ("tachtigjarige", "negentig geworden").
  // (A plain pass: words are too many for Scan::next to pay off.)
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t size = s.toks[i].size();
    // "jongen, negen jaar,": a small number in words with "jaar" after a
    // person and a comma.
    if (size >= 3 && size <= 9 && i >= 2 && s.is(i + 1, W(U"jaar")) && small_written_number(s, i) &&
        s.punct(i - 1, U',') && person_before(s, i - 2) && clause_ends_after(s, i + 1)) {
      s.add(s.toks[i].start, s.toks[i + 1].end, Tag::Leeftijd, 2);
      continue;
    }
    // "broertje (elf jaar)", "Ilias (dertien)": one to nineteen in words in
    // brackets after a person, with or without "jaar".
    if (size >= 3 && size <= 9 && i >= 2 && s.punct(i - 1, U'(') && small_written_number(s, i) &&
        person_before(s, i - 2)) {
      const std::size_t e = s.is(i + 1, W(U"jaar")) ? i + 1 : i;
      if (s.punct(e + 1, U')') || s.punct(e + 1, U',')) {
        s.add(s.toks[i].start, s.toks[e].end, Tag::Leeftijd, 2);
        continue;
      }
    }
    // "Sem is zeven en", "een meisje van zeven jaar": one to nineteen in
    // words after a person's "is" or after a person word and "van", ending
    // the phrase.
    if (size >= 3 && size <= 9 && i >= 2 && s.word(i, word::SMALL_NUMBER)) {
      std::size_t k = s.is(i + 1, W(U"jaar")) ? i + 2 : i + 1;
      if (k > i + 1 && s.is(k, W(U"oud"))) ++k;
      const bool verb = (s.is(i - 1, W(U"is")) || s.is(i - 1, W(U"was")) ||
                         s.is(i - 1, W(U"werd")) || s.is(i - 1, W(U"wordt"))) &&
                        person_subject(s, i - 1);
      const bool of_person =
          s.is(i - 1, W(U"van")) && (s.has(i - 2, flag::PERSON_WORD) || kin_word(s, i - 2));
      if ((verb || of_person) && (phrase_ends_at(s, k) || s.is(k, W(U"en")))) {
        s.add(s.toks[i].start, s.toks[k - 1].end, Tag::Leeftijd, 2);
        continue;
      }
      // "toen hij ongeveer tien was", "als ze zestien jaar wordt".
      const std::size_t v = s.is(i + 1, W(U"jaar")) ? i + 2 : i + 1;
      const std::size_t a = estimate_start(s, i);
      if (a >= 2 && s.word(a - 2, word::CLAUSE_OPENER) && person_subject(s, a) &&
          (s.is(v, W(U"was")) || s.is(v, W(U"werd")) || s.is(v, W(U"is")) ||
           s.is(v, W(U"wordt")))) {
        s.add(s.toks[i].start, s.toks[v - 1].end, Tag::Leeftijd, 2);
        continue;
      }
    }
    if (size < 5 || s.toks[i].kind != TokenKind::Word) continue;
    // "sinds zijn twaalfde", "op haar zesde": a written ordinal after a
    // possessive and a word of time, ending the phrase.
    if (i >= 2 && !s.is(i + 1, W(U"verjaardag")) && !s.is(i + 1, W(U"birthday")) &&
        possessive(s, i - 1) && written_age_ordinal(s, i)) {
      possessive_ordinal_age(s, i, false);
      continue;
    }
    if (size < 6) continue;
    if ((size == 10 || size == 8) && i >= 1 &&
        (s.is(i, W(U"verjaardag")) || s.is(i, W(U"birthday"))) && written_age_ordinal(s, i - 1))
      possessive_ordinal_age(s, i - 1, false);
    if (may_be_written_age(s.tok_text(i))) written_age(s, i);
    // "is vorige week zeven geworden", "werd drie jaar geworden".
    if (size == 8 && i >= 1 && s.is(i, W(U"geworden"))) {
      const std::size_t k = s.is(i - 1, W(U"jaar")) && i >= 2 ? i - 2 : i - 1;
      if (small_written_number(s, k)) s.add(s.toks[k].start, s.toks[i - 1].end, Tag::Leeftijd, 2);
    }
  }
}

}  // namespace deid
