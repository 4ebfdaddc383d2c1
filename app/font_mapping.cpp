#include "app/font_mapping.h"

namespace gascalc::app {

QString InstalledFamily(std::string_view family) {
  // Liberation Sans (Arial metrics) is close to the Windows sans serif faces in width and
  // height and ships with Debian (fonts-liberation); fontconfig falls back if it is missing.
  if (family == kDefaultFontFamily || family == "Tahoma") return QStringLiteral("Liberation Sans");
  return QString::fromUtf8(family.data(), static_cast<qsizetype>(family.size()));
}

int PixelSizeAt96Dpi(int pointSize) {
  return pointSize * 96 / 72;
}

QFont WidgetFont(const Font& font) {
  QFont result(InstalledFamily(font.family));
  result.setPixelSize(PixelSizeAt96Dpi(font.pointSize));
  result.setBold(font.bold);
  // Set as Windows sets its dialog fonts: Russian and Latin text unshaped (so without
  // kerning), glyphs fully hinted to whole pixels (so at whole-pixel positions). Both also
  // spare the first paint of the window work: no shaping, one rendering of each glyph
  // instead of one per fraction of a pixel.
  result.setStyleStrategy(QFont::PreferNoShaping);
  result.setHintingPreference(QFont::PreferFullHinting);
  return result;
}

}  // namespace gascalc::app
