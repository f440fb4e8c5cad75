// anonimiseer: the command-line front end. Runs exactly the run of the
// window (same settings, checks, Dutch messages, output and log files), for
// one file, a folder (a batch with one log) or standard input and output.
// Prints the output and log paths at the end, never any text of the input;
// with "-o -" standard output carries the anonymised text alone.
// Exit status: 0 success, 1 failed run (or a failed file of a batch),
// 2 usage or preflight error (a binary input file included), 130 cancelled.

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <exception>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/batch.h"
#include "app/library_instance.h"
#include "app/preflight.h"
#include "app/run_warnings.h"
#include "app/service.h"
#include "app/status_text.h"
#include "app/table_run.h"
#include "cli/args.h"
#include "cli/interrupts.h"
#include "cli/pipes.h"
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

void warn(const std::string& text) { std::cerr << "Waarschuwing: " << text << "\n"; }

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

// How the command line was used, after the arguments were read.
struct Plan {
  cli::CliOptions options;
  bool pipe_in = false;
  bool pipe_out = false;
  bool batch = false;
  std::optional<cli::PrivateFolder> private_folder;  // for pipes
};

// Usage errors of combinations that the parser alone cannot see.
std::vector<std::string> combination_errors(const Plan& plan) {
  std::vector<std::string> errors;
  if (plan.batch && plan.options.output_name)
    errors.emplace_back("--uitvoernaam kan alleen bij één invoerbestand, niet bij een map.");
  if (plan.batch && plan.pipe_out)
    errors.emplace_back("Uitvoer naar standaarduitvoer (-o -) kan alleen bij één invoerbestand.");
  if (plan.pipe_out && plan.options.output_name)
    errors.emplace_back("--uitvoernaam heeft geen betekenis bij uitvoer naar standaarduitvoer.");
  return errors;
}

// The name under which standard input is kept: a table when a table
// option was given.
std::string stdin_name(const cli::CliOptions& o) {
  if (o.separator == U'\t') return "stdin.tsv";
  if (o.separator || !o.columns.empty() || o.all_columns) return "stdin.csv";
  return "stdin.txt";
}

std::unique_ptr<const deid::Library> load_library(cli::StatusLine& line) {
  line.show(app::STATUS_INITIALISING);
  try {
    return app::warmup_deducefy();
  } catch (...) {
    line.finish();
    std::cerr << "Initialisatie mislukt: "
              << first_line_of(std::current_exception(), app::WARMUP_ERROR_LIMIT) << "\n";
    return nullptr;
  }
}

// Inside a catch block: ends the status line and names the run's error.
int report_failure(cli::StatusLine& line) {
  line.finish();
  std::cerr << "Anonimiseren mislukt: "
            << first_line_of(std::current_exception(), app::RUN_ERROR_LIMIT) << "\n";
  return EXIT_FAILED;
}

int run_single(const Plan& plan, const app::Settings& settings, const deid::Library& deduce,
               app::CancelFlag& cancel, cli::StatusLine& line) {
  if (!plan.pipe_in && !settings.output_name &&
      app::name_has_personal_data(deduce, settings.input_file, settings.disabled_groups)) {
    line.finish();
    warn(app::file_name_warning(app::WarningFront::CommandLine));
  }
  std::error_code ec;
  line.show(app::initial_status_text(std::filesystem::file_size(settings.input_file, ec)));
  Progress progress{line};
  app::MainController controller(settings, deduce);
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
    const bool log_kept =
        !plan.pipe_out || (plan.options.log_dir && !plan.options.log_dir->empty());
    if (plan.pipe_out) {
      cli::copy_file_to(result.output_path, std::cout);
      std::cerr << "Geslaagd: " << result.stats.total() << " vervangingen\n";
      if (log_kept) std::cerr << "Log: " << app::path_utf8(result.log_path) << "\n";
    } else {
      std::cout << "Uitvoer: " << app::path_utf8(result.output_path) << "\n"
                << "Log: " << app::path_utf8(result.log_path) << "\n";
    }
    return EXIT_OK;
  } catch (const app::ProcessingCancelled&) {
    line.finish();
    std::cerr << app::STATUS_CANCELLED_NO_OUTPUT << "\n";
    return cli::EXIT_CANCELLED;
  } catch (...) {
    return report_failure(line);
  }
}

