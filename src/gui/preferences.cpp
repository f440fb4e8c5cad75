/*
 * Finds, reads and writes the window's JSON preferences file. load_preferences takes the path from
 * environment variables and moves a file found only at the older Windows-style place. It reads
 * through read_file, which turns missing or malformed content into nothing, and it rewrites files
 * that still carry "whitelist_path". save_preferences builds the exact text with preferences_text
 * and hands it to write_atomically. That writes a uniquely named temporary file beside the target,
 * renames it over the target, and removes the temporary file on any failure.
 */
#include "gui/preferences.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <random>
#include <system_error>

namespace gui {

namespace {

namespace fs = std::filesystem;

std::optional<std::string> env(const char* name) {
  if (const char* value = std::getenv(name); value != nullptr) return std::string(value);
  return std::nullopt;
}

fs::path home_dir() {
  // An empty HOME counts as unset. On Windows USERPROFILE is the fallback, and with neither set
  // the current folder is used, which makes the path relative.
  if (auto home = env("HOME"); home && !home->empty()) return fs::path(*home);
#ifdef _WIN32
  if (auto profile = env("USERPROFILE")) return fs::path(*profile);
#endif
  return fs::path(".");
}

PathEnvironment current_environment() {
  return PathEnvironment{env("LOCALAPPDATA"), env("XDG_CONFIG_HOME"), home_dir()};
}

constexpr PathStyle NATIVE_STYLE =
#ifdef _WIN32
    PathStyle::Windows;
#else
    PathStyle::Xdg;
#endif

// The bytes go through std::u8string so that they are taken as UTF-8 rather than in the narrow
// native encoding.
fs::path from_utf8(const std::string& text) {
  return fs::path(std::u8string(text.begin(), text.end()));
}

[[noreturn]] void fail(const std::string& what, const fs::path& path, int err) {
  throw fs::filesystem_error(what, path, std::error_code(err, std::generic_category()));
}

std::string random_part() {
  static constexpr char ALPHABET[] = "abcdefghijklmnopqrstuvwxyz0123456789_";
  std::random_device rd;
  // sizeof counts the terminating null, so the range 0..36 covers the 37 visible characters, and
  // ten draws give 37^10 possible names.
  std::uniform_int_distribution<int> pick(0, static_cast<int>(sizeof(ALPHABET)) - 2);
  std::string s;
  for (int i = 0; i < 10; ++i) s += ALPHABET[pick(rd)];
  return s;
}

// Mode "x" makes the open fail with EEXIST when the name already exists, so an existing file is
// never opened for writing.
std::FILE* open_exclusive(const fs::path& path) {
#ifdef _WIN32
  return _wfopen(path.c_str(), L"wbx");
#else
  return std::fopen(path.c_str(), "wbx");
#endif
}

void write_atomically(const fs::path& target, const std::string& text) {
  const fs::path folder = target.parent_path();
  fs::create_directories(folder);
  fs::path tmp;
  std::FILE* file = nullptr;
  // Up to 100 names are tried. Only a name clash (EEXIST) leads to another try; any other errno
  // throws at once.
  for (int attempt = 0; attempt < 100 && file == nullptr; ++attempt) {
    tmp = folder / (".preferences_" + random_part() + ".tmp");
    file = open_exclusive(tmp);
    if (file == nullptr && errno != EEXIST)
      fail("preferences: cannot create temporary file", tmp, errno);
  }
  // All 100 names were taken, so EEXIST is reported with the last name tried.
  if (file == nullptr) fail("preferences: cannot create temporary file", tmp, EEXIST);
  try {
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // errno is saved before fclose so that the write's cause is not overwritten. When the write
    // succeeded but closing failed, the errno from fclose is reported instead.
    const int write_err = errno;
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed)
      fail("preferences: cannot write temporary file", tmp, written ? errno : write_err);
    // The rename is the only step that touches target, so a failure before it leaves the earlier
    // file as it was.
    fs::rename(tmp, target);
  } catch (...) {
    std::error_code ignored;
    fs::remove(tmp, ignored);
    throw;
  }
}

// What one file holds; nothing when it cannot be read or is no JSON object.
struct FileContent {
  Preferences preferences;
  bool has_whitelist_path = false;
};

std::optional<FileContent> read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A stream that stopped for a reason other than reaching the end counts as unreadable.
  if (!in.good() && !in.eof()) return std::nullopt;
  // A byte-order mark makes the text invalid JSON (the parser would skip it).
  if (content.size() >= 3 && content.compare(0, 3, "\xEF\xBB\xBF") == 0) return std::nullopt;
  const nlohmann::json value = nlohmann::json::parse(content, nullptr, /*allow_exceptions=*/false);
  if (!value.is_object()) return std::nullopt;  // also the parser's "discarded" value
  FileContent out;
  // A value that is not an array is ignored, and entries that are not strings are skipped: [1,
  // "a", "a"] yields "a", "a", with the repeat kept.
  if (auto it = value.find("disabled_groups"); it != value.end() && it->is_array()) {
    for (const auto& entry : *it) {
      if (entry.is_string()) out.preferences.disabled_groups.push_back(entry.get<std::string>());
    }
  }
  // An empty string counts as no remembered folder.
  if (auto it = value.find("last_folder"); it != value.end() && it->is_string()) {
    if (const auto& folder = it->get_ref<const std::string&>(); !folder.empty())
      out.preferences.last_folder = from_utf8(folder);
  }
  // Only the key's presence is recorded; its value is never read. The save that follows writes the
  // file without the key.
  out.has_whitelist_path = value.contains("whitelist_path");
  return out;
}

