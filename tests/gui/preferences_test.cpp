// The preferences file: where it lies on each system, its exact layout, what
// a load makes of odd files, the rewrite that drops "whitelist_path", the
// move from the place earlier versions used, and a failing save.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "gui/preferences.h"
#include "gui_fixture.h"

namespace {

using gui_test::GuiTest;
using gui_test::TempDir;

// Reads the whole file as raw bytes so the layout checks compare exact characters, newlines
// included.
std::string read_file(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Writes raw content wherever the preferences path points for the current environment. The parent
// folders are created first because the fixture only sets XDG_CONFIG_HOME and does not make that
// folder.
void write_prefs(const std::string& content) {
  const auto p = gui::preferences_path();
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << content;
}

using Preferences = GuiTest;

// Calls the pure path function with explicit LOCALAPPDATA, XDG_CONFIG_HOME and home values instead
// of the environment, so both styles can be checked on any system. The rows show that Windows
// style prefers LOCALAPPDATA and falls back to home/AppData/Local, never looking at
// XDG_CONFIG_HOME, while Xdg style ignores LOCALAPPDATA and takes XDG_CONFIG_HOME only when it is
// set, non-empty and absolute. For example "cfg" is relative, so the base becomes home/.config.
TEST(PreferencesPath, WindowsKeepsLocalAppDataAndOtherSystemsUseXdg) {
  using gui::PathStyle;
  const std::filesystem::path home = "/home/anna";
  const std::filesystem::path tail =
      std::filesystem::path("CorvanLind") / "RezizirareruViru" / "preferences.json";
  struct Row {
    const char* name;
    PathStyle style;
    std::optional<std::string> local, xdg;
    std::filesystem::path base;
  };
  const Row rows[] = {
      {"windows: LOCALAPPDATA", PathStyle::Windows, "C:/Users/anna/AppData/Local", "/x",
       "C:/Users/anna/AppData/Local"},
      {"windows: home fallback", PathStyle::Windows, std::nullopt, "/x",
       home / "AppData" / "Local"},
      {"xdg: XDG_CONFIG_HOME", PathStyle::Xdg, "/ignored", "/srv/cfg", "/srv/cfg"},
      {"xdg: unset", PathStyle::Xdg, "/ignored", std::nullopt, home / ".config"},
      {"xdg: empty", PathStyle::Xdg, std::nullopt, "", home / ".config"},
      {"xdg: relative is ignored", PathStyle::Xdg, std::nullopt, "cfg", home / ".config"},
  };
  // The row name is streamed into the failure message so a failing row can be told apart from the
  // others.
  for (const Row& r : rows) {
    EXPECT_EQ(gui::preferences_path_for(r.style, {r.local, r.xdg, home}), r.base / tail) << r.name;
  }
}

// With the fixture's variables, the new file sits below tmp/config and the legacy one below
// tmp/local. Unsetting both and pointing HOME into tmp then shows this system's fallbacks:
// home/.config for the new place and home/AppData/Local for the old one.
TEST_F(Preferences, ThisSystemUsesTheConfigFolder) {
  const auto tail = std::filesystem::path("CorvanLind") / "RezizirareruViru" / "preferences.json";
  EXPECT_EQ(gui::preferences_path(), tmp.path() / "config" / tail);
  EXPECT_EQ(gui::legacy_preferences_path(), tmp.path() / "local" / tail);
  // These guards are destroyed at the end of the test before the fixture's own guards, so the
  // fixture's values come back first and then the values from before the test.
  gui_test::ScopedEnv no_xdg("XDG_CONFIG_HOME", std::nullopt);
  gui_test::ScopedEnv no_local("LOCALAPPDATA", std::nullopt);
  gui_test::ScopedEnv home("HOME", (tmp.path() / "home").string());
  EXPECT_EQ(gui::preferences_path(), tmp.path() / "home" / ".config" / tail);
  EXPECT_EQ(gui::legacy_preferences_path(), tmp.path() / "home" / "AppData" / "Local" / tail);
}

TEST_F(Preferences, SavedLayout) {
  struct Row {
    const char* name;
    std::set<std::string> keys;
    std::optional<std::filesystem::path> folder;
    const char* text;
  };
  const Row rows[] = {
      {"empty set: three lines", {}, std::nullopt, "{\n  \"disabled_groups\": []\n}"},
      {"sorted by code point",
       {"urls", "dates", "names"},
       std::nullopt,
       "{\n  \"disabled_groups\": [\n    \"dates\",\n    \"names\",\n    \"urls\"\n  ]\n}"},
      {"non-ASCII escaped",
       {"caf\u00e9"},
       std::nullopt,
       "{\n  \"disabled_groups\": [\n    \"caf\\u00e9\"\n  ]\n}"},
      {"folder after the groups, escaped",
       {"urls"},
       std::filesystem::path(u8"/data/Zorg \u00e9\"x\""),
       "{\n  \"disabled_groups\": [\n    \"urls\"\n  ],\n  \"last_folder\": "
       "\"/data/Zorg \\u00e9\\\"x\\\"\"\n}"},
      {"empty folder left out", {}, std::filesystem::path(), "{\n  \"disabled_groups\": []\n}"},
      {"folder that is not UTF-8 left out",
       {},
       std::filesystem::path("/data/\xFF"),
       "{\n  \"disabled_groups\": []\n}"},
  };
  for (const auto& r : rows) {
    gui::save_preferences(r.keys, r.folder);
    EXPECT_EQ(read_file(gui::preferences_path()), r.text) << r.name;
  }
}

// A missing file, a top-level value that is not an object, truncated JSON, a leading UTF-8 byte
// order mark and invalid UTF-8 all load as default Preferences. The byte order mark row is
// rejected even though the rest of it is a valid file.
TEST_F(Preferences, LoadOfOddFilesGivesEmptyPreferences) {
  struct Row {
    const char* name;
    const char* content;
  };
  const Row rows[] = {
      {"array", "[]"},
      {"number", "42"},
      {"string", "\"dates\""},
      {"broken", "{\"disabled_groups\": ["},
      {"bom", "\xEF\xBB\xBF{\"disabled_groups\": [\"urls\"]}"},
      {"bad utf-8", "{\"disabled_groups\": [\"\xFF\"]}"},
  };
  EXPECT_EQ(gui::load_preferences(), gui::Preferences{}) << "no file";
  for (const auto& r : rows) {
    write_prefs(r.content);
    EXPECT_EQ(gui::load_preferences(), gui::Preferences{}) << r.name;
  }
}

TEST_F(Preferences, LoadTakesOnlyStringEntriesOfAnArrayAndAStringFolder) {
  write_prefs("{\"disabled_groups\": \"dates\", \"last_folder\": 3}");
  EXPECT_EQ(gui::load_preferences(), gui::Preferences{});
  write_prefs(
      "{\"disabled_groups\": [\"urls\", 3, null, \"dates\", \"urls\"], \"other\": 1, "
      "\"last_folder\": \"/data/Zorg \\u00e9\"}");
  const gui::Preferences loaded = gui::load_preferences();
  EXPECT_EQ(loaded.disabled_groups, (std::vector<std::string>{"urls", "dates", "urls"}));
  EXPECT_EQ(loaded.last_folder, std::filesystem::path(u8"/data/Zorg \u00e9"));
  write_prefs("{\"last_folder\": \"\"}");
  EXPECT_EQ(gui::load_preferences(), gui::Preferences{}) << "an empty folder is none";
}

// The load returns groups in file order (urls, dates) but rewrites the file in the saved layout.
// The groups become sorted (dates, urls), whitelist_path is gone and last_folder is kept.
TEST_F(Preferences, WhitelistPathMakesTheLoadRewriteTheFile) {
  write_prefs(
      "{\"disabled_groups\": [\"urls\", \"dates\"], \"whitelist_path\": \"C:/x.txt\", "
      "\"last_folder\": \"/data\"}");
  EXPECT_EQ(gui::load_preferences().disabled_groups, (std::vector<std::string>{"urls", "dates"}));
  EXPECT_EQ(read_file(gui::preferences_path()),
            "{\n  \"disabled_groups\": [\n    \"dates\",\n    \"urls\"\n  ],\n  \"last_folder\": "
            "\"/data\"\n}");
}

// Unlike whitelist_path, an unknown member such as "theme" does not start a rewrite, so the file
// stays byte for byte the same.
TEST_F(Preferences, OtherMembersLeaveTheFileUntouched) {
  const std::string content = "{\"disabled_groups\": [\"urls\"], \"theme\": \"dark\"}";
  write_prefs(content);
  EXPECT_EQ(gui::load_preferences().disabled_groups, std::vector<std::string>{"urls"});
  EXPECT_EQ(read_file(gui::preferences_path()), content);
}

// Removing write permission from the folder makes any new file there fail, so the second save must
// throw. Permissions are restored before the checks and before TempDir cleanup, because TempDir
// only resets the permissions of its own root folder. The old groups must survive, and the folder
// must hold nothing but preferences.json.
TEST_F(Preferences, FailedSaveKeepsTheOldFileAndLeavesNoTemporary) {
  if (geteuid() == 0) GTEST_SKIP() << "root ignores folder permissions";
  // The first save puts a known file in place.
  gui::save_preferences({"urls"});
  const auto folder = gui::preferences_path().parent_path();
  std::filesystem::permissions(
      folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  EXPECT_THROW(gui::save_preferences({"dates"}), std::filesystem::filesystem_error);
  std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
  EXPECT_EQ(gui::load_preferences().disabled_groups, std::vector<std::string>{"urls"});
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    EXPECT_EQ(entry.path().filename(), "preferences.json");
  }
}

TEST_F(Preferences, SaveFailsWhenTheFolderCannotBeCreated) {
  // A file where the "CorvanLind" folder should be.
  std::filesystem::create_directories(tmp.path() / "config");
  std::ofstream(tmp.path() / "config" / "CorvanLind") << "x";
  // create_directories cannot pass through a regular file, so the save throws and nothing is
  // written.
  EXPECT_THROW(gui::save_preferences({"urls"}), std::filesystem::filesystem_error);
  EXPECT_EQ(gui::load_preferences(), gui::Preferences{});
}

}  // namespace

namespace {

// This reopens the same unnamed namespace, so the Preferences alias above still applies.
TEST_F(Preferences, FailedRenameRemovesTheTemporaryFile) {
  // A non-empty folder named like the file: the final rename fails.
  const auto target = gui::preferences_path();
  std::filesystem::create_directories(target / "keep");
  // After the throw, the only entry beside the target may be the blocking folder itself, so any
  // temporary the save wrote must have been removed.
  EXPECT_THROW(gui::save_preferences({"urls"}), std::filesystem::filesystem_error);
  for (const auto& entry : std::filesystem::directory_iterator(target.parent_path())) {
    EXPECT_EQ(entry.path().filename(), "preferences.json");
  }
}

}  // namespace

// Earlier versions kept the file at the Windows place on every system.
namespace {

// Like write_prefs, but for any path, here the legacy place.
void write_at(const std::filesystem::path& p, const std::string& content) {
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << content;
}

// Each row starts with only an old file. The first load returns the old groups in file order,
// writes the new file in the saved layout and deletes the old file. A fresh old file holding
// "names" is then ignored: the second load reads the new file, whose groups are sorted (urls,
// dates becomes dates, urls). Both files are removed so the next row starts empty.
TEST_F(Preferences, FileAtTheOldPlaceIsMovedOnce) {
  struct Row {
    const char* name;
    bool through_home;  // LOCALAPPDATA unset: the old place lay below the home folder
    const char* old_content;
    std::vector<std::string> groups;
    const char* new_text;
  };
  const Row rows[] = {
      {"below LOCALAPPDATA",
       false,
       "{\"disabled_groups\": [\"urls\", \"dates\"]}",
       {"urls", "dates"},
       "{\n  \"disabled_groups\": [\n    \"dates\",\n    \"urls\"\n  ]\n}"},
      {"below the home folder",
       true,
       "{\"disabled_groups\": [\"ages\"]}",
       {"ages"},
       "{\n  \"disabled_groups\": [\n    \"ages\"\n  ]\n}"},
      {"whitelist path dropped on the way",
       false,
       "{\"disabled_groups\": [], \"whitelist_path\": \"C:/x.txt\"}",
       {},
       "{\n  \"disabled_groups\": []\n}"},
  };
  for (const Row& r : rows) {
    TempDir home;
    // The optional guards apply only to rows that need them, and they are destroyed at the end of
    // each iteration, restoring LOCALAPPDATA and HOME.
    std::optional<gui_test::ScopedEnv> no_local, home_env;
    if (r.through_home) {
      no_local.emplace("LOCALAPPDATA", std::nullopt);
      home_env.emplace("HOME", home.path().string());
    }
    // The result is dereferenced without a check, since every row keeps either LOCALAPPDATA or
    // HOME set.
    const auto old_path = *gui::legacy_preferences_path();
    write_at(old_path, r.old_content);
    EXPECT_EQ(gui::load_preferences().disabled_groups, r.groups) << r.name;
    EXPECT_EQ(read_file(gui::preferences_path()), r.new_text) << r.name;
    EXPECT_FALSE(std::filesystem::exists(old_path)) << r.name;
    // From now on only the new place counts.
    write_at(old_path, "{\"disabled_groups\": [\"names\"]}");
    std::vector<std::string> sorted = r.groups;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(gui::load_preferences().disabled_groups, sorted) << r.name;
    std::filesystem::remove(gui::preferences_path());
    std::filesystem::remove(old_path);
  }
}

// While a file blocks the new folder, the load still returns the old groups without throwing and
// keeps the old file. Once the block is removed, the next load completes the move.
TEST_F(Preferences, FailedMoveKeepsTheOldFileAndTriesAgain) {
  const auto old_path = *gui::legacy_preferences_path();
  write_at(old_path, "{\"disabled_groups\": [\"urls\"]}");
  // A file where the new "CorvanLind" folder should be.
  write_at(tmp.path() / "config" / "CorvanLind", "x");
  EXPECT_EQ(gui::load_preferences().disabled_groups, std::vector<std::string>{"urls"});
  EXPECT_TRUE(std::filesystem::exists(old_path));
  std::filesystem::remove(tmp.path() / "config" / "CorvanLind");
  EXPECT_EQ(gui::load_preferences().disabled_groups, std::vector<std::string>{"urls"});
  EXPECT_TRUE(std::filesystem::exists(gui::preferences_path()));
  EXPECT_FALSE(std::filesystem::exists(old_path));
}

// A truncated old file gives defaults and is neither moved nor deleted, and no new file appears.
TEST_F(Preferences, UnreadableOldFileIsLeftAlone) {
  const auto old_path = *gui::legacy_preferences_path();
  write_at(old_path, "{\"disabled_groups\": [");
  EXPECT_EQ(gui::load_preferences(), gui::Preferences{});
  EXPECT_TRUE(std::filesystem::exists(old_path));
  EXPECT_FALSE(std::filesystem::exists(gui::preferences_path()));
}

}  // namespace
