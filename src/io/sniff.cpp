/*
 * Classifies the first bytes of a file, such as a byte-order mark, a zero-byte share, a byte
 * order, or text against binary, without reading it further. The sample decoders use replace mode,
 * so ill-formed input never throws here. Decoding also stops before a trailing partial unit, so a
 * sample cut mid-character is not counted as ill-formed.
 */
#include "io/sniff.h"

#include <algorithm>
#include <string>

#include "text/unicode.h"
#include "text/utf.h"

namespace io {

std::optional<Bom> sniff_bom(std::string_view bytes) {
  auto starts = [bytes](std::string_view mark) { return bytes.substr(0, mark.size()) == mark; };
  using namespace std::string_view_literals;
  if (starts("\xEF\xBB\xBF"sv)) return Bom{3, Codec::Utf8, StreamEncoding::Utf8Bom};
  // Both UTF-32 marks give StreamEncoding::Utf32, and likewise both UTF-16 marks give Utf16; the
  // streaming reader takes the byte order from the codec.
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

namespace {

bool is_latin(char32_t c) { return c < 0x0250 || text::is_whitespace(c); }

bool is_unlikely(char32_t c) {
  if (c == text::REPLACEMENT_CHARACTER) return true;
  if ((c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
      (c >= 0xA000 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7AF) ||
      (c >= 0xF900 && c <= 0xFAFF) || (c >= 0x20000 && c <= 0x3FFFF)) {
    return true;  // CJK ideographs, Yi and Hangul syllables
  }
  const std::string_view cat = text::general_category(c);
  // Unassigned (Cn) and private-use (Co) characters are the remaining unlikely kinds.
  return cat == "Cn" || cat == "Co";
}

// Control characters that plain text does not hold.
bool is_binary_control(char32_t c) {
  return c < 0x20 && c != U'\t' && c != U'\n' && c != U'\r' && c != U'\f';
}

// The sample decoded without its trailing partial unit.
std::u32string decode_sample(Codec codec, std::string_view sample) {
  Decoder d(codec, OnError::Replace);
  std::u32string out;
  // No finish() is called, so bytes of an unfinished unit stay in the decoder and are dropped.
  d.decode(sample, out);
  return out;
}

}  // namespace

Codec guess_byte_order(std::string_view sample, Codec little, Codec big) {
  const std::u32string le = decode_sample(little, sample);
  const auto unlikely = static_cast<std::size_t>(std::count_if(le.begin(), le.end(), is_unlikely));
  // Exactly half being unlikely keeps little-endian, e.g. 5 of 10. The big-endian reading is
  // decoded only when it might win.
  if (le.empty() || 2 * unlikely <= le.size()) return little;
  const std::u32string be = decode_sample(big, sample);
  const auto latin = static_cast<std::size_t>(std::count_if(be.begin(), be.end(), is_latin));
  return 2 * latin > be.size() ? big : little;
}

bool looks_binary(std::string_view sample) {
  std::size_t odd = 0;
  std::size_t n = 0;
  auto count_decoded = [&](Codec codec, std::string_view bytes) {
    const std::u32string chars = decode_sample(codec, bytes);
    n = chars.size();
    odd = static_cast<std::size_t>(std::count_if(chars.begin(), chars.end(), [](char32_t c) {
      return is_binary_control(c) || c == text::REPLACEMENT_CHARACTER;
    }));
  };
  if (const auto bom = sniff_bom(sample)) {
    if (bom->codec == Codec::Utf8) {
      // A UTF-8 mark is removed and the rest is judged by the zero share, like a BOM-less file.
      sample.remove_prefix(bom->length);
    } else {
      count_decoded(bom->codec, sample.substr(bom->length));
      return odd * BINARY_SHARE_DIVISOR > n;
    }
  }
  switch (zero_share(sample)) {
    case ZeroShare::High:
      count_decoded(guess_byte_order(sample, Codec::Utf32LE, Codec::Utf32BE), sample);
      break;
    case ZeroShare::Medium:
      count_decoded(guess_byte_order(sample, Codec::Utf16LE, Codec::Utf16BE), sample);
      break;
    case ZeroShare::Low:
      n = sample.size();
      odd = static_cast<std::size_t>(std::count_if(sample.begin(), sample.end(), [](char b) {
        return is_binary_control(static_cast<unsigned char>(b));
      }));
      break;
  }
  // For example, with 100 characters, 5 odd gives 100 > 100, which is text, and 6 gives 120 > 100,
  // which is binary. An empty sample gives 0 > 0, which is text.
  return odd * BINARY_SHARE_DIVISOR > n;
}

}  // namespace io
