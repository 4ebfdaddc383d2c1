/*
 * Draws a sweep's relative errors as a line chart with a painter. Each chosen result row becomes a
 * curve over the swept value, broken into runs wherever a point failed or holds no number.
 * Horizontal lines mark the limit and the permitted error, and a ring marks the value typed on the
 * input page. PaintSweepChart measures the title and the legend first, picks tick steps with
 * NiceStep and NiceTicks, gives the plot the remaining room, then paints the grid, the curves and
 * the legend. The ChartGeometry it returns lets ToDevice and PointNear map values and a cursor
 * back to sweep points after painting.
 */
#include "print/sweep_chart.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>
#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "print/utf8.h"
#include "report/printed_report.h"
#include "report/report.h"
#include "sheets/result_rows.h"
#include "values/conversions.h"

namespace gascalc::print {
namespace {

// Indexed by row minus one; SweepRowColour gives black for any row outside 1..kResultRowCount.
const QColor kRowColours[kResultRowCount] = {
    QColor(31, 119, 180), QColor(255, 127, 14), QColor(44, 160, 44), QColor(148, 103, 189),
    QColor(0, 0, 160),    QColor(0, 140, 70),   QColor(140, 86, 75)};
const QColor kGridColour(220, 220, 220);

// A row text as a number; nothing for a text that is no complete number (a row never written).
std::optional<double> Shown(const std::string& text) {
  // The check runs on the lower-cased text, while the conversion takes the text as written.
  if (!IsCompleteNumber(LowerAscii(text))) return std::nullopt;
  return TextToReal(text);
}

// A tick's label: as many decimals as the step needs, no more.
QString TickLabel(double value, double step, bool decimalComma) {
  // Decimals follow the step's leading digit: step 0.5 gives log10 -0.30, floor -1, so 1 decimal;
  // step 0.01 gives 2 (the 1e-9 keeps log10's -2 from flooring to -3); step 20 gives -1, clamped
  // to 0.
  const int decimals = std::clamp(static_cast<int>(-std::floor(std::log10(step) + 1e-9)), 0, 12);
  // -0 would read "-0".
  QString text = QString::number(std::abs(value) < step / 2 ? 0.0 : value, 'f', decimals);
  if (decimalComma) text.replace(QLatin1Char('.'), QLatin1Char(','));
  return text;
}

QFont ChartFont(double points, bool bold = false) {
  // The style hint lets the font matcher fall back to some sans-serif face when this family is
  // missing.
  QFont font(QStringLiteral("Liberation Sans"));
  font.setStyleHint(QFont::SansSerif);
  font.setPointSizeF(points);
  font.setBold(bold);
  return font;
}

// A line of the legend: a stroke of the pen, then the text, wrapped; returns its height.
double LegendLine(QPainter& painter, double left, double top, double width, const QPen& pen,
                  const QString& text, double mm) {
  // The text starts 12 mm in, leaving room for the 9 mm stroke; 40 mm caps how tall one wrapped
  // entry may grow.
  const QRectF textArea(left + 12 * mm, top, width - 12 * mm, 40 * mm);
  QRectF used;
  painter.setPen(Qt::black);
  painter.drawText(textArea, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text, &used);
  if (pen.style() != Qt::NoPen) {
    painter.setPen(pen);
    // The stroke sits at 0.65 of the ascent below the top, near the middle of the first text line.
    const double y = top + QFontMetricsF(painter.font(), painter.device()).ascent() * 0.65;
    painter.drawLine(QPointF(left, y), QPointF(left + 9 * mm, y));
  }
  // The same height rule as the legend's measurement in PaintSweepChart; the two must stay in step
  // or the legend overruns its room.
  return std::max(used.height(), 3.5 * mm) + 1.2 * mm;
}

}  // namespace

QColor SweepRowColour(int row) {
  return row >= 1 && row <= kResultRowCount ? kRowColours[row - 1] : QColor(Qt::black);
}

// Picks 1, 2, 5 or 10 times a power of ten. Example: span 7 with most 8 gives rough 0.875 and
// power 0.1; 0.1, 0.2 and 0.5 are too small, so the step is 1. A span that is zero, negative or
// not finite gives 1.
double NiceStep(double span, int most) {
  if (!(span > 0) || !std::isfinite(span) || most < 1) return 1;
  const double rough = span / most;
  const double power = std::pow(10.0, std::floor(std::log10(rough)));
  for (double factor : {1.0, 2.0, 5.0, 10.0}) {
    // A step a hair under the rough one (its binary noise) is not one more interval.
    if (factor * power >= rough * (1 - 1e-9)) return factor * power;
  }
  // Reached only through rounding, since the factor 10 always covers the rough step.
  return 10 * power;
}

// Ticks run from a whole multiple of the step at or below `low` to one at or above `high`.
// Example: 0.3 to 2.6 with most 8 gives step 0.5 and ticks 0, 0.5, ... 3.0. At most most+3 ticks
// are made.
std::vector<double> NiceTicks(double low, double high, int most) {
  // A range that is not finite gives the single tick 0; an empty range gives `low` alone.
  if (!std::isfinite(low) || !std::isfinite(high)) return {0};
  if (low > high) std::swap(low, high);
  if (!(high > low)) return {low};
  const double step = NiceStep(high - low, most);
  const double first = std::floor(low / step + 1e-9);
  const double last = std::ceil(high / step - 1e-9);
  std::vector<double> ticks;
  // Each tick from its own index: no sum of steps gathers binary noise.
  for (double i = first; i <= last && ticks.size() <= static_cast<std::size_t>(most) + 2; ++i) {
    ticks.push_back(i * step);
  }
  return ticks;
}

ChartGeometry PaintSweepChart(QPainter& painter, const QRectF& area, const Sweep& sweep,
                              const ChartOptions& options) {
  ChartGeometry geometry;
  // Balanced by the restore at the end, so the caller's pen, font and hints come back unchanged.
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  // Every size below is in millimetres through this factor, so the chart keeps its size on a 300
  // dpi PDF page and on a screen alike.
  const double mm = painter.device()->logicalDpiY() / 25.4;
  const auto number = [&options](const std::string& text) {
    return options.decimalComma ? QString::fromStdString(DecimalComma(text))
                                : QString::fromStdString(text);
  };

  // The title.
  double top = area.top() + 1 * mm;
  // The title wraps within 20 mm of height; the plot starts 3 mm under the height it actually
  // took.
  if (!options.title.isEmpty()) {
    painter.setFont(ChartFont(13, true));
    QRectF titleUsed;
    painter.setPen(Qt::black);
    painter.drawText(QRectF(area.left(), area.top(), area.width(), 20 * mm),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, options.title, &titleUsed);
    top = area.top() + titleUsed.height() + 3 * mm;
  }

  // What is drawn, with the values it spans.
  using Curve = ChartGeometry::Curve;
  std::vector<Curve>& curves = geometry.curves;
  double low = INFINITY;
  double high = -INFINITY;
  const auto widen = [&](double y) {
    low = std::min(low, y);
    high = std::max(high, y);
  };
  for (int row : options.rows) {
    if (row < 1 || row > kResultRowCount) continue;
    const auto index = static_cast<std::size_t>(row - 1);
    // Each curve starts with one empty run that the points fill.
    Curve curve{row, {{}}, std::nullopt};
    for (std::size_t i = 0; i < sweep.points.size(); ++i) {
      const SweepPoint& point = sweep.points[i];
      const std::optional<double> y = point.failed() || index >= point.relative.size()
                                          ? std::nullopt
                                          : Shown(point.relative[index]);
      if (!y) {
        // A gap opens a new run only after a non-empty one, so a row of failed points never leaves
        // several empty runs.
        if (!curve.runs.back().empty()) curve.runs.emplace_back();
        continue;
      }
      // The sweep index goes with the point, so PointNear can name the sweep point behind a drawn
      // one.
      curve.runs.back().emplace_back(i, QPointF(point.value, *y));
      widen(*y);
    }
    // Drops the empty run left open by trailing gaps, or by a curve with no points at all.
    if (curve.runs.back().empty()) curve.runs.pop_back();
    // The current point's ring needs both the typed value and that row's value to be numbers.
    const std::optional<double> x = Shown(sweep.current.typed);
    const std::optional<double> y = sweep.current.failed() || index >= sweep.current.relative.size()
                                        ? std::nullopt
                                        : Shown(sweep.current.relative[index]);
    if (x && y) curve.current = QPointF(*x, *y);
    curves.push_back(std::move(curve));
  }
  // The limit is drawn only when neither the current point nor the limit reported messages;
  // otherwise the legend shows the first message instead.
  std::vector<std::string> limitFailures = sweep.current.messages;
  limitFailures.insert(limitFailures.end(), sweep.limitMessages.begin(), sweep.limitMessages.end());
  const std::optional<double> limit =
      limitFailures.empty() ? Shown(sweep.limitText) : std::optional<double>();
  const double limitValue = limit.value_or(0);
  if (limit) widen(limitValue);
  if (sweep.permitted) widen(*sweep.permitted);
  // With nothing to span, the axis shows 0 to 1.
  if (low > high) {
    low = 0;
    high = 1;
  }
  // Errors are not negative: the axis does not reach below 0 for a padding.
  const double pad = high > low ? (high - low) * 0.08 : std::max(0.1, std::abs(high) * 0.1);
  const std::vector<double> yTicks =
      NiceTicks(low >= 0 ? std::max(0.0, low - pad) : low - pad, high + pad, 8);
  // The y axis runs over the ticks' own ends, which may reach past the padded values; a lone tick
  // gets a span of 1.
  const double yStep = yTicks.size() > 1 ? yTicks[1] - yTicks[0] : 1;
  const double yLow = yTicks.front();
  const double yHigh = yTicks.size() > 1 ? yTicks.back() : yTicks.front() + 1;
  double xLow = std::min(sweep.request.from, sweep.request.to);
  double xHigh = std::max(sweep.request.from, sweep.request.to);
  // A zero-width swept range is widened by 5% of its value, at least 1 on each side, so the
  // mapping never divides by zero.
  if (!(xHigh > xLow)) {
    const double margin = std::max(1.0, std::abs(xLow) * 0.05);
    xLow -= margin;
    xHigh += margin;
  }
  const double xStep = NiceStep(xHigh - xLow, 8);

  // The legend under the plot: measured first, so that the plot takes the rest.
  painter.setFont(ChartFont(9));
  struct Entry {
    QPen pen;
    QString text;
  };
  std::vector<Entry> legend;
  for (const Curve& curve : curves) {
    const auto index = static_cast<std::size_t>(curve.row - 1);
    const QString caption = index < sweep.captions.size() ? Utf8(sweep.captions[index]).trimmed()
                                                          : QString::number(curve.row);
    legend.push_back({QPen(SweepRowColour(curve.row), 0.6 * mm), caption});
  }
  if (limit) {
    legend.push_back({QPen(kLimitColour, 0.5 * mm, Qt::DashLine),
                      Utf8(sweep.limitCaption).trimmed() + ": " + number(sweep.limitText) + " %"});
  } else if (!limitFailures.empty()) {
    legend.push_back({QPen(Qt::NoPen), Utf8(sweep.limitCaption).trimmed() +
                                           QStringLiteral(": не рассчитана (") +
                                           Utf8(OneLine(limitFailures.front())).trimmed() + ")"});
  }
  if (sweep.permitted) {
    legend.push_back({QPen(kPermittedColour, 0.5 * mm, Qt::DashDotLine),
                      QStringLiteral("Допускаемая погрешность (Заключение): ") +
                          number(sweep.permittedText) + " %"});
    for (const std::string& range : FailingRanges(sweep)) {
      legend.push_back({QPen(Qt::NoPen), number(range)});
    }
  }
  legend.push_back({QPen(Qt::NoPen), QStringLiteral("● значение на странице ввода: ") +
                                         number(sweep.current.typed)});
  // The legend is still built, then emptied, so legendHeight stays 0 and no room is kept for it.
  if (!options.legend) legend.clear();
  double legendHeight = 0;
  for (const Entry& entry : legend) {
    // Measured 12 mm narrower, matching the text area LegendLine draws into.
    const QRectF bound = painter.boundingRect(QRectF(0, 0, area.width() - 12 * mm, 40 * mm),
                                              Qt::AlignLeft | Qt::TextWordWrap, entry.text);
    legendHeight += std::max(bound.height(), 3.5 * mm) + 1.2 * mm;
  }

  // The plot's frame: room on the left for the tick labels and the axis title, below for
  // theirs, and the legend.
  const QFontMetricsF metrics(ChartFont(8.5), painter.device());
  double labelWidth = 0;
  for (double tick : yTicks) {
    labelWidth = std::max(labelWidth,
                          metrics.horizontalAdvance(TickLabel(tick, yStep, options.decimalComma)));
  }
  // The widest tick label plus 9 mm for the rotated axis title.
  const double left = area.left() + labelWidth + 9 * mm;
  // Two text lines below the plot: the tick labels, then the axis title.
  const double bottomRoom = 2 * metrics.height() + 5 * mm;
  // A document keeps the plot's proportions; a window gives it all the room it has.
  const double room =
      area.bottom() - top - bottomRoom - legendHeight - (options.legend ? 4 * mm : 0);
  // With a legend the height is at most 0.62 of the plot's width and at least 40 mm, even when
  // that overruns `area`; without one it takes all the room, at least 10 mm.
  const double plotHeight = options.legend
                                ? std::max(40 * mm, std::min(room, (area.right() - left) * 0.62))
                                : std::max(10 * mm, room);
  const QRectF plot(left, top, area.right() - left - 2 * mm, plotHeight);
  geometry.plot = plot;
  geometry.xLow = xLow;
  geometry.xHigh = xHigh;
  geometry.yLow = yLow;
  geometry.yHigh = yHigh;
  geometry.yTicks = yTicks;
  if (limit) geometry.limit = limitValue;
  if (sweep.permitted) geometry.permitted = *sweep.permitted;
  // The same mapping as ChartGeometry::ToDevice; the two must agree for PointNear to match what
  // was painted.
  const auto toX = [&](double x) {
    return plot.left() + (x - xLow) / (xHigh - xLow) * plot.width();
  };
  const auto toY = [&](double y) {
    return plot.bottom() - (y - yLow) / (yHigh - yLow) * plot.height();
  };

  // The grid, the ticks and their labels.
  painter.setFont(ChartFont(8.5));
  for (double tick : yTicks) {
    const double y = toY(tick);
    painter.setPen(QPen(kGridColour, 0.2 * mm));
    painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
    painter.setPen(Qt::black);
    painter.drawText(QRectF(area.left(), y - metrics.height() / 2, left - area.left() - 2 * mm,
                            metrics.height()),
                     Qt::AlignRight | Qt::AlignVCenter,
                     TickLabel(tick, yStep, options.decimalComma));
  }
  for (double tick : NiceTicks(xLow, xHigh, 8)) {
    // NiceTicks may reach past the swept range; those ticks are dropped, with a small tolerance
    // for binary noise.
    if (tick < xLow - xStep * 1e-9 || tick > xHigh + xStep * 1e-9) continue;
    geometry.xTicks.push_back(tick);
    const double x = toX(tick);
    painter.setPen(QPen(kGridColour, 0.2 * mm));
    painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
    painter.setPen(Qt::black);
    painter.drawText(QRectF(x - 15 * mm, plot.bottom() + 1 * mm, 30 * mm, metrics.height()),
                     Qt::AlignHCenter | Qt::AlignTop, TickLabel(tick, xStep, options.decimalComma));
  }
  painter.setPen(QPen(Qt::black, 0.25 * mm));
  painter.drawRect(plot);
  // The axis titles.
  painter.setFont(ChartFont(9, true));
  painter.drawText(QRectF(plot.left(), plot.bottom() + metrics.height() + 2 * mm, plot.width(),
                          metrics.height() + 2 * mm),
                   Qt::AlignHCenter | Qt::AlignTop,
                   Utf8(AxisTitleOf(sweep.request.variable)).trimmed());
  painter.save();
  // After turning -90 degrees, the title's box is centred on the origin, so its text reads upward
  // along the plot's middle.
  painter.translate(area.left(), plot.center().y());
  painter.rotate(-90);
  painter.drawText(QRectF(-plot.height() / 2, 0, plot.height(), 6 * mm),
                   Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("Относительная погрешность, %"));
  painter.restore();

  // The curves and lines, inside the frame.
  painter.save();
  // Clipped 1 mm beyond the frame, so strokes on the edge show whole while values off the axis are
  // cut.
  painter.setClipRect(plot.adjusted(-1 * mm, -1 * mm, 1 * mm, 1 * mm));
  const auto horizontal = [&](double value, const QPen& pen) {
    painter.setPen(pen);
    painter.drawLine(QPointF(plot.left(), toY(value)), QPointF(plot.right(), toY(value)));
  };
  if (limit) horizontal(limitValue, QPen(kLimitColour, 0.5 * mm, Qt::DashLine));
  if (sweep.permitted) {
    horizontal(*sweep.permitted, QPen(kPermittedColour, 0.5 * mm, Qt::DashDotLine));
  }
  for (const Curve& curve : curves) {
    const QColor colour = SweepRowColour(curve.row);
    painter.setPen(QPen(colour, 0.6 * mm, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(colour);
    for (const auto& run : curve.runs) {
      // A run of one point draws as a filled dot, since a path of one point paints nothing.
      if (run.size() == 1) {
        const QPointF& only = run[0].second;
        painter.drawEllipse(QPointF(toX(only.x()), toY(only.y())), 0.6 * mm, 0.6 * mm);
        continue;
      }
      QPainterPath path;
      for (std::size_t i = 0; i < run.size(); ++i) {
        const QPointF at(toX(run[i].second.x()), toY(run[i].second.y()));
        if (i == 0) {
          path.moveTo(at);
        } else {
          path.lineTo(at);
        }
      }
      // The path is drawn without a brush so the curve is not filled; the brush comes back for the
      // next lone dot.
      painter.setBrush(Qt::NoBrush);
      painter.drawPath(path);
      painter.setBrush(colour);
    }
    // The ring keeps the row's colour as fill, with a black outline.
    if (curve.current) {
      painter.setPen(QPen(Qt::black, 0.25 * mm));
      painter.drawEllipse(QPointF(toX(curve.current->x()), toY(curve.current->y())), 1.4 * mm,
                          1.4 * mm);
    }
    painter.setBrush(Qt::NoBrush);
  }
  painter.restore();

  // The legend.
  painter.setFont(ChartFont(9));
  // The legend starts below the room kept for the tick labels and the axis title.
  double y = plot.bottom() + bottomRoom;
  for (const Entry& entry : legend) {
    y += LegendLine(painter, area.left(), y, area.width(), entry.pen, entry.text, mm);
  }
  painter.restore();
  return geometry;
}

// Valid only with the fields PaintSweepChart stored; a default geometry has zero ranges.
QPointF ChartGeometry::ToDevice(const QPointF& value) const {
  return {plot.left() + (value.x() - xLow) / (xHigh - xLow) * plot.width(),
          plot.bottom() - (value.y() - yLow) / (yHigh - yLow) * plot.height()};
}

std::size_t ChartGeometry::DrawnPoints() const {
  std::size_t points = 0;
  for (const Curve& curve : curves) {
    for (const auto& run : curve.runs) points += run.size();
  }
  return points;
}

// Compares horizontal distance only, over every curve, and returns the sweep index of the nearest
// point; on a tie the first one found wins. Nothing for a point outside the plot or when nothing
// was drawn.
std::optional<std::size_t> ChartGeometry::PointNear(const QPointF& at) const {
  if (!plot.contains(at)) return std::nullopt;
  std::optional<std::size_t> nearest;
  double distance = INFINITY;
  for (const Curve& curve : curves) {
    for (const auto& run : curve.runs) {
      for (const auto& [index, value] : run) {
        const double away = std::abs(ToDevice(value).x() - at.x());
        if (away < distance) {
          distance = away;
          nearest = index;
        }
      }
    }
  }
  return nearest;
}

AddedPage SweepChartPage(Sweep sweep, ChartOptions options) {
  // The sweep and options are moved into the closure, so the page can be painted after the
  // caller's copies are gone.
  return [sweep = std::move(sweep), options = std::move(options)](QPainter& painter,
                                                                  const QRectF& area) {
    PaintSweepChart(painter, area, sweep, options);
  };
}

}  // namespace gascalc::print
