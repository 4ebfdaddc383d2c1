#include "app/screen_fit.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QSettings>
#include <QStyle>
#include <QWindow>
#include <algorithm>

#include "app/main_window.h"
#include "app/window_frame.h"
#include "app/window_growth.h"

namespace gascalc::app {
namespace {

// While the client area scrolls, the window can be made this small.
const QSize kSmallestScrolling(200, 150);
const QString kWindowSizeSetting = QStringLiteral("mainWindow/size");
constexpr int kFrameCheckDelayMs = 150;
// How long after showing the window manager is taken to be placing the window.
constexpr qint64 kPlacingMs = 10000;

// Until an X or Wayland window manager has framed the window, a frame like the one the
// designed sizes assume, so that the first fit leaves room for it.
QMargins ExpectedFrame() {
  const QString platform = QGuiApplication::platformName();
  if (platform != QLatin1String("xcb") && !platform.startsWith(QLatin1String("wayland"))) {
    return QMargins();
  }
  return QMargins(kFixedFrameWidth, kCaptionBarHeight + kFixedFrameWidth, kFixedFrameWidth,
                  kFixedFrameWidth);
}

QSettings Settings() {
  return QSettings(QStringLiteral("gascalc"), QStringLiteral("gascalc"));
}

}  // namespace

ScreenFit::ScreenFit(QMainWindow& window, QWidget& clientArea, std::unique_ptr<WindowGrowth> growth)
    : QObject(&window), window_(window), clientArea_(clientArea), growth_(std::move(growth)) {
  window.installEventFilter(this);
  // While the client area scrolls, the control the keyboard moves to comes into view.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    if (clientScroll_ != nullptr && now != nullptr && clientArea_.isAncestorOf(now)) {
      clientScroll_->ensureWidgetVisible(now);
    }
  });
  growth_->Apply();
  frameCheck_.setSingleShot(true);
  frameCheck_.setInterval(kFrameCheckDelayMs);
  connect(&frameCheck_, &QTimer::timeout, this, [this] {
    if (!window_.isVisible()) return;
    // A window manager may still place the window after framing it (one too large for the
    // screen at its top-left corner): while it settles after showing, it is put back inside;
    // later, only a caption above the free area is (a window the user moves partly off the
    // screen's other edges stays there).
    const QScreen* screen = window_.screen();
    if (screen == nullptr) return;
    const QRect free = screen->availableGeometry();
    const QRect outer = window_.frameGeometry();
    const bool placing = sinceShown_.isValid() && sinceShown_.elapsed() < kPlacingMs;
    if (Frame() != fittedFrame_ || outer.top() < free.top() || (placing && !free.contains(outer))) {
      FitToScreen();
    }
  });
}

ScreenFit::~ScreenFit() = default;

QMargins ScreenFit::Frame() const {
  const QRect outer = window_.frameGeometry();
  const QRect inner = window_.geometry();
  return QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                  outer.right() - inner.right(), outer.bottom() - inner.bottom());
}

bool ScreenFit::eventFilter(QObject* watched, QEvent* event) {
  if (watched != &window_) return false;
  switch (event->type()) {
    case QEvent::Show:
      sinceShown_.start();
      FollowScreen();
      FitToScreen();
      frameCheck_.start();
      break;
    case QEvent::Move:
    case QEvent::Resize:
      // The window manager has framed the window (or changed its frame): fitted again with it.
      // The user's own moves and resizes keep the frame and are left alone.
      if (!window_.isVisible()) break;
      if (Frame() != fittedFrame_) FitToScreen();
      frameCheck_.start();
      break;
    default:
      break;
  }
  return false;
}

void ScreenFit::FollowScreen() {
  if (!followsScreen_ && window_.windowHandle() != nullptr) {
    followsScreen_ = true;
    connect(window_.windowHandle(), &QWindow::screenChanged, this, [this] {
      FollowScreen();
      FitToScreen();
    });
  }
  // The free area of the screen the window is on (a panel added, the resolution changed).
  disconnect(screenArea_);
  if (const QScreen* screen = window_.screen()) {
    screenArea_ =
        connect(screen, &QScreen::availableGeometryChanged, this, &ScreenFit::FitToScreen);
  }
}

