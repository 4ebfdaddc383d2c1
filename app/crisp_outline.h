// Outlines that stay whole at any scale of the screen. A one-pixel line drawn with a pen can
// fall between the device pixels at a fractional scale (1.25, 1.5) and vanish; a filled
// one-pixel band always covers at least one device pixel. The pixels are those of
// QPainter::drawRect(rect.adjusted(0, 0, -1, -1)) at scale 1.
#pragma once

#include <QColor>
#include <QPainter>
#include <QRect>

namespace gascalc::app {

// The one-pixel border just inside `rect`.
inline void DrawOutline(QPainter& painter, const QRect& rect, const QColor& color) {
  if (rect.width() <= 0 || rect.height() <= 0) return;
  painter.fillRect(QRect(rect.left(), rect.top(), rect.width(), 1), color);
  painter.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), color);
  painter.fillRect(QRect(rect.left(), rect.top(), 1, rect.height()), color);
  painter.fillRect(QRect(rect.right(), rect.top(), 1, rect.height()), color);
}

// The same border dotted: every other pixel, starting at each corner.
inline void DrawDottedOutline(QPainter& painter, const QRect& rect, const QColor& color) {
  for (int x = rect.left(); x <= rect.right(); x += 2) {
    painter.fillRect(QRect(x, rect.top(), 1, 1), color);
    painter.fillRect(QRect(x, rect.bottom(), 1, 1), color);
  }
  for (int y = rect.top(); y <= rect.bottom(); y += 2) {
    painter.fillRect(QRect(rect.left(), y, 1, 1), color);
    painter.fillRect(QRect(rect.right(), y, 1, 1), color);
  }
}

}  // namespace gascalc::app
