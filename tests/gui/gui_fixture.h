// Shared pieces of the window tests: one QApplication on the offscreen
// platform, private LOCALAPPDATA and XDG_CONFIG_HOME folders per test, a polling wait that
// processes events, scripted dialogs and run functions, and a probe into the window's private
// state.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QString>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "gui/app.h"

// Readable failure messages for Qt's strings.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace gui {

// Reads and sets what the tests need of the window's private state.
class AppProbe {
 public:
  // Controls.
  static QPushButton* run_button(const App& a) { return a._btn_run; }
  static QPushButton* cancel_button(const App& a) { return a._btn_cancel; }
  static ClProgressBar* progress_bar(const App& a) { return a._progressbar; }
  static QLabel* status_label(const App& a) { return a._progress_label; }
  static QFrame* result_links(const App& a) { return a._result_links; }
  static QPlainTextEdit* preview(const App& a) { return a._txt_out; }
  static const std::map<std::string, QCheckBox*>& filter_checks(const App& a) {
    return a._filter_checks;
  }
  static QCheckBox* filter_check(const App& a, const std::string& key) {
    return a._filter_checks.at(key);
  }
  static std::vector<std::pair<std::string, bool>> filter_vars(const App& a) {
    return a._filter_vars();
  }
  // Path rows: set as the chooser would, read back as the run takes them.
  static void set_path(App& a, PathField field, const std::filesystem::path& path) {
    a._set_path(field, path);
  }
  static const std::optional<std::filesystem::path>& path(const App& a, PathField field) {
    return a._path(field);
  }
  // Run flow.
  static bool run_active(const App& a) { return a._runner.active(); }
  static bool ready(const App& a) { return a._ready_for_run; }
  static bool cancel_requested(const App& a) { return a._runner.cancel_requested(); }
  static bool has_cancel_event(const App& a) { return a._runner.holds_cancel_flag(); }
  static const std::optional<std::filesystem::path>& last_output(const App& a) {
    return a._last_output_path;
  }
  static const std::optional<std::filesystem::path>& last_log(const App& a) {
    return a._last_log_path;
  }
  static QDialog* results_window(const App& a) { return a._results_window.data(); }
  static const std::optional<QString>& full_path(const App& a, PathField field) {
    return a._row(field).full_path;
  }
  static QLabel* path_label(const App& a, PathField field) { return a._row(field).label; }
  static QPushButton* clear_button(const App& a, PathField field) { return a._row(field).clear; }
  static QPushButton* choose_button(const App& a, PathField field) { return a._row(field).choose; }
  static Tooltip* tooltip(const App& a, PathField field) { return a._row(field).tooltip; }
  static const std::pair<QImage, QImage>& check_images(const App& a) { return a._check_images; }
  static void set_started_at(App& a, double t) { a._run_started_at = t; }
  static double now(const App& a) { return a._now(); }
};

}  // namespace gui

namespace gui_test {

inline QApplication& qt_app() {
  static int argc = 1;
  static char name[] = "gui_tests";
  static char* argv[] = {name, nullptr};
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static auto* app = new QApplication(argc, argv);  // lives until the process ends
  return *app;
}

// Processes events until `done` holds or `timeout_ms` passes.
inline bool wait_until(const std::function<bool()>& done, int timeout_ms = 5000) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() > timeout_ms) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

