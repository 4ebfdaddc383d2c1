// The program's style draws the tool-bar extension arrows itself and leaves every other
// standard icon to Fusion; the frames it draws its own way look exactly as Fusion's.
#include <gtest/gtest.h>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QStyleFactory>
#include <QStyleOption>
#include <memory>
#include <string>
#include <utility>

#include "app/program_style.h"

namespace gascalc::app::testing {
namespace {

// Counts the pixels whose alpha is above zero, so a faint antialiased edge counts as much as solid
// ink; a fully opaque 16x16 image gives 256.
int InkedPixels(const QImage& image) {
  int inked = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) inked += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
  }
  return inked;
}

TEST(ProgramStyleTest, draws_both_extension_arrows_and_turns_the_vertical_one) {
  ProgramStyle style;
  // Both icons are taken at 16x16 and converted to ARGB32, so the pixel counts and the image
  // comparison below work on the same format.
  const QImage right = style.standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton)
                           .pixmap(16, 16)
                           .toImage()
                           .convertToFormat(QImage::Format_ARGB32);
  const QImage down = style.standardIcon(QStyle::SP_ToolBarVerticalExtensionButton)
                          .pixmap(16, 16)
                          .toImage()
                          .convertToFormat(QImage::Format_ARGB32);
  ASSERT_EQ(right.size(), QSize(16, 16));
  // Requiring more than 8 inked pixels makes a blank or nearly blank icon fail, not just a null
  // one.
  EXPECT_GT(InkedPixels(right), 8);
  // The downward arrow is the rightward one turned a quarter: as much ink, another place.
  EXPECT_EQ(InkedPixels(down), InkedPixels(right));
  // Equal ink counts alone would also pass for two identical icons; differing pixels show the
  // vertical arrow is not the horizontal one unchanged.
  EXPECT_NE(down, right);
}

TEST(ProgramStyleTest, leaves_other_standard_icons_to_fusion) {
  ProgramStyle style;
  // A non-null icon for ids the style does not draw itself shows they still get an icon from the
  // fallback.
  EXPECT_FALSE(style.standardIcon(QStyle::SP_MessageBoxInformation).isNull());
  EXPECT_FALSE(style.standardIcon(QStyle::SP_DialogOkButton).isNull());
}

// One way of painting a frame into an image: on which background, through which clip, at
// which scale.
struct FrameCase {
  const char* name;
  QSize size;
  QColor background;
  bool ringClip;  // only the frame's border is open, as when opaque pages cover the inside
  // Painter scale applied after the margin shift; the image grows with it, so a scale of 2.0
  // paints every frame pixel as a 2x2 block.
  qreal scale;
};

enum class Frame {
  TabPages,
  ProgressGroove,
  EditField,
  FocusedEditField,
  Button,
  DefaultButton,
  PressedButton,
  DisabledButton,
  FocusedHoveredButton
};

QImage Paint(const QStyle& style, const FrameCase& frameCase, Frame frame) {
  // The frame's size times the scale plus a 2-pixel margin on each side; for 200x60 at 2.0 that is
  // 404x124, so anything drawn just outside the rect is still compared.
  const QSize pixels = frameCase.size * frameCase.scale + QSize(4, 4);
  QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
  // The background is painted first so both styles blend over the same pixels, including fully
  // transparent ones.
  image.fill(frameCase.background);
  QPainter painter(&image);
  painter.translate(2, 2);
  painter.scale(frameCase.scale, frameCase.scale);
  const QRect rect(QPoint(0, 0), frameCase.size);
  if (frameCase.ringClip) {
    // Clip set after the scale, in the frame's own coordinates: the rect minus its 6-pixel inset,
    // so for 590x230 only a 6-pixel band along the border can be painted.
    painter.setClipRegion(QRegion(rect) - QRegion(rect.adjusted(6, 6, -6, -6)));
  }
  // Each kind of frame builds its own option type and asks for the primitive or control that
  // paints it; both styles get exactly the same option.
  switch (frame) {
    case Frame::TabPages: {
      QStyleOptionTabWidgetFrame option;
      option.rect = rect;
      option.palette = style.standardPalette();
      option.state = QStyle::State_Enabled;
      option.shape = QTabBar::RoundedNorth;
      style.drawPrimitive(QStyle::PE_FrameTabWidget, &option, &painter);
      break;
    }
    case Frame::ProgressGroove: {
      QStyleOptionProgressBar option;
      option.rect = rect;
      option.palette = style.standardPalette();
      option.state = QStyle::State_Enabled | QStyle::State_Horizontal;
      option.minimum = 0;
      option.maximum = 100;
      option.progress = 0;
      style.drawControl(QStyle::CE_ProgressBarGroove, &option, &painter);
      break;
    }
    case Frame::EditField:
    case Frame::FocusedEditField: {
      // An edit field's panel: its fill, then its frame over it.
      QStyleOptionFrame option;
      option.rect = rect;
      option.palette = style.standardPalette();
      // Both styles get the same Base colour, so the edit panel's fill is compared in that colour
      // and not only the palette default.
      option.palette.setColor(QPalette::Base, QColor(192, 220, 192));
      option.state = QStyle::State_Enabled | QStyle::State_Sunken;
      // Focus is the only difference between the two edit-field cases.
      if (frame == Frame::FocusedEditField) option.state |= QStyle::State_HasFocus;
      option.lineWidth = 1;
      style.drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter);
      break;
    }
    case Frame::Button:
    case Frame::DefaultButton:
    case Frame::PressedButton:
    case Frame::DisabledButton:
    case Frame::FocusedHoveredButton: {
      QStyleOptionButton option;
      option.rect = rect;
      option.palette = style.standardPalette();
      option.state = QStyle::State_Raised;
      // Only the disabled case leaves State_Enabled off; every button case keeps State_Raised.
      if (frame != Frame::DisabledButton) option.state |= QStyle::State_Enabled;
      if (frame == Frame::PressedButton) option.state |= QStyle::State_Sunken;
      // A default button is marked through the option's features, not through its state flags.
      if (frame == Frame::DefaultButton) option.features |= QStyleOptionButton::DefaultButton;
      if (frame == Frame::FocusedHoveredButton) {
        option.state |= QStyle::State_HasFocus | QStyle::State_MouseOver;
      }
      style.drawPrimitive(QStyle::PE_PanelButtonCommand, &option, &painter);
      break;
    }
  }
  return image;
}

