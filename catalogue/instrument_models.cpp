#include "catalogue/instrument_models.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <mutex>

#include "catalogue/text_resources.h"

namespace gascalc {
namespace {

// The meter models are a resource of the program; the other catalogues are fixed texts.
constexpr const char* kMeterCatalogueResource = "MeterCatalogue";

const std::vector<std::string> kCorrectorModels = {
    "СПГ-741", "СПГ-761", "ВКГ-1", "ВКГ-2", "ВКГ-3", "ИМ2300", "ЕК-260",
};
const std::vector<std::string> kPressureSensorModels = {"408-ДИ", "МИДА-ДИ"};
const std::vector<std::string> kTemperatureSensorModels = {
    "ТСМ-50М", "ТСМ-100М", "ТСП-50П", "ТСП-100П", "ТПТ-50П", "ТПТ-100П",
};

// Roots are built on worker threads too (the comparison's columns): the lists are read whole.
std::mutex ownModelsLock;
std::array<std::vector<std::string>, std::size(kInstrumentKinds)> ownModels;

std::size_t IndexOf(InstrumentKind kind) {
  return static_cast<std::size_t>(kind);
}

// A whole number written with digits only, no sign and no leading zero.
std::optional<int> Digits(std::string_view text) {
  const bool digits = std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; });
  if (!digits || text.empty() || text.size() > 6 || text.front() == '0') return std::nullopt;
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// The G size of a rotary meter and its maximum flow, m³/h.
struct GSize {
  std::string_view size;
  int upperLimit;
};
constexpr GSize kGSizes[] = {{"16", 25},   {"25", 40},   {"40", 65},   {"65", 100},
                             {"100", 160}, {"160", 250}, {"250", 400}, {"400", 650}};

}  // namespace

const std::vector<std::string>& FixedModels(InstrumentKind kind) {
  switch (kind) {
    case InstrumentKind::Corrector:
      return kCorrectorModels;
    case InstrumentKind::Meter: {
      // A missing resource leaves the meter list empty and touches nothing else.
      static const std::vector<std::string> meters =
          SplitItemLines(LoadTextResource(kMeterCatalogueResource));
      return meters;
    }
    case InstrumentKind::PressureSensor:
      return kPressureSensorModels;
    case InstrumentKind::TemperatureSensor:
      return kTemperatureSensorModels;
  }
  return kCorrectorModels;
}

bool IsFixedModel(InstrumentKind kind, std::string_view model) {
  return std::ranges::find(FixedModels(kind), model) != FixedModels(kind).end();
}

void SetOwnModels(InstrumentKind kind, std::vector<std::string> models) {
  std::vector<std::string> own;
  for (std::string& model : models) {
    if (IsFixedModel(kind, model) || std::ranges::find(own, model) != own.end()) continue;
    own.push_back(std::move(model));
  }
  const std::lock_guard lock(ownModelsLock);
  ownModels[IndexOf(kind)] = std::move(own);
}

std::vector<std::string> OwnModels(InstrumentKind kind) {
  const std::lock_guard lock(ownModelsLock);
  return ownModels[IndexOf(kind)];
}

std::vector<std::string> ListedModels(InstrumentKind kind) {
  std::vector<std::string> models = FixedModels(kind);
  for (std::string& own : OwnModels(kind)) models.push_back(std::move(own));
  return models;
}

std::optional<int> UpperLimitFromDesignation(std::string_view model) {
  // A diaphragm meter "СГ-16МТ-N": N is its maximum flow.
  constexpr std::string_view kDiaphragm = "СГ-16МТ-";
  if (model.starts_with(kDiaphragm)) return Digits(model.substr(kDiaphragm.size()));
  // A turbine meter "СТГ-D-N": D its nominal bore in mm, N its maximum flow.
  constexpr std::string_view kTurbine = "СТГ-";
  if (model.starts_with(kTurbine)) {
    const std::string_view rest = model.substr(kTurbine.size());
    const std::size_t dash = rest.find('-');
    if (dash == std::string_view::npos || !Digits(rest.substr(0, dash))) return std::nullopt;
    return Digits(rest.substr(dash + 1));
  }
  // A rotary meter "RVG Gxx": the G size stands for a maximum flow.
  constexpr std::string_view kRotary = "RVG G";
  if (model.starts_with(kRotary)) {
    const auto at = std::ranges::find(kGSizes, model.substr(kRotary.size()), &GSize::size);
    if (at != std::end(kGSizes)) return at->upperLimit;
  }
  return std::nullopt;
}

}  // namespace gascalc
