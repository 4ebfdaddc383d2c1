// Faults the random GUI sessions ran into, each shown through the real widgets.
#include <QInputMethodEvent>
#include <QInputMethodQueryEvent>
#include <QPlainTextEdit>

#include "app/help_window.h"
#include "sheets/pressure_sheet.h"
#include "sheets/relative_error_sheet.h"
#include "tests/app/window_fixture.h"

namespace gascalc::app::testing {
namespace {

using GuiSessionFaultsTest = WindowTest;

// One input method event: the text still being composed, the text committed, and the range before
// the caret that the commit replaces, as passed to setCommitString.
struct InputMethodCase {
  const char* preedit;
  const char* commit;
  int replaceFrom;
  int replaceLength;
};

// For each help window, opened through its menu item, the text view must tell the platform it
// takes no input method, and none of the three events below may change its text.
TEST_F(GuiSessionFaultsTest, HelpTextsTakeNothingFromAnInputMethod) {
  const InputMethodCase cases[] = {
      {"", "XYZ", 0, 0},   // a plain commit, as an input method delivers typed letters
      {"1", "1e5", 0, 0},  // a composition in progress
      {"е", "ж", -1, 1},   // a commit replacing the character before the caret
  };
  for (int item : {kMenuAboutItem, kMenuAgreementItem}) {
    window_.menuItems()[static_cast<std::size_t>(item)]->trigger();
    // Any item other than kMenuAboutItem is taken as the agreement window.
    HelpWindow& help = item == kMenuAboutItem ? window_.aboutWindow() : window_.agreementWindow();
    QPlainTextEdit& view = help.textView();
    view.setFocus();
    const QString text = view.toPlainText();
    // With an empty view, the unchanged-text check below could not show that anything was refused.
    ASSERT_FALSE(text.isEmpty());
    // What the platform asks before it sends anything.
    QInputMethodQueryEvent query(Qt::ImEnabled);
    QCoreApplication::sendEvent(&view, &query);
    EXPECT_FALSE(query.value(Qt::ImEnabled).toBool()) << help.windowTitle().toStdString();
    for (const InputMethodCase& c : cases) {
      SCOPED_TRACE(c.commit);
      QList<QInputMethodEvent::Attribute> attributes;
      const QString preedit = QString::fromUtf8(c.preedit);
      // The cursor attribute is added only when something is being composed. It puts the caret
      // after the composed text, and its length of 1 makes the caret visible.
      if (!preedit.isEmpty()) {
        attributes.append(QInputMethodEvent::Attribute(
            QInputMethodEvent::Cursor, static_cast<int>(preedit.size()), 1, QVariant()));
      }
      QInputMethodEvent event(preedit, attributes);
      event.setCommitString(QString::fromUtf8(c.commit), c.replaceFrom, c.replaceLength);
      QCoreApplication::sendEvent(&view, &event);
      // The texts are compared with == rather than EXPECT_EQ, so a failure prints only the first
      // 40 characters and not the whole help text.
      EXPECT_TRUE(view.toPlainText() == text)
          << "the text now starts " << view.toPlainText().left(40).toStdString();
    }
    help.close();
  }
}

// The read-only result fields get the same check: a result on the pressure page and row 1 of the
// relative error page.
TEST_F(GuiSessionFaultsTest, ResultFieldsTakeNothingFromAnInputMethod) {
  for (const EditField* result :
       {&root_.pressure().channelResult(), &root_.relativeError().row(1)}) {
    FieldEdit* edit = WidgetOfField(*result);
    ASSERT_NE(edit, nullptr);
    ASSERT_TRUE(edit->isReadOnly());
    edit->setFocus();
    const std::string before = result->text();
    QInputMethodQueryEvent query(Qt::ImEnabled);
    QCoreApplication::sendEvent(edit, &query);
    EXPECT_FALSE(query.value(Qt::ImEnabled).toBool());
    QInputMethodEvent commit(QString(), {});
    commit.setCommitString("XYZ");
    QCoreApplication::sendEvent(edit, &commit);
    EXPECT_EQ(result->text(), before);
    // Both the model's text and the widget's text are checked, since the widget could show a
    // commit that the model never took.
    EXPECT_EQ(edit->text().toStdString(), before);
  }
}

}  // namespace
}  // namespace gascalc::app::testing
