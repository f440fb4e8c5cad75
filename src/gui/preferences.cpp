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

fs::path home_dir() {
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
    return fs::path(home);
#ifdef _WIN32
  if (const char* profile = std::getenv("USERPROFILE"); profile != nullptr)
    return fs::path(profile);
#endif
  return fs::path(".");
}

[[noreturn]] void fail(const std::string& what, const fs::path& path, int err) {
  throw fs::filesystem_error(what, path, std::error_code(err, std::generic_category()));
}

std::string random_part() {
  static constexpr char ALPHABET[] = "abcdefghijklmnopqrstuvwxyz0123456789_";
  std::random_device rd;
  std::uniform_int_distribution<int> pick(0, static_cast<int>(sizeof(ALPHABET)) - 2);
  std::string s;
  for (int i = 0; i < 10; ++i) s += ALPHABET[pick(rd)];
  return s;
}

std::FILE* open_exclusive(const fs::path& path) {
#ifdef _WIN32
  return _wfopen(path.c_str(), L"wbx");
#else
  return std::fopen(path.c_str(), "wbx");
#endif
}

}  // namespace

fs::path preferences_path() {
  fs::path base;
  if (const char* local = std::getenv("LOCALAPPDATA"); local != nullptr) {
    base = fs::path(local);
  } else {
    base = home_dir() / "AppData" / "Local";
  }
  return base / "CorvanLind" / "RezizirareruViru" / "preferences.json";
}

std::string preferences_text(const std::set<std::string>& disabled_groups) {
  nlohmann::json obj = nlohmann::json::object();
  obj["disabled_groups"] = nlohmann::json::array();
  for (const auto& key : disabled_groups)
    obj["disabled_groups"].push_back(key);  // std::set: byte order = code point order
  std::string text = obj.dump(2, ' ', /*ensure_ascii=*/true);
#ifdef _WIN32
  std::string crlf;
  for (char c : text) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  text = crlf;
#endif
  return text;
}

void save_preferences(const std::set<std::string>& disabled_groups) {
  const fs::path target = preferences_path();
  const fs::path folder = target.parent_path();
  fs::create_directories(folder);
  const std::string text = preferences_text(disabled_groups);
  fs::path tmp;
  std::FILE* file = nullptr;
  for (int attempt = 0; attempt < 100 && file == nullptr; ++attempt) {
    tmp = folder / (".preferences_" + random_part() + ".tmp");
    file = open_exclusive(tmp);
    if (file == nullptr && errno != EEXIST)
      fail("preferences: cannot create temporary file", tmp, errno);
  }
  if (file == nullptr) fail("preferences: cannot create temporary file", tmp, EEXIST);
  try {
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    const int write_err = errno;
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed)
      fail("preferences: cannot write temporary file", tmp, written ? errno : write_err);
    fs::rename(tmp, target);
  } catch (...) {
    std::error_code ignored;
    fs::remove(tmp, ignored);
    throw;
  }
}

Preferences load_preferences() {
  std::ifstream in(preferences_path(), std::ios::binary);
  if (!in) return {};
  const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in.good() && !in.eof()) return {};
  // A byte-order mark makes the text invalid JSON (the parser would skip it).
  if (content.size() >= 3 && content.compare(0, 3, "\xEF\xBB\xBF") == 0) return {};
  const nlohmann::json value = nlohmann::json::parse(content, nullptr, /*allow_exceptions=*/false);
  if (!value.is_object()) return {};  // also the parser's "discarded" value
  std::vector<std::string> groups;
  if (auto it = value.find("disabled_groups"); it != value.end() && it->is_array()) {
    for (const auto& entry : *it) {
      if (entry.is_string()) groups.push_back(entry.get<std::string>());
    }
  }
  if (value.contains("whitelist_path")) {
    try {
      save_preferences(std::set<std::string>(groups.begin(), groups.end()));
    } catch (const std::exception&) {
      // The file stays as it was and is rewritten at a later load or save.
    }
  }
  return Preferences{{"disabled_groups", groups}};
}

}  // namespace gui
