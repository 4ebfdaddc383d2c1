/*
 * Asks for input-set files through Qt's dialogs: each dialog opens in the folder read from the
 * program's settings, and a chosen file's folder is written back there, so the next dialog, in
 * this run or a later one, opens where the user left off.
 */
#include "app/file_chooser.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include "app/program_settings.h"

namespace gascalc::app {
namespace {

constexpr const char* kLastFolderSetting = "files/lastFolder";

QString LastFolder() {
  const QString folder = ReadSetting(QString::fromLatin1(kLastFolderSetting)).toString();
  // A folder never remembered, or one since deleted or moved, falls back to the home folder.
  return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QDir::homePath();
}

// A cancelled dialog gives "", which leaves the setting as it was and is passed on unchanged.
QString Remember(const QString& chosen) {
  if (!chosen.isEmpty()) {
    WriteSetting(QString::fromLatin1(kLastFolderSetting), QFileInfo(chosen).absolutePath());
  }
  return chosen;
}

}  // namespace

FileChooser DialogFileChooser() {
  FileChooser chooser;
  chooser.open = [](QWidget* owner) {
    return Remember(QFileDialog::getOpenFileName(owner, QStringLiteral("Загрузить"), LastFolder(),
                                                 QString::fromUtf8(kInputSetFilter)));
  };
  chooser.save = [](QWidget* owner, const QString& suggested) {
    QFileDialog dialog(owner, QStringLiteral("Сохранить"),
                       suggested.isEmpty() ? LastFolder() : suggested,
                       QString::fromUtf8(kInputSetFilter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // A name typed without the extension gets it.
    dialog.setDefaultSuffix(QString::fromLatin1(kInputSetSuffix));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    return Remember(dialog.selectedFiles().front());
  };
  return chooser;
}

}  // namespace gascalc::app
