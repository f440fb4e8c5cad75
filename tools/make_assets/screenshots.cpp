// Takes the README's screenshots of the window: ready, the question before
// the run (Qt's own message dialog, in Dutch), running (held after the first
// chunk) and after a success with the results window on top.
//
// Usage: gui_screenshots <folder> <tag>. Writes ready-<tag>.png,
// confirm-<tag>.png, running-<tag>.png and success-<tag>.png. The run is a real run of the
// run service on a generated, fictional care note; set LOCALAPPDATA and
// XDG_CONFIG_HOME to a scratch folder so that the user's own preferences and
// cache are not touched.
// screenshots.sh beside this file runs it under Xvfb at 100 % and 150 %.
// It drives the window as a user would: through its choosers (answered by
// the seams), its buttons and its checkboxes.
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <thread>

#include "app/filter_labels.h"
#include "gui/app.h"
#include "gui/translations.h"
#include "gui/widgets.h"

namespace {

bool wait_until(const std::function<bool()>& done, int timeout_ms) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() > timeout_ms) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

void settle() {
  for (int i = 0; i < 20; ++i) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// The enabled push button of `window` with the text `text`, or null.
QPushButton* enabled_button(QWidget* window, const QString& text) {
  for (auto* b : window->findChildren<QPushButton*>()) {
    if (b->text() == text && b->isEnabled()) return b;
  }
  return nullptr;
}

// The checkbox of a filter group (its label with the leading space).
QCheckBox* filter_box(QWidget* window, deid::FilterGroup group) {
  const std::string_view label = app::filter_group_label(group);
  const QString text =
      QStringLiteral(" ") + QString::fromUtf8(label.data(), static_cast<qsizetype>(label.size()));
  for (auto* box : window->findChildren<QCheckBox*>()) {
    if (box->text() == text) return box;
  }
  return nullptr;
}

// The main window with every visible top-level window drawn over it.
QPixmap composite(QWidget* main, QWidget* over) {
  QPixmap shot = main->grab();
  if (over != nullptr) {
    QPainter p(&shot);
    const QPoint at = over->geometry().topLeft() - main->geometry().topLeft();
    p.drawPixmap(at, over->grab());
  }
  return shot;
}

// A fictional care note, long enough for several chunks.
std::filesystem::path write_sample(const std::filesystem::path& dir) {
  const char* lines[] = {
      "Op 12 maart 2024 sprak mevrouw Jansen met verpleegkundige Pieter de Vries over de "
      "medicatie.\n",
      "Dhr. Bakker (geb. 03-07-1951) woont aan de Dorpsstraat 14 in Utrecht; telefoon "
      "06-12345678.\n",
      "Afspraak in het Antonius Ziekenhuis verplaatst; zoon mailt naar k.bakker@voorbeeld.nl.\n",
      "Client is 84 jaar, BSN 123456782, slaapt slecht en vraagt om extra begeleiding bij het "
      "douchen.\n",
  };
  const auto path = dir / "zorgnotities_week12.txt";
  std::ofstream out(path, std::ios::binary);
  for (int i = 0; i < 80000; ++i) out << lines[i % 4];
  return path;
}

class Gate {
 public:
  void hold() {
    std::unique_lock<std::mutex> lock(m_);
    held_ = true;
    cv_.notify_all();
    cv_.wait(lock, [this] { return open_; });
  }
  bool held() {
    std::lock_guard<std::mutex> lock(m_);
    return held_;
  }
  void open() {
    std::lock_guard<std::mutex> lock(m_);
    open_ = true;
    cv_.notify_all();
  }

 private:
  std::mutex m_;
  std::condition_variable cv_;
  bool held_ = false;
  bool open_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  gui::install_dutch_translations();
  if (argc != 3) {
    std::fputs("usage: gui_screenshots <folder> <tag>\n", stderr);
    return 2;
  }
  const QString folder = QString::fromLocal8Bit(argv[1]);
  const QString tag = QString::fromLocal8Bit(argv[2]);
  const auto scratch = std::filesystem::temp_directory_path() / "cl_screenshots";
  std::filesystem::remove_all(scratch);
  std::filesystem::create_directories(scratch / "uitvoer");
  const auto input = write_sample(scratch);

  auto gate = std::make_shared<Gate>();
  gui::Seams seams = gui::default_seams();
  const auto real_run = seams.run;
  seams.run = [gate, real_run](const app::Settings& s, const app::RunProgressCallback& progress,
                               const app::CancelFlag* cancel, const app::PhaseCallback& phase) {
    bool held = false;
    return real_run(
        s,
        [&](std::uint64_t done, std::uint64_t total) {
          progress(done, total);
          // Hold the run part-way (or at its end, for a very fast machine) for the picture.
          if (!held && ((3 * done >= total && 3 * done <= 2 * total) || done == total)) {
            held = true;
            gate->hold();
          }
        },
        cancel, phase);
  };
  // The confirmation is shown as the window shows it, photographed, then
  // answered with OK.
  auto confirm_saved = std::make_shared<bool>(false);
  seams.dialogs.ask_ok_cancel = [folder, tag, confirm_saved](QWidget* owner, const QString& title,
                                                             const QString& text) {
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Ok | QMessageBox::Cancel,
                    owner);
    box.setDefaultButton(QMessageBox::Ok);
    box.show();
    settle();
    *confirm_saved =
        composite(owner, &box).save(folder + QStringLiteral("/confirm-%1.png").arg(tag));
    box.close();
    return true;
  };
  seams.diagnostic = [](const std::string&) {};
  seams.dialogs.open_file = [input](QWidget*, const QString&, const QString&, const QString&) {
    return QString::fromStdU16String(input.u16string());
  };
  seams.dialogs.choose_dir = [scratch](QWidget*, const QString&, const QString&) {
    return QString::fromStdU16String((scratch / "uitvoer").u16string());
  };

  auto* w = new gui::App(seams);
  w->show();
  const QString run_text = QStringLiteral("Anonimiseer bestand");
  if (!wait_until([&] { return enabled_button(w, run_text) != nullptr; }, 120000)) {
    std::fputs("gui_screenshots: the warm-up did not finish\n", stderr);
    return 1;
  }
  w->choose_input();
  w->choose_output();
  if (QCheckBox* urls = filter_box(w, deid::FilterGroup::Urls)) urls->setChecked(false);
  settle();
  bool ok = composite(w, nullptr).save(folder + QStringLiteral("/ready-%1.png").arg(tag));

  enabled_button(w, run_text)->click();
  wait_until([&] { return gate->held(); }, 60000);
  settle();
  ok = composite(w, nullptr).save(folder + QStringLiteral("/running-%1.png").arg(tag)) && ok &&
       *confirm_saved;
  gate->open();

  QWidget* results = nullptr;
  wait_until(
      [&] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
          if (top != w && top->isVisible() &&
              top->windowTitle().startsWith(QStringLiteral("Resultaten")))
            results = top;
        }
        return results != nullptr;
      },
      120000);
  settle();
  ok = composite(w, results).save(folder + QStringLiteral("/success-%1.png").arg(tag)) && ok;
  if (results != nullptr) results->close();
  settle();
  w->close();
  delete w;
  std::filesystem::remove_all(scratch);
  return ok ? 0 : 1;
}
