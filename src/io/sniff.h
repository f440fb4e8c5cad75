// What the first bytes of a file say about its encoding: a byte-order mark,
// the share of zero bytes in the sample, the byte order of BOM-less UTF-16
// and UTF-32, and whether the bytes are text at all. Pure functions on bytes.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "io/codecs.h"
#include "io/text_io.h"

namespace io {

struct Bom {
  std::size_t length;              // 2, 3 or 4 bytes
  Codec codec;                     // the byte order the mark announces
  StreamEncoding stream_encoding;  // what the streaming reader chooses
};

// The byte-order mark that `bytes` starts with, if any. The UTF-32 marks are
// tested before the UTF-16 ones (FF FE 00 00 begins with FF FE).
std::optional<Bom> sniff_bom(std::string_view bytes);

// Share of 0x00 bytes in a sample: Low is at most 0.2 (and every empty
// sample), Medium above 0.2 up to 0.5, High above 0.5.
enum class ZeroShare { Low, Medium, High };
ZeroShare zero_share(std::string_view sample);

// The byte order of a BOM-less sample of UTF-16 (`little` Utf16LE, `big`
// Utf16BE) or UTF-32: little-endian, unless the little-endian reading is
// mostly (more than half of its characters) CJK, unassigned, private-use or
// ill-formed while the big-endian reading is mostly Latin (Basic Latin to
// Latin Extended-B, and white space). Swapped bytes of Latin text read as
// such characters, so only a plain swap is undone.
Codec guess_byte_order(std::string_view sample, Codec little, Codec big);

// Whether a sample holds binary data rather than text: more than one in
// BINARY_SHARE_DIVISOR of its characters are control characters other than
// tab, LF, CR and form feed (NUL included), or, for UTF-16 and UTF-32,
// ill-formed. The sample is read as the detection would read it: after a
// BOM in the BOM's encoding, with many zero bytes as UTF-32 or UTF-16 in the
// guessed byte order, otherwise byte by byte (UTF-8 and Windows-1252 agree
// on every control byte). An empty sample is text.
inline constexpr std::size_t BINARY_SHARE_DIVISOR = 20;
bool looks_binary(std::string_view sample);

}  // namespace io
