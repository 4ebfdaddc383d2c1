/*
 * Paints the main menu bar through a proxy style. drawControl fills the empty bar and each bar
 * item itself, and passes every other element to the wrapped style. sizeFromContents widens bar
 * items so that both the image and the caption fit. Both overrides use the same margin and image
 * constants, so the size asked for matches the rect painted into.
 */
#include "app/menu_bar_style.h"

#include <QPainter>
#include <QStyleOptionMenuItem>

#include "app/crisp_outline.h"

namespace gascalc::app {
namespace {

const QColor kMenuFace(192, 220, 192);
const QColor kMenuText(0, 0, 128);
const QColor kSelectedFace(166, 202, 240);
const QColor kSelectedOutline(0, 128, 0);

constexpr int kImageSize = 16;
constexpr int kImageGap = 4;
constexpr int kItemHorizontalMargin = 6;
constexpr int kItemVerticalMargin = 3;

}  // namespace

// Takes the palette by value and returns the changed copy. Text roles are set only for the Active
// and Inactive groups, so the Disabled text colour stays as given; drawControl uses it for
// disabled items.
QPalette MenuPalette(QPalette palette) {
  for (auto role : {QPalette::Window, QPalette::Button, QPalette::Base}) {
    palette.setColor(role, kMenuFace);
  }
  for (auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text}) {
    palette.setColor(QPalette::Active, role, kMenuText);
    palette.setColor(QPalette::Inactive, role, kMenuText);
  }
  palette.setColor(QPalette::Highlight, kSelectedFace);
  palette.setColor(QPalette::HighlightedText, kMenuText);
  return palette;
}

MenuBarStyle::MenuBarStyle() = default;

void MenuBarStyle::drawControl(ControlElement element, const QStyleOption* option,
                               QPainter* painter, const QWidget* widget) const {
  if (element == CE_MenuBarEmptyArea) {
    painter->fillRect(option->rect, kMenuFace);
    return;
  }
  const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
  if (element != CE_MenuBarItem || item == nullptr) {
    QProxyStyle::drawControl(element, option, painter, widget);
    return;
  }
  // A disabled item never takes the selected look, even under the mouse.
  const bool selected = (item->state & State_Selected) && (item->state & State_Enabled);
  painter->save();
  painter->fillRect(item->rect, selected ? kSelectedFace : kMenuFace);
  if (selected) {
    DrawOutline(*painter, item->rect, kSelectedOutline);
  }
  QRect content = item->rect.adjusted(kItemHorizontalMargin, 0, -kItemHorizontalMargin, 0);
  if (!item->icon.isNull()) {
    // The image is centred with one pixel more above it: in a 22-pixel-high item at top 0,
    // center().y() is 10, so the image's top is 10 - 8 + 1 = 3 and it covers rows 3 to 18.
    const QRect image(content.left(), content.center().y() - kImageSize / 2 + 1, kImageSize,
                      kImageSize);
    item->icon.paint(painter, image);
    content.setLeft(image.right() + 1 + kImageGap);
  }
  painter->setPen(item->state & State_Enabled
                      ? kMenuText
                      : item->palette.color(QPalette::Disabled, QPalette::WindowText));
  painter->drawText(content,
                    Qt::AlignVCenter | Qt::AlignLeft | Qt::TextShowMnemonic | Qt::TextSingleLine,
                    item->text);
  painter->restore();
}

QSize MenuBarStyle::sizeFromContents(ContentsType type, const QStyleOption* option,
                                     const QSize& size, const QWidget* widget) const {
  const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
  if (type != CT_MenuBarItem || item == nullptr) {
    return QProxyStyle::sizeFromContents(type, option, size, widget);
  }
  // The bar sizes an item with an image by the image alone; this item shows both.
  const QSize text = item->fontMetrics.size(Qt::TextShowMnemonic, item->text);
  int width = text.width();
  int height = text.height();
  if (!item->icon.isNull()) {
    width += kImageSize + kImageGap;
    height = std::max(height, kImageSize);
  }
  return QSize(width + 2 * kItemHorizontalMargin, height + 2 * kItemVerticalMargin);
}

}  // namespace gascalc::app
