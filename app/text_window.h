// A window of text the main window explains itself with ("Ход расчета", "Методика расчета"):
// owned by the main window, resizable, its text read-only and copyable, a note above it when
// the text has something to say about itself, and, where asked for, a find field.
#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace gascalc::app {

class TextWindow : public QWidget {
  Q_OBJECT

 public:
  TextWindow(const QString& title, bool withFind, QWidget* owner);

  QPlainTextEdit& textView() const { return *text_; }
  QLabel& note() const { return *note_; }
  QLineEdit* findField() const { return find_; }

  // The text, and the note above it (hidden when empty).
  void SetText(const QString& text);
  void SetNote(const QString& note);
  // Shows `length` characters from `position` in bold (a title).
  void Emphasize(int position, int length);
  // Shows the window, or brings it forward when it is shown.
  void ShowWindow();
  // Selects the next (or previous) place of `what` after (before) the selection, from the
  // start (end) again when there is none; false when the text holds none.
  bool Find(const QString& what, bool backward = false);
  // Scrolls `position` to the top of the view and selects `length` characters from it.
  void ShowAt(int position, int length);

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QPlainTextEdit* text_ = nullptr;
  QLabel* note_ = nullptr;
  QLineEdit* find_ = nullptr;
  bool placed_ = false;
};

}  // namespace gascalc::app
