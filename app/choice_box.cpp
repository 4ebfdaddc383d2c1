#include "app/choice_box.h"

#include <QEvent>

namespace gascalc::app {

void ChoiceBox::showPopup() {
  popupShown_ = true;
  if (fontChangePending_) {
    fontChangePending_ = false;
    QEvent fontChange(QEvent::FontChange);
    QComboBox::changeEvent(&fontChange);
  }
  QComboBox::showPopup();
}

void ChoiceBox::changeEvent(QEvent* event) {
  if (event->type() == QEvent::FontChange && !popupShown_) {
    // The list itself draws with font() and has a fixed place; only the pop-up waits.
    fontChangePending_ = true;
    QWidget::changeEvent(event);
    return;
  }
  QComboBox::changeEvent(event);
}

}  // namespace gascalc::app
