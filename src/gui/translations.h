// Qt's own texts in Dutch: the buttons of the message dialogs (OK,
// Annuleren, Ja, Nee), the file and folder choosers ("Zoeken in", ...) and
// the context menus of text fields. Qt ships these as "qtbase_nl.qm"; on
// Debian the package qt6-translations-l10n puts it in Qt's translations
// folder, and an installation may carry its own copy in a "translations"
// folder beside the executable, which is then preferred.
//
// GUI thread, after the QApplication exists and before the first window.
#pragma once

#include <filesystem>
#include <vector>

namespace gui {

// Installs the Dutch translation of Qt's texts into the application (once;
// a second call only reports) and makes Dutch the default locale, so that
// the file chooser also shows dates and sizes the Dutch way. Gives false
// when no translation file was found or it could not be loaded; the window
// then works with Qt's English texts.
bool install_dutch_translations();

// The folders searched for "qtbase_nl.qm", in order (exposed for tests).
std::vector<std::filesystem::path> translation_folders();

}  // namespace gui
