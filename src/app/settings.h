// The settings of one run and the cancel flag a front end hands to it.
//
// `Settings` is a plain value; the front end (window or command line) builds
// a new one for every run and the run service never changes it.
// `CancelFlag` is the only thing a run shares with another thread: any
// thread may set it at any time, the run only tests it.
#pragma once

#include <atomic>
#include <filesystem>
#include <optional>

#include "deid/library.h"
#include "engine/extra_lists.h"

namespace app {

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
  // Keys of the filter groups switched off; absent means none.
  std::optional<deid::FilterGroups> disabled_groups;
  // The whitelist file, if any.
  std::optional<std::filesystem::path> whitelist_path;
};

// A thread-safe, set-once flag.
class CancelFlag {
 public:
  void set() noexcept { set_.store(true, std::memory_order_release); }
  [[nodiscard]] bool is_set() const noexcept { return set_.load(std::memory_order_acquire); }

 private:
  std::atomic<bool> set_{false};
};

}  // namespace app
