// The warning list: shown after a "Расчет" that gives warnings, naming the field by caption and
// page; a click brings the field's page to the front and focuses the field; hidden again when a
// calculation gives none.
#include "app/warning_list.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>

#include "app/field_edit.h"
#include "app/tab_control.h"
#include "sheets/pressure_sheet.h"
#include "sheets/temperature_sheet.h"
#include "tests/app/window_fixture.h"

namespace gascalc::app::testing {
namespace {

using WarningListTest = WindowTest;

TEST_F(WarningListTest, ListsTheWarningsOfACalculationAndClickingOneFocusesItsField) {
  WarningList* list = window_.findChild<WarningList*>();
  ASSERT_NE(list, nullptr);
  FieldEdit* gasPressure = WidgetOfField(root_.pressure().gasPressure());
  ASSERT_NE(gasPressure, nullptr);
  const auto retype = [&](const char* text) {
    window_.inputTabs().SelectAsUser(0);
    gasPressure->setFocus();
    gasPressure->selectAll();
    QTest::keyClicks(gasPressure, QString::fromUtf8(text));
  };

  // The defaults' 15 °C lies outside the operating range of -10...10 °C: brought inside.
  window_.inputTabs().SelectAsUser(1);
  FieldEdit* gasTemperature = WidgetOfField(root_.temperature().gasTemperature());
  gasTemperature->setFocus();
  gasTemperature->selectAll();
  QTest::keyClicks(gasTemperature, QStringLiteral("5"));

  retype("0.8");
  QTest::mouseClick(&window_.calculateButton(), Qt::LeftButton);
  ASSERT_TRUE(list->isVisible());
  ASSERT_EQ(list->list().count(), 2);
  EXPECT_EQ(list->list().item(0)->text(),
            QString::fromUtf8("Давление газа 0.8 МПа выше верхнего предела датчика 0.63 МПа\n"
                              "   → поле «давление газа (МПа)», страница «Давление газа»"));
  EXPECT_TRUE(list->list().item(1)->text().startsWith(
      QString::fromUtf8("Давление газа 0.8 МПа вне рабочего диапазона от 0.1 до 0.6 МПа\n")));

  // A field left holding a prefix of a number: what each page took for it, first.
  retype("-");
  ASSERT_EQ(root_.pressure().gasPressure().text(), "-");
  QTest::mouseClick(&window_.calculateButton(), Qt::LeftButton);
  ASSERT_TRUE(list->isVisible());
  ASSERT_GE(list->list().count(), 1);
  EXPECT_TRUE(list->list().item(0)->text().startsWith(QString::fromUtf8(
      "Поле «давление газа (МПа)» («-») на странице «Давление газа» не содержит числа: в расчете "
      "погрешности принято 0\n")))
      << list->list().item(0)->text().toStdString();
  reports_.clear();  // the relative error page divided by the 0 it took

  window_.inputTabs().SelectAsUser(3);
  QListWidget& items = list->list();
  QTest::mouseClick(items.viewport(), Qt::LeftButton, Qt::NoModifier,
                    items.visualItemRect(items.item(0)).center());
  EXPECT_EQ(window_.inputTabs().currentIndex(), 0);
  EXPECT_EQ(QApplication::focusWidget(), gasPressure);

  retype("0.5");
  QTest::mouseClick(&window_.calculateButton(), Qt::LeftButton);
  EXPECT_FALSE(list->isVisible());
  EXPECT_EQ(list->list().count(), 0);
  EXPECT_TRUE(reports_.empty());
}

}  // namespace
}  // namespace gascalc::app::testing
