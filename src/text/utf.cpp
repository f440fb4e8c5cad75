#include "text/utf.h"

#include <cstdint>

#include "text/errors.h"

namespace text {
namespace {

// Decodes one sequence starting at bytes[i]. On success stores the code point
// and returns the sequence length; on failure returns 0 and stores in `bad`
// the length of the maximal ill-formed subpart (at least 1).
std::size_t decode_one(std::string_view bytes, std::size_t i, char32_t& out, std::size_t& bad) {
  const auto b0 = static_cast<unsigned char>(bytes[i]);
  if (b0 < 0x80) {
    out = b0;
    return 1;
  }
  std::size_t need;
  char32_t cp;
  unsigned char lo = 0x80, hi = 0xBF;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    need = 1;
    cp = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    need = 2;
    cp = b0 & 0x0F;
    if (b0 == 0xE0) lo = 0xA0;
    if (b0 == 0xED) hi = 0x9F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    need = 3;
    cp = b0 & 0x07;
    if (b0 == 0xF0) lo = 0x90;
    if (b0 == 0xF4) hi = 0x8F;
  } else {
    bad = 1;
    return 0;
  }
  std::size_t j = 1;
  for (; j <= need; ++j) {
    if (i + j >= bytes.size()) {
      bad = j;
      return 0;
    }
    const auto b = static_cast<unsigned char>(bytes[i + j]);
    const unsigned char l = (j == 1) ? lo : 0x80;
    const unsigned char h = (j == 1) ? hi : 0xBF;
    if (b < l || b > h) {
      bad = j;
      return 0;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  out = cp;
  return need + 1;
}

}  // namespace

std::u32string utf8_to_u32(std::string_view bytes) {
  std::u32string out;
  out.reserve(bytes.size());
  std::size_t i = 0;
  while (i < bytes.size()) {
    // ASCII fast path.
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (b < 0x80) {
      out.push_back(b);
      ++i;
      continue;
    }
    char32_t c;
    std::size_t bad = 0;
    const std::size_t n = decode_one(bytes, i, c, bad);
    if (n == 0) {
      out.push_back(REPLACEMENT_CHARACTER);
      i += bad;
    } else {
      out.push_back(c);
      i += n;
    }
  }
  return out;
}

std::u32string utf8_to_u32_strict(std::string_view bytes) {
  std::u32string out;
  out.reserve(bytes.size());
  std::size_t i = 0;
  while (i < bytes.size()) {
    char32_t c;
    std::size_t bad = 0;
    const std::size_t n = decode_one(bytes, i, c, bad);
    if (n == 0) {
      throw DecodeError("'utf-8' codec can't decode byte at position " + std::to_string(i) +
                        ": invalid or truncated sequence");
    }
    out.push_back(c);
    i += n;
  }
  return out;
}

bool is_valid_utf8(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    if (static_cast<unsigned char>(bytes[i]) < 0x80) {
      ++i;
      continue;
    }
    char32_t c;
    std::size_t bad = 0;
    const std::size_t n = decode_one(bytes, i, c, bad);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    if (c >= 0xD800 && c <= 0xDFFF) c = REPLACEMENT_CHARACTER;
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c <= 0x10FFFF) {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    append_utf8(out, REPLACEMENT_CHARACTER);
  }
}

std::string u32_to_utf8(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t c : text) append_utf8(out, c);
  return out;
}

}  // namespace text
