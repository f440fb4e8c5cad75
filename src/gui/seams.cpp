/*
 * Builds the production Seams. Dialogs wrap Qt message boxes and file choosers; warm-up, run and
 * run warnings share one library slot that the warm-up fills; opening a path tries the platform
 * shell before Qt's desktop services; diagnostics go to standard output.
 */
#include "gui/seams.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QUrl>
#include <cstdio>
#include <memory>

#include "app/library_instance.h"
#include "app/run_warnings.h"
#include "gui/platform.h"

namespace gui {

Dialogs default_dialogs() {
  Dialogs d;
  d.error = [](QWidget* owner, const QString& title, const QString& text) {
    QMessageBox::critical(owner, title, text);
  };
  d.warning = [](QWidget* owner, const QString& title, const QString& text) {
    QMessageBox::warning(owner, title, text);
  };
  d.ask_yes_no = [](QWidget* owner, const QString& title, const QString& text) {
    // Yes is the default button, so pressing Enter answers yes.
    return QMessageBox::question(owner, title, text, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::Yes) == QMessageBox::Yes;
  };
  d.ask_ok_cancel = [](QWidget* owner, const QString& title, const QString& text) {
    // OK is the default button.
    return QMessageBox::question(owner, title, text, QMessageBox::Ok | QMessageBox::Cancel,
                                 QMessageBox::Ok) == QMessageBox::Ok;
  };
  d.open_file = [](QWidget* owner, const QString& title, const QString& dir,
                   const QString& filter) {
    return QFileDialog::getOpenFileName(owner, title, dir, filter);
  };
  d.choose_dir = [](QWidget* owner, const QString& title, const QString& dir) {
    return QFileDialog::getExistingDirectory(owner, title, dir);
  };
  return d;
}

Seams default_seams() {
  Seams s;
  // The library instance lives as long as the seams (the window). The warm-up
  // thread sets it once; runs start only after the warm-up has reported
  // success through the UI queue, which orders the write before every read.
  auto deduce = std::make_shared<std::unique_ptr<const deid::Library>>();
  s.warmup = [deduce] { *deduce = app::warmup_deducefy(); };
  s.run = [deduce](const app::Settings& settings, const app::RunProgressCallback& progress,
                   const app::CancelFlag* cancel, const app::PhaseCallback& phase) {
    // Dereferences the slot unchecked, relying on the warm-up having filled it.
    app::MainController controller(settings, **deduce);
    return controller.run(progress, cancel, phase);
  };
  s.run_warnings = [deduce](const app::Settings& settings) {
    std::vector<std::string> warnings = app::unused_list_warnings(settings);
    // List warnings are always given; the file-name check needs the library and is skipped while
    // the slot is empty.
    if (*deduce &&
        app::name_has_personal_data(**deduce, settings.input_file, settings.disabled_groups))
      warnings.push_back(app::file_name_warning(app::WarningFront::Window));
    return warnings;
  };
  s.dialogs = default_dialogs();
  s.open_path = [](const std::filesystem::path& path) -> std::optional<std::string> {
    const platform::OpenResult shell = platform::shell_open(path);
    // When the platform handled the path its result is returned as is; otherwise Qt opens it as a
    // local file URL.
    if (shell.handled) return shell.error;
    const QString local = QString::fromStdU16String(path.u16string());
    if (QDesktopServices::openUrl(QUrl::fromLocalFile(local))) return std::nullopt;
    return std::string("Geen standaardtoepassing gevonden om dit pad te openen.");
  };
  s.diagnostic = [](const std::string& line) {
    std::fputs(line.c_str(), stdout);
    std::fputc('\n', stdout);
    // Flushed at once so each line appears immediately even when standard output is piped.
    std::fflush(stdout);
  };
  return s;
}

}  // namespace gui
