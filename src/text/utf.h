// UTF-8 <-> UTF-32 conversion at the edges of the program.
//
// Inside, text is std::u32string (one element per code point); files, JSON,
// command lines and Qt get UTF-8. These converters work on whole strings; the
// incremental, strict and replacing codecs for input files live in io/. Both
// decode through the same core (text/utf8_core.h).
#pragma once

#include <string>
#include <string_view>

namespace text {

inline constexpr char32_t REPLACEMENT_CHARACTER = U'\uFFFD';

// Decodes UTF-8. Each maximal ill-formed subsequence becomes one U+FFFD
// (the Unicode "substitution of maximal subparts" practice). Never throws.
std::u32string utf8_to_u32(std::string_view bytes);

// Decodes UTF-8 strictly; throws DecodeError naming the byte offset of the
// first ill-formed sequence.
std::u32string utf8_to_u32_strict(std::string_view bytes);

// True when `bytes` is well-formed UTF-8 (no overlongs, no surrogates,
// nothing above U+10FFFF, nothing truncated).
bool is_valid_utf8(std::string_view bytes);

// Encodes to UTF-8. Surrogates and values above U+10FFFF (which a valid
// u32string never holds) are written as U+FFFD.
std::string u32_to_utf8(std::u32string_view text);

// Appends the UTF-8 form of one code point to `out`.
void append_utf8(std::string& out, char32_t c);

// Appends the UTF-8 form of `text` to `out`, the same bytes u32_to_utf8
// gives. For encoding chunk after chunk into one reused buffer: clear it,
// append, and its capacity serves the next chunk. May leave `out` with
// capacity for four bytes per code point.
void append_utf8(std::string& out, std::u32string_view text);

// Number of UTF-8 bytes that `c` takes (U+FFFD's 3 for invalid values).
inline std::size_t utf8_length(char32_t c) {
  if (c < 0x80) return 1;
  if (c < 0x800) return 2;
  if (c < 0x10000) return 3;
  if (c <= 0x10FFFF) return 4;
  return 3;
}

// Shorthand for literals and tests: U8("...") as a u32string.
inline std::u32string u32(std::string_view utf8) { return utf8_to_u32(utf8); }

}  // namespace text
