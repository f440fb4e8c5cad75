// Reading the user's text files: encoding detection, whole-file decoding of
// list files, line streaming of the input file, and the ".txt" check.
//
// Accepted encodings: UTF-8 with or without BOM, UTF-16 and UTF-32 in either
// byte order with or without BOM, and Windows-1252 (list files also fall back
// to Latin-1). All functions run on the caller's thread; none keeps state
// between calls.
//
// Error messages name the operation, the path and the system's reason (or,
// for DecodeError, the codec and a byte offset); they never quote content.
// The codecs themselves are in io/codecs.h.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "io/codecs.h"
#include "io/errors.h"
#include "text/errors.h"

namespace io {

using text::DecodeError;  // ill-formed bytes after a byte-order mark
// FileSystemError (io/errors.h): missing, unreadable or unopenable file.

// The decodings the streaming reader chooses between. Utf16 and Utf32 take
// their byte order from a BOM and are otherwise little-endian; Utf16BE and
// Utf32BE are BOM-less files whose little-endian reading is not text while
// the big-endian one is (see guess_byte_order). Utf8Repaired is UTF-8 with a
// small share of stray bytes, each read as its Windows-1252 character.
enum class StreamEncoding {
  Utf8Bom,
  Utf16,
  Utf32,
  Utf8,
  Windows1252,
  Utf16BE,
  Utf32BE,
  Utf8Repaired
};

// The encoding's name for the run log and messages, e.g. "UTF-8",
// "UTF-16 (big-endian)", "Windows-1252".
const char* encoding_label(StreamEncoding e);

// A file of mixed encodings is read as UTF-8 with repairs when its stray
// bytes (bytes of ill-formed UTF-8 sequences) are at most as many as its
// well-formed multi-byte UTF-8 characters; with more, it is read as
// Windows-1252 whole. Windows-1252 text almost never forms a well-formed
// multi-byte sequence, so a file that has such characters at all is UTF-8
// that had text of another encoding pasted in.
bool mostly_utf8(std::uint64_t ill_formed_bytes, std::uint64_t multibyte_chars);

// Reads the whole file and decodes it (BOM first, then zero-byte share, then
// strict UTF-8, strict Windows-1252 and finally Latin-1). BOM-less UTF-16 and
// UTF-32 are tried in the byte order that guess_byte_order (io/sniff.h) puts
// first. Throws FileSystemError when the file cannot be read and
// FileDecodeError (with the line of the first bad sequence) when a file that
// starts with a BOM is not well formed in that encoding.
std::u32string read_text_smart(const std::filesystem::path& path);

// Nothing when the file at `path` holds text, else the Dutch message that
// refuses it as binary (see looks_binary in io/sniff.h; only the first
// SAMPLE_SIZE bytes are read). Throws FileSystemError when it cannot read.
std::optional<std::string> refuse_binary(const std::filesystem::path& path);
inline constexpr const char* BINARY_FILE_MESSAGE =
    "Het invoerbestand bevat binaire gegevens (zoals een zip-bestand of afbeelding) en is geen "
    "tekstbestand.";

// Called with (processed_bytes, total_bytes); never with a count that goes
// down or exceeds total_bytes. The final call carries total_bytes twice.
using ProgressCallback = std::function<void(std::uint64_t processed, std::uint64_t total)>;
// A monotonic clock, replaceable in tests.
using MonotonicClock = std::function<std::chrono::steady_clock::time_point()>;

// A single-pass sequence of the lines of one file, each with its line ending
// (LF, CR or CR LF; nothing else ends a line). Creating it touches nothing;
// the first next() chooses the decoding, opens the file and may throw
// FileSystemError. Content never fails: undecodable bytes become U+FFFD.
// Destroying the sequence releases the file. Not copyable; movable.
//
// Progress: with a callback, each line is counted (its byte length in the
// chosen encoding, starting from the BOM allowance, capped at the size taken
// at the first next()) and the clock is read; a report is made when 0.25 s
// have passed since the last one, before the line is handed out, and
// (total, total) once when the file is exhausted. Without a callback nothing
// is measured and the clock is never read. The callback runs synchronously.
//
// Memory: the detection sample and one validation block while choosing, then
// one read block (64 KiB), for UTF-16 and UTF-32 its decoded characters, and
// the current line; with limit_line_length, at most that much of it.
//
// Reaching the end of the file before the size taken at the first next()
// throws InputChangedError: the file was shortened while it was read.
class LineStream {
 public:
  LineStream(std::filesystem::path path, ProgressCallback progress, MonotonicClock clock = {});
  // The same, reading the file in blocks of at most `read_block` bytes
  // (at least 1) instead of 64 KiB: a seam for tests and fuzzing of lines and
  // characters that straddle blocks.
  LineStream(std::filesystem::path path, ProgressCallback progress, MonotonicClock clock,
             std::size_t read_block);
  ~LineStream();
  LineStream(LineStream&&) noexcept;
  LineStream& operator=(LineStream&&) noexcept;
  LineStream(const LineStream&) = delete;
  LineStream& operator=(const LineStream&) = delete;

  // The next line, or nothing when the file is exhausted (after which the
  // file is closed and the final progress report has been made).
  std::optional<std::u32string> next();

  // The decoding chosen at the first next(); nothing before that.
  [[nodiscard]] std::optional<StreamEncoding> encoding() const;
  // Raw bytes taken from the file so far, a skipped BOM included.
  [[nodiscard]] std::uint64_t bytes_read() const;
  // Stray bytes read as Windows-1252 so far (Utf8Repaired only).
  [[nodiscard]] std::uint64_t repaired_bytes() const;

  // From now on a line longer than `max_chars` (at least 1) is handed out
  // in pieces: every piece but the last of a line holds about `max_chars`
  // characters (a character cut by the piece's end moves to the next piece)
  // and no line ending. The pieces joined are the line.
  void limit_line_length(std::size_t max_chars);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// The lines of the file at `path`, lazily (see LineStream).
LineStream iter_lines_smart(const std::filesystem::path& path, ProgressCallback progress = {});

// Nothing when the name ends in ".txt" (any case), else the Dutch message
// "Alleen .txt-bestanden worden ondersteund (geen .csv, .7z, .exe, enz.)."
// Only the name is looked at.
std::optional<std::string> validate_txt_path(const std::filesystem::path& path);

// Internals, exposed for tests.
namespace detail {
inline constexpr std::size_t SAMPLE_SIZE = 4096;
inline constexpr std::size_t VALIDATION_BLOCK = 1048576;
// Chooses the streaming decoding of the file at `path`.
StreamEncoding detect_encoding(const std::filesystem::path& path,
                               std::size_t sample_size = SAMPLE_SIZE);
// The UTF-8 census of `head` followed by the rest of `rest`, read in blocks
// of `block_size` bytes; well-formed UTF-8 has no ill-formed bytes.
Utf8Tally tally_utf8(std::string_view head, std::FILE* rest,
                     std::size_t block_size = VALIDATION_BLOCK);
}  // namespace detail

}  // namespace io
