// Recovery copies of unsaved inputs, one a running copy of the program: each copy writes its
// own file in the user's data folder, locked while the copy runs, so that two copies never
// write, offer or delete each other's. At start only the files whose owner is gone (it crashed
// or was killed) are offered, the newest first.
#pragma once

#include <QDateTime>
#include <QString>
#include <memory>
#include <string>
#include <vector>

class QLockFile;

namespace gascalc::app {

// A copy left by a run that ended without closing, held (locked) by this copy while it is
// offered, so that another copy starting at the same time does not offer it too.
struct LeftRecoveryCopy {
  QString path;
  QDateTime written;
  std::shared_ptr<QLockFile> hold;
};

class RecoveryCopies {
 public:
  RecoveryCopies();
  ~RecoveryCopies();
  RecoveryCopies(const RecoveryCopies&) = delete;
  RecoveryCopies& operator=(const RecoveryCopies&) = delete;

  // The folder every copy's file lies in.
  static QString Folder();
  // This copy's own file ("" until the first write).
  const QString& ownPath() const { return path_; }
  // Writes `text` into this copy's own file, atomically, locking it first. Returns whether
  // it was written.
  bool Write(const std::string& text);
  // This copy's own file goes, and its lock with it (saved inputs, a clean exit).
  void Remove();

  // The files whose owner is gone, the newest first, each locked for this copy until the
  // returned value goes. Locks left without a file are cleared on the way.
  static std::vector<LeftRecoveryCopy> Left();
  // Deletes a left copy (restored into this copy, or declined) and its lock.
  static void Discard(LeftRecoveryCopy& copy);

 private:
  QString path_;
  std::unique_ptr<QLockFile> lock_;
};

}  // namespace gascalc::app