void ScreenFit::FitToScreen() {
  const QScreen* shownOn = window_.screen();
  if (shownOn == nullptr) return;
  if (window_.isMaximized() || window_.isFullScreen()) return;  // the window manager's fit
  const QRect free = shownOn->availableGeometry();
  // The frame is known once a window manager has framed the window; until then one expected.
  fittedFrame_ = Frame();
  const QMargins margins = fittedFrame_.isNull() ? ExpectedFrame() : fittedFrame_;
  const QSize frame(margins.left() + margins.right(), margins.top() + margins.bottom());
  // At a fractional scale the free area and the frame are rounded to whole logical pixels,
  // each of which may lose part of a device pixel: one pixel less keeps the frame inside.
  const qreal ratio = window_.devicePixelRatio();
  const int rounding = ratio == static_cast<int>(ratio) ? 0 : 1;
  FitInto(free.size() - frame - QSize(rounding, rounding));
  // The whole frame inside the free area: the caption and its buttons can be reached. A window
  // lying inside already stays where it was placed.
  const QRect outer = window_.geometry().marginsAdded(margins);
  const QPoint inside(
      std::max(free.left(), std::min(outer.left(), free.right() + 1 - outer.width())),
      std::max(free.top(), std::min(outer.top(), free.bottom() + 1 - outer.height())));
  if (inside != outer.topLeft()) window_.move(inside);
}

void ScreenFit::FitInto(const QSize& room) {
  QWidget& clientArea = clientArea_;
  const QSize full = InsideSize(kMainWindowGeometry, WindowBorder::Fixed);
  const bool fits = full.width() <= room.width() && full.height() <= room.height();
  // As large as the user left it (less the scroll bars it may have had), never below the
  // designed size.
  QSize wanted = window_.size();
  if (clientScroll_ != nullptr) {
    wanted -= clientScroll_->size() - clientScroll_->viewport()->size();
  }
  wanted = wanted.expandedTo(full);
  if (fits) {
    if (clientScroll_ != nullptr) {
      clientScroll_->takeWidget();
      delete window_.takeCentralWidget();
      clientScroll_ = nullptr;
      clientArea.setMinimumSize(0, 0);
      window_.setCentralWidget(&clientArea);
    }
    window_.setMinimumSize(full);
    window_.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    window_.resize(wanted.boundedTo(room));
    return;
  }
  if (clientScroll_ == nullptr) {
    window_.takeCentralWidget();  // the client area, kept
    clientScroll_ = new QScrollArea;
    clientScroll_->setObjectName(QStringLiteral("ClientScroll"));
    clientScroll_->setFrameShape(QFrame::NoFrame);
    // The client area is never smaller than designed, and grows with a window made larger.
    clientArea.setMinimumSize(growth_->designedClient());
    clientScroll_->setWidgetResizable(true);
    clientScroll_->setWidget(&clientArea);
    window_.setCentralWidget(clientScroll_);
  }
  window_.setMinimumSize(kSmallestScrolling.boundedTo(room));
  window_.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  // A scroll bar takes room from the other side; one may bring the other.
  const int bar = window_.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, clientScroll_);
  bool across = wanted.width() > room.width();
  const bool down = wanted.height() + (across ? bar : 0) > room.height();
  across = wanted.width() + (down ? bar : 0) > room.width();
  window_.resize(std::min(wanted.width() + (down ? bar : 0), room.width()),
                 std::min(wanted.height() + (across ? bar : 0), room.height()));
  // The control that has the focus stays in view.
  QWidget* focused = QApplication::focusWidget();
  if (focused != nullptr && clientArea.isAncestorOf(focused)) {
    clientScroll_->ensureWidgetVisible(focused);
  }
}

void RememberWindowSize(const QMainWindow& window) {
  const QSize size = window.isMaximized() || window.isFullScreen() ? window.normalGeometry().size()
                                                                   : window.size();
  if (size.isValid()) Settings().setValue(kWindowSizeSetting, size);
}

void RestoreWindowSize(QMainWindow& window) {
  const QSize size = Settings().value(kWindowSizeSetting).toSize();
  // Never below the designed size; the screen fit cuts it to the screen when shown.
  if (size.isValid()) {
    window.resize(size.expandedTo(InsideSize(kMainWindowGeometry, WindowBorder::Fixed)));
  }
}

}  // namespace gascalc::app
