// The window's states as the user sees them: texts and enabled state of
// every control in initialising, warm-up failed, ready, running, cancelling
// and finishing; path rows; filters and their preferences; closing.
#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "app/filter_labels.h"
#include "gui/preferences.h"
#include "gui/tooltip.h"
#include "gui/widgets.h"
#include "gui_fixture.h"

namespace {

using gui::AppProbe;
using gui_test::GatedRun;
using gui_test::GatedWarmup;
using gui_test::GuiTest;
using gui_test::wait_until;

// What a state shows.
struct Expect {
  // The texts and enabled states one window state shows; a test passes one of these to
  // expect_state with the state's name for the failure message.
  QString run_text;
  bool run_enabled;
  QString cancel_text;
  bool cancel_enabled;
  // One flag for the chooser and clear buttons of every path row and for every filter check box,
  // since expect_state compares all of them with this value.
  bool path_controls;
  QString status;  // empty: not checked
};

// Fixture for the window-state tests: it builds and shows the window from a set of seams and fills
// the two path rows that a run needs.
class AppState : public GuiTest {
 protected:
  // Shown before it is returned, so visibility and layout checks hold at once; the unique_ptr owns
  // the window, and resetting it stands for closing the program, as the restart test does.
  std::unique_ptr<gui::App> make(gui::Seams seams) {
    auto w = std::make_unique<gui::App>(std::move(seams));
    w->show();
    return w;
  }
  // The chooser, clear and filter controls all share one state.
  static void expect_state(const gui::App& w, const Expect& e, const char* state) {
    // Checks both run and cancel buttons by text and enabled state, then the flag against every
    // path row and every filter box; the state name is added to each failure message.
    EXPECT_EQ(AppProbe::run_button(w)->text(), e.run_text) << state;
    EXPECT_EQ(AppProbe::run_button(w)->isEnabled(), e.run_enabled) << state;
    EXPECT_EQ(AppProbe::cancel_button(w)->text(), e.cancel_text) << state;
    EXPECT_EQ(AppProbe::cancel_button(w)->isEnabled(), e.cancel_enabled) << state;
    for (gui::PathField field : gui::PATH_FIELDS) {
      EXPECT_EQ(AppProbe::choose_button(w, field)->isEnabled(), e.path_controls)
          << state << " row " << gui::index_of(field);
      EXPECT_EQ(AppProbe::clear_button(w, field)->isEnabled(), e.path_controls)
          << state << " row " << gui::index_of(field);
    }
    for (const auto& [key, box] : AppProbe::filter_checks(w))
      EXPECT_EQ(box->isEnabled(), e.path_controls) << state << " " << key;
    // The finishing state passes an empty QString here because its status text is not fixed.
    if (!e.status.isEmpty()) {
      EXPECT_EQ(AppProbe::status_label(w)->text(), e.status) << state;
    }
  }
  // Writes a one-line input file and creates an output folder "uit"; with these two rows set, the
  // tests that call run() afterwards see the run start.
  void choose_valid_paths(gui::App& w) {
    AppProbe::set_path(w, gui::PathField::Input,
                       tmp.write("notities.txt", "Jansen woont in Utrecht.\n"));
    std::filesystem::create_directories(tmp.path() / "uit");
    AppProbe::set_path(w, gui::PathField::Output, tmp.path() / "uit");
  }
};

// Button texts the window shows in each state, compared word for word.
const QString INIT_TEXT = QStringLiteral("\u23F3 Bezig met initialiseren...");
const QString CANCEL = QStringLiteral("Annuleer verwerking");
const QString RUN = QStringLiteral("Anonimiseer bestand");
const QString RUNNING = QStringLiteral("Anonimiseren...");

// The warm-up is held by a gate, so the window stays in its initialising state until the test
// releases it.
TEST_F(AppState, InitialisingThenReady) {
  auto warmup = std::make_shared<GatedWarmup>();
  auto seams = gui_test::scripted_seams(dialogs);
  // The lambda captures the shared gate, so the seam's copy and the test's warmup->release() act
  // on the same object.
  seams.warmup = [warmup] { (*warmup)(); };
  auto w = make(seams);
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Corvan Lind - Darozuradore-rida"));
  QTest::qWait(250);  // the three 100 ms timers have run; the warm-up waits
  expect_state(*w,
               {INIT_TEXT, false, CANCEL, false, true, QStringLiteral("Initialiseren (Deduce)...")},
               "initialising");
  EXPECT_TRUE(AppProbe::progress_bar(*w)->busy());
  EXPECT_FALSE(AppProbe::result_links(*w)->isVisible());
  EXPECT_TRUE(AppProbe::preview(*w)->isReadOnly());
  EXPECT_TRUE(AppProbe::preview(*w)->toPlainText().isEmpty());
  // Every filter variable starts on here, in contrast to the preferences test, which disables some
  // before the window is built.
  for (const auto& [key, on] : AppProbe::filter_vars(*w)) EXPECT_TRUE(on) << key;

  // Releasing lets the warm-up return; wait_until then polls until the window reports ready.
  warmup->release();
  ASSERT_TRUE(wait_until([&] { return AppProbe::ready(*w); }));
  expect_state(*w, {RUN, true, CANCEL, false, true, QStringLiteral("Klaar voor gebruik.")},
               "ready");
  EXPECT_FALSE(AppProbe::progress_bar(*w)->busy());
  // Ready leaves an empty bar: value 0, no longer busy.
  EXPECT_EQ(AppProbe::progress_bar(*w)->value64(), 0);
  // A normal start shows no dialog at all.
  EXPECT_TRUE(dialogs->shown.empty());
}

// A failing warm-up puts the window in a final state and reports only the first line of the
// message, cut to a fixed length.
TEST_F(AppState, WarmupFailureIsFinalAndShowsTheFirstLine) {
  auto seams = gui_test::scripted_seams(dialogs);
  // 300 characters on the first line, then a second line; the dialog is expected to show 220 'x'
  // and nothing of "second line".
  const std::string long_line(300, 'x');
  seams.warmup = [long_line] { throw std::runtime_error(long_line + "\nsecond line"); };
  auto w = make(seams);
  ASSERT_TRUE(wait_until([&] { return !dialogs->shown.empty(); }));
  expect_state(*w,
               {QStringLiteral("Initialisatie mislukt"), false, CANCEL, false, true,
                QStringLiteral("Initialisatie mislukt.")},
               "warm-up failed");
  EXPECT_EQ(dialogs->shown[0].kind, "error");
  EXPECT_EQ(dialogs->shown[0].title, QStringLiteral("Initialisatie mislukt"));
  // 300 x's cut to 220, with the newline and the rest dropped.
  EXPECT_EQ(dialogs->shown[0].text, QString(220, QLatin1Char('x')));
  EXPECT_FALSE(AppProbe::progress_bar(*w)->busy());
  // Paths can still be chosen, but nothing starts a run.
  w->run();
  // After a failed warm-up, run() starts nothing even though the path controls stay enabled.
  EXPECT_FALSE(AppProbe::run_active(*w));
}

// An empty exception message gives an empty dialog text, not a substitute text.
TEST_F(AppState, WarmupFailureWithEmptyMessageShowsEmptyText) {
  auto seams = gui_test::scripted_seams(dialogs);
  seams.warmup = [] { throw std::runtime_error(""); };
  auto w = make(seams);
  ASSERT_TRUE(wait_until([&] { return !dialogs->shown.empty(); }));
  EXPECT_EQ(dialogs->shown[0].text, QString());
}

// One run through every state: ready, running, a declined and an accepted cancel question,
// cancelling, and back to ready.
TEST_F(AppState, RunningCancellingFinishingAndBackToReady) {
  auto gate = std::make_shared<GatedRun>();
  auto seams = gui_test::scripted_seams(dialogs);
  // The run seam is tied to the gate, so the run stays active until the gate is released or
  // cancelled.
  seams.run = gated(gate);
  auto w = make(seams);
  ASSERT_TRUE(wait_until([&] { return AppProbe::ready(*w); }));
  choose_valid_paths(*w);
  w->run();
  ASSERT_TRUE(AppProbe::run_active(*w));
  // Right after run() the status reads 0% of 0 KB before any progress arrives; path controls and
  // the run button are locked.
  expect_state(*w,
               {RUNNING, false, CANCEL, true, false,
                QStringLiteral("Voortgang: 0% van 0 KB | tijdsinschatting volgt")},
               "running");
  // The first progress report switches the status to the phase text, so wait for that before
  // checking the numbers.
  ASSERT_TRUE(wait_until([&] {
    return AppProbe::status_label(*w)->text().startsWith(QStringLiteral("Tekst inlezen"));
  }));
  EXPECT_EQ(AppProbe::status_label(*w)->text(),
            QStringLiteral("Tekst inlezen en anonimiseren | 10% | 0 KB van 0 KB verwerkt | "
                           "tijdsinschatting volgt"));
  // The bar counts in steps of ten: value 1 of maximum 10 matches the 10% in the status line.
  EXPECT_EQ(AppProbe::progress_bar(*w)->maximum64(), 10);
  EXPECT_EQ(AppProbe::progress_bar(*w)->value64(), 1);

  // Cancelling: the question, then the cancelling state.
  dialogs->answer_yes_no = false;
  // With the question answered no, nothing is requested and the run goes on.
  w->cancel_run();
  EXPECT_FALSE(AppProbe::cancel_requested(*w)) << "declined";
  dialogs->answer_yes_no = true;
  // Answered yes this time; the question's title and text are checked next.
  w->cancel_run();
  ASSERT_EQ(dialogs->shown.back().title, QStringLiteral("Annuleren bevestigen"));
  EXPECT_EQ(dialogs->shown.back().text,
            QStringLiteral("De huidige tekstchunk wordt afgemaakt. Gedeeltelijke uitvoer "
                           "wordt verwijderd. Annuleren?"));
  // Cancelling: the cancel button is disabled and reads "Annuleren...", the status says the
  // current chunk is finished first.
  expect_state(
      *w,
      {RUNNING, false, QStringLiteral("Annuleren..."), false, false,
       QStringLiteral("Tekst inlezen en anonimiseren | Annuleren na de huidige tekstchunk...")},
      "cancelling");

  // The gated run notices the cancel and ends; the window returns to ready with the cancel status.
  ASSERT_TRUE(wait_until([&] { return !AppProbe::run_active(*w); }));
  expect_state(*w,
               {RUN, true, CANCEL, false, true,
                QStringLiteral("Geannuleerd | er is geen gedeeltelijke uitvoer opgeslagen.")},
               "ready after cancel");
  // After a cancel the bar is emptied, not left at the 10% it had reached.
  EXPECT_EQ(AppProbe::progress_bar(*w)->value64(), 0) << "the bar is empty again";
  EXPECT_EQ(AppProbe::progress_bar(*w)->text(), QStringLiteral("0%"));
  EXPECT_FALSE(AppProbe::result_links(*w)->isVisible());
  EXPECT_TRUE(AppProbe::preview(*w)->toPlainText().isEmpty());
  // No output is remembered and the cancel event is cleared, so the next run starts clean.
  EXPECT_FALSE(AppProbe::last_output(*w).has_value());
  EXPECT_FALSE(AppProbe::has_cancel_event(*w));
  // The last dialog is still the yes/no question: a cancelled run adds no dialog of its own.
  EXPECT_EQ(dialogs->shown.back().kind, "yes_no") << "no dialog after a cancel";
}

// A run that published nothing leaves an empty bar, not the share it had
// reached; a success leaves it full.
TEST_F(AppState, ProgressBarAfterEachEnding) {
  // Name of the ending, how to bring it about, and the bar value and text expected afterwards.
  struct Row {
    const char* name;
    std::function<void(gui::App&, GatedRun&)> end;
    std::int64_t value;
    QString text;
  };
  // release with a message makes the run fail, release() without one lets it succeed; only success
  // fills the bar to its maximum of 10, shown as 100%.
  const Row rows[] = {
      {"cancelled", [](gui::App& w, GatedRun&) { w.cancel_run(); }, 0, QStringLiteral("0%")},
      {"failed", [](gui::App&, GatedRun& gate) { gate.release("kapot"); }, 0, QStringLiteral("0%")},
      {"succeeded", [](gui::App&, GatedRun& gate) { gate.release(); }, 10, QStringLiteral("100%")},
  };
  for (const Row& row : rows) {
    auto gate = std::make_shared<GatedRun>();
    auto seams = gui_test::scripted_seams(dialogs);
    seams.run = gated(gate);
    auto w = make(seams);
    ASSERT_TRUE(wait_until([&] { return AppProbe::ready(*w); })) << row.name;
    choose_valid_paths(*w);
    w->run();
    // Wait for the first report, value 1 of 10, so each ending starts from the same share.
    ASSERT_TRUE(wait_until([&] { return AppProbe::progress_bar(*w)->value64() == 1; })) << row.name;
    EXPECT_EQ(AppProbe::progress_bar(*w)->text(), QStringLiteral("10%")) << row.name;
    row.end(*w, *gate);
    ASSERT_TRUE(wait_until([&] { return !AppProbe::run_active(*w); })) << row.name;
    EXPECT_EQ(AppProbe::progress_bar(*w)->value64(), row.value) << row.name;
    EXPECT_EQ(AppProbe::progress_bar(*w)->text(), row.text) << row.name;
    EXPECT_FALSE(AppProbe::progress_bar(*w)->busy()) << row.name;
    // A success may open a results window; closing it keeps it from staying open while the next
    // row builds a new window.
    if (auto* results = AppProbe::results_window(*w)) results->close();
  }
}

// Once the run reports the saving phase, cancelling is no longer offered.
TEST_F(AppState, FinishingPhaseLocksCancel) {
  auto gate = std::make_shared<GatedRun>();
  auto seams = gui_test::scripted_seams(dialogs);
  // Reports progress (0, 0) and the saving phase, then waits on the gate with a phase callback
  // that drops further phases, so the window stays in the saving phase until release.
  seams.run = [gate](const app::Settings& s, const app::RunProgressCallback& p,
                     const app::CancelFlag* c, const app::PhaseCallback& ph) {
    p(0, 0);
    ph(app::PHASE_SAVING);
    return (*gate)(s, p, c, [](std::string_view) {});
  };
  auto w = make(seams);
  ASSERT_TRUE(wait_until([&] { return AppProbe::ready(*w); }));
  choose_valid_paths(*w);
  w->run();
  ASSERT_TRUE(wait_until(
      [&] { return AppProbe::cancel_button(*w)->text() == QStringLiteral("Afronden..."); }));
  // Finishing: cancel reads "Afronden..." and is disabled; the status is not checked, hence the
  // empty QString.
  expect_state(*w, {RUNNING, false, QStringLiteral("Afronden..."), false, false, QString()},
               "finishing");
  gate->release();
  ASSERT_TRUE(wait_until([&] { return !AppProbe::run_active(*w); }));
}

// A cancel confirmed after the run already ended must not leave a cancel request or the cancelling
// texts behind.
TEST_F(AppState, CancelConfirmedAfterTheRunEndedChangesNothing) {
  auto gate = std::make_shared<GatedRun>();
  auto seams = gui_test::scripted_seams(dialogs);
  seams.run = gated(gate);
  auto w = make(seams);
  ASSERT_TRUE(wait_until([&] { return AppProbe::ready(*w); }));
  choose_valid_paths(*w);
  w->run();
  // While the cancel question is open the run fails and its end is handled.
  dialogs->during_question = [&] {
    // Runs while the question is open: the run fails and the test waits until the window has
    // handled its end.
    gate->release("kapot");
    wait_until([&] { return !AppProbe::run_active(*w); });
  };
  w->cancel_run();
  // Cleared so later questions in this test do not fail the run again.
  dialogs->during_question = nullptr;
  // The window keeps the failed run's outcome: no request, the normal cancel text, the failure
  // status.
  EXPECT_FALSE(AppProbe::cancel_requested(*w));
  EXPECT_EQ(AppProbe::cancel_button(*w)->text(), CANCEL);
  EXPECT_EQ(AppProbe::status_label(*w)->text(), QStringLiteral("Anonimiseren mislukt."));
}

TEST_F(AppState, ClosingIsRefusedDuringARun) {
  auto gate = std::make_shared<GatedRun>();
  auto seams = gui_test::scripted_seams(dialogs);
  seams.run = gated(gate);
  auto w = make(seams);
  ASSERT_TRUE(wait_until([&] { return AppProbe::ready(*w); }));
  choose_valid_paths(*w);
  w->run();
  // close() returns false while a run is active, and the window stays visible behind a warning.
  EXPECT_FALSE(w->close());
  EXPECT_TRUE(w->isVisible());
  ASSERT_FALSE(dialogs->shown.empty());
  EXPECT_EQ(dialogs->shown.back().kind, "warning");
  EXPECT_EQ(dialogs->shown.back().title, QStringLiteral("Verwerking bezig"));
  EXPECT_EQ(dialogs->shown.back().text,
            QStringLiteral("Wacht tot de run klaar is of annuleer eerst."));
  // After the run ends the results window is closed first, then closing the main window is
  // accepted.
  gate->release();
  ASSERT_TRUE(wait_until([&] { return !AppProbe::run_active(*w); }));
  if (auto* results = AppProbe::results_window(*w)) results->close();
  EXPECT_TRUE(w->close());
}

// Closing while the warm-up is still held is accepted at once, without waiting for it.
TEST_F(AppState, ClosingDuringTheWarmupClosesAtOnce) {
  auto warmup = std::make_shared<GatedWarmup>();
  auto seams = gui_test::scripted_seams(dialogs);
  seams.warmup = [warmup] { (*warmup)(); };
  auto w = make(seams);
  // Long enough for the window's start timers to begin the gated warm-up.
  QTest::qWait(150);
  EXPECT_TRUE(w->close());
  // Released only after the close, so the warm-up ends with the window already closed.
  warmup->release();
}

TEST_F(AppState, FiltersComeFromThePreferencesAndAToggleSavesThem) {
  // Saved before the window is built; "unknown" is not a filter key and must be ignored.
  gui::save_preferences({"urls", "dates", "unknown"});
  auto warmup = std::make_shared<GatedWarmup>();
  auto seams = gui_test::scripted_seams(dialogs);
  seams.warmup = [warmup] { (*warmup)(); };
  auto w = make(seams);
  // Only the two saved groups are off; every other filter, including ones not mentioned, is on.
  for (const auto& [key, on] : AppProbe::filter_vars(*w))
    EXPECT_EQ(on, key != "urls" && key != "dates") << key;
  // The labels, in the table's order, with a leading space.
  std::size_t i = 0;
  for (const auto& group : app::DEDUCE_FILTER_GROUPS) {
    // Each check box shows the table's label with a single leading space before it.
    EXPECT_EQ(AppProbe::filter_check(*w, std::string(deid::filter_group_key(group.group)))->text(),
              QStringLiteral(" ") + QString::fromUtf8(group.label.data(), group.label.size()));
    ++i;
  }
  // Toggled during the warm-up: saved at once, the unknown key dropped.
  QTest::mouseClick(AppProbe::filter_check(*w, "names"), Qt::LeftButton);
  // Unticking "names" by mouse saves at once: the list is stored sorted, and "unknown" is gone.
  EXPECT_EQ(gui::load_preferences().disabled_groups,
            (std::vector<std::string>{"dates", "names", "urls"}));
  // A change made by setChecked saves too, not only a mouse click; "urls" leaves the list.
  AppProbe::filter_check(*w, "urls")->setChecked(true);
  EXPECT_EQ(gui::load_preferences().disabled_groups, (std::vector<std::string>{"dates", "names"}));
  warmup->release();
}

// A save that cannot complete shows in the status line only, without a dialog.
TEST_F(AppState, FailingPreferenceSaveShowsInTheStatusLine) {
  auto seams = gui_test::scripted_seams(dialogs);
  auto w = make(seams);
  ASSERT_TRUE(wait_until([&] { return AppProbe::ready(*w); }));
  // Creating this folder makes the preferences path a folder, so the save cannot put its file in
  // place.
  std::filesystem::create_directories(gui::preferences_path() /
                                      "blocker");  // rename cannot replace a folder
  AppProbe::filter_check(*w, "ages")->setChecked(false);
  EXPECT_EQ(AppProbe::status_label(*w)->text(), QStringLiteral("Instellingen opslaan mislukt."));
  // The box keeps the user's choice even though it was not saved.
  EXPECT_FALSE(AppProbe::filter_check(*w, "ages")->isChecked());
  EXPECT_TRUE(dialogs->shown.empty());
}

TEST_F(AppState, PathRowsShowTextTooltipAndClear) {
  auto seams = gui_test::scripted_seams(dialogs);
  auto w = make(seams);
  // An empty row shows the muted placeholder, no clear button and no tooltip.
  QLabel* label = AppProbe::path_label(*w, gui::PathField::Output);
  gui::Tooltip* tip = AppProbe::tooltip(*w, gui::PathField::Output);
  EXPECT_EQ(label->text(), QStringLiteral("Geen map geselecteerd"));
  EXPECT_EQ(label->objectName(), QStringLiteral("CL.CardMuted"));
  EXPECT_FALSE(AppProbe::clear_button(*w, gui::PathField::Output)->isVisible());
  tip->show_tip();
  EXPECT_EQ(tip->tip(), nullptr) << "no tooltip while the path is not set";

  // A path with a double slash and a "." segment: the field keeps it as chosen, while the label
  // and tooltip show the normal form tmp/exports/week.
  const std::string chosen = tmp.path().string() + "//exports/./week";
  AppProbe::set_path(*w, gui::PathField::Output, chosen);
  EXPECT_EQ(AppProbe::path(*w, gui::PathField::Output), std::filesystem::path(chosen))
      << "the field keeps the chooser's form";
  const QString normal = QString::fromStdString((tmp.path() / "exports" / "week").string());
  EXPECT_EQ(label->text(), normal);
  // A set path switches the label to the normal card style and shows the clear button.
  EXPECT_EQ(label->objectName(), QStringLiteral("CL.Card"));
  EXPECT_TRUE(AppProbe::clear_button(*w, gui::PathField::Output)->isVisible());
  tip->show_tip();
  ASSERT_NE(tip->tip(), nullptr);
  EXPECT_EQ(tip->tip()->text(), normal);
  // The tooltip sits at the label's bottom-left corner in global coordinates, 4 pixels lower.
  const QPoint below = label->mapToGlobal(QPoint(0, label->height()));
  EXPECT_EQ(tip->tip()->pos().x(), below.x());
  EXPECT_EQ(tip->tip()->pos().y(), below.y() + 4);
  tip->hide_tip();

  // Clearing empties both the stored path and the full path and puts back the placeholder, style
  // and hidden button.
  QTest::mouseClick(AppProbe::clear_button(*w, gui::PathField::Output), Qt::LeftButton);
  EXPECT_FALSE(AppProbe::path(*w, gui::PathField::Output).has_value());
  EXPECT_EQ(label->text(), QStringLiteral("Geen map geselecteerd"));
  EXPECT_EQ(label->objectName(), QStringLiteral("CL.CardMuted"));
  EXPECT_FALSE(AppProbe::clear_button(*w, gui::PathField::Output)->isVisible());
  EXPECT_FALSE(AppProbe::full_path(*w, gui::PathField::Output).has_value());
  tip->show_tip();
  EXPECT_EQ(tip->tip(), nullptr);
}

TEST_F(AppState, ChoosersTakeValidFilesAndRefuseOthers) {
  auto seams = gui_test::scripted_seams(dialogs);
  auto w = make(seams);
  // next_file is the answer the scripted file dialog gives; a .txt list is taken and the label
  // shows only the file name.
  dialogs->next_file = QString::fromStdString(tmp.write("patienten.txt", "Jan Jansen\n").string());
  w->choose_extra_names();
  ASSERT_TRUE(AppProbe::path(*w, gui::PathField::Patients).has_value());
  EXPECT_EQ(AppProbe::path_label(*w, gui::PathField::Patients)->text(),
            QStringLiteral("patienten.txt"));

  // A .csv is refused for the patient list with one dialog, and the earlier choice stays.
  dialogs->next_file = QString::fromStdString(tmp.write("lijst.csv", "x").string());
  w->choose_extra_names();
  ASSERT_EQ(dialogs->shown.size(), 1u);
  EXPECT_EQ(dialogs->shown[0].title, QStringLiteral("Ongeldig bestand"));
  EXPECT_EQ(AppProbe::path_label(*w, gui::PathField::Patients)->text(),
            QStringLiteral("patienten.txt"))
      << "kept";

  dialogs->next_file.clear();  // cancelled
  w->choose_extra_names();
  // Cancelling the chooser keeps the path and its clear button.
  EXPECT_TRUE(AppProbe::path(*w, gui::PathField::Patients).has_value());
  EXPECT_TRUE(AppProbe::clear_button(*w, gui::PathField::Patients)->isVisible());

  // The log chooser asks for a folder, answered through next_dir.
  dialogs->next_dir = QString::fromStdString(tmp.path().string());
  w->choose_log();
  EXPECT_EQ(AppProbe::path(*w, gui::PathField::Log), tmp.path());
}

// Each chooser fills its own row, and only that row.
TEST_F(AppState, EveryChooserFillsItsOwnRow) {
  using gui::PathField;
  // Per row: the App method that opens its chooser, its field, the dialog title, the placeholder
  // text, and whether it takes a file or a folder.
  struct Row {
    const char* name;
    void (gui::App::*choose)();
    PathField field;
    QString title;
    QString empty;
    bool is_file;
  };
  const Row rows[] = {
      {"input", &gui::App::choose_input, PathField::Input,
       QStringLiteral("Kies invoerbestand (.txt, .csv, .tsv)"),
       QStringLiteral("Geen bestand geselecteerd"), true},
      {"output", &gui::App::choose_output, PathField::Output, QStringLiteral("Kies uitvoermap"),
       QStringLiteral("Geen map geselecteerd"), false},
      {"log", &gui::App::choose_log, PathField::Log, QStringLiteral("Kies map voor logbestanden"),
       QStringLiteral("Geen map geselecteerd (log komt in de uitvoermap)"), false},
      {"patients", &gui::App::choose_extra_names, PathField::Patients,
       QStringLiteral("Kies patiëntenbestand (.txt)"),
       QStringLiteral("Geen patiëntenbestand geselecteerd"), true},
      {"employees", &gui::App::choose_extra_medewerkers_names, PathField::Employees,
       QStringLiteral("Kies medewerkersbestand (.txt)"),
       QStringLiteral("Geen medewerkersbestand geselecteerd"), true},
      {"locations", &gui::App::choose_extra_locaties_names, PathField::Locations,
       QStringLiteral("Kies locatiesbestand (.txt)"),
       QStringLiteral("Geen locatiesbestand geselecteerd"), true},
      {"whitelist", &gui::App::choose_whitelist, PathField::Whitelist,
       QStringLiteral("Kies whitelistbestand (.txt)"),
       QStringLiteral("Geen whitelistbestand geselecteerd"), true},
  };
  auto w = make(gui_test::scripted_seams(dialogs));
  const auto file = tmp.write("lijst.txt", "Jansen\n");
  for (const Row& row : rows) {
    // Every row starts empty, since the previous iteration cleared its own row.
    EXPECT_EQ(AppProbe::path_label(*w, row.field)->text(), row.empty) << row.name;
    // The chooser button runs this row's chooser.
    dialogs->next_file.clear();
    dialogs->next_dir.clear();
    // With both answers cleared the dialog is cancelled, but its title is still recorded, which
    // shows the button opens this row's chooser.
    AppProbe::choose_button(*w, row.field)->click();
    ASSERT_FALSE(dialogs->chooser_titles.empty()) << row.name;
    EXPECT_EQ(dialogs->chooser_titles.back(), row.title) << row.name;

    // Both answers are filled so either kind of chooser gets one; "lijst.txt" is valid for every
    // file row.
    dialogs->next_file = QString::fromStdString(file.string());
    dialogs->next_dir = QString::fromStdString(tmp.path().string());
    (w.get()->*row.choose)();
    EXPECT_EQ(dialogs->chooser_titles.back(), row.title) << row.name;
    // File rows take the file, folder rows the temporary folder.
    const std::filesystem::path expected = row.is_file ? file : tmp.path();
    // Only this row is set; every other row must stay empty.
    for (PathField other : gui::PATH_FIELDS) {
      if (other == row.field) {
        EXPECT_EQ(AppProbe::path(*w, other), expected) << row.name;
      } else {
        EXPECT_FALSE(AppProbe::path(*w, other).has_value())
            << row.name << " set row " << gui::index_of(other);
      }
    }
    // File rows show just the file name, folder rows the whole path.
    EXPECT_EQ(
        AppProbe::path_label(*w, row.field)->text(),
        row.is_file ? QStringLiteral("lijst.txt") : QString::fromStdString(tmp.path().string()))
        << row.name;
    // Clearing here leaves the next row's check free of this one.
    AppProbe::clear_button(*w, row.field)->click();
    EXPECT_FALSE(AppProbe::path(*w, row.field).has_value()) << row.name;
    EXPECT_EQ(AppProbe::path_label(*w, row.field)->text(), row.empty) << row.name;
  }
  // No chooser refused anything, so no dialog was shown.
  EXPECT_TRUE(dialogs->shown.empty());
}

// The check box images are compared by size with images made for the window's own scale.
TEST_F(AppState, CheckImagesMatchTheScreen) {
  auto w = make(gui_test::scripted_seams(dialogs));
  const auto& [unticked, ticked] = AppProbe::check_images(*w);
  const auto expected = gui::make_check_images_for_scale(gui::ui_scale(w.get()));
  EXPECT_EQ(unticked.size(), expected.first.size());
  EXPECT_EQ(ticked.size(), expected.second.size());
}

}  // namespace

