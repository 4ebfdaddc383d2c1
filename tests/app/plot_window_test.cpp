// The plot window: opened from "График", drawn from sweeps of the inputs as they stand,
// redrawn when an input changes, exported as PNG, PDF, SVG and CSV; failures are listed, never
// boxed.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QScreen>
#include <QSpinBox>
#if GASCALC_WITH_SVG
#include <QSvgRenderer>
#endif
#include <QTemporaryDir>
#include <QToolTip>
#include <algorithm>
#include <sstream>

#include "app/plot_window.h"
#include "app/sweep_chart_view.h"
#include "inputs/csv_table.h"
#include "inputs/input_keys.h"
#include "print/sweep_chart.h"
#include "report/plausibility.h"
#include "report/printed_report.h"
#include "sheets/relative_error_sheet.h"
#include "sheets/result_rows.h"
#include "tests/app/window_fixture.h"
#include "tests/print/pdf_reading.h"
#include "values/conversions.h"

namespace gascalc::app::testing {
namespace {

class PlotWindowTest : public WindowTest {
 protected:
  PlotWindow& Open() {
    window_.menuItems()[static_cast<std::size_t>(kMenuPlotItem)]->trigger();
    Settle();
    return window_.plotWindow();
  }
  // Lets the window's deferred recompute run.
  static void Settle() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  }
  void TypeOver(std::string_view key, const QString& keys) {
    FieldEdit* edit = WidgetOfField(FindFieldKey(key)->field(root_));
    ASSERT_NE(edit, nullptr);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, keys);
    Settle();
  }
  static void TypeRange(PlotWindow& plot, const QString& from, const QString& to) {
    for (auto [edit, text] : {std::pair{&plot.fromEdit(), from}, std::pair{&plot.toEdit(), to}}) {
      edit->selectAll();
      QTest::keyClicks(edit, text);
    }
    Settle();
  }
  // What the chart drew as the window shows it: painted again first.
  static const print::ChartGeometry& Drawn(const PlotWindow& plot) {
    plot.chartView().grab();
    return plot.chartView().geometry();
  }
  // The points the curves join, gaps left out.
  static int CurvePoints(const PlotWindow& plot) {
    return static_cast<int>(Drawn(plot).DrawnPoints());
  }
  static bool HasLimitLine(const PlotWindow& plot) { return Drawn(plot).limit.has_value(); }
  static int TickedRows(const PlotWindow& plot) {
    int ticked = 0;
    for (int row = 1; row <= kResultRowCount; ++row) ticked += plot.rowBox(row).isChecked();
    return ticked;
  }
  QString ShownRelativeCaption(int row) {
    return QString::fromStdString(root_.relativeError().rows().caption(row)).trimmed();
  }
  QStringList ShownRelativeRows() {
    QStringList rows;
    for (int row = 1; row <= kResultRowCount; ++row) {
      rows << QString::fromStdString(root_.relativeError().rows().field(row).text());
    }
    return rows;
  }
};

