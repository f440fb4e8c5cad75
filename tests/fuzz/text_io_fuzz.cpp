// Fuzz target for the codecs and the line reader: random bytes go through
// every decoder (whole, and in pieces at fuzzer-chosen points), the UTF-8
// validator and, as a file, through read_text_smart and the line stream.
// Checks: no crash or sanitizer report; strict and replacing decoders agree
// whenever strict succeeds; pieces decode like the whole; the validator
// agrees with strict UTF-8; the lines joined equal one pass of the stream's
// replacing decoder; each line holds exactly one ending, at its end; progress
// never goes down, never exceeds the size and ends with (size, size).
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "io/codecs.h"
#include "io/sniff.h"
#include "io/text_io.h"
#include "text/utf.h"

namespace {

void check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "check failed: %s\n", what);
    std::abort();
  }
}

const io::Codec ALL_CODECS[] = {io::Codec::Utf8,    io::Codec::Utf16LE, io::Codec::Utf16BE,
                                io::Codec::Utf32LE, io::Codec::Utf32BE, io::Codec::Windows1252,
                                io::Codec::Latin1};

void check_codecs(std::string_view bytes) {
  const std::size_t cut1 =
      bytes.empty() ? 0 : static_cast<unsigned char>(bytes[0]) % (bytes.size() + 1);
  const std::size_t cut2 = cut1 + (bytes.size() - cut1) / 2;
  for (io::Codec codec : ALL_CODECS) {
    const std::u32string whole = io::decode_replacing(codec, bytes);
    io::Decoder pieces(codec, io::OnError::Replace);
    std::u32string joined;
    pieces.decode(bytes.substr(0, cut1), joined);
    pieces.decode(bytes.substr(cut1, cut2 - cut1), joined);
    pieces.decode(bytes.substr(cut2), joined);
    pieces.finish(joined);
    check(joined == whole, "decoding in pieces differs from one pass");
    try {
      check(io::decode_strict(codec, bytes) == whole, "strict and replacing differ");
    } catch (const text::DecodeError&) {
      check(whole.find(text::REPLACEMENT_CHARACTER) != std::u32string::npos &&
                codec != io::Codec::Latin1,
            "strict failed without a replacement");
    }
  }
  io::Utf8Tally tally;
  tally.feed(bytes.substr(0, cut1));
  tally.feed(bytes.substr(cut1));
  tally.finish();
  check((tally.ill_formed_bytes() == 0) == text::is_valid_utf8(bytes), "tally disagrees");
}

// The codec and BOM length the stream uses for a file of `bytes`.
std::pair<io::Codec, std::size_t> stream_codec(io::StreamEncoding e, std::string_view bytes) {
  const auto bom = io::sniff_bom(bytes);
  switch (e) {
    case io::StreamEncoding::Utf8Bom:
      return {io::Codec::Utf8, 3};
    case io::StreamEncoding::Utf8:
    case io::StreamEncoding::Utf8Repaired:
      return {io::Codec::Utf8, 0};
    case io::StreamEncoding::Utf16BE:
      return {io::Codec::Utf16BE, 0};
    case io::StreamEncoding::Utf32BE:
      return {io::Codec::Utf32BE, 0};
    case io::StreamEncoding::Windows1252:
      return {io::Codec::Windows1252, 0};
    case io::StreamEncoding::Utf16:
      return bom ? std::pair{bom->codec, bom->length}
                 : std::pair{io::Codec::Utf16LE, std::size_t{0}};
    case io::StreamEncoding::Utf32:
      return bom ? std::pair{bom->codec, bom->length}
                 : std::pair{io::Codec::Utf32LE, std::size_t{0}};
  }
  return {io::Codec::Utf8, 0};
}

void check_one_ending(const std::u32string& line, bool last) {
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char32_t c = line[i];
    if (c != U'\n' && c != U'\r') continue;
    const bool crlf = c == U'\r' && i + 2 == line.size() && line[i + 1] == U'\n';
    check(i + 1 == line.size() || crlf, "line ending inside a line");
    if (crlf) break;
  }
  if (!last) {
    check(!line.empty() && (line.back() == U'\n' || line.back() == U'\r'), "line without ending");
  }
}

void check_file(const std::filesystem::path& path, std::string_view bytes) {
  try {
    io::read_text_smart(path);
  } catch (const text::DecodeError&) {
    check(io::sniff_bom(bytes).has_value(), "DecodeError without a BOM");
  }

  std::uint64_t last_done = 0, reports = 0, final_done = 0, final_total = 0;
  io::LineStream stream(path, [&](std::uint64_t done, std::uint64_t total) {
    check(done >= last_done && done <= total && total == bytes.size(), "progress out of order");
    last_done = done;
    final_done = done;
    final_total = total;
    ++reports;
  });
  std::u32string joined;
  std::optional<std::u32string> line = stream.next();
  while (line) {
    std::optional<std::u32string> following = stream.next();
    check_one_ending(*line, !following.has_value());
    if (following && !line->empty() && line->back() == U'\r') {
      check(following->empty() || following->front() != U'\n', "CR LF split over two lines");
    }
    joined += *line;
    line = std::move(following);
  }
  check(reports >= 1 && final_done == bytes.size() && final_total == bytes.size(),
        "final report missing");
  const auto [codec, skip] = stream_codec(*stream.encoding(), bytes);
  const bool repaired = *stream.encoding() == io::StreamEncoding::Utf8Repaired;
  io::Decoder decoder(codec, repaired ? io::OnError::Windows1252 : io::OnError::Replace);
  std::u32string expected;
  decoder.decode(bytes.substr(skip), expected);
  decoder.finish(expected);
  check(joined == expected, "lines differ from decoded text");
  check(repaired == (stream.repaired_bytes() > 0), "repairs without the repairing decoding");

  // Tiny read blocks put line endings and characters across block ends.
  const std::size_t block = bytes.empty() ? 1 : 1 + static_cast<unsigned char>(bytes.back()) % 13;
  io::LineStream small(path, {}, {}, block);
  std::u32string joined_small;
  while (auto l = small.next()) {
    check(!l->empty(), "empty line");
    joined_small += *l;
  }
  check(joined_small == joined, "small read blocks change the text");

  // Long lines in pieces: no ending inside a piece, the pieces joined are the text.
  const std::size_t bound = 1 + block % 7;
  io::LineStream pieces(path, {}, {}, block);
  pieces.limit_line_length(bound);
  std::u32string joined_pieces;
  while (auto l = pieces.next()) {
    check(l->size() <= bound + 2, "piece longer than its bound");
    const auto ending = l->find_first_of(U"\r\n");
    check(ending == std::u32string::npos || ending + 2 >= l->size(), "ending inside a piece");
    joined_pieces += *l;
  }
  check(joined_pieces == joined, "pieces change the text");
}

const std::filesystem::path& scratch_path() {
  static const std::filesystem::path path =
      std::filesystem::temp_directory_path() /
      ("cl_text_io_fuzz_" + std::to_string(getpid()) + ".txt");
  return path;
}

void remove_scratch_file() {
  std::error_code ec;
  std::filesystem::remove(scratch_path(), ec);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  check_codecs(bytes);

  static const std::filesystem::path& path = [] {
    std::atexit(&remove_scratch_file);
    return scratch_path();
  }();
  std::FILE* f = std::fopen(path.c_str(), "wb");
  check(f != nullptr, "cannot create the scratch file");
  check(std::fwrite(data, 1, size, f) == size, "cannot write the scratch file");
  std::fclose(f);
  check_file(path, bytes);
  return 0;
}
