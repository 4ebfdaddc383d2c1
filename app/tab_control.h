// A tab control that tells the user's selections apart from the program's: it reports a tab
// only when the user selects another tab (mouse, keyboard, wheel). Re-clicking the selected
// tab and a tab set by the program report nothing. The pages stay empty: the sheets shown
// over the page area are the main window's own children.
#pragma once

#include <QColor>
#include <QStringList>
#include <QTabWidget>

namespace gascalc::app {

class TabControl : public QTabWidget {
  Q_OBJECT

 public:
  TabControl(const QStringList& captions, const QColor& pageColor, QWidget* parent);
  // Selects a tab as the user's choice (a key of the window's own): reported like a click.
  void SelectAsUser(int index);

 signals:
  void userSelected(int index);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  friend class TabControlBar;
  void OnCurrentChanged(int index);

  int userInputDepth_ = 0;  // > 0 while a user input event is being handled
};

}  // namespace gascalc::app
