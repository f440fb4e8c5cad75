// anonimiseer: the command-line front end. Runs exactly the run of the
// window (same settings, checks, Dutch messages, output and log files).
// Prints the output and log paths at the end, never any text of the input.
// Exit status: 0 success, 1 failed run, 2 usage or preflight error (a
// binary input file included), 130 cancelled.

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <exception>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/library_instance.h"
#include "app/preflight.h"
#include "app/service.h"
#include "app/status_text.h"
#include "cli/args.h"
#include "cli/interrupts.h"
#include "cli/status_line.h"
#include "text/lines.h"

namespace {

constexpr int EXIT_OK = 0;
constexpr int EXIT_FAILED = 1;
constexpr int EXIT_USAGE = 2;

std::string first_line_of(const std::exception_ptr& error, std::size_t limit) {
  return text::first_line(app::describe_error(error).message, limit);
}

int usage_errors(const std::vector<std::string>& errors) {
  for (const auto& e : errors) std::cerr << "anonimiseer: " << e << "\n";
  std::cerr << "Zie 'anonimiseer --help' voor het gebruik.\n";
  return EXIT_USAGE;
}

int preflight_errors(const std::vector<std::string>& problems) {
  std::cerr << "Controle mislukt. Corrigeer eerst:\n";
  for (const auto& p : problems) std::cerr << "  \u2022 " << p << "\n";
  return EXIT_USAGE;
}

// Keeps the phase and start time for the status text of progress reports.
struct Progress {
  cli::StatusLine& line;
  std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
  std::string phase{app::PHASE_PREPARING};

  void on_phase(std::string_view p) {
    phase = std::string(p);
    line.show(phase);
  }
  void on_progress(std::uint64_t processed, std::uint64_t total) {
    const double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    line.show(app::progress_status_text(phase, processed, total, elapsed));
  }
};

int run_once(const app::Settings& settings, app::CancelFlag& cancel, cli::StatusLine& line) {
  line.show(app::STATUS_INITIALISING);
  std::unique_ptr<const deid::Library> deduce;
  try {
    deduce = app::warmup_deducefy();
  } catch (...) {
    line.finish();
    std::cerr << "Initialisatie mislukt: "
              << first_line_of(std::current_exception(), app::WARMUP_ERROR_LIMIT) << "\n";
    return EXIT_FAILED;
  }
  if (cancel.is_set()) {  // Ctrl-C during the warm-up: nothing has been created yet
    line.finish();
    std::cerr << app::STATUS_CANCELLED_NO_OUTPUT << "\n";
    return cli::EXIT_CANCELLED;
  }
  std::error_code ec;
  line.show(app::initial_status_text(std::filesystem::file_size(settings.input_file, ec)));

  Progress progress{line};
  app::MainController controller(settings, *deduce);
  try {
    const app::RunResult result =
        controller.run([&](std::uint64_t p, std::uint64_t t) { progress.on_progress(p, t); },
                       &cancel, [&](std::string_view phase) { progress.on_phase(phase); });
    line.show(app::STATUS_DONE);
    line.finish();
    if (result.input_encoding) {
      if (auto warning = app::repair_warning(*result.input_encoding))
        std::cerr << "anonimiseer: " << *warning << "\n";
    }
    std::cout << "Uitvoer: " << app::path_utf8(result.output_path) << "\n"
              << "Log: " << app::path_utf8(result.log_path) << "\n";
    return EXIT_OK;
  } catch (const app::ProcessingCancelled&) {
    line.finish();
    std::cerr << app::STATUS_CANCELLED_NO_OUTPUT << "\n";
    return cli::EXIT_CANCELLED;
  } catch (...) {
    line.finish();
    std::cerr << "Anonimiseren mislukt: "
              << first_line_of(std::current_exception(), app::RUN_ERROR_LIMIT) << "\n";
    return EXIT_FAILED;
  }
}

}  // namespace

int main(int argc, char** argv) {
  // A closed standard output must not turn a published run into a failure:
  // writes to it fail quietly instead of ending the process.
  ::signal(SIGPIPE, SIG_IGN);
  const cli::ParseResult parsed =
      cli::parse_arguments(std::vector<std::string>(argv + 1, argv + argc));
  if (parsed.options.help) {
    std::cout << cli::help_text();
    return EXIT_OK;
  }
  if (!parsed.errors.empty()) return usage_errors(parsed.errors);
  const cli::CliOptions& options = parsed.options;
  const std::vector<std::string> problems = app::validate_run_paths(
      options.input_file, options.output_dir, options.log_dir, cli::optional_files(options));
  if (!problems.empty()) return preflight_errors(problems);

  app::CancelFlag cancel;
  cli::StatusLine line(::isatty(STDERR_FILENO) == 1);
  int status = EXIT_FAILED;
  {
    cli::InterruptWatcher watcher(cancel, [&line] {
      line.show("Annuleren na de huidige tekstchunk... (nogmaals Ctrl-C stopt direct)");
    });
    status = run_once(cli::to_settings(options), cancel, line);
  }
  std::cout.flush();
  return status;
}
