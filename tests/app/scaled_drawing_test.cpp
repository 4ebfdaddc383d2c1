// The window's outlines at a fractional scale of the screen: every line of a frame keeps at
// least one device pixel. Drawn here into pictures of scale 1.5, as a screen of 150% shows;
// the whole window at such scales is checked by scaled_window_lines.py.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include "app/crisp_outline.h"
#include "app/site_link_button.h"

namespace gascalc::app::testing {
namespace {

constexpr qreal kScale = 1.5;

QImage Picture(QWidget& widget) {
  QImage picture(widget.size() * kScale, QImage::Format_ARGB32_Premultiplied);
  picture.setDevicePixelRatio(kScale);
  picture.fill(Qt::white);
  widget.render(&picture);
  return picture;
}

// How many device pixels of the column (or row) differ from white.
int MarkedInColumn(const QImage& picture, int x) {
  int marked = 0;
  for (int y = 0; y < picture.height(); ++y) marked += picture.pixelColor(x, y) != Qt::white;
  return marked;
}
int MarkedInRow(const QImage& picture, int y) {
  int marked = 0;
  for (int x = 0; x < picture.width(); ++x) marked += picture.pixelColor(x, y) != Qt::white;
  return marked;
}

TEST(ScaledDrawing, AnOutlineKeepsEverySideAtAnyPlace) {
  // Odd and even places: at 1.5 a one-pixel line starts on a device pixel or between two.
  for (int left : {0, 1, 2, 3}) {
    SCOPED_TRACE(left);
    QImage picture(QSize(40, 40) * kScale, QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(kScale);
    picture.fill(Qt::white);
    {
      QPainter painter(&picture);
      DrawOutline(painter, QRect(left, left, 20, 20), Qt::black);
    }
    const auto device = [](int logical) { return static_cast<int>(logical * kScale); };
    // Each side: a column or row of the device picture fully marked along the side's length.
    bool leftSide = false, rightSide = false, topSide = false, bottomSide = false;
    for (int d = device(left) - 1; d <= device(left) + 1; ++d) {
      leftSide = leftSide || MarkedInColumn(picture, d) >= 29;
      topSide = topSide || MarkedInRow(picture, d) >= 29;
    }
    for (int d = device(left + 19) - 1; d <= device(left + 20); ++d) {
      rightSide = rightSide || MarkedInColumn(picture, d) >= 29;
      bottomSide = bottomSide || MarkedInRow(picture, d) >= 29;
    }
    EXPECT_TRUE(leftSide && rightSide && topSide && bottomSide)
        << leftSide << rightSide << topSide << bottomSide;
  }
}

TEST(ScaledDrawing, TheSiteButtonsOutlineIsWhole) {
  SiteLinkButton button(QStringLiteral("Тевора"), nullptr);
  button.resize(215, 35);
  const QImage picture = Picture(button);
  const QColor face(255, 251, 240);
  // The first and last device columns and rows belong to the outline, not to the face.
  for (int x : {0, picture.width() - 1}) {
    EXPECT_NE(picture.pixelColor(x, picture.height() / 2), face) << "column " << x;
  }
  for (int y : {0, picture.height() - 1}) {
    EXPECT_NE(picture.pixelColor(picture.width() / 2, y), face) << "row " << y;
  }
}

}  // namespace
}  // namespace gascalc::app::testing
