// The program's style draws the tool-bar extension arrows itself and leaves every other
// standard icon to Fusion.
#include <gtest/gtest.h>
#include <QImage>
#include <QPixmap>

#include "app/program_style.h"

namespace gascalc::app::testing {
namespace {

int InkedPixels(const QImage& image) {
  int inked = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) inked += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
  }
  return inked;
}

TEST(ProgramStyleTest, draws_both_extension_arrows_and_turns_the_vertical_one) {
  ProgramStyle style;
  const QImage right = style.standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton)
                           .pixmap(16, 16)
                           .toImage()
                           .convertToFormat(QImage::Format_ARGB32);
  const QImage down = style.standardIcon(QStyle::SP_ToolBarVerticalExtensionButton)
                          .pixmap(16, 16)
                          .toImage()
                          .convertToFormat(QImage::Format_ARGB32);
  ASSERT_EQ(right.size(), QSize(16, 16));
  EXPECT_GT(InkedPixels(right), 8);
  // The downward arrow is the rightward one turned a quarter: as much ink, another place.
  EXPECT_EQ(InkedPixels(down), InkedPixels(right));
  EXPECT_NE(down, right);
}

TEST(ProgramStyleTest, leaves_other_standard_icons_to_fusion) {
  ProgramStyle style;
  EXPECT_FALSE(style.standardIcon(QStyle::SP_MessageBoxInformation).isNull());
  EXPECT_FALSE(style.standardIcon(QStyle::SP_DialogOkButton).isNull());
}

}  // namespace
}  // namespace gascalc::app::testing
