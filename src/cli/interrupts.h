// Ctrl-C handling of the command line: the first SIGINT, SIGTERM or SIGHUP
// (terminal closed) asks the run to stop after the current chunk (it sets
// the cancel flag and calls `on_first`); a second one removes the run's
// temporary files and ends the process at once with status 130.
//
// The signals are blocked in the constructing thread and taken by a helper
// thread with sigwait, so nothing runs in signal context. Construct it on
// the main thread before any other thread starts (threads inherit the
// mask). The destructor stops the helper and restores the mask.
#pragma once

#include <functional>
#include <thread>

#include "app/settings.h"

namespace cli {

inline constexpr int EXIT_CANCELLED = 130;

class InterruptWatcher {
 public:
  InterruptWatcher(app::CancelFlag& flag, std::function<void()> on_first);
  ~InterruptWatcher();
  InterruptWatcher(const InterruptWatcher&) = delete;
  InterruptWatcher& operator=(const InterruptWatcher&) = delete;

 private:
  std::thread thread_;
};

}  // namespace cli
