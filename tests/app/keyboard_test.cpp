// The window from the keyboard, as a careful user finds it: Tab reaches only what is shown,
// the window's own keys, the decimal comma, undo after a rejected key, long results read from
// their start, owned help windows and the toolkit's texts in Russian.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QPushButton>
#include <QWindow>

#include <map>
#include <set>

#include "app/help_window.h"
#include "app/site_link_button.h"
#include "sheets/flow_sheet.h"
#include "sheets/pressure_sheet.h"
#include "sheets/relative_error_sheet.h"
#include "sheets/result_rows.h"
#include "tests/app/window_fixture.h"

namespace gascalc::app::testing {
namespace {

// Key presses go to the widget that has focus, the same way the real keyboard delivers them.
class KeyboardTest : public WindowTest {
 protected:
  // Makes the window active so that setFocus takes effect and focusWidget is not null.
  KeyboardTest() { QApplication::setActiveWindow(&window_); }

  // Whether the user sees `widget` where it stands: the topmost widget at its centre is it.
  bool Shown(QWidget* widget) const {
    if (widget == nullptr || !widget->isVisible()) return false;
    QWidget& area = window_.clientArea();
    // Widgets outside the client area, such as the tab bars, count as shown when they are visible.
    if (!area.isAncestorOf(widget)) return true;
    // A field on a covered sheet is visible but lies under another sheet, so childAt at its centre
    // returns a widget that is not this one.
    QWidget* top = area.childAt(widget->mapTo(&area, widget->rect().center()));
    return top == widget || (top != nullptr && widget->isAncestorOf(top));
  }

  // Every input field's text, by field.
  std::map<const FieldEdit*, std::string> InputTexts() const {
    // Read-only fields are left out, so changed results do not count as typed input.
    std::map<const FieldEdit*, std::string> texts;
    for (FieldEdit* edit : AllSheetWidgets<FieldEdit*>()) {
      if (!edit->isReadOnly()) texts[edit] = edit->model().text();
    }
    return texts;
  }

  // ASSERT_NE returns from Press only when nothing has focus. The test goes on, and the check
  // after the key reports the failure.
  static void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* target = QApplication::focusWidget();
    ASSERT_NE(target, nullptr);
    QTest::keyClick(target, static_cast<Qt::Key>(key), modifiers);
  }

