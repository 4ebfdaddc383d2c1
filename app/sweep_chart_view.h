// The plot window's chart: a plain widget that paints a sweep with the documents' own chart
// painter (without the title and legend, which the window shows in its controls), and shows a
// point's values in a tooltip when the pointer is over the plot.
#pragma once

#include <QWidget>
#include <functional>
#include <vector>

#include "print/sweep_chart.h"
#include "report/sweep.h"

namespace gascalc::app {

class SweepChartView : public QWidget {
 public:
  // What the tooltip says of the sweep's point at an index.
  using Describer = std::function<QString(std::size_t index)>;

  SweepChartView(Describer describe, QWidget* parent);

  // Draws `sweep` (kept by the caller, alive until the next Show) with the rows given.
  void Show(const Sweep* sweep, std::vector<int> rows);
  // Where the last paint put what it drew; empty before the first.
  const print::ChartGeometry& geometry() const { return geometry_; }

  QSize minimumSizeHint() const override { return {320, 240}; }
  QSize sizeHint() const override { return {760, 460}; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  // The tooltip of the point nearest to the pointer along the axis.
  bool event(QEvent* event) override;

 private:
  void Paint(QPainter& painter);

  Describer describe_;
  const Sweep* sweep_ = nullptr;
  print::ChartOptions options_;
  print::ChartGeometry geometry_;
};

}  // namespace gascalc::app
