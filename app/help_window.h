// A help window (the licence agreement or the about text): a resizable top-level window owned
// by the main window, holding one read-only text that fills it. It follows its sheet: the
// owner passes the sheet's show and hide on to ShowWindow and HideWindow, and the user's close
// only hides it.
#pragma once

#include <QPointer>
#include <QWidget>

#include "sheets/help_window_sheet.h"

class QPlainTextEdit;

namespace gascalc::app {

// A read-only text as the help windows show it: wrapped, selectable and copyable, dark blue
// on cream, refusing input methods.
QPlainTextEdit* NewReadOnlyTextView(QWidget* parent, const QString& text);

// Shows `window` owned by its parent's window for the window manager too (it stays above it
// and is minimised with it), or brings it forward when it is shown.
void ShowOwnedWindow(QWidget& window);

class HelpWindow : public QWidget {
  Q_OBJECT

 public:
  HelpWindow(HelpWindowSheet& sheet, QWidget* owner);

  QPlainTextEdit& textView() const { return *text_; }

  // Shows the window, or only brings it forward when it is shown.
  void ShowWindow();
  void HideWindow();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  HelpWindowSheet& sheet_;
  QPlainTextEdit* text_ = nullptr;
  QPointer<QWidget> activeBeforeShow_;  // re-activated when the window hides
};

}  // namespace gascalc::app
