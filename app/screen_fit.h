// Fitting the main window to its screen. The window has a fixed size; where the screen's free
// area is smaller (a small screen, a large scale), the client area scrolls below the menu bar,
// the control that gets the focus is scrolled into view, and the window is moved onto the
// screen. Where it fits, the window is as built. It follows the window to another screen.
#pragma once

#include <QObject>
#include <QSize>

class QScrollArea;

namespace gascalc::app {

class MainWindow;

class ScreenFit : public QObject {
 public:
  // Follows `window`'s showing and focus; `window` outlives this object.
  explicit ScreenFit(MainWindow& window);

  // Fits the window into `room` (its screen's free area less the frame, when it is shown).
  void FitInto(const QSize& room);
  // The scroll area around the client area while it scrolls; nullptr while the window fits.
  QScrollArea* clientScroll() const { return clientScroll_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FitToScreen();

  MainWindow& window_;
  QScrollArea* clientScroll_ = nullptr;
  QSize clientSize_;  // the client area's size as built
  bool followsScreen_ = false;
};

}  // namespace gascalc::app
