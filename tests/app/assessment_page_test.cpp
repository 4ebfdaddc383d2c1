// The conclusion page in the window: Alt+3 brings it up over the other result pages, its field
// is reached by Tab only while it shows, it changes only on "Расчет", and after a failed
// calculation what it could not work out again stays, marked stale.
#include <QApplication>
#include <QImage>
#include <QPushButton>

#include <set>

#include "app/assessment_page.h"
#include "app/field_edit.h"
#include "report/report.h"
#include "report/sweep.h"
#include "sheets/assessment_sheet.h"
#include "sheets/operating_conditions_sheet.h"
#include "sheets/pressure_sheet.h"
#include "sheets/range_panel.h"
#include "tests/app/window_fixture.h"

namespace gascalc::app::testing {
namespace {

class AssessmentPageTest : public WindowTest {
 protected:
  AssessmentPageTest() { QApplication::setActiveWindow(&window_); }

  AssessmentView& View() const {
    auto* page = window_.findChild<AssessmentPage*>(QStringLiteral("AssessmentPage"));
    EXPECT_NE(page, nullptr);
    return page->view();
  }

  void TypeOver(const EditField& field, const QString& text) {
    FieldEdit* edit = WidgetOfField(field);
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
  }

  static void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* target = QApplication::focusWidget();
    ASSERT_NE(target, nullptr);
    QTest::keyClick(target, static_cast<Qt::Key>(key), modifiers);
  }
};

TEST_F(AssessmentPageTest, AltThreeShowsThePageAndTabReachesItsFieldOnlyThen) {
  FieldEdit* permitted = WidgetOfField(root_.assessment().permittedError());
  ASSERT_NE(permitted, nullptr);
  EXPECT_EQ(window_.resultTabs().count(), 4);
  EXPECT_EQ(window_.resultTabs().tabText(2), QStringLiteral("   Заключение"));
  EXPECT_FALSE(TabStops().contains(permitted));

  window_.inputTabs().tabBar()->setFocus();
  Press(Qt::Key_3, Qt::AltModifier);
  EXPECT_EQ(window_.resultTabs().currentIndex(), 2);
  EXPECT_EQ(TopSheetAt(kResultStackRect), QStringLiteral("Заключение"));
  EXPECT_TRUE(TabStops().contains(permitted));
  EXPECT_EQ(permitted->model().text(), "");  // no limit until typed

  Press(Qt::Key_1, Qt::AltModifier);
  EXPECT_EQ(TopSheetAt(kResultStackRect), QStringLiteral("Относительная погрешность"));
  EXPECT_FALSE(TabStops().contains(permitted));
}

TEST_F(AssessmentPageTest, ChangesOnlyOnCalculateAndShowsTheConclusionOfTheInputs) {
  EXPECT_TRUE(View().Lines().isEmpty());  // nothing calculated yet
  ClickTab(window_.resultTabs(), 2);
  TypeOver(root_.assessment().permittedError(), QStringLiteral("2,5"));
  EXPECT_TRUE(View().Lines().isEmpty());
  ClickCalculate();
  const Assessment expected = Assess(ReadInputSet(root_));
  ASSERT_TRUE(expected.overall);
  EXPECT_EQ(View().shown().OverallText(), expected.OverallText());
  const QStringList lines = View().Lines();
  EXPECT_TRUE(lines.contains(QStringLiteral("Итог | соответствует")))
      << lines.join("\n").toStdString();
  EXPECT_TRUE(lines.contains(QString::fromUtf8("Погрешность при Tmin, Pmin | ") +
                             QString::fromStdString(VerdictText(expected.edge))));
  // The budget's six lines and the eight required accuracies.
  int budget = 0;
  int required = 0;
  for (const QString& line : lines) {
    budget += line.count(QStringLiteral(" | ")) == 2 && !line.startsWith(QStringLiteral("Доли"));
    required += line.contains(QStringLiteral(": сейчас "));
  }
  EXPECT_EQ(budget, 6);
  EXPECT_EQ(required, 8);
  EXPECT_FALSE(View().stale());
  // The defaults' gas temperature lies outside the operating range: the conclusion says that
  // there are warnings, last.
  EXPECT_EQ(lines.back(), QString::fromUtf8("есть предупреждения: 1"));

  // A new limit typed: nothing changes until "Расчет".
  TypeOver(root_.assessment().permittedError(), QStringLiteral("1"));
  EXPECT_EQ(View().Lines(), lines);
  ClickCalculate();
  EXPECT_TRUE(View().Lines().contains(QStringLiteral("Итог | не соответствует")));
}

// Its tooltip promises "пусто — без заключения": emptied however, it stays empty (not "0") and
// the next "Расчет" gives no verdict.
TEST_F(AssessmentPageTest, AnEmptiedPermittedErrorStaysEmptyAndJudgesNothing) {
  struct Emptying {
    const char* name;
    std::vector<Qt::Key> keys;  // after the caret is put at the end of "2.5"
    bool selectAll;
  };
  const Emptying ways[] = {
      {"selected and deleted", {Qt::Key_Delete}, true},
      {"backspaced", {Qt::Key_Backspace, Qt::Key_Backspace, Qt::Key_Backspace}, false},
  };
  ClickTab(window_.resultTabs(), 2);
  EditField& permitted = root_.assessment().permittedError();
  FieldEdit* edit = WidgetOfField(permitted);
  ASSERT_NE(edit, nullptr);
  for (const Emptying& way : ways) {
    SCOPED_TRACE(way.name);
    TypeOver(permitted, QStringLiteral("2.5"));
    ClickCalculate();
    ASSERT_TRUE(View().shown().permitted);
    EXPECT_NE(View().shown().OverallText(), "не определено");
    edit->setFocus();
    edit->end(false);
    if (way.selectAll) edit->selectAll();
    for (Qt::Key key : way.keys) QTest::keyClick(edit, key);
    EXPECT_EQ(permitted.text(), "");
    EXPECT_EQ(edit->text(), QString());
    ClickCalculate();
    EXPECT_EQ(permitted.text(), "") << "reading it for the calculation keeps it empty";
    EXPECT_FALSE(View().shown().permitted);
    EXPECT_EQ(View().shown().permittedText, "");
    EXPECT_EQ(View().shown().OverallText(), "не определено");
    EXPECT_TRUE(View().shown().required.empty());
  }
}

TEST_F(AssessmentPageTest, AFailedCalculationKeepsTheOlderBudgetStale) {
  ClickTab(window_.resultTabs(), 2);
  TypeOver(root_.assessment().permittedError(), QStringLiteral("2.5"));
  ClickCalculate();
  const Assessment before = View().shown();
  ASSERT_EQ(before.edgeBudget.size(), 6U);
  EXPECT_TRUE(View().toolTip().isEmpty());

  ClickTab(window_.inputTabs(), 3);
  TypeOver(root_.operatingConditions().pressureRange().minimum(), QStringLiteral("0"));
  ClickCalculate();
  EXPECT_FALSE(reports_.empty());
  EXPECT_TRUE(View().stale());
  EXPECT_EQ(View().toolTip(), QString::fromUtf8(kNotRecalculated));
  EXPECT_EQ(View().shown().OverallText(), "не определено");
  // The edge's formula is named; the budget and the search of the last good calculation stay.
  ASSERT_FALSE(View().shown().messages.empty());
  // The page as its tab names it, the formula in ordinary notation, what went wrong.
  EXPECT_NE(View().shown().messages.front().find("страницы «Расчет предела погрешности»: деление "
                                                 "на ноль"),
            std::string::npos)
      << View().shown().messages.front();
  EXPECT_EQ(View().shown().messages.front().find("%1"), std::string::npos);
  EXPECT_EQ(View().shown().edgeBudget.size(), 6U);
  EXPECT_EQ(View().shown().edgeBudget[2].share, before.edgeBudget[2].share);
  EXPECT_EQ(View().shown().required.size(), 8U);

  TypeOver(root_.operatingConditions().pressureRange().minimum(), QStringLiteral("0.1"));
  ClickCalculate();
  EXPECT_FALSE(View().stale());
  EXPECT_TRUE(View().toolTip().isEmpty());
  EXPECT_EQ(View().shown().OverallText(), before.OverallText());
}

// Dark pixels of the view as painted: black text is there only while the conclusion is current.
int DarkPixels(QWidget& view) {
  const QImage image = view.grab().toImage();
  int dark = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QColor colour = image.pixelColor(x, y);
      dark += colour.red() < 60 && colour.green() < 60 && colour.blue() < 60;
    }
  }
  return dark;
}

