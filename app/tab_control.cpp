#include "app/tab_control.h"

#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>
#include <cmath>

namespace gascalc::app {

// The tab bar marks the time it spends on a user input event, so that a selection change
// made meanwhile counts as the user's.
class TabControlBar : public QTabBar {
 public:
  TabControlBar(TabControl& owner) : QTabBar(&owner), owner_(owner) {}

 protected:
  bool event(QEvent* event) override {
    if (!event->isInputEvent()) return QTabBar::event(event);
    ++owner_.userInputDepth_;
    const bool handled = QTabBar::event(event);
    --owner_.userInputDepth_;
    return handled;
  }

 private:
  TabControl& owner_;
};

TabControl::TabControl(const QStringList& captions, const QColor& pageColor, QWidget* parent)
    : QTabWidget(parent) {
  setTabBar(new TabControlBar(*this));
  setTabPosition(QTabWidget::North);
  setUsesScrollButtons(false);
  setElideMode(Qt::ElideNone);
  for (const QString& caption : captions) {
    auto* page = new QWidget;
    QPalette palette = page->palette();
    palette.setColor(QPalette::Window, pageColor);
    page->setPalette(palette);
    page->setAutoFillBackground(true);
    addTab(page, caption);
  }
  connect(this, &QTabWidget::currentChanged, this, &TabControl::OnCurrentChanged);
}

void TabControl::keyPressEvent(QKeyEvent* event) {
  // Ctrl+Tab and Ctrl+PgDown reach the tab widget itself.
  ++userInputDepth_;
  QTabWidget::keyPressEvent(event);
  --userInputDepth_;
}

void TabControl::paintEvent(QPaintEvent* event) {
  const qreal ratio = devicePixelRatioF();
  if (ratio == std::floor(ratio)) {
    QTabWidget::paintEvent(event);
    return;
  }
  // At a fractional scale the style's one-pixel pane lines can fall between device pixels and
  // vanish (at 1.5 the left and bottom ones do). The pane is drawn at scale 1 and enlarged
  // pixel by pixel, which keeps every line at one or two device pixels.
  QStyleOptionTabWidgetFrame option;
  initStyleOption(&option);
  if (option.rect.isEmpty()) return;
  QImage pane(option.rect.size(), QImage::Format_ARGB32_Premultiplied);
  pane.fill(Qt::transparent);
  {
    QPainter panePainter(&pane);
    panePainter.translate(-option.rect.topLeft());
    style()->drawPrimitive(QStyle::PE_FrameTabWidget, &option, &panePainter, this);
  }
  QPainter painter(this);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter.drawImage(option.rect, pane);
}

void TabControl::SelectAsUser(int index) {
  ++userInputDepth_;
  setCurrentIndex(index);
  --userInputDepth_;
}

void TabControl::OnCurrentChanged(int index) {
  if (userInputDepth_ > 0 && index >= 0) emit userSelected(index);
}

}  // namespace gascalc::app
