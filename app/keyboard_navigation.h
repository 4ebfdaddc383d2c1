// The main window's keyboard: F9 and Ctrl+Enter calculate, Ctrl+P prints the report; Ctrl+Tab,
// Ctrl+Shift+Tab, Ctrl+PgDn and Ctrl+PgUp switch the input pages, Alt+1, Alt+2, … the result
// pages; Tab and Shift+Tab visit only the controls the user can see, and a page switch that
// covers the focused field takes the focus off it, so that typing never reaches a hidden field.
#pragma once

class QWidget;

namespace gascalc::app {

class MainWindow;

class KeyboardNavigation {
 public:
  // Adds the window's shortcuts; `window` outlives this object.
  explicit KeyboardNavigation(MainWindow& window);

  // Moves the focus to the next (or previous) control the user can see, in their order on the
  // sheets. False when the focus is not in the window (the toolkit's own order then applies).
  bool MoveFocus(bool next);
  // Gives the focus to the input tabs when the focused control has just been covered.
  void KeepFocusOnShownControls();
  // A control on top of its stack, shown and enabled, that takes the focus by Tab.
  bool ReachableByKeyboard(QWidget& widget) const;

 private:
  void AddShortcuts();

  MainWindow& window_;
};

}  // namespace gascalc::app
