// The warning list: a small window beside the main window listing the plausibility checks'
// warnings of the last "Расчет", each naming its field by caption and page; a click takes the
// focus to that field. It shows itself when a calculation gives warnings and hides when one
// gives none. Out of date it says so in its caption, its items grey and italic.
#pragma once

#include <QWidget>
#include <vector>

#include "app/input_watch.h"
#include "report/plausibility.h"

class QListWidget;
class QListWidgetItem;

namespace gascalc {
class SchemaRoot;
}

namespace gascalc::app {

class InputWatch;
class ShownRoot;
class TabControl;

class WarningList : public QWidget {
  Q_OBJECT

 public:
  // A tool window of `window`: follows the root shown (and every root that replaces it) after
  // each calculation, marked out of date as `watch` tells, and brings a field forward through
  // `inputTabs`. All outlive this object.
  WarningList(QWidget& window, ShownRoot& shown, const InputWatch& watch, TabControl& inputTabs);

  QListWidget& list() const { return *list_; }
  const std::vector<Warning>& warnings() const { return warnings_; }
  // Reads the inputs of the window's root and shows what the checks find.
  void Refresh();
  // How the list stands to the inputs: after they changed it is marked out of date, as the
  // result pages are, until the next calculation.
  void ShowAge(ResultsAge age);
  ResultsAge age() const { return age_; }
  // Selects the page of the field that warning `index` names first and focuses the field.
  void GoToField(int index);

 private:
  void Follow(SchemaRoot& root);
  void Place();

  QWidget& window_;
  ShownRoot& shown_;
  const InputWatch& watch_;
  TabControl& inputTabs_;
  QListWidget* list_ = nullptr;
  std::vector<Warning> warnings_;
  ResultsAge age_ = ResultsAge::Current;
};

}  // namespace gascalc::app
