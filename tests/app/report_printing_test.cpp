// "Печать отчета" through the real window, and the result rows a failed calculation leaves
// behind: keys typed into the fields, buttons clicked, the report read back from the PDF the
// preview printed and the rows read from how the result fields look.
#include <QAction>
#include <QFile>
#include <QProgressBar>
#include <QPushButton>
#include <set>

#include "inputs/input_set.h"
#include "report/printed_report.h"
#include "report/report.h"
#include "sheets/error_limit_sheet.h"
#include "sheets/operating_conditions_sheet.h"
#include "sheets/pressure_sheet.h"
#include "sheets/relative_error_sheet.h"
#include "sheets/result_rows.h"
#include "tests/app/window_fixture.h"
#include "tests/print/pdf_reading.h"

namespace gascalc::app::testing {
namespace {

using gascalc::testing::PdfPages;
using gascalc::testing::Squeezed;

class ReportPrintingTest : public WindowTest {
 protected:
  ReportPrintingTest() {
    QObject::connect(&window_.reportProgressBar(), &QProgressBar::valueChanged,
                     [this](int value) { progress_.push_back(value); });
  }

  FieldEdit& Widget(const EditField& field) {
    FieldEdit* edit = WidgetOfField(field);
    EXPECT_NE(edit, nullptr);
    return *edit;
  }
  // Brings the field's page to the front, selects the field's whole text and types `keys`.
  void TypeOver(const EditField& field, int page, const QString& keys) {
    ClickTab(window_.inputTabs(), page);
    FieldEdit& edit = Widget(field);
    QTest::mouseClick(&edit, Qt::LeftButton);
    QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(&edit, keys);
  }

  // The report the window's root would give for `inputSet` typed into a fresh start.
  static Report Expected(const std::string& inputSet) {
    SchemaRoot root;
    root.SetReporter([](const std::string&, const std::string&) {});
    root.Start();
    ApplyInputSet(ParseAndCheckInputSet(inputSet, root).entries, root);
    root.Calculate();
    return CollectReport("", root, {});
  }

  // Each result row's caption, value and "%" stand together in the printed pages.
  static void ExpectResultsPrinted(const std::string& pages, const Report& expected) {
    for (const auto* rows : {&expected.relative, &expected.limit}) {
      for (const ReportRow& row : *rows) {
        EXPECT_NE(pages.find(Squeezed(row.caption + DecimalComma(row.value) + "%")),
                  std::string::npos)
            << row.caption << " " << row.value;
      }
    }
  }

  std::string PrintedText() {
    std::string all;
    for (const std::string& page : PdfPages(printedPdf_.toStdString())) all += Squeezed(page);
    return all;
  }

