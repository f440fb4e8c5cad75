// Entry point of the window: identity and DPI request for the process,
// then one main window and the event loop until it is closed.
#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "gui/app.h"
#include "gui/platform.h"
#include "gui/theme.h"
#include "gui/translations.h"

int main(int argc, char** argv) {
  // Both must happen before the first window exists.
  gui::platform::set_app_user_model_id(L"Varnek.CorvanLind.RezizirareruViru");
  gui::enable_dpi_awareness();
  QApplication application(argc, argv);
  gui::install_dutch_translations();  // without it, Qt's own texts stay English
  auto* window = new gui::App();
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->show();
  const int code = QApplication::exec();
  // The window is gone and no run can be active (closing is refused during
  // one), but a warm-up may still be loading the library on its detached
  // thread: end the process without running static destructors under it.
  std::fflush(stdout);
  std::fflush(stderr);
  std::_Exit(code);
}