TEST_F(PlotWindowTest, GraphItemOpensAnOwnedResizableWindowThatHidesAndShowsAgain) {
  PlotWindow& plot = Open();
  EXPECT_TRUE(plot.isVisible());
  EXPECT_TRUE(plot.isWindow());
  EXPECT_EQ(plot.parentWidget(), &window_);
  EXPECT_EQ(plot.windowTitle(), QString::fromUtf8("Погрешность в рабочем диапазоне"));
  EXPECT_TRUE(plot.windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_NE(plot.minimumSize(), plot.maximumSize());
  // Opened inside the free area of its screen (offscreen: 800 by 800), title bar included,
  // unless the window cannot be made that small.
  const QRect room = window_.screen()->availableGeometry();
  EXPECT_GE(plot.geometry().top(), room.top());
  EXPECT_GE(plot.geometry().left(), room.left());
  const QSize least = plot.minimumSizeHint();
  EXPECT_LE(plot.width(), std::max(room.width(), least.width()));
  EXPECT_LE(plot.height(), std::max(room.height(), least.height()));
  EXPECT_LT(plot.width(), 920);  // narrower than it is made, for the 800 wide screen

  // By default: the design flow over the operating range, 201 points, volume at working and at
  // standard conditions ticked.
  EXPECT_EQ(plot.variableBox().currentText(), QString::fromUtf8("Расход газа, м3/час"));
  EXPECT_EQ(plot.fromEdit().text(), "70");
  EXPECT_EQ(plot.toEdit().text(), "350");
  EXPECT_EQ(plot.sweep().points.size(), 201U);
  EXPECT_TRUE(plot.rowBox(5).isChecked());
  EXPECT_TRUE(plot.rowBox(6).isChecked());
  EXPECT_EQ(TickedRows(plot), 2);
  EXPECT_EQ(CurvePoints(plot), 2 * 201);
  EXPECT_TRUE(plot.failureList().isHidden());

  plot.close();
  EXPECT_FALSE(plot.isVisible());
  EXPECT_EQ(&Open(), &plot);
  EXPECT_TRUE(plot.isVisible());
  EXPECT_TRUE(reports_.empty());
}

TEST_F(PlotWindowTest, DrawsTheAskedNumberOfPointsForEachVariableAndTickedRow) {
  PlotWindow& plot = Open();
  struct Case {
    int variable;
    const char* from;
    const char* to;
    int points;
    int ticked;  // rows 1..ticked
  } cases[] = {{0, "70", "350", 51, 1}, {1, "0.1", "0.6", 11, 7}, {2, "-10", "10", 2, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.variable);
    plot.variableBox().setCurrentIndex(c.variable);
    plot.pointsBox().setValue(c.points);
    for (int row = 1; row <= kResultRowCount; ++row) plot.rowBox(row).setChecked(row <= c.ticked);
    Settle();
    EXPECT_EQ(plot.fromEdit().text(), c.from);  // the operating range of the variable
    EXPECT_EQ(plot.toEdit().text(), c.to);
    ASSERT_EQ(plot.sweep().points.size(), static_cast<std::size_t>(c.points));
    EXPECT_EQ(CurvePoints(plot), c.ticked * c.points);
    // The tooltip names the point's value and each ticked row as the page shows it.
    const QString tip = plot.PointDescription(0);
    EXPECT_TRUE(tip.startsWith(plot.variableBox().currentText() + ": " + c.from))
        << tip.toStdString();
    EXPECT_EQ(tip.count('\n'), c.ticked);
    EXPECT_TRUE(tip.contains(QString::fromStdString(plot.sweep().points[0].relative[0])));
  }
}

TEST_F(PlotWindowTest, AnInputChangeRedrawsItWhileTheResultPagesWaitForCalculate) {
  PlotWindow& plot = Open();
  plot.variableBox().setCurrentIndex(1);  // gas pressure
  Settle();
  const QStringList pagesBefore = ShownRelativeRows();
  const int redraws = plot.redrawCount();
  const std::vector<std::string> rowOneBefore = plot.sweep().points.back().relative;

  TypeOver("pressure.upper_limit", "2.5");
  EXPECT_GT(plot.redrawCount(), redraws);
  EXPECT_NE(plot.sweep().points.back().relative, rowOneBefore);
  EXPECT_EQ(ShownRelativeRows(), pagesBefore);

  // The range follows the conditions page until the user types one.
  TypeOver("conditions.pressure_max", "1.2");
  EXPECT_EQ(plot.toEdit().text(), "1.2");
  EXPECT_EQ(plot.sweep().points.back().typed, "1.2");
  TypeRange(plot, "0.2", "0.4");
  EXPECT_EQ(plot.sweep().points.back().typed, "0.4");
  TypeOver("conditions.pressure_max", "1.5");
  EXPECT_EQ(plot.toEdit().text(), "0.4");

  // A range that is no number keeps the last plot and says why, without a box.
  const int drawn = plot.redrawCount();
  TypeRange(plot, "-", "0.4");
  EXPECT_EQ(plot.redrawCount(), drawn);
  EXPECT_FALSE(plot.statusLabel().text().isEmpty());
  EXPECT_EQ(plot.fromEdit().text(), "-");

  // A hidden window waits, and catches up when shown.
  plot.close();
  const int hiddenDraws = plot.redrawCount();
  TypeOver("pressure.upper_limit", "4");
  EXPECT_EQ(plot.redrawCount(), hiddenDraws);
  TypeRange(Open(), "0.1", "0.4");
  EXPECT_GT(plot.redrawCount(), hiddenDraws);
  EXPECT_TRUE(reports_.empty());
}

TEST_F(PlotWindowTest, FailedPointsAreGapsListedInTheWindow) {
  PlotWindow& plot = Open();
  plot.variableBox().setCurrentIndex(1);
  plot.pointsBox().setValue(7);
  TypeRange(plot, "0", "0.6");
  ASSERT_EQ(plot.sweep().points.size(), 7U);
  EXPECT_EQ(CurvePoints(plot), 2 * 6);
  ASSERT_FALSE(plot.failureList().isHidden());
  ASSERT_EQ(plot.failureList().count(), 1);
  EXPECT_TRUE(plot.failureList().item(0)->text().startsWith(
      QString::fromUtf8("при 0 МПа: Ошибка вычисления в элементе MathParser; Обнаружена в "
                        "позиции 12")));
  EXPECT_TRUE(HasLimitLine(plot));

  // A minimum pressure of 0 fails the error limit page: the curve stays whole (the relative
  // error page before it is calculated), and the limit line has no value to stand at.
  TypeOver("conditions.pressure_min", "0");
  TypeRange(plot, "0.1", "0.6");
  EXPECT_EQ(CurvePoints(plot), 2 * 7);
  EXPECT_TRUE(plot.failureList().isHidden());
  EXPECT_FALSE(HasLimitLine(plot));
  EXPECT_TRUE(reports_.empty());  // the main window's box never showed
}

// Hovering over a curve shows the point's value and rows; the x axis ticks at round numbers.
TEST_F(PlotWindowTest, APointsTooltipNamesItAndTheAxisTicksAreRound) {
  PlotWindow& plot = Open();
  plot.variableBox().setCurrentIndex(1);  // the gas pressure
  plot.pointsBox().setValue(6);
  TypeRange(plot, "0.1", "0.6");
  const print::ChartGeometry& drawn = Drawn(plot);
  ASSERT_EQ(drawn.curves.size(), 2U);
  // A little right of the point at 0.3, on the chart as the window shows it.
  const QPointF at = drawn.ToDevice(QPointF(0.31, TextToReal(plot.sweep().points[2].relative[5])));
  QHelpEvent pointed(QEvent::ToolTip, at.toPoint(), plot.chartView().mapToGlobal(at.toPoint()));
  QApplication::sendEvent(&plot.chartView(), &pointed);
  const QString tip = QToolTip::text();
  EXPECT_TRUE(tip.contains("0.3")) << tip.toStdString();
  EXPECT_TRUE(tip.contains(QString::fromStdString(plot.sweep().points[2].relative[5])))
      << tip.toStdString();
  // Outside the plot's frame nothing is pointed at.
  EXPECT_FALSE(drawn.PointNear(drawn.plot.topLeft() - QPointF(3, 3)).has_value());

  // Ticks at every 0.1 from 0.1 to 0.6; the marked value of the input page on each curve.
  ASSERT_EQ(drawn.xTicks.size(), 6U);
  for (std::size_t i = 0; i < drawn.xTicks.size(); ++i) {
    EXPECT_NEAR(drawn.xTicks[i], 0.1 * static_cast<double>(i + 1), 1e-12);
  }
  for (const print::ChartGeometry::Curve& curve : drawn.curves) {
    ASSERT_TRUE(curve.current.has_value());
    EXPECT_EQ(curve.current->x(), TextToReal(plot.sweep().current.typed));
  }
}

// A range end that is no finite number keeps the plot drawn last and says why.
TEST_F(PlotWindowTest, ARangeWithoutFiniteEndsKeepsTheLastPlot) {
  PlotWindow& plot = Open();
  plot.pointsBox().setValue(5);
  TypeRange(plot, "0.1", "0.6");
  ASSERT_EQ(plot.sweep().points.size(), 5U);
  for (const char* to : {"1e999", "x"}) {
    TypeRange(plot, "0.1", QString::fromUtf8(to));
    EXPECT_EQ(plot.sweep().points.size(), 5U) << to;
    EXPECT_DOUBLE_EQ(plot.sweep().points.back().value, 0.6) << to;
    EXPECT_TRUE(plot.statusLabel().text().startsWith(QString::fromUtf8("Границы диапазона"))) << to;
  }
}

// The conclusion page's permitted error is a second line, labelled, and the window names the
// parts of the range where the standard volume's error exceeds it; typing it redraws.
TEST_F(PlotWindowTest, DrawsThePermittedErrorAndNamesTheRangesThatFail) {
  PlotWindow& plot = Open();
  const auto permittedLine = [&plot] { return Drawn(plot).permitted; };
  const auto labelled = [&plot](const QString& text) {
    for (QLabel* label : plot.findChildren<QLabel*>()) {
      if (label->text().contains(text)) return label->text();
    }
    return QString();
  };
  EXPECT_FALSE(permittedLine().has_value());
  plot.variableBox().setCurrentIndex(0);
  plot.pointsBox().setValue(10);
  TypeRange(plot, "10", "100");  // 10, 20, ... 100: below the meter's 40 the error doubles
  ClickTab(window_.resultTabs(), 2);
  TypeOver("assessment.permitted_error",
           QString::fromStdString(plot.sweep().points[3].relative[5]));  // at 40
  ASSERT_TRUE(permittedLine().has_value());
  EXPECT_EQ(*permittedLine(), TextToReal(plot.sweep().points[3].relative[5]));
  EXPECT_FALSE(labelled(QString::fromUtf8("Допускаемая погрешность")).isEmpty());
  EXPECT_TRUE(labelled(QString::fromUtf8("Допускаемая погрешность"))
                  .contains(QString::fromUtf8("не соответствует при расходе от 10 до 30 м3/час")));
}

TEST_F(PlotWindowTest, ExportsPngSvgAndCsvThatReadBack) {
  PlotWindow& plot = Open();
  plot.pointsBox().setValue(21);
  Settle();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());

  const QString png = dir.filePath("plot.png");
  EXPECT_EQ(plot.ExportPng(png), QString());
  const QImage image(png);
  ASSERT_FALSE(image.isNull());
  // A document of 240 by 180 mm at 150 dots an inch, the ticked rows' curves in their colours.
  EXPECT_EQ(image.size(), QSize(1417, 1062));
  const auto hasColour = [&image](const QColor& colour) {
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        if (image.pixelColor(x, y) == colour) return true;
      }
    }
    return false;
  };
  EXPECT_TRUE(hasColour(print::SweepRowColour(5)));
  EXPECT_TRUE(hasColour(print::SweepRowColour(6)));
  EXPECT_FALSE(hasColour(print::SweepRowColour(1)));  // not ticked

