// The main window's keyboard: F9 and Ctrl+Enter calculate, Ctrl+P prints the report; Ctrl+Tab,
// Ctrl+Shift+Tab, Ctrl+PgDn and Ctrl+PgUp switch the input pages, Alt+1, Alt+2, … the result
// pages; Tab and Shift+Tab visit only the controls the user can see, and a page switch that
// covers the focused field takes the focus off it, so that typing never reaches a hidden field.
#pragma once

#include <functional>

class QAbstractButton;
class QWidget;

namespace gascalc::app {

class TabControl;

class KeyboardNavigation {
 public:
  // What the keys reach: the window (its shortcuts are added to it), its client area, both tab
  // controls, the "Расчет" button and the printing of the report. All outlive this object.
  struct Window {
    QWidget& window;
    QWidget& clientArea;
    TabControl& inputTabs;
    TabControl& resultTabs;
    QAbstractButton& calculateButton;
    std::function<void()> printReport;
  };
  explicit KeyboardNavigation(Window window);

  // Moves the focus to the next (or previous) control the user can see, in their order on the
  // sheets. False when the focus is not in the window (the toolkit's own order then applies).
  bool MoveFocus(bool next);
  // Gives the focus to the input tabs when the focused control has just been covered.
  void KeepFocusOnShownControls();
  // A control on top of its stack, shown and enabled, that takes the focus by Tab.
  bool ReachableByKeyboard(QWidget& widget) const;

 private:
  void AddShortcuts();

  Window parts_;
};

}  // namespace gascalc::app
