// The one place where a sheet's declared controls become widgets: group boxes, panels,
// labels, edit fields, drop-down lists and radio buttons, with their rectangles, fonts and
// colours. The widgets follow their models (fields, labels, choices) through the models'
// display callbacks, which are taken back when this object goes.
#pragma once

#include <QWidget>
#include <unordered_map>
#include <vector>

#include "schema/controls.h"

class QButtonGroup;

namespace gascalc::app {

class DeclaredControls {
 public:
  DeclaredControls() = default;
  ~DeclaredControls();
  DeclaredControls(const DeclaredControls&) = delete;
  DeclaredControls& operator=(const DeclaredControls&) = delete;

  // Creates the widget of `control` and of all its children (each new one on top of its
  // siblings) inside `parent`, and shows them. Returns the widget of `control`.
  QWidget* Realize(const Control& control, QWidget* parent);
  // The widget made for `control`, or null.
  QWidget* WidgetOf(const Control& control) const;

 private:
  QWidget* Create(const Control& control, QWidget* parent);
  QWidget* CreateRadioButton(const Control& control, QWidget* parent);

  std::unordered_map<const Control*, QWidget*> widgets_;
  // Every widget showing a model refreshes when the model's display changes.
  std::unordered_map<EditField*, std::vector<std::function<void()>>> fieldViews_;
  std::unordered_map<Label*, std::vector<std::function<void()>>> labelViews_;
  std::unordered_map<ChoiceGroup*, std::vector<std::function<void()>>> choiceViews_;
  std::unordered_map<ChoiceGroup*, QButtonGroup*> radioGroups_;
};

}  // namespace gascalc::app
