/*
 * Paints a sweep's chart and answers tooltip events for it. Show keeps the sweep pointer and the
 * rows and schedules a repaint. Paint fills the widget white and keeps the geometry the chart
 * painter returns. The tooltip handler asks that geometry for the point near the pointer and asks
 * the describer for its text.
 */
#include "app/sweep_chart_view.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>
#include <utility>

namespace gascalc::app {
namespace {

// Room around the chart inside the widget.
constexpr int kMargin = 6;

}  // namespace

SweepChartView::SweepChartView(Describer describe, QWidget* parent)
    : QWidget(parent), describe_(std::move(describe)) {
  setObjectName(QStringLiteral("PlotChart"));
  // Paint fills the whole widget white before drawing, so Qt need not erase the background first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  options_.legend = false;
}

void SweepChartView::Show(const Sweep* sweep, std::vector<int> rows) {
  sweep_ = sweep;
  options_.rows = std::move(rows);
  update();
}

void SweepChartView::Paint(QPainter& painter) {
  painter.fillRect(QRect(0, 0, width(), height()), Qt::white);
  if (sweep_ == nullptr || sweep_->points.empty()) {
    // Cleared geometry makes PointNear find nothing, so no tooltip describes a point from an
    // earlier sweep.
    geometry_ = {};
    return;
  }
  geometry_ = print::PaintSweepChart(
      painter, QRectF(kMargin, kMargin, width() - 2 * kMargin, height() - 2 * kMargin), *sweep_,
      options_);
}

void SweepChartView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  Paint(painter);
}

bool SweepChartView::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    const auto* help = static_cast<QHelpEvent*>(event);
    const std::optional<std::size_t> point = geometry_.PointNear(help->pos());
    if (point && describe_) {
      QToolTip::showText(help->globalPos(), describe_(*point), this);
    } else {
      QToolTip::hideText();
      event->ignore();
    }
    // Both branches return true, so QWidget's own tooltip handling never runs for this widget.
    return true;
  }
  return QWidget::event(event);
}

}  // namespace gascalc::app
