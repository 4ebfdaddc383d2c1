/*
 * Gives the three range panels their geometry and default texts, and builds a panel of two numeric
 * fields, a maximum and a minimum, from a layout. Only minimum edits are forwarded, through
 * minimumChanged. The maximum is read on demand through DataOutput, and Declare produces the
 * controls.
 */
#include "sheets/range_panel.h"

#include "sheets/sheet_parts.h"

namespace gascalc {

RangePanelLayout FlowRangePanel() {
  return {.panel = {10, 100, 168, 65},
          .caption = "Расход газа, м3/час",
          .captionRect = {20, 5, 126, 17},
          .maximumLabel = {0, 30, 33, 17},
          .maximumDefault = "350",
          .maximumField = {34, 30, 55, 20},
          .minimumLabel = {90, 31, 23, 17},
          .minimumDefault = "70",
          .minimumField = {115, 30, 50, 20}};
}

RangePanelLayout TemperatureRangePanel() {
  return {.panel = {190, 104, 174, 62},
          .caption = "температура газа, С",
          .captionRect = {25, 10, 110, 17},
          .maximumLabel = {5, 35, 34, 17},
          .maximumDefault = "10",
          .maximumField = {40, 35, 55, 20},
          .minimumLabel = {100, 36, 28, 17},
          .minimumDefault = "-10",
          .minimumField = {130, 35, 40, 20}};
}

RangePanelLayout PressureRangePanel() {
  return {.panel = {383, 106, 175, 60},
          .caption = "Давление газа, Мпа",
          .captionRect = {25, 10, 120, 17},
          .maximumLabel = {5, 30, 34, 17},
          .maximumDefault = "0.6",
          .maximumField = {40, 30, 35, 20},
          .minimumLabel = {100, 31, 28, 17},
          .minimumDefault = "0.1",
          .minimumField = {130, 30, 35, 20}};
}

RangePanel::RangePanel(const RangePanelLayout& layout, const DispatchSwitch& dispatch)
    : layout_(layout),
      maximum_(layout.maximumDefault, FieldMode::Numeric),
      minimum_(layout.minimumDefault, FieldMode::Numeric) {
  // A typed change fires minimumChanged with the field's value, gated by the dispatch switch.
  minimum_.changed.Connect([this](TData& value) { minimumChanged_.Fire(value); }, &dispatch);
  // An emptied minimum shows "0", and that is the minimum published.
  minimum_.zeroed.Connect([this](TData& value) { minimumChanged_.Fire(value); }, &dispatch);
}

DataInput::Source RangePanel::DataOutput(int index) {
  // Index 0 gives the minimum and any other index gives the maximum, which is why the operating
  // conditions sheet asks for 1 to get the maximum.
  return FieldSource(index == 0 ? minimum_ : maximum_);
}

Control RangePanel::Declare() {
  // Each call builds a fresh control tree from the stored layout: first the caption, then the
  // maximum's label and field, then the minimum's.
  Control panel = PanelControl(layout_.panel);
  panel.Add(LabelControl(layout_.caption, layout_.captionRect));
  panel.Add(LabelControl("Макс.", layout_.maximumLabel));
  panel.Add(InputFieldControl(maximum_, layout_.maximumField));
  panel.Add(LabelControl("Мин.", layout_.minimumLabel));
  panel.Add(InputFieldControl(minimum_, layout_.minimumField));
  return panel;
}

}  // namespace gascalc
