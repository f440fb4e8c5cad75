// A temporary folder for list files written by a test, removed afterwards.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace engine::testing {

class ListFolder {
 public:
  ListFolder() {
    std::random_device random;
    dir_ = std::filesystem::temp_directory_path() /
           ("cl_lists_" + std::to_string(random()) + "_" + std::to_string(random()));
    std::filesystem::create_directories(dir_);
  }
  ~ListFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  ListFolder(const ListFolder&) = delete;
  ListFolder& operator=(const ListFolder&) = delete;

  // Writes UTF-8 lines (each followed by a line feed) and returns the path.
  std::filesystem::path write(const std::string& name,
                              const std::vector<std::string>& lines) const {
    std::string content;
    for (const auto& line : lines) content += line + "\n";
    return write_raw(name, content);
  }
  std::filesystem::path write_raw(const std::string& name, const std::string& bytes) const {
    const auto path = dir_ / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  [[nodiscard]] const std::filesystem::path& dir() const { return dir_; }

 private:
  std::filesystem::path dir_;
};

}  // namespace engine::testing
