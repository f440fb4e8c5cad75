// The command line of `anonimiseer`: parsing, the Dutch help text, and the
// translation into the run settings and the preflight's file list.
//
// Pure functions: nothing here touches the file system or prints.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/preflight.h"
#include "app/settings.h"

namespace cli {

struct CliOptions {
  bool help = false;
  bool version = false;
  // A file, a folder (a batch) or "-" (standard input).
  std::optional<std::filesystem::path> input_file;
  std::optional<std::filesystem::path> output_dir;
  std::optional<std::filesystem::path> log_dir;
  std::optional<std::filesystem::path> patients;
  std::optional<std::filesystem::path> employees;
  std::optional<std::filesystem::path> locations;
  std::optional<std::filesystem::path> whitelist;
  deid::FilterGroupSet disabled_groups;
  // Batches: also the files in subfolders.
  bool recursive = false;
  // Tables: separator, chosen columns, every column.
  std::optional<char32_t> separator;
  std::vector<std::u32string> columns;
  bool all_columns = false;
  // Output name of a single file, and names without the start time.
  std::optional<std::string> output_name;
  bool no_timestamp = false;
  // Codes numbered across every file of a batch.
  bool shared_codes = false;
  // Key file of keyed codes (created when missing).
  std::optional<std::filesystem::path> key_file;
};

// Whether a path argument means standard input or output.
inline bool is_pipe(const std::filesystem::path& path) { return path == "-"; }

struct ParseResult {
  CliOptions options;
  std::vector<std::string> errors;  // Dutch usage errors; empty when fine
};

// Parses the arguments after the program name. Options take their value as
// the next argument or after "=" ("--uit=dates,ages"); switches take none;
// "--" ends options. Group keys (English or Dutch) are checked against the
// filter-group table.
ParseResult parse_arguments(const std::vector<std::string>& args);

// The Dutch help text, listing the nine filter-group keys with their labels.
std::string help_text();

// "anonimiseer <version>".
std::string version_text();

// What the options choose for a run (an absent path as empty).
app::RunChoices run_choices(const CliOptions& options);

// The same Settings the window builds (app::make_settings), with the
// table, naming and timestamp choices of the command line.
app::Settings to_settings(const CliOptions& options);

// The optional files of the preflight, with the window's labels and order.
app::OptionalFiles optional_files(const CliOptions& options);

}  // namespace cli
