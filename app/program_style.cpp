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
// The side of the small frame drawn as a sample, and the border of the area drawn around a
// frame, its overhang included.
constexpr int kSmallFrame = 2 * kFrameBorder + 1;
constexpr int kAreaBorder = kFrameBorder + kFrameOverhang;
// A frame this low is stretched across only: drawn at its full height and a small width.
constexpr int kLowFrameHeight = 40;
// Rows laid as one piece of image: few enough that a piece is blended in place.
constexpr int kBlockRows = 32;

// The stretched drawing is exact only where the painter lays pixels one to one and blends
// them plainly; anything else is drawn directly.
bool CanStretch(const QPainter& painter) {
  return painter.deviceTransform().type() <= QTransform::TxTranslate && painter.opacity() == 1.0 &&
         painter.compositionMode() == QPainter::CompositionMode_SourceOver &&
         painter.device() != nullptr && painter.device()->devicePixelRatio() == 1.0;
}

// The area drawn for a frame at `target`: the frame with its overhang.
QRect AreaOf(const QRect& target) {
  return target.adjusted(-kFrameOverhang, -kFrameOverhang, kFrameOverhang, kFrameOverhang);
}

// The frame drawn alone at `frame` of a transparent image of `size`.
QImage Sample(const QSize& size, const QRect& frame, const ElementPainter& draw) {
  QImage sample(size, QImage::Format_ARGB32_Premultiplied);
  sample.fill(Qt::transparent);
  QPainter samplePainter(&sample);
  draw(&samplePainter, frame);
  return sample;
}

QRgb PixelAt(const QImage& image, int x, int y) {
  return reinterpret_cast<const QRgb*>(image.constScanLine(y))[x];
}

// Draws the frame at `frame` onto the painter, but only inside `clip`.
void DrawClipped(QPainter* painter, const QRect& clip, const QRect& frame,
                 const ElementPainter& draw) {
  painter->save();
  painter->setClipRect(clip, Qt::IntersectClip);
  draw(painter, frame);
  painter->restore();
}

// Lays `image` one to one at `at`, in blocks of few rows: blended over what is beneath as the
// lines it stands for, and never in a piece long enough to be handed to the worker threads.
void LayImage(QPainter* painter, const QPoint& at, const QImage& image) {
  for (int row = 0; row < image.height(); row += kBlockRows) {
    painter->drawImage(at + QPoint(0, row), image,
                       QRect(0, row, image.width(), qMin(kBlockRows, image.height() - row)));
  }
}

// Covers `area` with one premultiplied colour: an opaque colour as a plain fill, a translucent
// one laid as an image.
void FillUniform(QPainter* painter, const QRect& area, QRgb premultiplied) {
  if (area.isEmpty() || qAlpha(premultiplied) == 0) return;
  if (qAlpha(premultiplied) == 255) {
    painter->fillRect(area, QColor::fromRgb(premultiplied));
    return;
  }
  QImage image(area.size(), QImage::Format_ARGB32_Premultiplied);
  image.fill(premultiplied);
  LayImage(painter, area.topLeft(), image);
}

// DrawStretched for a low frame: its two ends drawn directly from a narrow frame laid into
// them, its middle from the narrow frame's middle column, one colour per row.
void DrawStretchedAcross(QPainter* painter, const QRect& target, const ElementPainter& draw) {
  const QRect area = AreaOf(target);
  const QSize narrowFrame(kSmallFrame, target.height());
  const QImage sample = Sample(QSize(2 * kAreaBorder + 1, area.height()),
                               QRect(QPoint(kFrameOverhang, kFrameOverhang), narrowFrame), draw);
  DrawClipped(painter, QRect(area.left(), area.top(), kAreaBorder, area.height()),
              QRect(target.topLeft(), narrowFrame), draw);
  DrawClipped(painter,
              QRect(area.right() - kAreaBorder + 1, area.top(), kAreaBorder, area.height()),
              QRect(QPoint(target.right() - kSmallFrame + 1, target.top()), narrowFrame), draw);
  QImage middle(area.width() - 2 * kAreaBorder, area.height(), QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < middle.height(); ++y) {
    QRgb* row = reinterpret_cast<QRgb*>(middle.scanLine(y));
    std::fill(row, row + middle.width(), PixelAt(sample, kAreaBorder, y));
  }
  LayImage(painter, QPoint(area.left() + kAreaBorder, area.top()), middle);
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
  if (target.width() <= kSmallFrame || target.height() <= kSmallFrame || !CanStretch(*painter)) {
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
  const QSize smallFrame(kSmallFrame, kSmallFrame);
  const QImage sample = Sample(QSize(2 * kAreaBorder + 1, 2 * kAreaBorder + 1),
                               QRect(QPoint(kFrameOverhang, kFrameOverhang), smallFrame), draw);

  const QRect area = AreaOf(target);
  const int left = area.x();
  const int top = area.y();
  const int right = area.right() - kAreaBorder + 1;  // first column of the right border
  const int bottom = area.bottom() - kAreaBorder + 1;
  const int middleWidth = area.width() - 2 * kAreaBorder;
  const int middleHeight = area.height() - 2 * kAreaBorder;
  // Each corner from a small frame laid into it: a corner looks the same at any size, and the
  // small frame is quicker to draw than the whole one clipped.
  const int smallLeft = target.right() - kSmallFrame + 1;
  const int smallTop = target.bottom() - kSmallFrame + 1;
  const struct {
    QPoint corner;
    QPoint smallFrameAt;
  } corners[] = {{QPoint(left, top), target.topLeft()},
                 {QPoint(right, top), QPoint(smallLeft, target.top())},
                 {QPoint(left, bottom), QPoint(target.left(), smallTop)},
                 {QPoint(right, bottom), QPoint(smallLeft, smallTop)}};
  for (const auto& [corner, smallFrameAt] : corners) {
    DrawClipped(painter, QRect(corner, QSize(kAreaBorder, kAreaBorder)),
                QRect(smallFrameAt, smallFrame), draw);
  }
  for (int i = 0; i < kAreaBorder; ++i) {
    FillUniform(painter, QRect(left + kAreaBorder, top + i, middleWidth, 1),
                PixelAt(sample, kAreaBorder, i));
    FillUniform(painter, QRect(left + kAreaBorder, bottom + i, middleWidth, 1),
                PixelAt(sample, kAreaBorder, kAreaBorder + 1 + i));
    FillUniform(painter, QRect(left + i, top + kAreaBorder, 1, middleHeight),
                PixelAt(sample, i, kAreaBorder));
    FillUniform(painter, QRect(right + i, top + kAreaBorder, 1, middleHeight),
                PixelAt(sample, kAreaBorder + 1 + i, kAreaBorder));
  }
  FillUniform(painter, QRect(left + kAreaBorder, top + kAreaBorder, middleWidth, middleHeight),
              PixelAt(sample, kAreaBorder, kAreaBorder));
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
