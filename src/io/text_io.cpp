/*
 * Decodes the user's text files and chooses decodings for the line streamer. read_text_smart reads
 * a whole file and tries decodings in a fixed order. A byte-order mark decides on its own and
 * strictly. Otherwise the zero-byte share of the first SAMPLE_SIZE bytes selects UTF-32 and/or
 * UTF-16 attempts, each in both byte orders with the guessed one first, and then come strict
 * UTF-8, strict Windows-1252 and Latin-1. detail::detect_encoding makes the same first two checks
 * on a sample but does not decode; for a low zero share it tallies UTF-8 over the whole file and
 * lets mostly_utf8 choose. validate_txt_path and refuse_binary are separate checks, on the name
 * and on the first sample.
 */
#include "io/text_io.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string_view>

#include "io/codecs.h"
#include "io/raw_file.h"
#include "io/sniff.h"

namespace io {
namespace {

// Returned by validate_txt_path for every name that does not end in ".txt".
constexpr std::string_view TXT_ONLY_MESSAGE =
    "Alleen .txt-bestanden worden ondersteund (geen .csv, .7z, .exe, enz.).";

// The prefix used for the zero-byte share and the byte-order guess: at most SAMPLE_SIZE bytes, or
// all of a shorter file.
std::string_view sample_of(std::string_view bytes) {
  return bytes.substr(0, std::min(bytes.size(), detail::SAMPLE_SIZE));
}

// Tries `codec` strictly on all of `bytes`.
std::optional<std::u32string> try_strict(Codec codec, std::string_view bytes) {
  // Only DecodeError means "not this codec". Any other exception still propagates rather than
  // moving on to the next codec.
  try {
    return decode_strict(codec, bytes);
  } catch (const DecodeError&) {
    return std::nullopt;
  }
}

// Only the UTF-16 and UTF-32 codecs get their own family name in FileDecodeError; every other
// codec is reported as UTF-8.
const char* family_name(Codec codec) {
  switch (codec) {
    case Codec::Utf16LE:
    case Codec::Utf16BE:
      return "UTF-16";
    case Codec::Utf32LE:
    case Codec::Utf32BE:
      return "UTF-32";
    case Codec::Utf8:
    case Codec::Windows1252:
    case Codec::Latin1:
      break;
  }
  return "UTF-8";
}

// 1 + the line boundaries in `text` (CR LF counting once): the number of the
// line that the end of `text` lies on, as list files split their lines.
std::uint64_t line_at_end(std::u32string_view text) {
  std::uint64_t line = 1;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char32_t c = text[i];
    // A CR directly followed by LF is skipped so the pair counts once, at the LF. For example,
    // "a\r\nb" gives 2 while "a\r\rb" gives 3.
    if (c == U'\r' && i + 1 < text.size() && text[i + 1] == U'\n') continue;
    // Same character set as text::is_line_boundary: LF, CR, VT, FF, U+001C to U+001E, U+0085,
    // U+2028 and U+2029.
    if (c == U'\n' || c == U'\r' || c == U'\v' || c == U'\f' || (c >= 0x1C && c <= 0x1E) ||
        c == 0x85 || c == 0x2028 || c == 0x2029) {
      ++line;
    }
  }
  return line;
}

// Strict decoding of a file with a byte-order mark; a bad sequence is
// reported with its line.
std::u32string decode_announced(const std::filesystem::path& path, Codec codec,
                                std::string_view bytes) {
  // A Decoder rather than decode_strict, so that after a failure error_offset gives the byte
  // offset to report.
  Decoder d(codec, OnError::Strict);
  std::u32string out;
  try {
    d.decode(bytes, out);
    // finish is inside the try, so a failure it raises is reported the same way as one from
    // decode.
    d.finish(out);
  } catch (const DecodeError&) {
    const auto at =
        static_cast<std::size_t>(std::min<std::uint64_t>(d.error_offset(), bytes.size()));
    throw FileDecodeError(path, family_name(codec),
                          line_at_end(decode_replacing(codec, bytes.substr(0, at))));
  }
  return out;
}

}  // namespace

const char* encoding_label(StreamEncoding e) {
  switch (e) {
    case StreamEncoding::Utf8Bom:
      return "UTF-8 (met BOM)";
    case StreamEncoding::Utf16:
      return "UTF-16";
    case StreamEncoding::Utf16BE:
      return "UTF-16 (big-endian)";
    case StreamEncoding::Utf32:
      return "UTF-32";
    case StreamEncoding::Utf32BE:
      return "UTF-32 (big-endian)";
    // Utf8Repaired shares the plain "UTF-8" label.
    case StreamEncoding::Utf8:
    case StreamEncoding::Utf8Repaired:
      return "UTF-8";
    case StreamEncoding::Windows1252:
      return "Windows-1252";
  }
  // Reached only for a value outside the listed enumerators.
  return "UTF-8";
}

bool mostly_utf8(std::uint64_t ill_formed_bytes, std::uint64_t multibyte_chars) {
  // A tie counts as UTF-8. For example, 3 stray bytes with 3 multi-byte characters give true, 4
  // with 3 give false, and 0 with 0 give true.
  return ill_formed_bytes <= multibyte_chars;
}

