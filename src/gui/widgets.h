// Small widgets the window is built from, where Qt's own do not behave as
// the window needs: a labelled frame whose caption sits in its top border
// (the caption may be a row of labels), a label that wraps only when it
// must, a checkbox that shows the theme's
// drawn images as its indicator, a link label that reacts to the mouse and
// the keyboard, and a progress bar with 64-bit values and a to-and-fro busy
// block. GUI thread only; every widget is owned by its Qt parent.
#pragma once

#include <QCheckBox>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <cstdint>

class QVBoxLayout;

namespace gui {

// A frame with a one-pixel border whose caption widget interrupts the top
// border line at the left. The line runs through the middle of the caption's
// first widget, so a caption that wraps onto more lines hangs below it. Put
// the content into content().
class LabelledFrame : public QWidget {
  Q_OBJECT
 public:
  LabelledFrame(QWidget* caption, QWidget* parent);
  QWidget* content() const { return content_; }
  QWidget* caption() const { return caption_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int line_y() const;
  QWidget* caption_;
  QWidget* content_;
};

// A label that asks for the width of its text on one line and wraps at word
// boundaries, growing in height, where its layout gives it less. (Qt's own
// word-wrapping label asks for a fixed guess of a width instead.)
class WrapLabel : public QLabel {
  Q_OBJECT
 public:
  WrapLabel(const QString& text, QWidget* parent);
  QSize sizeHint() const override;
};

// A checkbox without a native indicator: the unticked or ticked image is
// drawn left of the text. Flat, no focus ring.
class ImageCheckBox : public QCheckBox {
 public:
  ImageCheckBox(const QString& text, const QImage* unticked, const QImage* ticked, QWidget* parent);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool hitButton(const QPoint& pos) const override;

 private:
  const QImage* unticked_;
  const QImage* ticked_;
};

// A label that runs `activated` on a left click and on Return or space while
// it has the keyboard focus.
class LinkLabel : public QLabel {
  Q_OBJECT
 public:
  LinkLabel(const QString& text, QWidget* parent);

 signals:
  void activated();

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
};

// A progress bar for byte counts beyond 2^31 and with a busy mode: a block
// of `block_width` logical pixels that moves to and fro one step per tick.
class ClProgressBar : public QProgressBar {
 public:
  explicit ClProgressBar(QWidget* parent);
  void set_maximum64(std::int64_t maximum);
  void set_value64(std::int64_t value);
  std::int64_t maximum64() const { return maximum_; }
  std::int64_t value64() const { return value_; }

  void start_busy(int interval_ms, int block_width);
  void stop_busy();
  bool busy() const { return busy_timer_.isActive(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void sync();
  std::int64_t maximum_ = 100;
  std::int64_t value_ = 0;
  QTimer busy_timer_;
  int block_width_ = 60;
  int busy_pos_ = 0;
  int busy_dir_ = 1;
};

}  // namespace gui
