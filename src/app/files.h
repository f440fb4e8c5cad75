// Small file-system helpers of the run service: exclusively created,
// owner-only temporary files, a plain byte writer, and quiet removal.
//
// Every failure is reported as io::FileSystemError whose message names the
// operation, the path and the system's reason; nothing here reads or prints
// file content. All functions run on the caller's thread and keep no state.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace app {

// A random part for file names: 16 lower-case hexadecimal digits.
std::string random_token();

// Creates a new empty file "<dir>/.<prefix><random>.tmp" exclusively (never
// an existing one), readable and writable by its owner only, closes it and
// returns its path. Throws FileSystemError when it cannot be created.
std::filesystem::path create_temp_file(const std::filesystem::path& dir, std::string_view prefix);

// Creates the file `path` exclusively with owner-only permissions and closes
// it. Returns false (and creates nothing) when it cannot; never throws.
bool create_exclusive_file(const std::filesystem::path& path) noexcept;

// Writes bytes to an existing file, replacing its content. Not buffered:
// each write() goes to the system at once. Not copyable.
class FileWriter {
 public:
  // Opens `path` for writing and truncates it; throws FileSystemError. The
  // file must exist: a temporary file removed behind our back is an error,
  // not silently created again.
  explicit FileWriter(const std::filesystem::path& path);
  ~FileWriter();
  FileWriter(const FileWriter&) = delete;
  FileWriter& operator=(const FileWriter&) = delete;

  // Writes all of `bytes`; throws FileSystemError.
  void write(std::string_view bytes);
  // Flushes to the system and closes; throws FileSystemError. Idempotent.
  void close();

 private:
  std::filesystem::path path_;
  int fd_ = -1;
};

// Writes `contents` as the whole content of the existing file `path`.
void write_whole_file(const std::filesystem::path& path, std::string_view contents);

// Renames `from` to `to`, replacing `to`; throws FileSystemError.
void rename_replacing(const std::filesystem::path& from, const std::filesystem::path& to);

// The path as UTF-8 text (for messages and for matching in messages).
std::string path_utf8(const std::filesystem::path& path);

// Removes `path` when it exists; ignores every failure.
void remove_quietly(const std::filesystem::path& path) noexcept;

}  // namespace app
