// Phone numbers, e-mail addresses and URLs.
//
// Phone numbers are read digit by digit from a plausible start ("0", "+31",
// "0031", "(0"): groups of digits may be separated by one space, one hyphen
// or " - ", and the area code may stand in brackets, as may the "(0)" after
// +31. A national number has 10 digits; 0800 and 0900 numbers have 8 to 11;
// +31/0031 numbers have 9 digits after the country code; other country
// codes 8 to 15 digits in all. Old local numbers ("045-123456"), British
// numbers of eleven digits ("01223 496018") and a short number after a
// telephone label ("tel. 413276") count too; a date with a time
// ("03-02-2023 08:15") does not.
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
    if (p < text.size() && text[p] == U')') {  // "(010) 123", "(06)-1234"
      ++p;
      if (p < text.size() && (text[p] == U' ' || text[p] == U'-')) ++p;
    }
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
  const PhoneReader national = r;
  if (r.read_digits(10)) return r.pos;
  // An old local number: an area code of three or four digits, a hyphen or
  // bracket, and one group of six or five digits ("045-123456").
  PhoneReader local = national;
  std::size_t area = 0;
  while (local.pos + area < text.size() && is_digit(text[local.pos + area])) ++area;
  const std::size_t after = local.pos + area;
  if ((area == 3 || area == 4) && after < text.size() &&
      (text[after] == U'-' || text[after] == U')') && local.read_digits(9)) {
    std::size_t group = local.pos;
    while (group > 0 && is_digit(text[group - 1])) --group;
    if (local.pos - group == 9 - area &&
        !(local.pos + 1 < text.size() && (text[local.pos] == U' ' || text[local.pos] == U'-') &&
          is_digit(text[local.pos + 1])))
      return local.pos;
  }
  // Eleven digits in a group of four or five and one of six or seven, as
  // British numbers are written ("01223 496018").
  PhoneReader longer = national;
  if (longer.read_digits(11)) {
    std::size_t first = national.pos;
    while (first < text.size() && is_digit(text[first])) ++first;
    const std::size_t lead = first - national.pos;
    if ((lead == 4 || lead == 5) && text[first] == U' ') return longer.pos;
  }
  return 0;
}

// End of a foreign number after "+" and a country code other than 31
// ("+44 7700 900418", "+32 478 21 09 66", "+291 7 214 388"): eight to
// fifteen digits in groups, or 0.
std::size_t foreign_phone_end(std::u32string_view text, std::size_t start) {
  std::size_t p = start + 1;
  if (p >= text.size() || !is_digit(text[p]) || text[p] == U'0') return 0;
  std::size_t digits = 0;
  std::size_t end = p;
  while (p < text.size()) {
    if (is_digit(text[p])) {
      ++digits;
      end = ++p;
      continue;
    }
    std::size_t q = p;
    if (text[q] == U' ' || text[q] == U'-') ++q;
    // "+44 (0)20 7946 0958": the trunk zero in brackets is not dialled.
    if (digits <= 3 && text.substr(q, 3) == U"(0)") {
      q += 3;
      if (q < text.size() && text[q] == U' ') ++q;
    }
    if (q > p && q < text.size() && is_digit(text[q])) {
      p = q;
      continue;
    }
    break;
  }
  if (digits < 8 || digits > 15) return 0;
  if (end < text.size() && text::is_alnum(text[end])) return 0;
  return end;
}

// "03-02-2023 08:15": a date (and a time) is no phone number, though its
// digits may add up to ten.
bool date_shaped(const Scan& s, std::size_t i) {
  const Tok& t = s.toks[i];
  if (t.size() > 2 || t.end >= s.text.size() || i + 4 >= s.size()) return false;
  const char32_t sep = s.text[t.end];
  if (sep != U'-' && sep != U'/' && sep != U'.') return false;
  if (!s.punct(i + 1, sep) || !s.punct(i + 3, sep) || !s.glued(i + 2) || !s.glued(i + 4))
    return false;
  const Tok& month = s.toks[i + 2];
  const Tok& year = s.toks[i + 4];
  if (month.kind != TokenKind::Number || month.size() > 2 || year.kind != TokenKind::Number ||
      (year.size() != 4 && year.size() != 2))
    return false;
  return !(s.glued(i + 5) && i + 6 < s.size() && s.glued(i + 6) &&
           s.toks[i + 6].kind == TokenKind::Number && !s.punct(i + 5, U':'));
}

// A record label before token i ("Parketnummer: 07/842117-23"): the number
// is an identifier, not a phone number. The bare "nummer" and "nr" name
// phone numbers as often.
bool record_label_before(const Scan& s, std::size_t i) {
  std::size_t j = i;
  while (j > 0 && (s.punct(j - 1, U'.') || s.punct(j - 1, U':') || s.punct(j - 1, U'#')) &&
         i - j < 2)
    --j;
  return j > 0 && s.has(j - 1, flag::ID_KEYWORD) && !s.is(j - 1, W(U"nummer")) &&
         !s.is(j - 1, W(U"nr"));
}

