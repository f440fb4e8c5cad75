#include "app/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <system_error>
#include <utility>

#include "io/errors.h"

#ifdef _WIN32
#include <io.h>
#define CL_OPEN ::_wopen
#else
#define CL_OPEN ::open
#endif

namespace app {
namespace {

[[noreturn]] void fail(std::string_view what, const std::filesystem::path& path, int err) {
  throw io::FileSystemError(std::string(what) + ": " + path.string() + " (" +
                            std::generic_category().message(err) + ")");
}

int open_flags(int base) {
#ifdef _WIN32
  return base | _O_BINARY | _O_NOINHERIT;
#else
  return base | O_CLOEXEC;
#endif
}

constexpr int OWNER_ONLY = 0600;

}  // namespace

std::string random_token() {
  static constexpr char HEX[] = "0123456789abcdef";
  std::random_device device;
  std::uint64_t value = (std::uint64_t{device()} << 32) ^ device();
  std::string out(16, '0');
  for (char& c : out) {
    c = HEX[value & 0xF];
    value >>= 4;
  }
  return out;
}

bool create_exclusive_file(const std::filesystem::path& path) noexcept {
  const int fd = CL_OPEN(path.c_str(), open_flags(O_WRONLY | O_CREAT | O_EXCL), OWNER_ONLY);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

TempFile::TempFile(std::filesystem::path p, int fd) : path(p), writer(std::move(p), fd) {
  struct stat st {};
  if (::fstat(fd, &st) == 0) {
    device_ = static_cast<std::uint64_t>(st.st_dev);
    inode_ = static_cast<std::uint64_t>(st.st_ino);
  }
}

TempFile TempFile::create(const std::filesystem::path& dir, std::string_view prefix) {
  // A clash of 64 random bits is all but impossible; a few tries cover it.
  int last_error = 0;
  for (int attempt = 0; attempt < 8; ++attempt) {
    std::filesystem::path candidate = dir / ("." + std::string(prefix) + random_token() + ".tmp");
    const int fd = CL_OPEN(candidate.c_str(), open_flags(O_WRONLY | O_CREAT | O_EXCL), OWNER_ONLY);
    if (fd >= 0) return TempFile(std::move(candidate), fd);
    last_error = errno;
    if (last_error != EEXIST) break;
  }
  fail("Tijdelijk bestand kan niet worden aangemaakt in map", dir, last_error);
}

void TempFile::check_in_place() const {
#ifndef _WIN32
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) fail("Tijdelijk bestand is verdwenen", path, errno);
  if (!S_ISREG(st.st_mode) || static_cast<std::uint64_t>(st.st_dev) != device_ ||
      static_cast<std::uint64_t>(st.st_ino) != inode_) {
    fail("Tijdelijk bestand is tijdens het anonimiseren vervangen", path, EEXIST);
  }
#endif
}

FileWriter::FileWriter(const std::filesystem::path& path) : path_(path) {
  fd_ = CL_OPEN(path.c_str(), open_flags(O_WRONLY | O_TRUNC), OWNER_ONLY);
  if (fd_ < 0) fail("Bestand kan niet worden geopend om te schrijven", path_, errno);
}

FileWriter::~FileWriter() {
  if (fd_ >= 0) ::close(fd_);
}

FileWriter::FileWriter(FileWriter&& other) noexcept
    : path_(std::move(other.path_)), fd_(std::exchange(other.fd_, -1)) {}

FileWriter& FileWriter::operator=(FileWriter&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    path_ = std::move(other.path_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

void FileWriter::write(std::string_view bytes) {
  if (fd_ < 0) fail("Bestand is al gesloten", path_, EBADF);
  while (!bytes.empty()) {
    const auto n = ::write(fd_, bytes.data(),
                           static_cast<unsigned>(std::min<std::size_t>(bytes.size(), 1u << 30)));
    if (n < 0) {
      if (errno == EINTR) continue;
      fail("Schrijven naar bestand mislukt", path_, errno);
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

void FileWriter::close() {
  if (fd_ < 0) return;
  const int fd = fd_;
  fd_ = -1;
#ifndef _WIN32
  // The content must be on disk before a rename publishes it.
  if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) {
    const int err = errno;
    ::close(fd);
    fail("Bestand kan niet worden weggeschreven", path_, err);
  }
#endif
  if (::close(fd) != 0) fail("Bestand kan niet worden gesloten", path_, errno);
}

void rename_replacing(const std::filesystem::path& from, const std::filesystem::path& to) {
  std::error_code ec;
  std::filesystem::rename(from, to, ec);
  if (ec) fail("Bestand kan niet worden hernoemd naar", to, ec.value());
}

std::string path_utf8(const std::filesystem::path& path) {
  const std::u8string s = path.u8string();
  return {reinterpret_cast<const char*>(s.data()), s.size()};
}

void remove_quietly(const std::filesystem::path& path) noexcept {
  std::error_code ec;
  std::filesystem::remove(path, ec);
}

}  // namespace app
