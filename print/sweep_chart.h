// The chart of a sweep as a document draws it: a title, the ticked rows of the relative error
// page as curves in their colours (gaps where a point failed, the inputs' own value marked),
// axes with round ticks and their titles, the error limit at Tmin, Pmin and the permitted
// error as lines, and a legend naming each. Painted with the toolkit's painter on any device:
// a PDF page (vectors), an SVG, an image, a widget. The plot window draws its chart with it
// (without the title and legend, which the window shows in its own controls), and so are its
// exports and the printed report's last page: one drawing of the chart, everywhere.
#pragma once

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "print/report_pages.h"
#include "report/sweep.h"

class QPainter;

namespace gascalc::print {

// The colour of each relative error row's curve (1..7), the limit's and the permitted error's.
QColor SweepRowColour(int row);
inline const QColor kLimitColour(200, 0, 0);
inline const QColor kPermittedColour(120, 0, 120);

// The rows a chart shows unless told otherwise: the volume at working and at standard
// conditions.
inline const std::vector<int> kDefaultChartRows = {5, 6};

// Round ticks for an axis over [low, high]: multiples of a step of 1, 2 or 5 times a power of
// ten, at most `most` intervals apart over the span; the first at or below `low`, the last at
// or above `high`. One tick for an empty or non-finite span.
std::vector<double> NiceTicks(double low, double high, int most = 8);
// The step NiceTicks uses.
double NiceStep(double span, int most = 8);

struct ChartOptions {
  QString title;                              // none drawn when empty
  std::vector<int> rows = kDefaultChartRows;  // the relative error rows drawn, 1..7
  bool decimalComma = false;                  // numbers as a Russian document writes them
  bool legend = true;  // the window names the curves and lines beside the chart instead
};

// Where a painted chart put what it drew, in the painter's coordinates and in the values'
// own: for pointing at a point, and for checking what was drawn.
struct ChartGeometry {
  QRectF plot;  // the frame the curves are drawn in
  double xLow = 0, xHigh = 1, yLow = 0, yHigh = 1;
  std::vector<double> xTicks;  // the labelled ticks, in the variable's values
  std::vector<double> yTicks;
  struct Curve {
    int row = 0;
    // Runs of points between gaps (a failed point, a row without a number): the indexes of
    // the sweep's points and their values.
    std::vector<std::vector<std::pair<std::size_t, QPointF>>> runs;
    std::optional<QPointF> current;  // the inputs' own value, marked
  };
  std::vector<Curve> curves;
  std::optional<double> limit;      // the error limit's line, when drawn
  std::optional<double> permitted;  // the permitted error's line, when drawn

  QPointF ToDevice(const QPointF& value) const;
  // How many points the curves join: each curve's points, gaps left out.
  std::size_t DrawnPoints() const;
  // The sweep's point drawn nearest to `at` along the variable's axis, for a place inside
  // the plot's frame; none outside it or when nothing is drawn.
  std::optional<std::size_t> PointNear(const QPointF& at) const;
};

ChartGeometry PaintSweepChart(QPainter& painter, const QRectF& area, const Sweep& sweep,
                              const ChartOptions& options);

// The chart as the printed report's last page.
AddedPage SweepChartPage(Sweep sweep, ChartOptions options);

}  // namespace gascalc::print
