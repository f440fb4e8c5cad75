/*
 * Decodes blocks of bytes in seven encodings into UTF-32 code points, as a stream. Decoder carries
 * partial UTF-8 sequences, a pending high surrogate, and leftover bytes of a UTF-16 or UTF-32 unit
 * from one decode call to the next. finish then flushes whatever is left as ill-formed. Depending
 * on OnError, each error is thrown, replaced with U+FFFD, or (for UTF-8 only) read byte by byte as
 * Windows-1252. Utf8Tally runs the same UTF-8 state machine only to count multibyte sequences and
 * ill-formed bytes.
 */
#include "io/codecs.h"

#include <array>
#include <cstring>

#include "text/errors.h"
#include "text/utf.h"
#include "text/utf8_core.h"

namespace io {
namespace {

// Above every code point, so it cannot be mistaken for a real table entry.
constexpr char32_t UNDEFINED = 0xFFFFFFFF;

// Windows-1252: 0x80 to 0x9F differ from Latin-1; five of them are unused.
constexpr std::array<char32_t, 32> CP1252_HIGH = {
    0x20AC,    UNDEFINED, 0x201A, 0x0192, 0x201E, 0x2026,    0x2020, 0x2021,
    0x02C6,    0x2030,    0x0160, 0x2039, 0x0152, UNDEFINED, 0x017D, UNDEFINED,
    UNDEFINED, 0x2018,    0x2019, 0x201C, 0x201D, 0x2022,    0x2013, 0x2014,
    0x02DC,    0x2122,    0x0161, 0x203A, 0x0153, UNDEFINED, 0x017E, 0x0178};

constexpr std::array<char32_t, 256> make_cp1252() {
  std::array<char32_t, 256> t{};
  // The table starts as Latin-1 (byte value equals code point); then the 32 entries from 0x80 take
  // their values from CP1252_HIGH.
  for (unsigned b = 0; b < 256; ++b) t[b] = b;
  for (unsigned b = 0; b < 32; ++b) t[0x80 + b] = CP1252_HIGH[b];
  return t;
}
constexpr std::array<char32_t, 256> CP1252 = make_cp1252();

}  // namespace

const char* codec_name(Codec codec) {
  switch (codec) {
    case Codec::Utf8:
      return "utf-8";
    case Codec::Utf16LE:
      return "utf-16-le";
    case Codec::Utf16BE:
      return "utf-16-be";
    case Codec::Utf32LE:
      return "utf-32-le";
    case Codec::Utf32BE:
      return "utf-32-be";
    case Codec::Windows1252:
      return "cp1252";
    case Codec::Latin1:
      return "latin-1";
  }
  return "unknown";
}

Decoder::Decoder(Codec codec, OnError on_error) : codec_(codec), on_error_(on_error) {}

// at is an absolute byte offset in the whole stream; strict mode stores it in error_offset_ before
// throwing. Otherwise each call writes one U+FFFD and counts it.
char32_t* Decoder::ill_formed(std::uint64_t at, char32_t* o) {
  if (on_error_ == OnError::Strict) {
    error_offset_ = at;
    throw text::DecodeError(std::string("'") + codec_name(codec_) +
                            "' codec can't decode bytes at position " + std::to_string(at) +
                            ": ill-formed sequence");
  }
  ++replacements_;
  *o++ = text::REPLACEMENT_CHARACTER;
  return o;
}

char32_t* Decoder::ill_formed_utf8(std::uint64_t at, const unsigned char* bytes, unsigned n,
                                   char32_t* o) {
  // In Windows-1252 mode, each byte of the ill-formed subpart becomes its own character. repaired_
  // counts those bytes, and bytes the table leaves undefined still count as replacements.
  if (on_error_ != OnError::Windows1252) return ill_formed(at, o);
  for (unsigned k = 0; k < n; ++k) {
    const char32_t c = CP1252[bytes[k]];
    if (c == UNDEFINED) {
      ++replacements_;
      *o++ = text::REPLACEMENT_CHARACTER;
    } else {
      *o++ = c;
    }
  }
  repaired_ += n;
  return o;
}

std::size_t Decoder::decode(const unsigned char* bytes, std::size_t n, char32_t* out) {
  char32_t* o = out;
  switch (codec_) {
    case Codec::Utf8:
      o = decode_utf8(bytes, n, o);
      break;
    case Codec::Utf16LE:
    case Codec::Utf16BE:
      o = decode_utf16(bytes, n, o);
      break;
    case Codec::Utf32LE:
    case Codec::Utf32BE:
      o = decode_utf32(bytes, n, o);
      break;
    case Codec::Windows1252:
    case Codec::Latin1:
      o = decode_single_byte(bytes, n, o);
      break;
  }
  // offset_ advances only after the whole block, so the code for each codec computes absolute
  // positions as offset_ plus the index within the block. out must have room for max_output(n)
  // code points.
  offset_ += n;
  return static_cast<std::size_t>(o - out);
}

std::size_t Decoder::finish(char32_t* out) {
  char32_t* o = out;
  // Each leftover gives one error at the position where it began.
  if (need_ > 0) {
    need_ = 0;
    o = ill_formed_utf8(seq_start_, seq_, nseq_, o);
  }
  if (high_ != 0) {
    high_ = 0;
    o = ill_formed(high_at_, o);
  }
  if (npending_ > 0) {
    const std::uint64_t at = offset_ - npending_;
    npending_ = 0;
    o = ill_formed(at, o);
  }
  return static_cast<std::size_t>(o - out);
}

void Decoder::decode(std::string_view bytes, std::u32string& out) {
  const std::size_t old = out.size();
  // Grows the string to the upper bound, decodes in place, then shrinks it to what was written.
  out.resize(old + max_output(bytes.size()));
  const std::size_t k =
      decode(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), out.data() + old);
  out.resize(old + k);
}

