// The run flow of the main window: warm-up, the UI queue, starting,
// following, cancelling and ending a run, closing, and the filter
// preferences.
#include <QAbstractButton>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <set>
#include <system_error>
#include <thread>

#include "app/preflight.h"
#include "app/status_text.h"
#include "gui/app.h"
#include "gui/widgets.h"
#include "text/lines.h"

namespace gui {

namespace {

// The view need not end in a null, so the length is passed explicitly.
QString qs(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}
// Goes through UTF-16 so non-ASCII file names survive the conversion.
QString qpath(const std::filesystem::path& p) { return QString::fromStdU16String(p.u16string()); }
QString first_line_q(const std::string& message, std::size_t n) {
  return qs(text::first_line(message, n));
}

constexpr std::uint64_t LARGE_FILE_BYTES = 52428800;  // 50 MiB

}  // namespace

// Seconds on the steady clock; only differences are used, giving the elapsed run time shown in the
// progress text.
double App::_now() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void App::_start_warmup() {
  // The detached thread owns a copy of the queue pointer, so the queue outlives the window if the
  // warm-up is still busy when it closes.
  std::thread([queue = _ui_queue, warmup = seams_.warmup] {
    try {
      warmup();
      queue->put(WarmupDone{});
    } catch (const std::exception& e) {
      queue->put(WarmupDone{std::string(e.what())});
    } catch (...) {
      // A non-standard exception still counts as a failure, only with empty text.
      queue->put(WarmupDone{std::string()});
    }
  }).detach();
}

void App::_process_ui_queue() {
  // Drains every waiting message, each dispatched to the _handle overload for its type, and then
  // polls again 100 ms later on the GUI thread.
  while (auto message = _ui_queue->take()) {
    std::visit([this](const auto& m) { _handle(m); }, *message);
  }
  QTimer::singleShot(100, this, &App::_process_ui_queue);
}

void App::_handle(const WarmupDone& m) {
  _progressbar->stop_busy();
  _progressbar->set_maximum64(100);
  _progressbar->set_value64(0);
  if (m.failure) {
    _progress_label->setText(QStringLiteral("Initialisatie mislukt."));
    _btn_run->setText(QStringLiteral("Initialisatie mislukt"));
    // _ready_for_run stays false, so _set_controls_enabled never re-enables the run button after a
    // failed warm-up.
    _btn_run->setEnabled(false);
    seams_.dialogs.error(this, QStringLiteral("Initialisatie mislukt"),
                         first_line_q(*m.failure, 220));
    return;
  }
  _progress_label->setText(QStringLiteral("Klaar voor gebruik."));
  _ready_for_run = true;
  _set_controls_enabled(true);
  _btn_run->setText(QStringLiteral("Anonimiseer bestand"));
}

void App::_set_controls_enabled(bool enabled) {
  // Enables every button first; the run and cancel buttons are then overridden, since the loop
  // would otherwise switch them on as well.
  for (QAbstractButton* button : centralWidget()->findChildren<QAbstractButton*>())
    button->setEnabled(enabled);
  _btn_run->setEnabled(enabled && _ready_for_run);
  // Cancel is usable only while a run is active and has not yet been asked to stop.
  _btn_cancel->setEnabled(_runner.active() && !_runner.cancel_requested());
  if (!_runner.active()) _btn_cancel->setText(QStringLiteral("Annuleer verwerking"));
}

app::RunChoices App::_run_choices() const {
  app::RunChoices choices;
  choices.input_file = _path(PathField::Input).value_or("");
  choices.output_dir = _path(PathField::Output).value_or("");
  choices.log_dir = _path(PathField::Log);
  choices.list(app::ListKind::Patients) = _path(PathField::Patients);
  choices.list(app::ListKind::Employees) = _path(PathField::Employees);
  choices.list(app::ListKind::Locations) = _path(PathField::Locations);
  choices.whitelist = _path(PathField::Whitelist);
  for (const auto& [key, on] : _filter_vars()) {
    // Each unchecked key must name a known group, since the lookup result is dereferenced
    // unchecked.
    if (!on) choices.disabled_groups.insert(*deid::find_filter_group(key));
  }
  return choices;
}

// Checks the paths, asks, then starts; a failed check or a declined
// question leaves the window as it was.
void App::run() {
  // Guards the precondition of _runner.start(), which asserts that no run is active.
  if (_runner.active()) return;
  if (!_check_paths()) return;
  const std::uint64_t size = _input_size();
  const app::RunChoices choices = _run_choices();
  // Settings are built before the question so run_warnings can inspect them.
  app::Settings settings = app::make_settings(choices);
  if (!_confirm_start(size, settings)) return;
  _report_disabled_groups(choices);
  _show_run_started(size);
  // Starts only after the window shows the run, so no message from the thread meets the idle
  // state.
  _runner.start(std::move(settings));
}

bool App::_check_paths() {
  const std::vector<std::string> problems =
      app::validate_run_paths(_path(PathField::Input), _path(PathField::Output),
                              _path(PathField::Log), app::optional_files(_run_choices()));
  if (problems.empty()) return true;
  QString text = QStringLiteral("Corrigeer eerst:\n");
  // Two problems give "Corrigeer eerst:" followed by a blank line and one bullet line per problem.
  for (const auto& p : problems) text += QStringLiteral("\n\u2022 ") + qs(p);
  seams_.dialogs.error(this, QStringLiteral("Controle mislukt"), text);
  return false;
}

std::uint64_t App::_input_size() const {
  std::error_code ec;
  const std::uint64_t size = std::filesystem::file_size(*_path(PathField::Input), ec);
  return ec ? 0 : size;  // checked a moment ago; a file that vanished fails in the run
}

bool App::_confirm_start(std::uint64_t size, const app::Settings& settings) {
  // Dereferencing relies on _check_paths having confirmed that input and output are set.
  const std::filesystem::path& input_file = *_path(PathField::Input);
  const std::filesystem::path& output_dir = *_path(PathField::Output);
  const auto& log_dir = _path(PathField::Log);
  // An unset or empty log folder is shown as the output folder.
  const std::filesystem::path& shown_log = log_dir && !log_dir->empty() ? *log_dir : output_dir;
  QString summary = QStringLiteral("Bestand: ") + qpath(input_file.filename()) +
                    QStringLiteral("\nGrootte: ") + qs(app::format_file_size(size)) +
                    QStringLiteral("\nUitvoer: ") + qpath(output_dir) + QStringLiteral("\nLog: ") +
                    qpath(shown_log);
  if (size > LARGE_FILE_BYTES)
    summary += QStringLiteral("\n\nGroot bestand; de verwerking kan enige tijd duren.");
  // run_warnings is optional; a seam without it adds no warnings.
  if (seams_.run_warnings) {
    for (const std::string& warning : seams_.run_warnings(settings))
      summary += QStringLiteral("\n\n") + qs(warning);
  }
  summary += QStringLiteral("\n\nStart anonimiseren?");
  return seams_.dialogs.ask_ok_cancel(this, QStringLiteral("Controle voor start"), summary);
}

void App::_report_disabled_groups(const app::RunChoices& choices) {
  std::vector<std::string> off;  // sorted keys, as the line has always shown them
  for (deid::FilterGroup group : deid::FILTER_GROUPS)
    if (choices.disabled_groups.contains(group)) off.emplace_back(deid::filter_group_key(group));
  // Sorting by key makes the line independent of group order; keys "b" and "a" give "{'a', 'b'}",
  // and none gives "{}".
  std::sort(off.begin(), off.end());
  std::string line = "[GUI] Uitgeschakelde groepen: {";
  for (std::size_t i = 0; i < off.size(); ++i) line += (i == 0 ? "'" : ", '") + off[i] + "'";
  seams_.diagnostic(line + "}");
}

void App::_show_run_started(std::uint64_t size) {
  _run_started_at = _now();
  _current_phase = std::string(app::PHASE_PREPARING);
  // Clears the previous result so its links are not offered during this run.
  _last_output_path.reset();
  _last_log_path.reset();
  _result_links->hide();
  _set_controls_enabled(false);
  _btn_run->setText(QStringLiteral("Anonimiseren..."));
  _btn_cancel->setText(QStringLiteral("Annuleer verwerking"));
  // _set_controls_enabled(false) switched cancel off because the runner is not active yet, so it
  // is enabled again here.
  _btn_cancel->setEnabled(true);
  _replace_preview(QString());
  _progressbar->stop_busy();
  // At least 1 so an empty file still gives a valid range.
  _progressbar->set_maximum64(static_cast<std::int64_t>(std::max<std::uint64_t>(size, 1)));
  _progressbar->set_value64(0);
  _progress_label->setText(qs(app::initial_status_text(size)));
}

void App::_handle(const RunProgress& m) {
  const std::uint64_t total = std::max<std::uint64_t>(m.total, 1);
  // Clamps both values; total 0 with 5 processed becomes total 1 and processed 1.
  const std::uint64_t processed = std::min(m.processed, total);
  _progressbar->set_maximum64(static_cast<std::int64_t>(total));
  _progressbar->set_value64(static_cast<std::int64_t>(processed));
  _progress_label->setText(
      qs(app::progress_status_text(_current_phase, processed, total, _now() - _run_started_at)));
}

void App::_handle(const RunPhase& m) {
  _current_phase = m.phase;
  // Once saving has begun cancel is no longer offered, and the button says the run is finishing.
  if (m.phase == app::PHASE_SAVING) {
    _btn_cancel->setEnabled(false);
    _btn_cancel->setText(QStringLiteral("Afronden..."));
  }
  _progress_label->setText(qs(m.phase));
}

void App::_end_run() {
  _progressbar->stop_busy();
  // Joins the thread, which ends right after putting its end message, then re-enables controls;
  // with the runner inactive, cancel is disabled and its text reset.
  _runner.finish();
  _set_controls_enabled(true);
  _btn_run->setText(QStringLiteral("Anonimiseer bestand"));
}

void App::_handle(const RunSuccess& m) {
  _progressbar->set_value64(_progressbar->maximum64());
  _last_output_path = m.output_path;
  _last_log_path = m.log_path;
  _result_links->show();
  _end_run();
  _progress_label->setText(QStringLiteral("Gereed | verwerking en uitvoer opslaan voltooid"));
  // The preview arrives as UCS-4 code points.
  _replace_preview(QString::fromUcs4(m.preview.data(), static_cast<qsizetype>(m.preview.size())));
  _show_run_log_popup(m.log_path);
}

// After a cancel or a failure nothing was published: the bar starts empty
// again rather than suggesting that part of the file was done.
void App::_handle(const RunCancelled& /*m*/) {
  _progressbar->set_value64(0);
  _end_run();
  _btn_cancel->setText(QStringLiteral("Annuleer verwerking"));
  _progress_label->setText(
      QStringLiteral("Geannuleerd | er is geen gedeeltelijke uitvoer opgeslagen."));
}

void App::_handle(const RunError& m) {
  _progressbar->set_value64(0);
  _end_run();
  _progress_label->setText(QStringLiteral("Anonimiseren mislukt."));
  seams_.dialogs.error(this, QStringLiteral("Verwerking mislukt"), first_line_q(m.failure, 240));
}

void App::cancel_run() {
  // Ignores a second request while one is pending or when no run exists.
  if (!_runner.active() || _runner.cancel_requested()) return;
  if (!seams_.dialogs.ask_yes_no(
          this, QStringLiteral("Annuleren bevestigen"),
          QStringLiteral("De huidige tekstchunk wordt afgemaakt. Gedeeltelijke uitvoer wordt "
                         "verwijderd. Annuleren?"))) {
    return;
  }
  if (!_runner.cancel()) return;  // the run ended while the question was open
  _btn_cancel->setEnabled(false);
  _btn_cancel->setText(QStringLiteral("Annuleren..."));
  _progress_label->setText(qs(_current_phase) +
                           QStringLiteral(" | Annuleren na de huidige tekstchunk..."));
}

void App::_on_close(QCloseEvent* event) {
  if (_runner.active()) {
    // Refuses to close while a run is active, so the window never ends with a run still going.
    event->ignore();
    seams_.dialogs.warning(this, QStringLiteral("Verwerking bezig"),
                           QStringLiteral("Wacht tot de run klaar is of annuleer eerst."));
    return;
  }
  event->accept();
}

void App::_save_preferences() {
  std::set<std::string> disabled;
  for (const auto& [key, on] : _filter_vars()) {
    // Only the keys of unchecked filters are stored.
    if (!on) disabled.insert(key);
  }
  try {
    save_preferences(disabled, _preferences.last_folder);
  } catch (const std::system_error&) {
    _progress_label->setText(QStringLiteral("Instellingen opslaan mislukt."));
  }
}

void App::_replace_preview(const QString& text) {
  // The edit is read-only to the user, so it is unlocked just long enough to replace its text.
  _txt_out->setReadOnly(false);
  _txt_out->clear();
  if (!text.isEmpty()) _txt_out->setPlainText(text);
  _txt_out->setReadOnly(true);
}

}  // namespace gui
