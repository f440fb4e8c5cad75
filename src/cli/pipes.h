// Standard input and output for `anonimiseer`: "-" as input is copied into a
// private folder first (owner-only, removed again when the run ends), so the
// run reads a file as always; "-o -" lets the run write into that folder and
// then copies the output to standard output.
//
// The folder is made with mkdtemp below the system's temporary folder; its
// content never outlives the object. One thread.
#pragma once

#include <filesystem>
#include <istream>
#include <ostream>

namespace cli {

class PrivateFolder {
 public:
  // Creates the folder; throws io::FileSystemError when it cannot.
  PrivateFolder();
  ~PrivateFolder();
  PrivateFolder(const PrivateFolder&) = delete;
  PrivateFolder& operator=(const PrivateFolder&) = delete;

  [[nodiscard]] const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Copies `in` to a new owner-only file `path`; throws io::FileSystemError.
void spool_to_file(std::istream& in, const std::filesystem::path& path);

// Copies the file at `path` to `out`; throws io::FileSystemError.
void copy_file_to(const std::filesystem::path& path, std::ostream& out);

}  // namespace cli
