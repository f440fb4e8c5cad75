/*
 * A helper thread takes SIGINT, SIGTERM and SIGHUP with sigwait after the constructor has blocked
 * them. The first signal sets the cancel flag and runs on_first on that helper thread; a second
 * removes the temporary files and exits. The destructor wakes the loop with SIGUSR1, joins the
 * thread, then unblocks the signals.
 */
#include "cli/interrupts.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include "app/files.h"

namespace cli {
namespace {

// SIGUSR1 only tells the helper thread to finish.
sigset_t watched_signals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGHUP);
  sigaddset(&set, SIGUSR1);
  return set;
}

}  // namespace

InterruptWatcher::InterruptWatcher(app::CancelFlag& flag, std::function<void()> on_first) {
  const sigset_t set = watched_signals();
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  thread_ = std::thread([&flag, on_first = std::move(on_first)] {
    const sigset_t waiting = watched_signals();
    bool first_seen = false;
    for (;;) {
      int sig = 0;
      if (sigwait(&waiting, &sig) != 0) continue;
      if (sig == SIGUSR1) return;
      if (first_seen) {
        // Only the published files (none yet, or both) may stay behind.
        app::remove_live_temp_files();
        static constexpr char STOPPED[] = "\nDirect gestopt.\n";
        // write and _exit skip stdio buffers and exit handlers, which the main thread may still be
        // using.
        [[maybe_unused]] const auto n = ::write(STDERR_FILENO, STOPPED, sizeof STOPPED - 1);
        ::_exit(EXIT_CANCELLED);
      }
      first_seen = true;
      flag.set();
      if (on_first) on_first();
    }
  });
}

InterruptWatcher::~InterruptWatcher() {
  pthread_kill(thread_.native_handle(), SIGUSR1);
  thread_.join();
  const sigset_t set = watched_signals();
  pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

}  // namespace cli
