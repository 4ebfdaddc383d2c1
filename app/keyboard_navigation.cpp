#include "app/keyboard_navigation.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTabBar>

#include "app/main_window.h"
#include "app/tab_control.h"

namespace gascalc::app {

KeyboardNavigation::KeyboardNavigation(MainWindow& window) : window_(window) {
  AddShortcuts();
}

void KeyboardNavigation::AddShortcuts() {
  const auto add = [this](QList<QKeySequence> keys, auto handler) {
    auto* action = new QAction(&window_);
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    window_.addAction(action);
    QObject::connect(action, &QAction::triggered, &window_, handler);
  };
  add({QKeySequence::Print}, [this] { window_.PrintReport(); });
  add({QKeySequence(Qt::Key_F9), QKeySequence(Qt::CTRL | Qt::Key_Return),
       QKeySequence(Qt::CTRL | Qt::Key_Enter)},
      [this] { window_.calculateButton().click(); });
  const auto step = [this](int by) {
    TabControl& tabs = window_.inputTabs();
    const int count = tabs.count();
    tabs.SelectAsUser((tabs.currentIndex() + by + count) % count);
  };
  add({QKeySequence(Qt::CTRL | Qt::Key_Tab), QKeySequence(Qt::CTRL | Qt::Key_PageDown)},
      [step] { step(1); });
  add({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab),
       QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), QKeySequence(Qt::CTRL | Qt::Key_PageUp)},
      [step] { step(-1); });
  for (int page = 0; page < window_.resultTabs().count(); ++page) {
    add({QKeySequence(Qt::ALT | (Qt::Key_1 + page))},
        [this, page] { window_.resultTabs().SelectAsUser(page); });
  }
}

bool KeyboardNavigation::ReachableByKeyboard(QWidget& widget) const {
  if ((widget.focusPolicy() & Qt::TabFocus) == 0 || !widget.isEnabled() || !widget.isVisible() ||
      !window_.isAncestorOf(&widget)) {
    return false;
  }
  QWidget& clientArea = window_.clientArea();
  if (!clientArea.isAncestorOf(&widget)) return true;
  // Seen where it stands: the topmost widget at its centre is it or one of its parts.
  QWidget* top = clientArea.childAt(widget.mapTo(&clientArea, widget.rect().center()));
  return top == &widget || (top != nullptr && widget.isAncestorOf(top));
}

bool KeyboardNavigation::MoveFocus(bool next) {
  QWidget* start = QApplication::focusWidget();
  if (start == nullptr || !window_.isAncestorOf(start)) return false;
  // The controls of covered sheets are passed over.
  QWidget* widget = start;
  do {
    widget = next ? widget->nextInFocusChain() : widget->previousInFocusChain();
    if (ReachableByKeyboard(*widget)) {
      widget->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
      return true;
    }
  } while (widget != start);
  return true;
}

void KeyboardNavigation::KeepFocusOnShownControls() {
  QWidget* focused = QApplication::focusWidget();
  if (focused != nullptr && window_.clientArea().isAncestorOf(focused) &&
      !ReachableByKeyboard(*focused)) {
    window_.inputTabs().tabBar()->setFocus(Qt::OtherFocusReason);
  }
}

}  // namespace gascalc::app
