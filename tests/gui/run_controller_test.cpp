// The run controller on its own (no window): what each way a run ends puts
// into the queue, cancelling, starting again, and a controller destroyed
// while its run is still going.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "gui/run_controller.h"

namespace {

using gui::RunController;
using gui::UiMessage;

// Only these three kinds end a run; RunPhase and RunProgress come before them.
bool is_end(const UiMessage& m) {
  return std::holds_alternative<gui::RunSuccess>(m) ||
         std::holds_alternative<gui::RunCancelled>(m) || std::holds_alternative<gui::RunError>(m);
}

// Every message up to and including the end message; fails after five
// seconds without one.
std::vector<UiMessage> messages_until_end(gui::UiQueue& queue) {
  // Polls the queue without blocking, sleeping 1 ms after each empty take. It stops right after
  // the end message, so anything queued later stays in the queue for the caller to check.
  std::vector<UiMessage> out;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (std::chrono::steady_clock::now() < deadline) {
    if (auto m = queue.take()) {
      out.push_back(std::move(*m));
      if (is_end(out.back())) return out;
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  ADD_FAILURE() << "no end message";
  return out;
}

// A run that reports one phase and one progress, then waits for its cancel
// flag (or, with `wait` false, goes on at once) and ends as `end` says.
RunController::RunFunction scripted_run(std::function<app::RunResult()> end, bool wait = false) {
  // The cancel pointer is dereferenced without a check, so these tests rely on the controller
  // always passing a flag.
  return [end = std::move(end), wait](
             const app::Settings& settings, const app::RunProgressCallback& progress,
             const app::CancelFlag* cancel, const app::PhaseCallback& phase) {
    phase(app::PHASE_PROCESSING);
    progress(3, 7);
    while (wait && !cancel->is_set()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // This is checked even when wait is false, so a flag set before this point still ends the run
    // as cancelled.
    if (cancel->is_set()) throw app::ProcessingCancelled();
    app::RunResult r = end();
    // The output path is put below the settings' folder: "/uit" and "uit.txt" give "/uit/uit.txt".
    // The log path is left as given.
    r.output_path = settings.output_dir / r.output_path;
    return r;
  };
}

// Every ending yields exactly three messages: phase, progress 3 of 7, then the end. A thrown int,
// which is not a std::exception, still becomes a RunError, with empty text. A message with several
// lines is kept unchanged.
TEST(RunController, EachEndingPutsItsOneEndMessageLast) {
  struct Case {
    const char* name;
    std::function<app::RunResult()> end;
    std::function<void(const UiMessage&)> check_end;
  };
  const Case cases[] = {
      {"success",
       [] {
         app::RunResult r;
         r.preview = U"klaar";
         r.output_path = "uit.txt";
         r.log_path = "log.txt";
         return r;
       },
       [](const UiMessage& m) {
         const auto* s = std::get_if<gui::RunSuccess>(&m);
         ASSERT_NE(s, nullptr);
         EXPECT_EQ(s->preview, U"klaar");
         EXPECT_EQ(s->output_path, std::filesystem::path("/uit") / "uit.txt");
         EXPECT_EQ(s->log_path, std::filesystem::path("log.txt"));
       }},
      {"cancelled", []() -> app::RunResult { throw app::ProcessingCancelled(); },
       [](const UiMessage& m) { EXPECT_TRUE(std::holds_alternative<gui::RunCancelled>(m)); }},
      {"failed", []() -> app::RunResult { throw std::runtime_error("kapot\ntweede regel"); },
       [](const UiMessage& m) {
         const auto* e = std::get_if<gui::RunError>(&m);
         ASSERT_NE(e, nullptr);
         EXPECT_EQ(e->failure, "kapot\ntweede regel");
       }},
      {"failed without a message", []() -> app::RunResult { throw 42; },
       [](const UiMessage& m) {
         const auto* e = std::get_if<gui::RunError>(&m);
         ASSERT_NE(e, nullptr);
         EXPECT_EQ(e->failure, "");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new queue and controller for each case keep one case's messages out of the next.
    auto queue = std::make_shared<gui::UiQueue>();
    RunController runner(queue, scripted_run(c.end));
    EXPECT_FALSE(runner.active());
    app::Settings settings;
    settings.output_dir = "/uit";
    runner.start(settings);
    EXPECT_TRUE(runner.active());
    EXPECT_TRUE(runner.holds_cancel_flag());
    const std::vector<UiMessage> got = messages_until_end(*queue);
    ASSERT_EQ(got.size(), 3u);
    const auto* phase = std::get_if<gui::RunPhase>(&got[0]);
    ASSERT_NE(phase, nullptr);
    EXPECT_EQ(phase->phase, app::PHASE_PROCESSING);
    const auto* progress = std::get_if<gui::RunProgress>(&got[1]);
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->processed, 3u);
    EXPECT_EQ(progress->total, 7u);
    c.check_end(got[2]);
    // The run stays active until finish() is called, even though its thread has already posted the
    // end.
    EXPECT_TRUE(runner.active()) << "active until the window has taken the end";
    runner.finish();
    EXPECT_FALSE(runner.active());
    EXPECT_FALSE(runner.holds_cancel_flag());
    EXPECT_FALSE(queue->take().has_value()) << "nothing after the end message";
  }
}

// cancel() returns true only for the first request during an active run. It returns false with no
// run, on a second request and after finish(). finish() clears the request, and a new start begins
// unrequested.
TEST(RunController, CancelAsksOnceAndOnlyWhileARunIsActive) {
  auto queue = std::make_shared<gui::UiQueue>();
  RunController runner(queue, scripted_run([] { return app::RunResult{}; }, /*wait=*/true));
  EXPECT_FALSE(runner.cancel()) << "no run";
  EXPECT_FALSE(runner.cancel_requested());
  runner.start(app::Settings{});
  EXPECT_FALSE(runner.cancel_requested());
  EXPECT_TRUE(runner.cancel());
  EXPECT_TRUE(runner.cancel_requested());
  EXPECT_FALSE(runner.cancel()) << "asked before";
  const std::vector<UiMessage> got = messages_until_end(*queue);
  ASSERT_FALSE(got.empty());
  EXPECT_TRUE(std::holds_alternative<gui::RunCancelled>(got.back()));
  runner.finish();
  EXPECT_FALSE(runner.cancel_requested());
  EXPECT_FALSE(runner.cancel()) << "the run has ended";

  // A new run starts with a fresh flag.
  runner.start(app::Settings{});
  EXPECT_FALSE(runner.cancel_requested());
  EXPECT_TRUE(runner.cancel());
  EXPECT_TRUE(std::holds_alternative<gui::RunCancelled>(messages_until_end(*queue).back()));
  runner.finish();
}

// Mark's destructor sets the flag when the run function exits, whether it returns or throws.
// Seeing the flag right after the scope proves that the controller's destructor set the cancel
// flag and waited for the thread. The shared queue outlives the controller and still holds the
// cancelled end.
TEST(RunController, DestroyedDuringARunStopsAndJoinsIt) {
  auto queue = std::make_shared<gui::UiQueue>();
  auto returned = std::make_shared<std::atomic<bool>>(false);
  {
    auto waiting = scripted_run([] { return app::RunResult{}; }, /*wait=*/true);
    RunController runner(
        queue, [waiting, returned](const app::Settings& s, const app::RunProgressCallback& p,
                                   const app::CancelFlag* c, const app::PhaseCallback& ph) {
          struct Mark {
            std::atomic<bool>& flag;
            ~Mark() { flag = true; }
          } mark{*returned};
          return waiting(s, p, c, ph);
        });
    runner.start(app::Settings{});
  }
  EXPECT_TRUE(*returned) << "the run function returned before the controller was gone";
  const std::vector<UiMessage> got = messages_until_end(*queue);
  ASSERT_FALSE(got.empty());
  EXPECT_TRUE(std::holds_alternative<gui::RunCancelled>(got.back()));
}

// Without a start, destruction does not block and nothing is queued.
TEST(RunController, DestroyedWithoutARunReturnsAtOnce) {
  auto queue = std::make_shared<gui::UiQueue>();
  {
    RunController runner(queue, scripted_run([] { return app::RunResult{}; }));
  }
  EXPECT_FALSE(queue->take().has_value());
}

}  // namespace
