#include "app/program_style.h"

#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOption>
#include <algorithm>
#include <functional>

namespace gascalc::app {
namespace {

class ExtensionArrowEngine : public QIconEngine {
 public:
  explicit ExtensionArrowEngine(bool horizontal) : horizontal_(horizontal) {}

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
    // Two chevrons side by side, as the arrow of a tool bar that has more.
    const qreal side = qMin(rect.width(), rect.height());
    if (side <= 0) return;
    const QPointF origin(rect.x() + (rect.width() - side) / 2.0,
                         rect.y() + (rect.height() - side) / 2.0);
    QPainterPath path;
    for (int chevron = 0; chevron < 2; ++chevron) {
      const qreal at = side * (0.2 + 0.35 * chevron);
      path.moveTo(at, side * 0.2);
      path.lineTo(at + side * 0.25, side * 0.5);
      path.lineTo(at, side * 0.8);
    }
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->translate(origin);
    if (!horizontal_) {
      // Pointing down: the same drawing turned a quarter clockwise.
      painter->translate(side, 0);
      painter->rotate(90);
    }
    QPen pen(mode == QIcon::Disabled ? Qt::gray : Qt::black);
    pen.setWidthF(qMax<qreal>(1.0, side / 8.0));
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(path);
    painter->restore();
  }

  QIconEngine* clone() const override { return new ExtensionArrowEngine(horizontal_); }

