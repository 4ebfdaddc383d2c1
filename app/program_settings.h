// The program's settings (recent files, last folder, the performer's name), read and written
// through the toolkit's settings, but only while the settings file is of a size this program
// writes: the toolkit reads the whole file into memory, and a huge one is no file of ours.
#pragma once

#include <QString>
#include <QVariant>

namespace gascalc::app {

// The largest settings file that is read; the program's own stays under a few kilobytes.
inline constexpr qint64 kMaxSettingsBytes = 64 * 1024;

// The settings file of the user ("" where the settings are not kept in a file).
QString SettingsFileName();

// The value of `key`, or an empty QVariant when it is not set or the file is too large.
QVariant ReadSetting(const QString& key);
// Sets `key`; nothing happens while the file is too large.
void WriteSetting(const QString& key, const QVariant& value);

}  // namespace gascalc::app
