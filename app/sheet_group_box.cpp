/*
 * Paints the box itself instead of through the style: the etched frame starts half a text line
 * down, and the caption is drawn over it on a patch of the box's background.
 */
#include "app/sheet_group_box.h"

#include <QPainter>

#include "app/crisp_outline.h"

namespace gascalc::app {
namespace {

constexpr int kCaptionLeft = 8;
constexpr int kCaptionPadding = 2;

}  // namespace

void SheetGroupBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QFontMetrics metrics(font());
  // One pixel less on the right and bottom leaves room for the light line, which lies one pixel
  // further out.
  const QRect frame = rect().adjusted(0, metrics.height() / 2, -1, -1);
  // Etched: a shadow line with a light line one pixel inside and below it.
  DrawOutline(painter, frame, palette().color(QPalette::Mid));
  DrawOutline(painter, frame.adjusted(1, 1, 1, 1), palette().color(QPalette::Light));
  if (title().isEmpty()) return;
  const int captionWidth = metrics.horizontalAdvance(title()) + 2 * kCaptionPadding;
  const QRect caption(kCaptionLeft, 0, std::min(captionWidth, width() - 2 * kCaptionLeft),
                      metrics.height());
  // The fill erases the frame's top edge behind the caption.
  painter.fillRect(caption, palette().color(backgroundRole()));
  painter.setPen(palette().color(QPalette::WindowText));
  painter.drawText(caption, Qt::AlignCenter | Qt::TextSingleLine, title());
}

}  // namespace gascalc::app