void Decoder::finish(std::u32string& out) {
  const std::size_t old = out.size();
  out.resize(old + max_output(0));
  out.resize(old + finish(out.data() + old));
}

char32_t* Decoder::decode_utf8(const unsigned char* p, std::size_t n, char32_t* o) {
  std::size_t i = 0;
  while (i < n) {
    if (need_ == 0) {
      // Fast paths: runs of ASCII, then whole sequences.
      const std::size_t run = text::utf8::copy_ascii(p + i, n - i, o);
      o += run;
      i += run;
      if (i >= n) break;
      // The fast path is tried only when four bytes remain in the block. A sequence near the end
      // of the block, or one that sequence rejects, goes through the byte-by-byte state below.
      if (i + 4 <= n) {
        char32_t c;
        if (const std::size_t len = text::utf8::sequence(p + i, c)) {
          *o++ = c;
          i += len;
          continue;
        }
      }
      // Slow path: a sequence that is ill-formed or runs past the block.
      seq_start_ = offset_ + i;
      // lead sets how many continuation bytes follow and the range the next one must fall in. This
      // state carries over into the next decode call.
      if (text::utf8::lead(p[i], need_, cp_, lo_, hi_)) {
        seq_[0] = p[i];
        nseq_ = 1;
      } else {
        o = ill_formed_utf8(seq_start_, p + i, 1, o);
      }
      ++i;
      continue;
    }
    const unsigned char b = p[i];
    if (b < lo_ || b > hi_) {
      // The sequence so far is one maximal ill-formed subpart; `b` starts anew.
      need_ = 0;
      o = ill_formed_utf8(seq_start_, seq_, nseq_, o);
      // i is not advanced, so the offending byte is read again as a possible lead.
      continue;
    }
    seq_[nseq_++] = b;
    cp_ = (cp_ << 6) | (b & 0x3F);
    // Only the first continuation byte may have a narrower range set by lead; later ones accept
    // anything from 0x80 to 0xBF.
    lo_ = 0x80;
    hi_ = 0xBF;
    ++i;
    if (--need_ == 0) *o++ = cp_;
  }
  return o;
}

char32_t* Decoder::utf16_unit(char16_t unit, std::uint64_t at, char32_t* o) {
  if (high_ != 0) {
    if (unit >= 0xDC00 && unit <= 0xDFFF) {
      *o++ = 0x10000 + ((static_cast<char32_t>(high_) - 0xD800) << 10) + (unit - 0xDC00);
      high_ = 0;
      return o;
    }
    high_ = 0;
    // A high surrogate without its low half is one error at the high surrogate's position. The
    // current unit is then handled afresh.
    o = ill_formed(high_at_, o);
  }
  if (unit >= 0xD800 && unit <= 0xDBFF) {
    high_ = unit;
    high_at_ = at;
  } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
    o = ill_formed(at, o);
  } else {
    *o++ = unit;
  }
  return o;
}