  std::vector<int> progress_;
};

TEST_F(ReportPrintingTest, PrintsTheResultsOfTheInputsAtTheMomentOfPressing) {
  struct Case {
    const char* name;
    const char* keys;  // typed over the accuracy class, without "Расчет"
    bool byShortcut;
  };
  const Case cases[] = {{"button", "0.5", false}, {"Ctrl+P", "1.5", true}};
  const Report defaults = Expected("");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    progress_.clear();
    const int previews = previews_;
    TypeOver(root_.pressure().accuracyClass(), 0, QString::fromUtf8(c.keys));
    if (c.byShortcut) {
      QTest::keyClick(&Widget(root_.pressure().accuracyClass()), Qt::Key_P, Qt::ControlModifier);
    } else {
      QTest::mouseClick(&window_.printReportButton(), Qt::LeftButton);
    }
    ASSERT_EQ(previews_, previews + 1);

    const Report expected = Expected(std::string("pressure.accuracy_class = ") + c.keys + "\n");
    ASSERT_NE(expected.relative[0].value, defaults.relative[0].value);  // the test can tell
    const std::string printed = PrintedText();
    ExpectResultsPrinted(printed, expected);
    EXPECT_NE(printed.find(Squeezed(std::string("класс точности первичного преобразователя "
                                                "абсолютного давления") +
                                    DecimalComma(c.keys) + "%")),
              std::string::npos);
    // The window shows what the report shows: the calculation ran on pressing.
    EXPECT_EQ(root_.relativeError().row(1).text(), expected.relative[0].value);

    // The bar went up to full page by page and is empty again.
    ASSERT_FALSE(progress_.empty());
    EXPECT_EQ(*std::max_element(progress_.begin(), progress_.end()),
              window_.reportProgressBar().maximum());
    EXPECT_EQ(progress_.back(), 0);
    EXPECT_EQ(window_.reportProgressBar().value(), window_.reportProgressBar().minimum());
  }
  EXPECT_TRUE(reports_.empty());
}

TEST_F(ReportPrintingTest, AFailedCalculationIsPrintedAsIncompleteWithTheSavedFilesName) {
  const QString saved = files_.filePath(QStringLiteral("ГРП-7.txt"));
  ASSERT_TRUE(window_.files().SaveInputSet(saved));
  TypeOver(root_.pressure().gasPressure(), 0, QStringLiteral("0"));
  QTest::mouseClick(&window_.printReportButton(), Qt::LeftButton);
  ASSERT_EQ(previews_, 1);
  // The failure is shown in the window as on "Расчет", and printed.
  ASSERT_EQ(reports_.size(), 1U);
  const std::vector<std::string> pages = PdfPages(printedPdf_.toStdString());
  ASSERT_FALSE(pages.empty());
  const std::string first = Squeezed(pages.front());
  // The file by its name, without its folder.
  EXPECT_NE(first.find(Squeezed("ГРП-7.txt")), std::string::npos);
  EXPECT_EQ(first.find(Squeezed(saved.toStdString())), std::string::npos);
  EXPECT_NE(first.find("Результатынеполные"), std::string::npos);
  const std::string all = PrintedText();
  EXPECT_NE(all.find("Обнаружена"), std::string::npos);
  // The pressure channel's rows are not shown as results.
  EXPECT_NE(all.find(Squeezed(root_.relativeError().rows().caption(2) + kNotRecalculated)),
            std::string::npos);
}

// A failed "Расчет" keeps the texts of the rows it did not write but shows them grey and
// italic with a tooltip that says so; the next good one shows them as results again.
class StaleRowsTest : public ReportPrintingTest {
 protected:
  // The last box's lines after the evaluator's two (the row and the inputs it read, then the
  // failures after it), each on a line of its own after a line break.
  QString LastBoxFailure() const {
    if (reports_.empty()) return {};
    const QStringList lines = QString::fromStdString(reports_.back()).split("\r\n");
    EXPECT_GT(lines.size(), 2);
    if (lines.size() <= 2) return {};
    EXPECT_TRUE(lines[2].startsWith(QString::fromUtf8("Расчет "))) << lines[2].toStdString();
    return "\n" + lines.mid(2).join('\n');
  }
  // `failure`: what the stale rows' tooltips add, after "не пересчитано: ...".
  void ExpectRows(ResultRows& rows, const std::set<int>& stale, const std::string& page,
                  const QString& failure = {}) {
    for (int row = 1; row <= 7; ++row) {
      SCOPED_TRACE(page + " row " + std::to_string(row));
      FieldEdit& edit = Widget(rows.field(row));
      const bool isStale = stale.count(row) > 0;
      EXPECT_EQ(edit.font().italic(), isStale);
      EXPECT_EQ(edit.palette().color(QPalette::Text) == kStaleText, isStale);
      EXPECT_EQ(TipBeforeWorking(edit), isStale ? QString::fromUtf8(kNotRecalculated) + failure
                                                : QString::fromUtf8(rows.field(row).text()));
      EXPECT_EQ(edit.font().bold(), true);  // the result fields' own weight stays
    }
  }
};

TEST_F(StaleRowsTest, RowsNotWrittenByAFailedCalculationLookStaleUntilRecalculated) {
  struct Step {
    const EditField* field;
    int page;
    const char* keys;
    std::set<int> staleRelative;
    std::set<int> staleLimit;
  };
  const Step steps[] = {
      {&root_.pressure().gasPressure(), 0, "0", {1, 2, 6, 7}, {}},
      {&root_.pressure().gasPressure(), 0, "0.15", {}, {}},
      {&root_.operatingConditions().flowRange().minimum(), 3, "0", {}, {5, 6, 7}},
      {&root_.operatingConditions().flowRange().minimum(), 3, "70", {}, {}},
  };
  QTest::mouseClick(&window_.calculateButton(), Qt::LeftButton);
  ExpectRows(root_.relativeError().rows(), {}, "relative");
  for (const Step& step : steps) {
    SCOPED_TRACE(step.keys);
    std::vector<std::string> before;
    for (int row = 1; row <= 7; ++row) before.push_back(root_.errorLimit().row(row).text());
    for (int row = 1; row <= 7; ++row) before.push_back(root_.relativeError().row(row).text());
    TypeOver(*step.field, step.page, QString::fromUtf8(step.keys));
    const std::size_t boxes = reports_.size();
    QTest::mouseClick(&window_.calculateButton(), Qt::LeftButton);
    // The tooltip names the failed row and the inputs it read, as the box does.
    const QString failure = reports_.size() > boxes ? LastBoxFailure() : QString();
    ExpectRows(root_.relativeError().rows(), step.staleRelative, "relative", failure);
    ExpectRows(root_.errorLimit().rows(), step.staleLimit, "limit", failure);
    // A stale row keeps the text it had.
    for (int row : step.staleLimit) {
      EXPECT_EQ(root_.errorLimit().row(row).text(), before[static_cast<std::size_t>(row - 1)]);
    }
    for (int row : step.staleRelative) {
      EXPECT_EQ(root_.relativeError().row(row).text(), before[static_cast<std::size_t>(row + 6)]);
    }
  }
  // One box a press: the pressure channel's, and the error limit's, which lists the three
  // failures after the first (every step runs: the two that divide by the minimum flow and the
  // two combinations that read them).
  ASSERT_EQ(reports_.size(), 2U);
  EXPECT_EQ(reports_[1].find("Не вычислено также: "), reports_[1].find("\r\nНе вычислено") + 2);
}

// The error limit page's widgets are made when the page is first shown: rows that a failed
// calculation left stale before that look stale as soon as they appear.
TEST_F(StaleRowsTest, RowsShownFirstAfterAFailedCalculationLookStale) {
  root_.operatingConditions().pressureRange().minimum().UserEdit("0", 1);
  QTest::mouseClick(&window_.calculateButton(), Qt::LeftButton);
  ASSERT_TRUE(root_.errorLimit().row(1).stale());
  window_.resultTabs().SelectAsUser(1);
  ExpectRows(root_.errorLimit().rows(), {1, 2, 6, 7}, "limit", LastBoxFailure());
  // The box says what went wrong and names the inputs by page and caption; the row that read
  // the failed one lists no value for it.
  ASSERT_EQ(reports_.size(), 1U);
  const QStringList lines = QString::fromStdString(reports_[0]).split("\r\n");
  ASSERT_EQ(lines.size(), 4);
  EXPECT_EQ(lines[0], QString::fromUtf8("String-Debug: Ошибка вычисления в элементе MathParser"));
  EXPECT_TRUE(lines[2].startsWith(
      QString::fromUtf8("Расчет предела погрешности, строка 1: деление на ноль; «Давление газа» "
                        "→ класс точности первичного преобразователя абсолютного давления = "
                        "0.25 %, верхний предел измерений абсолютного давления = 0.63 МПа; "
                        "«Характеристики измеряемой среды» → Давление газа, Мин. = 0 МПа")))
      << lines[2].toStdString();
  EXPECT_EQ(lines[3], QString::fromUtf8("Не вычислено также: Расчет предела погрешности, строка "
                                        "2: не вычислено значение «строка 1» (ошибка в позиции "
                                        "4)"));
}

// The name on "Расчет выполнил" is remembered in the user's settings: a test puts back what
// was there.
class RememberedName {
 public:
  RememberedName() : saved_(RememberedPerformer()) {}
  ~RememberedName() { RememberPerformer(saved_); }
  RememberedName(const RememberedName&) = delete;
  RememberedName& operator=(const RememberedName&) = delete;

