// A tooltip for a path label: a small borderless window 4 device pixels
// below the control, shown while the pointer is over it and only when the
// text it asks for is not empty. GUI thread only.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

class QLabel;
class QWidget;

namespace gui {

class Tooltip : public QObject {
 public:
  // Watches `widget` (without replacing its own event handling) and asks
  // `get_text` for the text each time the pointer enters it.
  Tooltip(QWidget* widget, std::function<std::optional<QString>()> get_text);
  ~Tooltip() override;

  void show_tip();
  void hide_tip();
  // The tooltip window while one is shown, otherwise null.
  QLabel* tip() const { return tip_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* widget_;
  std::function<std::optional<QString>()> get_text_;
  QPointer<QLabel> tip_;
};

}  // namespace gui
