// Process settings that protect patient text, behind one small platform
// file. On systems without the facility the calls do nothing.
#pragma once

namespace app {

// Switches core dumps off for as long as it lives (RLIMIT_CORE 0 on POSIX
// systems) and restores the previous soft limit afterwards. A run holds one
// while it has patient text in memory. Only one run at a time may hold it,
// since the limit is process-wide. Never throws.
class CoreDumpGuard {
 public:
  CoreDumpGuard() noexcept;
  ~CoreDumpGuard();
  CoreDumpGuard(const CoreDumpGuard&) = delete;
  CoreDumpGuard& operator=(const CoreDumpGuard&) = delete;

 private:
  bool changed_ = false;
  unsigned long long previous_soft_ = 0;
};

// Whether core dumps are currently off for this process.
bool core_dumps_disabled() noexcept;

}  // namespace app
