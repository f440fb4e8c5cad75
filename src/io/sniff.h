// What the first bytes of a file say about its encoding: a byte-order mark,
// and the share of zero bytes in the sample. Pure functions on bytes.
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

}  // namespace io
