// The progress line of the command line on standard error: rewritten in
// place with a carriage return, and only when standard error is a terminal
// (scripts and log files get nothing). Thread-safe: the interrupt helper
// thread may print a note while the run thread updates the line.
#pragma once

#include <mutex>
#include <string>
#include <string_view>

namespace cli {

class StatusLine {
 public:
  // `enabled`: whether standard error is a terminal.
  explicit StatusLine(bool enabled) : enabled_(enabled) {}
  ~StatusLine() { finish(); }
  StatusLine(const StatusLine&) = delete;
  StatusLine& operator=(const StatusLine&) = delete;

  // Replaces the line with `text` (nothing when not enabled).
  void show(std::string_view text);
  // Ends the line so that further output starts on a new one.
  void finish();

 private:
  bool enabled_;
  bool open_ = false;
  std::mutex mutex_;
};

}  // namespace cli
