/*
 * Low-level file handling for runs: exclusive owner-only temporary files with random names, a
 * writer that syncs before closing, and the tracking that lets leftovers be found again.
 * TempFile::create opens the file with O_EXCL. It records its device and inode, keeps a handle on
 * its folder and arms a TempFileGuard. The guard holds an exclusive flock and puts the path in a
 * fixed slot table that remove_live_temp_files can clear. remove_stale_temp_files skips any file
 * whose lock is still held, so a live run's file is never taken by a later one. check_in_place and
 * remove both rely on the folder handle kept from creation time.
 */
#include "app/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifndef _WIN32
#include <sys/file.h>
#endif

#include <algorithm>
#include <array>
#include <atomic>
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

// The reason of `err` for a message: in Dutch where the user can act on it.
std::string reason(int err) {
  // ENOSPC and EDQUOT get Dutch reasons the user can act on; every other code uses the standard
  // library's message.
  switch (err) {
    case ENOSPC:
      return "de schijf is vol";
#ifdef EDQUOT
    case EDQUOT:
      return "de schijfruimte van de gebruiker is op";
#endif
    default:
      return std::generic_category().message(err);
  }
}

[[noreturn]] void fail(std::string_view what, const std::filesystem::path& path, int err) {
  throw io::FileSystemError(std::string(what) + ": " + path.string() + " (" + reason(err) + ")");
}

// Descriptors are not passed on to child processes, and on Windows they are opened in binary mode
// so that no line ends are translated.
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
  // Two draws are combined into 64 bits, which fill 16 hex digits with the low nibble first.
  std::uint64_t value = (std::uint64_t{device()} << 32) ^ device();
  std::string out(16, '0');
  for (char& c : out) {
    c = HEX[value & 0xF];
    value >>= 4;
  }
  return out;
}

