// Phone numbers, e-mail addresses and URLs.
//
// Phone numbers are read digit by digit from a plausible start ("0", "+31",
// "0031", "(0"): groups of digits may be separated by one space, one hyphen
// or " - ", and the area code may stand in brackets, as may the "(0)" after
// +31. A national number has 10 digits; 0800 and 0900 numbers have 8 to 11;
// +31/0031 numbers have 9 digits after the country code.
#include <algorithm>
#include <string>

#include "deid/detectors.h"
#include "text/regex.h"
#include "text/unicode.h"

namespace deid {

namespace {

bool is_digit(char32_t c) { return c >= U'0' && c <= U'9'; }

struct PhoneReader {
  std::u32string_view text;
  std::size_t pos;
  std::string digits;

  // Skips one separator between digit groups; false at anything else.
  bool separator() {
    std::size_t p = pos;
    if (p < text.size() && text[p] == U' ') ++p;
    if (p < text.size() && (text[p] == U'-' || text[p] == U'.' || text[p] == U'/')) {
      ++p;
      if (p < text.size() && text[p] == U' ') ++p;
    }
    if (p < text.size() && text[p] == U')') ++p;  // "(010) 123"
    if (p < text.size() && text[p] == U' ' && p > 0 && text[p - 1] == U')') ++p;
    if (p == pos || p >= text.size() || !is_digit(text[p])) return false;
    pos = p;
    return true;
  }
  // Reads digits and separators until `want` digits are read.
  bool read_digits(std::size_t want) {
    while (digits.size() < want) {
      if (pos < text.size() && is_digit(text[pos])) {
        digits.push_back(static_cast<char>(text[pos]));
        ++pos;
      } else if (!separator()) {
        return false;
      }
    }
    return pos >= text.size() || !(text::is_alnum(text[pos]));
  }
};

// End of a phone number starting at `start`, or 0.
std::size_t phone_end(std::u32string_view text, std::size_t start) {
  PhoneReader r{text, start, {}};
  auto literal = [&](std::u32string_view lit) {
    if (text.substr(r.pos, lit.size()) != lit) return false;
    r.pos += lit.size();
    return true;
  };
  const bool international = literal(U"+31") || literal(U"0031") || literal(U"+ 31");
  if (international) {
    if (r.pos < text.size() && (text[r.pos] == U' ' || text[r.pos] == U'-')) ++r.pos;
    if (literal(U"(0)")) {
      if (r.pos < text.size() && (text[r.pos] == U' ' || text[r.pos] == U'-')) ++r.pos;
    }
    if (r.pos >= text.size() || !is_digit(text[r.pos]) || text[r.pos] == U'0') return 0;
    return r.read_digits(9) ? r.pos : 0;
  }
  if (r.pos < text.size() && text[r.pos] == U'(') ++r.pos;
  if (r.pos + 1 >= text.size() || text[r.pos] != U'0' || !is_digit(text[r.pos + 1]) ||
      text[r.pos + 1] == U'0') {
    return 0;
  }
  if (text.substr(r.pos, 4) == U"0800" || text.substr(r.pos, 4) == U"0900" ||
      text.substr(r.pos, 4) == U"0906" || text.substr(r.pos, 4) == U"0909") {
    PhoneReader service = r;
    if (service.read_digits(4)) {
      // Service numbers: 4 + 4 or 4 + 7 digits.
      for (std::size_t want : {11u, 8u}) {
        PhoneReader t = service;
        if (t.read_digits(want)) return t.pos;
      }
    }
    return 0;
  }
  return r.read_digits(10) ? r.pos : 0;
}

bool phone_start(const Scan& s, std::size_t i) {
  const Tok& t = s.toks[i];
  const char32_t c = s.text[t.start];
  if (c == U'+' || c == U'(') return true;
  if (t.kind != TokenKind::Number || c != U'0') return false;
  // Not the middle of a longer number or code.
  if (i > 0 && s.glued(i) &&
      (s.toks[i - 1].is_alnum() || s.punct(i - 1, U'-') || s.punct(i - 1, U'/') ||
       s.punct(i - 1, U'.'))) {
    return s.punct(i - 1, U'(');
  }
  return true;
}

const text::Regex& email_re() {
  static const text::Regex re("[\\w.+'-]*\\w@\\w[\\w-]*(?:\\.[\\w-]+)*\\.[a-z]{2,24}(?![\\w@])",
                              text::Regex::Case::Insensitive);
  return re;
}

const text::Regex& url_re() {
  static const text::Regex re(
      "(?:(?:https?|ftp)://|www\\.)[^\\s<>\"'()\\[\\]{}]+[^\\s<>\"'()\\[\\]{}.,;:!?]"
      "|(?:[a-z0-9](?:[a-z0-9-]*[a-z0-9])?\\.)+(?:nl|com|org|net|eu|be|de|info|nu|io|"
      "co\\.uk|uk|fr|health|care|zorg|amsterdam|frl)(?![\\w@-])(?:[:/][^\\s<>\"'()\\[\\]{}]*"
      "[^\\s<>\"'()\\[\\]{}.,;:!?])?",
      text::Regex::Case::Insensitive);
  return re;
}

// A web address without a scheme ends in a known top-level domain, a
// whole token in the run of words, full stops and hyphens glued to token i.
bool may_be_domain(const Scan& s, std::size_t i) {
  static constexpr std::uint64_t tlds[] = {
      W(U"nl"),     W(U"com"),  W(U"org"),  W(U"net"),       W(U"eu"), W(U"be"),
      W(U"de"),     W(U"info"), W(U"nu"),   W(U"io"),        W(U"uk"), W(U"fr"),
      W(U"health"), W(U"care"), W(U"zorg"), W(U"amsterdam"), W(U"frl")};
  for (std::size_t j = i + 1; j < s.size() && s.glued(j); ++j) {
    if (s.toks[j].is_alnum()) {
      if (std::find(std::begin(tlds), std::end(tlds), s.toks[j].hash) != std::end(tlds))
        return true;
    } else if (!s.punct(j, U'.') && !s.punct(j, U'-')) {
      return false;
    }
  }
  return false;
}

// "goed.De" or "gezien.nu": two ordinary words with a full stop and no space
// (a typing slip), not a web address.
bool bare_word_dot_word(const Scan& s, std::size_t i, std::size_t end) {
  if (i + 2 >= s.size() || s.toks[i + 2].end != end) return false;
  const bool strong_tld = s.is(i + 2, W(U"nl")) || s.is(i + 2, W(U"com"));
  return !strong_tld && s.has(i, flag::COMMON | flag::STOPWORD);
}

}  // namespace

void find_phone_numbers(Scan& s) {
  const std::size_t n = s.size();
  constexpr std::uint16_t MAY_START = cls::MARK | cls::DIGIT_FIRST;  // + ( or 0
  for (std::size_t i = s.next(0, MAY_START); i < n; i = s.next(i + 1, MAY_START)) {
    if (!phone_start(s, i)) continue;
    std::size_t start = s.toks[i].start;
    if (const std::size_t end = phone_end(s.text, start); end != 0) {
      // "(0618409353)": a bracket around the whole number is not part of it;
      // only a bracketed area code is ("(010) 123 45 67").
      if (s.text[start] == U'(' &&
          s.text.substr(start, end - start).find(U')') == std::u32string_view::npos)
        ++start;
      s.add(start, end, Tag::Telefoonnummer, 3);
      i = s.token_at(end) - 1;
    }
  }
}

void find_emails(Scan& s) {
  const std::size_t n = s.size();
  for (std::size_t i = s.next(1, cls::MARK); i + 1 < n; i = s.next(i + 1, cls::MARK)) {
    if (!s.punct(i, U'@') || !s.glued(i) || !s.glued(i + 1)) continue;
    // Walk back over the local part: words, digits and . _ + - ' glued together.
    std::size_t j = i;
    while (j > 0 && s.glued(j) &&
           (s.toks[j - 1].is_alnum() || s.punct(j - 1, U'.') || s.punct(j - 1, U'_') ||
            s.punct(j - 1, U'-') || s.punct(j - 1, U'+'))) {
      --j;
    }
    if (auto m = email_re().match_at(s.text, s.toks[j].start)) {
      s.add(m->start, m->end, Tag::Emailadres, 4);
    }
  }
}

void find_urls(Scan& s) {
  const std::size_t n = s.size();
  for (std::size_t i = s.next(0, cls::URL_START); i < n; i = s.next(i + 1, cls::URL_START)) {
    const Tok& t = s.toks[i];
    if (!t.is_alnum()) continue;
    // A URL starts a chain: nothing glued before it but an opening mark.
    if (s.glued(i) && (s.toks[i - 1].is_alnum() || s.punct(i - 1, U'.') || s.punct(i - 1, U'@') ||
                       s.punct(i - 1, U'/') || s.punct(i - 1, U'-') || s.punct(i - 1, U'_'))) {
      continue;
    }
    const bool schemed = url_scheme(t);
    if (!schemed && !may_be_domain(s, i)) continue;
    if (auto m = url_re().match_at(s.text, t.start)) {
      // Not the domain part of an e-mail address.
      if (m->end < s.text.size() && s.text[m->end] == U'@') continue;
      if (!schemed && bare_word_dot_word(s, i, m->end)) continue;
      s.add(m->start, m->end, Tag::Url, 3);
      i = s.token_at(m->end) - 1;
    }
  }
}

}  // namespace deid
