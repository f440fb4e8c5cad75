// Unicode character properties and case mapping, on ICU.
//
// The predicates follow the dialect that the whole program uses: a word
// character is a letter, a digit (any number) or "_"; whitespace is what
// Unicode treats as white space, line and paragraph separators included.
// All functions are pure and thread-safe.
#pragma once

#include <string>
#include <string_view>

namespace text {

// Two-letter Unicode general category, e.g. "Lu", "Zs", "Cn".
std::string_view general_category(char32_t c);

bool is_letter(char32_t c);              // L*
bool is_decimal_digit(char32_t c);       // Nd
bool is_numeric(char32_t c);             // N*
bool is_alnum_beyond_ascii(char32_t c);  // is_alnum for c >= U+0080
// L* or N*. Detectors ask this of nearly every character they look at:
// ASCII is answered here, without a call.
inline bool is_alnum(char32_t c) {
  if (c < 0x80) return ((c | 0x20) >= U'a' && (c | 0x20) <= U'z') || (c >= U'0' && c <= U'9');
  return is_alnum_beyond_ascii(c);
}
bool is_word_char(char32_t c);                // L*, N* or '_'
bool is_whitespace_beyond_ascii(char32_t c);  // is_whitespace for c >= U+0080
// Zs, and bidi classes WS, B, S (tab, line breaks, U+001C..U+001F). ASCII
// is answered here, without a call.
inline bool is_whitespace(char32_t c) {
  if (c < 0x80) return c == U' ' || (c >= 0x09 && c <= 0x0D) || (c >= 0x1C && c <= 0x1F);
  return is_whitespace_beyond_ascii(c);
}
bool is_upper(char32_t c);        // Unicode Uppercase property
bool is_lower(char32_t c);        // Unicode Lowercase property
bool is_private_use(char32_t c);  // Co
// True when c belongs to Cc, Cf, Cs, Co, Cn, Zs, Zl or Zp: characters that
// are whitespace or not printable.
bool is_space_or_unprintable(char32_t c);

// Full Unicode case folding ("ß" -> "ss", "İ" -> "i̇"), without Turkic rules.
std::u32string casefold(std::u32string_view s);
// Full upper- and lower-case mappings in the root locale.
std::u32string to_upper(std::u32string_view s);
std::u32string to_lower(std::u32string_view s);

// Trims whitespace (is_whitespace) at both ends.
std::u32string_view trim(std::u32string_view s);

}  // namespace text