 private:
  bool horizontal_;
};

// Draws an element at a rectangle of the painter.
using ElementPainter = std::function<void(QPainter*, const QRect&)>;

// How far in from each side a stretched frame may differ from its edges' middles, and how far
// out from its rectangle it may draw (Fusion's groove has a shadow line just above it).
constexpr int kFrameBorder = 4;
constexpr int kFrameOverhang = 1;

// The stretched drawing is exact only where the painter lays pixels one to one and blends
// them plainly; anything else is drawn directly.
bool CanStretch(const QPainter& painter) {
  return painter.deviceTransform().type() <= QTransform::TxTranslate && painter.opacity() == 1.0 &&
         painter.compositionMode() == QPainter::CompositionMode_SourceOver &&
         painter.device() != nullptr && painter.device()->devicePixelRatio() == 1.0;
}

// Rows laid as one piece of image: few enough that a piece is blended in place.
constexpr int kBlockRows = 32;

// Covers `area` with one premultiplied colour. An opaque colour is a plain fill. A translucent
// one is laid as an image in blocks of few rows: blended over what is beneath as the line it
// stands for, and never in a piece long enough to be handed to the worker threads.
void FillUniform(QPainter* painter, const QRect& area, QRgb premultiplied) {
  if (area.isEmpty() || qAlpha(premultiplied) == 0) return;
  if (qAlpha(premultiplied) == 255) {
    painter->fillRect(area, QColor::fromRgb(premultiplied));
    return;
  }
  QImage block(area.width(), qMin(area.height(), kBlockRows), QImage::Format_ARGB32_Premultiplied);
  block.fill(premultiplied);
  for (int row = 0; row < area.height(); row += kBlockRows) {
    painter->drawImage(QPoint(area.x(), area.y() + row), block,
                       QRect(0, 0, area.width(), qMin(kBlockRows, area.height() - row)));
  }
}

// A frame this low is stretched across only: drawn at its full height and a small width.
constexpr int kLowFrameHeight = 40;

// DrawStretched for a low frame: its two ends drawn directly from a narrow frame laid into
// them, its middle from the narrow frame's middle column, one colour per row.
void DrawStretchedAcross(QPainter* painter, const QRect& target, const ElementPainter& draw) {
  constexpr int kSampleWidth = 2 * kFrameBorder + 1;
  constexpr int kEnd = kFrameBorder + kFrameOverhang;  // of the area drawn, overhang included
  const QRect area =
      target.adjusted(-kFrameOverhang, -kFrameOverhang, kFrameOverhang, kFrameOverhang);
  QImage sample(2 * kEnd + 1, area.height(), QImage::Format_ARGB32_Premultiplied);
  sample.fill(Qt::transparent);
  {
    QPainter samplePainter(&sample);
    draw(&samplePainter, QRect(kFrameOverhang, kFrameOverhang, kSampleWidth, target.height()));
  }
  const QSize narrowFrame(kSampleWidth, target.height());
  const struct {
    int endLeft;
    int narrowFrameLeft;
  } ends[] = {{area.left(), target.left()},
              {area.right() - kEnd + 1, target.right() - kSampleWidth + 1}};
  for (const auto& [endLeft, narrowFrameLeft] : ends) {
    painter->save();
    painter->setClipRect(QRect(endLeft, area.top(), kEnd, area.height()), Qt::IntersectClip);
    draw(painter, QRect(QPoint(narrowFrameLeft, target.top()), narrowFrame));
    painter->restore();
  }
  QImage middle(area.width() - 2 * kEnd, area.height(), QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < middle.height(); ++y) {
    const QRgb colour = reinterpret_cast<const QRgb*>(sample.constScanLine(y))[kEnd];
    QRgb* row = reinterpret_cast<QRgb*>(middle.scanLine(y));
    std::fill(row, row + middle.width(), colour);
  }
  for (int y = 0; y < middle.height(); y += kBlockRows) {
    painter->drawImage(QPoint(area.left() + kEnd, area.top() + y), middle,
                       QRect(0, y, middle.width(), qMin(kBlockRows, middle.height() - y)));
  }
}

// Which frames may be stretched.
enum class Stretch {
  Any,      // edges alike all along, in both directions
  LowOnly,  // only rows alike along their length (a top-to-bottom gradient): low frames
};

// Draws a frame whose edges look the same all along their length (fills, straight lines,
// small rounded corners) as `draw` would at `target`: the four corners directly (so that their
// antialiased pixels blend with what is beneath exactly as the frame's own would), and the
// edges and the inside from a drawing of the frame at a small size, one colour per row or
// column. A frame of `Stretch::LowOnly` is stretched only when it is low.
void DrawStretched(QPainter* painter, const QRect& target, const ElementPainter& draw,
                   Stretch stretch) {
  constexpr int kSampleFrame = 2 * kFrameBorder + 1;
  constexpr int kBorder = kFrameBorder + kFrameOverhang;  // of the area drawn, overhang included
  constexpr int kSide = 2 * kBorder + 1;
  if (target.width() <= kSampleFrame || target.height() <= kSampleFrame || !CanStretch(*painter)) {
    draw(painter, target);
    return;
  }
  if (target.height() <= kLowFrameHeight) {
    DrawStretchedAcross(painter, target, draw);
    return;
  }
  if (stretch == Stretch::LowOnly) {
    draw(painter, target);
    return;
  }
  QImage sample(kSide, kSide, QImage::Format_ARGB32_Premultiplied);
  sample.fill(Qt::transparent);
  {
    QPainter samplePainter(&sample);
    draw(&samplePainter, QRect(kFrameOverhang, kFrameOverhang, kSampleFrame, kSampleFrame));
  }
  const auto at = [&sample](int x, int y) {
    return reinterpret_cast<const QRgb*>(sample.constScanLine(y))[x];
  };

  const QRect area =
      target.adjusted(-kFrameOverhang, -kFrameOverhang, kFrameOverhang, kFrameOverhang);
  const int left = area.x();
  const int top = area.y();
  const int right = area.right() - kBorder + 1;  // first column of the right border
  const int bottom = area.bottom() - kBorder + 1;
  const int middleWidth = area.width() - 2 * kBorder;
  const int middleHeight = area.height() - 2 * kBorder;
  // Each corner from a small frame laid into it: a corner looks the same at any size, and the
  // small frame is quicker to draw than the whole one clipped.
  const QSize smallFrame(kSampleFrame, kSampleFrame);
  const int smallLeft = target.right() - kSampleFrame + 1;
  const int smallTop = target.bottom() - kSampleFrame + 1;
  const struct {
    QPoint corner;
    QPoint smallFrameAt;
  } corners[] = {{QPoint(left, top), target.topLeft()},
                 {QPoint(right, top), QPoint(smallLeft, target.top())},
                 {QPoint(left, bottom), QPoint(target.left(), smallTop)},
                 {QPoint(right, bottom), QPoint(smallLeft, smallTop)}};
  for (const auto& [corner, smallFrameAt] : corners) {
    painter->save();
    painter->setClipRect(QRect(corner, QSize(kBorder, kBorder)), Qt::IntersectClip);
    draw(painter, QRect(smallFrameAt, smallFrame));
    painter->restore();
  }
  for (int i = 0; i < kBorder; ++i) {
    FillUniform(painter, QRect(left + kBorder, top + i, middleWidth, 1), at(kBorder, i));
    FillUniform(painter, QRect(left + kBorder, bottom + i, middleWidth, 1),
                at(kBorder, kBorder + 1 + i));
    FillUniform(painter, QRect(left + i, top + kBorder, 1, middleHeight), at(i, kBorder));
    FillUniform(painter, QRect(right + i, top + kBorder, 1, middleHeight),
                at(kBorder + 1 + i, kBorder));
  }
  FillUniform(painter, QRect(left + kBorder, top + kBorder, middleWidth, middleHeight),
              at(kBorder, kBorder));
}

// Draws through `base` with DrawStretched when `option` is an `Option`; false when it is not.
template <typename Option>
bool DrawStretchedAs(const QStyleOption* option, QPainter* painter,
                     const std::function<void(const QStyleOption*, QPainter*)>& base,
                     Stretch stretch = Stretch::Any) {
  const auto* typed = qstyleoption_cast<const Option*>(option);
  if (typed == nullptr) return false;
  DrawStretched(
      painter, typed->rect,
      [&](QPainter* into, const QRect& rect) {
        Option copy(*typed);
        copy.rect = rect;
        base(&copy, into);
      },
      stretch);
  return true;
}

}  // namespace

