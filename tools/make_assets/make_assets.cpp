// Draws the program's icons and header logos: a navy emblem with a white
// "C" and an orange dot, and the wordmark "Corvan" (navy) "Lind" (orange).
//
// Usage: make_assets <folder>. Writes favicon.png, favicon.ico,
// corvan_lind.ico and hoofdlogo-corvanLind-<height>.png for every header
// height the window knows. The .ico files hold PNG-compressed images, which
// every Windows since Vista reads.
#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>
#include <vector>

#include "gui/window_math.h"

namespace {

const QColor NAVY(0x1F, 0x2D, 0x54);
const QColor ORANGE(0xEA, 0x59, 0x0C);

QFont bold_font(double pixel_size) {
  QFont f(QStringLiteral("DejaVu Sans"));
  f.setBold(true);
  f.setPixelSize(std::max(1, static_cast<int>(pixel_size)));
  f.setHintingPreference(QFont::PreferNoHinting);
  return f;
}

// The emblem in a square of side `side` at (x, y).
void draw_emblem(QPainter& p, double x, double y, double side) {
  QPainterPath square;
  square.addRoundedRect(QRectF(x, y, side, side), side * 0.22, side * 0.22);
  p.fillPath(square, NAVY);
  // A thick "C": an arc of 300 degrees.
  const double stroke = side * 0.15;
  const QRectF ring(x + side * 0.22, y + side * 0.22, side * 0.52, side * 0.56);
  QPen pen(Qt::white, stroke, Qt::SolidLine, Qt::RoundCap);
  p.setPen(pen);
  p.drawArc(ring, 40 * 16, 280 * 16);
  p.setPen(Qt::NoPen);
  p.setBrush(ORANGE);
  const double dot = side * 0.16;
  p.drawEllipse(QRectF(x + side * 0.70, y + side * 0.64, dot, dot));
}

QImage emblem(int size) {
  QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  draw_emblem(p, 0, 0, size);
  return img;
}

QImage wordmark(int height) {
  const double side = height * 0.78;
  const double gap = height * 0.18;
  const QFont font = bold_font(height * 0.46);
  const QFontMetricsF fm(font);
  const QString first = QStringLiteral("Corvan "), second = QStringLiteral("Lind");
  const double text_w = fm.horizontalAdvance(first) + fm.horizontalAdvance(second);
  const int width = static_cast<int>(std::ceil(side + gap + text_w + height * 0.06));
  QImage img(width, height, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  draw_emblem(p, 0, (height - side) / 2.0, side);
  p.setFont(font);
  const double baseline = height / 2.0 + (fm.ascent() - fm.descent()) / 2.0;
  const double x = side + gap;
  p.setPen(NAVY);
  p.drawText(QPointF(x, baseline), first);
  p.setPen(ORANGE);
  p.drawText(QPointF(x + fm.horizontalAdvance(first), baseline), second);
  // A thin orange rule under the name.
  p.fillRect(QRectF(x, baseline + height * 0.08, text_w, std::max(1.0, height * 0.035)), ORANGE);
  return img;
}

QByteArray png_bytes(const QImage& img) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  img.save(&buffer, "PNG");
  return bytes;
}

void put16(QByteArray& out, int v) {
  out.append(static_cast<char>(v & 0xFF));
  out.append(static_cast<char>((v >> 8) & 0xFF));
}
void put32(QByteArray& out, quint32 v) {
  put16(out, static_cast<int>(v & 0xFFFF));
  put16(out, static_cast<int>(v >> 16));
}

// An .ico file with one PNG-compressed image per size.
bool write_ico(const QString& path, const std::vector<int>& sizes) {
  std::vector<QByteArray> images;
  for (int s : sizes) images.push_back(png_bytes(emblem(s)));
  QByteArray out;
  put16(out, 0);
  put16(out, 1);  // icon
  put16(out, static_cast<int>(sizes.size()));
  quint32 offset = 6 + 16 * static_cast<quint32>(sizes.size());
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    out.append(static_cast<char>(sizes[i] >= 256 ? 0 : sizes[i]));
    out.append(static_cast<char>(sizes[i] >= 256 ? 0 : sizes[i]));
    out.append('\0');  // no palette
    out.append('\0');
    put16(out, 1);   // planes
    put16(out, 32);  // bits per pixel
    put32(out, static_cast<quint32>(images[i].size()));
    put32(out, offset);
    offset += static_cast<quint32>(images[i].size());
  }
  for (const auto& img : images) out.append(img);
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(out) == out.size();
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                  : qgetenv("QT_QPA_PLATFORM"));
  QGuiApplication app(argc, argv);
  if (argc != 2) {
    std::fputs("usage: make_assets <folder>\n", stderr);
    return 2;
  }
  const QString dir = QString::fromLocal8Bit(argv[1]);
  bool ok = emblem(256).save(dir + QStringLiteral("/favicon.png"));
  ok = write_ico(dir + QStringLiteral("/favicon.ico"), {16, 32, 48}) && ok;
  ok = write_ico(dir + QStringLiteral("/corvan_lind.ico"), {16, 24, 32, 48, 64, 128, 256}) && ok;
  for (int h : gui::LOGO_HEIGHTS) {
    ok = wordmark(h).save(dir + QStringLiteral("/hoofdlogo-corvanLind-%1.png").arg(h)) && ok;
  }
  if (!ok) {
    std::fputs("make_assets: could not write every file\n", stderr);
    return 1;
  }
  return 0;
}
