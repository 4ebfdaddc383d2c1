#include "app/flat_button.h"

#include <QPainter>

namespace gascalc::app {

FlatButton::FlatButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {
  setFlat(true);
}

void FlatButton::paintEvent(QPaintEvent* event) {
  QPushButton::paintEvent(event);
  if (!hasFocus()) return;
  QPainter painter(this);
  QPen pen(palette().color(QPalette::ButtonText), 1, Qt::DotLine);
  painter.setPen(pen);
  painter.drawRect(rect().adjusted(2, 2, -3, -3));
}

}  // namespace gascalc::app
