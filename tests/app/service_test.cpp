/*
 * Exercises the anonymization run end to end through RunHarness, first the helpers that derive the
 * list map, list labels, filter labels and file names, then whole runs. Success tests compare the
 * published output, the preview, the progress and phase reports and the Dutch log line by line.
 * Cancellation tests set the harness's cancel flag from each hook it offers and expect
 * ProcessingCancelled, an empty output folder and a log with status Geannuleerd. Failure tests
 * break lists, input, folders or renames mid-run and check which files survive and that no log
 * holds the test folder's path or list content. Each test builds its own harness, so cases share
 * no files or state.
 */
#include "app/service.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

#include "app/files.h"
#include "app/filter_labels.h"
#include "app/platform.h"
#include "io/errors.h"
#include "run_harness.h"
#include "text/utf.h"

namespace {

using app::Settings;
using app_test::list_dir;
using app_test::read_file;
using app_test::RunHarness;
using app_test::STAMP;
using Strings = std::vector<std::string>;

// Held as std::string so they compare directly with the entries the harness records in h.phases.
const std::string PHASE1(app::PHASE_PROCESSING);
const std::string PHASE2(app::PHASE_SAVING);

// ---------------------------------------------------------------- pieces

TEST(DeriveListMap, Table) {
  // One row of the derive_list_map table: the kind-to-path map, the legacy single path and the
  // disabled groups going in, and the map expected back.
  struct Case {
    const char* name;
    engine::ListPaths lists;
    std::optional<std::filesystem::path> legacy;
    deid::FilterGroupSet disabled;
    engine::ListPaths expected;
  };
  const engine::ListPaths three = {
      {U"patient", "p.txt"}, {U"medewerker", "m.txt"}, {U"locatie", "l.txt"}};
  // The rules these rows pin: the legacy path becomes the patient entry only when the map is
  // empty; turning Names off drops patient and medewerker, Locations off drops locatie; a kind
  // padded with spaces and differently cased still counts as patient; an unknown kind and an empty
  // path are never dropped.
  const std::vector<Case> cases = {
      {"all kept", three, std::nullopt, {}, three},
      {"legacy used when the map is empty", {}, "old.txt", {}, {{U"patient", "old.txt"}}},
      {"legacy ignored when the map has lists",
       {{U"locatie", "l.txt"}},
       "old.txt",
       {},
       {{U"locatie", "l.txt"}}},
      {"names off keeps locations",
       three,
       std::nullopt,
       deid::FilterGroupSet{deid::FilterGroup::Names},
       {{U"locatie", "l.txt"}}},
      {"names and locations off",
       three,
       std::nullopt,
       deid::FilterGroupSet{deid::FilterGroup::Names, deid::FilterGroup::Locations},
       {}},
      {"padded kind skipped when names off",
       {{U" Patient ", "p.txt"}},
       std::nullopt,
       deid::FilterGroupSet{deid::FilterGroup::Names},
       {}},
      {"empty path kept", {{U"medewerker", ""}}, std::nullopt, {}, {{U"medewerker", ""}}},
      {"unknown kind kept",
       {{U"overig", "o.txt"}},
       std::nullopt,
       deid::FilterGroupSet{deid::FilterGroup::Names, deid::FilterGroup::Locations},
       {{U"overig", "o.txt"}}},
  };
  for (const Case& c : cases) {
    // A fresh Settings per row, so fields a row does not set keep their defaults.
    Settings s;
    s.extra_names_paths = c.lists;
    s.extra_names_path = c.legacy;
    s.disabled_groups = c.disabled;
    EXPECT_EQ(app::detail::derive_list_map(s), c.expected) << c.name;
  }
}

TEST(ListsUsed, LabelsUniqueSortedAndOnlyWithPaths) {
  // Both spellings and the padded form map to the same label and appear once; medewerker is left
  // out because its path is empty; overig gets the generic label; the result is sorted by label,
  // not by input order.
  EXPECT_EQ(app::detail::lists_used({{U"patient", "a"},
                                     {U"PATIËNT", "b"},
                                     {U"locatie", "c"},
                                     {U"medewerker", ""},
                                     {U"overig", "d"},
                                     {U" Patient ", "e"}}),
            (Strings{"Extra lijst", "Locatielijst", "Patiëntenlijst"}));
}

TEST(FilterLabels, DisabledGroupsInTableOrder) {
  // The set names Urls before Names, but the disabled labels come back in the table's order, Names
  // first.
  const auto [active, disabled] = app::detail::filter_labels(
      deid::FilterGroupSet{deid::FilterGroup::Urls, deid::FilterGroup::Names});
  EXPECT_EQ(disabled, (Strings{"Namen (persoon)", "URL\u2019s / websites"}));
  // Nine groups in all, so two disabled leave seven active; an empty set leaves all nine active.
  EXPECT_EQ(active.size(), 7u);
  EXPECT_EQ(active.front(), "Locaties (plaats, straat, postcode, huisnummer)");
  EXPECT_EQ(app::detail::filter_labels({}).first.size(), 9u);
}

TEST(FileNames, StemAndTimestamp) {
  struct Case {
    const char* path;
    const char* stem;
  };
  // Only the last extension goes, in any case; a name that starts with a dot or has no dot is kept
  // whole.
  for (const Case& c : {Case{"/a/notes.TXT", "notes"}, Case{"verslag.2024.txt", "verslag.2024"},
                        Case{"/a/.hidden", ".hidden"}, Case{"geen_punt", "geen_punt"}})
    EXPECT_EQ(app::detail::file_stem(c.path), c.stem) << c.path;
  EXPECT_EQ(app::detail::file_timestamp({2024, 5, 17, 14, 3, 9, 5}), STAMP);
}

// ---------------------------------------------------------------- success

TEST(Run, SuccessWithListsAndWhitelist) {
  RunHarness h;
  // The first line ends in CRLF and the others in LF; the expected output keeps each ending as it
  // was.
  h.input(
      "Gesprek met Piet Pietersen over Jansen.\r\nAfspraak in Utrecht op 12-03-1980.\n"
      "Jansen belt terug.\n");
  app_test::write_file(h.dir / "lists/pat.txt", "Piet Pietersen\n");
  app_test::write_file(h.dir / "lists/white.txt", "Utrecht\n");
  // The listed full name is replaced in the extra-list form <PERSOON_001>, while the surname found
  // by Deduce becomes [PERSOON-1] each time; the whitelisted place stays and the date becomes
  // [DATUM-1].
  h.settings.extra_names_paths = {{U"patient", h.dir / "lists/pat.txt"}};
  h.settings.whitelist_path = h.dir / "lists/white.txt";
  h.settings.disabled_groups = deid::FilterGroupSet{deid::FilterGroup::Ages};
  // A log folder two levels deep that does not exist yet; the run must create it.
  h.settings.log_dir = h.dir / "logs/nested";
  // Taken before the run, so it is the input size the log and the progress reports must both show.
  const auto size = std::filesystem::file_size(h.settings.input_file);

  const app::RunResult result = h.run();

  const std::string expected_output =
      "Gesprek met <PERSOON_001> over [PERSOON-1].\r\nAfspraak in Utrecht op [DATUM-1].\n"
      "[PERSOON-1] belt terug.\n";
  EXPECT_EQ(result.output_path, h.output_path());
  EXPECT_EQ(result.log_path, h.log_path());
  EXPECT_EQ(read_file(result.output_path), expected_output);
  EXPECT_EQ(text::u32_to_utf8(result.preview), expected_output);
  EXPECT_EQ(list_dir(h.settings.output_dir), Strings{result.output_path.filename().string()});
  EXPECT_EQ(list_dir(*h.settings.log_dir), Strings{result.log_path.filename().string()});
  EXPECT_EQ(h.phases, (Strings{PHASE1, PHASE2}));
  // The last report counts the whole input as processed, here 'size' of 'size' bytes.
  EXPECT_EQ(h.progress.back(), std::make_pair(size, size));
  EXPECT_EQ(h.progress.size(), 2u);  // one chunk, then the final report

  Strings log = app_test::lines_of(read_file(result.log_path));
  ASSERT_GT(log.size(), 4u);
  // The duration differs per run, so it is checked by prefix only and removed before the rest is
  // compared exactly.
  EXPECT_TRUE(log[3].starts_with("Duur seconden: ")) << log[3];
  log.erase(log.begin() + 3);
  Strings expected = {"Anonymisatie-run",
                      "Status: Geslaagd",
                      "Starttijd: 2024-05-17T14:03:09",
                      "Invoerbestand: notes.TXT",
                      "Invoergrootte bytes: " + std::to_string(size),
                      "Verwerkte invoerbytes: " + std::to_string(size),
                      std::string("Uitvoerbestand: notes_anonymized_") + STAMP + ".txt",
                      "Whitelist gebruikt: Ja",
                      "Extra lijsten gebruikt: Patiëntenlijst",
                      "Actieve filtergroepen:"};
  // Active groups are listed in DEDUCE_FILTER_GROUPS order, with only the disabled Ages left out.
  for (const auto& g : app::DEDUCE_FILTER_GROUPS)
    if (g.group != deid::FilterGroup::Ages) expected.push_back("  - " + std::string(g.label));
  // Counts for this input: Deduce replaced the surname twice and the date once (3), the extra list
  // replaced the full name once (1), 4 in total; the per-type lines are sorted by type name.
  for (const char* line :
       {"Uitgeschakelde filtergroepen:", "  - Leeftijden", "Deduce-vervangingen: 3",
        "Extra-lijstvervangingen: 1", "Totaal vervangingen: 4",
        "Vervangingen per type:", "  datum: 1", "  extra persoon: 1", "  persoon: 2"})
    expected.emplace_back(line);
  EXPECT_EQ(log, expected);
  // The log ends with a newline after its last line.
  EXPECT_TRUE(read_file(result.log_path).ends_with("persoon: 2\n"));
}

TEST(Run, LogGoesToTheOutputFolderWhenNoLogFolderIsGiven) {
  RunHarness h;
  h.input("Jansen\n");
  // An empty path is handled like no log folder at all, so the log lands next to the output.
  h.settings.log_dir = std::filesystem::path();  // empty counts as absent
  const auto result = h.run();
  EXPECT_EQ(result.log_path.parent_path(), h.settings.output_dir);
  // The output folder then holds exactly two files, the output and the log.
  EXPECT_EQ(list_dir(h.settings.output_dir),
            (Strings{result.output_path.filename().string(), result.log_path.filename().string()}));
}

TEST(Run, LegacySingleListRunsAsPatientList) {
  RunHarness h;
  h.input("Piet Pietersen kwam.\n");
  app_test::write_file(h.dir / "old.txt", "Piet Pietersen\n");
  // Only the legacy single path is set; the map stays empty.
  h.settings.extra_names_path = h.dir / "old.txt";
  const auto result = h.run();
  // The lists handed to the anonymizer hold the legacy path under the patient kind, and the log
  // labels it as the patient list.
  EXPECT_EQ(h.lists_given, (engine::ListPaths{{U"patient", h.dir / "old.txt"}}));
  EXPECT_EQ(read_file(result.output_path), "<PERSOON_001> kwam.\n");
  EXPECT_NE(read_file(result.log_path).find("\nExtra lijsten gebruikt: Patiëntenlijst\n"),
            std::string::npos);
}

TEST(Run, EmptyInput) {
  RunHarness h;
  h.input("");
  const auto result = h.run();
  EXPECT_EQ(read_file(result.output_path), "");
  EXPECT_TRUE(result.preview.empty());
  // With no bytes there are no chunks, only the single final report of 0 of 0.
  EXPECT_EQ(h.progress, (std::vector<std::pair<std::uint64_t, std::uint64_t>>{{0, 0}}));
  const std::string log = read_file(result.log_path);
  EXPECT_NE(log.find("Invoergrootte bytes: 0\nVerwerkte invoerbytes: 0\n"), std::string::npos);
  EXPECT_NE(log.find("Status: Geslaagd\n"), std::string::npos);
}

// The preview is capped at 20000 characters; longer output is cut there and PREVIEW_NOTE is
// appended.
TEST(Run, PreviewIsCutAt20000CharactersWithANote) {
  struct Case {
    const char* name;
    std::size_t chars;  // output length, the line ending included
    bool note;
  };
  for (const Case& c : {Case{"exactly the limit", 20000, false}, Case{"one more", 20001, true}}) {
    RunHarness h;
    // c.chars - 1 letters plus the newline make an output of exactly c.chars characters, since
    // nothing in it is replaced.
    h.input(std::string(c.chars - 1, 'a') + "\n");
    const auto result = h.run();
    // For 20001 the cut falls after 20000 letters, so the trailing newline is dropped and the note
    // follows; for 20000 the whole output, newline included, is the preview.
    const std::u32string expected =
        c.note ? std::u32string(20000, U'a') + std::u32string(app::PREVIEW_NOTE)
               : std::u32string(c.chars - 1, U'a') + U"\n";
    EXPECT_EQ(result.preview, expected) << c.name;
  }
}

TEST(Run, CoreDumpsAreOffWhileTheRunHoldsText) {
  RunHarness h;
  h.input("Jansen\n");
  bool off_during_run = false;
  // Read from inside a progress callback, that is while the run still holds the input text.
  h.after_progress = [&](std::uint64_t, std::uint64_t) {
    off_during_run = app::core_dumps_disabled();
  };
  h.run();
  EXPECT_TRUE(off_during_run);
}

// ---------------------------------------------------------------- cancellation

std::string multi_line_input() {
  // Forty lines that each contain a surname and a place, long enough that a 100-character chunk
  // size splits the input into many chunks.
  std::string s;
  for (int i = 0; i < 40; ++i) s += "Regel " + std::to_string(i) + " over Jansen in Utrecht.\n";
  return s;
}

TEST(Run, CancellationAtEachPoint) {
  // One cancellation point: the hook that sets the flag, the phases expected to have been reported
  // before the throw, and whether the log counts the whole input as processed.
  struct Case {
    const char* name;
    std::function<void(RunHarness&)> arm;
    Strings phases;
    bool processed_is_total;
    // Workers reach the end of the input long before the output is complete.
    bool one_thread_only = false;
  };
  const std::vector<Case> cases = {
      {"before processing", [](RunHarness& h) { h.cancel.set(); }, {}, false},
      {"before a chunk request",
       [](RunHarness& h) { h.after_progress = [&h](auto, auto) { h.cancel.set(); }; },
       {PHASE1},
       false},
      {"after a chunk arrives",
       [](RunHarness& h) { h.library.on_deidentify = [&h](auto) { h.cancel.set(); }; },
       {PHASE1},
       false},
      {"after the output is complete",
       [](RunHarness& h) { h.at_end_of_input = [&h] { h.cancel.set(); }; },
       {PHASE1},
       true,
       true},
      {"before publishing",
       [](RunHarness& h) {
         h.after_phase = [&h](std::string_view p) {
           if (p == app::PHASE_SAVING) h.cancel.set();
         };
       },
       {PHASE1, PHASE2},
       true},
  };
  // Every case runs with one worker thread and with three.
  for (const unsigned threads : {1U, 3U})
    for (const Case& c : cases) {
      if (threads > 1 && c.one_thread_only) continue;
      SCOPED_TRACE(c.name + std::string(", threads ") + std::to_string(threads));
      RunHarness h;
      h.input(multi_line_input());
      // Small chunks force many chunk requests, so each hook fires while work remains.
      h.hooks.chunk_chars = 100;
      h.settings.threads = threads;
      h.settings.log_dir = h.dir / "logs";
      const auto size = std::filesystem::file_size(h.settings.input_file);
      c.arm(h);

      EXPECT_THROW(h.run(), app::ProcessingCancelled);

      EXPECT_EQ(h.phases, c.phases);
      // An empty output folder means nothing was published and no temporary file was left behind.
      EXPECT_TRUE(list_dir(h.settings.output_dir).empty());
      // The log folder is separate, so the cancelled run's log survives on its own there.
      ASSERT_EQ(list_dir(*h.settings.log_dir), Strings{h.log_path().filename().string()});
      const std::string log = read_file(h.log_path());
      // What the run reported last is what the log calls processed.
      const std::uint64_t processed =
          c.processed_is_total ? size : (h.progress.empty() ? 0 : h.progress.back().first);
      EXPECT_NE(log.find("Verwerkte invoerbytes: " + std::to_string(processed) + "\n"),
                std::string::npos)
          << log;
      // The log always closes with the error category and the Dutch cancellation message.
      EXPECT_NE(log.find("Status: Geannuleerd\n"), std::string::npos);
      EXPECT_NE(log.find("Uitvoerbestand: Niet aangemaakt\n"), std::string::npos);
      EXPECT_TRUE(
          log.ends_with("Foutcategorie: ProcessingCancelled\n"
                        "Foutmelding: Anonimiseren is geannuleerd.\n"));
    }
}

// A cancel while a long list is being built stops the build itself, not
// only the run after it: the pipeline is never completed.
TEST(Run, CancelWhileTheListsAreBuiltStopsTheBuild) {
  // The names come from a 12288-line patient list; the wrapped hook sets the cancel flag and then
  // calls the original build with the same stop check.
  RunHarness h;
  h.input(multi_line_input());
  h.settings.log_dir = h.dir / "logs";
  std::string names;
  for (int i = 0; i < 3 * 4096; ++i) names += "Naam" + std::to_string(i) + " Achternaam\n";
  app_test::write_file(h.dir / "lists/pat.txt", names);
  h.settings.extra_names_paths = {{U"patient", h.dir / "lists/pat.txt"}};
  bool built = false;
  // The harness's own build hook, kept so the wrapper can delegate to it.
  const auto build = h.hooks.make_anonymizer;
  h.hooks.make_anonymizer = [&h, &built, build](const deid::Library& deduce,
                                                const engine::ListPaths& lists,
                                                deid::FilterGroupSet disabled,
                                                const std::optional<std::filesystem::path>& w,
                                                const engine::StopCheck& stop) {
    h.cancel.set();
    auto anonymizer = build(deduce, lists, disabled, w, stop);
    built = true;
    return anonymizer;
  };

  EXPECT_THROW(h.run(), app::ProcessingCancelled);

  // built stays false only if the original build threw instead of returning an anonymizer.
  EXPECT_FALSE(built);
  EXPECT_TRUE(list_dir(h.settings.output_dir).empty());
  const std::string log = read_file(h.log_path());
  EXPECT_NE(log.find("Status: Geannuleerd\n"), std::string::npos) << log;
  EXPECT_NE(log.find("Uitvoerbestand: Niet aangemaakt\n"), std::string::npos);
}

TEST(Run, FlagSetBeforeRunBuildsNoPipeline) {
  // With the flag already set, the run must stop before building an anonymizer or calling the
  // library even once.
  RunHarness h;
  h.input("Jansen\n");
  h.cancel.set();
  EXPECT_THROW(h.run(), app::ProcessingCancelled);
  EXPECT_EQ(h.anonymizers_built, 0);
  EXPECT_EQ(h.library.calls, 0);
}

TEST(Run, ChunkFinishedDuringCancelIsNotWrittenOrReported) {
  // One thread stops right after the chunk in hand; workers may have read
  // ahead, but never more than two chunks each, two more and the one whose
  // slot the handed-out chunk freed.
  for (const unsigned threads : {1U, 3U}) {
    SCOPED_TRACE(threads);
    RunHarness h;
    h.input(multi_line_input());
    h.hooks.chunk_chars = 100;
    h.settings.threads = threads;
    // The first call into the library sets the flag.
    h.library.on_deidentify = [&h](auto) { h.cancel.set(); };
    EXPECT_THROW(h.run(), app::ProcessingCancelled);
    if (threads == 1) {
      EXPECT_EQ(h.library.calls, 1);
    } else {
      // Three threads allow at most 2 * 3 + 3 = 9 library calls before the run stops.
      EXPECT_LE(h.library.calls, static_cast<int>(2 * threads + 3));
    }
    // No progress is reported, not even for the chunk that finished while the flag was set.
    EXPECT_TRUE(h.progress.empty());
    EXPECT_FALSE(std::filesystem::exists(h.output_path()));
  }
}

// ---------------------------------------------------------------- failures

bool mentions_folder(const std::string& log, const RunHarness& h) {
  // True when the log contains the harness's temporary folder path; the failure tests use it to
  // check that logs never name real paths.
  return log.find(h.dir.path().string()) != std::string::npos;
}

// A list or whitelist that cannot be read (bytes that are not UTF-8, a line
// too long to be a name or term) fails the run before any of it is built,
// with a Dutch message that names the file by its role and the line: no
// path, no bytes of its content.
TEST(Run, UnreadableListFailsWithACleanedLogNamingItsRoleAndLine) {
  const std::string bad_bytes =
      "\xEF\xBB\xBFgoed\n\xFF\xFE\xFD kapot\n";  // BOM, good line, not UTF-8
  // The second line holds over a million characters, far above the 4096-character line limit,
  // between two ordinary lines.
  const std::string long_line = "Lotte Brakel\nkapot " + std::string(1U << 20, 'x') + "\nBram\n";
  struct Case {
    // Each case writes the same file and installs it either as an extra list of this kind or, when
    // the kind is empty, as the whitelist.
    const char* kind;  // empty: the whitelist
    const std::string* content;
    const char* message;
    const char* category;
  };
  const Case cases[] = {
      {"patient", &bad_bytes,
       "Patiëntenlijst kan niet worden gelezen: ongeldige UTF-8-tekst op regel 2.", "DecodeError"},
      {"medewerker", &bad_bytes,
       "Medewerkerslijst kan niet worden gelezen: ongeldige UTF-8-tekst op regel 2.",
       "DecodeError"},
      {"locatie", &bad_bytes,
       "Locatielijst kan niet worden gelezen: ongeldige UTF-8-tekst op regel 2.", "DecodeError"},
      {"", &bad_bytes, "Whitelist kan niet worden gelezen: ongeldige UTF-8-tekst op regel 2.",
       "DecodeError"},
      {"patient", &long_line,
       "Patiëntenlijst kan niet worden gelezen: regel 2 is langer dan 4096 tekens.",
       "ListLineTooLong"},
      {"locatie", &long_line,
       "Locatielijst kan niet worden gelezen: regel 2 is langer dan 4096 tekens.",
       "ListLineTooLong"},
      {"", &long_line, "Whitelist kan niet worden gelezen: regel 2 is langer dan 4096 tekens.",
       "ListLineTooLong"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    RunHarness h;
    h.input("Jansen\n");
    app_test::write_file(h.dir / "lists/pat.txt", *c.content);
    // An empty kind string selects the whitelist.
    if (*c.kind != 0) {
      h.settings.extra_names_paths = {{text::utf8_to_u32(c.kind), h.dir / "lists/pat.txt"}};
    } else {
      h.settings.whitelist_path = h.dir / "lists/pat.txt";
    }
    h.settings.log_dir = h.dir / "logs";
    try {
      h.run();
      ADD_FAILURE() << "no error";
    } catch (const text::Error& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
    EXPECT_TRUE(list_dir(h.settings.output_dir).empty());
    const std::string log = read_file(h.log_path());
    EXPECT_NE(log.find("Status: Mislukt\n"), std::string::npos);
    EXPECT_NE(log.find(std::string("Foutcategorie: ") + c.category + "\n"), std::string::npos)
        << log;
    EXPECT_NE(log.find(std::string("Foutmelding: ") + c.message + "\n"), std::string::npos) << log;
    // The log must not contain the folder path, nor the word "kapot" that only appears on the
    // broken line.
    EXPECT_FALSE(mentions_folder(log, h)) << log;
    EXPECT_EQ(log.find("kapot"), std::string::npos);
    // The run fails during the processing phase; saving is never reached.
    EXPECT_EQ(h.phases, Strings{PHASE1});
  }
}

// The run's own reader says how it decoded the input, in the result and
// the log; repaired stray bytes are counted, never shown.
TEST(Run, ReportsTheInputEncoding) {
  struct Case {
    // One input encoding: the raw bytes, the label the run reports, how many stray bytes it had to
    // repair, and the line the log must hold.
    const char* name;
    std::string bytes;
    const char* label;
    std::uint64_t repaired;
    const char* log_line;
  };
  const Case cases[] = {
      {"utf-8", "Cli\xC3\xABnt Jansen\n", "UTF-8", 0, "Codering invoer: UTF-8\n"},
      {"utf-8 with a stray byte", "Cli\xC3\xABnt \x80 Jansen\n", "UTF-8", 1,
       "Codering invoer: UTF-8 (1 ongeldige byte gelezen als Windows-1252)\n"},
      {"windows-1252", "Cli\xEBnt \x80 Jansen\n", "Windows-1252", 0,
       "Codering invoer: Windows-1252\n"},
      {"utf-16 with BOM", std::string("\xFF\xFEJ\0a\0n\0\n\0", 10), "UTF-16", 0,
       "Codering invoer: UTF-16\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunHarness h;
    // Clears the harness's line reader so the run's own reader decodes the input.
    h.hooks.open_lines = {};  // the run's own reader
    h.input(c.bytes);
    const app::RunResult result = h.run();
    ASSERT_TRUE(result.input_encoding.has_value());
    EXPECT_EQ(result.input_encoding->label, c.label);
    EXPECT_EQ(result.input_encoding->repaired_bytes, c.repaired);
    const std::string log = read_file(h.log_path());
    EXPECT_NE(log.find(c.log_line), std::string::npos) << log;
    // A repair warning exists exactly when at least one byte was repaired.
    EXPECT_EQ(app::repair_warning(*result.input_encoding).has_value(), c.repaired > 0);
  }
}

TEST(Run, BinaryInputIsRefusedBeforeAnythingIsMade) {
  RunHarness h;
  // A short header followed by 400 bytes of varied values, which the run must refuse as not being
  // text.
  std::string zip = "PK\x03\x04";
  for (int i = 0; i < 400; ++i) zip += static_cast<char>((i * 37) % 256);
  h.input(zip);
  EXPECT_THROW(h.run(), io::NotTextError);
  // Refused so early that the output folder is not even created and no anonymizer is built.
  EXPECT_FALSE(std::filesystem::exists(h.settings.output_dir));
  EXPECT_EQ(h.anonymizers_built, 0);
}

// Temporary files that killed runs left behind are removed by the next run
// in the folder; files of a live run, newer files and other names stay.
TEST(Run, RemovesStaleTemporaryFilesOfKilledRuns) {
  RunHarness h;
  // The temporary names follow a pattern of leading dot, stem, _anonymized_ or _log_, sixteen
  // lowercase hex digits and .tmp; the stale set includes another stem with a space in it.
  h.input("Jansen\n");
  const auto out = h.settings.output_dir;
  std::filesystem::create_directories(out);
  const auto old_time = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
  const auto new_time = std::filesystem::file_time_type::clock::now() + std::chrono::hours(1);
  const Strings stale = {".notes_anonymized_0123456789abcdef.tmp",
                         ".ander bestand_log_fedcba9876543210.tmp"};
  // Kept: a non-hex last digit, a middle part other than anonymized or log, no leading dot, and no
  // middle part at all.
  const Strings kept = {".notes_anonymized_0123456789abcdeX.tmp", ".notes_x_0123456789abcdef.tmp",
                        "notes_anonymized_0123456789abcdef.tmp", ".cache_0123456789abcdef.tmp"};
  for (const auto& name : stale) app_test::write_file(out / name, "oud");
  for (const auto& name : kept) app_test::write_file(out / name, "anders");
  // All candidates are dated an hour back, so only their names decide whether they go.
  for (const auto& name : stale) std::filesystem::last_write_time(out / name, old_time);
  for (const auto& name : kept) std::filesystem::last_write_time(out / name, old_time);
  // Newer than the run's start: perhaps a run that has only just begun.
  app_test::write_file(out / ".notes_log_00000000000000aa.tmp", "nieuw");
  std::filesystem::last_write_time(out / ".notes_log_00000000000000aa.tmp", new_time);
  // Held by a live run (this process).
  app::TempFile live = app::TempFile::create(out, "notes_anonymized_");
  std::filesystem::last_write_time(live.path, old_time);

  h.run();
  const Strings left = list_dir(out);
  for (const auto& name : stale) EXPECT_EQ(std::count(left.begin(), left.end(), name), 0) << name;
  for (const auto& name : kept) EXPECT_EQ(std::count(left.begin(), left.end(), name), 1) << name;
  EXPECT_EQ(std::count(left.begin(), left.end(), ".notes_log_00000000000000aa.tmp"), 1);
  EXPECT_TRUE(std::filesystem::exists(live.path));
}

TEST(Run, OutputFolderRemovedDuringTheRun) {
  RunHarness h;
  h.input(multi_line_input());
  h.hooks.chunk_chars = 100;
  h.settings.log_dir = h.dir / "logs";
  // After the first progress report the output folder is deleted; errors are ignored so the
  // callback never throws itself.
  h.after_progress = [&h](auto, auto) {
    std::error_code ec;
    std::filesystem::remove_all(h.settings.output_dir, ec);
  };
  // The log folder is separate, so the failure can still be logged.
  EXPECT_THROW(h.run(), io::FileSystemError);
  EXPECT_FALSE(std::filesystem::exists(h.output_path()));
  ASSERT_EQ(list_dir(*h.settings.log_dir), Strings{h.log_path().filename().string()});
  const std::string log = read_file(h.log_path());
  EXPECT_NE(log.find("Foutcategorie: FileSystemError\n"), std::string::npos);
  // The log names the folder by the placeholder [uitvoermap] instead of by its path.
  EXPECT_NE(log.find("[uitvoermap]"), std::string::npos) << log;
  EXPECT_FALSE(mentions_folder(log, h)) << log;
}

// The output folder is renamed while the run writes into it: the temporary
// output must not stay behind in the folder under its new name, and nothing
// is published under either name.
TEST(Run, OutputFolderMovedDuringTheRun) {
  RunHarness h;
  h.input(multi_line_input());
  h.hooks.chunk_chars = 100;
  h.settings.log_dir = h.dir / "logs";
  const auto moved = h.dir / "verplaatst";
  // The exists check makes the rename happen only once, on the first progress report.
  h.after_progress = [&h, moved](auto, auto) {
    if (!std::filesystem::exists(moved)) std::filesystem::rename(h.settings.output_dir, moved);
  };
  std::string message;
  try {
    h.run();
  } catch (const io::FileSystemError& e) {
    message = e.what();
  }
  EXPECT_NE(message.find("Map is tijdens het anonimiseren verplaatst of verwijderd"),
            std::string::npos)
      << message;
  // The renamed folder is empty: the temporary output was removed from its new location too.
  EXPECT_TRUE(list_dir(moved).empty());
  EXPECT_FALSE(std::filesystem::exists(h.settings.output_dir));
  ASSERT_EQ(list_dir(*h.settings.log_dir), Strings{h.log_path().filename().string()});
  const std::string log = read_file(h.log_path());
  EXPECT_NE(log.find("Status: Mislukt\n"), std::string::npos);
  EXPECT_NE(log.find("Uitvoerbestand: Niet aangemaakt\n"), std::string::npos);
  EXPECT_FALSE(mentions_folder(log, h)) << log;
}

// A co-user of the output folder swaps the temporary output for a link to a
// file elsewhere while the lists are being built.
TEST(Run, ATemporaryOutputSwappedForALinkIsNeitherFollowedNorPublished) {
  RunHarness h;
  h.input(multi_line_input());
  h.settings.log_dir = h.dir / "logs";
  const auto victim = h.dir / "elders.txt";
  app_test::write_file(victim, "niet aankomen\n");
  const auto build = h.hooks.make_anonymizer;
  // While the lists are built, every entry of the output folder, the temporary output among them,
  // is replaced by a symbolic link to a file outside it.
  h.hooks.make_anonymizer = [&h, &victim, build](const deid::Library& deduce,
                                                 const engine::ListPaths& lists,
                                                 deid::FilterGroupSet disabled,
                                                 const std::optional<std::filesystem::path>& w,
                                                 const engine::StopCheck& stop) {
    for (const auto& entry : std::filesystem::directory_iterator(h.settings.output_dir)) {
      std::filesystem::remove(entry.path());
      std::filesystem::create_symlink(victim, entry.path());
    }
    return build(deduce, lists, disabled, w, stop);
  };
  EXPECT_THROW(h.run(), io::FileSystemError);
  // The linked file is untouched, so the run neither wrote through the link nor replaced it.
  EXPECT_EQ(read_file(victim), "niet aankomen\n");
  // The links themselves are gone from the output folder and nothing was published.
  EXPECT_TRUE(list_dir(h.settings.output_dir).empty());
  ASSERT_EQ(list_dir(*h.settings.log_dir), Strings{h.log_path().filename().string()});
  EXPECT_NE(read_file(h.log_path()).find("Status: Mislukt"), std::string::npos);
}

TEST(Run, OutputFolderBecomesReadOnly) {
  // Read-only folders do not stop root, so the test could not fail the run that way.
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  RunHarness h;
  h.input(multi_line_input());
  h.hooks.chunk_chars = 100;
  h.settings.log_dir = h.dir / "logs";
  // After the first progress report the folder allows listing and reading but not creating or
  // removing files.
  h.after_progress = [&h](auto, auto) {
    std::filesystem::permissions(h.settings.output_dir, std::filesystem::perms::owner_read |
                                                            std::filesystem::perms::owner_exec);
  };
  EXPECT_THROW(h.run(), io::FileSystemError);
  // Write access is restored before checking so the folder can be inspected and cleaned up
  // afterwards.
  std::filesystem::permissions(h.settings.output_dir, std::filesystem::perms::owner_all);
  // Nothing is published; the temporary output could not be removed from
  // a folder that no longer allows it.
  EXPECT_FALSE(std::filesystem::exists(h.output_path()));
  const std::string log = read_file(h.log_path());
  EXPECT_NE(log.find("Status: Mislukt\n"), std::string::npos);
  EXPECT_FALSE(mentions_folder(log, h)) << log;
}

TEST(Run, FailureAfterTheOutputRenameKeepsTheOutput) {
  RunHarness h;
  h.input("Jansen\n");
  // Once saving has been reported, the next progress callback throws, a failure after the output
  // has already been renamed into place.
  h.after_phase = [&h](std::string_view p) {
    if (p != app::PHASE_SAVING) return;
    h.after_progress = [](auto, auto) { throw std::runtime_error("venster weg"); };
  };
  EXPECT_THROW(h.run(), std::runtime_error);
  // The published output stays, even though the run as a whole failed.
  EXPECT_EQ(read_file(h.output_path()), "[PERSOON-1]\n");
  const std::string log = read_file(h.log_path());
  EXPECT_NE(log.find("Status: Mislukt\n"), std::string::npos);
  EXPECT_NE(log.find("Uitvoerbestand: Niet aangemaakt\n"), std::string::npos);
  // A plain std::runtime_error is logged with the category Error and its own message.
  EXPECT_TRUE(log.ends_with("Foutcategorie: Error\nFoutmelding: venster weg\n")) << log;
  EXPECT_EQ(list_dir(h.settings.output_dir),
            (Strings{h.output_path().filename().string(), h.log_path().filename().string()}));
}

TEST(Run, FailingLogRenameLeavesOutputAndNoTemporaryFiles) {
  RunHarness h;
  h.input("Jansen\n");
  h.settings.log_dir = h.dir / "logs";
  // A directory with content at the log's final path makes the log rename fail.
  std::filesystem::create_directories(h.log_path() / "blocker");
  EXPECT_THROW(h.run(), io::FileSystemError);
  // The output was already published and is kept; the blocking directory is left as it was.
  EXPECT_TRUE(std::filesystem::exists(h.output_path()));
  EXPECT_EQ(list_dir(*h.settings.log_dir), Strings{h.log_path().filename().string()});
  EXPECT_TRUE(std::filesystem::is_directory(h.log_path() / "blocker"));
  // Neither folder keeps a temporary file: the log folder holds only the blocker and the output
  // folder only the output.
  EXPECT_EQ(list_dir(h.settings.output_dir), Strings{h.output_path().filename().string()});
}

TEST(Run, PreparationFailureWritesNoLog) {
  RunHarness h;  // no input file written
  // The input is missing, so the run fails before any phase, and no log is written anywhere.
  EXPECT_THROW(h.run(), io::FileSystemError);
  EXPECT_TRUE(h.phases.empty());
  EXPECT_TRUE(std::filesystem::is_directory(h.settings.output_dir));
  EXPECT_TRUE(list_dir(h.settings.output_dir).empty());
}

}  // namespace
