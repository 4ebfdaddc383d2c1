/*
 * Paints the flat button as usual, then, only while it has focus, a dotted frame two pixels inside
 * its edge in the button-text colour.
 */
#include "app/flat_button.h"

#include <QPainter>

#include "app/crisp_outline.h"

namespace gascalc::app {

FlatButton::FlatButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {
  setFlat(true);
}

void FlatButton::paintEvent(QPaintEvent* event) {
  QPushButton::paintEvent(event);
  if (!hasFocus()) return;
  QPainter painter(this);
  DrawDottedOutline(painter, rect().adjusted(2, 2, -2, -2), palette().color(QPalette::ButtonText));
}

}  // namespace gascalc::app
