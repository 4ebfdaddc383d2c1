// The chart of a sweep as a document draws it: a title, the ticked rows of the relative error
// page as curves in their colours (gaps where a point failed, the inputs' own value marked),
// axes with round ticks and their titles, the error limit at Tmin, Pmin and the permitted
// error as lines, and a legend naming each. Painted with the toolkit's painter on any device:
// a PDF page (vectors), an SVG, an image. The plot window's exports and the printed report's
// last page are drawn by it; the window's own chart follows the same colours and ticks.
#pragma once

#include <QColor>
#include <QString>
#include <vector>

#include "print/report_pages.h"
#include "report/sweep.h"

class QPainter;
class QRectF;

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
  QString title;
  std::vector<int> rows = kDefaultChartRows;  // the relative error rows drawn, 1..7
  bool decimalComma = false;                  // numbers as a Russian document writes them
};

void PaintSweepChart(QPainter& painter, const QRectF& area, const Sweep& sweep,
                     const ChartOptions& options);

// The chart as the printed report's last page.
AddedPage SweepChartPage(Sweep sweep, ChartOptions options);

}  // namespace gascalc::print
