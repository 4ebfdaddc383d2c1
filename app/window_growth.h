// The main window enlarged beyond its designed size: the extra height goes to the lower result
// pages (their tab control, their sheets' boxes and whatever scrolls inside one, such as the
// conclusion), the extra width to the result rows' captions, the fields and marks right of
// them moving along. At the designed size every control lies where its sheet declares it.
#pragma once

#include <QObject>
#include <QSize>

class QMainWindow;

namespace gascalc::app {

class ShownRoot;
class TabControl;

class WindowGrowth : public QObject {
 public:
  // Follows the window's client area and the roots it shows; all of them outlive this object.
  WindowGrowth(QMainWindow& window, QWidget& clientArea, TabControl& resultTabs, ShownRoot& shown);

  // The client area's size as designed: the designed window less its menu bar.
  QSize designedClient() const;
  // How much larger than designed the client area is now (never negative).
  QSize extra() const;
  // Lays the result pages out for the client area's size.
  void Apply();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QMainWindow& window_;
  QWidget& clientArea_;
  TabControl& resultTabs_;
  ShownRoot& shown_;
  QSize applied_;  // the extra last laid out; a new root's widgets are laid out whatever it is
};

}  // namespace gascalc::app
