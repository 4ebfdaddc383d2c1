// The flat link button to the maker's site: a light face with a thin light-blue outline that
// darkens under the mouse and while pressed.
#pragma once

#include <QPushButton>

namespace gascalc::app {

class SiteLinkButton : public QPushButton {
  Q_OBJECT

 public:
  SiteLinkButton(const QString& text, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  bool hovered_ = false;
};

}  // namespace gascalc::app