// A short number after a telephone label: "tel. 413276".
bool phone_label_before(const Scan& s, std::size_t i) {
  std::size_t j = i;
  while (j > 0 && (s.punct(j - 1, U'.') || s.punct(j - 1, U':')) && i - j < 2) --j;
  return j > 0 &&
         (s.is(j - 1, W(U"tel")) || s.is(j - 1, W(U"telefoon")) ||
          s.is(j - 1, W(U"telefoonnummer")) || s.is(j - 1, W(U"telnr")) || s.is(j - 1, W(U"gsm")) ||
          s.is(j - 1, W(U"mobiel")) || s.is(j - 1, W(U"phone")) || s.is(j - 1, W(U"tel.nr")));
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

// The longest e-mail or web address read: far beyond any real one, and it
// keeps the match of a hostile run ("zorg.zorg.zorg..." over megabytes)
// within the matcher's stack and in linear time.
constexpr std::size_t MAX_ADDRESS = 4096;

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
    const Tok& t = s.toks[i];
    if (t.kind == TokenKind::Number && s.text[t.start] != U'0' && t.size() >= 5 && t.size() <= 7 &&
        !s.glued(i + 1) && phone_label_before(s, i)) {
      s.add(t.start, t.end, Tag::Telefoonnummer, 3);
      continue;
    }
    if (!phone_start(s, i) || date_shaped(s, i) || record_label_before(s, i)) continue;
    std::size_t start = s.toks[i].start;
    std::size_t end = phone_end(s.text, start);
    // A Dutch number's digits may run on into a time ("... 08:15").
    if (end != 0 && end + 1 < s.text.size() && s.text[end] == U':' && is_digit(s.text[end + 1]))
      end = 0;
    if (end == 0 && s.text[start] == U'+' && s.text.substr(start, 3) != U"+31")
      end = foreign_phone_end(s.text, start);
    // "0032 3 218 44 90", "00 44 20 7946 0321": the international prefix
    // written as "00" stands where the "+" would.
    if (end == 0 && s.text.substr(start, 2) == U"00") {
      const std::size_t plus = s.text.substr(start + 2, 1) == U" " ? start + 2 : start + 1;
      if (s.text.substr(plus + 1, 2) != U"31") end = foreign_phone_end(s.text, plus);
    }
    if (end != 0) {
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
    // At most MAX_ADDRESS characters on either side of the @.
    const std::size_t at = s.toks[i].start;
    const std::size_t from = std::max(s.toks[j].start, at - std::min(at, MAX_ADDRESS));
    if (auto m = email_re().match_at(s.text, from, at + MAX_ADDRESS)) {
      s.add(m->start, m->end, Tag::Emailadres, 4);
    }
  }
}

// The bare domain of a web shop, chain or national site, without a path:
// "bol.com", "coolblue.nl", "thuisarts.nl". Naming one identifies no one;
// a page on it ("rivm.nl/vaccinaties") is still a web address.
bool national_site(const Scan& s, std::size_t i, std::u32string_view url) {
  if (std::count(url.begin(), url.end(), U'.') != 1 ||
      url.find_first_of(U"/:") != std::u32string_view::npos)
    return false;
  static constexpr std::uint64_t names[] = {W(U"bol"),
                                            W(U"coolblue"),
                                            W(U"zalando"),
                                            W(U"wehkamp"),
                                            W(U"amazon"),
                                            W(U"marktplaats"),
                                            W(U"thuisbezorgd"),
                                            W(U"vinted"),
                                            W(U"ikea"),
                                            W(U"hema"),
                                            W(U"kruidvat"),
                                            W(U"etos"),
                                            W(U"ah"),
                                            W(U"jumbo"),
                                            W(U"lidl"),
                                            W(U"aldi"),
                                            W(U"action"),
                                            W(U"mediamarkt"),
                                            W(U"netflix"),
                                            W(U"youtube"),
                                            W(U"google"),
                                            W(U"facebook"),
                                            W(U"instagram"),
                                            W(U"tiktok"),
                                            W(U"whatsapp"),
                                            W(U"thuisarts"),
                                            W(U"zorgkaartnederland"),
                                            W(U"rijksoverheid"),
                                            W(U"overheid"),
                                            W(U"belastingdienst"),
                                            W(U"digid"),
                                            W(U"mijnoverheid"),
                                            W(U"uwv"),
                                            W(U"svb"),
                                            W(U"cak"),
                                            W(U"ciz"),
                                            W(U"rivm"),
                                            W(U"apotheek"),
                                            W(U"kiesbeter"),
                                            W(U"113"),
                                            W(U"postnl"),
                                            W(U"ns"),
                                            W(U"9292"),
                                            W(U"anwb"),
                                            W(U"ziggo"),
                                            W(U"kpn")};
  return std::find(std::begin(names), std::end(names), s.toks[i].hash) != std::end(names);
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
    if (auto m = url_re().match_at(s.text, t.start, t.start + MAX_ADDRESS)) {
      // Not the domain part of an e-mail address.
      if (m->end < s.text.size() && s.text[m->end] == U'@') continue;
      if (!schemed && bare_word_dot_word(s, i, m->end)) continue;
      if (!schemed && national_site(s, i, m->group(s.text))) {
        i = s.token_at(m->end) - 1;
        continue;
      }
      s.add(m->start, m->end, Tag::Url, 3);
      i = s.token_at(m->end) - 1;
    }
  }
}

}  // namespace deid
