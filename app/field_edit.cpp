#include "app/field_edit.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QRegularExpression>
#include <algorithm>

#include "report/report.h"

namespace gascalc::app {
namespace {

// A number as a Russian spreadsheet or document writes it: digits in groups of three split by
// a blank, a no-break space or a narrow no-break space ("1 000,5"), perhaps a sign and a
// fraction after a comma or a point. Returns the text without the group splits, or `text`
// itself when it is not such a number.
QString WithoutDigitGroups(const QString& text) {
  static const QRegularExpression grouped(
      QStringLiteral("^\\s*[+-]?\\d{1,3}(?:[ \\x{00A0}\\x{202F}]\\d{3})+(?:[.,]\\d*)?\\s*$"));
  if (!grouped.match(text).hasMatch()) return text;
  QString plain = text.trimmed();
  plain.remove(QRegularExpression(QStringLiteral("[ \\x{00A0}\\x{202F}]")));
  return plain;
}

}  // namespace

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
  // A pasted "1 000,5" reads as 1000.5; typing is taken key by key as the rule says.
  const QString plain = model_.mode() == FieldMode::Numeric ? WithoutDigitGroups(newText) : newText;
  const int caret = plain == newText ? cursorPosition() : static_cast<int>(plain.size());
  Enter(plain.toStdString(), Utf8CaretFromQt(plain, caret));
}

void FieldEdit::TypeOver(const std::string& text) {
  if (model_.readOnly()) return;
  Enter(text, static_cast<int>(text.size()));
}

void FieldEdit::Enter(const std::string& text, int caret) {
  Shown before{model_.text(), model_.caret()};
  model_.UserEdit(text, caret);
  // Accepted edits are kept for Ctrl+Z; a rejected one leaves the history as it was.
  if (model_.text() != before.text) {
    Remember(undo_, std::move(before));
    redo_.clear();
  }
  ShowModel();
}

void FieldEdit::Remember(std::vector<Shown>& history, Shown shown) {
  if (history.size() == kHistoryLength) history.erase(history.begin());
  history.push_back(std::move(shown));
}

bool FieldEdit::StepHistory(std::vector<Shown>& from, std::vector<Shown>& to) {
  if (from.empty()) return false;
  Remember(to, Shown{model_.text(), model_.caret()});
  const Shown back = std::move(from.back());
  from.pop_back();
  model_.UserEdit(back.text, back.caret);
  ShowModel();
  return true;
}

void FieldEdit::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  // Tab selects a field's whole text, which scrolls a long result to its end; the selection
  // is laid from the end back to the start, so the start stays in view.
  if (model_.readOnly() && hasSelectedText()) {
    const int length = static_cast<int>(text().size());
    setSelection(length, -length);
  }
}

void FieldEdit::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  if (model_.readOnly()) setCursorPosition(0);
}

void FieldEdit::contextMenuEvent(QContextMenuEvent* event) {
  // The menu's undo and redo are the field's own history, as Ctrl+Z and Ctrl+Shift+Z.
  QMenu* menu = createStandardContextMenu();
  for (QAction* action : menu->actions()) {
    const bool undo = action->objectName() == QStringLiteral("edit-undo");
    const bool redo = action->objectName() == QStringLiteral("edit-redo");
    if (!undo && !redo) continue;
    action->disconnect();
    action->setEnabled(!model_.readOnly() && !(undo ? undo_ : redo_).empty());
    connect(action, &QAction::triggered, this,
            [this, undo] { undo ? StepHistory(undo_, redo_) : StepHistory(redo_, undo_); });
  }
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(event->globalPos());
}

void FieldEdit::keyPressEvent(QKeyEvent* event) {
  // Copying a result without a selection copies the whole of it.
  if (model_.readOnly() && event->matches(QKeySequence::Copy) && !hasSelectedText()) {
    QGuiApplication::clipboard()->setText(text());
    return;
  }
  // The field's own history of accepted edits: the widget's would be wiped by every edit the
  // field's rule takes back.
  if (!model_.readOnly() && event->matches(QKeySequence::Undo)) {
    StepHistory(undo_, redo_);
    return;
  }
  const bool ctrlY = event->key() == Qt::Key_Y && event->modifiers() == Qt::ControlModifier;
  if (!model_.readOnly() && (event->matches(QKeySequence::Redo) || ctrlY)) {
    StepHistory(redo_, undo_);
    return;
  }
  QLineEdit::keyPressEvent(event);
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

void FieldEdit::ShowAge(ResultsAge age) {
  if (age == age_) return;
  age_ = age;
  ShowModel();
}

void FieldEdit::ShowFailure(const QString& failure) {
  if (failure == failure_) return;
  failure_ = failure;
  ShowModel();
}

void FieldEdit::ShowWorking(const QString& working) {
  if (working_ == working) return;
  working_ = working;
  ShowModel();
}

void FieldEdit::ShowModel() {
  const QString shown = QString::fromUtf8(model_.text());
  // Setting the text also empties the widget's own undo history, which would otherwise grow
  // with every key (a paste keeps a step per character); the field keeps its own, bounded.
  if (text() != shown || isUndoAvailable() || isRedoAvailable()) {
    const bool selecting = hasSelectedText();
    if (!selecting || text() != shown) setText(shown);
  }
  // A result can be longer than its field shows (fifteen digits in 50 pixels): hovering over
  // it shows the whole text. A result out of date (the inputs changed since, or nothing was
  // calculated yet) or that the last calculation did not write keeps its older text, grey and
  // italic, and says so instead.
  const bool result = model_.readOnly();
  const char* why = !result                             ? nullptr
                    : age_ == ResultsAge::InputsChanged ? kInputsChangedTip
                    : age_ == ResultsAge::NotCalculated ? kNotCalculatedTip
                    : model_.stale()                    ? kNotRecalculated
                                                        : nullptr;
  QString tip = why != nullptr ? QString::fromUtf8(why) : shown;
  // Not written by the last calculation: what failed in it follows.
  if (result && age_ == ResultsAge::Current && model_.stale() && !failure_.isEmpty()) {
    tip += QStringLiteral("\n") + failure_;
  }
  // How the shown text was obtained, as the report writes it.
  if (result && age_ != ResultsAge::NotCalculated && !working_.isEmpty()) {
    tip += QStringLiteral("\n") + working_;
  }
  if (result && toolTip() != tip) setToolTip(tip);
  ShowStale(why != nullptr || model_.stale());
  // A result always shows the start of its text (unless the user is selecting in it).
  if (model_.readOnly() && hasSelectedText()) return;
  const int caret = model_.readOnly() ? 0 : QtCaretFromUtf8(model_.text(), model_.caret());
  if (cursorPosition() != caret) setCursorPosition(caret);
}

}  // namespace gascalc::app