std::u32string read_text_smart(const std::filesystem::path& path) {
  // The whole file is held in memory. `bytes` views `all`, so `all` must outlive every decode
  // below.
  const std::string all = read_all_bytes(path);
  const std::string_view bytes(all);

  if (const auto bom = sniff_bom(bytes)) {
    // A file that announces its encoding must be well formed in it.
    return decode_announced(path, bom->codec, bytes.substr(bom->length));
  }

  // Only the sample picks the candidates, but every candidate is decoded strictly over all bytes.
  const std::string_view sample = sample_of(bytes);
  const ZeroShare share = zero_share(sample);
  // Returns both byte orders with the preferred one first, so the other order is still tried when
  // the first fails.
  auto in_guessed_order = [&](Codec little, Codec big) {
    const Codec first = guess_byte_order(sample, little, big);
    return std::array<Codec, 2>{first, first == little ? big : little};
  };
  // Above Low, UTF-16 is tried in both orders; at High, UTF-32 in both orders comes first. When
  // every wide attempt fails, the 8-bit codecs still get their turn.
  if (share > ZeroShare::Low) {
    if (share == ZeroShare::High) {
      for (Codec c : in_guessed_order(Codec::Utf32LE, Codec::Utf32BE)) {
        if (auto text = try_strict(c, bytes)) return std::move(*text);
      }
    }
    for (Codec c : in_guessed_order(Codec::Utf16LE, Codec::Utf16BE)) {
      if (auto text = try_strict(c, bytes)) return std::move(*text);
    }
  }
  // Strict UTF-8 comes before Windows-1252, so well-formed UTF-8 is taken as UTF-8 even when it
  // would also decode as Windows-1252.
  for (Codec c : {Codec::Utf8, Codec::Windows1252}) {
    if (auto text = try_strict(c, bytes)) return std::move(*text);
  }
  // Not wrapped in try_strict, so whatever decode_strict throws here reaches the caller.
  return decode_strict(Codec::Latin1, bytes);
}

std::optional<std::string> validate_txt_path(const std::filesystem::path& path) {
  // The name is compared as UTF-8 bytes, and only A to Z are lowered; for example, "LIST.TXT"
  // passes.
  const auto u8 = path.u8string();
  std::string name(u8.begin(), u8.end());
  // Names shorter than four bytes, the empty one included, get the refusal.
  if (name.size() >= 4) {
    std::string tail = name.substr(name.size() - 4);
    std::transform(tail.begin(), tail.end(), tail.begin(), [](char c) {
      return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    });
    if (tail == ".txt") return std::nullopt;
  }
  return std::string(TXT_ONLY_MESSAGE);
}

std::optional<std::string> refuse_binary(const std::filesystem::path& path) {
  RawFile file(path);
  // Reads at most SAMPLE_SIZE bytes. The string is shrunk to what read returned, so a short or
  // empty file is judged on the bytes it has.
  std::string sample(detail::SAMPLE_SIZE, '\0');
  sample.resize(file.read(sample.data(), sample.size()));
  if (looks_binary(sample)) return std::string(BINARY_FILE_MESSAGE);
  return std::nullopt;
}

LineStream iter_lines_smart(const std::filesystem::path& path, ProgressCallback progress) {
  return LineStream(path, std::move(progress));
}

namespace detail {

StreamEncoding detect_encoding(const std::filesystem::path& path, std::size_t sample_size) {
  RawFile file(path);
  std::string sample(sample_size, '\0');
  // The file stays open because it is handed to tally_utf8 below, which continues reading after
  // the sample.
  sample.resize(file.read(sample.data(), sample.size()));

  // A BOM decides on its own, with the StreamEncoding that sniff_bom pairs with it.
  if (const auto bom = sniff_bom(sample)) return bom->stream_encoding;
  // Unlike read_text_smart, nothing is decoded here: High picks UTF-32 and Medium picks UTF-16,
  // each in the guessed byte order only.
  switch (zero_share(sample)) {
    case ZeroShare::High:
      return guess_byte_order(sample, Codec::Utf32LE, Codec::Utf32BE) == Codec::Utf32BE
                 ? StreamEncoding::Utf32BE
                 : StreamEncoding::Utf32;
    case ZeroShare::Medium:
      return guess_byte_order(sample, Codec::Utf16LE, Codec::Utf16BE) == Codec::Utf16BE
                 ? StreamEncoding::Utf16BE
                 : StreamEncoding::Utf16;
    case ZeroShare::Low:
      break;
  }
  // The whole file is scanned, not just the sample, so a stray byte near the end still counts.
  const Utf8Tally tally = tally_utf8(sample, file.get());
  if (tally.ill_formed_bytes() == 0) return StreamEncoding::Utf8;
  // For example, 2 stray bytes among 50 multi-byte characters give Utf8Repaired, and 2 stray bytes
  // with none give Windows1252.
  return mostly_utf8(tally.ill_formed_bytes(), tally.multibyte()) ? StreamEncoding::Utf8Repaired
                                                                  : StreamEncoding::Windows1252;
}

Utf8Tally tally_utf8(std::string_view head, std::FILE* rest, std::size_t block_size) {
  Utf8Tally tally;
  // `head` is fed before the blocks, so the tally sees the bytes in file order.
  tally.feed(head);
  // A block size of 0 becomes 1, so fread always asks for at least one byte and the loop ends only
  // at end of file or on an error.
  const std::size_t size = std::max<std::size_t>(block_size, 1);
  const std::unique_ptr<char[]> block(new char[size]);
  for (;;) {
    const std::size_t got = std::fread(block.get(), 1, size, rest);
    // fread returning 0 means end of file or an error. ferror tells the two apart, so a read
    // failure throws instead of returning a partial tally.
    if (got == 0) {
      if (std::ferror(rest)) throw FileSystemError("Cannot read file while checking its encoding");
      break;
    }
    tally.feed(std::string_view(block.get(), got));
  }
  // finish closes the tally once, after the last block.
  tally.finish();
  return tally;
}

}  // namespace detail
}  // namespace io
