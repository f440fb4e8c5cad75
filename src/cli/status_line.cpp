#include "cli/status_line.h"

#include <cstdio>

namespace cli {

void StatusLine::show(std::string_view text) {
  if (!enabled_) return;
  std::lock_guard lock(mutex_);
  // "\x1b[K" clears what a longer previous text left on the line.
  std::fprintf(stderr, "\r%.*s\x1b[K", static_cast<int>(text.size()), text.data());
  std::fflush(stderr);
  open_ = true;
}

void StatusLine::finish() {
  std::lock_guard lock(mutex_);
  if (!open_) return;
  std::fputc('\n', stderr);
  std::fflush(stderr);
  open_ = false;
}

}  // namespace cli
