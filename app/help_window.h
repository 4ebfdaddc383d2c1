// A help window (the licence agreement or the about text): a resizable top-level window owned
// by the main window, holding one read-only text that fills it. It follows its sheet: the
// sheet's show and hide become the window's, and the user's close only hides it.
#pragma once

#include <QPointer>
#include <QWidget>

#include "sheets/help_window_sheet.h"

class QPlainTextEdit;

namespace gascalc::app {

class HelpWindow : public QWidget {
  Q_OBJECT

 public:
  HelpWindow(HelpWindowSheet& sheet, QWidget* owner);
  ~HelpWindow() override;

  QPlainTextEdit& textView() const { return *text_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void ShowWindow();
  void HideWindow();

  HelpWindowSheet& sheet_;
  QPlainTextEdit* text_ = nullptr;
  QPointer<QWidget> activeBeforeShow_;  // re-activated when the window hides
};

}  // namespace gascalc::app
