// The group box of a sheet, drawn the way its children were laid out for: an etched frame
// whose top edge runs through the middle of the caption, the caption near the left on the
// box's own background. (Qt's styles put the frame below the caption, where it would cross
// the controls placed in the top rows.)
#pragma once

#include <QGroupBox>

namespace gascalc::app {

class SheetGroupBox : public QGroupBox {
  Q_OBJECT

 public:
  SheetGroupBox(const QString& caption, QWidget* parent) : QGroupBox(caption, parent) {}

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace gascalc::app
