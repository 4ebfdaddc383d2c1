// Where formula failures go in the window: a modal box with only an OK button, owned by the
// main window, showing the given caption and text.
#pragma once

#include <QWidget>
#include <string>

#include "formula/formula_evaluator.h"

namespace gascalc::app {

// The reporter shows its box over `owner`, which must outlive the reporter's use.
MessageReporter MessageBoxReporter(QWidget* owner);
// The text as the box shows it: CR LF line breaks become the box's own line breaks.
QString MessageBoxText(const std::string& text);

}  // namespace gascalc::app
