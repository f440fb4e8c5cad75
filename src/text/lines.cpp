/*
 * Implements the general line rule for whole texts and messages. is_line_boundary is the single
 * boundary test, and split_lines and first_line build on it, the UTF-8 overload converting around
 * the UTF-32 one.
 */
#include "text/lines.h"

#include "text/utf.h"

namespace text {

bool is_line_boundary(char32_t c) {
  switch (c) {
    case U'\n':
    case U'\r':
    case U'\v':
    case U'\f':
    case U'\x1c':
    case U'\x1d':
    case U'\x1e':
    case U'\u0085':
    case U'\u2028':
    case U'\u2029':
      return true;
    default:
      return false;
  }
}

std::vector<std::u32string_view> split_lines(std::u32string_view s) {
  std::vector<std::u32string_view> lines;
  std::size_t start = 0;
  std::size_t i = 0;
  while (i < s.size()) {
    if (!is_line_boundary(s[i])) {
      ++i;
      continue;
    }
    lines.push_back(s.substr(start, i - start));
    // CR LF is consumed as one boundary.
    if (s[i] == U'\r' && i + 1 < s.size() && s[i + 1] == U'\n') ++i;
    ++i;
    start = i;
  }
  // Text after the last boundary becomes a line, and a trailing boundary adds none. An empty line
  // between two boundaries is kept: "a\n\nb" gives "a", "" and "b".
  if (start < s.size()) lines.push_back(s.substr(start));
  return lines;
}

std::u32string first_line(std::u32string_view message, std::size_t max_chars) {
  std::size_t end = 0;
  while (end < message.size() && !is_line_boundary(message[end])) ++end;
  // max_chars counts code points; 0 gives the empty text.
  return std::u32string(message.substr(0, std::min(end, max_chars)));
}

std::string first_line(std::string_view utf8_message, std::size_t max_chars) {
  return u32_to_utf8(first_line(utf8_to_u32(utf8_message), max_chars));
}

}  // namespace text
