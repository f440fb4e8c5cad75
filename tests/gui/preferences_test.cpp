// The preferences file: its exact layout, what a load makes of odd files,
// the rewrite that drops "whitelist_path", and a failing save.
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "gui/preferences.h"
#include "gui_fixture.h"

namespace {

using gui_test::GuiTest;

std::string read_file(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_prefs(const std::string& content) {
  const auto p = gui::preferences_path();
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << content;
}

using Preferences = GuiTest;

TEST_F(Preferences, PathLiesBelowLocalAppData) {
  EXPECT_EQ(gui::preferences_path(),
            tmp.path() / "local" / "CorvanLind" / "RezizirareruViru" / "preferences.json");
}

TEST_F(Preferences, SavedLayout) {
  struct Row {
    const char* name;
    std::set<std::string> keys;
    const char* text;
  };
  const Row rows[] = {
      {"empty set: three lines", {}, "{\n  \"disabled_groups\": []\n}"},
      {"sorted by code point",
       {"urls", "dates", "names"},
       "{\n  \"disabled_groups\": [\n    \"dates\",\n    \"names\",\n    \"urls\"\n  ]\n}"},
      {"non-ASCII escaped",
       {"caf\u00e9"},
       "{\n  \"disabled_groups\": [\n    \"caf\\u00e9\"\n  ]\n}"},
  };
  for (const auto& r : rows) {
    gui::save_preferences(r.keys);
    EXPECT_EQ(read_file(gui::preferences_path()), r.text) << r.name;
  }
}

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
  EXPECT_TRUE(gui::load_preferences().empty()) << "no file";
  for (const auto& r : rows) {
    write_prefs(r.content);
    EXPECT_TRUE(gui::load_preferences().empty()) << r.name;
  }
}

TEST_F(Preferences, LoadTakesOnlyStringEntriesOfAnArray) {
  write_prefs("{\"disabled_groups\": \"dates\"}");
  EXPECT_EQ(gui::load_preferences().at("disabled_groups"), std::vector<std::string>{});
  write_prefs("{\"disabled_groups\": [\"urls\", 3, null, \"dates\", \"urls\"], \"other\": 1}");
  EXPECT_EQ(gui::load_preferences().at("disabled_groups"),
            (std::vector<std::string>{"urls", "dates", "urls"}));
}

TEST_F(Preferences, WhitelistPathMakesTheLoadRewriteTheFile) {
  write_prefs("{\"disabled_groups\": [\"urls\", \"dates\"], \"whitelist_path\": \"C:/x.txt\"}");
  EXPECT_EQ(gui::load_preferences().at("disabled_groups"),
            (std::vector<std::string>{"urls", "dates"}));
  EXPECT_EQ(read_file(gui::preferences_path()),
            "{\n  \"disabled_groups\": [\n    \"dates\",\n    \"urls\"\n  ]\n}");
}

TEST_F(Preferences, OtherMembersLeaveTheFileUntouched) {
  const std::string content = "{\"disabled_groups\": [\"urls\"], \"theme\": \"dark\"}";
  write_prefs(content);
  EXPECT_EQ(gui::load_preferences().at("disabled_groups"), std::vector<std::string>{"urls"});
  EXPECT_EQ(read_file(gui::preferences_path()), content);
}

TEST_F(Preferences, FailedSaveKeepsTheOldFileAndLeavesNoTemporary) {
  if (geteuid() == 0) GTEST_SKIP() << "root ignores folder permissions";
  gui::save_preferences({"urls"});
  const auto folder = gui::preferences_path().parent_path();
  std::filesystem::permissions(
      folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  EXPECT_THROW(gui::save_preferences({"dates"}), std::filesystem::filesystem_error);
  std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
  EXPECT_EQ(gui::load_preferences().at("disabled_groups"), std::vector<std::string>{"urls"});
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    EXPECT_EQ(entry.path().filename(), "preferences.json");
  }
}

TEST_F(Preferences, SaveFailsWhenTheFolderCannotBeCreated) {
  // A file where the "CorvanLind" folder should be.
  std::filesystem::create_directories(tmp.path() / "local");
  std::ofstream(tmp.path() / "local" / "CorvanLind") << "x";
  EXPECT_THROW(gui::save_preferences({"urls"}), std::filesystem::filesystem_error);
  EXPECT_TRUE(gui::load_preferences().empty());
}

}  // namespace

namespace {

TEST_F(Preferences, FailedRenameRemovesTheTemporaryFile) {
  // A non-empty folder named like the file: the final rename fails.
  const auto target = gui::preferences_path();
  std::filesystem::create_directories(target / "keep");
  EXPECT_THROW(gui::save_preferences({"urls"}), std::filesystem::filesystem_error);
  for (const auto& entry : std::filesystem::directory_iterator(target.parent_path())) {
    EXPECT_EQ(entry.path().filename(), "preferences.json");
  }
}

}  // namespace
