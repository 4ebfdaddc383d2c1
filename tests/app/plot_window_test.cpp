// The plot window: opened from "График", drawn from sweeps of the inputs as they stand,
// redrawn when an input changes, exported as PNG, SVG and CSV; failures are listed, never boxed.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLineSeries>
#include <QtCharts/QScatterSeries>
#include <sstream>

#include "app/plot_window.h"
#include "inputs/csv_table.h"
#include "inputs/input_keys.h"
#include "sheets/relative_error_sheet.h"
#include "sheets/result_rows.h"
#include "tests/app/window_fixture.h"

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
  // The points of the solid curves (the limit line is dashed; the marks are scatter series).
  static int CurvePoints(const PlotWindow& plot) {
    int points = 0;
    for (QAbstractSeries* series : plot.chart().series()) {
      auto* line = qobject_cast<QLineSeries*>(series);
      if (line != nullptr && line->pen().style() == Qt::SolidLine) points += line->count();
    }
    return points;
  }
  static bool HasLimitLine(const PlotWindow& plot) {
    for (QAbstractSeries* series : plot.chart().series()) {
      auto* line = qobject_cast<QLineSeries*>(series);
      if (line != nullptr && line->pen().style() == Qt::DashLine) return true;
    }
    return false;
  }
  static int TickedRows(const PlotWindow& plot) {
    int ticked = 0;
    for (int row = 1; row <= kResultRowCount; ++row) ticked += plot.rowBox(row).isChecked();
    return ticked;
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

TEST_F(PlotWindowTest, ExportsPngSvgAndCsvThatReadBack) {
  PlotWindow& plot = Open();
  plot.pointsBox().setValue(21);
  Settle();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());

  const QString png = dir.filePath("plot.png");
  EXPECT_EQ(plot.ExportPng(png), QString());
  const QImage image(png);
  EXPECT_FALSE(image.isNull());
  EXPECT_EQ(image.size(), plot.chartView().size() * plot.chartView().devicePixelRatio());

  const QString svg = dir.filePath("plot.svg");
  EXPECT_EQ(plot.ExportSvg(svg), QString());
  QSvgRenderer renderer(svg);
  EXPECT_TRUE(renderer.isValid());
  EXPECT_FALSE(renderer.viewBox().isEmpty());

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
    EXPECT_EQ(std::vector<std::string>(record.begin() + 3, record.end()), point.relative);
  }
  EXPECT_EQ(reader.Next(record), CsvReader::Result::End);

  // A folder that does not exist: the reason is returned and shown, nothing else happens.
  const QString problem = plot.ExportCsv(dir.filePath("missing/plot.csv"));
  EXPECT_FALSE(problem.isEmpty());
  EXPECT_TRUE(plot.statusLabel().text().contains(problem));
  EXPECT_TRUE(reports_.empty());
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

}  // namespace
}  // namespace gascalc::app::testing
