/*
 * Keyboard handling for the main window. Construction adds window-wide shortcut actions for
 * calculating, printing and switching input and result pages. MoveFocus walks the focus chain and
 * lands only on controls ReachableByKeyboard accepts, so controls on covered sheets are skipped.
 * KeepFocusOnShownControls is meant to run after a sheet is raised: it moves a focus that is now
 * covered onto the input tab bar.
 */
#include "app/keyboard_navigation.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QTabBar>
#include <utility>

#include "app/tab_control.h"

namespace gascalc::app {

KeyboardNavigation::KeyboardNavigation(Window window) : parts_(std::move(window)) {
  AddShortcuts();
}

void KeyboardNavigation::AddShortcuts() {
  // Each action is owned by the window, and its window context lets the keys work from any of the
  // window's children.
  const auto add = [this](QList<QKeySequence> keys, auto handler) {
    auto* action = new QAction(&parts_.window);
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    parts_.window.addAction(action);
    QObject::connect(action, &QAction::triggered, &parts_.window, handler);
  };
  add({QKeySequence::Print}, [this] { parts_.printReport(); });
  add({QKeySequence(Qt::Key_F9), QKeySequence(Qt::CTRL | Qt::Key_Return),
       QKeySequence(Qt::CTRL | Qt::Key_Enter)},
      [this] { parts_.calculateButton.click(); });
  // Wraps around the input pages: with 4 pages, stepping -1 from page 0 gives (0-1+4)%4 = 3, and
  // stepping +1 from page 3 gives 0.
  const auto step = [this](int by) {
    TabControl& tabs = parts_.inputTabs;
    const int count = tabs.count();
    tabs.SelectAsUser((tabs.currentIndex() + by + count) % count);
  };
  add({QKeySequence(Qt::CTRL | Qt::Key_Tab), QKeySequence(Qt::CTRL | Qt::Key_PageDown)},
      [step] { step(1); });
  add({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab),
       QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), QKeySequence(Qt::CTRL | Qt::Key_PageUp)},
      [step] { step(-1); });
  // Alt+1 selects result page 0, Alt+2 page 1 and so on, one shortcut per page counted at
  // construction.
  for (int page = 0; page < parts_.resultTabs.count(); ++page) {
    add({QKeySequence(Qt::ALT | (Qt::Key_1 + page))},
        [this, page] { parts_.resultTabs.SelectAsUser(page); });
  }
}

bool KeyboardNavigation::ReachableByKeyboard(QWidget& widget) const {
  if ((widget.focusPolicy() & Qt::TabFocus) == 0 || !widget.isEnabled() || !widget.isVisible() ||
      !parts_.window.isAncestorOf(&widget)) {
    return false;
  }
  QWidget& clientArea = parts_.clientArea;
  // Widgets outside the client area are never stacked, so the first checks are enough for them.
  if (!clientArea.isAncestorOf(&widget)) return true;
  // Seen where it stands: the topmost widget at its centre is it or one of its parts.
  QWidget* top = clientArea.childAt(widget.mapTo(&clientArea, widget.rect().center()));
  return top == &widget || (top != nullptr && widget.isAncestorOf(top));
}

// Returns false when the focus is outside the window, so the caller falls back to the toolkit's
// order.
bool KeyboardNavigation::MoveFocus(bool next) {
  QWidget* start = QApplication::focusWidget();
  if (start == nullptr || !parts_.window.isAncestorOf(start)) return false;
  // The controls of covered sheets are passed over.
  QWidget* widget = start;
  // Stops after one full turn of the chain. It still returns true if no control was reachable, and
  // the focus then stays where it was.
  do {
    widget = next ? widget->nextInFocusChain() : widget->previousInFocusChain();
    if (ReachableByKeyboard(*widget)) {
      widget->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
      return true;
    }
  } while (widget != start);
  return true;
}

// Acts only on a focus inside the client area that ReachableByKeyboard now rejects.
void KeyboardNavigation::KeepFocusOnShownControls() {
  QWidget* focused = QApplication::focusWidget();
  if (focused != nullptr && parts_.clientArea.isAncestorOf(focused) &&
      !ReachableByKeyboard(*focused)) {
    parts_.inputTabs.tabBar()->setFocus(Qt::OtherFocusReason);
  }
}

}  // namespace gascalc::app