 private:
  QString saved_;
};

TEST_F(ReportPrintingTest, SaveReportPdfAsksTheHeaderRemembersTheNameAndWritesTheFileWhole) {
  const RememberedName keep;
  RememberPerformer(QStringLiteral("Петров П. П."));
  std::vector<ReportHeader> asked;
  ReportHeader answer{QStringLiteral("Котельная № 3"), QStringLiteral("Узел учета газа ГРУ-1"),
                      QStringLiteral("Иванов И. И.")};
  bool cancel = false;
  window_.dialogs().reportHeader = [&](ReportHeader& header, QWidget*) {
    asked.push_back(header);
    if (cancel) return false;
    header = answer;
    return true;
  };
  QString target = files_.filePath(QStringLiteral("отчет.pdf"));
  window_.dialogs().reportPdfFile = [&](QWidget*, const QString&) { return target; };

  // Ctrl+Shift+P: the header asked with the remembered name, then the file written.
  QTest::keyClick(&window_, Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
  ASSERT_EQ(asked.size(), 1U);
  EXPECT_EQ(asked[0].performedBy, QStringLiteral("Петров П. П."));
  EXPECT_TRUE(asked[0].object.isEmpty());
  ASSERT_TRUE(QFile::exists(target));
  std::string text;
  for (const std::string& page : PdfPages(target.toStdString())) text += Squeezed(page);
  EXPECT_NE(text.find(Squeezed("Объект Котельная № 3")), std::string::npos) << text;
  EXPECT_NE(text.find(Squeezed("Узел учета Узел учета газа ГРУ-1")), std::string::npos);
  EXPECT_NE(text.find(Squeezed("Расчет выполнил Иванов И. И.")), std::string::npos);
  EXPECT_EQ(previews_, 0);  // no print dialog
  // The texts stay with the inputs (and their input set); the name with the user.
  EXPECT_EQ(window_.root().reportObject().text(), "Котельная № 3");
  EXPECT_EQ(RememberedPerformer(), QStringLiteral("Иванов И. И."));

  // "Печать отчета" asks the same header, starting from what was given.
  answer.performedBy = QStringLiteral("Сидоров С. С.");
  QTest::mouseClick(&window_.printReportButton(), Qt::LeftButton);
  ASSERT_EQ(asked.size(), 2U);
  EXPECT_EQ(asked[1].object, QStringLiteral("Котельная № 3"));
  EXPECT_EQ(asked[1].performedBy, QStringLiteral("Иванов И. И."));
  EXPECT_NE(PrintedText().find(Squeezed("Расчет выполнил Сидоров С. С.")), std::string::npos);

  // Cancelled: nothing written; a file that cannot be written: the earlier one stays, the
  // reason is told.
  cancel = true;
  QFile::remove(target);
  window_.saveReportPdfAction().trigger();
  EXPECT_FALSE(QFile::exists(target));
  cancel = false;
  target = files_.filePath(QStringLiteral("нет такой папки/отчет.pdf"));
  fileMessages_.clear();
  window_.saveReportPdfAction().trigger();
  ASSERT_EQ(fileMessages_.size(), 1U);
  EXPECT_NE(fileMessages_[0].find("не сохранен"), std::string::npos) << fileMessages_[0];
}

}  // namespace
}  // namespace gascalc::app::testing