bool create_exclusive_file(const std::filesystem::path& path) noexcept {
  // Gives false both when the file already exists and on any other failure to create it; the new
  // file is left empty and owner-only.
  const int fd = CL_OPEN(path.c_str(), open_flags(O_WRONLY | O_CREAT | O_EXCL), OWNER_ONLY);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

namespace {

// The emergency list: fixed buffers, so that removal needs no allocation.
constexpr int LIVE_SLOTS = 8;
constexpr std::size_t LIVE_PATH_MAX = 4096;
std::array<std::array<char, LIVE_PATH_MAX>, LIVE_SLOTS> live_paths{};
// A slot goes from free (0) to filling (1) through a compare-exchange, so two threads never copy
// into the same buffer, and only becomes armed (2) once the copy is complete.
std::array<std::atomic<int>, LIVE_SLOTS> live_state{};  // 0 free, 1 filling, 2 armed

int take_slot(const std::filesystem::path& path) noexcept {
  const auto& native = path.native();
  // A path that does not fit with its terminator gets no slot (-1), and neither does one that
  // finds all 8 slots busy; such a file is simply not tracked.
  if (native.size() * sizeof(native[0]) >= LIVE_PATH_MAX) return -1;
  for (int i = 0; i < LIVE_SLOTS; ++i) {
    int expected = 0;
    if (!live_state[i].compare_exchange_strong(expected, 1)) continue;
    std::memcpy(live_paths[i].data(), native.c_str(), (native.size() + 1) * sizeof(native[0]));
    live_state[i].store(2, std::memory_order_release);
    return i;
  }
  return -1;
}

}  // namespace

// The lock sits on a duplicate of the descriptor, so it stays held until release() closes the
// duplicate, while the file's own descriptor belongs to the writer.
TempFileGuard::TempFileGuard(int fd, const std::filesystem::path& path) noexcept {
#ifndef _WIN32
  lock_fd_ = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
  if (lock_fd_ >= 0) ::flock(lock_fd_, LOCK_EX | LOCK_NB);
#else
  (void)fd;
#endif
  slot_ = take_slot(path);
}

TempFileGuard::~TempFileGuard() { release(); }

TempFileGuard::TempFileGuard(TempFileGuard&& other) noexcept
    : lock_fd_(std::exchange(other.lock_fd_, -1)), slot_(std::exchange(other.slot_, -1)) {}

TempFileGuard& TempFileGuard::operator=(TempFileGuard&& other) noexcept {
  if (this != &other) {
    release();
    lock_fd_ = std::exchange(other.lock_fd_, -1);
    slot_ = std::exchange(other.slot_, -1);
  }
  return *this;
}

void TempFileGuard::release() noexcept {
  // The slot is freed before the lock is dropped.
  if (slot_ >= 0) live_state[slot_].store(0, std::memory_order_release);
  slot_ = -1;
  if (lock_fd_ >= 0) ::close(lock_fd_);
  lock_fd_ = -1;
}

// Reads only the fixed buffers and atomic states, so nothing is allocated; only armed slots are
// unlinked.
void remove_live_temp_files() noexcept {
  for (int i = 0; i < LIVE_SLOTS; ++i) {
    if (live_state[i].load(std::memory_order_acquire) == 2) ::unlink(live_paths[i].data());
  }
}

// Matches names such as ".report_anonymized_0123456789abcdef.tmp": a leading dot, a head ending in
// "_anonymized_" or "_log_" with at least one character before it, 16 lower-case hex digits and
// ".tmp".
bool is_own_temp_name(std::string_view name) {
  constexpr std::string_view TAIL = ".tmp";
  constexpr std::size_t HEX = 16;
  if (name.size() < 1 + HEX + TAIL.size() || name.front() != '.' ||
      name.substr(name.size() - TAIL.size()) != TAIL)
    return false;
  const std::string_view token = name.substr(name.size() - TAIL.size() - HEX, HEX);
  if (!std::all_of(token.begin(), token.end(),
                   [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }))
    return false;
  const std::string_view head = name.substr(0, name.size() - TAIL.size() - HEX);
  for (std::string_view kind : {std::string_view("_anonymized_"), std::string_view("_log_")}) {
    if (head.size() > kind.size() && head.substr(head.size() - kind.size()) == kind) return true;
  }
  return false;
}

std::size_t remove_stale_temp_files(const std::filesystem::path& dir,
                                    std::chrono::system_clock::time_point started) noexcept {
  std::size_t removed = 0;
#ifndef _WIN32
  try {
    const auto since_epoch = started.time_since_epoch();
    const auto start_s = std::chrono::duration_cast<std::chrono::seconds>(since_epoch);
    const auto start_ns =
        std::chrono::duration_cast<std::chrono::nanoseconds>(since_epoch - start_s).count();
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
      const std::string name = entry.path().filename().string();
      if (!is_own_temp_name(name)) continue;
      // O_NOFOLLOW skips links and O_NONBLOCK keeps the open from waiting on something that is not
      // a regular file.
      const int fd = ::open(entry.path().c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
      if (fd < 0) continue;
      struct stat st {};
      // Only regular files owned by this user and changed before the run started count, compared
      // to the nanosecond: a file from the same second but a later nanosecond is kept.
      const bool old_enough =
          ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
          (st.st_mtim.tv_sec < start_s.count() ||
           (st.st_mtim.tv_sec == start_s.count() && st.st_mtim.tv_nsec < start_ns));
      // A live run holds its lock until it has renamed or removed the file.
      if (old_enough && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        struct stat now {};
        // The name is checked again against the locked inode just before unlinking, so a file put
        // in its place meanwhile is not removed.
        if (::lstat(entry.path().c_str(), &now) == 0 && now.st_dev == st.st_dev &&
            now.st_ino == st.st_ino && ::unlink(entry.path().c_str()) == 0)
          ++removed;
      }
      ::close(fd);
    }
  } catch (...) {
    // Clean-up is a courtesy: a folder we cannot list changes nothing.
  }
#else
  (void)dir;
  (void)started;
#endif
  // Always 0 on Windows, where nothing is scanned.
  return removed;
}

FolderHandle::FolderHandle(const std::filesystem::path& dir) noexcept {
#ifndef _WIN32
  // The folder is held open so that later checks and removals refer to the folder as it was when
  // the file was made.
  fd_ = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
#else
  (void)dir;
#endif
}

FolderHandle::~FolderHandle() {
  if (fd_ >= 0) ::close(fd_);
}

FolderHandle::FolderHandle(FolderHandle&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

FolderHandle& FolderHandle::operator=(FolderHandle&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

TempFile::TempFile(std::filesystem::path p, int fd)
    : path(p), writer(std::move(p), fd), guard_(fd, path), folder_(path.parent_path()) {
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
    // The name has the form ".<prefix><16 hex digits>.tmp", which is what is_own_temp_name
    // recognises when prefix ends in "_anonymized_" or "_log_".
    std::filesystem::path candidate = dir / ("." + std::string(prefix) + random_token() + ".tmp");
    const int fd = CL_OPEN(candidate.c_str(), open_flags(O_WRONLY | O_CREAT | O_EXCL), OWNER_ONLY);
    if (fd >= 0) return TempFile(std::move(candidate), fd);
    last_error = errno;
    // Only a name clash is retried; any other error stops at once, and after 8 clashes the
    // reported reason is EEXIST.
    if (last_error != EEXIST) break;
  }
  fail("Tijdelijk bestand kan niet worden aangemaakt in map", dir, last_error);
}

void TempFile::check_in_place() const {
#ifndef _WIN32
  struct stat st {};
  // The folder first: a moved folder takes the file along, and the file
  // would then seem to have gone.
  if (folder_.fd() >= 0) {
    struct stat opened {};
    const std::filesystem::path dir = path.parent_path();
    // The folder as opened is compared by device and inode with whatever the path names now, so a
    // folder that was renamed or swapped is reported as moved.
    if (::fstat(folder_.fd(), &opened) != 0 || ::stat(dir.c_str(), &st) != 0 ||
        st.st_dev != opened.st_dev || st.st_ino != opened.st_ino) {
      throw io::FileSystemError("Map is tijdens het anonimiseren verplaatst of verwijderd: " +
                                dir.string());
    }
  }
  if (::lstat(path.c_str(), &st) != 0) fail("Tijdelijk bestand is verdwenen", path, errno);
  // lstat does not follow links, so a link put under the name fails the regular-file test, and a
  // different file fails the device and inode test.
  if (!S_ISREG(st.st_mode) || static_cast<std::uint64_t>(st.st_dev) != device_ ||
      static_cast<std::uint64_t>(st.st_ino) != inode_) {
    fail("Tijdelijk bestand is tijdens het anonimiseren vervangen", path, EEXIST);
  }
#endif
}

void TempFile::remove() const noexcept {
#ifndef _WIN32
  if (folder_.fd() >= 0) {
    // Like removing by path: a link planted under the name goes, not what
    // it points to.
    ::unlinkat(folder_.fd(), path.filename().c_str(), 0);
    return;
  }
#endif
  remove_quietly(path);
}

FileWriter::FileWriter(const std::filesystem::path& path) : path_(path) {
  // O_TRUNC without O_CREAT: the file must already exist, and its content is discarded.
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
    // Each write call takes at most 2^30 bytes, so a 3 GiB buffer needs at least three calls;
    // partial writes are resumed by the loop and EINTR is retried.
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
  // The descriptor is marked closed before the sync, so after a failure the writer counts as
  // closed and a second close() returns at once.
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
  // The error value goes through reason(), so a full disk is reported in Dutch.
  if (ec) fail("Bestand kan niet worden hernoemd naar", to, ec.value());
}

std::string path_utf8(const std::filesystem::path& path) {
  // u8string gives UTF-8 on every platform, and its bytes are copied into a plain std::string
  // unchanged.
  const std::u8string s = path.u8string();
  return {reinterpret_cast<const char*>(s.data()), s.size()};
}

void remove_quietly(const std::filesystem::path& path) noexcept {
  std::error_code ec;
  std::filesystem::remove(path, ec);
}

}  // namespace app
