// Every input field explained by its tooltip, numbers pasted as a Russian spreadsheet writes
// them, and the field's own undo and redo reached by Ctrl+Y too.
#include <QClipboard>
#include <QGuiApplication>

#include "app/field_edit.h"
#include "inputs/input_keys.h"
#include "sheets/pressure_sheet.h"
#include "tests/app/window_fixture.h"

namespace gascalc::app::testing {
namespace {

using FieldHelpTest = WindowTest;

TEST_F(FieldHelpTest, EveryInputFieldHasATooltipWithItsUnitAndRange) {
  for (const FieldKey& key : FieldKeys()) {
    FieldEdit* edit = WidgetOfField(key.field(root_));
    ASSERT_NE(edit, nullptr) << key.key;
    const QString tip = edit->toolTip();
    EXPECT_GE(tip.count(QLatin1Char('\n')), 2) << key.key << ": " << tip.toStdString();
    if (!key.unit.empty()) {
      EXPECT_TRUE(tip.contains(QString::fromUtf8(key.unit.data(), key.unit.size())))
          << key.key << ": " << tip.toStdString();
    }
  }
  // The units the captions give as "С" and "Мпа" are named properly.
  EXPECT_TRUE(WidgetOfField(FindFieldKey("conditions.temperature_max")->field(root_))
                  ->toolTip()
                  .contains(QStringLiteral("°C")));
  EXPECT_TRUE(WidgetOfField(FindFieldKey("conditions.pressure_min")->field(root_))
                  ->toolTip()
                  .contains(QStringLiteral("МПа")));
}

TEST_F(FieldHelpTest, PastedDigitGroupsReadAsOneNumber) {
  struct Case {
    QString pasted;
    std::string shown;
  };
  const Case cases[] = {
      {QStringLiteral("1 000,5"), "1000.5"},
      {QString::fromUtf8("1\u00a0000,5"), "1000.5"},
      {QString::fromUtf8("-12\u202f345\u202f678"), "-12345678"},
      {QStringLiteral("1 000.25 "), "1000.25"},
      {QStringLiteral("1 00"), "0.25"},      // not groups of three: refused as before
      {QStringLiteral("1 000 e5"), "0.25"},  // not a plain grouped number
  };
  FieldEdit* edit = WidgetOfField(root_.pressure().accuracyClass());
  ASSERT_NE(edit, nullptr);
  for (const Case& c : cases) {
    edit->setFocus();
    root_.pressure().accuracyClass().UserEdit("0.25", 4);
    edit->selectAll();
    QGuiApplication::clipboard()->setText(c.pasted);
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(root_.pressure().accuracyClass().text(), c.shown) << c.pasted.toStdString();
  }
}

TEST_F(FieldHelpTest, CtrlYRedoesAsCtrlShiftZDoes) {
  FieldEdit* edit = WidgetOfField(root_.pressure().accuracyClass());
  ASSERT_NE(edit, nullptr);
  edit->setFocus();
  edit->selectAll();
  QTest::keyClicks(edit, QStringLiteral("0.5"));
  QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
  const std::string undone = root_.pressure().accuracyClass().text();
  EXPECT_NE(undone, "0.5");
  QTest::keyClick(edit, Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(root_.pressure().accuracyClass().text(), "0.5");
}

}  // namespace
}  // namespace gascalc::app::testing
