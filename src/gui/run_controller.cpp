/*
 * Runs one processing job at a time on a joinable thread and turns its outcome into UI queue
 * messages. run_and_report forwards the callbacks as RunProgress and RunPhase, then puts exactly
 * one end message. start() creates the cancel flag before the thread; finish() joins and only then
 * drops it.
 */
#include "gui/run_controller.h"

#include <cassert>
#include <exception>
#include <string>
#include <utility>

namespace gui {

namespace {

// The body of a run thread: runs once and puts the end message last.
void run_and_report(UiQueue& queue, const RunController::RunFunction& run,
                    const app::Settings& settings, const app::CancelFlag* cancel) {
  try {
    app::RunResult result = run(
        settings,
        [&queue](std::uint64_t done, std::uint64_t total) {
          queue.put(RunProgress{done, total});
        },
        cancel, [&queue](std::string_view phase) { queue.put(RunPhase{std::string(phase)}); });
    // The end message goes after every progress message, so the window never sees progress once it
    // has ended the run.
    queue.put(RunSuccess{std::move(result.preview), result.output_path, result.log_path});
  } catch (const app::ProcessingCancelled&) {
    queue.put(RunCancelled{});
  } catch (const std::exception& e) {
    queue.put(RunError{std::string(e.what())});
  } catch (...) {
    queue.put(RunError{std::string()});
  }
}

}  // namespace

RunController::RunController(std::shared_ptr<UiQueue> queue, RunFunction run)
    : queue_(std::move(queue)), run_(std::move(run)) {}

RunController::~RunController() {
  // Setting the flag first lets a running job stop after its chunk, so the join does not wait for
  // the whole file.
  if (cancel_ != nullptr) cancel_->set();
  finish();
}

void RunController::start(app::Settings settings) {
  assert(!active());
  cancel_ = std::make_unique<app::CancelFlag>();
  thread_ = std::thread(
      [queue = queue_, run = run_, cancel = cancel_.get(), settings = std::move(settings)] {
        run_and_report(*queue, run, settings, cancel);
      });
}

bool RunController::cancel() {
  if (!active() || cancel_->is_set()) return false;
  cancel_->set();
  return true;
}

void RunController::finish() {
  if (thread_.joinable()) thread_.join();
  cancel_.reset();
}

}  // namespace gui
