#include "app/help_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <QWindow>

#include "app/font_mapping.h"
#include "app/window_frame.h"

namespace gascalc::app {
namespace {

// The help text is read-only, yet a plain text edit whose text can be selected still tells the
// platform's input method that it takes its input, and inserts what the input method commits.
// Input methods also deliver ordinary typing on some desktops, so the view refuses them.
class ReadOnlyTextView : public QPlainTextEdit {
 public:
  using QPlainTextEdit::inputMethodQuery;
  using QPlainTextEdit::QPlainTextEdit;
  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override {
    if (query == Qt::ImEnabled) return false;
    return QPlainTextEdit::inputMethodQuery(query);
  }

 protected:
  void inputMethodEvent(QInputMethodEvent* event) override { event->ignore(); }
};

const QColor kTextBackground(255, 251, 240);
const QColor kTextColor(0, 0, 128);

}  // namespace

QPlainTextEdit* NewReadOnlyTextView(QWidget* parent, const QString& text) {
  auto* view = new ReadOnlyTextView(parent);
  view->setReadOnly(true);
  view->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  view->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  view->setFrameStyle(QFrame::Box | QFrame::Plain);
  view->setLineWidth(1);
  view->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  QPalette palette = view->palette();
  palette.setColor(QPalette::Base, kTextBackground);
  palette.setColor(QPalette::Text, kTextColor);
  // The selection stays visible, in the same colours, when the text loses the focus.
  for (auto role : {QPalette::Highlight, QPalette::HighlightedText}) {
    palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
  }
  view->setPalette(palette);
  view->setPlainText(text);
  return view;
}

HelpWindow::HelpWindow(HelpWindowSheet& sheet, QWidget* owner)
    : QWidget(owner, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint),
      sheet_(sheet) {
  setWindowTitle(QString::fromUtf8(sheet_.caption()));
  // A window does not take its owner's font; set it before the text view measures anything.
  setFont(WidgetFont(Font{}));
  // The resource text breaks lines with CR LF; the view wants bare line feeds.
  text_ = NewReadOnlyTextView(
      this, QString::fromUtf8(sheet_.text()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  if (owner != nullptr) setWindowIcon(owner->windowIcon());
  setBackgroundRole(QPalette::Button);
  setAutoFillBackground(true);
  move(sheet_.geometry().left, sheet_.geometry().top);
  resize(InsideSize(sheet_.geometry(), WindowBorder::Sizable));

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(text_);
}

void HelpWindow::ShowWindow() {
  // Showing a shown window only brings it forward; the window to return to stays the one
  // that was active when it was first shown.
  if (!isVisible()) activeBeforeShow_ = QApplication::activeWindow();
  ShowOwnedWindow(*this);
}

void ShowOwnedWindow(QWidget& window) {
  (void)window.winId();  // the native window, to own it
  QWidget* owner = window.parentWidget();
  if (owner != nullptr && window.windowHandle() != nullptr) {
    window.windowHandle()->setTransientParent(owner->window()->windowHandle());
  }
  window.show();
  window.raise();
  window.activateWindow();
}

void HelpWindow::HideWindow() {
  hide();
  if (activeBeforeShow_ && activeBeforeShow_ != this && activeBeforeShow_->isVisible()) {
    activeBeforeShow_->activateWindow();
  }
  activeBeforeShow_.clear();
}

void HelpWindow::keyPressEvent(QKeyEvent* event) {
  // Escape closes it, as it closes a dialog (the read-only text passes the key on).
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

void HelpWindow::closeEvent(QCloseEvent* event) {
  // Closing only hides; the window lives as long as its owner.
  event->ignore();
  sheet_.CloseRequest();
  if (isVisible()) HideWindow();
}

}  // namespace gascalc::app
