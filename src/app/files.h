// Small file-system helpers of the run service: exclusively created,
// owner-only temporary files, a plain byte writer, and quiet removal.
//
// Every failure is reported as io::FileSystemError whose message names the
// operation, the path and the system's reason; nothing here reads or prints
// file content. All functions run on the caller's thread and keep no state.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>

namespace app {

// A random part for file names: 16 lower-case hexadecimal digits.
std::string random_token();

// Creates the file `path` exclusively with owner-only permissions and closes
// it. Returns false (and creates nothing) when it cannot; never throws.
bool create_exclusive_file(const std::filesystem::path& path) noexcept;

// Writes bytes to a file, replacing its content. Not buffered: each write()
// goes to the system at once. Movable, not copyable.
class FileWriter {
 public:
  // Opens `path` for writing and truncates it; throws FileSystemError. The
  // file must exist: a file removed behind our back is an error, not
  // silently created again.
  explicit FileWriter(const std::filesystem::path& path);
  ~FileWriter();
  FileWriter(FileWriter&& other) noexcept;
  FileWriter& operator=(FileWriter&& other) noexcept;
  FileWriter(const FileWriter&) = delete;
  FileWriter& operator=(const FileWriter&) = delete;

  [[nodiscard]] const std::filesystem::path& path() const { return path_; }

  // Writes all of `bytes`; throws FileSystemError.
  void write(std::string_view bytes);
  // Flushes to the system and closes; throws FileSystemError. Idempotent.
  void close();

 private:
  friend struct TempFile;
  FileWriter(std::filesystem::path path, int fd) : path_(std::move(path)), fd_(fd) {}
  std::filesystem::path path_;
  int fd_ = -1;
};

// What a temporary file holds while it lives: an exclusive advisory lock
// (flock) on its open file, which tells a later run's clean-up that a live
// run owns the file, and a slot in the emergency list below. Released when
// the file object is destroyed. Movable, not copyable.
class TempFileGuard {
 public:
  TempFileGuard() = default;
  TempFileGuard(int fd, const std::filesystem::path& path) noexcept;
  ~TempFileGuard();
  TempFileGuard(TempFileGuard&& other) noexcept;
  TempFileGuard& operator=(TempFileGuard&& other) noexcept;
  TempFileGuard(const TempFileGuard&) = delete;
  TempFileGuard& operator=(const TempFileGuard&) = delete;

 private:
  void release() noexcept;
  int lock_fd_ = -1;
  int slot_ = -1;
};

// Removes every temporary file of this process that is still alive, with
// nothing but unlink() on paths prepared when the files were made: safe in
// a signal handler or in a thread that ends the process right after.
void remove_live_temp_files() noexcept;

// Removes the temporary files that earlier runs, killed before they could
// clean up, left in `dir`: only names of our own pattern
// (".<name>_anonymized_<16 hex>.tmp", ".<name>_log_<16 hex>.tmp"), only
// regular files of this user last changed before `started`, and only when
// no live run holds them (see TempFileGuard). Returns how many it removed;
// ignores every failure.
std::size_t remove_stale_temp_files(const std::filesystem::path& dir,
                                    std::chrono::system_clock::time_point started) noexcept;

// Whether `name` is a temporary file name of our pattern (see above).
bool is_own_temp_name(std::string_view name);

// An open folder: a file in it can still be found and removed through it
// after the folder was moved. Movable, not copyable; invalid when the folder
// could not be opened (or on Windows).
class FolderHandle {
 public:
  FolderHandle() = default;
  explicit FolderHandle(const std::filesystem::path& dir) noexcept;
  ~FolderHandle();
  FolderHandle(FolderHandle&& other) noexcept;
  FolderHandle& operator=(FolderHandle&& other) noexcept;
  FolderHandle(const FolderHandle&) = delete;
  FolderHandle& operator=(const FolderHandle&) = delete;
  [[nodiscard]] int fd() const { return fd_; }

 private:
  int fd_ = -1;
};

// A new temporary file, open for writing through the descriptor that created
// it: nothing is ever written by reopening its path, so a link planted at
// that path in the meantime is never followed.
struct TempFile {
  // Creates "<dir>/.<prefix><random>.tmp" exclusively (never an existing
  // file, never through a link), readable and writable by its owner only.
  // Throws FileSystemError when it cannot be created.
  static TempFile create(const std::filesystem::path& dir, std::string_view prefix);

  // Throws FileSystemError unless `path` still names the file that was
  // created (not removed, not replaced by another file or a link) in the
  // folder it was created in (not moved or removed). Call it before the
  // rename that publishes the file.
  void check_in_place() const;
  // Removes the file from the folder it was created in, wherever that
  // folder is now; ignores every failure.
  void remove() const noexcept;

  std::filesystem::path path;
  FileWriter writer;

 private:
  TempFile(std::filesystem::path p, int fd);
  std::uint64_t device_ = 0;
  std::uint64_t inode_ = 0;
  TempFileGuard guard_;
  FolderHandle folder_;
};

// Renames `from` to `to`, replacing `to`; throws FileSystemError.
void rename_replacing(const std::filesystem::path& from, const std::filesystem::path& to);

// The path as UTF-8 text (for messages and for matching in messages).
std::string path_utf8(const std::filesystem::path& path);

// Removes `path` when it exists; ignores every failure.
void remove_quietly(const std::filesystem::path& path) noexcept;

}  // namespace app
