// The one thing the window remembers between starts: which filter groups the
// user switched off, in <local app data>/CorvanLind/RezizirareruViru/
// preferences.json (<local app data> is LOCALAPPDATA, or <home>/AppData/Local
// when that is not set).
//
// The file is one JSON object {"disabled_groups": [...]}, keys sorted by code
// point, two-space indent, non-ASCII as \uXXXX, platform line ends and no
// final line end. GUI thread only.
#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace gui {

// The preferences as read: empty, or the one entry "disabled_groups" holding
// the keys in file order (repeats included).
using Preferences = std::map<std::string, std::vector<std::string>>;

// The path of the file; creates and tests nothing.
std::filesystem::path preferences_path();

// Reads the file; never fails (anything unreadable gives empty preferences).
// A file that still holds "whitelist_path" is rewritten without it; a failing
// rewrite is ignored.
Preferences load_preferences();

// Writes the file atomically (temporary ".preferences_<random>.tmp" in the
// same folder, then one rename). Throws std::filesystem::filesystem_error on
// any input or output failure; the earlier file is then unchanged and no
// temporary file is left.
void save_preferences(const std::set<std::string>& disabled_groups);

// The exact file text for a set of keys (exposed for tests).
std::string preferences_text(const std::set<std::string>& disabled_groups);

}  // namespace gui
