/*
 * Builds an owned, resizable text window: an optional find field, a dark-red note label hidden
 * while empty, and a read-only text view that takes the spare height. SetText keeps the scroll
 * position when the text changes. Find wraps round once from the other end. ShowAt scrolls a place
 * to the top of the view. ShowWindow sizes and places the window only the first time it is shown.
 */
#include "app/text_window.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>
#include <algorithm>

#include "app/font_mapping.h"
#include "app/help_window.h"

namespace gascalc::app {

TextWindow::TextWindow(const QString& title, bool withFind, QWidget* owner)
    : QWidget(owner, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint) {
  setWindowTitle(title);
  // A window does not take its owner's font; set it before anything measures text.
  setFont(WidgetFont(Font{}));
  if (owner != nullptr) setWindowIcon(owner->windowIcon());
  setBackgroundRole(QPalette::Button);
  setAutoFillBackground(true);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 6, 6, 6);
  layout->setSpacing(4);
  if (withFind) {
    find_ = new QLineEdit(this);
    find_->setObjectName(QStringLiteral("FindField"));
    find_->setPlaceholderText(QStringLiteral("Найти (Enter или F3 — дальше, Shift+F3 — назад)"));
    find_->setClearButtonEnabled(true);
    layout->addWidget(find_);
    // returnPressed carries no modifiers, so the keyboard state decides the direction: Shift+Enter
    // searches backward.
    connect(find_, &QLineEdit::returnPressed, this, [this] {
      Find(find_->text(), QGuiApplication::keyboardModifiers().testFlag(Qt::ShiftModifier));
    });
    connect(find_, &QLineEdit::textEdited, this, [this](const QString& what) {
      // Searching as one types starts from the top of the selection found so far.
      QTextCursor cursor = text_->textCursor();
      // Collapsing to the selection's start lets a longer text match again where the shorter one
      // did: if "a" was found at 10, typing "ab" finds "ab" at 10 rather than after it.
      cursor.setPosition(cursor.selectionStart());
      text_->setTextCursor(cursor);
      // Clearing the field only collapses the selection; it runs no search.
      if (!what.isEmpty()) Find(what);
    });
  }
  note_ = new QLabel(this);
  note_->setObjectName(QStringLiteral("TextWindowNote"));
  note_->setWordWrap(true);
  QPalette notePalette = note_->palette();
  notePalette.setColor(QPalette::WindowText, QColor(160, 0, 0));
  note_->setPalette(notePalette);
  note_->hide();
  layout->addWidget(note_);
  text_ = NewReadOnlyTextView(this, QString());
  layout->addWidget(text_, 1);
  resize(760, 560);
}

void TextWindow::SetText(const QString& text) {
  // Unchanged text returns early, keeping the selection and any bold set by Emphasize, which
  // setPlainText would drop.
  if (text_->toPlainText() == text) return;
  const int scrolled = text_->verticalScrollBar()->value();
  text_->setPlainText(text);
  // setPlainText resets the scroll bar; the old value is put back, and the scroll bar clamps it
  // when the new text is shorter.
  text_->verticalScrollBar()->setValue(scrolled);
}

void TextWindow::Emphasize(int position, int length) {
  QTextCursor cursor(text_->document());
  cursor.setPosition(position);
  cursor.setPosition(position + length, QTextCursor::KeepAnchor);
  QTextCharFormat bold;
  bold.setFontWeight(QFont::Bold);
  // The merge adds bold only and keeps the range's other character attributes. A later SetText
  // with different text clears it.
  cursor.mergeCharFormat(bold);
}

void TextWindow::SetNote(const QString& note) {
  note_->setText(note);
  note_->setVisible(!note.isEmpty());
}

void TextWindow::ShowWindow() {
  // First shown beside its owner, as large as it is made or as the screen's free area allows.
  if (!placed_) {
    // Set first, so later calls keep whatever size and place the user has given the window.
    placed_ = true;
    QWidget* owner = parentWidget();
    QScreen* on = owner != nullptr ? owner->screen() : screen();
    if (on != nullptr) {
      const QRect area = on->availableGeometry();
      // For example, a 760 by 560 window on a free area of 1366 by 728 is capped at 1229 by 582
      // and so keeps its size.
      const QSize size(std::min(width(), area.width() * 9 / 10),
                       std::min(height(), area.height() * 8 / 10));
      resize(size);
      QPoint at =
          owner != nullptr ? owner->frameGeometry().topRight() + QPoint(8, 0) : area.topLeft();
      // Kept inside the free area, frame and caption bar included (about 40 pixels more).
      at.setX(
          std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - size.width() - 16)));
      at.setY(
          std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() - size.height() - 48)));
      move(at);
    }
  }
  ShowOwnedWindow(*this);
}

bool TextWindow::Find(const QString& what, bool backward) {
  if (what.isEmpty()) return false;
  const QTextDocument::FindFlags flags =
      backward ? QTextDocument::FindBackward : QTextDocument::FindFlags();
  if (text_->find(what, flags)) return true;
  // From the other end again.
  QTextCursor cursor = text_->textCursor();
  // Backward searches restart from the end and forward ones from the start, so the second find
  // covers the whole text. A second failure means the text holds no match.
  cursor.movePosition(backward ? QTextCursor::End : QTextCursor::Start);
  text_->setTextCursor(cursor);
  return text_->find(what, flags);
}

void TextWindow::ShowAt(int position, int length) {
  QTextCursor cursor = text_->textCursor();
  // From the end back to the place: the view scrolls it to its top line.
  cursor.movePosition(QTextCursor::End);
  text_->setTextCursor(cursor);
  text_->ensureCursorVisible();
  cursor.setPosition(position);
  cursor.setPosition(position + length, QTextCursor::KeepAnchor);
  text_->setTextCursor(cursor);
  text_->ensureCursorVisible();
}

void TextWindow::keyPressEvent(QKeyEvent* event) {
  const Qt::KeyboardModifiers modifiers = event->modifiers();
  // Only a bare Escape closes the window; Escape with modifiers goes on to QWidget.
  if (event->key() == Qt::Key_Escape && modifiers == Qt::NoModifier) {
    close();  // as a dialog closes
    return;
  }
  // The find key and F3 are taken here only when the window has a find field; otherwise they reach
  // QWidget.
  if (find_ != nullptr) {
    if (event->matches(QKeySequence::Find)) {
      find_->setFocus();
      find_->selectAll();
      return;
    }
    if (event->key() == Qt::Key_F3) {
      Find(find_->text(), modifiers.testFlag(Qt::ShiftModifier));
      return;
    }
  }
  QWidget::keyPressEvent(event);
}

}  // namespace gascalc::app
