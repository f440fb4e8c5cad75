// What the window does outside itself, gathered so that tests can replace
// it: the warm-up, the run, the message dialogs, the file choosers, opening
// files and folders, and the diagnostic line on standard output.
//
// default_seams() gives the real thing. The warm-up and run functions are
// called on worker threads; every other member on the GUI thread. A dialog
// member blocks the action that called it until it returns.
#pragma once

#include <QString>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/service.h"

class QWidget;

namespace gui {

struct Dialogs {
  // Error and warning dialogs: (owner, title, text).
  std::function<void(QWidget*, const QString&, const QString&)> error;
  std::function<void(QWidget*, const QString&, const QString&)> warning;
  // Questions: true for Yes / OK.
  std::function<bool(QWidget*, const QString&, const QString&)> ask_yes_no;
  std::function<bool(QWidget*, const QString&, const QString&)> ask_ok_cancel;
  // Open-file dialog: (owner, title, start folder, filter); empty when cancelled.
  std::function<QString(QWidget*, const QString&, const QString&, const QString&)> open_file;
  // Folder dialog: (owner, title, start folder); empty when cancelled.
  std::function<QString(QWidget*, const QString&, const QString&)> choose_dir;
};

struct Seams {
  // Creates and warms up the library instance that `run` uses; throws on
  // failure.
  std::function<void()> warmup;
  // One run (MainController(settings, library).run(...)).
  std::function<app::RunResult(const app::Settings&, const app::RunProgressCallback&,
                               const app::CancelFlag*, const app::PhaseCallback&)>
      run;
  // The warnings to show before a run of `settings` (lists left out,
  // personal data in the input's name); none when empty. Called after the
  // warm-up has succeeded.
  std::function<std::vector<std::string>(const app::Settings&)> run_warnings;
  Dialogs dialogs;
  // Opens a file or a folder with its default application; gives the error
  // text when that failed.
  std::function<std::optional<std::string>(const std::filesystem::path&)> open_path;
  // Writes one diagnostic line to standard output.
  std::function<void(const std::string&)> diagnostic;
};

Dialogs default_dialogs();
Seams default_seams();

}  // namespace gui
