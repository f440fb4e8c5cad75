/*
 * Converts whole strings between UTF-8 and UTF-32 through the shared UTF-8 core. Decoding copies
 * ASCII runs in bulk, then decodes one sequence at a time, and hands ill-formed input to a
 * callback that either writes U+FFFD or throws. Validation walks the same path without writing
 * anything. Encoding either sizes the output exactly first or reserves four bytes per code point
 * and trims.
 */
#include "text/utf.h"

#include <cstdint>

#include "text/errors.h"
#include "text/utf8_core.h"

namespace text {
namespace {

const unsigned char* bytes_of(std::string_view s) {
  return reinterpret_cast<const unsigned char*>(s.data());
}

// Decodes `bytes` into `out` (sized for the worst case, then trimmed). An
// ill-formed subpart at position i goes to on_bad(i, bad, o), which returns
// where writing goes on.
template <typename OnBad>
void decode_into(std::string_view bytes, std::u32string& out, OnBad on_bad) {
  const unsigned char* p = bytes_of(bytes);
  const std::size_t n = bytes.size();
  // Each input byte yields at most one code point, because a whole ill-formed subpart produces at
  // most one replacement, so n elements always suffice.
  out.resize(n);
  char32_t* o = out.data();
  std::size_t i = 0;
  while (i < n) {
    const std::size_t run = utf8::copy_ascii(p + i, n - i, o);
    o += run;
    i += run;
    if (i >= n) break;
    char32_t c = 0;
    std::size_t bad = 0;
    const std::size_t len = utf8::decode_at(p, n, i, c, bad);
    // Example: the bytes E2 82 41 fail at the third byte with bad = 2, so the replacing decoder
    // writes one U+FFFD and then decodes 41 as 'A'.
    if (len == 0) {
      o = on_bad(i, o);
      i += bad;
    } else {
      *o++ = c;
      i += len;
    }
  }
  out.resize(static_cast<std::size_t>(o - out.data()));
}

}  // namespace

std::u32string utf8_to_u32(std::string_view bytes) {
  std::u32string out;
  decode_into(bytes, out, [](std::size_t, char32_t* o) {
    *o = REPLACEMENT_CHARACTER;
    return o + 1;
  });
  return out;
}

std::u32string utf8_to_u32_strict(std::string_view bytes) {
  std::u32string out;
  // The explicit return type lets this lambda, which only throws, fit the callback's use; the
  // reported offset counts bytes.
  decode_into(bytes, out, [](std::size_t at, char32_t*) -> char32_t* {
    throw DecodeError("'utf-8' codec can't decode byte at position " + std::to_string(at) +
                      ": invalid or truncated sequence");
  });
  return out;
}

bool is_valid_utf8(std::string_view bytes) {
  const unsigned char* p = bytes_of(bytes);
  const std::size_t n = bytes.size();
  std::size_t i = 0;
  while (i < n) {
    i += utf8::skip_ascii(p + i, n - i);
    if (i >= n) break;
    char32_t c = 0;
    std::size_t bad = 0;
    const std::size_t len = utf8::decode_at(p, n, i, c, bad);
    if (len == 0) return false;
    i += len;
  }
  return true;
}

void append_utf8(std::string& out, char32_t c) {
  char bytes[4];
  out.append(bytes, static_cast<std::size_t>(utf8::encode(c, bytes) - bytes));
}

void append_utf8(std::string& out, std::u32string_view text) {
  const std::size_t start = out.size();
  out.resize(start + text.size() * 4);  // the most that `text` can take
  char* p = out.data() + start;
  for (char32_t c : text) p = utf8::encode(c, p);
  out.resize(static_cast<std::size_t>(p - out.data()));
}

std::string u32_to_utf8(std::u32string_view text) {
  std::size_t length = 0;
  // Sizes the output exactly: utf8_length counts 3 bytes for surrogates and out-of-range values,
  // which is what encode writes for their U+FFFD.
  for (char32_t c : text) length += utf8_length(c);
  std::string out(length, '\0');
  char* p = out.data();
  for (char32_t c : text) p = utf8::encode(c, p);
  return out;
}

}  // namespace text
