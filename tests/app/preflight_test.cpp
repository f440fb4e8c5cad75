/*
 * Tests the checks run before processing. validate_run_paths returns one labelled message per
 * problem, in this order: input file, output folder, log folder, then each list in the order
 * given; an empty result means the run may start. check_readable_txt tests the .txt extension,
 * without regard to case, before existence and readability. check_writable_directory proves a
 * folder is writable by creating and removing a probe file, and its remover can be replaced.
 * Permission tests skip under root, whose access is not denied.
 */
#include "app/preflight.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "temp_dir.h"

namespace {

using app::validate_run_paths;
using app_test::TempDir;
using Strings = std::vector<std::string>;

// An effective user id of 0 means file permissions are not enforced.
bool running_as_root() { return ::geteuid() == 0; }

// The unset third path, the log folder, adds no message of its own.
TEST(ValidateRunPaths, NothingChosenGivesExactlyTwoMessages) {
  EXPECT_EQ(validate_run_paths(std::nullopt, std::nullopt, std::nullopt, {}),
            (Strings{"Invoerbestand: selecteer een bestand.",
                     "Uitvoermap: selecteer een bestaande map."}));
}

// The output folder doubles as log folder; an empty listing afterwards shows the writability probe
// was removed.
TEST(ValidateRunPaths, AllPathsFineGivesNoMessageAndLeavesNoProbe) {
  TempDir dir;
  app_test::write_file(dir / "in.TXT", "x");
  app_test::write_file(dir / "lists/pat.txt", "Jan");
  std::filesystem::create_directories(dir / "out");
  const auto messages = validate_run_paths(
      dir / "in.TXT", dir / "out", dir / "out",
      {{app::LABEL_PATIENTS, dir / "lists/pat.txt"}, {app::LABEL_WHITELIST, std::nullopt}});
  EXPECT_TRUE(messages.empty());
  EXPECT_TRUE(app_test::list_dir(dir / "out").empty());
}

TEST(ValidateRunPaths, AllProblemsInOrder) {
  TempDir dir;
  std::filesystem::create_directories(dir / "map.txt");
  // A folder named map.txt fails as not being a file; the empty path and the unset whitelist are
  // optional and add nothing.
  const auto messages = validate_run_paths(dir / "map.txt", dir / "nope", dir / "also-nope",
                                           {{app::LABEL_PATIENTS, dir / "weg.txt"},
                                            {app::LABEL_EMPLOYEES, dir / "lijst.csv"},
                                            {app::LABEL_LOCATIONS, std::filesystem::path()},
                                            {app::LABEL_WHITELIST, std::nullopt}});
  EXPECT_EQ(messages, (Strings{"Invoerbestand: bestand bestaat niet of is geen bestand.",
                               "Uitvoermap: selecteer een bestaande map.",
                               "Logmap: selecteer een bestaande map.",
                               "Patiëntenlijst: bestand bestaat niet of is geen bestand.",
                               "Medewerkerslijst: alleen .txt-bestanden worden ondersteund."}));
}

TEST(CheckReadableTxt, Cases) {
  TempDir dir;
  app_test::write_file(dir / "ok.Txt", "x");
  struct Case {
    const char* name;
    std::filesystem::path path;
    bool required;
    Strings expected;
  };
  // A required path that is both missing and not .txt reports only the extension problem.
  const std::vector<Case> cases = {
      {"empty optional passes", "", false, {}},
      {"empty required", "", true, {"L: selecteer een bestand."}},
      {"extension checked before existence",
       dir / "missing.csv",
       true,
       {"L: alleen .txt-bestanden worden ondersteund."}},
      {"missing file", dir / "missing.txt", false, {"L: bestand bestaat niet of is geen bestand."}},
      {"capital extension passes", dir / "ok.Txt", true, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(app::detail::check_readable_txt(c.path, "L", c.required), c.expected) << c.name;
}

TEST(CheckReadableTxt, UnreadableFile) {
  if (running_as_root()) GTEST_SKIP() << "root reads every file";
  TempDir dir;
  app_test::write_file(dir / "secret.txt", "x");
  // With no permission bits the file exists but cannot be opened.
  std::filesystem::permissions(dir / "secret.txt", std::filesystem::perms::none);
  EXPECT_EQ(app::detail::check_readable_txt(dir / "secret.txt", "L"),
            Strings{"L: bestand kan niet worden gelezen."});
}

TEST(CheckWritableDirectory, ReadOnlyFolder) {
  if (running_as_root()) GTEST_SKIP() << "root writes into every folder";
  TempDir dir;
  std::filesystem::create_directories(dir / "ro");
  std::filesystem::permissions(
      dir / "ro", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  EXPECT_EQ(app::detail::check_writable_directory(dir / "ro", "Uitvoermap"),
            Strings{"Uitvoermap: map is niet beschrijfbaar."});
  // The failed probe leaves nothing behind.
  EXPECT_TRUE(app_test::list_dir(dir / "ro").empty());
}

TEST(CheckWritableDirectory, ProbeThatCannotBeRemovedStopsTheRun) {
  TempDir dir;
  std::filesystem::path probe;
  // The third argument replaces the probe remover; returning false makes the check report the
  // probe, and the lambda records its path.
  const auto messages = app::detail::check_writable_directory(
      dir.path(), "Logmap", [&probe](const std::filesystem::path& p) {
        probe = p;
        return false;
      });
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_TRUE(messages[0].starts_with("Logmap: testbestand")) << messages[0];
  EXPECT_TRUE(probe.filename().string().starts_with(".cl_write_check_"));
  EXPECT_EQ(probe.extension(), "");
}

TEST(CheckWritableDirectory, FileInsteadOfFolder) {
  TempDir dir;
  app_test::write_file(dir / "file", "x");
  // A regular file gets the same message as a missing folder.
  EXPECT_EQ(app::detail::check_writable_directory(dir / "file", "Uitvoermap"),
            Strings{"Uitvoermap: selecteer een bestaande map."});
}

}  // namespace
