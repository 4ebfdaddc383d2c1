/*
 * A flat push button painted as a link: a light face with an outline that darkens while hovered or
 * pressed, an inner outline when focused, and a caption shifted when pressed. Hover is tracked by
 * the enter and leave handlers, because paintEvent reads hovered_.
 */
#include "app/site_link_button.h"

#include <QPainter>

#include "app/crisp_outline.h"

namespace gascalc::app {
namespace {

const QColor kFace(255, 251, 240);
const QColor kIdleOutline(166, 202, 240);
const QColor kActiveOutline(0, 0, 128);

}  // namespace

SiteLinkButton::SiteLinkButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {
  setFlat(true);
  setCursor(Qt::PointingHandCursor);
}

void SiteLinkButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QRect area = rect();
  painter.fillRect(area, kFace);
  const QColor outline = hovered_ || isDown() ? kActiveOutline : kIdleOutline;
  DrawOutline(painter, area, outline);
  if (hasFocus()) DrawOutline(painter, area.adjusted(2, 2, -2, -2), outline);
  painter.setPen(palette().color(QPalette::ButtonText));
  painter.setFont(font());
  // Pressed, the caption moves one pixel down and right as a pushed button's does.
  const QRect textArea = isDown() ? area.translated(1, 1) : area;
  painter.drawText(textArea, Qt::AlignCenter | Qt::TextShowMnemonic, text());
}

void SiteLinkButton::enterEvent(QEnterEvent* event) {
  hovered_ = true;
  // The repaint is requested at once so the outline colour follows the pointer; the base handler
  // still runs.
  update();
  QPushButton::enterEvent(event);
}

void SiteLinkButton::leaveEvent(QEvent* event) {
  hovered_ = false;
  update();
  QPushButton::leaveEvent(event);
}

}  // namespace gascalc::app
