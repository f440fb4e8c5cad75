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
  std::optional<std::filesystem::path> input_file;
  std::optional<std::filesystem::path> output_dir;
  std::optional<std::filesystem::path> log_dir;
  std::optional<std::filesystem::path> patients;
  std::optional<std::filesystem::path> employees;
  std::optional<std::filesystem::path> locations;
  std::optional<std::filesystem::path> whitelist;
  deid::FilterGroupSet disabled_groups;
  // "--threads N": the pipeline's worker threads; absent means one per
  // hardware thread.
  std::optional<unsigned> threads;
};

struct ParseResult {
  CliOptions options;
  std::vector<std::string> errors;  // Dutch usage errors; empty when fine
};

// Parses the arguments after the program name. Options take their value as
// the next argument or after "=" ("--uit=dates,ages"); "--" ends options.
// Group keys are checked against the filter-group table.
ParseResult parse_arguments(const std::vector<std::string>& args);

// The Dutch help text, listing the nine filter-group keys with their labels.
std::string help_text();

// What the options choose for a run (an absent path as empty).
app::RunChoices run_choices(const CliOptions& options);

// The same Settings the window builds (app::make_settings).
app::Settings to_settings(const CliOptions& options);

// The optional files of the preflight, with the window's labels and order.
app::OptionalFiles optional_files(const CliOptions& options);

}  // namespace cli