ProgramStyle::ProgramStyle() : QProxyStyle(QStringLiteral("Fusion")) {}

QIcon ProgramStyle::standardIcon(StandardPixmap which, const QStyleOption* option,
                                 const QWidget* widget) const {
  if (which == SP_ToolBarHorizontalExtensionButton) return ExtensionArrowIcon(true);
  if (which == SP_ToolBarVerticalExtensionButton) return ExtensionArrowIcon(false);
  return QProxyStyle::standardIcon(which, option, widget);
}

void ProgramStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                 QPainter* painter, const QWidget* widget) const {
  const auto base = [&](const QStyleOption* baseOption, QPainter* into) {
    QProxyStyle::drawPrimitive(element, baseOption, into, widget);
  };
  const bool stretched =
      (element == PE_FrameTabWidget &&
       DrawStretchedAs<QStyleOptionTabWidgetFrame>(option, painter, base)) ||
      // A focused field's frame lays two translucent lines over each other, which the
      // stretched drawing would blend with a rounding of its own: that one is drawn whole.
      (element == PE_FrameLineEdit && !(option->state & State_HasFocus) &&
       DrawStretchedAs<QStyleOptionFrame>(option, painter, base)) ||
      // A button's face is shaded from top to bottom.
      (element == PE_PanelButtonCommand &&
       DrawStretchedAs<QStyleOptionButton>(option, painter, base, Stretch::LowOnly));
  if (!stretched) base(option, painter);
}

void ProgramStyle::drawControl(ControlElement element, const QStyleOption* option,
                               QPainter* painter, const QWidget* widget) const {
  const auto base = [&](const QStyleOption* baseOption, QPainter* into) {
    QProxyStyle::drawControl(element, baseOption, into, widget);
  };
  const bool stretched = element == CE_ProgressBarGroove &&
                         DrawStretchedAs<QStyleOptionProgressBar>(option, painter, base);
  if (!stretched) base(option, painter);
}

QIcon ExtensionArrowIcon(bool horizontal) {
  return QIcon(new ExtensionArrowEngine(horizontal));
}

}  // namespace gascalc::app
