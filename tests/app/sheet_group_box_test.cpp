// A sheet's group box draws an etched frame whose top edge runs through the middle of the
// caption: a shadow line with a light line one pixel inside and below it, broken where the
// caption stands.
#include <gtest/gtest.h>
#include <QFontMetrics>
#include <QImage>
#include <QWidget>

#include "app/sheet_group_box.h"

namespace gascalc::app::testing {
namespace {

TEST(SheetGroupBoxTest, DrawsAnEtchedFrameBrokenByItsCaption) {
  QPalette palette;
  palette.setColor(QPalette::Window, QColor(250, 250, 250));
  palette.setColor(QPalette::Mid, QColor(128, 0, 0));
  palette.setColor(QPalette::Light, QColor(0, 128, 0));
  palette.setColor(QPalette::WindowText, QColor(0, 0, 255));
  SheetGroupBox box(QStringLiteral("давление"), nullptr);
  box.setPalette(palette);
  box.setAutoFillBackground(true);
  box.resize(200, 100);
  // A child over the inside, as the sheets' controls are: the frame is drawn through the
  // clip it leaves.
  auto* inside = new QWidget(&box);
  inside->setGeometry(20, 30, 150, 40);
  inside->setAutoFillBackground(true);

  const QImage image = box.grab().toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(image.size(), QSize(200, 100));
  const int top = QFontMetrics(box.font()).height() / 2;
  const QRgb shadow = palette.color(QPalette::Mid).rgb();
  const QRgb light = palette.color(QPalette::Light).rgb();
  const QRgb background = palette.color(QPalette::Window).rgb();
  const int middle = 50;

  // Shadow: the outer line, its right and bottom edges one pixel in from the box's own.
  EXPECT_EQ(image.pixel(0, middle), shadow);
  EXPECT_EQ(image.pixel(198, middle), shadow);
  EXPECT_EQ(image.pixel(100, 98), shadow);
  EXPECT_EQ(image.pixel(180, top), shadow);
  // Light: one pixel inside and below the shadow, out to the box's last column and row.
  EXPECT_EQ(image.pixel(1, middle), light);
  EXPECT_EQ(image.pixel(199, middle), light);
  EXPECT_EQ(image.pixel(100, 99), light);
  EXPECT_EQ(image.pixel(180, top + 1), light);
  // Nothing else: the inside, the corner outside the frame, and the gap under the caption.
  EXPECT_EQ(image.pixel(2, middle), background);
  EXPECT_EQ(image.pixel(199, 0), background);
  EXPECT_NE(image.pixel(10, top), shadow);
  EXPECT_NE(image.pixel(10, top + 1), light);
}

}  // namespace
}  // namespace gascalc::app::testing
