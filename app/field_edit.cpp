#include "app/field_edit.h"

#include <QInputMethodEvent>
#include <algorithm>

#include "report/report.h"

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

void FieldEdit::ShowStale(bool stale) {
  if (stale == (font().italic())) return;
  QFont shownFont = font();
  shownFont.setItalic(stale);
  setFont(shownFont);
  QPalette shownPalette = palette();
  if (stale) {
    normalText_ = shownPalette.color(QPalette::Text);
    shownPalette.setColor(QPalette::Text, kStaleText);
  } else {
    shownPalette.setColor(QPalette::Text, normalText_);
  }
  setPalette(shownPalette);
}

void FieldEdit::ShowModel() {
  const QString shown = QString::fromUtf8(model_.text());
  // An accepted edit is already on screen; leaving it keeps the widget's undo history.
  if (text() != shown) setText(shown);
  // A result can be longer than its field shows (fifteen digits in 50 pixels): hovering over
  // it shows the whole text. A result the last calculation did not write keeps its older
  // text, grey and italic, and says so instead.
  const QString tip = model_.stale() ? QString::fromUtf8(kNotRecalculated) : shown;
  if (model_.readOnly() && toolTip() != tip) setToolTip(tip);
  ShowStale(model_.stale());
  const int caret = QtCaretFromUtf8(model_.text(), model_.caret());
  if (cursorPosition() != caret) setCursorPosition(caret);
}

}  // namespace gascalc::app
