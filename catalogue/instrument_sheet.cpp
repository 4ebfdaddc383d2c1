#include "catalogue/instrument_sheet.h"

#include <string>
#include <utility>
#include <vector>

#include "catalogue/text_resources.h"

namespace gascalc {
namespace {

// The meter models are a resource of the program; the other catalogues are part of the sheet.
constexpr const char* kMeterCatalogueResource = "MeterCatalogue";

const std::vector<std::string> kCorrectorModels = {
    "СПГ-741", "СПГ-761", "ВКГ-1", "ВКГ-2", "ВКГ-3", "ИМ2300", "ЕК-260",
};
const std::vector<std::string> kPressureSensorModels = {"408-ДИ", "МИДА-ДИ"};
const std::vector<std::string> kTemperatureSensorModels = {
    "ТСМ-50М", "ТСМ-100М", "ТСП-50П", "ТСП-100П", "ТПТ-50П", "ТПТ-100П",
};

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
  // leaves the meter list empty and touches nothing else.
  correctors_.SetItems(kCorrectorModels);
  meters_.SetItems(SplitItemLines(LoadTextResource(kMeterCatalogueResource)));
  pressureSensors_.SetItems(kPressureSensorModels);
  temperatureSensors_.SetItems(kTemperatureSensorModels);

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

}  // namespace gascalc
