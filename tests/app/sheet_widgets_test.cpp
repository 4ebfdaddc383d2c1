// The calculation sheets through the real widgets: keys typed into the fields, "Расчет"
// clicked, results read from what the result pages show.
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "sheets/error_limit_sheet.h"
#include "sheets/flow_sheet.h"
#include "sheets/operating_conditions_sheet.h"
#include "sheets/pressure_sheet.h"
#include "sheets/relative_error_sheet.h"
#include "sheets/temperature_sheet.h"
#include "tests/app/modal_watchdog.h"
#include "tests/app/window_fixture.h"
#include "values/conversions.h"

namespace gascalc::app::testing {
namespace {

// Builds on the window fixture and reaches each sheet field through the widget that shows it, so
// every test types, clicks and reads as a user would and never sets the model directly.
class SheetWidgetsTest : public WindowTest {
 protected:
  // Looks up the widget shown for a field; a field without one is recorded as a failed expectation
  // before the reference is formed.
  FieldEdit& Widget(const EditField& field) {
    FieldEdit* edit = WidgetOfField(field);
    EXPECT_NE(edit, nullptr);
    return *edit;
  }
  // Selects the whole text of the field's widget and types `keys` one by one.
  void TypeOver(const EditField& field, const QString& keys) {
    FieldEdit& edit = Widget(field);
    QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(&edit, keys);
  }
  QString Shown(const EditField& field) { return Widget(field).text(); }
  void ClickCalculate() { QTest::mouseClick(&window_.calculateButton(), Qt::LeftButton); }
  // Reads the seven result rows, numbered 1 to 7, as their widgets show them, so index 0 of the
  // list holds row 1 and index 6 holds row 7.
  QStringList Rows(ResultRows& rows) {
    QStringList shown;
    for (int row = 1; row <= 7; ++row) shown << Shown(rows.field(row));
    return shown;
  }
};

TEST_F(SheetWidgetsTest, ShowsTheWorkedResultsAfterCalculateWithTheDefaults) {
  // Before any "Расчет" every result row shows "0"; the press alone fills them from the default
  // inputs.
  EXPECT_EQ(Rows(root_.relativeError().rows()), QStringList({"0", "0", "0", "0", "0", "0", "0"}));
  ClickCalculate();
  EXPECT_TRUE(reports_.empty());
  const QStringList relative = Rows(root_.relativeError().rows());
  EXPECT_EQ(relative.mid(0, 6), QStringList({"1.12", "1.14", "0.1", "0.11", "1", "1.52"}));
  // Row 7 is checked only by its start because its full text is longer than the field can show.
  EXPECT_TRUE(relative[6].startsWith("1.5344380078712")) << relative[6].toStdString();
  // The energy content does not fit its field; its whole text is the field's tooltip.
  EXPECT_EQ(TipBeforeWorking(Widget(root_.relativeError().row(7))), relative[6]);
  // An input's tooltip explains the field instead.
  EXPECT_TRUE(Widget(root_.pressure().accuracyClass())
                  .toolTip()
                  .startsWith(QString::fromUtf8("Класс точности")));
  // The same press fills the error-limit page too, without switching to its tab.
  EXPECT_EQ(Rows(root_.errorLimit().rows()),
            QStringList({"1.67", "1.7", "0.11", "0.11", "1.04", "2.02", "2.02"}));
}

TEST_F(SheetWidgetsTest, TypingACommaIsUndoneWithTheCaretBack) {
  FieldEdit& edit = Widget(root_.pressure().accuracyClass());
  TypeOver(root_.pressure().accuracyClass(), "0.5");
  EXPECT_EQ(edit.text(), "0.5");
  EXPECT_EQ(edit.cursorPosition(), 3);
  // Home then Right puts the caret between "0" and ".", so the comma would make "0,.5"; the field
  // rejects it and returns the caret to 3.
  QTest::keyClick(&edit, Qt::Key_Home);
  QTest::keyClick(&edit, Qt::Key_Right);
  QTest::keyClicks(&edit, ",");
  EXPECT_EQ(edit.text(), "0.5");
  EXPECT_EQ(edit.cursorPosition(), 3);
  // The accepted "0.5" has also reached the named cell behind the field, read here as the real
  // 0.5.
  const TData& mirror = root_.names().Cell(TextOf(Name::PressureAccuracyClass));
  EXPECT_EQ(mirror.real, 0.5);
}

TEST_F(SheetWidgetsTest, KeepsPrefixesAndShowsZeroForAnEmptiedField) {
  const EditField& gasPressure = root_.pressure().gasPressure();
  // "-" and "1e" are incomplete numbers, kept as typed rather than replaced.
  TypeOver(gasPressure, "-");
  EXPECT_EQ(Shown(gasPressure), "-");
  TypeOver(gasPressure, "1e");
  EXPECT_EQ(Shown(gasPressure), "1e");
  FieldEdit& edit = Widget(gasPressure);
  // Select-all then Delete empties the field, which then shows "0" instead of an empty text.
  QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(&edit, Qt::Key_Delete);
  EXPECT_EQ(edit.text(), "0");
}

TEST_F(SheetWidgetsTest, ZeroGasPressureReportsACalculationErrorAndGoesOn) {
  // A first press sets the values that the failing press must leave standing.
  ClickCalculate();
  TypeOver(root_.pressure().gasPressure(), "0");
  TypeOver(root_.temperature().gasTemperature(), "-20");
  ClickCalculate();
  ASSERT_EQ(reports_.size(), 1U);
  EXPECT_TRUE(reports_[0].starts_with(
      "String-Debug: Ошибка вычисления в элементе MathParser\r\nОбнаружена в позиции 12\r\n"
      "Расчет относительной погрешности, строка 1: "))
      << reports_[0];
  // The pressure rows keep the previous Calculate's values; the temperature rows moved on.
  const QStringList relative = Rows(root_.relativeError().rows());
  // Rows 1 and 2 depend on the gas pressure and keep "1.12" and "1.14", while row 3 moves from the
  // default "0.1" to "0.07" with the -20 temperature.
  EXPECT_EQ(relative[0], "1.12");
  EXPECT_EQ(relative[1], "1.14");
  EXPECT_EQ(relative[2], "0.07");
}

TEST_F(SheetWidgetsTest, DesignFlowSetsTheMeterErrorAndItsCaptionAsTyped) {
  // Input tab 2 holds the flow sheet, so its fields are visible before they are typed into.
  ClickTab(window_.inputTabs(), 2);
  FlowSheet& flow = root_.flow();
  FieldEdit& designFlow = Widget(flow.designFlow());
  QTest::keyClick(&designFlow, Qt::Key_A, Qt::ControlModifier);
  // Typing "3" then "0" builds 30 one key at a time; the meter error stays "2" after each key,
  // while the caption follows the full typed value.
  QTest::keyClicks(&designFlow, "3");
  EXPECT_EQ(Shown(flow.meterError()), "2");
  QTest::keyClicks(&designFlow, "0");
  EXPECT_EQ(Shown(flow.meterError()), "2");
  auto* caption =
      qobject_cast<QLabel*>(window_.WidgetOf(*flow.box().children[6]));  // the meter error caption
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(caption->text(), "Погрешность счетчика при расчетном расходе 30 м3/час, %");

  // A typed meter error of 1.5 moves relative row 5 from the default "1" to "1.64".
  TypeOver(flow.meterError(), "1.5");
  ClickCalculate();
  EXPECT_EQ(Shown(root_.relativeError().row(5)), "1.64");
}

TEST_F(SheetWidgetsTest, ErrorLimitUsesTheMinimumsTypedOnTheConditionsPage) {
  ClickTab(window_.inputTabs(), 3);
  ClickTab(window_.resultTabs(), 1);
  OperatingConditionsSheet& conditions = root_.operatingConditions();
  TypeOver(conditions.flowRange().minimum(), "140");
  TypeOver(conditions.temperatureRange().minimum(), "5");
  TypeOver(conditions.temperatureRange().maximum(), "30");
  ClickCalculate();
  EXPECT_TRUE(reports_.empty());
  EXPECT_EQ(Shown(root_.errorLimit().row(5)), "1.01");
  // The largest temperature deviation has no field of its own, so it is read from the named cell.
  EXPECT_EQ(ValueToText(root_.names().Cell(TextOf(Name::LargestTemperatureDeviation))), "15");
  // Switching the result tab back changes no field.
  const QStringList rows = Rows(root_.errorLimit().rows());
  ClickTab(window_.resultTabs(), 0);
  EXPECT_EQ(Rows(root_.errorLimit().rows()), rows);
}

TEST_F(SheetWidgetsTest, ZeroMinimumFlowFailsEachDependentRowWithItsOwnMessage) {
  ClickCalculate();
  TypeOver(root_.operatingConditions().flowRange().minimum(), "0");
  ClickCalculate();
  // One box for the press: the three dependants' failures are listed in it.
  ASSERT_EQ(reports_.size(), 1U);
  std::size_t listed = 0;
  // Counts each occurrence of the phrase by searching again from one past the last hit, so three
  // dependent rows give 3.
  for (std::size_t at = reports_[0].find("Не вычислено также: "); at != std::string::npos;
       at = reports_[0].find("Не вычислено также: ", at + 1)) {
    ++listed;
  }
  EXPECT_EQ(listed, 3U);
  // The failed rows keep the first press's values, so the error-limit page still shows the
  // defaults' results.
  EXPECT_EQ(Rows(root_.errorLimit().rows()),
            QStringList({"1.67", "1.7", "0.11", "0.11", "1.04", "2.02", "2.02"}));
}

TEST(SheetWidgetsMessageBox, ShowsAFailureInAModalBoxOwnedByTheMainWindow) {
  SchemaRoot root;
  MainWindow window(root);
  // Closing the window at the end would otherwise ask about the unsaved edit and block the test.
  window.dialogs().askToSave = [](QWidget*) { return QMessageBox::Discard; };
  window.show();
  root.Start();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  root.pressure().gasPressure().UserEdit("0", 1);
  ExpectModalBox expected;
  QString title;
  QString text;
  QWidget* parent = nullptr;
  bool onlyOk = false;
  // The zero-delay timer fires inside the box's own modal loop, entered by the click below;
  // accepting the box there lets mouseClick return.
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    title = box->windowTitle();
    text = box->text();
    parent = box->parentWidget();
    onlyOk = box->standardButtons() == QMessageBox::Ok;
    box->accept();
  });
  QTest::mouseClick(&window.calculateButton(), Qt::LeftButton);
  EXPECT_EQ(title, "String-Debug");
  EXPECT_TRUE(text.startsWith("Ошибка вычисления в элементе MathParser")) << text.toStdString();
  EXPECT_TRUE(text.contains("Обнаружена в позиции 12"));
  EXPECT_EQ(parent, &window);
  EXPECT_TRUE(onlyOk);
  window.close();
}

}  // namespace
}  // namespace gascalc::app::testing
