// The gas properties page in the window: Alt+4 brings it up over the other result pages, Tab
// passes it by, it changes only on "Расчет" and is out of date after an edit until the next.
#include <QApplication>
#include <QPushButton>

#include <set>

#include "app/gas_page.h"
#include "report/gas_properties.h"
#include "sheets/assessment_sheet.h"
#include "sheets/error_limit_sheet.h"
#include "sheets/operating_conditions_sheet.h"
#include "sheets/pressure_sheet.h"
#include "sheets/range_panel.h"
#include "sheets/relative_error_sheet.h"
#include "tests/app/window_fixture.h"

namespace gascalc::app::testing {
namespace {

class GasPageTest : public WindowTest {
 protected:
  GasPageTest() { QApplication::setActiveWindow(&window_); }

  GasPage& Page() const {
    auto* page = window_.findChild<GasPage*>(QStringLiteral("GasPage"));
    EXPECT_NE(page, nullptr);
    return *page;
  }

  // What the page should show for the inputs as they stand.
  QStringList Expected() { return GasPage::LinesOf(LayOutGas(ComputeGasProperties(root_))); }

  void TypeOver(const EditField& field, const QString& text) {
    FieldEdit* edit = WidgetOfField(field);
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
  }
};

TEST_F(GasPageTest, AltFourShowsThePageAndTabVisitsOnlyWhatIsShown) {
  ASSERT_EQ(window_.resultTabs().count(), 4);
  EXPECT_EQ(window_.resultTabs().tabText(3), QStringLiteral("   Свойства газа"));
  FieldEdit* permitted = WidgetOfField(root_.assessment().permittedError());
  ASSERT_NE(permitted, nullptr);
  const std::set<QWidget*> before = TabStops();

  window_.inputTabs().tabBar()->setFocus();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_4, Qt::AltModifier);
  EXPECT_EQ(window_.resultTabs().currentIndex(), 3);
  EXPECT_EQ(TopSheetAt(kResultStackRect), QStringLiteral("Свойства газа"));
  // The page holds nothing to type: the stops are the first page's less the covered result
  // pages' (their rows and the conclusion's field).
  const std::set<QWidget*> shown = TabStops();
  EXPECT_FALSE(shown.empty());
  EXPECT_FALSE(shown.contains(permitted));
  for (QWidget* stop : shown) {
    EXPECT_TRUE(before.contains(stop));
    EXPECT_FALSE(Page().isAncestorOf(stop));
    for (const Control* box :
         {&root_.relativeError().box(), &root_.errorLimit().box(), &root_.assessment().box()}) {
      EXPECT_FALSE(window_.WidgetOf(*box)->isAncestorOf(stop));
    }
  }
  EXPECT_LT(shown.size(), before.size());

  QTest::keyClick(QApplication::focusWidget(), Qt::Key_3, Qt::AltModifier);
  EXPECT_EQ(TopSheetAt(kResultStackRect), QStringLiteral("Заключение"));
  EXPECT_TRUE(TabStops().contains(permitted));
}

TEST_F(GasPageTest, ChangesOnlyOnCalculateAndIsOutOfDateAfterAnEdit) {
  EXPECT_TRUE(Page().Lines().isEmpty());  // nothing calculated yet
  ClickCalculate();
  const QStringList first = Page().Lines();
  EXPECT_EQ(first, Expected());
  EXPECT_TRUE(first.contains(QStringLiteral("Метод расчета коэффициента сжимаемости | NX19 мод.")))
      << first.join("\n").toStdString();
  EXPECT_EQ(Page().age(), ResultsAge::Current);
  EXPECT_TRUE(Page().text().toolTip().isEmpty());

  ClickTab(window_.inputTabs(), 3);
  TypeOver(root_.operatingConditions().density(), QStringLiteral("0,75"));
  EXPECT_EQ(Page().Lines(), first);
  EXPECT_EQ(Page().age(), ResultsAge::InputsChanged);
  EXPECT_EQ(Page().text().toolTip(), QString::fromUtf8(kInputsChangedTip));
  EXPECT_TRUE(Page().text().text().contains(QStringLiteral("italic")));

  ClickCalculate();
  EXPECT_NE(Page().Lines(), first);
  EXPECT_EQ(Page().Lines(), Expected());
  EXPECT_EQ(Page().age(), ResultsAge::Current);
  EXPECT_TRUE(Page().text().toolTip().isEmpty());
  EXPECT_FALSE(Page().text().text().contains(QStringLiteral("italic")));
}

// The page reads no result of a formula: a calculation whose formula fails still works the
// gas out for the inputs as they stand, while the result rows it did not write go stale.
TEST_F(GasPageTest, AFailedCalculationStillShowsTheGasOfTheInputs) {
  ClickCalculate();
  const QStringList before = Page().Lines();
  ClickTab(window_.inputTabs(), 3);
  TypeOver(root_.operatingConditions().pressureRange().minimum(), QStringLiteral("0"));
  ClickCalculate();
  ASSERT_FALSE(reports_.empty());
  EXPECT_NE(Page().Lines(), before);
  EXPECT_EQ(Page().Lines(), Expected());
  EXPECT_EQ(Page().age(), ResultsAge::Current);
  // A pressure of 0 is outside the methods' range: the corners there are marked.
  int outside = 0;
  for (const QString& line : Page().Lines()) {
    outside += line.endsWith(QString::fromUtf8(kOutsideRange));
  }
  EXPECT_EQ(outside, 2);
}

}  // namespace
}  // namespace gascalc::app::testing
