#include "engine/detectors.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <optional>
#include <span>

#include "engine/list_terms.h"
#include "engine/term_trie.h"
#include "text/regex.h"

namespace engine::detail {
namespace {

using namespace std::string_view_literals;

const text::Regex& mg_postcode_regex() {
  static const text::Regex re(U"(?<![\\w-])[1-9]\\d{3} ?MG(?!\\w)");
  return re;
}

#define CL_WEEKDAYS                                                                          \
  U"(?:maandag|dinsdag|woensdag|donderdag|vrijdag|zaterdag|zondag|ma|di|woe|wo|do|vr|za|zo|" \
  U"monday|tuesday|wednesday|thursday|friday|saturday|sunday|mon|tues|tue|wed|thurs|"        \
  U"thur|thu|fri|sat|sun)"
// Months as Limburgish, Frisian and other dialect messages write them.
#define CL_DIALECT_MONTHS \
  U"miert|meert|mèrt|maaie|juny|jannewaris|febrewaris|septimber|novimber|desimber"
#define CL_MONTH_WORDS                                                                  \
  U"(?:januari|februari|maart|april|mei|juni|juli|augustus|september|oktober|november|" \
  U"december|january|february|march|may|june|july|august|october|jan|febr|feb|mrt|"     \
  U"mar|apr|jun|jul|aug|sept|sep|okt|oct|nov|dec|" CL_DIALECT_MONTHS U")"
#define CL_EN_MONTHS                                                                    \
  U"(?-i:January|February|March|April|May|June|July|August|September|October|November|" \
  U"December|Jan|Feb|Mar|Apr|Jun|Jul|Aug|Sept|Sep|Oct|Nov|Dec)"
// Without "Jan", "May" and "Mar", which are also a first name, a verb and
// a word of dialect.
#define CL_EN_SAFE_MONTHS                                                           \
  U"(?-i:January|February|March|April|June|July|August|September|October|November|" \
  U"December|Feb|Apr|Aug|Sept|Sep|Oct|Nov|Dec)"
#define CL_DAY_NUM U"(?:[1-9]|[12]\\d|3[01])"
// A weekday with a part of the day glued on ("vrijdagnacht") or a second
// weekday after a slash ("za/zo"), before a day number.
#define CL_WEEKDAY_BEFORE CL_WEEKDAYS U"(?:nacht|avond|ochtend|middag|morgen|/" CL_WEEKDAYS U")?"

// The forms of a date without a year, one alternative each; the groups
// name the parts that the context test of numeric dates reads.
//   1 a weekday before a numeric day and month ("di 21-3", "Maandag 15/1")
//   2, 3, 4 the day, the separator and the month of "18-10", "9/3"
// The other alternatives are dates whatever their context: a day and a
// month word, with a weekday, an ordinal ending or a second day before the
// month ("woensdag 22 november", "di 7 mrt.", "12 op 13 januari", "Tue 7
// March"); a weekday and an ordinal day ("zaterdag de 16e"); an English
// month and day ("Jan 12", "Fri, Jan 12, 2024"); the first two days of
// Christmas ("2e kerstdag"). Months may be written as dialect messages
// write them ("3 miert", "4 maaie"). A part of a month ("begin maart")
// names no day and stays. Every form holds a day number.
const text::Regex& date_without_year_regex() {
  static const text::Regex re(
      U"(?<![\\w-])(?:" CL_WEEKDAY_BEFORE U"\\.?,?[ \\t]+)?" CL_DAY_NUM
      U"(?:e|ste|de|st|nd|rd|th)?"
      U"(?:(?:[ \\t]+(?:t/m|tot|en|op|to|and|-|\u2013)[ \\t]+|[-/\u2013])" CL_DAY_NUM
      U"(?:e|ste|de|st|nd|rd|th)?)?"
      U"(?:[ \\t]+of)?[ \\t\u00A0]+" CL_MONTH_WORDS U"(?:\\.|(?!\\w))"
      U"|(?<![\\w-])" CL_WEEKDAYS U"\\.?,?[ \\t]+(?:de[ \\t]+)?" CL_DAY_NUM
      U"(?:e|ste|de|st|nd|rd|th)(?!\\w)"
      U"|(?<![\\w-])(?:1e|2e|1ste|2de)[ \\t]+kerstdag(?!\\w)"
      U"|(?<![\\w-])(?:" CL_WEEKDAYS U"\\.?,?[ \\t]+" CL_EN_MONTHS U"|" CL_EN_SAFE_MONTHS U")\\.?[ \\t]+" CL_DAY_NUM
      U"(?:st|nd|rd|th)?(?:,?[ \\t]+(?:19|20)\\d\\d)?(?![\\w:]|[.,/-]\\d)"
      U"|(?<![\\w/.,:+-])(?:(" CL_WEEKDAYS U")\\.?,?[ \\t]+)?"
      U"(0?[1-9]|[12]\\d|3[01])([-/.])(0?[1-9]|1[0-2])(?![\\w/%-]|[.,:]\\d)"
      U"|(?<![\\w-])(de|the)[ \\t]+" CL_DAY_NUM U"(?:e|ste|de|st|nd|rd|th)"
      U"((?:[ \\t]+of)?[ \\t]+" CL_MONTH_WORDS U"(?:\\.|(?!\\w)))?(?!\\w)",
      text::Regex::Case::Insensitive);
  return re;
}

// Days named without a number: a weekday just past or to come ("zaterdag
// j.l.", "ma a.s.", "dinsdag aanstaande") and a day of Christmas in words
// ("Eerste Kerstdag"). Easter and Whitsun move with the year and stay.
const text::Regex& day_without_number_regex() {
  static const text::Regex re(
      U"(?<![\\w-])(?:" CL_WEEKDAYS U"\\.?[ \\t]+(?:j\\.l\\.?|jl\\.|a\\.s\\.?|jongstleden|aanstaande)"
      U"|(?:eerste|tweede)[ \\t]+kerstdag)(?!\\w)",
      text::Regex::Case::Insensitive);
  return re;
}

bool is_space(char32_t c) { return c == U' ' || c == U'\t' || c == U'\u00A0'; }
bool is_ascii_digit(char32_t c) { return c >= U'0' && c <= U'9'; }
bool is_word_char(char32_t c) {
  return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || is_ascii_digit(c) ||
         (c >= 0xC0 && c != 0xD7 && c != 0xF7);
}

int number_of(std::u32string_view v) {
  int n = 0;
  for (char32_t c : v) n = n * 10 + static_cast<int>(c - U'0');
  return n;
}

// `w` with its ASCII capitals made small.
std::u32string ascii_lower(std::u32string_view w) {
  std::u32string l(w);
  for (char32_t& c : l) {
    if (c >= U'A' && c <= U'Z') c += 32;
  }
  return l;
}

// The word before `pos` (letters, digits and the "." and "/" of "d.d." and
// "t/m"), lower-cased for ASCII; empty at a line start.
std::u32string word_before(std::u32string_view text, std::size_t pos) {
  std::size_t e = pos;
  while (e > 0 && is_space(text[e - 1])) --e;
  std::size_t b = e;
  while (b > 0 && (is_word_char(text[b - 1]) || text[b - 1] == U'.' || text[b - 1] == U'/')) --b;
  return ascii_lower(text.substr(b, e - b));
}

// The word after `pos`, as written.
std::u32string_view word_after(std::u32string_view text, std::size_t pos) {
  std::size_t b = pos;
  while (b < text.size() && is_space(text[b])) ++b;
  std::size_t e = b;
  while (e < text.size() && is_word_char(text[e])) ++e;
  return text.substr(b, e - b);
}

// Only spaces, tabs and a list mark stand between the line start and `pos`.
bool opens_line(std::u32string_view text, std::size_t pos) {
  while (pos > 0 && (is_space(text[pos - 1]) || text[pos - 1] == U'-' || text[pos - 1] == U'*' ||
                     text[pos - 1] == U'\u2022' || text[pos - 1] == U'['))
    --pos;
  return pos == 0 || text[pos - 1] == U'\n' || text[pos - 1] == U'\r';
}

// Only spaces, tabs and one closing mark stand between `pos` and the line end.
bool closes_line(std::u32string_view text, std::size_t pos) {
  while (pos < text.size() && is_space(text[pos])) ++pos;
  if (pos < text.size() && (text[pos] == U'.' || text[pos] == U')' || text[pos] == U':')) ++pos;
  while (pos < text.size() && is_space(text[pos])) ++pos;
  return pos == text.size() || text[pos] == U'\n' || text[pos] == U'\r';
}

// A short label with a colon follows, as in a log of visits: "4/3 S:
// hoofdpijn", "6/3 Overleg: ...".
bool log_label_after(std::u32string_view text, std::size_t pos) {
  std::size_t p = pos;
  while (p < text.size() && is_space(text[p])) ++p;
  if (p == pos) return false;
  std::size_t e = p;
  while (e < text.size() && e - p <= 12 && is_word_char(text[e]) && !is_ascii_digit(text[e])) ++e;
  return e > p && e - p <= 12 && e < text.size() && text[e] == U':';
}

// A time follows: "18-10 08:12", "21/3 14.00", "di 4-12 om 10.15".
bool time_after(std::u32string_view text, std::size_t pos) {
  std::size_t p = pos;
  while (p < text.size() && is_space(text[p])) ++p;
  if (p == pos) return false;
  if (text.substr(p, 3) == U"om " || text.substr(p, 5) == U"rond ") {
    p += text[p] == U'o' ? 3 : 5;
  }
  std::size_t d = p;
  while (d < text.size() && is_ascii_digit(text[d])) ++d;
  if (d == p || d - p > 2 || d + 2 >= text.size()) return false;
  if (text[d] != U':' && text[d] != U'.') return false;
  return is_ascii_digit(text[d + 1]) && is_ascii_digit(text[d + 2]) &&
         (d + 3 >= text.size() || !is_ascii_digit(text[d + 3]));
}

template <std::size_t N>
bool one_of(std::u32string_view w, const std::u32string_view (&list)[N]) {
  return std::find(std::begin(list), std::end(list), w) != std::end(list);
}

// Words after a number pair that make it a count, dose or range.
bool quantity_word(std::u32string_view w) {
  const std::u32string l = ascii_lower(w);
  static constexpr std::u32string_view words[] = {
      U"x",        U"keer",    U"maal",      U"dag",      U"dagen",     U"week",   U"weken",
      U"maand",    U"maanden", U"mnd",       U"jaar",     U"jr",        U"uur",    U"u",
      U"min",      U"minuten", U"sec",       U"mg",       U"mcg",       U"ml",     U"l",
      U"g",        U"gr",      U"kg",        U"cm",       U"mm",        U"mmhg",   U"mmol",
      U"tabl",     U"tablet",  U"tabletten", U"stuks",    U"st",        U"punten", U"pnt",
      U"personen", U"pers",    U"kinderen",  U"cliënten", U"patiënten", U"glazen", U"eenheden",
      U"ie",       U"e",       U"sessies",   U"nachten",  U"times",     U"days",   U"weeks",
      U"years",    U"hours",   U"per"};
  return one_of(l, words);
}

// Words before a number pair that make it a score, a ratio or a place.
bool measure_before(std::u32string_view w) {
  static constexpr std::u32string_view words[] = {
      U"rr",     U"bd",        U"tensie",    U"score",   U"nprs",      U"vas",         U"nrs",
      U"as",     U"gcs",       U"emv",       U"apgar",   U"kamer",     U"bed",         U"box",
      U"stap",   U"fase",      U"groep",     U"klas",    U"niveau",    U"ratio",       U"visus",
      U"cijfer", U"ronde",     U"hoofdstuk", U"blz",     U"p",         U"art",         U"artikel",
      U"versie", U"nr",        U"nr.",       U"no",      U"huisnr",    U"flat",        U"woning",
      U"unit",   U"afd",       U"afd.",      U"pijn",    U"pijnscore", U"gewicht",     U"bloeddruk",
      U"pols",   U"saturatie", U"sat",       U"temp",    U"glucose",   U"bloedsuiker", U"inr",
      U"hb",     U"dosis",     U"dosering",  U"uitslag", U"stand"};
  return one_of(w, words);
}

// Words before a number pair that make it a moment.
bool moment_before(std::u32string_view w) {
  static constexpr std::u32string_view words[] = {
      U"op",        U"per",       U"vanaf",     U"sinds",  U"tot",      U"t/m",       U"voor",
      U"na",        U"rond",      U"d.d.",      U"dd",     U"d.d",      U"datum",     U"vóór",
      U"uiterlijk", U"tussen",    U"van",       U"on",     U"from",     U"until",     U"mdo",
      U"afspraak",  U"spreekuur", U"overleg",   U"bezoek", U"controle", U"consult",   U"gesprek",
      U"evaluatie", U"zitting",   U"afname",    U"opname", U"ontslag",  U"genoteerd", U"gezien",
      U"gebeld",    U"gemaild",   U"ingepland", U"gepland"};
  return one_of(w, words);
}

// Words before a date that starts or ends an arrangement.
bool start_or_end_before(std::u32string_view w) {
  static constexpr std::u32string_view words[] = {
      U"per",    U"vanaf",        U"sinds",     U"t/m",   U"tot", U"m.i.v.",
      U"ingang", U"ingangsdatum", U"einddatum", U"until", U"from"};
  return one_of(w, words);
}

// Whether the numeric day and month of match `m` (groups 2 to 4, a weekday
// in group 1) stand for a date. A weekday or a time after it decides; a
// following count word ("2-3 keer") or a preceding score or room word
// ("NPRS 6/10", "kamer 14-3") rules it out; "24/7" is a phrase. A pair that
// can only be a date (a day above 12, a leading zero: "22-11", "26-02")
// needs nothing more; a falling pair ("6/3") needs a word of time before it
// ("op", "per", "mdo"), a line of its own after a comma ("Contactverslag,
// 6/3") or the start of a log line with a colon ("21/3: ..."); a rising pair
// ("2-3", "8/9") is a date only with a weekday, a time, "d.d." or on a line
// of its own after a comma.
bool numeric_is_date(std::u32string_view text, const text::Match& m) {
  if (m.has_group(1)) return true;
  const auto day_text = m.group(text, 2);
  const auto month_text = m.group(text, 4);
  const int day = number_of(day_text);
  const int month = number_of(month_text);
  const std::size_t start = m.groups[2].first;
  const std::size_t end = m.end;
  if (day == 24 && month == 7) return false;
  if (time_after(text, end)) return true;
  // With full stops a pair is a time ("om 12.10") unless a time follows.
  if (m.group(text, 3) == U"."sv) return false;
  if (quantity_word(word_after(text, end))) return false;
  const std::u32string before = word_before(text, start);
  if (measure_before(before)) return false;
  // An acronym in capitals just before ("AS 8/9", "NRS 3/10") names a scale.
  {
    std::size_t e = start;
    while (e > 0 && is_space(text[e - 1])) --e;
    std::size_t b = e;
    while (b > 0 && text[b - 1] >= U'A' && text[b - 1] <= U'Z') --b;
    if (e - b >= 2 && (b == 0 || !is_word_char(text[b - 1])) && e < start) return false;
  }
  const bool line_start = opens_line(text, start);
  const bool after_comma = [&] {
    std::size_t p = start;
    while (p > 0 && is_space(text[p - 1])) --p;
    return p > 0 && (text[p - 1] == U',' || text[p - 1] == U'(' || text[p - 1] == U'\u2013');
  }();
  const bool own_line_end = closes_line(text, end);
  const bool colon_after = (end < text.size() && text[end] == U':') || log_label_after(text, end);
  if (before == U"d.d." || before == U"d.d" || before == U"dd") return true;
  if (after_comma && own_line_end) return true;
  const bool shaped = day > 12 || day_text[0] == U'0' || month_text[0] == U'0';
  if (shaped) return true;
  // The first of a month after "per", "vanaf" and the like is the start or
  // end of an arrangement ("per 1-4", "vanaf 1-9", "t/m 1-3").
  if (day == 1 && start_or_end_before(before)) return true;
  if (day < month) return false;
  return moment_before(before) || (line_start && colon_after) || (line_start && own_line_end);
}

// Words after "de 9e" or "the 9th" that end the reference to the day, where
// a noun would make the ordinal a count ("de 3e keer", "the 3rd time").
bool after_day_ordinal(std::u32string_view w) {
  const std::u32string l = ascii_lower(w);
  static constexpr std::u32string_view words[] = {
      U"om",    U"tot",  U"weg",  U"terug", U"terecht", U"langs",   U"thuis",
      U"komen", U"komt", U"kom",  U"gaat",  U"gaan",    U"ga",      U"is",
      U"was",   U"zijn", U"bij",  U"naar",  U"rond",    U"at",      U"to",
      U"until", U"for",  U"when", U"with",  U"in",      U"gepland", U"a"};
  return one_of(l, words);
}

// "de 9e", "vanaf de 20ste", "on the 3rd": an ordinal day after the article
// names a day of this month when nothing or a word of an arrangement
// follows it, not a noun.
bool ordinal_is_date(std::u32string_view text, const text::Match& m) {
  std::size_t p = m.end;
  while (p < text.size() && is_space(text[p])) ++p;
  if (p >= text.size() || !is_word_char(text[p])) return true;
  if (text.substr(p, 3) == U"t/m"sv) return true;
  return after_day_ordinal(word_after(text, m.end));
}

// A date is written on one line: a span across a line break would merge
// two output lines into one code.
bool crosses_line(std::u32string_view text, const text::Match& m) {
  const auto span = text.substr(m.start, m.end - m.start);
  return span.find_first_of(U"\n\r\u0085\u2028\u2029") != std::u32string_view::npos;
}

// Where a date may start. Every form holds a day number whose first
// character is an ASCII digit after no word character, and before it stand
// at most two words (a weekday, an English month, "de"), each followed by
// "." or "," and blanks. A word begins after a non-word character, so it
// is the whole run of word characters before its separator. Walking back
// from the digit over at most MAX_WORDS such words gives every place where
// a date with that day number can start, nearest last. A day named
// without a number is found by the same walk from its mark ("j.l.").
constexpr std::size_t MAX_WORDS = 3;  // one more than the forms need

std::size_t date_starts_before(std::u32string_view text, std::size_t digit,
                               std::array<std::size_t, MAX_WORDS + 1>& starts) {
  std::size_t n = 0;
  starts[n++] = digit;
  std::size_t p = digit;
  for (std::size_t k = 0; k < MAX_WORDS; ++k) {
    std::size_t q = p;
    while (q > 0 && is_space(text[q - 1])) --q;
    if (q == p) break;
    while (q > 0 && (text[q - 1] == U'.' || text[q - 1] == U',')) --q;
    const std::size_t word_end = q;
    while (q > 0 && is_regex_word(text[q - 1])) --q;
    if (q == word_end) break;
    starts[n++] = q;
    p = q;
  }
  return n;
}

}  // namespace

const text::Regex& date_without_year_pattern() { return date_without_year_regex(); }

// A search from every position cost about a quarter of a run on dense
// notes; a match is tried only where a date may start.
std::optional<text::Match> next_date_without_year(std::u32string_view text, std::size_t pos) {
  const text::Regex& re = date_without_year_regex();
  std::array<std::size_t, MAX_WORDS + 1> starts{};
  for (std::size_t d = pos; d < text.size(); ++d) {
    if (!is_ascii_digit(text[d]) || (d > 0 && is_regex_word(text[d - 1]))) continue;
    for (std::size_t i = date_starts_before(text, d, starts); i-- > 0;) {
      if (starts[i] < pos) continue;
      if (auto m = re.match_at(text, starts[i])) return m;
    }
  }
  return std::nullopt;
}

namespace {

// `text` at p starts with the lower-case ASCII word w, in any case.
bool starts_with_folded(std::u32string_view text, std::size_t p, std::u32string_view w) {
  if (p + w.size() > text.size()) return false;
  for (std::size_t k = 0; k < w.size(); ++k) {
    char32_t c = text[p + k];
    if (c >= U'A' && c <= U'Z') c += 32;
    if (c != w[k]) return false;
  }
  return true;
}

// The days named without a number, in order. The pattern is tried only at
// the word before a mark ("j.l.", "a.s.", "jl.", "aanstaande",
// "jongstleden") or "kerstdag": one pass over the text that reads a
// character's neighbour only at a word start with j, a or k.
std::vector<Span> day_without_number_spans(std::u32string_view text) {
  static constexpr std::u32string_view marks[] = {U"j.l",        U"jl.",         U"a.s",
                                                  U"aanstaande", U"jongstleden", U"kerstdag"};
  std::vector<Span> spans;
  const text::Regex& re = day_without_number_regex();
  std::array<std::size_t, MAX_WORDS + 1> starts{};
  std::size_t from = 0;  // end of the last match
  for (std::size_t p = 0; p < text.size(); ++p) {
    const char32_t c = text[p] | 0x20;
    if ((c != U'j' && c != U'a' && c != U'k') || (p > 0 && is_regex_word(text[p - 1]))) continue;
    bool mark = false;
    for (std::u32string_view m : marks) mark = mark || starts_with_folded(text, p, m);
    if (!mark) continue;
    // The weekday or ordinal is the word before the mark.
    if (date_starts_before(text, p, starts) < 2 || starts[1] < from) continue;
    if (auto m = re.match_at(text, starts[1])) {
      spans.emplace_back(m->start, m->end);
      from = m->end;
      p = m->end - 1;
    }
  }
  return spans;
}

}  // namespace

std::vector<Span> date_without_year_spans(std::u32string_view text) {
  std::vector<Span> spans;
  auto hit = next_date_without_year(text, 0);
  while (hit) {
    const bool numeric = hit->has_group(2);
    const bool bare_ordinal = hit->has_group(5) && !hit->has_group(6);
    if (crosses_line(text, *hit)) {
      // Nothing of this form fits on one line from here; try the next place.
      hit = next_date_without_year(text, hit->start + 1);
      continue;
    }
    if (bare_ordinal ? ordinal_is_date(text, *hit) : !numeric || numeric_is_date(text, *hit)) {
      spans.emplace_back(hit->start, hit->end);
    }
    hit = next_date_without_year(text, hit->end);
  }
  const std::vector<Span> named = day_without_number_spans(text);
  if (named.empty()) return spans;
  // Both lists are in order; a span that overlaps the one kept before it
  // is dropped.
  std::vector<Span> all;
  all.reserve(spans.size() + named.size());
  std::merge(spans.begin(), spans.end(), named.begin(), named.end(), std::back_inserter(all));
  std::vector<Span> kept;
  kept.reserve(all.size());
  for (const Span& sp : all) {
    if (kept.empty() || sp.first >= kept.back().second) kept.push_back(sp);
  }
  return kept;
}

namespace {

// Replaces the spans [start, end) of `spans` (in order, not overlapping)
// by their codes, building the result in `scratch` and swapping it in;
// without a span nothing is touched.
void replace_spans_with_codes(const std::vector<Span>& spans, std::u32string& text,
                              std::u32string& scratch, std::u32string_view tag,
                              DeduceRedactor& redactor, RunStats& stats) {
  if (spans.empty()) return;
  std::u32string& out = scratch;
  out.clear();
  out.reserve(text.size() + 64);
  std::size_t last = 0;
  const std::u32string_view view(text);
  for (const auto& [start, end] : spans) {
    out.append(view.substr(last, start - last));
    redactor.append_code(out, tag, view.substr(start, end - start));
    last = end;
  }
  out.append(view.substr(last));
  stats.add(tag, spans.size());
  text.swap(out);
}

}  // namespace

std::vector<Span> street_spans(const deid::Library& deduce, std::u32string_view text,
                               deid::FilterGroupSet disabled) {
  if (disabled.contains(deid::FilterGroup::Locations)) return {};
  const auto* streets = dynamic_cast<const deid::StreetLookup*>(deduce.lookup_struct("street"));
  const auto* tokenizer = deduce.tokenizer("default");
  if (streets == nullptr || tokenizer == nullptr) return {};
  std::vector<Span> spans;
  for (const auto& [start, end] : streets->street_spans(text, *tokenizer)) {
    if (end <= start || end > text.size()) continue;
    if (is_street(text.substr(start, end - start))) spans.emplace_back(start, end);
  }
  return spans;
}

// The "1234 MG" postcodes of `text`, in order. Every match ends in "MG", a
// rare pair of letters: the pattern runs only in a window that ends just
// past each "MG" and starts where four digits and a space before it would
// (a search from every position cost about a tenth of a run on plain text).
std::vector<Span> mg_postcode_spans(std::u32string_view text) {
  const text::Regex& re = mg_postcode_regex();
  constexpr std::size_t BEFORE = 5;  // "1234 "
  std::vector<Span> spans;
  std::size_t from = 0;  // end of the last match
  for (std::size_t p = text.find(U"MG"); p != std::u32string_view::npos;
       p = text.find(U"MG", p + 1)) {
    const std::size_t start = std::max(from, p >= BEFORE ? p - BEFORE : 0);
    // One character past "MG", for the test that no letter follows.
    if (auto m = re.search(text, start, std::min(text.size(), p + 3))) {
      spans.emplace_back(m->start, m->end);
      from = m->end;
    }
  }
  return spans;
}

void redact_mg_postcodes_in(std::u32string& text, std::u32string& scratch, DeduceRedactor& redactor,
                            RunStats& stats, deid::FilterGroupSet disabled) {
  if (disabled.contains(deid::FilterGroup::Locations)) return;
  replace_spans_with_codes(mg_postcode_spans(text), text, scratch, U"locatie", redactor, stats);
}

void redact_dates_without_year_in(std::u32string& text, std::u32string& scratch,
                                  DeduceRedactor& redactor, RunStats& stats,
                                  deid::FilterGroupSet disabled) {
  if (disabled.contains(deid::FilterGroup::Dates)) return;
  replace_spans_with_codes(date_without_year_spans(text), text, scratch, U"datum", redactor, stats);
}

std::u32string redact_mg_postcodes(std::u32string text, DeduceRedactor& redactor, RunStats& stats,
                                   deid::FilterGroupSet disabled) {
  std::u32string scratch;
  redact_mg_postcodes_in(text, scratch, redactor, stats, disabled);
  return text;
}

std::u32string redact_dates_without_year(std::u32string text, DeduceRedactor& redactor,
                                         RunStats& stats, deid::FilterGroupSet disabled) {
  std::u32string scratch;
  redact_dates_without_year_in(text, scratch, redactor, stats, disabled);
  return text;
}

}  // namespace engine::detail
