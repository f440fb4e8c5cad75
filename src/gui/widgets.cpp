/*
 * Widgets that are painted or measured by hand. LabelledFrame draws its own border starting at the
 * vertical middle of its caption. WrapLabel and ImageCheckBox compute their own size hints, and
 * LinkLabel turns clicks and keys into an activated signal. ClProgressBar keeps 64-bit values that
 * it scales into QProgressBar's int range, and a timer can swap its normal painting for a bouncing
 * block.
 */
#include "gui/widgets.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "gui/theme.h"

namespace gui {

LabelledFrame::LabelledFrame(QWidget* caption, QWidget* parent)
    : QWidget(parent), caption_(caption), content_(new QWidget(this)) {
  setObjectName(QStringLiteral("Card"));
  setAttribute(Qt::WA_StyledBackground, true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* row = new QHBoxLayout();
  row->setContentsMargins(design_px(8, layout_scale(this)), 0, 0, 0);
  caption_->setParent(this);
  row->addWidget(caption_);
  row->addStretch(1);
  layout->addLayout(row);
  content_->setObjectName(QStringLiteral("Card"));
  layout->addWidget(content_, 1);
}

int LabelledFrame::line_y() const {
  const QWidget* first = caption_;
  // For a caption that is itself a row of labels, the first widget of its layout sets the line's
  // height, so a later label that wraps does not move the line.
  if (const QLayout* row = caption_->layout(); row != nullptr) {
    for (int i = 0; i < row->count(); ++i) {
      if (const QWidget* w = row->itemAt(i)->widget()) {
        first = w;
        break;
      }
    }
  }
  return first->mapTo(this, first->rect().center()).y();
}

void LabelledFrame::paintEvent(QPaintEvent* /*event*/) {
  QPainter p(this);
  p.fillRect(rect(), qcolor(CL_BG));
  const int top = line_y();
  p.setPen(QPen(QColor(0xC9, 0xD1, 0xDD), 1));
  // The half-pixel offsets put the one-pixel pen on whole pixel rows and columns. The rectangle
  // starts at line_y, so above the line there is only the background fill.
  p.drawRect(QRectF(0.5, top + 0.5, width() - 1.0, height() - top - 1.0));
}

WrapLabel::WrapLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
  setWordWrap(true);
}

QSize WrapLabel::sizeHint() const {
  // Polishing first applies any style sheet, so the font and margins measured are the ones the
  // label is drawn with.
  ensurePolished();
  const QMargins m = contentsMargins();
  // The whole text on one line. heightForWidth gives the matching height, and a layout that grants
  // less width gets a taller, wrapped label.
  const int width =
      fontMetrics().horizontalAdvance(text()) + m.left() + m.right() + 2 * margin() + 1;
  return {width, heightForWidth(width)};
}

ImageCheckBox::ImageCheckBox(const QString& text, const QImage* unticked, const QImage* ticked,
                             QWidget* parent)
    : QCheckBox(text, parent), unticked_(unticked), ticked_(ticked) {
  setObjectName(QStringLiteral("Filter"));
  setFocusPolicy(Qt::TabFocus);
  setStyleSheet(QStringLiteral("background: %1; color: %2; border: 0px;")
                    .arg(QString::fromLatin1(CL_BG.data()), QString::fromLatin1(CL_NAVY.data())));
  setFont(base_font());
}

QSize ImageCheckBox::sizeHint() const {
  // The hint uses the ticked image's size. Both image pointers are dereferenced later without
  // checks, so the images must outlive the checkbox.
  const QSizeF img = ticked_->deviceIndependentSize();
  const QFontMetrics fm(font());
  const int w = static_cast<int>(std::ceil(img.width())) + fm.horizontalAdvance(text()) + 2;
  const int h = std::max(static_cast<int>(std::ceil(img.height())), fm.height()) + 2;
  return {w, h};
}

// A click anywhere on the widget, the text included, toggles the box.
bool ImageCheckBox::hitButton(const QPoint& pos) const { return rect().contains(pos); }

void ImageCheckBox::paintEvent(QPaintEvent* /*event*/) {
  QPainter p(this);
  p.fillRect(rect(), qcolor(CL_BG));
  const QImage& img = isChecked() ? *ticked_ : *unticked_;
  const QSizeF size = img.deviceIndependentSize();
  const double y = (height() - size.height()) / 2.0;
  p.drawImage(QPointF(1, std::round(y)), img);
  p.setPen(isEnabled() ? qcolor(CL_NAVY) : qcolor(CL_MUTED));
  p.setFont(font());
  const QRect text_rect(static_cast<int>(std::ceil(size.width())) + 1, 0, width(), height());
  p.drawText(text_rect, Qt::AlignVCenter | Qt::AlignLeft, text());
}

LinkLabel::LinkLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
  setObjectName(QStringLiteral("CL.Link"));
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
  // A release outside the label, after dragging off it, does not activate it.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
    emit activated();
  QLabel::mouseReleaseEvent(event);
}

