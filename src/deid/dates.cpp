// Dates with a year: numeric (12-03-2021, 12/3/21, 12.03.2021, 2021-03-12),
// with a Dutch month name (12 maart 2021, 12 mrt. '21), a month and a year
// (maart 2021), with spaces ("07 06 2019"), the year first ("2019 juni 4"),
// an apostrophe year ("3-2-'23"), English months ("18 June 2024", "Jan 12,
// 2024"), and the unknown day "00-00-1948"; a weekday written just before ("maandag 12 maart 2021",
// "ma 12-03-2021") belongs to the date. A two-digit "year" that opens a
// time ("4 jul. 06:00") is no year.
#include <algorithm>
#include <iterator>
#include <optional>

#include "deid/detectors.h"
#include "text/regex.h"

namespace deid {

using namespace std::string_view_literals;

namespace {

#define CL_MONTHS                                                                      \
  "(?:januari|februari|maart|april|mei|juni|juli|augustus|september|oktober|november|" \
  "december|january|february|march|may|june|july|august|october|jan|febr|feb|mrt|mar|" \
  "apr|jun|jul|aug|sept|sep|okt|oct|nov|dec)"
#define CL_DAY "(?:0?[1-9]|[12]\\d|3[01])"
#define CL_MONTH_NUM "(?:0?[1-9]|1[0-2])"

const text::Regex& numeric_date() {
  static const text::Regex re("(?<![\\w/.-])(?:" CL_DAY "([-/.])" CL_MONTH_NUM
                              "\\1(?:(?:19|20)\\d{2}|\\d{2}|['\u2019]\\d{2})"
                              "|(?:19|20)\\d{2}([-/.])" CL_MONTH_NUM "\\2" CL_DAY
                              "|00([-/.])00\\3(?:19|20)\\d{2}"
                              ")(?![\\w/-]|[.,]\\d)",
                              text::Regex::Case::Insensitive);
  return re;
}

const text::Regex& text_date() {
  static const text::Regex re(
      "(?<![\\w/.-])" CL_DAY "(?:e|ste|de|st|nd|rd|th)?(?:[ \\t]+of)?[ \\t]+" CL_MONTHS
      "(?:\\.|(?!\\w))[ \\t]*,?[ \\t]*(?:(?:19|20)\\d{2}|['\u2019]\\d{2})(?!\\w)",
      text::Regex::Case::Insensitive);
  return re;
}

const text::Regex& hyphen_month_date() {
  static const text::Regex re("(?<![\\w/.-])" CL_DAY "([-/. ])" CL_MONTHS
                              "\\.?\\1(?:(?:19|20)\\d{2}|\\d{2})(?![\\w-]|[:.,]\\d)",
                              text::Regex::Case::Insensitive);
  return re;
}

const text::Regex& month_year() {
  static const text::Regex re(CL_MONTHS
                              "(?:\\.|(?!\\w))[ \\t]*(?:(?:19|20)\\d{2}|['\u2019]\\d{2})(?!\\w)",
                              text::Regex::Case::Insensitive);
  return re;
}

// Day, month and a four-digit year with spaces between: "07 06 2019". Not
// inside a longer run of numbers (a phone number, a grouped BSN).
const text::Regex& spaced_date() {
  static const text::Regex re("(?<![\\w/.-]|\\d )" CL_DAY " " CL_MONTH_NUM
                              " (?:19|20)\\d{2}(?![\\w/-]|[.,]\\d| \\d)");
  return re;
}

// Year first: "2019 juni 4", "2024 jun. 4".
const text::Regex& year_first_date() {
  static const text::Regex re("(?<![\\w/.-])(?:19|20)\\d{2}[ \\t]+" CL_MONTHS "\\.?[ \\t]+" CL_DAY
                              "(?![\\w/-]|[.,:]\\d)",
                              text::Regex::Case::Insensitive);
  return re;
}

// Month first with a year, as English writes it: "Jan 12, 2024", "March
// 4th 2023".
const text::Regex& month_day_year() {
  static const text::Regex re(CL_MONTHS "\\.?[ \\t]+" CL_DAY
                                        "(?:st|nd|rd|th)?,?[ \\t]+(?:19|20)\\d{2}(?!\\w)",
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
  if (j >= 1 && s.has(j - 1, flag::WEEKDAY) && !s.toks[j].newline_before)
    return s.toks[j - 1].start;
  return s.toks[i].start;
}

// The number token k, of one or two digits, is a day of a month (1 to 31).
bool day_of_month(const Scan& s, std::size_t k) {
  int day = 0;
  for (char32_t c : s.tok_text(k)) day = day * 10 + static_cast<int>(c - U'0');
  return day >= 1 && day <= 31;
}

// The first day of a range written before the day at token i, which a
// month and year follow ("2 t/m 6 juni 2025", "12 en 13 maart 2024",
// "3-5 mei 2023"): the start of that day, or the start of token i.
std::size_t range_start(const Scan& s, std::size_t i) {
  std::size_t k = i;
  if (k >= 4 && s.is(k - 1, W(U"m")) && s.punct(k - 2, U'/') && s.is(k - 3, W(U"t"))) {
    k -= 3;
  } else if (k >= 2 && (s.is(k - 1, W(U"en")) || s.is(k - 1, W(U"tot")) || s.punct(k - 1, U'-') ||
                        s.punct(k - 1, U'\u2013'))) {
    k -= 1;
  } else {
    return s.toks[i].start;
  }
  const Tok& d = s.toks[k - 1];
  // The day stands on its own: not the end of "2023-03-30 tot 25 februari".
  if (d.kind != TokenKind::Number || d.size() > 2 || s.toks[k].newline_before || s.glued(k - 1))
    return s.toks[i].start;
  return day_of_month(s, k - 1) ? with_weekday(s, k - 1) : s.toks[i].start;
}

// Quick tests that hold whenever a date pattern can match at token i, so
// that most numbers never reach the regular expressions. A numeric date has
// the separator after token i, one or two digits (token i + 2) and the same
// separator again.
bool may_be_numeric_date(const Scan& s, std::size_t i, char32_t sep) {
  const std::size_t m = i + 2;
  if (m >= s.size() || !s.toks[m].is_alnum() || s.toks[m].start != s.toks[i].end + 1 ||
      s.toks[m].size() > 2) {
    return false;
  }
  return s.toks[m].end < s.text.size() && s.text[s.toks[m].end] == sep;
}

// A written month starts the next word or number after token i: its first
// three letters are those of a month (characters outside ASCII are left to
// the patterns).
bool may_be_month_next(const Scan& s, std::size_t i) {
  std::size_t j = i + 1;
  while (j < s.size() && !s.toks[j].is_alnum()) ++j;
  if (j >= s.size() || s.toks[j].size() < 3) return false;
  static constexpr char32_t prefixes[][3] = {
      {'j', 'a', 'n'}, {'f', 'e', 'b'}, {'m', 'a', 'a'}, {'m', 'r', 't'},
      {'a', 'p', 'r'}, {'m', 'e', 'i'}, {'j', 'u', 'n'}, {'j', 'u', 'l'},
      {'a', 'u', 'g'}, {'s', 'e', 'p'}, {'o', 'k', 't'}, {'n', 'o', 'v'},
      {'d', 'e', 'c'}, {'m', 'a', 'r'}, {'m', 'a', 'y'}, {'o', 'c', 't'}};
  char32_t c[3];
  for (std::size_t k = 0; k < 3; ++k) {
    c[k] = s.text[s.toks[j].start + k];
    if (c[k] >= U'A' && c[k] <= U'Z') c[k] += 32;
  }
  for (const auto& p : prefixes) {
    bool ok = true;
    for (std::size_t k = 0; k < 3 && ok; ++k) ok = c[k] >= 0x80 || c[k] == p[k];
    if (ok) return true;
  }
  return false;
}

// The English months that are also a first name or a word ("May", "Jan",
// "Mar"), capitalised at token k.
bool name_month(const Scan& s, std::size_t k) {
  return k < s.size() && s.toks[k].shape == Shape::Capitalized &&
         (s.is(k, W(U"may")) || s.is(k, W(U"jan")) || s.is(k, W(U"mar")));
}

// A colon that opens a log entry ("Jan 19: seen") or a time ("Jan 19 10:30",
// "Jan 19, 14:05") follows at token j.
bool colon_or_time_at(const Scan& s, std::size_t j) {
  if (j >= s.size() || s.toks[j].newline_before) return false;
  if (s.punct(j, U':')) return !(s.glued(j + 1) && s.toks[j + 1].kind == TokenKind::Number);
  if (s.punct(j, U',')) ++j;
  return j + 2 < s.size() && s.toks[j].kind == TokenKind::Number && s.toks[j].size() <= 2 &&
         (s.punct(j + 1, U':') || s.punct(j + 1, U'.')) && s.glued(j + 1) && s.glued(j + 2) &&
         s.toks[j + 2].kind == TokenKind::Number && s.toks[j + 2].size() == 2;
}

// English words that announce a date in pasted correspondence ("on Jan 19",
// "appointment May 4", "until Mar 3").
bool english_date_word(const Scan& s, std::size_t k) {
  static constexpr std::uint64_t words[] = {
      W(U"on"),     W(U"until"), W(U"till"),        W(U"since"), W(U"from"), W(U"by"),
      W(U"before"), W(U"after"), W(U"appointment"), W(U"dated"), W(U"due"),  W(U"sent")};
  return std::find(std::begin(words), std::end(words), s.toks[k].hash) != std::end(words);
}

// A day without a year with "May", "Jan" or "Mar", where the form makes
// it a date and not a name: "3 May", "Fri 3 Jan", "Tue, Jan 19", "Jan 19:
// seen in clinic", "May 4 10:30". Token i is the day number.
void name_month_day(Scan& s, std::size_t i) {
  const Tok& t = s.toks[i];
  if (!day_of_month(s, i)) return;
  if (name_month(s, i + 1) && !s.toks[i + 1].newline_before &&
      (s.is(i + 1, W(U"may")) || with_weekday(s, i) != t.start)) {
    const std::size_t e = s.punct(i + 2, U'.') && s.glued(i + 2) ? i + 2 : i + 1;
    s.add(with_weekday(s, i), s.toks[e].end, Tag::Datum, 2);
  }
  if (i >= 1 && name_month(s, i - 1) && !t.newline_before &&
      (with_weekday(s, i - 1) != s.toks[i - 1].start || colon_or_time_at(s, i + 1) ||
       (i >= 2 && english_date_word(s, i - 2))))
    s.add(with_weekday(s, i - 1), t.end, Tag::Datum, 2);
}

// The seasons, which with a year name a stretch of a person's history.
bool season_word(const Scan& s, std::size_t k) {
  return s.is(k, W(U"zomer")) || s.is(k, W(U"winter")) || s.is(k, W(U"voorjaar")) ||
         s.is(k, W(U"najaar")) || s.is(k, W(U"lente")) || s.is(k, W(U"herfst")) ||
         s.is(k, W(U"summer")) || s.is(k, W(U"autumn")) || s.is(k, W(U"spring"));
}

}  // namespace

void find_dates(Scan& s) {
  const std::size_t n = s.size();
  constexpr std::uint16_t MAY_START = cls::DIGIT_FIRST | cls::MONTH;
  for (std::size_t i = s.next(0, MAY_START); i < n; i = s.next(i + 1, MAY_START)) {
    const Tok& t = s.toks[i];
    const bool digit_first = s.text[t.start] >= U'0' && s.text[t.start] <= U'9';
    // A season and a year: "zomer 2019", "najaar 2024".
    if (t.kind == TokenKind::Number && t.size() == 4 && i >= 1 && season_word(s, i - 1) &&
        !s.toks[i].newline_before && !s.glued(i)) {
      const std::u32string_view v = s.tok_text(i);
      if (v.starts_with(U"19"sv) || v.starts_with(U"20"sv)) {
        s.add(s.toks[i - 1].start, t.end, Tag::Datum, 1);
        continue;
      }
    }
    if (t.is_alnum() && digit_first && t.size() <= 4) {
      if (t.kind == TokenKind::Number && t.size() <= 2) name_month_day(s, i);
      const char32_t next = t.end < s.text.size() ? s.text[t.end] : U' ';
      const bool sep = next == U'-' || next == U'/' || next == U'.';
      if (!sep && !(next == U' ' || next == U'\t' || next == U'\n' || next == U'\u00A0' ||
                    (t.kind == TokenKind::Word)))
        continue;
      if (!sep && next == U' ' && t.size() <= 2 && i + 2 < n &&
          s.toks[i + 1].kind == TokenKind::Number && s.toks[i + 2].size() == 4) {
        if (auto m = spaced_date().match_at(s.text, t.start))
          s.add(with_weekday(s, i), m->end, Tag::Datum, 2);
        continue;
      }
      if (!sep && t.kind == TokenKind::Number &&
          !(i + 1 < n && s.toks[i + 1].kind == TokenKind::Word))
        continue;
      if (auto m = sep && may_be_numeric_date(s, i, next) ? numeric_date().match_at(s.text, t.start)
                                                          : std::nullopt) {
        s.add(with_weekday(s, i), m->end, Tag::Datum, 2);
        continue;
      }
      if (t.size() <= 4 && may_be_month_next(s, i)) {
        if (auto m = text_date().match_at(s.text, t.start)) {
          const std::size_t from = range_start(s, i);
          s.add(from != t.start ? from : with_weekday(s, i), m->end, Tag::Datum, 2);
        } else if (auto h = hyphen_month_date().match_at(s.text, t.start)) {
          s.add(with_weekday(s, i), h->end, Tag::Datum, 2);
        } else if (t.size() == 4) {
          if (auto y = year_first_date().match_at(s.text, t.start))
            s.add(t.start, y->end, Tag::Datum, 2);
        }
      }
    } else if (t.kind == TokenKind::Word && (t.flags & flag::MONTH) != 0) {
      if (auto m = month_year().match_at(s.text, t.start)) {
        s.add(t.start, m->end, Tag::Datum, 1);
      } else if (i + 1 < n && s.toks[i + 1].kind != TokenKind::Word) {
        if (auto d = month_day_year().match_at(s.text, t.start))
          s.add(with_weekday(s, i), d->end, Tag::Datum, 2);
      }
    }
  }
}

}  // namespace deid
