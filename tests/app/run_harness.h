// A run of the controller on real files in a temporary folder, with the
// stand-in library, a fixed start time and recorded callbacks.
#pragma once

#include <ctime>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/service.h"
#include "fake_library.h"
#include "temp_dir.h"

namespace app_test {

// 17 May 2024, 14:03:09.000005 local time.
inline std::chrono::system_clock::time_point fixed_start() {
  // mktime counts tm_mon from 0 and tm_year from 1900, so these fields give 17 May 2024 14:03:09;
  // tm_isdst -1 lets it decide daylight saving time itself.
  std::tm tm{};
  tm.tm_year = 2024 - 1900;
  tm.tm_mon = 4;
  tm.tm_mday = 17;
  tm.tm_hour = 14;
  tm.tm_min = 3;
  tm.tm_sec = 9;
  tm.tm_isdst = -1;
  // The 5 microseconds become the 000005 fraction in STAMP.
  return std::chrono::system_clock::from_time_t(std::mktime(&tm)) + std::chrono::microseconds(5);
}

inline constexpr const char* STAMP = "2024_05_17_H14_M03_S09_000005";

// Settings start with only the input and output set; tests write the input with input() and then
// call run().
struct RunHarness {
  TempDir dir;
  FakeLibrary library;
  app::Settings settings;
  app::RunHooks hooks;
  app::CancelFlag cancel;
  int anonymizers_built = 0;
  engine::ListPaths lists_given;
  std::vector<std::pair<std::uint64_t, std::uint64_t>> progress;
  std::vector<std::string> phases;
  // Called by the recorded callbacks after recording.
  std::function<void(std::uint64_t, std::uint64_t)> after_progress;
  std::function<void(std::string_view)> after_phase;
  // Called when the input's lines are exhausted.
  std::function<void()> at_end_of_input;

  RunHarness() {
    settings.input_file = dir / "in/notes.TXT";
    settings.output_dir = dir / "out";
    hooks.wall_clock = fixed_start;
    // Counts the anonymizers built and keeps the lists they got, but still builds a real
    // engine::Anonymizer over the fake library.
    hooks.make_anonymizer = [this](const deid::Library&, const engine::ListPaths& lists,
                                   deid::FilterGroupSet disabled,
                                   const std::optional<std::filesystem::path>& whitelist,
                                   const engine::StopCheck& stop) {
      ++anonymizers_built;
      lists_given = lists;
      return std::make_unique<engine::Anonymizer>(library, std::nullopt, disabled, std::nullopt,
                                                  lists, whitelist, stop);
    };
    hooks.open_lines = [this](const std::filesystem::path& input, io::ProgressCallback report) {
      // The stream sits behind a shared_ptr so the copyable LineSource lambda keeps a single
      // stream; at_end_of_input runs each time next() yields nothing.
      auto lines = std::make_shared<io::LineStream>(io::iter_lines_smart(input, std::move(report)));
      return engine::LineSource([this, lines]() -> std::optional<std::u32string> {
        auto line = lines->next();
        if (!line && at_end_of_input) at_end_of_input();
        return line;
      });
    };
  }

  void input(const std::string& bytes) { write_file(settings.input_file, bytes); }

  std::filesystem::path output_path() const {
    return settings.output_dir / (std::string("notes_anonymized_") + STAMP + ".txt");
  }
  std::filesystem::path log_path() const {
    // With no log folder set, the log is expected in the output folder.
    const auto log_dir = settings.log_dir.value_or(settings.output_dir);
    return log_dir / (std::string("notes_log_") + STAMP + ".txt");
  }

  app::RunResult run() {
    app::MainController controller(settings, library, hooks);
    // Each call builds a fresh controller, passing cancel as its flag; the callbacks record first
    // and then call the test's after_ hooks.
    return controller.run(
        [this](std::uint64_t p, std::uint64_t t) {
          progress.emplace_back(p, t);
          if (after_progress) after_progress(p, t);
        },
        &cancel,
        [this](std::string_view phase) {
          phases.emplace_back(phase);
          if (after_phase) after_phase(phase);
        });
  }
};

// The lines of a text.
inline std::vector<std::string> lines_of(const std::string& s) {
  // A trailing newline adds no empty last line: "a\n\nb" gives "a", "", "b", while "a\n" gives
  // only "a".
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start < s.size()) {
    const auto nl = s.find('\n', start);
    out.push_back(s.substr(start, nl - start));
    // When no newline is left, substr above took the rest of the text and start jumps to the end.
    start = nl == std::string::npos ? s.size() : nl + 1;
  }
  return out;
}

}  // namespace app_test