void LinkLabel::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
      event->key() == Qt::Key_Space) {
    // Return, Enter and space are consumed here; every other key goes on to QLabel.
    emit activated();
    return;
  }
  QLabel::keyPressEvent(event);
}

ClProgressBar::ClProgressBar(QWidget* parent) : QProgressBar(parent) {
  setObjectName(QStringLiteral("CL.Horizontal"));
  setRange(0, 100);
  setValue(0);
  setFormat(QStringLiteral("0%"));
  QObject::connect(&busy_timer_, &QTimer::timeout, this, [this] {
    // Each tick moves the block by a fiftieth of the width (at least 1 pixel) and turns it back at
    // either end. For example, a width of 300 with a block of 60 gives steps of 6 between 0 and
    // 240.
    const int span = std::max(0, width() - block_width_);
    busy_pos_ += busy_dir_ * std::max(1, width() / 50);
    if (busy_pos_ >= span) busy_pos_ = span, busy_dir_ = -1;
    if (busy_pos_ <= 0) busy_pos_ = 0, busy_dir_ = 1;
    update();
  });
}

void ClProgressBar::sync() {
  // QProgressBar holds ints: large byte counts are scaled down together.
  std::int64_t shift = 0;
  while ((maximum_ >> shift) > 1000000000) ++shift;
  setRange(0, static_cast<int>(maximum_ >> shift));
  setValue(static_cast<int>(std::min(value_, maximum_) >> shift));
  // The same whole percentage as the status line (ties to even), not Qt's
  // truncated one.
  const double fraction =
      maximum_ > 0 ? static_cast<double>(value_) / static_cast<double>(maximum_) : 0.0;
  setFormat(QString::number(round_half_even(fraction * 100.0)) + QStringLiteral("%"));
}

void ClProgressBar::set_maximum64(std::int64_t maximum) {
  // A negative maximum becomes 0, and the value is clipped to the new maximum.
  maximum_ = std::max<std::int64_t>(maximum, 0);
  value_ = std::min(value_, maximum_);
  sync();
}

void ClProgressBar::set_value64(std::int64_t value) {
  value_ = std::clamp<std::int64_t>(value, 0, maximum_);
  sync();
}

void ClProgressBar::start_busy(int interval_ms, int block_width) {
  block_width_ = block_width;
  busy_pos_ = 0;
  busy_dir_ = 1;
  // busy() reports the timer's state, so paintEvent switches to the block as soon as the timer
  // runs. The percentage text stays hidden until stop_busy.
  setTextVisible(false);
  busy_timer_.start(interval_ms);
  update();
}

void ClProgressBar::stop_busy() {
  busy_timer_.stop();
  setTextVisible(true);
  update();
}

void ClProgressBar::paintEvent(QPaintEvent* event) {
  if (!busy()) {
    QProgressBar::paintEvent(event);
    return;
  }
  QPainter p(this);
  p.fillRect(rect(), qcolor(CL_BORDER));
  p.fillRect(QRect(busy_pos_, 0, block_width_, height()), qcolor(CL_ORANGE));
}

}  // namespace gui
