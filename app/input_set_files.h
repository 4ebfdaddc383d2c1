// The main window's input set files and the work in them that must never be lost: "Загрузить"
// (Ctrl+O), "Сохранить" (Ctrl+S: into the file named, asking only when there is none) and
// "Сохранить как…" (Ctrl+Shift+S), a file dropped on the window, the file named at start,
// "Последние файлы"; the caption naming the file and marked "*" while the inputs differ from
// it; the question "Сохранить изменения?" before such inputs are left; a recovery copy of them,
// offered again at the next start after a crash; the messages about a file that was not
// loaded or not saved.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

#include "app/recovery_copies.h"

class QMenu;

namespace gascalc {
class SchemaRoot;
struct InputEntry;
struct ParsedInputSet;
}  // namespace gascalc

namespace gascalc::app {

// Reads and checks an input set file as the window takes one (against a started root when
// `started`): "" when `set` holds its entries, else why it is refused, its problems in Russian,
// at most 30 listed, for a message that names the file first.
QString ReadInputSetFile(const QString& path, bool started, ParsedInputSet& set);

class InputWatch;
class ShownRoot;
struct WindowDialogs;

// How many files "Последние файлы" lists.
inline constexpr int kRecentFileCount = 5;

class InputSetFiles : public QObject {
 public:
  // What it serves, all outliving it: the window (its caption names the file, the files
  // dropped on it are loaded), the root shown, whether the inputs differ from their file, the
  // dialogs, and how the window puts a fresh root in the place of the one shown.
  struct Window {
    QWidget& window;
    ShownRoot& shown;
    InputWatch& watch;
    WindowDialogs& dialogs;
    std::function<void(std::unique_ptr<SchemaRoot>)> replaceRoot;
  };
  explicit InputSetFiles(Window window);
  ~InputSetFiles() override;

  // Reads the input set at `path` all or nothing. A file with any problem changes nothing
  // and shows one message listing every problem. A good file leaves the window as a fresh
  // start followed by typing its values in order would: a fresh root takes the current one's
  // place, the values are typed into it, and the Calculate sequence runs once. Returns
  // whether the set was loaded. It does not ask about unsaved inputs (Open does).
  bool LoadInputSet(const QString& path);
  // Inputs that are no file's (a column of the comparison), checked: typed into a fresh root
  // as loading types a file's, then calculated. The window then names no file and the inputs
  // count as unsaved. It does not ask about unsaved inputs.
  void LoadInputs(const std::vector<InputEntry>& entries);
  // Writes the inputs as an input set to `path`, atomically: a failed write leaves any
  // earlier file as it was and shows the file and the system's reason. Nothing is written
  // while a field holds an incomplete number: the message names each such field by its
  // caption and page. Returns whether the file was written.
  bool SaveInputSet(const QString& path);
  // What the user does: each returns whether it went through (false: cancelled or failed).
  bool Open(const QString& path);  // a dropped or recent file, after asking about changes
  bool New();                      // "Новый": asks about changes, then the inputs as at start
  bool Load();                     // "Загрузить": asks about changes, then for the file
  bool Save();                     // "Сохранить"
  bool SaveAs();                   // "Сохранить как…"
  // Before the inputs are left (the window closes, another set is loaded): asks "Сохранить
  // изменения?" when they differ from their file. False: the user cancelled, or saving failed.
  bool MayLeaveInputs();

  // The input set loaded or saved last, or "".
  const QString& path() const { return path_; }
  // The files "Последние файлы" offers, the latest first.
  QStringList RecentFiles() const;
  // Fills the menu with the recent files.
  void FillRecentMenu(QMenu& menu);

  // The inputs or the results' age changed: the caption and the recovery copy follow.
  void InputsChanged();
  // This copy's recovery copy of unsaved inputs (recovery_copies.h).
  const RecoveryCopies& recovery() const { return recovery_; }
  // At start: offers the recovery copies left by runs that did not end cleanly, the newest
  // first, and loads the first one accepted as unsaved inputs (a declined one is deleted).
  // Returns whether one was restored.
  bool OfferRecovery();
  // A clean exit: this copy's recovery copy goes.
  void RemoveRecovery();

 protected:
  // A dropped input set file is loaded as "Загрузить" would.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool Read(const QString& path, ParsedInputSet& set);
  void Adopt(const ParsedInputSet& set);
  void SetPath(const QString& path);
  void UpdateCaption();
  void RememberRecent(const QString& path);
  void WriteRecovery();
  // The fields without a complete number, named for a message; "" when there are none.
  QString IncompleteFields(const QString& lead) const;
  void ShowMessage(const QString& title, const QString& text);

  Window served_;
  QString path_;
  QTimer recoveryTimer_;
  RecoveryCopies recovery_;
  bool hadUnsavedInputs_ = false;
};

}  // namespace gascalc::app
