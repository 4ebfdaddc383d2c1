// The program's look: the Fusion style, with its two tool-bar extension arrows drawn instead
// of read from picture files. The menu bar makes its overflow button (with that arrow) as it
// is built, and reading the arrow's picture made the toolkit load and ask every image-format
// plug-in on the system at start-up; the button only shows when the menu does not fit.
#pragma once

#include <QProxyStyle>

namespace gascalc::app {

class ProgramStyle : public QProxyStyle {
  Q_OBJECT

 public:
  ProgramStyle();

  QIcon standardIcon(StandardPixmap which, const QStyleOption* option = nullptr,
                     const QWidget* widget = nullptr) const override;
};

// The extension arrow "»" (pointing right, or down), drawn when first shown.
QIcon ExtensionArrowIcon(bool horizontal);

}  // namespace gascalc::app
