#include "app/window_growth.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QMenuBar>
#include <QVariant>

#include "app/main_window.h"
#include "app/shown_root.h"
#include "app/tab_control.h"
#include "app/window_frame.h"
#include "sheets/schema_root.h"

namespace gascalc::app {
namespace {

// Each widget's geometry as declared, kept on the widget itself the first time it is laid
// out here (a loaded set's root brings widgets of its own, at their declared places).
const char* const kDesignedGeometry = "gascalcDesignedGeometry";

QRect Designed(QWidget& widget) {
  const QVariant kept = widget.property(kDesignedGeometry);
  if (kept.isValid()) return kept.toRect();
  widget.setProperty(kDesignedGeometry, widget.geometry());
  return widget.geometry();
}

// A result page's box and what lies in it: what scrolls grows both ways; of the rest, what
// lies right of the box's middle (fields, "%", the permitted error) moves right, and what is
// wider than half the box (the rows' captions) takes the extra width.
void Grow(QWidget& box, const QSize& extra) {
  const QRect boxRect = Designed(box);
  box.setGeometry(QRect(boxRect.topLeft(), boxRect.size() + extra));
  const int middle = boxRect.width() / 2;
  for (QObject* object : box.children()) {
    auto* child = qobject_cast<QWidget*>(object);
    if (child == nullptr || child->isWindow()) continue;
    const QRect rect = Designed(*child);
    if (qobject_cast<QAbstractScrollArea*>(child) != nullptr) {
      child->setGeometry(QRect(rect.topLeft(), rect.size() + extra));
    } else if (rect.center().x() > middle) {
      child->setGeometry(rect.translated(extra.width(), 0));
    } else if (rect.width() > middle) {
      child->setGeometry(QRect(rect.topLeft(), rect.size() + QSize(extra.width(), 0)));
    }
  }
}

}  // namespace

WindowGrowth::WindowGrowth(QMainWindow& window, QWidget& clientArea, TabControl& resultTabs,
                           ShownRoot& shown)
    : QObject(&window),
      window_(window),
      clientArea_(clientArea),
      resultTabs_(resultTabs),
      shown_(shown) {
  clientArea_.installEventFilter(this);
  connect(&shown, &ShownRoot::replaced, this, [this] {
    applied_ = QSize(-1, -1);
    Apply();
  });
}

QSize WindowGrowth::designedClient() const {
  const QSize full = InsideSize(kMainWindowGeometry, WindowBorder::Fixed);
  const QMenuBar* bar = window_.menuBar();
  const int barHeight =
      bar->hasHeightForWidth() ? bar->heightForWidth(full.width()) : bar->sizeHint().height();
  return QSize(full.width(), full.height() - barHeight);
}

QSize WindowGrowth::extra() const {
  return (clientArea_.size() - designedClient()).expandedTo(QSize(0, 0));
}

void WindowGrowth::Apply() {
  const QSize extra = this->extra();
  if (extra == applied_) return;
  applied_ = extra;
  TabControl& tabs = resultTabs_;
  const QRect tabsRect = Designed(tabs);
  tabs.setGeometry(QRect(tabsRect.topLeft(), tabsRect.size() + extra));
  // The result pages' boxes are those lying on the result tab control.
  for (const Control* box : shown_.root().stacking().order()) {
    QWidget* widget = shown_.WidgetOf(*box);
    if (widget != nullptr && tabsRect.contains(Designed(*widget))) Grow(*widget, extra);
  }
}

bool WindowGrowth::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &clientArea_ && event->type() == QEvent::Resize) Apply();
  return false;
}

}  // namespace gascalc::app
