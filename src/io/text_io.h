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

#include "io/errors.h"
#include "text/errors.h"

namespace io {

using text::DecodeError;  // ill-formed bytes after a byte-order mark
// FileSystemError (io/errors.h): missing, unreadable or unopenable file.

// The decodings the streaming reader chooses between.
enum class StreamEncoding { Utf8Bom, Utf16, Utf32, Utf8, Windows1252 };

// Reads the whole file and decodes it (BOM first, then zero-byte share, then
// strict UTF-8, strict Windows-1252 and finally Latin-1).
// Throws FileSystemError when the file cannot be read and DecodeError when a
// file that starts with a BOM is not well formed in that encoding.
std::u32string read_text_smart(const std::filesystem::path& path);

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
// the current line.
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
// Whether `head` followed by the rest of `rest` is well-formed UTF-8; reads
// `rest` in blocks of `block_size` bytes.
bool is_valid_utf8(std::string_view head, std::FILE* rest,
                   std::size_t block_size = VALIDATION_BLOCK);
}  // namespace detail

}  // namespace io
