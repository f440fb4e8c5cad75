// The window on real screen sizes: at 1366 x 768 and at 1920 x 1080 with
// 150 % scaling nothing of the group captions is cut off, and the path
// buttons share one width. Each screen needs its own Qt platform, so the
// test runs this program again per screen (offscreen platform with a screen
// of that size, QT_SCALE_FACTOR for the scaling) and the check itself is the
// disabled test below, run only that way.
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "gui/widgets.h"
#include "gui_fixture.h"

namespace {

using gui::AppProbe;

struct Screen {
  const char* name;
  int width;
  int height;
  const char* scale;
  bool caption_on_one_line;  // room enough: the caption must not wrap
};

const Screen SCREENS[] = {
    {"1366x768 at 100 %", 1366, 768, "1", false},
    {"1920x1080 at 150 %", 1920, 1080, "1.5", false},
    {"1920x1080 at 100 %", 1920, 1080, "1", true},
};

// Why `w` does not show whole, or nothing: it must lie inside each of its
// parents up to the window, and the window on the screen.
std::string clipped(const QWidget& w, const QRect& screen) {
  for (const QWidget* parent = w.parentWidget(); parent != nullptr;
       parent = parent->parentWidget()) {
    if (!parent->rect().contains(w.mapTo(parent, w.rect().topLeft())) ||
        !parent->rect().contains(w.mapTo(parent, w.rect().bottomRight())))
      return std::string("cut off by ") + parent->metaObject()->className() + " " +
             parent->objectName().toStdString();
  }
  const QRect on_screen(w.mapToGlobal(QPoint(0, 0)), w.size());
  if (!screen.contains(on_screen)) return "outside the screen";
  return {};
}

QRect global_rect(const QWidget& w) { return {w.mapToGlobal(QPoint(0, 0)), w.size()}; }

// Whether the text of a label fits the label.
bool text_fits(const QLabel& label) {
  const int room = label.contentsRect().width();
  if (label.wordWrap()) return label.heightForWidth(label.width()) <= label.height();
  return label.fontMetrics().horizontalAdvance(label.text()) <= room;
}

TEST(AppLayout, DISABLED_OnThisScreen) {
  gui_test::qt_app();
  gui_test::ScopedEnv local("LOCALAPPDATA", std::nullopt);
  gui_test::TempDir tmp;
  gui_test::ScopedEnv config("XDG_CONFIG_HOME", tmp.path().string());
  auto dialogs = std::make_shared<gui_test::DialogLog>();
  gui::App w(gui_test::scripted_seams(dialogs));
  w.show();
  gui_test::wait_until([] { return false; }, 300);  // laid out and painted
  const QRect screen = w.screen()->availableGeometry();
  ASSERT_TRUE(screen.contains(w.frameGeometry())) << "the window fits the screen";

  int captions = 0;
  for (const auto* frame : w.findChildren<gui::LabelledFrame*>()) {
    const QWidget* caption = frame->caption();
    ++captions;
    EXPECT_EQ(clipped(*caption, screen), "") << "caption " << captions;
    QList<const QLabel*> labels;
    if (const auto* l = qobject_cast<const QLabel*>(caption)) labels << l;
    for (const auto* l : caption->findChildren<QLabel*>()) labels << l;
    for (const QLabel* l : labels) {
      EXPECT_EQ(clipped(*l, screen), "") << l->text().toStdString();
      EXPECT_TRUE(text_fits(*l)) << l->text().toStdString();
    }
  }
  EXPECT_EQ(captions, 3) << "required, optional, filters";
  // The two columns side by side, neither drawn over the other.
  const auto frames = w.findChildren<gui::LabelledFrame*>();
  for (const auto* a : frames) {
    for (const auto* b : frames) {
      if (a != b) {
        EXPECT_FALSE(global_rect(*a).intersects(global_rect(*b))) << "frames overlap";
      }
    }
  }

  const auto* hint = w.findChild<gui::WrapLabel*>();
  ASSERT_NE(hint, nullptr);
  const bool one_line = hint->height() < 2 * hint->fontMetrics().lineSpacing();
  EXPECT_EQ(one_line, std::getenv("CL_LAYOUT_ONE_LINE") != nullptr) << "caption on one line";

  const int width = AppProbe::choose_button(w, gui::PathField::Input)->width();
  for (gui::PathField field : gui::PATH_FIELDS) {
    const QPushButton* b = AppProbe::choose_button(w, field);
    EXPECT_EQ(b->width(), width) << b->text().toStdString();
    EXPECT_GE(b->width(), b->sizeHint().width()) << b->text().toStdString();
    EXPECT_EQ(clipped(*b, screen), "") << b->text().toStdString();
  }
}

TEST(AppLayout, CaptionsAndButtonsFitEveryScreen) {
#ifndef __linux__
  GTEST_SKIP() << "runs itself again through /proc/self/exe";
#else
  gui_test::TempDir tmp;
  const auto self = std::filesystem::read_symlink("/proc/self/exe");
  for (const Screen& s : SCREENS) {
    const auto config = tmp.path() / "screen.json";
    std::ofstream(config) << "{\"screens\": [{\"name\": \"s\", \"x\": 0, \"y\": 0, \"width\": "
                          << s.width << ", \"height\": " << s.height
                          << ", \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1}]}";
    const std::string command =
        std::string(s.caption_on_one_line ? "CL_LAYOUT_ONE_LINE=1 " : "") +
        "QT_QPA_PLATFORM=offscreen:configfile=" + config.string() + " QT_SCALE_FACTOR=" + s.scale +
        " '" + self.string() +
        "' --gtest_also_run_disabled_tests --gtest_filter=AppLayout.DISABLED_OnThisScreen 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
    const int status = pclose(pipe);
    EXPECT_EQ(status, 0) << s.name << "\n" << output;
    EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << s.name << "\n" << output;
  }
#endif
}

}  // namespace
