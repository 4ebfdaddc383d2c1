#include "catalogue/instrument_sheet.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/instrument_models.h"

namespace gascalc {
namespace {

Control Caption(std::string text, Rect rect) {
  Control caption;
  caption.kind = ControlKind::Label;
  caption.text = std::move(text);
  caption.rect = rect;
  caption.font = Font{kDefaultFontFamily, 8, true};
  caption.background = kWhite;
  return caption;
}

// A list-only drop-down list; items keep their catalogue order.
Control ModelList(ChoiceGroup& models, Rect rect) {
  Control list;
  list.kind = ControlKind::ComboBox;
  list.rect = rect;
  list.font = Font{kDefaultFontFamily, 10, true};
  list.background = kInputGreen;
  list.choice = &models;
  return list;
}

}  // namespace

InstrumentSheet::InstrumentSheet(SheetContext& context, SheetContainer& container)
    : Sheet(context, container) {
  // Loading a list selects its first item without notifying anyone; a missing meter resource
  // leaves the meter list empty and touches nothing else. The engineer's own models follow the
  // fixed catalogue.
  for (InstrumentKind kind : kInstrumentKinds) list(kind).SetItems(ListedModels(kind));

  box_.kind = ControlKind::GroupBox;
  box_.text = "Выбор приборов узла учета газа";
  box_.rect = {7, 1, 585, 66};
  box_.font = Font{kDefaultFontFamily, 8, false};
  box_.background = kWhite;

  box_.Add(Caption("Корректор газа", {20, 19, 98, 17}));
  box_.Add(ModelList(correctors_, {9, 36, 130, 21}));
  box_.Add(Caption("Счетчик газа", {165, 19, 82, 17}));
  box_.Add(ModelList(meters_, {150, 36, 130, 21}));
  box_.Add(Caption("Датчик давления", {304, 19, 107, 17}));
  box_.Add(ModelList(pressureSensors_, {297, 36, 130, 21}));
  box_.Add(Caption("Датчик температуры", {445, 19, 129, 17}));
  box_.Add(ModelList(temperatureSensors_, {444, 36, 130, 21}));

  Place();
}

ChoiceGroup& InstrumentSheet::list(InstrumentKind kind) {
  switch (kind) {
    case InstrumentKind::Corrector:
      return correctors_;
    case InstrumentKind::Meter:
      return meters_;
    case InstrumentKind::PressureSensor:
      return pressureSensors_;
    case InstrumentKind::TemperatureSensor:
      return temperatureSensors_;
  }
  return correctors_;
}

void InstrumentSheet::ListModelsAgain() {
  for (InstrumentKind kind : kInstrumentKinds) {
    ChoiceGroup& models = list(kind);
    std::vector<std::string> items = ListedModels(kind);
    int index = items.empty() ? -1 : 0;
    if (models.selected() >= 0) {
      const std::string& chosen = models.items()[static_cast<std::size_t>(models.selected())];
      // A model no longer listed stays chosen, at the end of its list.
      if (std::ranges::find(items, chosen) == items.end()) items.push_back(chosen);
      index = static_cast<int>(std::ranges::find(items, chosen) - items.begin());
    }
    models.ChangeItems(std::move(items), index);
  }
}

}  // namespace gascalc
