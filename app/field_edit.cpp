#include "app/field_edit.h"

#include <QInputMethodEvent>
#include <algorithm>

namespace gascalc::app {

int Utf8CaretFromQt(const QString& text, int position) {
  position = std::clamp(position, 0, static_cast<int>(text.size()));
  return static_cast<int>(text.left(position).toUtf8().size());
}

int QtCaretFromUtf8(const std::string& text, int caret) {
  caret = std::clamp(caret, 0, static_cast<int>(text.size()));
  return static_cast<int>(QString::fromUtf8(text.data(), caret).size());
}

FieldEdit::FieldEdit(EditField& model, QWidget* parent) : QLineEdit(parent), model_(model) {
  setReadOnly(model_.readOnly());
  setText(QString::fromUtf8(model_.text()));
  setCursorPosition(0);
  connect(this, &QLineEdit::textEdited, this, &FieldEdit::ReportEdit);
}

// A read-only line edit still tells the platform's input method that it takes its input and
// inserts what it commits; a result field must take nothing.
QVariant FieldEdit::inputMethodQuery(Qt::InputMethodQuery query) const {
  if (query == Qt::ImEnabled && isReadOnly()) return false;
  return QLineEdit::inputMethodQuery(query);
}

void FieldEdit::inputMethodEvent(QInputMethodEvent* event) {
  if (isReadOnly()) {
    event->ignore();
    return;
  }
  QLineEdit::inputMethodEvent(event);
}

void FieldEdit::ReportEdit(const QString& newText) {
  // Whatever way a change reached a read-only field's widget, the model keeps its text.
  if (model_.readOnly()) {
    ShowModel();
    return;
  }
  model_.UserEdit(newText.toStdString(), Utf8CaretFromQt(newText, cursorPosition()));
  ShowModel();
}

void FieldEdit::ShowModel() {
  const QString shown = QString::fromUtf8(model_.text());
  // An accepted edit is already on screen; leaving it keeps the widget's undo history.
  if (text() != shown) setText(shown);
  // A result can be longer than its field shows (fifteen digits in 50 pixels): hovering over
  // it shows the whole text.
  if (model_.readOnly() && toolTip() != shown) setToolTip(shown);
  const int caret = QtCaretFromUtf8(model_.text(), model_.caret());
  if (cursorPosition() != caret) setCursorPosition(caret);
}

}  // namespace gascalc::app
