// The main window: path rows, filter checkboxes, run and cancel buttons,
// progress bar, status line with result links, and the preview; the run
// flow around it (warm-up thread, UI queue, run thread, cancel, close); the
// file choosers and the results window.
//
// Threads: the GUI thread owns every control and field. The warm-up thread
// and the (at most one) run thread touch nothing of the window: they put
// messages into `_ui_queue`, which a 100 ms timer drains, and the run reads
// its cancel flag. The run thread belongs to `_runner` (run_controller.h),
// which joins it; no run outlives the window. The warm-up thread is
// detached, because a warm-up cannot be stopped and closing the window
// during one must not wait for it; it holds its own reference to the queue.
//
// Everything outside the window (warm-up, run, dialogs, opening files,
// standard output) goes through the `Seams` given at construction. The
// public members are what a user can do; controls and fields are private,
// and tests reach them through `AppProbe` (tests/gui/gui_fixture.h).
#pragma once

#include <QDialog>
#include <QImage>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "gui/path_rows.h"
#include "gui/preferences.h"
#include "gui/run_controller.h"
#include "gui/seams.h"
#include "gui/theme.h"
#include "gui/ui_queue.h"
#include "gui/window_math.h"

class QFrame;
class QGridLayout;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QCheckBox;

namespace gui {

class ClProgressBar;
class Tooltip;

class App : public QMainWindow {
 public:
  explicit App(Seams seams = default_seams(), QWidget* parent = nullptr);
  ~App() override;

  // Actions of the controls, as a user starts them (GUI thread).
  void choose_input();
  void choose_output();
  void choose_log();
  void choose_extra_names();
  void choose_extra_medewerkers_names();
  void choose_extra_locaties_names();
  void choose_whitelist();
  void run();
  void cancel_run();
  void open_output();
  void open_output_folder();
  void open_log();
  void bring_to_front();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  friend class AppProbe;  // tests (tests/gui/gui_fixture.h)
  struct PathRow {
    std::optional<std::filesystem::path> path;  // exactly as the chooser gave it
    std::optional<QString> full_path;           // normalised, for the tooltip; set with `path`
    QLabel* label = nullptr;
    QPushButton* clear = nullptr;
    QString default_text;
    QPushButton* choose = nullptr;
    Tooltip* tooltip = nullptr;
  };

  // Path rows (app.cpp). The label shows the path as a file or as a folder,
  // as the row's texts say.
  const std::optional<std::filesystem::path>& _path(PathField field) const;
  void _set_path(PathField field, const std::filesystem::path& path);
  void _clear_path(PathField field);

  // filter-group key -> ticked (the group is on), in the table's order.
  std::vector<std::pair<std::string, bool>> _filter_vars() const;

  // Design pixels to Qt's logical pixels (see theme.h).
  int _px(int value) const;
  // The work area of the window's screen, in device pixels.
  Area _work_area() const;

  // Construction and layout (app.cpp).
  void _set_icons();
  QWidget* _build_header(QWidget* parent);
  QWidget* _build_upper(QWidget* parent);
  QWidget* _build_filters(QWidget* parent);
  QWidget* _build_run_rows(QWidget* parent);
  QWidget* _build_preview(QWidget* parent);
  void _add_path_row(QWidget* parent, QGridLayout* grid, int row, PathField field);
  void _align_path_buttons();
  PathRow& _row(PathField field) { return _path_rows[index_of(field)]; }
  const PathRow& _row(PathField field) const { return _path_rows[index_of(field)]; }
  void _fit_to_screen();
  // The window width at which the required group's caption fits on one
  // line. The window asks for it; on a narrower screen the caption wraps.
  int _one_line_width() const;
  int _to_logical(int device) const;

  // Run flow (run_flow.cpp).
  // What the fields and checkboxes choose for a run.
  app::RunChoices _run_choices() const;
  // The steps of run(), in order. Shows every problem of the chosen paths
  // in one dialog; true when there is none.
  bool _check_paths();
  // The input file's size in bytes; 0 when it cannot be read. Needs a set
  // input path.
  std::uint64_t _input_size() const;
  // Shows the summary and asks whether to start; true for OK. Needs set
  // input and output paths.
  bool _confirm_start(std::uint64_t size, const app::Settings& settings);
  // Writes the sorted keys of the switched-off groups as a diagnostic line.
  void _report_disabled_groups(const app::RunChoices& choices);
  // Puts the controls, bar and status line into the running state.
  void _show_run_started(std::uint64_t size);
  void _start_warmup();
  void _process_ui_queue();
  void _handle(const WarmupDone& m);
  void _handle(const RunProgress& m);
  void _handle(const RunPhase& m);
  void _handle(const RunSuccess& m);
  void _handle(const RunCancelled& m);
  void _handle(const RunError& m);
  void _end_run();
  void _set_controls_enabled(bool enabled);
  void _save_preferences();
  void _on_close(QCloseEvent* event);
  void _replace_preview(const QString& text);
  double _now() const;

  // Choosers and results (results.cpp).
  void _choose(PathField field);
  void _choose_txt(PathField field);
  void _choose_dir(PathField field);
  // Where both choosers open: the remembered folder while it exists, else
  // the home folder.
  std::filesystem::path _chooser_start() const;
  // Remembers the folder of a choice in the preferences (saved at once).
  void _remember_folder(const std::filesystem::path& folder);
  void _show_run_log_popup(const std::filesystem::path& log_path);
  void _open_path(const std::optional<std::filesystem::path>& path);

  Seams seams_;
  // Controls driven by the run flow.
  QPushButton* _btn_run = nullptr;
  QPushButton* _btn_cancel = nullptr;
  ClProgressBar* _progressbar = nullptr;
  QLabel* _progress_label = nullptr;
  QFrame* _result_links = nullptr;
  QPlainTextEdit* _txt_out = nullptr;
  StyleRegistry _style;
  std::map<std::string, QCheckBox*> _filter_checks;  // key -> checkbox (its state is _filter_vars)
  std::shared_ptr<UiQueue> _ui_queue = std::make_shared<UiQueue>();
  double _scale = 1.0;         // ui_scale, taken once
  double _layout_scale = 1.0;  // the part of it Qt leaves to us
  bool _ready_for_run = false;
  double _run_started_at = 0.0;
  std::string _current_phase;
  std::optional<std::filesystem::path> _last_output_path, _last_log_path;
  Preferences _preferences;
  QImage _icon_img;
  std::optional<QImage> _cl_logo_img;
  int _logo_height = 64;
  QWidget* _left_column = nullptr;                   // the path groups
  std::array<PathRow, PATH_FIELD_COUNT> _path_rows;  // indexed by index_of(PathField)
  std::pair<QImage, QImage> _check_images;
  QPointer<QDialog> _results_window;
  // Declared last: destroyed first, so a run still going is stopped and
  // joined while everything it was started with still exists.
  RunController _runner{_ui_queue, seams_.run};
};

}  // namespace gui
