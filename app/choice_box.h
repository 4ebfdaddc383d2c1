// The drop-down list of a choice. A QComboBox makes its whole pop-up (a frame, a list view,
// scroll buttons) as soon as its font changes, only to give the pop-up the same font; the
// window's four lists all have their own font, so each start paid for four pop-ups nobody had
// opened. This list takes a font change for itself at once and passes it to the pop-up part
// when the pop-up is first opened.
#pragma once

#include <QComboBox>

namespace gascalc::app {

class ChoiceBox : public QComboBox {
 public:
  explicit ChoiceBox(QWidget* parent) : QComboBox(parent) {}

  void showPopup() override;

 protected:
  void changeEvent(QEvent* event) override;

 private:
  bool popupShown_ = false;
  bool fontChangePending_ = false;
};

}  // namespace gascalc::app
