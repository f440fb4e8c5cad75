// A file opened for reading raw bytes, and reading whole files.
//
// `RawFile` owns one std::FILE* opened in binary mode and closes it when
// destroyed. Every failure (open, read, size) throws FileSystemError
// whose message names the operation, the path and the system's reason; it
// never holds any of the file's content. Not thread-safe; movable.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

namespace io {

class RawFile {
 public:
  explicit RawFile(const std::filesystem::path& path);
  ~RawFile();
  RawFile(RawFile&& other) noexcept;
  RawFile& operator=(RawFile&& other) noexcept;
  RawFile(const RawFile&) = delete;
  RawFile& operator=(const RawFile&) = delete;

  // Reads up to `n` bytes into `buffer`; fewer only at the end of the file.
  std::size_t read(void* buffer, std::size_t n);
  // Moves to byte `offset` from the start.
  void seek(std::uint64_t offset);
  [[nodiscard]] std::FILE* get() const { return file_; }
  void close();

 private:
  std::FILE* file_ = nullptr;
  std::filesystem::path path_;
};

// The size of the file at `path` in bytes.
std::uint64_t file_size_of(const std::filesystem::path& path);

// All bytes of the file at `path`.
std::string read_all_bytes(const std::filesystem::path& path);

// Throws FileSystemError for a failed read of the stream `file` (if it failed).
void check_read(std::FILE* file, const std::filesystem::path& path);

}  // namespace io
