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

  retype("0.8");
  QTest::mouseClick(&window_.calculateButton(), Qt::LeftButton);
  ASSERT_TRUE(list->isVisible());
  ASSERT_EQ(list->list().count(), 1);
  EXPECT_EQ(list->list().item(0)->text(),
            QString::fromUtf8("Давление газа 0.8 МПа выше верхнего предела датчика 0.63 МПа\n"
                              "   → поле «давление газа (МПа)», страница «Давление газа»"));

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
