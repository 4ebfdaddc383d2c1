// The drawn look of the main menu: bar items with their image (16x16) before the caption,
// navy text on light green, the item under the mouse light blue with a green outline.
#pragma once

#include <QProxyStyle>

namespace gascalc::app {

class MenuBarStyle : public QProxyStyle {
  Q_OBJECT

 public:
  MenuBarStyle();

  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget = nullptr) const override;
  QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                         const QWidget* widget = nullptr) const override;
};

// The palette of the menu bar and its popup menus in the same colours.
QPalette MenuPalette(QPalette base);

}  // namespace gascalc::app