// Converting to std::set sorts the keys and drops repeats before writing.
void save(const Preferences& preferences) {
  save_preferences(
      std::set<std::string>(preferences.disabled_groups.begin(), preferences.disabled_groups.end()),
      preferences.last_folder);
}

}  // namespace

fs::path preferences_path_for(PathStyle style, const PathEnvironment& environment) {
  fs::path base;
  if (style == PathStyle::Windows) {
    base = environment.local_app_data ? fs::path(*environment.local_app_data)
                                      : environment.home / "AppData" / "Local";
  } else {
    // A relative XDG_CONFIG_HOME is not valid and is ignored.
    const auto& xdg = environment.xdg_config_home;
    // Example: Xdg style with XDG_CONFIG_HOME set to the relative "cfg" and home /home/a gives a
    // base of /home/a/.config.
    base = xdg && fs::path(*xdg).is_absolute() ? fs::path(*xdg) : environment.home / ".config";
  }
  return base / "CorvanLind" / "RezizirareruViru" / "preferences.json";
}

fs::path preferences_path() { return preferences_path_for(NATIVE_STYLE, current_environment()); }

std::optional<fs::path> legacy_preferences_path() {
  // if constexpr compiles only one branch. On Windows the old and new places coincide, so there is
  // nothing to migrate.
  if constexpr (NATIVE_STYLE == PathStyle::Windows) {
    return std::nullopt;
  } else {
    return preferences_path_for(PathStyle::Windows, current_environment());
  }
}

std::string preferences_text(const std::set<std::string>& disabled_groups,
                             const std::optional<fs::path>& last_folder) {
  nlohmann::json obj = nlohmann::json::object();
  obj["disabled_groups"] = nlohmann::json::array();
  for (const auto& key : disabled_groups)
    obj["disabled_groups"].push_back(key);  // std::set: byte order = code point order
  std::string text;
  try {
    if (last_folder && !last_folder->empty()) {
      // u8string yields the path's UTF-8 bytes, which are copied byte for byte into the
      // std::string the JSON value takes.
      const std::u8string folder = last_folder->u8string();
      obj["last_folder"] = std::string(folder.begin(), folder.end());
    }
    text = obj.dump(2, ' ', /*ensure_ascii=*/true);
  } catch (const nlohmann::json::type_error&) {
    // Not valid UTF-8: the folder is not remembered.
    obj.erase("last_folder");
    text = obj.dump(2, ' ', /*ensure_ascii=*/true);
  }
#ifdef _WIN32
  // Each LF becomes CRLF. dump writes no final line end, so none is added here.
  std::string crlf;
  for (char c : text) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  text = crlf;
#endif
  return text;
}

void save_preferences(const std::set<std::string>& disabled_groups,
                      const std::optional<fs::path>& last_folder) {
  write_atomically(preferences_path(), preferences_text(disabled_groups, last_folder));
}

Preferences load_preferences() {
  const fs::path path = preferences_path();
  std::error_code ec;
  const bool present = fs::exists(path, ec) || ec;  // an unclear answer counts as present
  // The old place is looked at only when the new file is surely absent. An unreadable old file
  // gives empty preferences and is left where it is.
  if (const auto legacy = legacy_preferences_path(); !present && legacy) {
    // Moved from the old place: written here first, removed there only after.
    const auto old = read_file(*legacy);
    if (!old) return {};
    try {
      // save writes from the parsed preferences, so "whitelist_path" and unknown keys from the old
      // file are not carried over. The old file is removed only after that save has succeeded.
      save(old->preferences);
      std::error_code ignored;
      fs::remove(*legacy, ignored);
    } catch (const std::exception&) {
      // Both files stay as they were; the move is tried again at the next load.
    }
    return old->preferences;
  }
  const auto content = read_file(path);
  if (!content) return {};
  // The rewrite drops the key, so it happens once. A failed save leaves the key in the file, and
  // the rewrite is tried again at the next load.
  if (content->has_whitelist_path) {
    try {
      save(content->preferences);
    } catch (const std::exception&) {
      // The file stays as it was and is rewritten at a later load or save.
    }
  }
  return content->preferences;
}

}  // namespace gui
