// The one place where a sheet's declared controls become widgets: group boxes, panels,
// labels, edit fields, drop-down lists and radio buttons, with their rectangles, fonts and
// colours. The widgets follow their models (fields, labels, choices) through the models'
// display callbacks, which are taken back when this object goes.
#pragma once

#include <QWidget>
#include <unordered_map>
#include <unordered_set>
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
  // Creates and shows the widget of `control` alone; its children wait for RealizeChildren.
  // For a box that nobody can see yet: the widgets made later look and hold the same as if
  // they had been made now.
  QWidget* RealizeDeferred(const Control& control, QWidget* parent);
  // Makes the children of a control realized by RealizeDeferred. Returns true if it made them
  // now, false if they were made already (or were never deferred).
  bool RealizeChildren(const Control& control);
  bool IsDeferred(const Control& control) const { return deferred_.contains(&control); }
  // The widget made for `control`, or null; a control inside a deferred box is made first.
  QWidget* WidgetOf(const Control& control);
  // The widget made for `control`, or null, without making any.
  QWidget* ExistingWidgetOf(const Control& control) const;

 private:
  QWidget* Create(const Control& control, QWidget* parent);
  QWidget* CreateRadioButton(const Control& control, QWidget* parent);
  // Notes the fields under `control` whose display changes while their widgets do not exist.
  void WatchDeferredFields(const Control& control);

  std::unordered_map<const Control*, QWidget*> widgets_;
  // Every widget showing a model refreshes when the model's display changes.
  std::unordered_map<EditField*, std::vector<std::function<void()>>> fieldViews_;
  std::unordered_map<Label*, std::vector<std::function<void()>>> labelViews_;
  std::unordered_map<ChoiceGroup*, std::vector<std::function<void()>>> choiceViews_;
  std::unordered_map<ChoiceGroup*, QButtonGroup*> radioGroups_;
  // Controls realized without their children, until RealizeChildren.
  std::unordered_set<const Control*> deferred_;
  // Fields whose display changed while their widgets waited: a new widget shows them as the
  // widget would have after following each change.
  std::unordered_set<const EditField*> changedWhileDeferred_;
};

}  // namespace gascalc::app