char32_t* Decoder::decode_utf16(const unsigned char* p, std::size_t n, char32_t* o) {
  const bool le = codec_ == Codec::Utf16LE;
  auto unit = [le](unsigned char a, unsigned char b) {
    return static_cast<char16_t>(le ? (a | (b << 8)) : ((a << 8) | b));
  };
  std::size_t i = 0;
  if (npending_ == 1 && n > 0) {
    npending_ = 0;
    // The odd byte left by the previous block pairs with this block's first byte, so the unit
    // began one byte before this block.
    o = utf16_unit(unit(pending_[0], p[0]), offset_ - 1, o);
    i = 1;
  }
  for (; i + 1 < n; i += 2) {
    const char16_t u = unit(p[i], p[i + 1]);
    if (high_ == 0 && (u < 0xD800 || u > 0xDFFF)) {
      *o++ = u;
    } else {
      o = utf16_unit(u, offset_ + i, o);
    }
  }
  if (i < n) {
    pending_[0] = p[i];
    npending_ = 1;
  }
  return o;
}

char32_t* Decoder::utf32_value(char32_t value, std::uint64_t at, char32_t* o) {
  if ((value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF) return ill_formed(at, o);
  *o++ = value;
  return o;
}

char32_t* Decoder::decode_utf32(const unsigned char* p, std::size_t n, char32_t* o) {
  const bool le = codec_ == Codec::Utf32LE;
  auto value = [le](const unsigned char* q) {
    return le ? (static_cast<char32_t>(q[0]) | (static_cast<char32_t>(q[1]) << 8) |
                 (static_cast<char32_t>(q[2]) << 16) | (static_cast<char32_t>(q[3]) << 24))
              : ((static_cast<char32_t>(q[0]) << 24) | (static_cast<char32_t>(q[1]) << 16) |
                 (static_cast<char32_t>(q[2]) << 8) | static_cast<char32_t>(q[3]));
  };
  std::size_t i = 0;
  if (npending_ > 0) {
    while (npending_ < 4 && i < n) pending_[npending_++] = p[i++];
    // Still short of four bytes: everything is kept for the next call.
    if (npending_ < 4) return o;
    npending_ = 0;
    // i bytes came from this block, so the unit began 4 - i bytes before the block.
    o = utf32_value(value(pending_), offset_ + i - 4, o);
  }
  for (; i + 3 < n; i += 4) o = utf32_value(value(p + i), offset_ + i, o);
  while (i < n) pending_[npending_++] = p[i++];
  return o;
}

char32_t* Decoder::decode_single_byte(const unsigned char* p, std::size_t n, char32_t* o) {
  if (codec_ == Codec::Latin1) {
    for (std::size_t i = 0; i < n; ++i) o[i] = p[i];
    return o + n;
  }
  for (std::size_t i = 0; i < n; ++i) {
    const char32_t c = CP1252[p[i]];
    if (c == UNDEFINED) {
      // Bytes the table leaves undefined go through ill_formed rather than the Windows-1252
      // repair, so strict mode throws on them.
      o = ill_formed(offset_ + i, o);
    } else {
      *o++ = c;
    }
  }
  return o;
}

std::u32string decode_strict(Codec codec, std::string_view bytes) {
  // Calling finish makes a truncated tail count as ill-formed too; in strict mode that throws.
  Decoder d(codec, OnError::Strict);
  std::u32string out;
  d.decode(bytes, out);
  d.finish(out);
  return out;
}

std::u32string decode_replacing(Codec codec, std::string_view bytes) {
  Decoder d(codec, OnError::Replace);
  std::u32string out;
  d.decode(bytes, out);
  d.finish(out);
  return out;
}

void Utf8Tally::feed(std::string_view bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  std::size_t i = 0;
  // Receives the decoded code points, which the tally throws away.
  char32_t unused = 0;
  while (i < n) {
    if (need_ == 0) {
      i += text::utf8::skip_ascii(p + i, n - i);
      if (i >= n) break;
      if (i + 4 <= n) {
        if (const std::size_t len = text::utf8::sequence(p + i, unused)) {
          ++multibyte_;
          i += len;
          continue;
        }
      }
      if (text::utf8::lead(p[i], need_, unused, lo_, hi_)) {
        have_ = 1;
      } else {
        ++ill_formed_;
      }
      ++i;
      continue;
    }
    const unsigned char b = p[i];
    if (b < lo_ || b > hi_) {
      // The subpart so far is ill-formed; `b` starts anew.
      ill_formed_ += have_;
      need_ = 0;
      continue;
    }
    lo_ = 0x80;
    hi_ = 0xBF;
    ++have_;
    ++i;
    if (--need_ == 0) ++multibyte_;
  }
}

void Utf8Tally::finish() {
  // An unfinished sequence at the end adds its bytes to ill_formed_.
  if (need_ != 0) ill_formed_ += have_;
  need_ = 0;
}

}  // namespace io
