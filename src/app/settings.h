// The settings of one run and the cancel flag a front end hands to it.
//
// `Settings` is a plain value; the front end (window or command line) builds
// a new one for every run and the run service never changes it.
// Both front ends describe what their user chose as `RunChoices` and turn
// it into `Settings` with make_settings, so the two build identical runs.
// `CancelFlag` is the only thing a run shares with another thread: any
// thread may set it at any time, the run only tests it.
#pragma once

#include <array>
#include <atomic>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "deid/filter_group.h"
#include "engine/extra_lists.h"

namespace app {

// How a table export (.csv, .tsv) is read and which columns are anonymised.
struct TableOptions {
  // The separator; absent: detected from the header line.
  std::optional<char32_t> separator;
  // Header names of the columns to anonymise; empty: the default choice.
  std::vector<std::u32string> columns;
  // Every cell, whatever its column holds.
  bool all_columns = false;
};

struct Settings {
  // The input text file; required.
  std::filesystem::path input_file;
  // Folder of the output file; required, created when missing.
  std::filesystem::path output_dir;
  // Folder of the run log; absent or empty means the output folder.
  std::optional<std::filesystem::path> log_dir;
  // Legacy single list; used as the patient list only when
  // `extra_names_paths` is empty.
  std::optional<std::filesystem::path> extra_names_path;
  // List kind (e.g. U"patient", U"medewerker", U"locatie") to path, in order.
  engine::ListPaths extra_names_paths;
  // The filter groups switched off.
  deid::FilterGroupSet disabled_groups;
  // The whitelist file, if any.
  std::optional<std::filesystem::path> whitelist_path;
  // Tables: separator and column choice (used when the input is a table).
  TableOptions table;
  // A file name for the output instead of the default; the log is then
  // named after it, so that the input's name appears in neither.
  std::optional<std::string> output_name;
  // Whether the output and log names end in the start time.
  bool timestamp_in_names = true;
  // Worker threads of the pipeline; 0 means one per hardware thread. The
  // output is the same for every value.
  unsigned threads = 0;
  // Keyed codes: the key file (created when missing); absent: numbered codes.
  std::optional<std::filesystem::path> code_key_file;
  // Batches: one code table for all files.
  bool shared_codes = false;
};

// The three lists a user can choose, in the order of the window's rows.
enum class ListKind { Patients, Employees, Locations };
inline constexpr std::array<ListKind, 3> LIST_KINDS = {ListKind::Patients, ListKind::Employees,
                                                       ListKind::Locations};

// The key of a kind in `Settings::extra_names_paths`: U"patient",
// U"medewerker" or U"locatie".
std::u32string_view list_kind_key(ListKind kind);
// The Dutch label of a kind in messages: "Patiëntenlijst", "Medewerkerslijst"
// or "Locatielijst".
std::string_view list_kind_label(ListKind kind);

// What the user of a front end chose for one run.
struct RunChoices {
  std::filesystem::path input_file;
  std::filesystem::path output_dir;
  std::optional<std::filesystem::path> log_dir;
  std::array<std::optional<std::filesystem::path>, LIST_KINDS.size()> lists;  // by ListKind
  std::optional<std::filesystem::path> whitelist;
  deid::FilterGroupSet disabled_groups;

  [[nodiscard]] const std::optional<std::filesystem::path>& list(ListKind kind) const {
    return lists[static_cast<std::size_t>(kind)];
  }
  std::optional<std::filesystem::path>& list(ListKind kind) {
    return lists[static_cast<std::size_t>(kind)];
  }
};

// The settings of a run: the chosen lists under their keys, in the order of
// LIST_KINDS, only those given; everything else as chosen.
Settings make_settings(const RunChoices& choices);

// A thread-safe, set-once flag.
class CancelFlag {
 public:
  void set() noexcept { set_.store(true, std::memory_order_release); }
  [[nodiscard]] bool is_set() const noexcept { return set_.load(std::memory_order_acquire); }

 private:
  std::atomic<bool> set_{false};
};

}  // namespace app
