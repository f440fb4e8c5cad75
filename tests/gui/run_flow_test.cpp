// Whole runs through the window: the checks dialog, the confirmation
// summary, a real run service run on a small file (with a stand-in
// de-identification library) up to the results window, a failing run, and
// the result links.
#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "gui/widgets.h"
#include "gui_fixture.h"

namespace {

using gui::AppProbe;
using gui_test::GuiTest;
using gui_test::wait_until;

// Annotates every "Jansen" as a person.
class OneNameLibrary : public deid::Library {
 public:
  // Finds every occurrence of the word with u32string_view::find and ignores the filter groups.
  // Offsets are in code points, with an exclusive end, and the next search starts at pos + 1. Text
  // without the word yields an empty vector, so such a run produces no replacement.
  std::vector<deid::Annotation> annotate(std::u32string_view text,
                                         deid::FilterGroupSet) const override {
    std::vector<deid::Annotation> annotations;
    const std::u32string_view word = U"Jansen";
    for (std::size_t pos = text.find(word); pos != std::u32string_view::npos;
         pos = text.find(word, pos + 1)) {
      // Fields in aggregate order: label "persoon", the matched text, start and end. For "Gesprek
      // met Jansen …" the match is at 12, giving [12, 18).
      annotations.push_back({U"persoon", std::u32string(word), pos, pos + word.size()});
    }
    return annotations;
  }
  // Both return null, so the anonymizer gets no lookup structure and no tokenizer from this
  // library.
  const deid::LookupStruct* lookup_struct(std::string_view) const override { return nullptr; }
  const deid::Tokenizer* tokenizer(std::string_view) const override { return nullptr; }
};

// diagnostics and opened record what the seams report during a test, and open_error decides what
// the open_path seam answers.
class RunFlow : public GuiTest {
 protected:
  // Seams whose run is the real run service on OneNameLibrary.
  gui::Seams real_run_seams() {
    // The scripted seams record every dialog in dialogs->shown and answer it from dialogs'
    // settings; only run, diagnostic and open_path are replaced below.
    auto seams = gui_test::scripted_seams(dialogs);
    // Captured by shared pointer, so the library lives as long as any copy of the run lambda does.
    auto library = std::make_shared<OneNameLibrary>();
    seams.run = [library](const app::Settings& settings, const app::RunProgressCallback& progress,
                          const app::CancelFlag* cancel, const app::PhaseCallback& phase) {
      app::RunHooks hooks;
      // Builds the engine from the controller's library, lists, disabled groups, whitelist and
      // stop check, with both optional arguments left empty.
      hooks.make_anonymizer = [](const deid::Library& deduce, const engine::ListPaths& lists,
                                 deid::FilterGroupSet disabled,
                                 const std::optional<std::filesystem::path>& whitelist,
                                 const engine::StopCheck& stop) {
        return std::make_unique<engine::Anonymizer>(deduce, std::nullopt, disabled, std::nullopt,
                                                    lists, whitelist, stop);
      };
      // A new controller per run, built from the settings passed in when the run starts, with the
      // real run path through controller.run.
      app::MainController controller(settings, *library, hooks);
      return controller.run(progress, cancel, phase);
    };
    // Lines are kept in order so tests can compare them exactly, as with the disabled-groups line.
    seams.diagnostic = [this](const std::string& line) { diagnostics.push_back(line); };
    // Every open request is recorded, and the seam returns open_error: empty by default, meaning
    // opening worked, or a message that makes the window show its failure dialog.
    seams.open_path = [this](const std::filesystem::path& p) -> std::optional<std::string> {
      opened.push_back(p);
      return open_error;
    };
    return seams;
  }
  // Shows the window and polls the probe until it reports ready. EXPECT is used because gtest's
  // ASSERT cannot return from a function that yields a value, so a timeout is reported and the
  // test still goes on.
  std::unique_ptr<gui::App> ready_window(gui::Seams seams) {
    auto w = std::make_unique<gui::App>(std::move(seams));
    w->show();
    EXPECT_TRUE(wait_until([&] { return AppProbe::ready(*w); }));
    return w;
  }

