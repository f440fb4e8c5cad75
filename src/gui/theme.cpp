/*
 * Implements the theme: colour and font helpers, half-to-even rounding under every design-pixel
 * conversion, screen scale factors, drawn checkbox images, the style sheet, a Fusion-based proxy
 * style and the lookup of shipped files. apply_cl_theme ties them together: it takes the root's
 * layout_scale, installs ClStyle with that factor for scroll bars, then sets palette, font and the
 * sheet built by cl_style_sheet with the same factor. Check images instead use ui_scale and carry
 * the device ratio.
 */
#include "gui/theme.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QPalette>
#include <QProxyStyle>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>
#include <cmath>

#include "gui/platform.h"

namespace gui {

namespace {

// Latin-1 suffices for the ASCII colour codes.
QString hex(std::string_view c) {
  return QString::fromLatin1(c.data(), static_cast<qsizetype>(c.size()));
}

QFont make_font(int points, bool bold) {
  QFont f(QStringLiteral("Segoe UI"), points, bold ? QFont::Bold : QFont::Normal);
  return f;
}

const QScreen* screen_of(const QWidget* widget) {
  // Falls back to the primary screen for a null widget or one not yet on a screen; that too may be
  // null, which the callers map to 1.0.
  if (widget != nullptr && widget->screen() != nullptr) return widget->screen();
  return QGuiApplication::primaryScreen();
}

// A square of `size` pixels framed `border` pixels wide in `edge`.
QImage box(int size, int border, const QColor& fill, const QColor& edge) {
  QImage img(size, size, QImage::Format_ARGB32);
  // Fills everything with the edge colour and then paints the inner square, leaving a frame
  // `border` pixels wide.
  img.fill(edge);
  for (int y = border; y < size - border; ++y) {
    for (int x = border; x < size - border; ++x) img.setPixelColor(x, y, fill);
  }
  return img;
}

void draw_check_mark(QImage& img, int size) {
  // The stroke is about a seventh of the box, at least 2 pixels; an 18 pixel box gives 18 / 7 =
  // 2.57, rounded to 3.
  const int stroke = std::max(2, static_cast<int>(round_half_even(size / 7.0)));
  // The tick's three corners as fractions of the box width and height, drawn as two straight
  // segments.
  const double pts[3][2] = {{0.22, 0.52}, {0.42, 0.72}, {0.78, 0.30}};
  const QColor white(Qt::white);
  // Two samples per pixel of box width along each segment leave no gaps between stamped squares.
  const int steps = 2 * size;
  for (int seg = 0; seg < 2; ++seg) {
    const double x0 = pts[seg][0], y0 = pts[seg][1];
    const double x1 = pts[seg + 1][0], y1 = pts[seg + 1][1];
    for (int i = 0; i <= steps; ++i) {
      const double t = static_cast<double>(i) / steps;
      // Each sample stamps a stroke-wide square centred on the point; pixels outside the image are
      // skipped.
      const int x = static_cast<int>(std::trunc((x0 + (x1 - x0) * t) * size - stroke / 2.0));
      const int y = static_cast<int>(std::trunc((y0 + (y1 - y0) * t) * size - stroke / 2.0));
      for (int dy = 0; dy < stroke; ++dy) {
        for (int dx = 0; dx < stroke; ++dx) {
          const int px = x + dx, py = y + dy;
          if (px >= 0 && py >= 0 && px < size && py < size) img.setPixelColor(px, py, white);
        }
      }
    }
  }
}

// Fusion with the theme's scrollbar size (arrow buttons of 16 design pixels).
class ClStyle : public QProxyStyle {
 public:
  ClStyle(QStyle* base, double s) : QProxyStyle(base), s_(s) {}
  int pixelMetric(PixelMetric metric, const QStyleOption* option,
                  const QWidget* widget) const override {
    // Only the scroll bar width changes; every other metric comes from the base style.
    if (metric == PM_ScrollBarExtent) return design_px(16, s_);
    return QProxyStyle::pixelMetric(metric, option, widget);
  }