// An input typed after "Расчет" greys the whole conclusion, as it greys the result rows, with
// their tooltip; the next "Расчет" makes it current again.
TEST_F(AssessmentPageTest, ChangedInputsGreyTheConclusionUntilTheNextCalculate) {
  ClickTab(window_.resultTabs(), 2);
  TypeOver(root_.assessment().permittedError(), QStringLiteral("2.5"));
  ClickCalculate();
  EXPECT_EQ(View().age(), ResultsAge::Current);
  EXPECT_TRUE(View().toolTip().isEmpty());
  EXPECT_GT(DarkPixels(View()), 0);

  ClickTab(window_.inputTabs(), 0);
  for (const char* typed : {"0.3", "0.25"}) {  // typed back as it was: still a change since
    TypeOver(root_.pressure().accuracyClass(), QString::fromUtf8(typed));
    EXPECT_EQ(View().age(), ResultsAge::InputsChanged) << typed;
    EXPECT_EQ(View().toolTip(), QString::fromUtf8(kInputsChangedTip)) << typed;
    EXPECT_EQ(DarkPixels(View()), 0) << typed;
  }
  ClickCalculate();
  EXPECT_EQ(View().age(), ResultsAge::Current);
  EXPECT_TRUE(View().toolTip().isEmpty());
  EXPECT_GT(DarkPixels(View()), 0);
}

}  // namespace
}  // namespace gascalc::app::testing
