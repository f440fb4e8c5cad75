// A batch: every text and table file of a folder through the same run, with
// one library instance and one log for the whole batch.
//
// The files (".txt", ".csv", ".tsv", any case; with `recursive` also those
// in subfolders, links to folders not followed) are run one after the other
// in the order of their relative paths. Each output gets the input's
// relative path below the output folder; each file is published on its own
// as a single run publishes it. A failed file does not stop the batch; a
// cancellation does. The batch log "<folder>_log_<timestamp>.txt" (without
// the timestamp when the settings say so) is written at the end, also after
// a cancellation: one line per file with its ending and counts, then the
// totals. It names files by their relative paths, never by folder paths, and
// carries no text of any file.
//
// One thread; the callbacks run on it.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/service.h"

namespace app {

struct BatchFile {
  std::filesystem::path input;     // the full path
  std::filesystem::path relative;  // below the input folder
};

// The batch's files, sorted by relative path. Throws FileSystemError when
// the folder cannot be read.
std::vector<BatchFile> collect_batch_files(const std::filesystem::path& folder, bool recursive);

// A Dutch message when the output of `folder` into `output_dir` would
// overwrite an input (the output folder is the input folder, or with
// `recursive` one of its subfolders is); nothing when all is well.
std::optional<std::string> batch_output_problem(const std::filesystem::path& folder,
                                                const std::filesystem::path& output_dir,
                                                bool recursive);

struct BatchFileOutcome {
  std::filesystem::path relative;
  std::string status;  // STATUS_SUCCESS, STATUS_FAILED or STATUS_CANCELLED
  std::optional<std::filesystem::path> output_path;
  engine::RunStats stats;
  std::optional<ErrorInfo> error;
};

struct BatchResult {
  std::vector<BatchFileOutcome> files;
  std::filesystem::path log_path;
  engine::RunStats totals;
  [[nodiscard]] std::size_t failed() const;
};

// Called before each file with (index from 0, number of files, the file).
using BatchFileCallback =
    std::function<void(std::size_t index, std::size_t count, const BatchFile& file)>;

// Runs every file of `folder` with `settings` (its `input_file` and
// `output_name` are set per file); with `shared_codes` all files use one
// code table. `hooks` apply to every file; the batch
// sets write_log off. Throws ProcessingCancelled after writing the batch
// log when the flag is found set; a failure of the batch log itself
// (FileSystemError) reaches the caller after all files ran.
BatchResult run_batch(const Settings& settings, const std::filesystem::path& folder, bool recursive,
                      const deid::Library& deduce, RunHooks hooks = {},
                      const CancelFlag* cancel = nullptr, const BatchFileCallback& on_file = {},
                      const RunProgressCallback& progress = {});

}  // namespace app