#if GASCALC_WITH_SVG
  // The SVG keeps its texts: the title, both axis titles and the legend.
  const QString svg = dir.filePath("plot.svg");
  EXPECT_EQ(plot.ExportSvg(svg), QString());
  QSvgRenderer renderer(svg);
  EXPECT_TRUE(renderer.isValid());
  EXPECT_FALSE(renderer.viewBox().isEmpty());
  QFile svgFile(svg);
  ASSERT_TRUE(svgFile.open(QIODevice::ReadOnly));
  const QString svgText = QString::fromUtf8(svgFile.readAll());
  for (const QString& text :
       {QString::fromUtf8("Погрешность в рабочем диапазоне — Расход газа, м3/час"),
        QString::fromUtf8("Относительная погрешность, %"), ShownRelativeCaption(5),
        ShownRelativeCaption(6)}) {
    EXPECT_TRUE(svgText.contains(text.toHtmlEscaped())) << text.toStdString();
  }
  EXPECT_FALSE(svgText.contains(ShownRelativeCaption(1).toHtmlEscaped()));
  // A document writes its numbers with the decimal comma: the percent axis's ticks.
  const QRegularExpression tick(QStringLiteral(">\\s*-?\\d+([.,])\\d+\\s*<"));
  int commas = 0;
  for (auto match = tick.globalMatch(svgText); match.hasNext();) {
    const QRegularExpressionMatch label = match.next();
    EXPECT_EQ(label.captured(1), QStringLiteral(",")) << label.captured(0).toStdString();
    ++commas;
  }
  EXPECT_GT(commas, 0);