  std::vector<std::string> diagnostics;
  std::vector<std::filesystem::path> opened;
  std::optional<std::string> open_error;
};

// With neither an input file nor an output folder, run() stops at the checks. It shows exactly one
// error dialog that lists both problems as bullets, and no run becomes active.
TEST_F(RunFlow, NothingChosenListsBothProblems) {
  auto w = ready_window(real_run_seams());
  w->run();
  ASSERT_EQ(dialogs->shown.size(), 1u);
  EXPECT_EQ(dialogs->shown[0].kind, "error");
  EXPECT_EQ(dialogs->shown[0].title, QStringLiteral("Controle mislukt"));
  EXPECT_EQ(dialogs->shown[0].text,
            QStringLiteral("Corrigeer eerst:\n\n\u2022 Invoerbestand: selecteer een bestand.\n"
                           "\u2022 Uitvoermap: selecteer een bestaande map."));
  EXPECT_FALSE(AppProbe::run_active(*w));
}

// The paths pass the checks, but the confirmation is answered with cancel. The status keeps its
// ready text, and not even the disabled-groups diagnostic is written.
TEST_F(RunFlow, DeclinedConfirmationChangesNothing) {
  auto w = ready_window(real_run_seams());
  AppProbe::set_path(*w, gui::PathField::Input, tmp.write("a.txt", "tekst\n"));
  AppProbe::set_path(*w, gui::PathField::Output, tmp.path());
  dialogs->answer_ok_cancel = false;
  w->run();
  EXPECT_FALSE(AppProbe::run_active(*w));
  EXPECT_EQ(AppProbe::status_label(*w)->text(), QStringLiteral("Klaar voor gebruik."));
  EXPECT_TRUE(diagnostics.empty());
}

// The warnings of the run (lists left out, a name in the file name) are in
// the question before the start, each once, for the settings of the window.
TEST_F(RunFlow, ConfirmationShowsTheRunWarnings) {
  auto seams = real_run_seams();
  std::vector<app::Settings> asked;
  // Records the settings it is asked about and always returns the same two warnings.
  seams.run_warnings = [&asked](const app::Settings& settings) {
    asked.push_back(settings);
    return std::vector<std::string>{"Eerste waarschuwing.", "Tweede waarschuwing."};
  };
  auto w = ready_window(std::move(seams));
  std::filesystem::create_directories(tmp.path() / "uit");
  const auto input = tmp.path() / "notitie.txt";
  std::ofstream(input) << "Notitie zonder namen.\n";
  AppProbe::set_path(*w, gui::PathField::Input, input);
  AppProbe::set_path(*w, gui::PathField::Output, tmp.path() / "uit");
  dialogs->answer_ok_cancel = false;
  w->run();
  // The warnings are asked for exactly once per run() call, with the input chosen in the window.
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].input_file, input);
  // The last dialog is the confirmation: each warning must appear once, and the question stays the
  // final text.
  const QString& text = dialogs->shown.back().text;
  EXPECT_EQ(text.count(QStringLiteral("Eerste waarschuwing.")), 1);
  EXPECT_EQ(text.count(QStringLiteral("Tweede waarschuwing.")), 1);
  EXPECT_TRUE(text.endsWith(QStringLiteral("Start anonimiseren?")));
}

// The boundary is 52428800 bytes, which is 50 × 1048576. The note must be absent at exactly that
// size and present one byte above it.
TEST_F(RunFlow, LargeFileNoteStartsAboveFiftyMebibytes) {
  auto w = ready_window(real_run_seams());
  std::filesystem::create_directories(tmp.path() / "uit");
  AppProbe::set_path(*w, gui::PathField::Output, tmp.path() / "uit");
  dialogs->answer_ok_cancel = false;
  // Cancel is answered each time, so no run starts and the same window checks both sizes.
  for (const std::uintmax_t size : {52428800u, 52428801u}) {
    const auto input = tmp.path() / ("groot" + std::to_string(size) + ".txt");
    // Text at the start, where the input is sniffed; the rest is left sparse.
    {
      // 2000 lines of 22 bytes give 44000 bytes of text. The stream closes at the end of the
      // block, and only then does resize_file extend the file to the target size with zero bytes.
      std::ofstream start(input, std::ios::binary);
      for (int i = 0; i < 2000; ++i) start << "Notitie zonder namen.\n";
    }
    std::filesystem::resize_file(input, size);
    AppProbe::set_path(*w, gui::PathField::Input, input);
    w->run();
    ASSERT_EQ(dialogs->shown.back().kind, "ok_cancel") << size << ": the question was asked";
    const bool note = dialogs->shown.back().text.contains(
        QStringLiteral("Groot bestand; de verwerking kan enige tijd duren."));
    EXPECT_EQ(note, size > 52428800u) << size;
  }
}