int run_folder(const Plan& plan, const app::Settings& settings, const deid::Library& deduce,
               app::CancelFlag& cancel, cli::StatusLine& line) {
  const std::filesystem::path& folder = *plan.options.input_file;
  std::size_t named = 0;
  for (const auto& file : app::collect_batch_files(folder, plan.options.recursive))
    if (app::name_has_personal_data(deduce, file.input, settings.disabled_groups)) ++named;
  if (named > 0) {
    line.finish();
    warn(app::batch_file_names_warning(named));
  }
  Progress progress{line};
  try {
    const app::BatchResult result = app::run_batch(
        settings, folder, plan.options.recursive, deduce, {}, &cancel,
        [&](std::size_t i, std::size_t n, const app::BatchFile&) {
          progress.on_phase("Bestand " + std::to_string(i + 1) + " van " + std::to_string(n));
        },
        [&](std::uint64_t p, std::uint64_t t) { progress.on_progress(p, t); });
    line.show(app::STATUS_DONE);
    line.finish();
    std::cout << "Bestanden: " << result.files.size() << " (mislukt: " << result.failed() << ")\n"
              << "Uitvoermap: " << app::path_utf8(settings.output_dir) << "\n"
              << "Log: " << app::path_utf8(result.log_path) << "\n";
    return result.failed() == 0 ? EXIT_OK : EXIT_FAILED;
  } catch (const app::ProcessingCancelled&) {
    line.finish();
    std::cerr
        << "Geannuleerd | de bestanden die klaar waren, zijn opgeslagen; zie het logbestand.\n";
    return cli::EXIT_CANCELLED;
  } catch (...) {
    return report_failure(line);
  }
}

// Checks the paths (and sets up the pipes); the problems found.
std::vector<std::string> prepare(Plan& plan) {
  cli::CliOptions& o = plan.options;
  if (plan.pipe_in || plan.pipe_out) plan.private_folder.emplace();
  if (plan.pipe_in) {
    const std::filesystem::path spooled = plan.private_folder->path() / stdin_name(o);
    cli::spool_to_file(std::cin, spooled);
    o.input_file = spooled;
  }
  if (plan.pipe_out) o.output_dir = plan.private_folder->path();
  if (!plan.batch) {
    return app::validate_run_paths(o.input_file, o.output_dir, o.log_dir, cli::optional_files(o));
  }
  std::vector<std::string> problems;
  const auto files = app::collect_batch_files(*o.input_file, o.recursive);
  if (files.empty()) {
    problems.emplace_back("Invoermap: bevat geen .txt-, .csv- of .tsv-bestanden.");
    return problems;
  }
  problems =
      app::validate_run_paths(files.front().input, o.output_dir, o.log_dir, cli::optional_files(o));
  if (auto clash = app::batch_output_problem(*o.input_file, o.output_dir.value_or(""), o.recursive))
    problems.push_back(*clash);
  return problems;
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
  if (parsed.options.version) {
    std::cout << cli::version_text() << "\n";
    return EXIT_OK;
  }
  if (!parsed.errors.empty()) return usage_errors(parsed.errors);

  Plan plan;
  plan.options = parsed.options;
  plan.pipe_in = plan.options.input_file && cli::is_pipe(*plan.options.input_file);
  plan.pipe_out = plan.options.output_dir && cli::is_pipe(*plan.options.output_dir);
  std::error_code ec;
  plan.batch = plan.options.input_file && !plan.pipe_in &&
               std::filesystem::is_directory(*plan.options.input_file, ec);
  if (auto errors = combination_errors(plan); !errors.empty()) return usage_errors(errors);
  try {
    if (auto problems = prepare(plan); !problems.empty()) return preflight_errors(problems);
  } catch (...) {
    std::cerr << "Voorbereiden mislukt: "
              << first_line_of(std::current_exception(), app::RUN_ERROR_LIMIT) << "\n";
    return EXIT_FAILED;
  }
  const app::Settings settings = cli::to_settings(plan.options);
  for (const auto& w : app::unused_list_warnings(settings)) warn(w);

  app::CancelFlag cancel;
  // Pipes show no progress: standard error carries the summary alone.
  cli::StatusLine line(!plan.pipe_in && !plan.pipe_out && ::isatty(STDERR_FILENO) == 1);
  int status = EXIT_FAILED;
  {
    cli::InterruptWatcher watcher(cancel, [&line] {
      line.show("Annuleren na de huidige tekstchunk... (nogmaals Ctrl-C stopt direct)");
    });
    const std::unique_ptr<const deid::Library> deduce = load_library(line);
    if (!deduce) {
      status = EXIT_FAILED;
    } else if (cancel.is_set()) {  // Ctrl-C during the warm-up: nothing created yet
      line.finish();
      std::cerr << app::STATUS_CANCELLED_NO_OUTPUT << "\n";
      status = cli::EXIT_CANCELLED;
    } else if (plan.batch) {
      status = run_folder(plan, settings, *deduce, cancel, line);
    } else {
      status = run_single(plan, settings, *deduce, cancel, line);
    }
  }
  std::cout.flush();
  return status;
}
