// A flat push button ("Расчет") that shows where the keyboard is: the toolkit's style draws no
// focus mark on a flat button, so a dotted frame inside its edge is drawn while it has focus.
#pragma once

#include <QPushButton>

namespace gascalc::app {

class FlatButton : public QPushButton {
  Q_OBJECT

 public:
  FlatButton(const QString& text, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace gascalc::app
