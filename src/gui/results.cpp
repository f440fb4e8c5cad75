// The file choosers, the results window and opening results with the
// desktop's default applications.
#include <QDialog>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <fstream>
#include <iterator>

#include "gui/app.h"
#include "text/lines.h"

namespace gui {

namespace {

QString qs(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}
// Paths cross into and out of Qt as UTF-16 in both directions, so non-ASCII names keep their
// characters without depending on a narrow encoding.
QString qpath(const std::filesystem::path& p) { return QString::fromStdU16String(p.u16string()); }
std::filesystem::path from_q(const QString& s) { return std::filesystem::path(s.toStdU16String()); }

// Reads a whole file as bytes; throws std::system_error naming the cause.
std::string read_all(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in)
    throw std::system_error(errno, std::generic_category(), "Kan het logbestand niet openen");
  std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Only a bad stream counts as a read failure; reaching the end of the file is the normal way
  // out.
  if (in.bad())
    throw std::system_error(errno, std::generic_category(), "Kan het logbestand niet lezen");
  return data;
}

}  // namespace

// Each public chooser slot only forwards its row to _choose, which picks the file or folder dialog
// from the row's is_file flag.
void App::choose_input() { _choose(PathField::Input); }
void App::choose_output() { _choose(PathField::Output); }
void App::choose_log() { _choose(PathField::Log); }
void App::choose_extra_names() { _choose(PathField::Patients); }
void App::choose_extra_medewerkers_names() { _choose(PathField::Employees); }
void App::choose_extra_locaties_names() { _choose(PathField::Locations); }
void App::choose_whitelist() { _choose(PathField::Whitelist); }

void App::_choose(PathField field) {
  if (texts_of(field).is_file) {
    _choose_txt(field);
  } else {
    _choose_dir(field);
  }
}

void App::_choose_txt(PathField field) {
  const PathRowTexts& texts = texts_of(field);
  // The dialog opens at _chooser_start with the row's type filter, and an empty result means the
  // user cancelled.
  const QString chosen = seams_.dialogs.open_file(this, qs(texts.chooser_title),
                                                  qpath(_chooser_start()), qs(texts.file_types));
  if (chosen.isEmpty()) return;
  const std::filesystem::path path = from_q(chosen);
  // The folder is remembered even when the file is then rejected, so the next chooser opens in the
  // same place.
  _remember_folder(path.parent_path());
  if (const auto problem = chosen_file_problem(field, path)) {
    seams_.dialogs.error(this, QStringLiteral("Ongeldig bestand"), qs(*problem));
    return;
  }
  _set_path(field, path);
}

void App::_choose_dir(PathField field) {
  const QString chosen =
      seams_.dialogs.choose_dir(this, qs(texts_of(field).chooser_title), qpath(_chooser_start()));
  if (chosen.isEmpty()) return;
  const std::filesystem::path path = from_q(chosen);
  _remember_folder(path);
  _set_path(field, path);
}

std::filesystem::path App::_chooser_start() const {
  if (const auto& last = _preferences.last_folder) {
    std::error_code ec;
    // A remembered folder that no longer exists, or that cannot be checked (ec set), gives false
    // here, and the chooser falls back to the home folder.
    if (std::filesystem::is_directory(*last, ec)) return *last;
  }
  return from_q(QDir::homePath());
}

void App::_remember_folder(const std::filesystem::path& folder) {
  // An empty folder, or the one already remembered, skips the save, so choosing several files in
  // one folder calls _save_preferences only once.
  if (folder.empty() || _preferences.last_folder == folder) return;
  _preferences.last_folder = folder;
  _save_preferences();
}