#endif

  // The Russian spreadsheet's CSV: ";", decimal commas, captions as the header.
  const QString sheet = dir.filePath("sheet.csv");
  EXPECT_EQ(plot.ExportSpreadsheetCsv(sheet), QString());
  QFile sheetFile(sheet);
  ASSERT_TRUE(sheetFile.open(QIODevice::ReadOnly));
  QByteArray sheetBytes = sheetFile.readAll();
  ASSERT_TRUE(sheetBytes.startsWith("\xEF\xBB\xBF"));
  std::istringstream sheetText(sheetBytes.mid(3).toStdString());
  CsvReader sheetReader(sheetText, ';');
  std::vector<std::string> cells;
  ASSERT_EQ(sheetReader.Next(cells), CsvReader::Result::Record);
  ASSERT_EQ(cells.size(), 11U);
  EXPECT_EQ(cells[0], "Расход газа, м3/час");
  EXPECT_EQ(QString::fromStdString(cells[3 + 4]), ShownRelativeCaption(5) + ", %");
  EXPECT_EQ(cells[10], kWarningsTitle);
  for (const SweepPoint& point : plot.sweep().points) {
    ASSERT_EQ(sheetReader.Next(cells), CsvReader::Result::Record);
    EXPECT_EQ(cells[0], DecimalComma(point.typed));
    EXPECT_EQ(cells[1], "выполнен");
    for (std::size_t row = 0; row < point.relative.size(); ++row) {
      std::string shown = point.relative[row];
      std::replace(shown.begin(), shown.end(), '.', ',');
      EXPECT_EQ(cells[3 + row], shown);
    }
  }
  EXPECT_EQ(sheetReader.Next(cells), CsvReader::Result::End);

  const QString csv = dir.filePath("plot.csv");
  EXPECT_EQ(plot.ExportCsv(csv), QString());
  QFile file(csv);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  std::istringstream text(file.readAll().toStdString());
  CsvReader reader(text);
  std::vector<std::string> record;
  ASSERT_EQ(reader.Next(record), CsvReader::Result::Record);
  EXPECT_EQ(record.front(), "flow.design_flow");
  for (const SweepPoint& point : plot.sweep().points) {
    ASSERT_EQ(reader.Next(record), CsvReader::Result::Record);
    EXPECT_EQ(record[0], point.typed);
    // The value, status, reason, the seven rows, the warnings.
    ASSERT_EQ(record.size(), 11U);
    EXPECT_EQ(std::vector<std::string>(record.begin() + 3, record.begin() + 10), point.relative);
  }
  EXPECT_EQ(reader.Next(record), CsvReader::Result::End);

  // A folder that does not exist: the reason is returned and shown, nothing else happens.
  const QString problem = plot.ExportCsv(dir.filePath("missing/plot.csv"));
  EXPECT_EQ(problem, QString::fromUtf8("нет такого файла или каталога"));
  EXPECT_TRUE(plot.statusLabel().text().contains(problem));
  EXPECT_TRUE(reports_.empty());
}

