// The program's look: the Fusion style, with two changes in how (not what) it draws.
// - Its two tool-bar extension arrows are drawn instead of read from picture files. The menu
//   bar makes its overflow button (with that arrow) as it is built, and reading the arrow's
//   picture made the toolkit load and ask every image-format plug-in on the system at
//   start-up; the button only shows when the menu does not fit.
// - Some frames are drawn from a small drawing of themselves, pixel for pixel as Fusion draws
//   them: the tab pages' frame, the progress bar's groove, unfocused edit fields' frames and
//   low button faces (the drop-down lists' faces among them). The toolkit hands every
//   translucent line of 96 pixels or more to worker threads, and for the long frames the
//   hand-offs cost far more than the drawing. An antialiased frame also costs by its length:
//   an edit field's frame drawn whole takes about 60 us, the small one about 3.
#pragma once

#include <QProxyStyle>

namespace gascalc::app {

class ProgramStyle : public QProxyStyle {
  Q_OBJECT

 public:
  ProgramStyle();

  QIcon standardIcon(StandardPixmap which, const QStyleOption* option = nullptr,
                     const QWidget* widget = nullptr) const override;
  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget = nullptr) const override;
};

// The extension arrow "»" (pointing right, or down), drawn when first shown.
QIcon ExtensionArrowIcon(bool horizontal);

}  // namespace gascalc::app
