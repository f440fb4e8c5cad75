// Splitting whole texts into lines, and the first line of a message.
//
// A line boundary is LF, CR, CR LF, U+000B, U+000C, U+001C, U+001D, U+001E,
// U+0085, U+2028 or U+2029; a boundary at the very end adds no empty line.
// (The streaming reader of input files has its own, narrower rule; see io/.)
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace text {

bool is_line_boundary(char32_t c);

// The lines of `s` without their boundaries, as views into `s`.
std::vector<std::u32string_view> split_lines(std::u32string_view s);

// The text up to the first line boundary (all of it when there is none; the
// empty text for an empty message), cut to at most `max_chars` code points.
std::u32string first_line(std::u32string_view message, std::size_t max_chars);
// The same for UTF-8 messages, such as those of exceptions.
std::string first_line(std::string_view utf8_message, std::size_t max_chars);

}  // namespace text