// A fresh folder, removed at the end of the test.
class TempDir {
 public:
  TempDir() {
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() /
            ("cl_gui_test_" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path write(const std::string& name, const std::string& content) const {
    const auto p = path_ / name;
    std::ofstream(p, std::ios::binary) << content;
    return p;
  }

 private:
  std::filesystem::path path_;
};

// Every dialog the window opens, with the answers the test scripted.
struct DialogLog {
  struct Shown {
    std::string kind;  // "error", "warning", "yes_no", "ok_cancel"
    QString title;
    QString text;
  };
  std::vector<Shown> shown;
  bool answer_ok_cancel = true;
  bool answer_yes_no = true;
  std::function<void()> during_question;  // runs while a question is "open"
  QString next_file;
  QString next_dir;
  std::vector<QString> chooser_titles;  // of every file and folder dialog, in order
  std::vector<QString> chooser_starts;  // the folder each one opened in
  std::vector<QString> chooser_types;   // the file types each file dialog offered
};

// A run function that reports the processing phase and a first progress,
// then waits until released or cancelled.
class GatedRun {
 public:
  app::RunResult operator()(const app::Settings& settings, const app::RunProgressCallback& progress,
                            const app::CancelFlag* cancel, const app::PhaseCallback& phase) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      seen_ = settings;
      started_ = true;
    }
    phase(app::PHASE_PROCESSING);
    progress(1, 10);
    std::unique_lock<std::mutex> lock(mutex_);
    while (!released_ && !(cancel != nullptr && cancel->is_set()))
      cv_.wait_for(lock, std::chrono::milliseconds(5));
    if (!released_ && cancel != nullptr && cancel->is_set()) throw app::ProcessingCancelled();
    if (fail_with_) throw std::runtime_error(*fail_with_);
    app::RunResult r;
    r.preview = U"Voorbeeld";
    r.output_path = settings.output_dir / "out.txt";
    r.log_path = settings.output_dir / "log.txt";
    return r;
  }
  void release(std::optional<std::string> fail_with = std::nullopt) {
    std::lock_guard<std::mutex> lock(mutex_);
    fail_with_ = std::move(fail_with);
    released_ = true;
    cv_.notify_all();
  }
  bool started() {
    std::lock_guard<std::mutex> lock(mutex_);
    return started_;
  }
  app::Settings seen() {
    std::lock_guard<std::mutex> lock(mutex_);
    return seen_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  bool released_ = false;
  bool started_ = false;
  std::optional<std::string> fail_with_;
  app::Settings seen_;
};

// A run seam that hands every run to `gate`, which the test keeps.
inline auto gated(std::shared_ptr<GatedRun> gate) {
  return [gate](const app::Settings& s, const app::RunProgressCallback& p, const app::CancelFlag* c,
                const app::PhaseCallback& ph) { return (*gate)(s, p, c, ph); };
}

// A warm-up that waits until released, then succeeds or fails.
class GatedWarmup {
 public:
  void operator()() {
    std::unique_lock<std::mutex> lock(mutex_);
    cv_.wait(lock, [this] { return released_; });
    if (failure_) throw std::runtime_error(*failure_);
  }
  void release(std::optional<std::string> failure = std::nullopt) {
    std::lock_guard<std::mutex> lock(mutex_);
    failure_ = std::move(failure);
    released_ = true;
    cv_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  bool released_ = false;
  std::optional<std::string> failure_;
};

// Seams that record dialogs into `log` and never block.
inline gui::Seams scripted_seams(const std::shared_ptr<DialogLog>& log) {
  gui::Seams s;
  s.warmup = [] {};
  s.run = [](const app::Settings&, const app::RunProgressCallback&, const app::CancelFlag*,
             const app::PhaseCallback&) -> app::RunResult {
    throw std::runtime_error("no run in this test");
  };
  auto record = [log](const char* kind) {
    return [log, kind](QWidget*, const QString& title, const QString& text) {
      log->shown.push_back({kind, title, text});
    };
  };
  s.dialogs.error = record("error");
  s.dialogs.warning = record("warning");
  s.dialogs.ask_yes_no = [log](QWidget*, const QString& title, const QString& text) {
    log->shown.push_back({"yes_no", title, text});
    if (log->during_question) log->during_question();
    return log->answer_yes_no;
  };
  s.dialogs.ask_ok_cancel = [log](QWidget*, const QString& title, const QString& text) {
    log->shown.push_back({"ok_cancel", title, text});
    if (log->during_question) log->during_question();
    return log->answer_ok_cancel;
  };
  s.dialogs.open_file = [log](QWidget*, const QString& title, const QString& start,
                              const QString& types) {
    log->chooser_titles.push_back(title);
    log->chooser_starts.push_back(start);
    log->chooser_types.push_back(types);
    return log->next_file;
  };
  s.dialogs.choose_dir = [log](QWidget*, const QString& title, const QString& start) {
    log->chooser_titles.push_back(title);
    log->chooser_starts.push_back(start);
    return log->next_dir;
  };
  s.open_path = [](const std::filesystem::path&) -> std::optional<std::string> {
    return std::nullopt;
  };
  s.diagnostic = [](const std::string&) {};
  return s;
}

// Sets (or, with nothing, unsets) one environment variable and puts back
// the old value when it goes.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = std::string(old);
    set(value);
  }
  ~ScopedEnv() { set(old_); }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  void set(const std::optional<std::string>& value) {
    if (value) {
      setenv(name_, value->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  const char* name_;
  std::optional<std::string> old_;
};

// Base fixture: the application, private LOCALAPPDATA and XDG_CONFIG_HOME
// folders (tmp/local and tmp/config) and a dialog log.
class GuiTest : public ::testing::Test {
 protected:
  void SetUp() override { qt_app(); }

  TempDir tmp;
  std::shared_ptr<DialogLog> dialogs = std::make_shared<DialogLog>();

 private:
  ScopedEnv local_{"LOCALAPPDATA", (tmp.path() / "local").string()};
  ScopedEnv config_{"XDG_CONFIG_HOME", (tmp.path() / "config").string()};
};

}  // namespace gui_test
