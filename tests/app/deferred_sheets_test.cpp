// Sheets that lie under another sheet at start get their controls when first uncovered. Made
// late, they must look, hold and behave as if they had been made with the window.
#include <QApplication>
#include <QPushButton>

#include <functional>
#include <set>

#include "sheets/error_limit_sheet.h"
#include "sheets/pressure_sheet.h"
#include "sheets/result_rows.h"
#include "tests/app/window_fixture.h"

namespace gascalc::app::testing {
namespace {

class DeferredSheetsTest : public WindowTest {
 protected:
  // The focusable widgets of every sheet in the order their controls are declared, the boxes
  // taken in their order at start: the order they would have been made in all at once.
  std::vector<QWidget*> FocusableInDeclarationOrder(const std::vector<Control*>& boxes) const {
    std::vector<QWidget*> widgets;
    const std::function<void(const Control&)> visit = [&](const Control& control) {
      QWidget* widget = window_.WidgetOf(control);
      if (widget != nullptr && widget->focusPolicy() != Qt::NoFocus) widgets.push_back(widget);
      for (const auto& child : control.children) visit(*child);
    };
    for (const Control* box : boxes) visit(*box);
    return widgets;
  }

  // The same widgets as they follow each other in the window's focus chain.
  static std::vector<QWidget*> InFocusChain(const std::vector<QWidget*>& widgets, QWidget& window) {
    const std::set<QWidget*> wanted(widgets.begin(), widgets.end());
    std::vector<QWidget*> chain;
    QWidget* each = &window;
    do {
      if (wanted.contains(each)) chain.push_back(each);
      each = each->nextInFocusChain();
    } while (each != &window && chain.size() < wanted.size());
    return chain;
  }
};

TEST_F(DeferredSheetsTest, KeepsTheFocusChainInDeclarationOrderWhateverSheetComesFirst) {
  const std::vector<Control*> boxesAtStart = root_.stacking().order();
  // Uncover the sheets in an order unlike the declared one.
  for (int tab : {3, 1, 2}) ClickTab(window_.inputTabs(), tab);
  ClickTab(window_.resultTabs(), 1);
  const std::vector<QWidget*> expected = FocusableInDeclarationOrder(boxesAtStart);
  ASSERT_GT(expected.size(), 40u);
  EXPECT_EQ(InFocusChain(expected, window_), expected);
}

TEST_F(DeferredSheetsTest, ShowsAFieldChangedUnderACoveringSheetAsIfItHadFollowed) {
  // Calculate fills the error limit rows while their sheet lies under the relative error one.
  QTest::mouseClick(&window_.calculateButton(), Qt::LeftButton);
  ASSERT_TRUE(reports_.empty());
  ClickTab(window_.resultTabs(), 1);
  EditField& row = root_.errorLimit().row(1);
  FieldEdit* edit = WidgetOfField(row);
  ASSERT_NE(edit, nullptr);
  const QString shown = QString::fromStdString(row.text());
  EXPECT_EQ(edit->text(), shown);
  EXPECT_EQ(edit->toolTip(), shown);  // a result field's whole text, as after any change
  EXPECT_TRUE(edit->isReadOnly());
}

TEST_F(DeferredSheetsTest, ShowsAnUnchangedFieldOfACoveredSheetAsMadeAtStart) {
  ClickTab(window_.resultTabs(), 1);
  FieldEdit* edit = WidgetOfField(root_.errorLimit().row(1));
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->text(), QString::fromStdString(root_.errorLimit().row(1).text()));
  EXPECT_TRUE(edit->toolTip().isEmpty());  // nothing has changed it yet
  EXPECT_EQ(edit->cursorPosition(), 0);
}

}  // namespace
}  // namespace gascalc::app::testing
