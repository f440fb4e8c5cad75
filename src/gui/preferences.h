// What the window remembers between starts: which filter groups the user
// switched off, and the folder of the last file or folder chosen (where the
// file choosers open next time).
//
// Where the file lies, as CorvanLind/RezizirareruViru/preferences.json below
//  - on Windows: LOCALAPPDATA, or <home>/AppData/Local when that is not set;
//  - elsewhere: XDG_CONFIG_HOME when it holds an absolute path, otherwise
//    <home>/.config.
// Earlier versions used the Windows place on every system. On other systems a
// load that finds no file at its own place reads the file at the old place
// once, writes it to the new place and then removes the old file, so that
// nobody loses their choices.
//
// The file is one JSON object {"disabled_groups": [...], "last_folder": "..."}
// ("last_folder" only when one is known), keys sorted by code point, two-space
// indent, non-ASCII as \uXXXX, platform line ends and no final line end.
// GUI thread only.
#pragma once

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace gui {

// The preferences as read. Empty (no groups, no folder) when the file is
// missing or unusable.
struct Preferences {
  // The keys in file order, repeats and unknown keys included.
  std::vector<std::string> disabled_groups;
  // Where the choosers open; nothing when no folder is remembered.
  std::optional<std::filesystem::path> last_folder;

  bool operator==(const Preferences&) const = default;
};

// The path of the file on this system; creates and tests nothing.
std::filesystem::path preferences_path();

// Reads the file; never fails (anything unreadable gives empty preferences).
// A file that still holds "whitelist_path" is rewritten without it, and a
// file found only at the old place is moved (see above); a failing rewrite
// or move is ignored and tried again at the next load.
Preferences load_preferences();

// Writes the file atomically (temporary ".preferences_<random>.tmp" in the
// same folder, then one rename). Throws std::filesystem::filesystem_error on
// any input or output failure; the earlier file is then unchanged and no
// temporary file is left. A folder whose name is not valid UTF-8 cannot be
// written as JSON text and is left out.
void save_preferences(const std::set<std::string>& disabled_groups,
                      const std::optional<std::filesystem::path>& last_folder = std::nullopt);

// Exposed for tests ----------------------------------------------------------

// The exact file text.
std::string preferences_text(
    const std::set<std::string>& disabled_groups,
    const std::optional<std::filesystem::path>& last_folder = std::nullopt);

// The two ways of placing the file, and the environment they read.
enum class PathStyle { Windows, Xdg };
struct PathEnvironment {
  std::optional<std::string> local_app_data;   // LOCALAPPDATA
  std::optional<std::string> xdg_config_home;  // XDG_CONFIG_HOME
  std::filesystem::path home;                  // the user's home folder
};
std::filesystem::path preferences_path_for(PathStyle style, const PathEnvironment& env);

// Where earlier versions kept the file on this system; nothing on Windows,
// where the place has not changed.
std::optional<std::filesystem::path> legacy_preferences_path();

}  // namespace gui
