// The run service: one `Settings` in, one finished run out.
//
// `MainController::run` derives which extra lists take part, creates the
// output and log folders, names the files after the input and the start time
// ("<stem>_anonymized_<timestamp>.txt", "<stem>_log_<timestamp>.txt",
// timestamp "YYYY_MM_DD_Hhh_Mmm_Sss_uuuuuu" in local time), streams the
// input through the anonymisation pipeline into an exclusively created,
// owner-only temporary file, and publishes the output and then the run log
// by renaming their complete temporary files. Nothing is published before
// the whole input has been processed.
//
// Endings: success returns a `RunResult`. A cancel flag found set raises
// `ProcessingCancelled` after writing a cancellation log; any other failure
// after preparation is re-thrown unchanged after writing a failure log (a
// log that cannot be written changes nothing about what is raised). A
// failure while preparing (folders, input size, temporary output) reaches
// the caller without a log. No temporary file remains on any path.
//
// Threads: `run` is meant for a worker thread; it calls the callbacks
// synchronously on that thread. The cancel flag is the only shared state:
// it is tested before processing, before and after each chunk, after the
// output is complete and just before publishing. Core dumps are off while a
// run holds patient text. One run at a time per process (the core-dump
// setting is process-wide). No Qt.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/errors.h"
#include "app/run_log.h"
#include "app/settings.h"
#include "app/status_text.h"
#include "engine/core.h"
#include "engine/list_terms.h"
#include "engine/stats.h"
#include "io/text_io.h"

namespace app {

// Called with (processed_bytes, total_bytes) of the input file: once after
// each output chunk, and once with the total twice after publishing.
using RunProgressCallback = std::function<void(std::uint64_t processed, std::uint64_t total)>;
// Called with PHASE_PROCESSING, then PHASE_SAVING (UTF-8).
using PhaseCallback = std::function<void(std::string_view phase)>;

struct RunResult {
  std::u32string preview;  // at most PREVIEW_LIMIT characters plus the note
  std::filesystem::path output_path;
  std::filesystem::path log_path;
  engine::RunStats stats;
  // How the input was read; absent when a hook supplied the lines.
  std::optional<InputEncoding> input_encoding;
};

inline constexpr std::size_t PREVIEW_LIMIT = 20000;
inline constexpr std::u32string_view PREVIEW_NOTE =
    U"\n\n... (voorbeeld ingekort - de volledige uitvoer staat in het opgeslagen bestand)";

// Seams for tests and tools; the defaults are the real thing.
struct RunHooks {
  // Builds the pipeline from (the run's library instance, derived list map,
  // disabled groups, whitelist, the run's cancel as a stop check for list
  // building). Default: engine::Anonymizer on them.
  using AnonymizerFactory = std::function<std::unique_ptr<engine::Anonymizer>(
      const deid::Library& deduce, const engine::ListPaths& lists, deid::FilterGroupSet disabled,
      const std::optional<std::filesystem::path>& whitelist, const engine::StopCheck& stop)>;
  AnonymizerFactory make_anonymizer;
  // Opens the lines of the input file, reporting consumed bytes to
  // `progress`. Default: io::iter_lines_smart with long lines in pieces,
  // whose encoding the run reports.
  using LineOpener = std::function<engine::LineSource(const std::filesystem::path& input,
                                                      io::ProgressCallback progress)>;
  LineOpener open_lines;
  // The local wall clock. Default: std::chrono::system_clock::now.
  std::function<std::chrono::system_clock::time_point()> wall_clock;
  // Chunk size of the pipeline, in code points.
  std::size_t chunk_chars = engine::CHUNK_CHARS;
  // False for a file of a batch: the batch writes one log for all its
  // files, so the run writes none (RunResult::log_path stays empty).
  bool write_log = true;
  // A code table shared with other runs (the files of a batch); it must
  // outlive the run. Absent: the run has its own, keyed when the settings
  // name a key file.
  std::shared_ptr<engine::DeduceRedactor> shared_codes;
};

// The code table of a run on these settings: keyed when they name a key
// file (made when missing), else numbered. Throws CodeKeyError.
std::shared_ptr<engine::DeduceRedactor> make_code_table(const Settings& settings);

class MainController {
 public:
  // `deduce` is the library instance of the process (library_instance.h);
  // it must outlive the controller.
  MainController(Settings settings, const deid::Library& deduce, RunHooks hooks = {});

  // Runs once (see the top of this file). Every argument may be left out.
  RunResult run(const RunProgressCallback& progress_callback = {},
                const CancelFlag* cancel_event = nullptr, const PhaseCallback& phase_callback = {});

  [[nodiscard]] const Settings& settings() const { return settings_; }

 private:
  Settings settings_;
  const deid::Library* deduce_;
  RunHooks hooks_;
};

// Internals, exposed for tests.
namespace detail {

// The lists that take part: `extra_names_paths` (or the legacy path as
// "patient" when that map is empty) without the kinds whose filter group
// ("names" for person kinds, "locations" for location kinds) is switched
// off. Kinds and paths kept as written, in order.
engine::ListPaths derive_list_map(const Settings& settings);

// The log label of a list kind, looked up case-folded but not trimmed:
// "Patiëntenlijst", "Medewerkerslijst", "Locatielijst" or "Extra lijst".
std::string list_label(std::u32string_view kind);

// Labels of the entries with a non-empty path, unique, in code-point order.
std::vector<std::string> lists_used(const engine::ListPaths& lists);

// (active labels, disabled labels), in the table's order.
std::pair<std::vector<std::string>, std::vector<std::string>> filter_labels(
    deid::FilterGroupSet disabled);

// The file name without its last extension (a leading dot is no extension).
std::string file_stem(const std::filesystem::path& path);

// "2024_05_17_H14_M03_S09_000005".
std::string file_timestamp(const LocalDateTime& t);

// The names of one run's files. By default "<stem>_anonymized_<timestamp>"
// with ".txt" (a table keeps its ".csv" or ".tsv") and "<stem>_log_<timestamp>.txt";
// without the timestamp when `timestamp_in_names` is off. With
// `output_name` the output takes that name and the log the name's stem, so
// the input's name appears in neither. `stem` also names the temporary files.
struct RunFileNames {
  std::string stem;
  std::string output;
  std::string log;
};
RunFileNames run_file_names(const Settings& settings, const LocalDateTime& started_at);

}  // namespace detail
}  // namespace app
