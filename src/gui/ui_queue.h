// The queue between the worker threads and the window: workers put messages,
// the window's 100 ms poll takes them, first in first out, unbounded.
//
// Thread-safe (one mutex around a deque); put() never blocks for long and
// take() never waits. Shared by pointer so that a worker that outlives the
// window still has a valid queue to put into.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <variant>

namespace gui {

// The six message kinds. A failure travels as its message text (UTF-8),
// which is all the window shows of it.
struct WarmupDone {
  std::optional<std::string> failure;  // nothing on success
};
struct RunProgress {
  std::uint64_t processed = 0;
  std::uint64_t total = 0;
};
struct RunPhase {
  std::string phase;
};
struct RunSuccess {
  std::u32string preview;
  std::filesystem::path output_path;
  std::filesystem::path log_path;
};
struct RunCancelled {};
struct RunError {
  std::string failure;
};

using UiMessage =
    std::variant<WarmupDone, RunProgress, RunPhase, RunSuccess, RunCancelled, RunError>;

class UiQueue {
 public:
  void put(UiMessage message) {
    std::lock_guard<std::mutex> lock(mutex_);
    messages_.push_back(std::move(message));
  }
  // The oldest message, or nothing when the queue is empty.
  std::optional<UiMessage> take() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (messages_.empty()) return std::nullopt;
    UiMessage m = std::move(messages_.front());
    messages_.pop_front();
    return m;
  }

 private:
  std::mutex mutex_;
  std::deque<UiMessage> messages_;
};

}  // namespace gui
