#include "app/font_mapping.h"

#include <QCoreApplication>
#include <QDir>
#include <QFontDatabase>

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
#ifdef _WIN32
  // Hinted along the vertical only, as Linux hints by default: the glyphs keep their designed
  // advances, so a caption takes the width it takes on Linux (fully hinted, each glyph widens
  // to whole pixels and a long caption wraps a word earlier).
  result.setHintingPreference(QFont::PreferVerticalHinting);
#endif
  return result;
}

void AddProgramFonts() {
  const QDir folder(QCoreApplication::applicationDirPath() + QStringLiteral("/fonts"));
  for (const QString& name : folder.entryList({QStringLiteral("*.ttf")}, QDir::Files)) {
    QFontDatabase::addApplicationFont(folder.filePath(name));
  }
}

}  // namespace gascalc::app
