// A fresh temporary folder per test, removed afterwards, and small file helpers.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/files.h"

namespace app_test {

class TempDir {
 public:
  TempDir()
      : path_(std::filesystem::temp_directory_path() / ("cl_app_test_" + app::random_token())) {
    std::filesystem::create_directories(path_);
  }
  // Adds owner read, write and execute to the folder before removing it, so remove_all can still
  // enter a folder whose rights were taken away; the error_code overloads keep the destructor from
  // throwing when either step fails.
  ~TempDir() {
    std::error_code ec;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
  }
  // Copying is refused because each copy would remove the same folder in its destructor.
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  [[nodiscard]] const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

inline void write_file(const std::filesystem::path& p, const std::string& bytes) {
  // Missing parent folders are made first, so a path such as "in/sub/twee.csv" can be written in
  // one call.
  std::filesystem::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary);
  out << bytes;
}

inline std::string read_file(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  // Reads the whole file; a file that cannot be opened gives an empty string.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// File names in `dir`, sorted; hidden ones included.
inline std::vector<std::string> list_dir(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  // A missing folder gives an empty list instead of an error.
  if (!std::filesystem::exists(dir)) return names;
  // Only direct entries are listed, folders as well as files, without descending.
  for (const auto& e : std::filesystem::directory_iterator(dir))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace app_test
