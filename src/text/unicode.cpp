/*
 * Answers character-property questions and performs case mapping on top of ICU. The predicates
 * settle ASCII code points with plain range checks and send every other code point to ICU's
 * general-category, bidi-class and case properties. When the whole string is ASCII, each string
 * mapping only shifts A–Z or a–z. Otherwise map_via_icu converts the UTF-32 text to UTF-16, runs
 * ICU's full mapping (root locale, or default folding), and converts the result back to UTF-32.
 */
#include "text/unicode.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include <array>
#include <vector>

namespace text {
namespace {

// Indexed by ICU's UCharCategory value, so the order must follow that enum; general_category
// reports any value outside the table as "Cn".
constexpr std::array<std::string_view, U_CHAR_CATEGORY_COUNT> CATEGORY_NAMES = {
    "Cn", "Lu", "Ll", "Lt", "Lm", "Lo", "Mn", "Me", "Mc", "Nd", "Nl", "No", "Zs", "Zl", "Zp",
    "Cc", "Cf", "Co", "Cs", "Pd", "Ps", "Pe", "Pc", "Po", "Sm", "Sc", "Sk", "So", "Pi", "Pf"};

// Splits code points from U+10000 up into a surrogate pair, e.g. U+1F600 becomes D83D DE00; values
// above U+10FFFF become U+FFFD, and lone surrogate values pass through as single units.
std::u16string to_utf16(std::u32string_view s) {
  std::u16string out;
  out.reserve(s.size());
  for (char32_t c : s) {
    if (c >= 0x10000 && c <= 0x10FFFF) {
      c -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(c > 0x10FFFF ? 0xFFFD : c));
    }
  }
  return out;
}

// Joins a high surrogate with a following low surrogate into one code point; any unpaired
// surrogate is kept as its own code point rather than replaced.
std::u32string from_utf16(const std::u16string& s) {
  std::u32string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    char32_t c = s[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 &&
        s[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      ++i;
    }
    out.push_back(c);
  }
  return out;
}

enum class Mapping { Fold, Upper, Lower };

// Runs one of ICU's full string mappings over UTF-16.
std::u32string map_via_icu(std::u32string_view s, Mapping m) {
  const std::u16string in = to_utf16(s);
  // The buffer allows three output units per input unit plus eight; should ICU still report
  // failure, the input is returned unmapped.
  std::u16string out(in.size() * 3 + 8, u'\0');
  UErrorCode err = U_ZERO_ERROR;
  const auto* src = reinterpret_cast<const UChar*>(in.data());
  auto* dst = reinterpret_cast<UChar*>(out.data());
  const auto cap = static_cast<int32_t>(out.size());
  const auto len = static_cast<int32_t>(in.size());
  int32_t n = 0;
  switch (m) {
    case Mapping::Fold:
      n = u_strFoldCase(dst, cap, src, len, U_FOLD_CASE_DEFAULT, &err);
      break;
    case Mapping::Upper:
      n = u_strToUpper(dst, cap, src, len, "", &err);
      break;
    case Mapping::Lower:
      n = u_strToLower(dst, cap, src, len, "", &err);
      break;
  }
  if (U_FAILURE(err)) return std::u32string(s);  // cannot happen with this capacity
  // n is the length ICU wrote, so the oversized buffer is cut back before the conversion to
  // UTF-32.
  out.resize(static_cast<std::size_t>(n));
  return from_utf16(out);
}

bool is_ascii(std::u32string_view s) {
  for (char32_t c : s)
    if (c >= 0x80) return false;
  return true;
}

}  // namespace

std::string_view general_category(char32_t c) {
  const auto t = static_cast<int>(u_charType(static_cast<UChar32>(c)));
  if (t < 0 || t >= static_cast<int>(CATEGORY_NAMES.size())) return "Cn";
  return CATEGORY_NAMES[static_cast<std::size_t>(t)];
}

