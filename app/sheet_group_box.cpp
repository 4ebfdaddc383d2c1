#include "app/sheet_group_box.h"

#include <QPainter>

namespace gascalc::app {
namespace {

constexpr int kCaptionLeft = 8;
constexpr int kCaptionPadding = 2;

// Lays the one-pixel outline of `pixels` (both corners inside) as four fills. A pen outline
// is drawn pixel by pixel through the clip that the box's children cut into it; a fill is
// clipped once per row.
void Outline(QPainter& painter, const QRect& pixels, const QColor& colour) {
  painter.fillRect(QRect(pixels.left(), pixels.top(), pixels.width(), 1), colour);
  painter.fillRect(QRect(pixels.left(), pixels.bottom(), pixels.width(), 1), colour);
  if (pixels.height() <= 2) return;
  painter.fillRect(QRect(pixels.left(), pixels.top() + 1, 1, pixels.height() - 2), colour);
  painter.fillRect(QRect(pixels.right(), pixels.top() + 1, 1, pixels.height() - 2), colour);
}

}  // namespace

void SheetGroupBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QFontMetrics metrics(font());
  const QRect frame = rect().adjusted(0, metrics.height() / 2, -1, -1);
  // Etched: a shadow line with a light line one pixel inside and below it.
  Outline(painter, frame, palette().color(QPalette::Mid));
  Outline(painter, frame.adjusted(1, 1, 1, 1), palette().color(QPalette::Light));
  if (title().isEmpty()) return;
  const int captionWidth = metrics.horizontalAdvance(title()) + 2 * kCaptionPadding;
  const QRect caption(kCaptionLeft, 0, std::min(captionWidth, width() - 2 * kCaptionLeft),
                      metrics.height());
  painter.fillRect(caption, palette().color(backgroundRole()));
  painter.setPen(palette().color(QPalette::WindowText));
  painter.drawText(caption, Qt::AlignCenter | Qt::TextSingleLine, title());
}

}  // namespace gascalc::app
