// The window explains itself: each result row's tooltip and the "Ход расчета" window show the
// working of the last calculation as the report writes it, F1 opens "Методика расчета" at the
// entry of the field with the focus, and the design flow rule says when it replaced a typed
// meter error.
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>

#include "app/method_help.h"
#include "app/text_window.h"
#include "inputs/input_keys.h"
#include "report/calculator.h"
#include "report/method_guide.h"
#include "report/printed_report.h"
#include "report/report.h"
#include "sheets/error_limit_sheet.h"
#include "sheets/flow_sheet.h"
#include "sheets/pressure_sheet.h"
#include "sheets/relative_error_sheet.h"
#include "sheets/result_rows.h"
#include "tests/app/window_fixture.h"

namespace gascalc::app::testing {
namespace {

class ExplainedWindowTest : public WindowTest {
 protected:
  void Type(std::string_view key, const std::string& text) {
    FieldEdit* edit = WidgetOfField(FindFieldKey(key)->field(root_));
    ASSERT_NE(edit, nullptr) << key;
    edit->TypeOver(text);
  }
  void PressCalculate() {
    window_.activateWindow();
    QTest::keyClick(&window_, Qt::Key_F9);
  }
  ResultRows& Rows(bool limit) {
    return limit ? root_.errorLimit().rows() : root_.relativeError().rows();
  }
  // The tooltip as it would show now.
  static QString ShownTip(QWidget& widget) {
    QHelpEvent event(QEvent::ToolTip, QPoint(2, 2), widget.mapToGlobal(QPoint(2, 2)));
    QCoreApplication::sendEvent(&widget, &event);
    return widget.toolTip();
  }
};

// For a table of input sets (one of them failing), each row's tooltip carries exactly the
// report's working line, and "Ход расчета" lists them as the printed report's section does.
TEST_F(ExplainedWindowTest, RowTooltipsAndTheWorkingWindowShowTheReportsWorking) {
  struct Set {
    const char* name;
    std::vector<std::pair<std::string_view, std::string>> typed;
  };
  const Set sets[] = {
      {"defaults", {}},
      {"another unit",
       {{"pressure.accuracy_class", "0.5"},
        {"pressure.gas_pressure", "0.4"},
        {"flow.design_flow", "25"},
        {"conditions.temperature_min", "-30"}}},
      {"a failing formula", {{"flow.design_flow", "0"}}},
  };
  TextWindow& working = window_.workingWindow();
  for (const Set& set : sets) {
    SCOPED_TRACE(set.name);
    for (const auto& [key, text] : set.typed) Type(key, text);
    PressCalculate();
    const Report report = CollectReport("", root_, {});
    for (bool limit : {false, true}) {
      const std::vector<ReportRow>& rows = limit ? report.limit : report.relative;
      for (int row = 1; row <= kResultRowCount; ++row) {
        FieldEdit* edit = WidgetOfField(Rows(limit).field(row));
        ASSERT_NE(edit, nullptr);
        const QStringList lines = edit->toolTip().split(QLatin1Char('\n'));
        EXPECT_EQ(lines.last().toStdString(), WorkingLine(rows[static_cast<std::size_t>(row - 1)]))
            << (limit ? "limit " : "relative ") << row;
      }
    }
    EXPECT_EQ(working.textView().toPlainText().toStdString(), WorkingText(report));
    // Line for line the printed report's section, which writes decimal commas.
    const PrintedReport printed = LayOutReport(report);
    const QStringList shown = working.textView().toPlainText().split(QLatin1Char('\n'));
    int at = 0;
    for (const PrintedWorking& page : printed.working) {
      EXPECT_EQ(shown[at++].toStdString(), page.title);
      for (const std::string& line : page.lines) {
        EXPECT_EQ(DecimalComma(shown[at++].toStdString()), line);
      }
      ++at;  // the blank line between the pages
    }
  }
}

TEST_F(ExplainedWindowTest, TheWorkingWindowSaysWhenItIsOutOfDate) {
  TextWindow& working = window_.workingWindow();
  working.ShowWindow();
  EXPECT_TRUE(working.note().isVisibleTo(&working));
  EXPECT_EQ(working.note().text().toStdString(), kWorkingNotCalculated);
  EXPECT_TRUE(working.textView().toPlainText().isEmpty());
  // No working in a tooltip before the first calculation either.
  EXPECT_FALSE(WidgetOfField(Rows(false).field(6))->toolTip().contains(QStringLiteral("δ =")));
  PressCalculate();
  EXPECT_FALSE(working.note().isVisibleTo(&working));
  const QString calculated = working.textView().toPlainText();
  EXPECT_TRUE(calculated.contains(QStringLiteral("→ 1.52 %")));
  Type("pressure.accuracy_class", "0.5");
  EXPECT_EQ(working.note().text().toStdString(), kWorkingOutOfDate);
  EXPECT_EQ(working.textView().toPlainText(), calculated);
  PressCalculate();
  EXPECT_FALSE(working.note().isVisibleTo(&working));
  EXPECT_NE(working.textView().toPlainText(), calculated);
}

// F1 in a field opens the help at that field's entry, its title selected at the top.
TEST_F(ExplainedWindowTest, F1OpensTheEntryOfTheFieldWithTheFocus) {
  Calculator calculator;
  const std::vector<GuideEntry> guide = MethodGuide(calculator);
  const auto titleOf = [&guide](std::string_view key) {
    for (const GuideEntry& entry : guide) {
      if (entry.key == key) return entry.title;
    }
    return std::string();
  };
  struct Case {
    QWidget* focus;
    std::string key;
  };
  const Case cases[] = {
      {WidgetOfField(root_.pressure().accuracyClass()), "pressure.accuracy_class"},
      {WidgetOfField(FindFieldKey("conditions.pressure_min")->field(root_)),
       "conditions.pressure_min"},
      {WidgetOfField(Rows(true).field(6)), RowGuideKey(true, 6)},
      {WidgetOfField(Rows(false).field(7)), RowGuideKey(false, 7)},
      {&window_.calculateButton(), "overview"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    ASSERT_NE(c.focus, nullptr);
    window_.activateWindow();
    c.focus->setFocus();
    QTest::keyClick(c.focus, Qt::Key_F1);
    TextWindow& help = window_.methodHelp().window();
    EXPECT_TRUE(help.isVisible());
    EXPECT_EQ(help.textView().textCursor().selectedText().toStdString(), titleOf(c.key));
    // The entry's title is the first line shown (or in view, for the last entries).
    const QTextCursor top = help.textView().cursorForPosition(QPoint(4, 4));
    EXPECT_TRUE(top.block().text().toStdString() == titleOf(c.key) ||
                help.textView().viewport()->rect().contains(help.textView().cursorRect()));
    if (c.key != "conditions.pressure_min") {
      EXPECT_EQ(top.block().text().toStdString(), titleOf(c.key));
    }
  }
}

TEST_F(ExplainedWindowTest, TheHelpFindsTextForwardAndBack) {
  window_.methodHelp().Show("overview");
  TextWindow& help = window_.methodHelp().window();
  ASSERT_NE(help.findField(), nullptr);
  const QString text = help.textView().toPlainText();
  const QString what = QStringLiteral("δHs");
  const qsizetype first = text.indexOf(what);
  const qsizetype second = text.indexOf(what, first + 1);
  ASSERT_GE(second, 0);
  help.findField()->setFocus();
  for (const QChar c : what) {  // typed, as keyClicks types only ASCII
    QTest::sendKeyEvent(QTest::Click, help.findField(), Qt::Key_unknown, QString(c),
                        Qt::NoModifier);
  }
  EXPECT_EQ(help.textView().textCursor().selectionStart(), first);
  QTest::keyClick(help.findField(), Qt::Key_F3);
  EXPECT_EQ(help.textView().textCursor().selectionStart(), second);
  QTest::keyClick(help.findField(), Qt::Key_F3, Qt::ShiftModifier);
  EXPECT_EQ(help.textView().textCursor().selectionStart(), first);
  EXPECT_FALSE(help.Find(QStringLiteral("нет такого текста в справке")));
}

// The design flow rule's note: under the flow page and in the meter error's tooltip while the
// rule's value stands where a typed one was, gone once the error is typed again.
TEST_F(ExplainedWindowTest, TheDesignFlowRuleSaysWhenItReplacedATypedMeterError) {
  FieldEdit* meterError = WidgetOfField(root_.flow().meterError());
  ASSERT_NE(meterError, nullptr);
  const auto noteLabel = [this]() -> QLabel* {
    for (QLabel* label : AllSheetWidgets<QLabel*>()) {
      if (label->isWindow()) continue;  // a tooltip shown
      if (label->text().startsWith(QStringLiteral("погрешность счетчика установлена")))
        return label;
    }
    return nullptr;
  };
  EXPECT_EQ(noteLabel(), nullptr);
  Type("flow.meter_error", "1.5");
  Type("flow.design_flow", "30");
  QLabel* label = noteLabel();
  ASSERT_NE(label, nullptr);
  const QString note = QStringLiteral(
      "погрешность счетчика установлена правилом расчетного расхода: 2 % при Q < Qmin");
  EXPECT_EQ(label->text(), note);
  // On the flow page, whole within its box.
  ClickTab(window_.inputTabs(), 2);
  EXPECT_TRUE(label->isVisible());
  EXPECT_TRUE(label->parentWidget()->rect().contains(label->geometry()));
  EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width());
  EXPECT_TRUE(ShownTip(*meterError).startsWith(note + QLatin1Char('\n')));
  Type("flow.meter_error", "1.8");
  EXPECT_EQ(root_.flow().ruleNote().caption(), "");
  EXPECT_EQ(root_.flow().meterError().text(), "1.8");
  EXPECT_EQ(noteLabel(), nullptr);
  EXPECT_FALSE(ShownTip(*meterError).contains(note));
}

}  // namespace
}  // namespace gascalc::app::testing