bool is_letter(char32_t c) {
  // OR-ing in 0x20 maps 'A'..'Z' onto 'a'..'z', so one range check covers both cases.
  if (c < 0x80) return (c | 0x20) >= 'a' && (c | 0x20) <= 'z';
  return (U_GET_GC_MASK(static_cast<UChar32>(c)) & U_GC_L_MASK) != 0;
}

bool is_decimal_digit(char32_t c) {
  if (c < 0x80) return c >= '0' && c <= '9';
  return u_charType(static_cast<UChar32>(c)) == U_DECIMAL_DIGIT_NUMBER;
}

bool is_numeric(char32_t c) {
  if (c < 0x80) return c >= '0' && c <= '9';
  return (U_GET_GC_MASK(static_cast<UChar32>(c)) & U_GC_N_MASK) != 0;
}

bool is_alnum_beyond_ascii(char32_t c) { return is_letter(c) || is_numeric(c); }

bool is_word_char(char32_t c) { return c == U'_' || is_alnum(c); }

bool is_whitespace_beyond_ascii(char32_t c) {
  const auto uc = static_cast<UChar32>(c);
  if (u_charType(uc) == U_SPACE_SEPARATOR) return true;
  const auto dir = u_charDirection(uc);
  return dir == U_WHITE_SPACE_NEUTRAL || dir == U_BLOCK_SEPARATOR || dir == U_SEGMENT_SEPARATOR;
}

bool is_upper(char32_t c) {
  if (c < 0x80) return c >= 'A' && c <= 'Z';
  return u_isUUppercase(static_cast<UChar32>(c)) != 0;
}

bool is_lower(char32_t c) {
  if (c < 0x80) return c >= 'a' && c <= 'z';
  return u_isULowercase(static_cast<UChar32>(c)) != 0;
}

bool is_private_use(char32_t c) {
  return u_charType(static_cast<UChar32>(c)) == U_PRIVATE_USE_CHAR;
}

bool is_space_or_unprintable(char32_t c) {
  constexpr uint32_t MASK = U_GC_CC_MASK | U_GC_CF_MASK | U_GC_CS_MASK | U_GC_CO_MASK |
                            U_GC_CN_MASK | U_GC_ZS_MASK | U_GC_ZL_MASK | U_GC_ZP_MASK;
  // Values beyond U+10FFFF count as unprintable before they reach ICU.
  if (c > 0x10FFFF) return true;
  return (U_GET_GC_MASK(static_cast<UChar32>(c)) & MASK) != 0;
}

std::u32string casefold(std::u32string_view s) {
  // For ASCII text, full case folding only lowers A–Z by adding 32, so ICU is needed only when a
  // code point is U+0080 or above; e.g. "ß" goes through ICU and becomes "ss".
  if (is_ascii(s)) {
    std::u32string out(s);
    for (char32_t& c : out)
      if (c >= 'A' && c <= 'Z') c += 32;
    return out;
  }
  return map_via_icu(s, Mapping::Fold);
}

std::u32string to_upper(std::u32string_view s) {
  if (is_ascii(s)) {
    std::u32string out(s);
    for (char32_t& c : out)
      if (c >= 'a' && c <= 'z') c -= 32;
    return out;
  }
  return map_via_icu(s, Mapping::Upper);
}

std::u32string to_lower(std::u32string_view s) {
  if (is_ascii(s)) {
    std::u32string out(s);
    for (char32_t& c : out)
      if (c >= 'A' && c <= 'Z') c += 32;
    return out;
  }
  return map_via_icu(s, Mapping::Lower);
}

// Returns a view into s, valid only while the storage of s lives; e.g. "\t ab \n" gives "ab", and
// input made only of whitespace gives an empty view.
std::u32string_view trim(std::u32string_view s) {
  std::size_t b = 0, e = s.size();
  while (b < e && is_whitespace(s[b])) ++b;
  while (e > b && is_whitespace(s[e - 1])) --e;
  return s.substr(b, e - b);
}

}  // namespace text
