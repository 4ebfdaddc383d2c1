// The one place where a declared font becomes a Qt font. The controls ask for the Windows
// family "MS Sans Serif" (and the tooltips for "Tahoma"), which Linux does not have; they get
// an installed family with similar metrics, sized in whole pixels as at 96 DPI so that every
// caption fits the pixel rectangle it was laid out for. Windows, which has them, gets the
// same substitute, so that the window is laid out alike on both: the program's folder there
// holds the face (fonts\*.ttf).
#pragma once

#include <QFont>
#include <QString>
#include <string_view>

#include "schema/controls.h"

namespace gascalc::app {

// The installed family that stands in for `family`; an unknown family is kept as it is.
QString InstalledFamily(std::string_view family);
// Pixel size of a font of `pointSize` points on a 96 DPI screen: points * 96 / 72, rounded
// down. The substitute's glyphs are a little wider than the raster face the captions were
// measured with; the lower whole pixel keeps each caption inside its rectangle.
int PixelSizeAt96Dpi(int pointSize);
QFont WidgetFont(const Font& font);
// Adds the fonts in the folder "fonts" beside the program, where the Windows build ships the
// substitute face; there is no such folder on Linux, whose system has it. Call once the
// toolkit has started.
void AddProgramFonts();

}  // namespace gascalc::app
