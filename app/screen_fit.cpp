#include "app/screen_fit.h"

#include <QApplication>
#include <QLayout>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QWindow>
#include <algorithm>

#include "app/main_window.h"
#include "app/window_frame.h"

namespace gascalc::app {

ScreenFit::ScreenFit(MainWindow& window) : QObject(&window), window_(window) {
  window.installEventFilter(this);
  // While the client area scrolls, the control the keyboard moves to comes into view.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    if (clientScroll_ != nullptr && now != nullptr && window_.clientArea().isAncestorOf(now)) {
      clientScroll_->ensureWidgetVisible(now);
    }
  });
}

bool ScreenFit::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &window_ && event->type() == QEvent::Show) {
    FitToScreen();
    if (!followsScreen_ && window_.windowHandle() != nullptr) {
      followsScreen_ = true;
      connect(window_.windowHandle(), &QWindow::screenChanged, this, &ScreenFit::FitToScreen);
    }
  }
  return false;
}

void ScreenFit::FitToScreen() {
  const QScreen* shownOn = window_.screen();
  if (shownOn == nullptr) return;
  const QRect free = shownOn->availableGeometry();
  // The frame is known once a window manager has framed the window; until then none.
  const QSize frame = window_.frameGeometry().size() - window_.size();
  FitInto(free.size() - frame);
  // A window cut to the screen's size is moved onto it; one that fits whole stays where it
  // was placed (its user can move it).
  if (clientScroll_ == nullptr) return;
  const QRect outer = window_.frameGeometry();
  const QPoint inside(
      std::max(free.left(), std::min(outer.left(), free.right() + 1 - outer.width())),
      std::max(free.top(), std::min(outer.top(), free.bottom() + 1 - outer.height())));
  if (inside != outer.topLeft()) window_.move(inside);
}

void ScreenFit::FitInto(const QSize& room) {
  QWidget& clientArea = window_.clientArea();
  const QSize full = InsideSize(kMainWindowGeometry, WindowBorder::Fixed);
  const bool fits = full.width() <= room.width() && full.height() <= room.height();
  if (clientScroll_ == nullptr) {
    if (fits) {
      window_.setFixedSize(full);
      return;
    }
    if (window_.layout() != nullptr) window_.layout()->activate();
    clientSize_ = clientArea.size();
    window_.takeCentralWidget();  // the client area, kept
    clientScroll_ = new QScrollArea;
    clientScroll_->setObjectName(QStringLiteral("ClientScroll"));
    clientScroll_->setFrameShape(QFrame::NoFrame);
    clientArea.setFixedSize(clientSize_);
    clientScroll_->setWidget(&clientArea);
    window_.setCentralWidget(clientScroll_);
  } else if (fits) {
    clientScroll_->takeWidget();
    delete window_.takeCentralWidget();
    clientScroll_ = nullptr;
    clientArea.setMinimumSize(0, 0);
    clientArea.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    window_.setCentralWidget(&clientArea);
    window_.setFixedSize(full);
    return;
  }
  // A scroll bar takes room from the other side; one may bring the other.
  const int bar = window_.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, clientScroll_);
  bool across = full.width() > room.width();
  const bool down = full.height() + (across ? bar : 0) > room.height();
  across = full.width() + (down ? bar : 0) > room.width();
  window_.setFixedSize(std::min(full.width() + (down ? bar : 0), room.width()),
                       std::min(full.height() + (across ? bar : 0), room.height()));
  // The control that has the focus stays in view.
  QWidget* focused = QApplication::focusWidget();
  if (focused != nullptr && clientArea.isAncestorOf(focused)) {
    clientScroll_->ensureWidgetVisible(focused);
  }
}

}  // namespace gascalc::app
