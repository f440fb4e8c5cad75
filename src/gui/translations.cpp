/*
 * Installs Qt's Dutch translation once per application. A QTranslator with the name
 * TRANSLATOR_NAME is looked up among the application's children; if none is found, one is created
 * and loaded from the first folder of translation_folders that yields a file that loads and
 * installs.
 */
#include "gui/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QString>
#include <QTranslator>

namespace gui {

namespace {

constexpr const char* TRANSLATOR_NAME = "cl_dutch_qt";

std::filesystem::path from_q(const QString& s) { return {s.toStdU16String()}; }
QString qpath(const std::filesystem::path& p) { return QString::fromStdU16String(p.u16string()); }

}  // namespace

std::vector<std::filesystem::path> translation_folders() {
  return {from_q(QCoreApplication::applicationDirPath()) / "translations",
          from_q(QLibraryInfo::path(QLibraryInfo::TranslationsPath))};
}

bool install_dutch_translations() {
  QCoreApplication* app = QCoreApplication::instance();
  if (app == nullptr) return false;
  QLocale::setDefault(QLocale(QLocale::Dutch, QLocale::Netherlands));
  // The locale is set before this check, so a repeat call still resets it. A failed call deletes
  // its translator, which leaves nothing to find, so the next call searches the folders again.
  if (app->findChild<QTranslator*>(QString::fromLatin1(TRANSLATOR_NAME)) != nullptr) return true;
  auto* translator = new QTranslator(app);  // lives as long as the application
  translator->setObjectName(QString::fromLatin1(TRANSLATOR_NAME));
  for (const auto& folder : translation_folders()) {
    if (translator->load(QStringLiteral("qtbase_nl"), qpath(folder)) &&
        QCoreApplication::installTranslator(translator)) {
      return true;
    }
  }
  // No folder worked: the translator is removed so it is not left as an empty child of the
  // application.
  delete translator;
  return false;
}

}  // namespace gui
