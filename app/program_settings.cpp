#include "app/program_settings.h"

#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace gascalc::app {
namespace {

const QString kOrganization = QStringLiteral("gascalc");
const QString kApplication = QStringLiteral("gascalc");

// Whether the user's settings file may be read: absent, or no larger than kMaxSettingsBytes.
bool SettingsFileFits() {
  const QString file = SettingsFileName();
  return file.isEmpty() || QFileInfo(file).size() <= kMaxSettingsBytes;
}

}  // namespace

QString SettingsFileName() {
#ifdef Q_OS_WIN
  return {};  // the registry: no file to read whole
#else
  // Where the toolkit keeps a user's settings of this organization and application; the GUI
  // suite checks that it is the file the toolkit's own QSettings names.
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u'/' +
         kOrganization + u'/' + kApplication + QStringLiteral(".conf");
#endif
}

QVariant ReadSetting(const QString& key) {
  if (!SettingsFileFits()) return {};
  return QSettings(kOrganization, kApplication).value(key);
}

void WriteSetting(const QString& key, const QVariant& value) {
  if (!SettingsFileFits()) return;
  QSettings(kOrganization, kApplication).setValue(key, value);
}

}  // namespace gascalc::app