void App::_show_run_log_popup(const std::filesystem::path& log_path) {
  std::string log_text;
  try {
    log_text = read_all(log_path);
  } catch (const std::exception& e) {
    seams_.dialogs.error(this, QStringLiteral("Log openen mislukt"),
                         qs(text::first_line(std::string(e.what()), 180)));
    return;
  }
  auto* win =
      new QDialog(this, Qt::Dialog);  // owned by the main window: above it, no taskbar entry
  win->setAttribute(Qt::WA_DeleteOnClose);
  win->setWindowTitle(QStringLiteral("Resultaten van de anonimisatie"));
  const double s = _scale;
  const Area work = _work_area();
  const double r = device_ratio(this);
  // The main window's logical rectangle is scaled to device pixels and rounded; x = 100 at ratio
  // 1.5, for example, gives 150. place_results_window works in those units, and its result goes
  // back through _to_logical.
  auto dev = [r](int v) { return static_cast<int>(std::lround(v * r)); };
  const QRect g = geometry();
  const WindowPlacement p =
      place_results_window(work, dev(g.x()), dev(g.y()), dev(g.width()), dev(g.height()), s);
  win->setMinimumSize(_to_logical(p.min_width), _to_logical(p.min_height));
  win->setGeometry(_to_logical(p.x), _to_logical(p.y), _to_logical(p.width), _to_logical(p.height));

  auto* grid = new QGridLayout(win);
  grid->setContentsMargins(_px(14), _px(14), _px(14), _px(14));
  grid->setRowStretch(0, 1);
  grid->setColumnStretch(0, 1);
  auto* text_area = new QPlainTextEdit(win);
  text_area->setObjectName(QStringLiteral("ResultsLog"));
  text_area->setWordWrapMode(QTextOption::WordWrap);
  text_area->setPlainText(
      QString::fromUtf8(log_text.data(), static_cast<qsizetype>(log_text.size())));
  text_area->setReadOnly(true);
  grid->addWidget(text_area, 0, 0, 1, 2);
  grid->setVerticalSpacing(_px(10));

  auto* footer = new QWidget(win);
  auto* h = new QHBoxLayout(footer);
  h->setContentsMargins(0, 0, 0, 0);
  h->setSpacing(0);
  // Each button is bound to an App slot, so it acts on the output and log paths App holds at the
  // time of the click.
  const std::pair<const char*, void (App::*)()> buttons[] = {
      {"Open resultaat", &App::open_output},
      {"Open uitvoermap", &App::open_output_folder},
      {"Open log", &App::open_log}};
  for (const auto& [text, action] : buttons) {
    auto* b = new QPushButton(QString::fromUtf8(text), footer);
    // With autoDefault off, Enter in the dialog triggers none of these buttons.
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, action);
    h->addWidget(b);
    h->addSpacing(_px(8));
  }
  h->addStretch(1);
  auto* close = new QPushButton(QStringLiteral("Sluiten"), footer);
  close->setAutoDefault(false);
  // The close button is at least fourteen digit widths of its own font wide.
  close->setMinimumWidth(QFontMetrics(close->font()).horizontalAdvance(QLatin1Char('0')) * 14);
  connect(close, &QPushButton::clicked, win, &QDialog::close);
  h->addWidget(close);
  grid->addWidget(footer, 1, 0, 1, 2);

  // Escape rejects (and so closes) a QDialog by itself; the grab is the
  // application-wide modality.
  win->setWindowModality(Qt::ApplicationModal);
  // The dialog deletes itself on close (WA_DeleteOnClose), and _results_window only refers to it.
  _results_window = win;
  win->show();
  win->activateWindow();
  text_area->setFocus();
}

void App::_open_path(const std::optional<std::filesystem::path>& path) {
  // Nothing happens while there is no result path yet. A failing open shows the file name above
  // the first line of the error.
  if (!path) return;
  if (auto error = seams_.open_path(*path)) {
    seams_.dialogs.error(
        this, QStringLiteral("Openen mislukt"),
        qpath(path->filename()) + QStringLiteral("\n") + qs(text::first_line(*error, 180)));
  }
}

void App::open_output() { _open_path(_last_output_path); }
void App::open_log() { _open_path(_last_log_path); }

void App::open_output_folder() {
  if (!_last_output_path) return;
  // The folder opened is the parent of the last output file; no separate folder path is kept.
  if (auto error = seams_.open_path(_last_output_path->parent_path())) {
    seams_.dialogs.error(this, QStringLiteral("Map openen mislukt"),
                         qs(text::first_line(*error, 180)));
  }
}

}  // namespace gui
