// The main window's input set files: "Загрузить" and "Сохранить" (Ctrl+O, Ctrl+S), a file
// dropped on the window, the file named at start, the caption naming the file loaded or saved
// last, and the messages about a file that was not loaded or not saved.
#pragma once

#include <QObject>
#include <QString>

namespace gascalc::app {

class MainWindow;

class InputSetFiles : public QObject {
 public:
  // Serves `window`, which outlives it, and takes the input set files dropped on it.
  explicit InputSetFiles(MainWindow& window);

  // Reads the input set at `path` all or nothing. A file with any problem changes nothing
  // and shows one message listing every problem. A good file leaves the window as a fresh
  // start followed by typing its values in order would: a fresh root takes the current one's
  // place, the values are typed into it, and the Calculate sequence runs once. Returns
  // whether the set was loaded.
  bool LoadInputSet(const QString& path);
  // Writes the inputs as an input set to `path`, atomically: a failed write leaves any
  // earlier file as it was and shows the file and the system's reason. Nothing is written
  // while a field holds an incomplete number: the message names each such field by its
  // caption and page. Returns whether the file was written.
  bool SaveInputSet(const QString& path);
  // The menu's "Загрузить" and "Сохранить": ask the window's file chooser for the file.
  void Load();
  void Save();
  // The input set loaded or saved last, or "".
  const QString& path() const { return path_; }

 protected:
  // A dropped input set file is loaded as "Загрузить" would.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void SetPath(const QString& path);
  void ShowMessage(const QString& title, const QString& text);

  MainWindow& window_;
  QString path_;
};

}  // namespace gascalc::app
