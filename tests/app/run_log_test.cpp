/*
 * Tests the run log. format_run_log turns RunLogValues into fixed lines, escaping control
 * characters in names and messages, rounding the duration and splitting replacements into library
 * and extra-list totals. sanitize_error_message keeps the first line of an error, cuts it to 300
 * characters and replaces known paths from the Settings with placeholders. write_log_atomically
 * writes through a temporary file and renames it over the log, leaving the old log and no
 * temporary file when a step fails. TempFile is owner-only and detects a swapped path.
 */
#include "app/run_log.h"

#include <gtest/gtest.h>

#include "io/errors.h"
#include "temp_dir.h"

namespace {

using app::ErrorInfo;
using app::RunLogValues;
using app::Settings;
using namespace app::detail;
using app_test::TempDir;

// Library tags add up to 4+2+1+1 = 8, and tags starting with "extra " add up to 3+5 = 8, giving
// the 16 in the expected log.
RunLogValues sample_values() {
  RunLogValues v;
  v.status = "Geslaagd";
  v.started_at = {2024, 5, 17, 14, 3, 9, 999999};
  v.duration_seconds = 12.25;
  v.input_file = "/data/in/notes.TXT";
  v.input_bytes = 1234567;
  v.processed_bytes = 1234567;
  v.output_file = "notes_anonymized_2024_05_17_H14_M03_S09_999999.txt";
  v.active_filters = {"Namen (persoon)", "Datums"};
  v.disabled_filters = {"Leeftijden"};
  v.whitelist_used = true;
  v.extra_lists_used = {"Locatielijst", "Patiëntenlijst"};
  for (const auto& [tag, n] :
       std::vector<std::pair<std::u32string, std::size_t>>{{U"persoon", 4},
                                                           {U"datum", 2},
                                                           {U"extra persoon", 3},
                                                           {U"locatie", 1},
                                                           {U"extra locatie", 5},
                                                           {U"URL", 1}})
    v.stats.add(tag, n);
  return v;
}

TEST(FormatRunLog, SuccessLogLineByLine) {
  // Only the input's file name is shown; 12.25 seconds rounds to 12.2; per-type lines are sorted
  // by code point, so URL comes before the lower-case tags.
  EXPECT_EQ(format_run_log(sample_values()),
            "Anonymisatie-run\n"
            "Status: Geslaagd\n"
            "Starttijd: 2024-05-17T14:03:09\n"
            "Duur seconden: 12.2\n"
            "Invoerbestand: notes.TXT\n"
            "Invoergrootte bytes: 1234567\n"
            "Verwerkte invoerbytes: 1234567\n"
            "Uitvoerbestand: notes_anonymized_2024_05_17_H14_M03_S09_999999.txt\n"
            "Whitelist gebruikt: Ja\n"
            "Extra lijsten gebruikt: Locatielijst, Patiëntenlijst\n"
            "Actieve filtergroepen:\n"
            "  - Namen (persoon)\n"
            "  - Datums\n"
            "Uitgeschakelde filtergroepen:\n"
            "  - Leeftijden\n"
            "Deduce-vervangingen: 8\n"
            "Extra-lijstvervangingen: 8\n"
            "Totaal vervangingen: 16\n"
            "Vervangingen per type:\n"
            "  URL: 1\n"
            "  datum: 2\n"
            "  extra locatie: 5\n"
            "  extra persoon: 3\n"
            "  locatie: 1\n"
            "  persoon: 4\n");
}

TEST(FormatRunLog, EmptyValuesAndErrorLines) {
  RunLogValues v;
  v.status = "Geannuleerd";
  v.input_file = "in.txt";
  v.output_file = "";
  v.error = ErrorInfo{"ProcessingCancelled", "Anonimiseren is geannuleerd."};
  // Settings are present, so the message passes through sanitizing, which leaves it whole here.
  v.settings = Settings{};
  const std::string log = format_run_log(v);
  EXPECT_NE(log.find("Uitvoerbestand: Niet aangemaakt\n"), std::string::npos);
  EXPECT_NE(log.find("Whitelist gebruikt: Nee\nExtra lijsten gebruikt: Nee\n"), std::string::npos);
  EXPECT_NE(log.find("Actieve filtergroepen:\n  - Geen\nUitgeschakelde filtergroepen:\n  - Geen\n"),
            std::string::npos);
  // Empty statistics leave the per-type header with no lines under it, and the error lines come
  // last.
  EXPECT_TRUE(
      log.ends_with("Vervangingen per type:\n"
                    "Foutcategorie: ProcessingCancelled\n"
                    "Foutmelding: Anonimiseren is geannuleerd.\n"));
  // The log has no blank lines and uses bare line feeds.
  EXPECT_EQ(log.find("\n\n"), std::string::npos);
  EXPECT_EQ(log.find('\r'), std::string::npos);
}

TEST(FormatRunLog, ErrorWithoutSettingsKeepsRawTextCutTo300) {
  RunLogValues v = sample_values();
  v.error = ErrorInfo{"DecodeError", "/secret/path " + std::string(400, 'x')};
  const std::string log = format_run_log(v);
  // Without settings nothing is replaced and the message is only cut: the 13 characters of
  // "/secret/path " leave room for 287 x's.
  const std::string expected = "Foutmelding: /secret/path " + std::string(300 - 13, 'x') + "\n";
  EXPECT_TRUE(log.ends_with("Foutcategorie: DecodeError\n" + expected));
}

TEST(EscapeControls, Table) {
  struct Row {
    const char* name;
    const char* in;
    const char* out;
  };
  const std::vector<Row> rows = {
      {"plain name", "notities van mevrouw.txt", "notities van mevrouw.txt"},
      {"accents and symbols kept", "cliënt – €.txt", "cliënt – €.txt"},
      {"line feed", "a\nb.txt", "a\\x0Ab.txt"},
      {"carriage return and tab", "a\r\tb", "a\\x0D\\x09b"},
      {"delete and C1", "a\x7F\u0085b", "a\\x7F\\x85b"},
      {"line separator", "a\u2028b", "a\\u2028b"},
  };
  for (const Row& row : rows) EXPECT_EQ(escape_controls(row.in), row.out) << row.name;
}

// A file named to look like log lines must not forge them.
TEST(FormatRunLog, FileNamesCannotStartLinesOfTheirOwn) {
  RunLogValues v = sample_values();
  v.status = "Mislukt";
  v.input_file = "/data/in/x\nStatus: Geslaagd.txt";
  v.output_file = "x\nStatus: Geslaagd_anonymized_1.txt";
  v.error = ErrorInfo{"DecodeError", "kapot in /data/in/x\nStatus: Geslaagd.txt"};
  Settings s;
  s.input_file = v.input_file;
  v.settings = s;
  const std::string log = format_run_log(v);
  // Status is Mislukt, so any line starting with "Status: Geslaagd" would have been forged by a
  // name or message.
  EXPECT_EQ(log.find("\nStatus: Geslaagd"), std::string::npos) << log;
  // The line feed in the input name appears escaped on the Invoerbestand line.
  EXPECT_NE(log.find("Invoerbestand: x\\x0AStatus: Geslaagd.txt\n"), std::string::npos) << log;
}

TEST(FormatRunLog, DurationRoundsToNearestWithTiesToEven) {
  struct Case {
    const char* name;
    double seconds;
    const char* text;
  };
  // 0.25, 12.25 and 0.75 are exact binary ties and go to the even digit; 0.05 as a double lies
  // just above 0.05, so it rounds up to 0.1.
  for (const Case& c : {Case{"tie down", 0.25, "0.2"}, Case{"tie down larger", 12.25, "12.2"},
                        Case{"up", 1234.56, "1234.6"}, Case{"below tie", 0.05, "0.1"},
                        Case{"zero", 0.0, "0.0"}, Case{"tie up to even", 0.75, "0.8"}}) {
    EXPECT_EQ(format_log_duration(c.seconds), c.text) << c.name;
  }
}

TEST(FormatRunLog, StartTimeDropsTheFraction) {
  RunLogValues v = sample_values();
  v.started_at = {2024, 1, 2, 3, 4, 5, 999999};
  // Five seconds and 999999 microseconds still print as 05: the fraction is truncated, not
  // rounded.
  EXPECT_NE(format_run_log(v).find("Starttijd: 2024-01-02T03:04:05\n"), std::string::npos);
}

TEST(ReplacementTotals, SplitsOnTheCaseSensitiveExtraPrefix) {
  engine::RunStats stats;
  stats.add(U"persoon", 2);
  stats.add(U"extra persoon", 3);
  stats.add(U"Extra locatie", 4);  // capital E: a library tag
  stats.add(U"extralocatie", 1);   // no space: a library tag
  // Only tags starting with the exact lower-case "extra " count as extra. That gives 2+4+1 = 7
  // library replacements against 3 extra, and empty stats give zero for both.
  EXPECT_EQ(replacement_totals(stats), (std::pair<std::size_t, std::size_t>{7, 3}));
  EXPECT_EQ(replacement_totals(engine::RunStats{}), (std::pair<std::size_t, std::size_t>{0, 0}));
}

// Paths with regex characters, an empty list path and the legacy single list path check that
// matching is literal and covers every list source.
Settings sanitize_settings() {
  Settings s;
  s.input_file = "/work/notes (1)+.txt";
  s.output_dir = "/work";
  s.log_dir = "/work/logs";
  s.whitelist_path = "/lists/white[1].txt";
  s.extra_names_paths = {{U"patient", "/lists/pat.txt"}, {U"locatie", ""}};
  s.extra_names_path = "/lists/legacy.txt";
  return s;
}

TEST(SanitizeErrorMessage, Cases) {
  struct Case {
    const char* name;
    std::string message;
    std::string expected;
  };
  const std::string long_line(400, 'a');
  // The log folder inside /work becomes [logmap] rather than [uitvoermap]/logs. The message is cut
  // to 300 before replacing, so the partial /wo no longer matches. 290 x's plus /work is 295
  // characters and grows to 302 after replacement.
  const std::vector<Case> cases = {
      {"empty message gives the kind", "", "FileSystemError"},
      {"only the first line", "eerste\n/work/x\r\nderde", "eerste"},
      {"a message starting with a line break is empty", "\u2028rest", "FileSystemError"},
      {"output folder in other case", "kan /WORK/a.txt niet schrijven",
       "kan [uitvoermap]/a.txt niet schrijven"},
      {"log folder inside output folder wins", "/work/logs/x.txt", "[logmap]/x.txt"},
      {"input inside output folder shows its name", "lees /work/notes (1)+.txt",
       "lees notes (1)+.txt"},
      {"brackets in a path are literal", "open /lists/white[1].txt", "open [whitelistbestand]"},
      {"list paths, legacy included", "/lists/pat.txt en /lists/legacy.txt",
       "[extra lijst] en [extra lijst]"},
      {"cut before replacing", std::string(297, 'x') + "/work/zzz", std::string(297, 'x') + "/wo"},
      {"placeholders may go past 300", std::string(290, 'x') + "/work",
       std::string(290, 'x') + "[uitvoermap]"},
      {"400 characters cut to 300", long_line, std::string(300, 'a')},
  };
  for (const Case& c : cases) {
    // Each case uses kind FileSystemError, which is returned when the first line is empty, as
    // after a leading U+2028.
    EXPECT_EQ(sanitize_error_message(ErrorInfo{"FileSystemError", c.message}, sanitize_settings()),
              c.expected)
        << c.name;
  }
}

TEST(SanitizeErrorMessage, AbsentAndEmptyPathsReplaceNothing) {
  Settings s;
  s.input_file = "in.txt";
  s.output_dir = "/out";
  // An empty log folder and an unset whitelist and lists must not match anywhere in the text.
  s.log_dir = std::filesystem::path();
  EXPECT_EQ(sanitize_error_message(ErrorInfo{"Error", "niets te zien"}, s), "niets te zien");
}

TEST(WriteLogAtomically, WritesAndLeavesNoTemporaryFile) {
  TempDir dir;
  const auto target = dir / "notes_log_x.txt";
  // Without a writer argument the content is written in full and the temporary file is renamed
  // over the target.
  write_log_atomically(target, dir.path(), "notes", "nieuw\n");
  EXPECT_EQ(app_test::read_file(target), "nieuw\n");
  EXPECT_EQ(app_test::list_dir(dir.path()), std::vector<std::string>{"notes_log_x.txt"});
}

TEST(WriteLogAtomically, FailingWriterKeepsOldLogAndRemovesTemporary) {
  TempDir dir;
  const auto target = dir / "notes_log_x.txt";
  app_test::write_file(target, "oud\n");
  std::filesystem::path seen_temp;
  // Writes the first 3 bytes, then fails like a full disk.
  const app::ContentWriter fail_after_3 = [&](app::FileWriter& w, std::string_view c) {
    seen_temp = w.path();
    w.write(c.substr(0, 3));
    throw io::FileSystemError("schijf vol");
  };
  EXPECT_THROW(write_log_atomically(target, dir.path(), "notes", "nieuwe inhoud\n", fail_after_3),
               io::FileSystemError);
  // The old log survives and the half-written temporary file is removed.
  EXPECT_EQ(app_test::read_file(target), "oud\n");
  EXPECT_EQ(app_test::list_dir(dir.path()), std::vector<std::string>{"notes_log_x.txt"});
  EXPECT_TRUE(seen_temp.filename().string().starts_with(".notes_log_"));
  EXPECT_TRUE(seen_temp.filename().string().ends_with(".tmp"));
}

TEST(WriteLogAtomically, FailingRenameLeavesTargetAndNoTemporary) {
  TempDir dir;
  const auto target = dir / "notes_log_x.txt";
  // A non-empty folder at the target makes the final rename fail.
  std::filesystem::create_directories(target / "inhoud");  // a folder cannot be replaced
  EXPECT_THROW(write_log_atomically(target, dir.path(), "notes", "nieuw\n"), io::FileSystemError);
  EXPECT_TRUE(std::filesystem::is_directory(target / "inhoud"));
  EXPECT_EQ(app_test::list_dir(dir.path()), std::vector<std::string>{"notes_log_x.txt"});
}

TEST(WriteLogAtomically, MissingFolderCreatesNothing) {
  TempDir dir;
  EXPECT_THROW(write_log_atomically(dir / "gone/log.txt", dir / "gone", "notes", "x"),
               io::FileSystemError);
  // The missing folder is not created and no temporary file appears elsewhere.
  EXPECT_TRUE(app_test::list_dir(dir.path()).empty());
}

TEST(TemporaryFiles, AreOwnerOnly) {
  TempDir dir;
  const auto temp = app::TempFile::create(dir.path(), "notes_anonymized_");
  // Only owner bits may be set on a fresh temporary file.
  const auto perms = std::filesystem::status(temp.path).permissions();
  EXPECT_EQ(perms & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
            std::filesystem::perms::none);
}

// A co-user of a writable folder swaps the temporary file for a link to a
// file elsewhere: the write must not follow the link, and the swap must be
// noticed before anything is published.
TEST(TemporaryFiles, AreWrittenThroughTheirOwnDescriptorNeverThroughAPlantedLink) {
  TempDir dir;
  const auto victim = dir / "elders.txt";
  app_test::write_file(victim, "niet aankomen\n");
  auto temp = app::TempFile::create(dir.path(), "notes_anonymized_");
  // The check passes while the path still names the file that was created.
  temp.check_in_place();
  std::filesystem::remove(temp.path);
  std::filesystem::create_symlink(victim, temp.path);
  // Writes go to the already open descriptor, so the link planted at the path is never followed.
  temp.writer.write("geanonimiseerd\n");
  temp.writer.close();
  EXPECT_EQ(app_test::read_file(victim), "niet aankomen\n");
  // Once the path names another file, the check throws before anything is published.
  EXPECT_THROW(temp.check_in_place(), io::FileSystemError);
}

TEST(TemporaryFiles, ARemovedTemporaryFileIsNoticedBeforePublishing) {
  TempDir dir;
  auto temp = app::TempFile::create(dir.path(), "notes_log_");
  std::filesystem::remove(temp.path);
  // A removed temporary file also fails the check.
  EXPECT_THROW(temp.check_in_place(), io::FileSystemError);
}

}  // namespace
