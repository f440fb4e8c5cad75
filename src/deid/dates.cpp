// Dates with a year: numeric (12-03-2021, 12/3/21, 12.03.2021, 2021-03-12),
// with a Dutch month name (12 maart 2021, 12 mrt. '21), a month and a year
// (maart 2021); a weekday written just before ("maandag 12 maart 2021",
// "ma 12-03-2021") belongs to the date. A two-digit "year" that opens a
// time ("4 jul. 06:00") is no year.
#include <optional>

#include "deid/detectors.h"
#include "text/regex.h"

namespace deid {

namespace {

#define CL_MONTHS                                                                        \
  "(?:januari|februari|maart|april|mei|juni|juli|augustus|september|oktober|november|" \
  "december|jan|febr|feb|mrt|apr|jun|jul|aug|sept|sep|okt|nov|dec)"
#define CL_DAY "(?:0?[1-9]|[12]\\d|3[01])"
#define CL_MONTH_NUM "(?:0?[1-9]|1[0-2])"

const text::Regex& numeric_date() {
  static const text::Regex re(
      "(?<![\\w/.-])(?:" CL_DAY "([-/.])" CL_MONTH_NUM "\\1(?:(?:19|20)\\d{2}|\\d{2})"
      "|(?:19|20)\\d{2}([-/.])" CL_MONTH_NUM "\\2" CL_DAY ")(?![\\w/-]|[.,]\\d)",
      text::Regex::Case::Insensitive);
  return re;
}

const text::Regex& text_date() {
  static const text::Regex re(
      "(?<![\\w/.-])" CL_DAY "(?:e|ste|de)?[ \\t]*[\\s][ \\t]*" CL_MONTHS
      "(?:\\.|(?!\\w))[ \\t]*,?[ \\t]*(?:(?:19|20)\\d{2}|['\u2019]\\d{2})(?!\\w)",
      text::Regex::Case::Insensitive);
  return re;
}

const text::Regex& hyphen_month_date() {
  static const text::Regex re("(?<![\\w/.-])" CL_DAY "([-/ ])" CL_MONTHS "\\.?\\1(?:(?:19|20)\\d{2}|\\d{2})(?![\\w-]|[:.,]\\d)",
                              text::Regex::Case::Insensitive);
  return re;
}

const text::Regex& month_year() {
  static const text::Regex re(CL_MONTHS "(?:\\.|(?!\\w))[ \\t]*(?:(?:19|20)\\d{2}|['\u2019]\\d{2})(?!\\w)",
                              text::Regex::Case::Insensitive);
  return re;
}

// Start of the weekday written before token `i` ("maandag", "ma", "ma."
// optionally followed by a comma), or the start of token i.
std::size_t with_weekday(const Scan& s, std::size_t i) {
  std::size_t j = i;
  if (j >= 1 && s.punct(j - 1, U',')) --j;
  if (j >= 2 && s.punct(j - 1, U'.') && s.has(j - 2, flag::WEEKDAY) && s.toks[j - 2].size() <= 3) {
    return s.toks[j - 2].start;
  }
  if (j >= 1 && s.has(j - 1, flag::WEEKDAY) && !s.toks[j].newline_before) return s.toks[j - 1].start;
  return s.toks[i].start;
}

}  // namespace

void find_dates(Scan& s) {
  const std::size_t n = s.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Tok& t = s.toks[i];
    const bool digit_first = s.text[t.start] >= U'0' && s.text[t.start] <= U'9';
    if (t.is_alnum() && digit_first && t.size() <= 4) {
      const char32_t next = t.end < s.text.size() ? s.text[t.end] : U' ';
      const bool sep = next == U'-' || next == U'/' || next == U'.';
      if (!sep && !(next == U' ' || next == U'\t' || next == U'\n' || next == U'\u00A0' || (t.kind == TokenKind::Word))) continue;
      if (!sep && t.kind == TokenKind::Number && !(i + 1 < n && s.toks[i + 1].kind == TokenKind::Word)) continue;
      if (auto m = sep ? numeric_date().match_at(s.text, t.start) : std::nullopt) {
        s.add(with_weekday(s, i), m->end, Tag::Datum, 2);
        continue;
      }
      if (t.size() <= 4) {
        if (auto m = text_date().match_at(s.text, t.start)) {
          s.add(with_weekday(s, i), m->end, Tag::Datum, 2);
        } else if (auto h = hyphen_month_date().match_at(s.text, t.start)) {
          s.add(with_weekday(s, i), h->end, Tag::Datum, 2);
        }
      }
    } else if (t.kind == TokenKind::Word && (t.flags & flag::MONTH) != 0) {
      if (auto m = month_year().match_at(s.text, t.start)) s.add(t.start, m->end, Tag::Datum, 1);
    }
  }
}

}  // namespace deid
