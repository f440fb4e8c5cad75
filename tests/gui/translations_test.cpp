// Qt's own dialogs in Dutch: the buttons of the message dialogs and the
// texts of the file and folder choosers, as the window shows them.
#include <QAbstractButton>
#include <QFileDialog>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QTranslator>
#include <memory>

#include "gui/translations.h"
#include "gui_fixture.h"

namespace {

// Labels come first, then every button kind, from all descendants of the dialog.
QStringList texts_of(const QWidget& root) {
  QStringList out;
  for (const auto* label : root.findChildren<QLabel*>()) out << label->text();
  for (const auto* button : root.findChildren<QAbstractButton*>()) out << button->text();
  return out;
}

std::unique_ptr<QFileDialog> chooser(bool folders) {
  auto dialog = std::make_unique<QFileDialog>(nullptr, QStringLiteral("Kies"));
  // Qt's own dialog is forced so its labels and buttons exist as child widgets whose texts can be
  // read.
  dialog->setOption(QFileDialog::DontUseNativeDialog);
  if (folders) {
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
  }
  return dialog;
}

TEST(DutchTranslations, StandardDialogsSpeakDutch) {
  QApplication& app = gui_test::qt_app();
  // A second call still succeeds without adding a translator. It also sets the default locale to
  // Dutch.
  ASSERT_TRUE(gui::install_dutch_translations())
      << "qtbase_nl.qm not found (Debian package qt6-translations-l10n)";
  EXPECT_TRUE(gui::install_dutch_translations());
  EXPECT_EQ(app.findChildren<QTranslator*>().size(), 1) << "installed once";
  EXPECT_EQ(QLocale().language(), QLocale::Dutch);

  const QMessageBox box(QMessageBox::Question, QStringLiteral("Vraag"), QStringLiteral("Tekst"),
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Ok | QMessageBox::Cancel);
  const auto file_chooser = chooser(false);
  const auto folder_chooser = chooser(true);
  struct Row {
    const char* name;
    const QWidget* dialog;
    QStringList dutch;
  };
  const Row rows[] = {
      {"message dialog", &box, {"OK", "&Ja", "&Nee", "Annuleren"}},
      {"file chooser",
       file_chooser.get(),
       {"Zoeken in:", "Bestands&naam:", "Bestanden van type:", "&Openen", "Annuleren"}},
      {"folder chooser", folder_chooser.get(), {"Zoeken in:", "Map:", "&Kiezen", "Annuleren"}},
  };
  // The English texts, with and without their & shortcuts, must be absent from all three dialogs.
  const QStringList english = {"Look in:", "File name:", "Files of type:", "Directory:", "&Open",
                               "&Choose",  "Cancel",     "&Cancel",        "&Yes",       "&No"};
  // Every Dutch text of a row must be shown by that row's dialog, and no English one.
  for (const Row& row : rows) {
    const QStringList shown = texts_of(*row.dialog);
    for (const QString& text : row.dutch)
      EXPECT_TRUE(shown.contains(text)) << row.name << ": " << text.toStdString();
    for (const QString& text : english)
      EXPECT_FALSE(shown.contains(text)) << row.name << ": " << text.toStdString();
  }
}

}  // namespace
