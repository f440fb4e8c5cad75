// Writing whole numbers into UTF-32 text without a round trip through
// std::string, for the bracket codes that the hot paths build.
#pragma once

#include <cstddef>
#include <string>

namespace text {

// Appends `n` in decimal, without leading zeros.
inline void append_decimal(std::u32string& out, std::size_t n) {
  char32_t digits[24];
  std::size_t k = 0;
  do {
    digits[k++] = static_cast<char32_t>(U'0' + n % 10);
    n /= 10;
  } while (n != 0);
  while (k > 0) out.push_back(digits[--k]);
}

}  // namespace text
