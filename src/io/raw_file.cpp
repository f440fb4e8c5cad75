/*
 * Opens files for binary reading and turns every failure into FileSystemError. The message is the
 * operation, the quoted UTF-8 path and, when errno or an error code is set, the system's text for
 * it. RawFile holds the FILE* until close(), destruction or being moved from.
 */
#include "io/raw_file.h"

#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

#include "io/errors.h"

namespace io {
namespace {

std::string describe(const std::filesystem::path& path) {
  const auto u8 = path.u8string();
  return "'" + std::string(u8.begin(), u8.end()) + "'";
}

[[noreturn]] void fail(const char* what, const std::filesystem::path& path, int err) {
  std::string msg = std::string(what) + " " + describe(path);
  if (err != 0) msg += ": " + std::generic_category().message(err);
  throw FileSystemError(msg);
}

std::FILE* open_binary(const std::filesystem::path& path) {
#ifdef _WIN32
  return _wfopen(path.c_str(), L"rb");
#else
  return std::fopen(path.c_str(), "rb");
#endif
}

}  // namespace

RawFile::RawFile(const std::filesystem::path& path) : path_(path) {
  // errno is cleared first so that a failed open reports its own cause rather than an earlier one.
  errno = 0;
  file_ = open_binary(path);
  if (file_ == nullptr) fail("Cannot open file", path, errno);
  std::error_code ec;
  // The directory check runs after a successful open. The handle is closed before the throw,
  // because a constructor that throws never runs the destructor.
  if (std::filesystem::is_directory(path, ec)) {
    close();
    fail("Cannot read file", path, EISDIR);
  }
}

RawFile::~RawFile() { close(); }

RawFile::RawFile(RawFile&& other) noexcept
    : file_(std::exchange(other.file_, nullptr)), path_(std::move(other.path_)) {}

RawFile& RawFile::operator=(RawFile&& other) noexcept {
  if (this != &other) {
    // The file this object already holds is closed before it takes over the other's handle, so
    // that handle is not leaked.
    close();
    file_ = std::exchange(other.file_, nullptr);
    path_ = std::move(other.path_);
  }
  return *this;
}

void RawFile::close() {
  if (file_ != nullptr) {
    std::fclose(file_);
    file_ = nullptr;
  }
}

std::size_t RawFile::read(void* buffer, std::size_t n) {
  const std::size_t got = std::fread(buffer, 1, n, file_);
  // A short read is only an error when the stream's error flag is set; reaching the end of the
  // file returns the shorter count.
  if (got < n) check_read(file_, path_);
  return got;
}

void RawFile::seek(std::uint64_t offset) {
  errno = 0;
  if (std::fseek(file_, static_cast<long>(offset), SEEK_SET) != 0)
    fail("Cannot read file", path_, errno);
}

void check_read(std::FILE* file, const std::filesystem::path& path) {
  if (std::ferror(file)) fail("Cannot read file", path, errno);
}

std::uint64_t file_size_of(const std::filesystem::path& path) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec) fail("Cannot determine the size of file", path, ec.value());
  return size;
}

std::string read_all_bytes(const std::filesystem::path& path) {
  RawFile file(path);
  std::string bytes;
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  // The size only reserves memory. The loop stops at the first read that is shorter than BLOCK, so
  // a file that grew is still read to its end, and an empty file stops after one read of zero
  // bytes.
  if (!ec) bytes.reserve(static_cast<std::size_t>(size));
  constexpr std::size_t BLOCK = 1 << 16;
  std::size_t got = 0;
  do {
    const std::size_t old = bytes.size();
    bytes.resize(old + BLOCK);
    got = file.read(bytes.data() + old, BLOCK);
    bytes.resize(old + got);
  } while (got == BLOCK);
  return bytes;
}

}  // namespace io