// The PDF export draws the same document as vectors: its texts are text, on one page.
TEST_F(PlotWindowTest, ExportsTheDocumentAsAVectorPdf) {
  PlotWindow& plot = Open();
  plot.pointsBox().setValue(21);
  Settle();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString pdf = dir.filePath("plot.pdf");
  EXPECT_EQ(plot.ExportPdf(pdf), QString());
  const std::vector<std::string> pages = gascalc::testing::PdfPages(pdf.toStdString());
  ASSERT_EQ(pages.size(), 1U);
  const std::string page = gascalc::testing::Squeezed(pages[0]);
  for (const QString& text :
       {QString::fromUtf8("Погрешность в рабочем диапазоне — Расход газа, м3/час"),
        QString::fromUtf8("Относительная погрешность, %"), ShownRelativeCaption(5),
        ShownRelativeCaption(6)}) {
    EXPECT_NE(page.find(gascalc::testing::Squeezed(text.toStdString())), std::string::npos)
        << text.toStdString();
  }
}

TEST_F(PlotWindowTest, FollowsTheFreshRootOfALoadedInputSetAndGoesBeforeIt) {
  PlotWindow& plot = Open();
  const QString path = files_.filePath(QStringLiteral("plot.gascalc"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("flow.design_flow = 120\n");
  file.close();
  ASSERT_TRUE(window_.files().LoadInputSet(path));
  Settle();
  EXPECT_EQ(plot.sweep().current.typed, "120");
  // Typing into the loaded root's fields redraws the plot; the first root is left alone.
  const int redraws = plot.redrawCount();
  FieldEdit* edit = WidgetOfField(FindFieldKey("flow.design_flow")->field(window_.root()));
  ASSERT_NE(edit, nullptr);
  QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(edit, QStringLiteral("90"));
  Settle();
  EXPECT_GT(plot.redrawCount(), redraws);
  EXPECT_EQ(plot.sweep().current.typed, "90");
  // The window's own root dies with the window: the plot window, which follows it, goes
  // first (a sanitizer build reads freed memory otherwise).
}

TEST_F(PlotWindowTest, AReportMadeWhileThePlotIsOpenEndsWithThePlotAsVectors) {
  const QString target = files_.filePath(QStringLiteral("with-plot.pdf"));
  window_.dialogs().reportPdfFile = [&target](QWidget*, const QString&) { return target; };
  ASSERT_TRUE(window_.SaveReportPdf());
  const std::vector<std::string> without = gascalc::testing::PdfPages(target.toStdString());

  PlotWindow& plot = Open();
  ASSERT_TRUE(plot.isVisible());
  ASSERT_TRUE(window_.SaveReportPdf());
  const std::vector<std::string> with = gascalc::testing::PdfPages(target.toStdString());
  ASSERT_EQ(with.size(), without.size() + 1);
  // The last page holds the chart's texts as text (drawn, not a picture of them): the axis
  // titles, and is numbered with the rest.
  const std::string last = gascalc::testing::Squeezed(with.back());
  EXPECT_NE(last.find(gascalc::testing::Squeezed("Относительная погрешность, %")),
            std::string::npos)
      << with.back();
  EXPECT_NE(last.find(gascalc::testing::Squeezed(AxisTitleOf(plot.sweep().request.variable))),
            std::string::npos);
  // Its title, and each drawn row named as the window's row boxes name it.
  EXPECT_EQ(last.find(gascalc::testing::Squeezed(kPlotWindowCaption)), 0U) << with.back();
  for (int row = 1; row <= kResultRowCount; ++row) {
    EXPECT_EQ(last.find(gascalc::testing::Squeezed(plot.rowBox(row).text().toStdString())) !=
                  std::string::npos,
              plot.rowBox(row).isChecked())
        << row;
  }
  EXPECT_NE(last.find("стр." + std::to_string(with.size()) + "из" + std::to_string(with.size())),
            std::string::npos);

  plot.close();
  Settle();
  ASSERT_TRUE(window_.SaveReportPdf());
  EXPECT_EQ(gascalc::testing::PdfPages(target.toStdString()).size(), without.size());
}

}  // namespace
}  // namespace gascalc::app::testing
