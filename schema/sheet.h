// What every sheet is given when it is built, and the base of every sheet: a top-level
// control (a group box in the main window) hosted in a sheet container.
#pragma once

#include <algorithm>
#include <functional>
#include <vector>

#include "formula/formula_evaluator.h"
#include "schema/controls.h"
#include "schema/sheet_container.h"
#include "values/named_values.h"

namespace gascalc {

// The order of the main window's top-level controls, bottom first. Raising a control moves
// it to the top; the window follows through onRaised.
class StackingOrder {
 public:
  void Add(Control& control) { order_.push_back(&control); }
  void Raise(Control& control) {
    auto it = std::find(order_.begin(), order_.end(), &control);
    if (it != order_.end()) order_.erase(it);
    order_.push_back(&control);
    if (onRaised) onRaised(control);
  }
  const std::vector<Control*>& order() const { return order_; }
  // Puts back an order taken from order(); the window follows through onRaised, bottom first.
  void Restore(const std::vector<Control*>& order) {
    if (order_ == order) return;
    order_ = order;
    if (onRaised) {
      for (Control* control : order_) onRaised(*control);
    }
  }
  // True when `upper` lies above `lower`.
  bool IsAbove(const Control& upper, const Control& lower) const {
    auto u = std::find(order_.begin(), order_.end(), &upper);
    auto l = std::find(order_.begin(), order_.end(), &lower);
    return u != order_.end() && l != order_.end() && u > l;
  }

  std::function<void(Control&)> onRaised;

 private:
  std::vector<Control*> order_;
};

struct SheetContext {
  NamedValueTable& names;
  const DispatchSwitch& dispatch;
  const MessageReporter* reporter;
  StackingOrder& stacking;
};

class Sheet {
 public:
  Sheet(SheetContext& context, SheetContainer& container)
      : context_(context), container_(container) {}
  virtual ~Sheet() = default;
  Sheet(const Sheet&) = delete;
  Sheet& operator=(const Sheet&) = delete;

  // The sheet's top-level control in the main window.
  Control& box() { return box_; }
  const Control& box() const { return box_; }

 protected:
  // Puts the sheet's box on top of the main window's stacking order (it is created last).
  void Place() { context_.stacking.Add(box_); }
  void BringToFront() { context_.stacking.Raise(box_); }

  SheetContext& context_;
  SheetContainer& container_;
  Control box_;
};

}  // namespace gascalc