namespace {

// Both choosers open where the user last chose something, also after a
// restart; a folder that is gone, or none yet, gives the home folder.
TEST_F(AppState, ChoosersOpenInTheLastUsedFolderOrHome) {
  // HOME points at a fresh folder, so the "home folder" fallback has a known value.
  gui_test::ScopedEnv home("HOME", (tmp.path() / "home").string());
  std::filesystem::create_directories(tmp.path() / "home");
  const QString home_q = QString::fromStdString((tmp.path() / "home").string());
  auto qstr = [](const std::filesystem::path& p) { return QString::fromStdString(p.string()); };
  std::filesystem::create_directories(tmp.path() / "exports" / "week");
  const auto note = tmp.write("notitie.txt", "x\n");

  auto w = make(gui_test::scripted_seams(dialogs));
  w->choose_input();  // cancelled: nothing remembered
  w->choose_output();
  // Nothing chosen yet: both the file and the folder chooser start in home.
  EXPECT_EQ(dialogs->chooser_starts, (std::vector<QString>{home_q, home_q}));

  // Choosing a file remembers its folder, tmp; both kinds of chooser then start there and the
  // preferences store it.
  dialogs->next_file = qstr(note);
  w->choose_input();
  dialogs->next_file.clear();
  w->choose_whitelist();
  w->choose_log();
  EXPECT_EQ(dialogs->chooser_starts.back(), qstr(tmp.path())) << "folder chooser";
  // end()[-2] is the start of the whitelist file chooser, opened just before the log chooser.
  EXPECT_EQ(dialogs->chooser_starts.end()[-2], qstr(tmp.path())) << "file chooser";
  EXPECT_EQ(gui::load_preferences().last_folder, tmp.path());

  // The chosen folder is remembered; destroying the window and making a new one shows it is read
  // back from the preferences.
  dialogs->next_dir = qstr(tmp.path() / "exports" / "week");
  w->choose_output();
  w.reset();
  auto again = make(gui_test::scripted_seams(dialogs));
  dialogs->next_dir.clear();
  again->choose_extra_names();
  EXPECT_EQ(dialogs->chooser_starts.back(), qstr(tmp.path() / "exports" / "week"))
      << "kept across a restart";

  // A refused file still moves the start to its folder.
  dialogs->next_file = qstr(tmp.write("lijst.csv", "x"));
  // The refused .csv still moves the start to tmp, as the next, cancelled chooser shows.
  again->choose_extra_names();
  dialogs->next_file.clear();
  again->choose_extra_names();
  EXPECT_EQ(dialogs->chooser_starts.back(), qstr(tmp.path()));

  // Chosen, then deleted with its parent; the next chooser falls back to home.
  dialogs->next_dir = qstr(tmp.path() / "exports" / "week");  // chosen, then removed
  again->choose_output();
  std::filesystem::remove_all(tmp.path() / "exports");
  dialogs->next_dir.clear();
  again->choose_output();
  EXPECT_EQ(dialogs->chooser_starts.back(), home_q) << "a folder that is gone";
}

// The input takes text files and table exports; the lists only text files.
TEST_F(AppState, InputChooserOffersTablesBesideText) {
  auto w = make(gui_test::scripted_seams(dialogs));
  struct Row {
    const char* file;
    bool taken;
  };
  // Extensions are matched regardless of case; .xlsx is refused, and so is a file named "csv"
  // without an extension.
  const Row rows[] = {{"export.csv", true},
                      {"export.TSV", true},
                      {"notities.Txt", true},
                      {"export.xlsx", false},
                      {"csv", false}};
  for (const Row& r : rows) {
    dialogs->shown.clear();
    // Cleared first, so a refusal shows as an empty row rather than the previous row's file.
    AppProbe::clear_button(*w, gui::PathField::Input)->click();
    dialogs->next_file = QString::fromStdString(tmp.write(r.file, "a;b\n").string());
    w->choose_input();
    EXPECT_EQ(AppProbe::path(*w, gui::PathField::Input).has_value(), r.taken) << r.file;
    if (!r.taken) {
      ASSERT_EQ(dialogs->shown.size(), 1u) << r.file;
      EXPECT_EQ(dialogs->shown[0].title, QStringLiteral("Ongeldig bestand"));
      EXPECT_EQ(dialogs->shown[0].text,
                QStringLiteral("Alleen .txt-, .csv- en .tsv-bestanden worden ondersteund."));
    }
  }
  // front() is the filter list of the first input chooser; the combined type comes first and "all
  // files" last.
  const QString input_types = dialogs->chooser_types.front();
  EXPECT_TRUE(input_types.startsWith(QStringLiteral("Tekst en tabellen (*.txt *.csv *.tsv)")))
      << "the default choice shows all three";
  EXPECT_TRUE(input_types.endsWith(QStringLiteral("Alle bestanden (*.*)")));
  dialogs->next_file.clear();
  w->choose_extra_medewerkers_names();
  // The list choosers offer only text files.
  EXPECT_EQ(dialogs->chooser_types.back(),
            QStringLiteral("Tekstbestanden (*.txt);;Alle bestanden (*.*)"));
}

// A table export chosen in the window passes the checks and is what the
// run is started with.
TEST_F(AppState, TableExportRunsFromTheWindow) {
  // A .csv export chosen through the input chooser is accepted and handed to the run.
  auto gate = std::make_shared<GatedRun>();
  auto seams = gui_test::scripted_seams(dialogs);
  seams.run = gated(gate);
  auto w = make(seams);
  ASSERT_TRUE(wait_until([&] { return AppProbe::ready(*w); }));
  const auto table = tmp.write("export.csv", "client;notitie\n1;Jansen belde.\n");
  dialogs->next_file = QString::fromStdString(table.string());
  w->choose_input();
  std::filesystem::create_directories(tmp.path() / "uit");
  AppProbe::set_path(*w, gui::PathField::Output, tmp.path() / "uit");
  w->run();
  // Waits for the gated run to start; on a timeout the last dialog's text explains why it did not.
  ASSERT_TRUE(wait_until([&] { return gate->started(); }))
      << (dialogs->shown.empty() ? std::string() : dialogs->shown.back().text.toStdString());
  // The settings the run saw name the table file as input.
  EXPECT_EQ(gate->seen().input_file, table);
  gate->release();
  ASSERT_TRUE(wait_until([&] { return !AppProbe::run_active(*w); }));
}

}  // namespace
