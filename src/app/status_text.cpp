/*
 * Formats the numbers of a run's status line: sizes in KB or MB, durations as clock text, and the
 * progress line. The progress line clamps its counts and estimates the remaining time by scaling
 * the elapsed time to the bytes still left.
 */
#include "app/status_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace app {
namespace {

std::string fixed(double value, int decimals) {
  char buf[64];
  const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
  // Should the conversion fail, for example on a value too long for the buffer, the text is "0"
  // rather than empty.
  return res.ec == std::errc{} ? std::string(buf, res.ptr) : std::string("0");
}

// Only single digits are padded: 7 gives "07", 42 stays "42".
std::string two_digits(std::uint64_t v) { return (v < 10 ? "0" : "") + std::to_string(v); }

}  // namespace

std::string format_file_size(std::uint64_t size) {
  if (size >= 1048576) return fixed(static_cast<double>(size) / 1048576.0, 1) + " MB";
  return fixed(static_cast<double>(size) / 1024.0, 0) + " KB";
}

std::string format_duration(double seconds) {
  // NaN and negatives give 0; huge values are capped rather than overflowing.
  const double cut = std::isnan(seconds) ? 0.0 : std::trunc(seconds);
  // Everything at or below zero becomes 0, and from 1e15 on a fixed large count is used, so the
  // cast to an unsigned integer only ever sees values below 1e15.
  const std::uint64_t s = cut <= 0.0 ? 0
                                     : (cut >= 1e15 ? std::uint64_t{1'000'000'000'000'000}
                                                    : static_cast<std::uint64_t>(cut));
  const std::uint64_t h = s / 3600;
  const std::uint64_t m = (s % 3600) / 60;
  const std::uint64_t r = s % 60;
  if (h != 0) return std::to_string(h) + ":" + two_digits(m) + ":" + two_digits(r);
  return two_digits(m) + ":" + two_digits(r);
}

std::string progress_status_text(std::string_view phase, std::uint64_t processed,
                                 std::uint64_t total, double elapsed_seconds) {
  total = std::max<std::uint64_t>(total, 1);
  processed = std::min(processed, total);
  const double fraction = static_cast<double>(processed) / static_cast<double>(total);
  std::string out(phase);
  out += " | " + fixed(fraction * 100.0, 0) + "% | " + format_file_size(processed) + " van " +
         format_file_size(total) + " verwerkt";
  // Example: 30 s elapsed with 25 of 100 bytes done gives 30 * 75 / 25 = 90 s, shown as "01:30".
  // The processed > 0 test also keeps the division from dividing by zero.
  if (elapsed_seconds >= 10.0 && processed > 0 && processed < total) {
    const double remaining =
        elapsed_seconds * static_cast<double>(total - processed) / static_cast<double>(processed);
    out += " | resterend ca. " + format_duration(remaining);
  } else if (processed < total) {
    // Once processed reaches the total neither suffix is added, so the line ends in "verwerkt".
    out += " | tijdsinschatting volgt";
  }
  return out;
}

std::string initial_status_text(std::uint64_t total) {
  return "Voortgang: 0% van " + format_file_size(total) + " | tijdsinschatting volgt";
}

}  // namespace app