TEST_F(RunFlow, SmallFileFromConfirmationToResultsWindow) {
  auto w = ready_window(real_run_seams());
  const auto input =
      tmp.write("notities.txt", "Gesprek met Jansen over de zorg.\nJansen belt morgen.\n");
  std::filesystem::create_directories(tmp.path() / "uit");
  std::filesystem::create_directories(tmp.path() / "logs");
  AppProbe::set_path(*w, gui::PathField::Input, input);
  AppProbe::set_path(*w, gui::PathField::Output, tmp.path() / "uit");
  AppProbe::set_path(*w, gui::PathField::Log, tmp.path() / "logs");
  // Unticking urls first and dates second still gives the diagnostic 'dates' before 'urls'. The
  // list is therefore not in click order.
  AppProbe::filter_check(*w, "urls")->setChecked(false);
  AppProbe::filter_check(*w, "dates")->setChecked(false);
  w->run();

  ASSERT_GE(dialogs->shown.size(), 1u);
  EXPECT_EQ(dialogs->shown[0].kind, "ok_cancel");
  EXPECT_EQ(dialogs->shown[0].title, QStringLiteral("Controle voor start"));
  // The input is 53 bytes, shown as "0 KB" like 512 bytes in StatusFormats. The log folder line
  // appears because a log folder was chosen.
  const QString summary =
      QStringLiteral(
          "Bestand: notities.txt\nGrootte: 0 KB\nUitvoer: %1\nLog: %2\n\nStart anonimiseren?")
          .arg(QString::fromStdString((tmp.path() / "uit").string()),
               QString::fromStdString((tmp.path() / "logs").string()));
  EXPECT_EQ(dialogs->shown[0].text, summary);
  ASSERT_EQ(diagnostics.size(), 1u);
  EXPECT_EQ(diagnostics[0], "[GUI] Uitgeschakelde groepen: {'dates', 'urls'}");

  // The results window opening marks the end of a successful run; after it, the run state, button,
  // status text and progress bar must all be back to their finished values.
  ASSERT_TRUE(wait_until([&] { return AppProbe::results_window(*w) != nullptr; }));
  EXPECT_FALSE(AppProbe::run_active(*w));
  EXPECT_EQ(AppProbe::run_button(*w)->text(), QStringLiteral("Anonimiseer bestand"));
  EXPECT_TRUE(AppProbe::run_button(*w)->isEnabled());
  EXPECT_EQ(AppProbe::status_label(*w)->text(),
            QStringLiteral("Gereed | verwerking en uitvoer opslaan voltooid"));
  EXPECT_EQ(AppProbe::progress_bar(*w)->value64(), AppProbe::progress_bar(*w)->maximum64());
  EXPECT_TRUE(AppProbe::result_links(*w)->isVisible());
  // Both occurrences get the same tag [PERSOON-1]: the label is upper-cased and the same text
  // keeps one number. The line breaks of the input are kept.
  EXPECT_EQ(AppProbe::preview(*w)->toPlainText(),
            QStringLiteral("Gesprek met [PERSOON-1] over de zorg.\n[PERSOON-1] belt morgen.\n"));
  EXPECT_TRUE(AppProbe::preview(*w)->isReadOnly());

  const auto out = AppProbe::last_output(*w);
  const auto log = AppProbe::last_log(*w);
  ASSERT_TRUE(out && log);
  // The output file lands in the chosen output folder and the log in the separate log folder.
  EXPECT_EQ(out->parent_path(), tmp.path() / "uit");
  EXPECT_EQ(log->parent_path(), tmp.path() / "logs");
  EXPECT_TRUE(std::filesystem::exists(*out));

  QDialog* results = AppProbe::results_window(*w);
  EXPECT_EQ(results->windowTitle(), QStringLiteral("Resultaten van de anonimisatie"));
  EXPECT_EQ(results->windowModality(), Qt::ApplicationModal);
  // The viewer must show the log file's bytes read as UTF-8, and the input's name must not appear
  // in it.
  auto* log_text = results->findChild<QPlainTextEdit*>();
  ASSERT_NE(log_text, nullptr);
  EXPECT_TRUE(log_text->isReadOnly());
  std::ifstream in(*log, std::ios::binary);
  const std::string log_content((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
  EXPECT_EQ(log_text->toPlainText(), QString::fromStdString(log_content));
  EXPECT_FALSE(log_text->toPlainText().contains(QStringLiteral("Jansen")))
      << "no input text in the log";

  // The three buttons open output, folder and log; "Sluiten" closes.
  QStringList texts;
  // findChildren returns the buttons in creation order, which is the order compared here.
  for (auto* b : results->findChildren<QPushButton*>()) texts << b->text();
  EXPECT_EQ(texts, (QStringList{"Open resultaat", "Open uitvoermap", "Open log", "Sluiten"}));
  // Clicking every button except "Sluiten" must request, in order, the output file, its folder and
  // the log.
  for (auto* b : results->findChildren<QPushButton*>()) {
    if (b->text() != QStringLiteral("Sluiten")) b->click();
  }
  EXPECT_EQ(opened, (std::vector<std::filesystem::path>{*out, out->parent_path(), *log}));
  // Escape closes the modal dialog; the probe is polled because the pointer need not be cleared at
  // once.
  QTest::keyClick(results, Qt::Key_Escape);
  EXPECT_TRUE(wait_until([&] { return AppProbe::results_window(*w) == nullptr; }));

  // The links work too, and a failure to open shows its dialog.
  open_error = "geen toepassing\nmeer";
  // Only the link labelled "Resultaat" is clicked, so exactly one open request fails.
  for (auto* link : AppProbe::result_links(*w)->findChildren<gui::LinkLabel*>()) {
    if (link->text() == QStringLiteral("Resultaat")) QTest::mouseClick(link, Qt::LeftButton);
  }
  EXPECT_EQ(dialogs->shown.back().title, QStringLiteral("Openen mislukt"));
  EXPECT_EQ(dialogs->shown.back().text,
            QString::fromStdString(out->filename().string()) + QStringLiteral("\ngeen toepassing"));
}

TEST_F(RunFlow, FailingRunShowsFirstLineAndReturnsToReady) {
  auto seams = real_run_seams();
  auto w = ready_window(seams);
  // The input disappears after the checks: the run service fails.
  const auto input = tmp.write("weg.txt", "x\n");
  AppProbe::set_path(*w, gui::PathField::Input, input);
  AppProbe::set_path(*w, gui::PathField::Output, tmp.path());
  // The hook runs while the confirmation is open, after the checks passed, and removes the input
  // so the real run fails. It is reset afterwards so later dialogs do not repeat it.
  dialogs->during_question = [&] { std::filesystem::remove(input); };
  w->run();
  dialogs->during_question = nullptr;
  ASSERT_TRUE(wait_until([&] { return !AppProbe::run_active(*w); }));
  EXPECT_EQ(AppProbe::status_label(*w)->text(), QStringLiteral("Anonimiseren mislukt."));
  EXPECT_EQ(AppProbe::run_button(*w)->text(), QStringLiteral("Anonimiseer bestand"));
  EXPECT_TRUE(AppProbe::run_button(*w)->isEnabled());
  EXPECT_EQ(dialogs->shown.back().kind, "error");
  EXPECT_EQ(dialogs->shown.back().title, QStringLiteral("Verwerking mislukt"));
  // Only a single line of the error is shown, and at most 240 characters of it.
  EXPECT_FALSE(dialogs->shown.back().text.contains(QLatin1Char('\n')));
  EXPECT_LE(dialogs->shown.back().text.size(), 240);
  // After a failure there are no result links and no remembered output path.
  EXPECT_FALSE(AppProbe::result_links(*w)->isVisible());
  EXPECT_FALSE(AppProbe::last_output(*w).has_value());
}

// The run succeeds but names a log file that does not exist. Instead of the results window the
// user gets the "Log openen mislukt" dialog, while the links and preview still show the successful
// result.
TEST_F(RunFlow, UnreadableLogAfterSuccessShowsDialogInsteadOfWindow) {
  auto seams = gui_test::scripted_seams(dialogs);
  seams.run = [](const app::Settings& s, const app::RunProgressCallback& p, const app::CancelFlag*,
                 const app::PhaseCallback&) {
    // Progress 5 of 5 fills the bar before the result returns.
    p(5, 5);
    app::RunResult r;
    r.preview = U"klaar";
    r.output_path = s.output_dir / "uit.txt";
    r.log_path = s.output_dir / "bestaat-niet.txt";
    return r;
  };
  auto w = ready_window(seams);
  AppProbe::set_path(*w, gui::PathField::Input, tmp.write("a.txt", "tekst\n"));
  AppProbe::set_path(*w, gui::PathField::Output, tmp.path());
  w->run();
  ASSERT_TRUE(wait_until([&] { return !AppProbe::run_active(*w); }));
  EXPECT_EQ(dialogs->shown.back().title, QStringLiteral("Log openen mislukt"));
  EXPECT_EQ(AppProbe::results_window(*w), nullptr);
  EXPECT_TRUE(AppProbe::result_links(*w)->isVisible());
  EXPECT_EQ(AppProbe::preview(*w)->toPlainText(), QStringLiteral("klaar"));
}

TEST_F(RunFlow, RemainingTimeAppearsAfterTenSeconds) {
  // The gated run does not return until release() is called, which keeps the run active while the
  // test feeds progress.
  auto gate = std::make_shared<gui_test::GatedRun>();
  auto seams = gui_test::scripted_seams(dialogs);
  std::function<void(std::uint64_t, std::uint64_t)> report;
  // The mutex orders the run's write of report against the test's later call to it.
  std::mutex m;
  seams.run = [gate, &report, &m](const app::Settings& s, const app::RunProgressCallback& p,
                                  const app::CancelFlag* c, const app::PhaseCallback& ph) {
    {
      std::lock_guard<std::mutex> lock(m);
      report = p;
    }
    return (*gate)(s, p, c, ph);
  };
  auto w = ready_window(seams);
  AppProbe::set_path(*w, gui::PathField::Input, tmp.write("a.txt", "tekst\n"));
  AppProbe::set_path(*w, gui::PathField::Output, tmp.path());
  w->run();
  // Polls until the status shows the text phase, the sign that the run is under way.
  ASSERT_TRUE(wait_until(
      [&] { return AppProbe::status_label(*w)->text().startsWith(QStringLiteral("Tekst")); }));
  // Pretend the run started 20 seconds ago.
  AppProbe::set_started_at(*w, AppProbe::now(*w) - 20.0);
  {
    std::lock_guard<std::mutex> lock(m);
    // 5242880 of 10485760 bytes is 50%, shown as 5.0 MB of 10.0 MB. Half done after 20 seconds
    // leaves about 20 seconds, shown as 00:20 because more than ten seconds have passed.
    report(5242880, 10485760);
  }
  ASSERT_TRUE(wait_until(
      [&] { return AppProbe::status_label(*w)->text().contains(QStringLiteral("resterend")); }));
  EXPECT_EQ(AppProbe::status_label(*w)->text(),
            QStringLiteral("Tekst inlezen en anonimiseren | 50% | 5.0 MB van 10.0 MB verwerkt | "
                           "resterend ca. 00:20"));
  // Lets the run finish so no run outlives the test, and closes the results window if one opened.
  gate->release();
  ASSERT_TRUE(wait_until([&] { return !AppProbe::run_active(*w); }));
  if (auto* r = AppProbe::results_window(*w)) r->close();
}

}  // namespace
