#include "app/recovery_copies.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>
#include <algorithm>

#include "cli/output_file.h"

namespace gascalc::app {
namespace {

const QString kLockSuffix = QStringLiteral(".lock");

// A lock held as long as its process lives: never taken as stale by its age (the default
// takes a lock older than 30 s as stale, though its owner still runs).
std::unique_ptr<QLockFile> TryLock(const QString& path) {
  auto lock = std::make_unique<QLockFile>(path + kLockSuffix);
  lock->setStaleLockTime(0);
  if (!lock->tryLock(0)) return nullptr;
  return lock;
}

}  // namespace

RecoveryCopies::RecoveryCopies() = default;
RecoveryCopies::~RecoveryCopies() = default;

QString RecoveryCopies::Folder() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
         QStringLiteral("/gascalc/recovery");
}

bool RecoveryCopies::Write(const std::string& text) {
  if (lock_ == nullptr) {
    QDir().mkpath(Folder());
    // A name no other copy takes: the process and the moment it first wrote.
    path_ = QStringLiteral("%1/recovery-%2-%3.gascalc")
                .arg(Folder())
                .arg(QCoreApplication::applicationPid())
                .arg(QDateTime::currentMSecsSinceEpoch());
    lock_ = TryLock(path_);
    if (lock_ == nullptr) return false;
  }
  return cli::WriteFileAtomically(QFile::encodeName(path_).toStdString(), text).empty();
}

void RecoveryCopies::Remove() {
  if (lock_ == nullptr) return;
  QFile::remove(path_);
  lock_.reset();  // unlocks, removing the lock file
}

std::vector<LeftRecoveryCopy> RecoveryCopies::Left() {
  const QDir folder(Folder());
  for (const QString& name :
       folder.entryList({QStringLiteral("recovery*.gascalc") + kLockSuffix}, QDir::Files)) {
    const QString copy = folder.filePath(name.chopped(kLockSuffix.size()));
    if (QFileInfo::exists(copy)) continue;
    // A lock without its file: the file was removed, the lock's owner then crashed.
    TryLock(copy);  // taken only when stale, and removed at once
  }
  std::vector<LeftRecoveryCopy> left;
  for (const QFileInfo& file :
       folder.entryInfoList({QStringLiteral("recovery*.gascalc")}, QDir::Files)) {
    std::shared_ptr<QLockFile> hold = TryLock(file.absoluteFilePath());
    if (hold == nullptr) continue;  // its owner runs
    left.push_back({file.absoluteFilePath(), file.lastModified(), std::move(hold)});
  }
  std::stable_sort(
      left.begin(), left.end(),
      [](const LeftRecoveryCopy& a, const LeftRecoveryCopy& b) { return a.written > b.written; });
  return left;
}

void RecoveryCopies::Discard(LeftRecoveryCopy& copy) {
  QFile::remove(copy.path);
  copy.hold.reset();
}

}  // namespace gascalc::app