  FieldEdit& FieldWidget(const EditField& field) const {
    FieldEdit* edit = WidgetOfField(field);
    EXPECT_NE(edit, nullptr);
    return *edit;
  }
};

// Each page starts its Tab cycle at the input tab bar.
TEST_F(KeyboardTest, TabAndShiftTabVisitOnlyShownControlsFromEveryPage) {
  for (int page = 0; page < 4; ++page) {
    SCOPED_TRACE(page);
    ClickTab(window_.inputTabs(), page);
    window_.inputTabs().tabBar()->setFocus();
    QWidget* start = QApplication::focusWidget();
    ASSERT_NE(start, nullptr);
    std::vector<QWidget*> forward;
    // The cap of 200 presses ends the loop if the cycle never comes back to the start.
    for (int press = 0; press < 200; ++press) {
      Press(Qt::Key_Tab);
      QWidget* now = QApplication::focusWidget();
      if (now == start) break;
      EXPECT_TRUE(Shown(now)) << "stop " << press << ": " << now->metaObject()->className();
      forward.push_back(now);
    }
    ASSERT_EQ(QApplication::focusWidget(), start) << "a Tab cycle comes back";
    EXPECT_GT(forward.size(), 10U);
    EXPECT_LT(forward.size(), 40U) << "the 57 stops of every sheet are gone";
    // No stop may repeat within one cycle.
    EXPECT_EQ(std::set<QWidget*>(forward.begin(), forward.end()).size(), forward.size());

    std::vector<QWidget*> backward;
    // From the start, Shift+Tab reaches the last stop first. Inserting at the front rebuilds the
    // forward order: with 3 stops, C, B, A becomes A, B, C.
    for (std::size_t press = 0; press < forward.size(); ++press) {
      Press(Qt::Key_Backtab, Qt::ShiftModifier);
      backward.insert(backward.begin(), QApplication::focusWidget());
    }
    EXPECT_EQ(backward, forward) << "Shift+Tab walks the same stops back";
  }
}

TEST_F(KeyboardTest, TypingAfterAnyNumberOfTabsChangesOnlyAShownField) {
  for (int page = 0; page < 4; ++page) {
    ClickTab(window_.inputTabs(), page);
    // Runs 0 to 29 Tab presses, which covers every stop on each page, since a cycle has fewer than
    // 40.
    for (int tabs = 0; tabs < 30; ++tabs) {
      SCOPED_TRACE(::testing::Message() << "page " << page << ", " << tabs << " tabs");
      window_.inputTabs().tabBar()->setFocus();
      for (int press = 0; press < tabs; ++press) Press(Qt::Key_Tab);
      const auto before = InputTexts();
      // End moves the cursor to the end of a line edit, so the two 7s are appended to whatever
      // field has focus.
      for (int key : {Qt::Key_End, Qt::Key_7, Qt::Key_7}) Press(key);
      // End on an instrument list chooses its last model, whose data fills the fields of its
      // kind on any page (instrument_data_test.cpp): a choice, not typing.
      if (qobject_cast<QComboBox*>(QApplication::focusWidget()) != nullptr) continue;
      for (const auto& [edit, text] : InputTexts()) {
        // Only a field whose text changed must be one the user can see.
        if (text != before.at(edit)) {
          EXPECT_TRUE(Shown(const_cast<FieldEdit*>(edit)));
        }
      }
    }
  }
}

// Ctrl+Tab shows page 1, and the 7 must not reach the pressure field that page 1 now covers.
TEST_F(KeyboardTest, ASwitchedPageTakesTheFocusAwayFromTheFieldItCovers) {
  FieldEdit& gasPressure = FieldWidget(root_.pressure().gasPressure());
  gasPressure.setFocus();
  const std::string before = gasPressure.model().text();
  Press(Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(window_.inputTabs().currentIndex(), 1);
  Press(Qt::Key_7);
  EXPECT_EQ(gasPressure.model().text(), before);
  EXPECT_NE(QApplication::focusWidget(), &gasPressure);
}

struct PageKeys {
  int key;
  Qt::KeyboardModifiers modifiers;
  // The keys run in array order, so each page number follows from the one before.
  int page;  // the input page after the key, starting from the first
};

TEST_F(KeyboardTest, WindowKeysSwitchPagesAndCalculateFromAnyField) {
  // From page 0: Ctrl+Tab gives 1 and then 2, Ctrl+PageDown gives 3, and Ctrl+Tab wraps to 0.
  // Ctrl+Shift+Backtab wraps back to 3, and Ctrl+PageUp gives 2.
  const PageKeys keys[] = {
      {Qt::Key_Tab, Qt::ControlModifier, 1},
      {Qt::Key_Tab, Qt::ControlModifier, 2},
      {Qt::Key_PageDown, Qt::ControlModifier, 3},
      {Qt::Key_Tab, Qt::ControlModifier, 0},
      {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 3},
      {Qt::Key_PageUp, Qt::ControlModifier, 2},
  };
  // The sheet each page shows, as a click on its tab shows it.
  std::vector<QString> sheets;
  // Ends on page 0, so the key sequence starts from the first page. sheets[page] is the sheet a
  // click shows for that page.
  for (int page : {0, 1, 2, 3, 0}) {
    ClickTab(window_.inputTabs(), page);
    sheets.push_back(TopSheetAt(kInputStackRect));
  }
  window_.inputTabs().tabBar()->setFocus();
  for (const PageKeys& k : keys) {
    Press(k.key, k.modifiers);
    EXPECT_EQ(window_.inputTabs().currentIndex(), k.page);
    EXPECT_EQ(TopSheetAt(kInputStackRect), sheets[static_cast<std::size_t>(k.page)]);
  }
  // Alt with a digit switches the result tabs.
  Press(Qt::Key_2, Qt::AltModifier);
  EXPECT_EQ(window_.resultTabs().currentIndex(), 1);
  Press(Qt::Key_1, Qt::AltModifier);
  EXPECT_EQ(window_.resultTabs().currentIndex(), 0);

  // Calculate from a field, without leaving it.
  ClickTab(window_.inputTabs(), 0);
  EditField& row = root_.relativeError().row(1);
  // F9, Ctrl+Return and keypad Ctrl+Enter are each tried from inside the accuracy field.
  for (const auto& [key, modifiers] : std::vector<std::pair<int, Qt::KeyboardModifiers>>{
           {Qt::Key_F9, Qt::NoModifier},
           {Qt::Key_Return, Qt::ControlModifier},
           {Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier}}) {
    FieldEdit& accuracy = FieldWidget(root_.pressure().accuracyClass());
    accuracy.setFocus();
    accuracy.selectAll();
    // Derives a digit from 1 to 7 from the key code, so a different key can type a different
    // value.
    const std::string typed = std::to_string(key % 7 + 1);
    QTest::keyClicks(&accuracy, QString::fromStdString(typed));
    const std::string shownBefore = row.text();
    Press(key, modifiers);
    // A changed result row shows that the key ran a calculation on the new input, and focus stays
    // in the field.
    EXPECT_NE(row.text(), shownBefore) << "key " << key;
    EXPECT_EQ(QApplication::focusWidget(), &accuracy);
  }
  EXPECT_TRUE(window_.calculateButton().toolTip().contains(QStringLiteral("F9")));
}

TEST_F(KeyboardTest, ADecimalCommaTypedOrPastedIsThePoint) {
  struct Case {
    const char* keys;
    const char* shown;
  };
  // A comma becomes a point. A second comma is rejected, and a leading comma gives ".5".
  const Case cases[] = {{"0,25", "0.25"}, {"1,5,", "1.5"}, {",5", ".5"}};
  FieldEdit& accuracy = FieldWidget(root_.pressure().accuracyClass());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    accuracy.setFocus();
    accuracy.selectAll();
    QTest::keyClicks(&accuracy, QString::fromUtf8(c.keys));
    EXPECT_EQ(accuracy.text(), QString::fromUtf8(c.shown));
    EXPECT_EQ(accuracy.model().text(), c.shown);
  }
  accuracy.selectAll();
  // A pasted comma is turned into a point in the same way as a typed one.
  QApplication::clipboard()->setText(QStringLiteral("0,6"));
  accuracy.paste();
  EXPECT_EQ(accuracy.model().text(), "0.6");
}

TEST_F(KeyboardTest, UndoTakesBackTheLastAcceptedEditAfterARejectedKey) {
  FieldEdit& density = FieldWidget(root_.pressure().accuracyClass());
  density.setFocus();
  density.selectAll();
  QTest::keyClicks(&density, QStringLiteral("0.7"));
  ASSERT_EQ(density.model().text(), "0.7");
  // X is rejected, so the text stays and no undo step is added.
  QTest::keyClick(&density, Qt::Key_X);
  ASSERT_EQ(density.model().text(), "0.7");
  // Each accepted key is taken back in turn, then the text before the typing; redo returns.
  for (const char* back : {"0.", "0", "0.25 "}) {
    QTest::keyClick(&density, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(density.model().text(), back);
    EXPECT_EQ(density.text(), QString::fromUtf8(back));
  }
  // One redo returns the first undone step.
  QTest::keyClick(&density, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(density.model().text(), "0");
}

TEST_F(KeyboardTest, ALongResultShowsItsStartAndIsCopiedWhole) {
  // The calculation fills the last result row with a text longer than its field.
  QTest::mouseClick(&window_.calculateButton(), Qt::LeftButton);
  FieldEdit& energy = FieldWidget(root_.relativeError().row(kResultRowCount));
  ASSERT_GT(energy.text().size(), 8) << "a result longer than its field";
  energy.setFocus(Qt::TabFocusReason);
  // Tab focus puts the cursor at 0, so the start of the result is shown. Losing focus keeps it
  // there and selects nothing.
  EXPECT_EQ(energy.cursorPosition(), 0);
  energy.clearFocus();
  EXPECT_EQ(energy.cursorPosition(), 0);
  EXPECT_FALSE(energy.hasSelectedText());
  energy.setFocus();
  QApplication::clipboard()->clear();
  // Ctrl+C copies the whole text, not only the part that is shown.
  QTest::keyClick(&energy, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), energy.text());
}

TEST_F(KeyboardTest, HelpWindowsAreOwnedByTheMainWindow) {
  // The fourth menu item opens the about window.
  window_.menuItems()[3]->trigger();
  HelpWindow& about = window_.aboutWindow();
  ASSERT_TRUE(about.isVisible());
  ASSERT_NE(about.windowHandle(), nullptr);
  // The help window's native handle has the main window as its transient parent.
  EXPECT_EQ(about.windowHandle()->transientParent(), window_.windowHandle());
  about.close();
}

TEST_F(KeyboardTest, FlatButtonsShowAFocusMarkWhenTheKeyboardIsOnThem) {
  for (QPushButton* button :
       {&window_.calculateButton(), static_cast<QPushButton*>(&window_.siteLinkButton())}) {
    SCOPED_TRACE(button->text().toStdString());
    window_.inputTabs().tabBar()->setFocus();
    // Focus is first moved away, so the idle image has no focus mark.
    const QImage idle = button->grab().toImage();
    button->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(button->hasFocus());
    // Tab focus must change at least one pixel of the button's image.
    EXPECT_NE(button->grab().toImage(), idle);
  }
}

TEST_F(KeyboardTest, TheToolkitSpeaksRussian) {
  // A translation that differs from the source text shows that the toolkit's Russian translations
  // are loaded.
  EXPECT_NE(QCoreApplication::translate("QLineEdit", "&Undo"), QStringLiteral("&Undo"));
  EXPECT_NE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
}

}  // namespace
}  // namespace gascalc::app::testing
