#include "io/sniff.h"

#include <algorithm>

namespace io {

std::optional<Bom> sniff_bom(std::string_view bytes) {
  auto starts = [bytes](std::string_view mark) { return bytes.substr(0, mark.size()) == mark; };
  using namespace std::string_view_literals;
  if (starts("\xEF\xBB\xBF"sv)) return Bom{3, Codec::Utf8, StreamEncoding::Utf8Bom};
  if (starts("\xFF\xFE\x00\x00"sv)) return Bom{4, Codec::Utf32LE, StreamEncoding::Utf32};
  if (starts("\x00\x00\xFE\xFF"sv)) return Bom{4, Codec::Utf32BE, StreamEncoding::Utf32};
  if (starts("\xFF\xFE"sv)) return Bom{2, Codec::Utf16LE, StreamEncoding::Utf16};
  if (starts("\xFE\xFF"sv)) return Bom{2, Codec::Utf16BE, StreamEncoding::Utf16};
  return std::nullopt;
}

ZeroShare zero_share(std::string_view sample) {
  const auto zeros = static_cast<std::size_t>(std::count(sample.begin(), sample.end(), '\0'));
  // Strict comparisons without floating point: zeros/n > 1/2 and > 1/5.
  if (2 * zeros > sample.size()) return ZeroShare::High;
  if (5 * zeros > sample.size()) return ZeroShare::Medium;
  return ZeroShare::Low;
}

}  // namespace io
