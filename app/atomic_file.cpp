#include "app/atomic_file.h"

#include <QSaveFile>

namespace gascalc::app {

QString WriteFileAtomically(const QString& path, const std::function<bool(QSaveFile&)>& write) {
  QSaveFile file(path);
  QString reason;
  if (!file.open(QIODevice::WriteOnly) || !write(file) || !file.flush()) {
    reason = file.errorString();
  } else if (file.size() != file.pos()) {
    reason = QStringLiteral("записано %1 байт из %2").arg(file.size()).arg(file.pos());
  } else if (!file.commit()) {
    reason = file.errorString();
  }
  if (reason.isEmpty()) return reason;
  file.cancelWriting();
  // A writer that failed on its own (an image encoder) leaves the device without a reason.
  return reason == QStringLiteral("Unknown error") ? QStringLiteral("запись не удалась") : reason;
}

}  // namespace gascalc::app
