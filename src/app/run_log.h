// The run log: the short Dutch plain-text report that every run leaves once
// its processing has begun, and the atomic write of such a log.
//
// The log carries no text of the input or the output and no folder paths:
// files appear by their names only, and in an error message every path the
// user chose is replaced by its file name or a placeholder
// ("[uitvoermap]", "[logmap]", "[whitelistbestand]", "[extra lijst]").
// The text is UTF-8 without BOM, one LF after every line, no blank lines.
//
// Everything here runs on the calling run's thread and shares nothing.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/errors.h"
#include "app/files.h"
#include "app/settings.h"
#include "engine/stats.h"

namespace app {

inline constexpr std::string_view STATUS_SUCCESS = "Geslaagd";
inline constexpr std::string_view STATUS_CANCELLED = "Geannuleerd";
inline constexpr std::string_view STATUS_FAILED = "Mislukt";

// The "Codes: " line of a run that did not number its codes per file.
inline constexpr std::string_view CODES_KEYED = "met sleutel (HMAC-SHA-256)";
inline constexpr std::string_view CODES_SHARED = "gedeeld over de bestanden";
inline constexpr std::string_view CODES_SHARED_KEYED =
    "gedeeld over de bestanden, met sleutel (HMAC-SHA-256)";

// The "Codes: " text for these settings; nothing for numbered codes per file.
std::optional<std::string> codes_description(bool keyed, bool shared);

// A local wall-clock time, without time zone.
struct LocalDateTime {
  int year = 1970, month = 1, day = 1;
  int hour = 0, minute = 0, second = 0;
  int microsecond = 0;
  friend bool operator==(const LocalDateTime&, const LocalDateTime&) = default;
};

// `t` in the local time zone, microseconds included.
LocalDateTime to_local(std::chrono::system_clock::time_point t);

// How the input file was decoded: the encoding's name (io::encoding_label)
// and how many stray bytes of a UTF-8 file were read as Windows-1252.
struct InputEncoding {
  std::string label;
  std::uint64_t repaired_bytes = 0;
};

// "UTF-8", or with repairs "UTF-8 (3 ongeldige bytes gelezen als
// Windows-1252)": the log line's value; it holds no text of the file.
std::string input_encoding_text(const InputEncoding& encoding);
// The warning that the command line prints and the window shows when bytes
// were repaired, e.g. "Let op: 3 ongeldige bytes in het invoerbestand zijn
// gelezen als Windows-1252 (de rest is UTF-8)."; nothing without repairs.
std::optional<std::string> repair_warning(const InputEncoding& encoding);

// Everything a log shows.
struct RunLogValues {
  std::string status;  // one of the STATUS_ texts
  LocalDateTime started_at;
  double duration_seconds = 0.0;
  std::filesystem::path input_file;  // only its file name is shown
  std::uint64_t input_bytes = 0;
  std::uint64_t processed_bytes = 0;
  // How the input was read; absent when reading never began (no line).
  std::optional<InputEncoding> input_encoding;
  std::optional<std::string> output_file;     // a file name; absent: "Niet aangemaakt"
  std::vector<std::string> active_filters;    // labels, in order
  std::vector<std::string> disabled_filters;  // labels, in order
  bool whitelist_used = false;
  std::vector<std::string> extra_lists_used;  // labels, in order
  // How codes were made, when not numbered per file ("Codes: " line).
  std::optional<std::string> codes;
  engine::RunStats stats;
  std::optional<ErrorInfo> error;
  // Used to clean the error message; absent: the raw message cut to 300.
  std::optional<Settings> settings;
};

// Writes the whole content through an open writer; the seam for tests.
using ContentWriter = std::function<void(FileWriter&, std::string_view)>;
void write_all(FileWriter& writer, std::string_view contents);

// Internals, exposed for tests and for the run controller.
namespace detail {

// `utf8` with every control character and line or paragraph separator
// written as \xNN or \uNNNN, so that a file name can never start a
// line of its own in the log.
std::string escape_controls(std::string_view utf8);

inline constexpr std::size_t ERROR_MESSAGE_LIMIT = 300;

// The complete log text.
std::string format_run_log(const RunLogValues& values);

// (library total, list total): counts of tags without and with the
// case-sensitive prefix "extra ".
std::pair<std::size_t, std::size_t> replacement_totals(const engine::RunStats& stats);

// The first line of the message, cut to 300 code points, with the user's
// paths replaced longest first (literally, ignoring case); the kind name
// when that leaves nothing.
std::string sanitize_error_message(const ErrorInfo& error, const Settings& settings);

// "Duur seconden" value: one decimal, nearest, exact ties to the even digit.
std::string format_log_duration(double seconds);

// Writes `contents` to `log_path` through ".<stem>_log_<random>.tmp" in
// `log_dir` and one replacing rename. The temporary file is removed on every
// path that does not publish it; `log_path` holds either its old content or
// the complete new log. Throws FileSystemError (or what `write` throws).
void write_log_atomically(const std::filesystem::path& log_path,
                          const std::filesystem::path& log_dir, std::string_view stem,
                          std::string_view contents, const ContentWriter& write = write_all);

}  // namespace detail
}  // namespace app