 private:
  double s_;
};

}  // namespace

QColor qcolor(std::string_view hex_code) { return QColor(hex(hex_code)); }

QFont base_font() { return make_font(11, false); }
QFont title_font() { return make_font(22, true); }
QFont subtitle_font() { return make_font(14, true); }
QFont group_font() { return make_font(12, true); }
QFont button_font() { return make_font(11, true); }

long long round_half_even(double value) {
  const double floor = std::floor(value);
  const double diff = value - floor;
  auto f = static_cast<long long>(floor);
  // 2.7 gives 3 and 2.3 gives 2; an exact tie picks the even neighbour, so 2.5 gives 2 and 3.5
  // gives 4.
  if (diff > 0.5) return f + 1;
  if (diff < 0.5) return f;
  // For negative ties the remainder is negative: -0.5 has floor -1, -1 % 2 is -1, so the result is
  // 0.
  return (f % 2 == 0) ? f : f + 1;
}

int design_px(int value, double s) { return static_cast<int>(round_half_even(value * s)); }

std::vector<int> design_px(std::initializer_list<int> values, double s) {
  std::vector<int> out;
  out.reserve(values.size());
  for (int v : values) out.push_back(design_px(v, s));
  return out;
}

double device_ratio(const QWidget* widget) {
  const QScreen* screen = screen_of(widget);
  return screen != nullptr ? screen->devicePixelRatio() : 1.0;
}

double layout_scale(const QWidget* widget) {
  const QScreen* screen = screen_of(widget);
  // 96 dpi is the design resolution, so a 120 dpi logical screen gives 1.25.
  return screen != nullptr ? screen->logicalDotsPerInch() / 96.0 : 1.0;
}

double ui_scale(const QWidget* widget) { return device_ratio(widget) * layout_scale(widget); }

std::pair<QImage, QImage> make_check_images_for_scale(double s) {
  // At scale 1 the box is 18 pixels with a border of round(1.5) = 2; at 1.25 it is round(22.5) =
  // 22. Never below 13 pixels or a 1 pixel border.
  const int size = std::max(13, static_cast<int>(round_half_even(18 * s)));
  const int border = std::max(1, static_cast<int>(round_half_even(1.5 * s)));
  QImage unticked = box(size, border, QColor(Qt::white), qcolor(CL_MUTED));
  // The ticked box uses the same colour for fill and edge, so it has no visible frame.
  QImage ticked = box(size, border, qcolor(CL_ORANGE), qcolor(CL_ORANGE));
  draw_check_mark(ticked, size);
  return {unticked, ticked};
}

std::pair<QImage, QImage> make_check_images(const QWidget* root) {
  auto images = make_check_images_for_scale(ui_scale(root));
  const double ratio = device_ratio(root);
  // Tagging with the ratio makes Qt show the image at its logical size while keeping every device
  // pixel.
  images.first.setDevicePixelRatio(ratio);
  images.second.setDevicePixelRatio(ratio);
  return images;
}

QString cl_style_sheet(double s) {
  auto px = [s](int v) { return QString::number(design_px(v, s)) + QStringLiteral("px"); };
  // Arguments are horizontal then vertical, but CSS wants vertical first: pad(10, 4) at scale 1
  // gives "padding: 4px 10px;".
  auto pad = [&](int lr, int tb) { return QStringLiteral("padding: %1 %2;").arg(px(tb), px(lr)); };
  const QString navy = hex(CL_NAVY), orange = hex(CL_ORANGE), bg = hex(CL_BG);
  const QString muted = hex(CL_MUTED), border = hex(CL_BORDER), surface = hex(CL_SURFACE);
  const QString base = QStringLiteral("font: 11pt \"Segoe UI\";");
  const QString bold = QStringLiteral("font-weight: bold;");
  QString q;
  // Frames.
  q += QStringLiteral(
           "QFrame[objectName=\"App\"], QFrame[objectName=\"Card\"] { background: %1; }\n")
           .arg(bg);
  // Labels.
  q += QStringLiteral("QLabel { background: %1; color: %2; %3 }\n").arg(bg, navy, base);
  q += QStringLiteral(
           "QLabel[objectName=\"CL.Muted\"], QLabel[objectName=\"CL.CardMuted\"] { color: %1; }\n")
           .arg(muted);
  q += QStringLiteral("QLabel[objectName=\"CL.Card\"] { color: %1; }\n").arg(navy);
  q += QStringLiteral(
      "QLabel[objectName=\"CL.Link\"] { color: #1769AA; text-decoration: underline; }\n");
  q += QStringLiteral(
           "QLabel[objectName=\"CL.Title\"] { color: %1; font: bold 22pt \"Segoe UI\"; }\n")
           .arg(navy);
  q += QStringLiteral(
           "QLabel[objectName=\"CL.TitleOrange\"] { color: %1; font: bold 22pt \"Segoe UI\"; }\n")
           .arg(orange);
  q += QStringLiteral(
           "QLabel[objectName=\"CL.SubTitle\"] { color: %1; font: bold 14pt \"Segoe UI\"; }\n")
           .arg(navy);
  q += QStringLiteral(
           "QLabel[objectName=\"CL.Group\"] { color: %1; font: bold 12pt \"Segoe UI\"; }\n")
           .arg(navy);
  // Labelled frame (the border is painted by the frame itself, see widgets.h).
  q += QStringLiteral("QWidget[objectName=\"Card\"] { background: %1; }\n").arg(bg);
  // Buttons.
  q += QStringLiteral("QPushButton { %1 %2 }\n").arg(base, pad(10, 4));
  q += QStringLiteral(
           "QPushButton[objectName=\"Primary\"] { background: %1; color: white; %2 %3 %4 border: "
           "0px; }\n")
           .arg(orange, base, bold, pad(16, 8));
  q += QStringLiteral("QPushButton[objectName=\"Primary\"]:hover { background: %1; }\n")
           .arg(hex(CL_ORANGE_DARK));
  q += QStringLiteral(
           "QPushButton[objectName=\"Primary\"]:disabled { background: %1; color: white; }\n")
           .arg(hex(CL_DISABLED));
  for (const char* name : {"Secondary", "Icon"}) {
    // The two button kinds share their rules; only the padding differs, smaller for icon buttons.
    const bool icon = QLatin1String(name) == QLatin1String("Icon");
    q += QStringLiteral(
             "QPushButton[objectName=\"%1\"] { background: %2; color: %3; %4 border: 1px solid %5; "
             "%6 }\n")
             .arg(QLatin1String(name), bg, navy, icon ? pad(6, 3) : pad(10, 5), border, base);
    q += QStringLiteral("QPushButton[objectName=\"%1\"]:hover { background: #EFF3F8; }\n")
             .arg(QLatin1String(name));
    q += QStringLiteral("QPushButton[objectName=\"%1\"]:disabled { color: %2; }\n")
             .arg(QLatin1String(name), muted);
  }
  // Checkboxes (default and ChromeCheck); the filter boxes paint themselves.
  q += QStringLiteral("QCheckBox { background: %1; color: %2; %3 %4 }\n")
           .arg(surface, navy, base, pad(4, 2));
  // Progress bar.
  q += QStringLiteral(
           "QProgressBar[objectName=\"CL.Horizontal\"] { background: %1; border: 0px; color: %2; "
           "min-height: %3; max-height: %3; text-align: center; %4 }\n")
           .arg(border, navy, px(16), base);
  q += QStringLiteral("QProgressBar[objectName=\"CL.Horizontal\"]::chunk { background: %1; }\n")
           .arg(orange);
  // Text areas.
  q += QStringLiteral("QPlainTextEdit { color: %1; %2 }\n").arg(navy, base);
  q += QStringLiteral(
           "QToolTip, QLabel[objectName=\"CL.Tip\"] { background: #FFFFE0; color: %1; border: 1px "
           "solid %1; }\n")
           .arg(navy);
  return q;
}

StyleRegistry apply_cl_theme(QWidget* root) {
  StyleRegistry reg;
  // The layout factor, not ui_scale, because Qt already applies the device ratio to style-sheet
  // pixels.
  const double s = layout_scale(root);
  // Fusion follows style sheets in every colour, border and relief; without
  // it the current style stays and the styles are defined on it all the same.
  QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"));
  reg.fusion = fusion != nullptr;
  // QApplication takes ownership of the new style.
  QApplication::setStyle(new ClStyle(fusion, s));  // null base: the current default style
  // Read back from QApplication so the registry holds the style actually installed.
  reg.style = QApplication::style();
  QPalette pal = root->palette();
  pal.setColor(QPalette::Window, qcolor(CL_BG));
  root->setPalette(pal);
  // Without auto-fill the palette's window colour would not be painted behind the root.
  root->setAutoFillBackground(true);
  root->setFont(base_font());
  reg.sheet = cl_style_sheet(s);
  root->setStyleSheet(reg.sheet);
  return reg;
}

void enable_dpi_awareness() { platform::enable_dpi_awareness(); }

namespace {
bool packaged() {
  // Without an application object there is no executable directory to look in, so the code counts
  // as unpackaged.
  if (QCoreApplication::instance() == nullptr) return false;
  const std::filesystem::path dir = QCoreApplication::applicationDirPath().toStdU16String();
  std::error_code ec;
  // A "bundled_assets" folder beside the executable marks an installed copy; an error while
  // checking counts as not installed.
  return std::filesystem::is_directory(dir / "bundled_assets", ec);
}
std::filesystem::path exe_dir() {
  return std::filesystem::path(QCoreApplication::applicationDirPath().toStdU16String());
}
}  // namespace

std::filesystem::path resource_path(std::string_view relative_path) {
  const std::filesystem::path rel =
      std::filesystem::path(std::u8string(relative_path.begin(), relative_path.end()))
          .make_preferred();
  if (packaged()) return exe_dir() / rel;
  // Unpackaged, files are resolved against the current working directory.
  return std::filesystem::absolute(std::filesystem::current_path() / rel);
}

std::filesystem::path application_directory() {
  if (packaged()) return std::filesystem::absolute(exe_dir());
  // Unpackaged, the choosers start at the source root fixed at build time.
  return std::filesystem::absolute(std::filesystem::path(CL_SOURCE_ROOT));
}

}  // namespace gui
