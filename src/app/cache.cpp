#include "app/cache.h"

#include <cstdlib>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "app/resources.h"
#include "io/errors.h"

namespace app {
namespace fs = std::filesystem;
namespace {

[[noreturn]] void fail(const std::string& what, const fs::path& path, const std::error_code& ec) {
  throw io::FileSystemError(what + ": " + path.string() + " (" + ec.message() + ")");
}

std::optional<fs::path> env_path(const char* name) {
#ifdef _WIN32
  const std::wstring wide(name, name + std::char_traits<char>::length(name));
  const wchar_t* value = _wgetenv(wide.c_str());
  if (value == nullptr || *value == L'\0') return std::nullopt;
  return fs::path(value);
#else
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return std::nullopt;
  return fs::path(value);
#endif
}

void create_folder(const fs::path& path) {
  std::error_code ec;
  fs::create_directories(path, ec);
  if (ec) fail("Map kan niet worden aangemaakt", path, ec);
}

void copy_tree(const fs::path& from, const fs::path& to, fs::copy_options extra = {}) {
  std::error_code ec;
  fs::copy(from, to, fs::copy_options::recursive | extra, ec);
  if (ec) fail("Kopiëren van de opzoekcache mislukt", to, ec);
}

void remove_tree_quietly(const fs::path& path) {
  std::error_code ec;
  fs::remove_all(path, ec);
}

// Removes every entry of `folder`: subfolders quietly, files strictly (a file
// that is already gone is passed over).
void empty_folder(const fs::path& folder) {
  std::error_code ec;
  std::vector<fs::directory_entry> entries;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    entries.push_back(*it);
  }
  if (ec) fail("Map kan niet worden gelezen", folder, ec);
  for (const auto& entry : entries) {
    std::error_code type_ec;
    if (entry.is_directory(type_ec) && !entry.is_symlink(type_ec)) {
      remove_tree_quietly(entry.path());
      continue;
    }
    std::error_code rm_ec;
    fs::remove(entry.path(), rm_ec);
    if (rm_ec && rm_ec != std::errc::no_such_file_or_directory) {
      fail("Bestand kan niet worden verwijderd", entry.path(), rm_ec);
    }
  }
}

// Moves every entry of `from` into `to`; throws on the first failure.
void move_entries(const fs::path& from, const fs::path& to) {
  for (const auto& entry : fs::directory_iterator(from)) {
    fs::rename(entry.path(), to / entry.path().filename());
  }
}

void write_marker(const fs::path& folder) {
  const fs::path marker = folder / SEED_MARKER_NAME;
  std::ofstream out(marker, std::ios::binary | std::ios::trunc);
  out << SEED_MARKER_TEXT;
  out.close();
  if (!out)
    fail("Markering kan niet worden geschreven", marker, std::make_error_code(std::errc::io_error));
}

// The first bytes of a file (all of a small one); empty when unreadable.
std::string head_of(const fs::path& file) {
  constexpr std::size_t HEAD = 4096;
  std::ifstream in(file, std::ios::binary);
  std::string bytes(HEAD, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(HEAD));
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return bytes;
}

// Whether every file of the shipped folder is in the per-user copy with the
// same size and the same first bytes (the cache file's header holds the
// checksum of all it holds, so a changed cache shows there).
bool copy_matches(const fs::path& bundled, const fs::path& persistent) {
  std::error_code ec;
  for (fs::recursive_directory_iterator it(bundled, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    const fs::path copy = persistent / fs::relative(it->path(), bundled, ec);
    std::error_code size_ec;
    if (fs::file_size(copy, size_ec) != it->file_size(ec) || size_ec) return false;
    if (head_of(copy) != head_of(it->path())) return false;
  }
  return !ec;
}

}  // namespace

fs::path bundled_cache_dir() { return resource_dir() / "bundled_assets" / "deduce_cache"; }

fs::path local_app_data_dir() {
  if (auto local = env_path("LOCALAPPDATA")) return *local;
  auto home = env_path("HOME");
#ifdef _WIN32
  if (!home) home = env_path("USERPROFILE");
#endif
  if (!home) {
    throw io::FileSystemError("De thuismap van de gebruiker kan niet worden bepaald.");
  }
  return *home / "AppData" / "Local";
}

fs::path persistent_cache_dir() {
  fs::path dir = local_app_data_dir() / "CorvanLind" / "RezizirareruViru" / "deduce_cache";
  create_folder(dir);
  return dir;
}

fs::path ensure_cache_seeded() {
  return ensure_cache_seeded(bundled_cache_dir(), persistent_cache_dir());
}

fs::path ensure_cache_seeded(const fs::path& bundled, const fs::path& persistent_dir) {
  // A path with a trailing separator has an empty file name; drop it.
  const fs::path persistent =
      persistent_dir.has_filename() ? persistent_dir : persistent_dir.parent_path();
  create_folder(persistent);
  std::error_code ec;
  if (!fs::exists(bundled, ec)) return persistent_dir;
  // A copy seeded by an earlier version of the program is seeded again.
  if (fs::exists(persistent / SEED_MARKER_NAME, ec) && copy_matches(bundled, persistent))
    return persistent_dir;

  fs::path tmp = persistent;
  tmp += "_tmp_seed";
  if (fs::exists(tmp, ec)) remove_tree_quietly(tmp);
  copy_tree(bundled, tmp);

  empty_folder(persistent);
  try {
    move_entries(tmp, persistent);
    remove_tree_quietly(tmp);
  } catch (const fs::filesystem_error&) {
    copy_tree(tmp, persistent, fs::copy_options::overwrite_existing);
    remove_tree_quietly(tmp);
  }

  write_marker(persistent);
  return persistent_dir;
}

}  // namespace app