// Empty when both images are the same pixel for pixel; else where and how they first differ.
std::string FirstDifference(const QImage& ours, const QImage& fusion) {
  // Differing sizes end the comparison at once; the pixel loop below relies on both images having
  // the same size.
  if (ours.size() != fusion.size()) return "sizes differ";
  for (int y = 0; y < ours.height(); ++y) {
    for (int x = 0; x < ours.width(); ++x) {
      const QRgb a = ours.pixel(x, y);
      const QRgb b = fusion.pixel(x, y);
      if (a != b) {
        // Each colour is printed as 8 zero-padded hex digits, so opaque white reads ffffffff and
        // the failing coordinate is shown first.
        return QStringLiteral("(%1, %2): %3 instead of %4")
            .arg(x)
            .arg(y)
            .arg(a, 8, 16, QLatin1Char('0'))
            .arg(b, 8, 16, QLatin1Char('0'))
            .toStdString();
      }
    }
  }
  return {};
}

TEST(ProgramStyleTest, draws_the_frames_it_stretches_exactly_as_fusion) {
  ProgramStyle ours;
  // The unique_ptr owns the style the factory creates; the factory gives null when Fusion cannot
  // be made, which the assert below stops on.
  const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
  ASSERT_NE(fusion, nullptr);
  const FrameCase cases[] = {
      {"the input pages' frame on white", QSize(590, 230), Qt::white, false, 1.0},
      {"an edit field's size", QSize(165, 20), Qt::white, false, 1.0},
      {"a tall frame on a colour", QSize(120, 400), QColor(30, 160, 90), false, 1.0},
      {"through a ring-shaped clip", QSize(590, 230), QColor(200, 40, 40), true, 1.0},
      {"on a transparent image", QSize(300, 120), Qt::transparent, false, 1.0},
      {"a low frame through a ring-shaped clip", QSize(300, 30), QColor(200, 40, 40), true, 1.0},
      {"the report bar's size", QSize(590, 15), Qt::white, false, 1.0},
      {"just over the sample's size", QSize(10, 10), QColor(90, 90, 200), false, 1.0},
      {"smaller than the sample", QSize(7, 5), Qt::white, false, 1.0},
      {"scaled (drawn directly)", QSize(200, 60), Qt::white, false, 2.0},
  };
  // Every frame case is painted in every kind of frame: 10 cases times 9 frames gives 90
  // comparisons.
  for (const FrameCase& frameCase : cases) {
    for (const auto& [frame, frameName] :
         {std::pair{Frame::TabPages, "tab pages"}, std::pair{Frame::ProgressGroove, "groove"},
          std::pair{Frame::EditField, "edit field"},
          std::pair{Frame::FocusedEditField, "focused edit field"},
          std::pair{Frame::Button, "button"}, std::pair{Frame::DefaultButton, "default button"},
          std::pair{Frame::PressedButton, "pressed button"},
          std::pair{Frame::DisabledButton, "disabled button"},
          std::pair{Frame::FocusedHoveredButton, "focused hovered button"}}) {
      // The trace puts the case's name and the frame's name in any failure message, since the loop
      // body is the same for all 90.
      SCOPED_TRACE(::testing::Message() << frameCase.name << ", " << frameName);
      // An empty string means the two images match pixel for pixel; otherwise the failure shows
      // the first pixel that differs.
      EXPECT_EQ(FirstDifference(Paint(ours, frameCase, frame), Paint(*fusion, frameCase, frame)),
                "");
    }
  }
}

}  // namespace
}  // namespace gascalc::app::testing
