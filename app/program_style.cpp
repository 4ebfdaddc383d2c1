#include "app/program_style.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>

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

}  // namespace

ProgramStyle::ProgramStyle() : QProxyStyle(QStringLiteral("Fusion")) {}

QIcon ProgramStyle::standardIcon(StandardPixmap which, const QStyleOption* option,
                                 const QWidget* widget) const {
  if (which == SP_ToolBarHorizontalExtensionButton) return ExtensionArrowIcon(true);
  if (which == SP_ToolBarVerticalExtensionButton) return ExtensionArrowIcon(false);
  return QProxyStyle::standardIcon(which, option, widget);
}

QIcon ExtensionArrowIcon(bool horizontal) {
  return QIcon(new ExtensionArrowEngine(horizontal));
}

}  // namespace gascalc::app
