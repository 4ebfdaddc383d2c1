// Where the window asks the user for an input set's file: Qt's file dialogs, starting in the
// folder last used (remembered across runs), with the filter "Исходные данные (*.gascalc)".
// Tests put their own answers in its place.
#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace gascalc::app {

inline constexpr const char* kInputSetSuffix = "gascalc";
inline constexpr const char* kInputSetFilter = "Исходные данные (*.gascalc)";

struct FileChooser {
  // The file to load, or "" when the user cancelled.
  std::function<QString(QWidget* owner)> open;
  // The file to save into, or "" when the user cancelled; `suggested` is the file loaded or
  // saved last (or "").
  std::function<QString(QWidget* owner, const QString& suggested)> save;
};

// The dialogs of the desktop.
FileChooser DialogFileChooser();

}  // namespace gascalc::app
