// The shared core of UTF-8: for decoding, fast runs of ASCII and whole
// sequences, and the byte ranges that each position of a sequence allows;
// for encoding, the bytes of one code point. Both the whole-string
// converters (text/utf.h) and the incremental codecs (io/codecs.h) are
// built on these, so they agree on every input. Internal to those two;
// plain functions on bytes, any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace text::utf8 {

inline constexpr std::uint64_t HIGH_BITS = 0x8080808080808080ULL;

// Length of the run of ASCII bytes at the start of p[0..n).
inline std::size_t ascii_prefix(const unsigned char* p, std::size_t n) {
  std::size_t i = 0;
  while (i + 8 <= n) {
    std::uint64_t w;
    std::memcpy(&w, p + i, 8);
    if (w & HIGH_BITS) break;
    i += 8;
  }
  while (i < n && p[i] < 0x80) ++i;
  return i;
}

// Copies the ASCII bytes at the start of p[0..n) to code points at o and
// returns how many it copied: sixteen at a time with SSE2 where the compiler
// offers it, else eight.
inline std::size_t copy_ascii(const unsigned char* p, std::size_t n, char32_t* o) {
  std::size_t i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  while (i + 16 <= n) {
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    if (_mm_movemask_epi8(b) != 0) break;
    const __m128i lo = _mm_unpacklo_epi8(b, zero);
    const __m128i hi = _mm_unpackhi_epi8(b, zero);
    auto* q = reinterpret_cast<__m128i*>(o + i);
    _mm_storeu_si128(q, _mm_unpacklo_epi16(lo, zero));
    _mm_storeu_si128(q + 1, _mm_unpackhi_epi16(lo, zero));
    _mm_storeu_si128(q + 2, _mm_unpacklo_epi16(hi, zero));
    _mm_storeu_si128(q + 3, _mm_unpackhi_epi16(hi, zero));
    i += 16;
  }
#endif
  while (i + 8 <= n) {
    std::uint64_t w;
    std::memcpy(&w, p + i, 8);
    if (w & HIGH_BITS) break;
    for (std::size_t k = 0; k < 8; ++k) o[i + k] = p[i + k];
    i += 8;
  }
  while (i < n && p[i] < 0x80) {
    o[i] = p[i];
    ++i;
  }
  return i;
}

// Length of the run of ASCII bytes at the start of p[0..n), by 32 bytes at a
// time with SSE2 where the compiler offers it.
inline std::size_t skip_ascii(const unsigned char* p, std::size_t n) {
  std::size_t i = 0;
#if defined(__SSE2__)
  while (i + 32 <= n) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 16));
    if (_mm_movemask_epi8(_mm_or_si128(a, b)) != 0) break;
    i += 32;
  }
#endif
  return i + ascii_prefix(p + i, n - i);
}

// Starts a UTF-8 sequence with lead byte `b`. Returns false when `b` cannot
// begin one (continuation byte, C0, C1, F5..FF).
inline bool lead(unsigned char b, unsigned& need, char32_t& cp, unsigned char& lo,
                 unsigned char& hi) {
  lo = 0x80;
  hi = 0xBF;
  if (b >= 0xC2 && b <= 0xDF) {
    need = 1;
    cp = b & 0x1F;
  } else if (b >= 0xE0 && b <= 0xEF) {
    need = 2;
    cp = b & 0x0F;
    if (b == 0xE0) lo = 0xA0;  // no overlongs
    if (b == 0xED) hi = 0x9F;  // no surrogates
  } else if (b >= 0xF0 && b <= 0xF4) {
    need = 3;
    cp = b & 0x07;
    if (b == 0xF0) lo = 0x90;  // no overlongs
    if (b == 0xF4) hi = 0x8F;  // nothing above U+10FFFF
  } else {
    return false;
  }
  return true;
}

