// A range panel of the operating conditions: a caption, a "Макс." field and a "Мин." field.
// One class serves the flow, gas temperature and gas pressure ranges; their layouts differ.
#pragma once

#include <string>

#include "schema/controls.h"
#include "values/edit_field.h"
#include "values/link.h"

namespace gascalc {

struct RangePanelLayout {
  Rect panel;
  std::string caption;
  Rect captionRect;
  Rect maximumLabel;
  std::string maximumDefault;
  Rect maximumField;
  Rect minimumLabel;
  std::string minimumDefault;
  Rect minimumField;
};

RangePanelLayout FlowRangePanel();
RangePanelLayout TemperatureRangePanel();
RangePanelLayout PressureRangePanel();

class RangePanel {
 public:
  RangePanel(const RangePanelLayout& layout, const DispatchSwitch& dispatch);
  RangePanel(const RangePanel&) = delete;
  RangePanel& operator=(const RangePanel&) = delete;

  EditField& maximum() { return maximum_; }
  EditField& minimum() { return minimum_; }
  // Event output 0: the "Мин." field changed to a complete number, or was emptied and shows
  // "0"; carries the new minimum.
  EventOutput& minimumChanged() { return minimumChanged_; }
  // Data output 0: the minimum field's value; data output 1: the maximum field's value.
  DataInput::Source DataOutput(int index);
  // The panel's declared controls.
  Control Declare();

 private:
  RangePanelLayout layout_;
  EditField maximum_;
  EditField minimum_;
  EventOutput minimumChanged_;
};

}  // namespace gascalc
