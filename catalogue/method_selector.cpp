#include "catalogue/method_selector.h"

#include <string>
#include <vector>

namespace gascalc {
namespace {

struct MethodOption {
  const char* name;
  Rect rect;
};

// In option order; option 0 is selected at start.
const MethodOption kMethodOptions[] = {
    {"NX-19", {25, 20, 70, 20}},
    {"GERG-91", {197, 20, 120, 20}},
    {"ГОСТ 8.563.2-97", {395, 20, 165, 20}},
};

}  // namespace

MethodSelector::MethodSelector(SheetContext& context, SheetContainer& container)
    : Sheet(context, container) {
  std::vector<std::string> names;
  for (const MethodOption& option : kMethodOptions) names.emplace_back(option.name);
  methods_.SetItems(std::move(names));

  box_.kind = ControlKind::GroupBox;
  box_.text = "Выбор метода расчета коэффициента сжимаемости природного газа";
  box_.rect = {10, 71, 585, 55};
  box_.font = Font{kDefaultFontFamily, 8, false};

  // One group: the buttons share the choice, so picking one deselects the others.
  int index = 0;
  for (const MethodOption& option : kMethodOptions) {
    Control button;
    button.kind = ControlKind::RadioButton;
    button.text = option.name;
    button.rect = option.rect;
    button.font = Font{kDefaultFontFamily, 10, true};
    button.choice = &methods_;
    button.option = index++;
    box_.Add(std::move(button));
  }

  Place();
}

}  // namespace gascalc