// The well-formed sequence that starts at p[0], which is not ASCII, when at
// least four bytes are readable: its length, or 0 when it is ill-formed.
// Stores its code point in `cp`.
inline std::size_t sequence(const unsigned char* p, char32_t& cp) {
  const unsigned char b = p[0];
  auto cont = [](unsigned char c) { return (c & 0xC0) == 0x80; };
  if (b >= 0xC2 && b <= 0xDF) {
    if (!cont(p[1])) return 0;
    cp = (static_cast<char32_t>(b & 0x1F) << 6) | (p[1] & 0x3F);
    return 2;
  }
  if (b >= 0xE0 && b <= 0xEF) {
    const unsigned char lo = b == 0xE0 ? 0xA0 : 0x80;
    const unsigned char hi = b == 0xED ? 0x9F : 0xBF;
    if (p[1] < lo || p[1] > hi || !cont(p[2])) return 0;
    cp = (static_cast<char32_t>(b & 0x0F) << 12) | (static_cast<char32_t>(p[1] & 0x3F) << 6) |
         (p[2] & 0x3F);
    return 3;
  }
  if (b >= 0xF0 && b <= 0xF4) {
    const unsigned char lo = b == 0xF0 ? 0x90 : 0x80;
    const unsigned char hi = b == 0xF4 ? 0x8F : 0xBF;
    if (p[1] < lo || p[1] > hi || !cont(p[2]) || !cont(p[3])) return 0;
    cp = (static_cast<char32_t>(b & 0x07) << 18) | (static_cast<char32_t>(p[1] & 0x3F) << 12) |
         (static_cast<char32_t>(p[2] & 0x3F) << 6) | (p[3] & 0x3F);
    return 4;
  }
  return 0;
}

// Decodes the sequence at p[i] of p[0..n) byte by byte, for the cases the
// fast path leaves (ill-formed, or fewer than four bytes left). On success
// stores the code point and returns the length; on failure returns 0 and
// stores in `bad` the length of the maximal ill-formed subpart (at least 1).
inline std::size_t decode_one(const unsigned char* p, std::size_t n, std::size_t i, char32_t& out,
                              std::size_t& bad) {
  if (p[i] < 0x80) {
    out = p[i];
    return 1;
  }
  unsigned need = 0;
  char32_t cp = 0;
  unsigned char lo = 0;
  unsigned char hi = 0;
  if (!lead(p[i], need, cp, lo, hi)) {
    bad = 1;
    return 0;
  }
  for (std::size_t j = 1; j <= need; ++j) {
    if (i + j >= n || p[i + j] < lo || p[i + j] > hi) {
      bad = j;
      return 0;
    }
    cp = (cp << 6) | (p[i + j] & 0x3F);
    lo = 0x80;
    hi = 0xBF;
  }
  out = cp;
  return need + 1;
}

// The sequence at p[i] (not ASCII) of p[0..n): the whole-sequence fast path
// where four bytes are readable, else decode_one. Same results as decode_one.
inline std::size_t decode_at(const unsigned char* p, std::size_t n, std::size_t i, char32_t& out,
                             std::size_t& bad) {
  if (i + 4 <= n) {
    if (const std::size_t len = sequence(p + i, out)) return len;
  }
  return decode_one(p, n, i, out, bad);
}

// Writes the UTF-8 form of `c` at `out`, which has room for four bytes,
// and returns the end of what it wrote. Surrogates and values above
// U+10FFFF (which a valid u32string never holds) are written as U+FFFD.
inline char* encode(char32_t c, char* out) {
  if (c < 0x80) {
    *out++ = static_cast<char>(c);
    return out;
  }
  if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = 0xFFFD;
  if (c < 0x800) {
    *out++ = static_cast<char>(0xC0 | (c >> 6));
  } else if (c < 0x10000) {
    *out++ = static_cast<char>(0xE0 | (c >> 12));
    *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
  } else {
    *out++ = static_cast<char>(0xF0 | (c >> 18));
    *out++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
  }
  *out++ = static_cast<char>(0x80 | (c & 0x3F));
  return out;
}

}  // namespace text::utf8
