// Fitting the main window to its screen. The window, frame and caption included, is kept inside
// the screen's free area: when it is first shown, again once the window manager has framed it
// (the frame is unknown before), and when the screen or its free area changes. The user can
// enlarge it (window_growth.h); where the free area is smaller than its designed size (a small
// screen, a large scale), the client area scrolls below the menu bar and the control that gets
// the focus is scrolled into view. The size the user left it at is remembered between runs.
#pragma once

#include <QElapsedTimer>
#include <QMargins>
#include <QMetaObject>
#include <QObject>
#include <QSize>
#include <QTimer>
#include <memory>

class QMainWindow;
class QScrollArea;
class QWidget;

namespace gascalc::app {

class WindowGrowth;

class ScreenFit : public QObject {
 public:
  // Follows `window`'s showing, framing, screen and focus, scrolling `clientArea` (its central
  // widget) where the window does not fit, and enlarging it through `growth`; `window` and
  // `clientArea` outlive this object.
  ScreenFit(QMainWindow& window, QWidget& clientArea, std::unique_ptr<WindowGrowth> growth);
  ~ScreenFit() override;

  // Fits the window into `room` (its screen's free area less the frame, when it is shown): as
  // large as the user left it, at least its designed size where that fits, else scrolling.
  void FitInto(const QSize& room);
  // Fits the window, frame included, into its screen's free area and moves it inside.
  void FitToScreen();
  // The scroll area around the client area while it scrolls; nullptr while the window fits.
  QScrollArea* clientScroll() const { return clientScroll_; }
  WindowGrowth& growth() const { return *growth_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FollowScreen();
  QMargins Frame() const;

  QMainWindow& window_;
  QWidget& clientArea_;
  std::unique_ptr<WindowGrowth> growth_;
  QScrollArea* clientScroll_ = nullptr;
  QMargins fittedFrame_;  // the frame the window was last fitted with
  // An X window manager tells the frame after it has moved the window: looked at again once
  // the window has not moved for a moment.
  QTimer frameCheck_;
  QElapsedTimer sinceShown_;
  QMetaObject::Connection screenArea_;
  bool followsScreen_ = false;
};

// The window's size as the user left it, kept with the program's settings, and put back
// before the window is first shown (then fitted to the screen as any size is).
void RememberWindowSize(const QMainWindow& window);
void RestoreWindowSize(QMainWindow& window);

}  // namespace gascalc::app
