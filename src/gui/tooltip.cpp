/*
 * Shows a small borderless window under a widget while the pointer is over it. The constructor
 * installs an event filter on the widget; Enter calls show_tip and Leave calls hide_tip. The text
 * is asked for again at each show. The label has no parent, so tip_ is the only link to it, and
 * hide_tip or the destructor has to close it.
 */
#include "gui/tooltip.h"

#include <QEvent>
#include <QLabel>
#include <QWidget>
#include <cmath>

#include "gui/theme.h"

namespace gui {

// Parenting to the widget makes Qt destroy this object along with the widget.
Tooltip::Tooltip(QWidget* widget, std::function<std::optional<QString>()> get_text)
    : QObject(widget), widget_(widget), get_text_(std::move(get_text)) {
  widget_->installEventFilter(this);
}

Tooltip::~Tooltip() { hide_tip(); }

bool Tooltip::eventFilter(QObject* watched, QEvent* event) {
  if (watched == widget_) {
    if (event->type() == QEvent::Enter) show_tip();
    if (event->type() == QEvent::Leave) hide_tip();
  }
  return false;  // the control's own handling goes on
}

void Tooltip::show_tip() {
  const std::optional<QString> text = get_text_();
  // A second Enter while a tip is shown keeps the first tip, and an absent or empty text shows
  // nothing.
  if (!text || text->isEmpty() || tip_ != nullptr) return;
  auto* label = new QLabel(*text, nullptr, Qt::ToolTip | Qt::FramelessWindowHint);
  // close() then deletes the label, and the QPointer tip_ turns null on its own if the label goes
  // some other way.
  label->setAttribute(Qt::WA_DeleteOnClose);
  label->setObjectName(QStringLiteral("CL.Tip"));
  const double s = layout_scale(widget_);
  label->setStyleSheet(
      QStringLiteral(
          "QLabel { background: #FFFFE0; color: %1; border: 1px solid %1; padding: %2px %3px; }")
          .arg(QString::fromLatin1(CL_NAVY.data()))
          .arg(design_px(3, s))
          .arg(design_px(6, s)));
  label->setFont(base_font());
  const QPoint origin = widget_->mapToGlobal(QPoint(0, 0));
  // With a device_ratio of 2 this is 2 logical pixels.
  const int below = static_cast<int>(std::lround(4.0 / device_ratio(widget_)));  // 4 device pixels
  label->move(origin.x(), origin.y() + widget_->height() + below);
  label->show();
  tip_ = label;
}

void Tooltip::hide_tip() {
  if (tip_ != nullptr) {
    tip_->close();
    tip_ = nullptr;
  }
}

}  // namespace gui
