// Starts the window's runs, one at a time, each on its own thread, and
// follows it until the window has taken its end.
//
// A run reports into the UI queue: RunPhase and RunProgress messages while
// it works, then exactly one end message (RunSuccess, RunCancelled or
// RunError) as the last thing its thread does. The window calls finish()
// once it has handled that end message; finish() joins the thread.
//
// The thread is joinable, never detached: no run outlives its controller.
// The destructor asks a run still going to stop after its current chunk and
// waits for it. The run function gets the controller's cancel flag, which
// lives from start() to finish().
//
// Threads: every member is called on one thread (the GUI thread); the run
// thread touches only the queue, the cancel flag and its own copies.
#pragma once

#include <functional>
#include <memory>
#include <thread>

#include "app/service.h"
#include "gui/ui_queue.h"

namespace gui {

class RunController {
 public:
  // One run (as Seams::run): settings, progress, cancel flag, phase.
  using RunFunction =
      std::function<app::RunResult(const app::Settings&, const app::RunProgressCallback&,
                                   const app::CancelFlag*, const app::PhaseCallback&)>;

  RunController(std::shared_ptr<UiQueue> queue, RunFunction run);
  ~RunController();
  RunController(const RunController&) = delete;
  RunController& operator=(const RunController&) = delete;

  // Starts a run of `settings` on a new thread. Precondition: !active().
  void start(app::Settings settings);
  // True from start() until finish().
  bool active() const { return thread_.joinable(); }
  // Asks the active run to stop after its current chunk; true when this call
  // asked. False when no run is active or it was asked before.
  bool cancel();
  // True once cancel() has asked the active run to stop.
  bool cancel_requested() const { return cancel_ != nullptr && cancel_->is_set(); }
  // True while a cancel flag exists (from start() to finish()).
  bool holds_cancel_flag() const { return cancel_ != nullptr; }
  // Waits for the run thread to end and drops the cancel flag. Call it once
  // the end message has been taken from the queue (the thread ends right
  // after putting it). No effect when no run is active.
  void finish();

 private:
  std::shared_ptr<UiQueue> queue_;
  RunFunction run_;
  // Invariant: cancel_ is set exactly while thread_ is joinable.
  std::unique_ptr<app::CancelFlag> cancel_;
  std::thread thread_;
};

}  // namespace gui
