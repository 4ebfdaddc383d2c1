#include "inputs/input_keys.h"

#include <algorithm>

#include "catalogue/instrument_sheet.h"
#include "catalogue/method_selector.h"
#include "sheets/flow_sheet.h"
#include "sheets/operating_conditions_sheet.h"
#include "sheets/pressure_sheet.h"
#include "sheets/schema_root.h"
#include "sheets/temperature_sheet.h"

namespace gascalc {
namespace {

using P = InputPage;

// clang-format off
constexpr FieldKey kFieldKeys[] = {
    {"pressure.accuracy_class", P::Pressure, [](SchemaRoot& r) -> EditField& { return r.pressure().accuracyClass(); }},
    {"pressure.upper_limit", P::Pressure, [](SchemaRoot& r) -> EditField& { return r.pressure().upperLimit(); }},
    {"pressure.gas_pressure", P::Pressure, [](SchemaRoot& r) -> EditField& { return r.pressure().gasPressure(); }},
    {"pressure.ambient_deviation", P::Pressure, [](SchemaRoot& r) -> EditField& { return r.pressure().ambientDeviation(); }},
    {"pressure.normalised_range", P::Pressure, [](SchemaRoot& r) -> EditField& { return r.pressure().normalisedRange(); }},
    {"pressure.corrector_error", P::Pressure, [](SchemaRoot& r) -> EditField& { return r.pressure().correctorError(); }},
    {"temperature.constant_term", P::Temperature, [](SchemaRoot& r) -> EditField& { return r.temperature().constantTerm(); }},
    {"temperature.coefficient", P::Temperature, [](SchemaRoot& r) -> EditField& { return r.temperature().coefficient(); }},
    {"temperature.gas_temperature", P::Temperature, [](SchemaRoot& r) -> EditField& { return r.temperature().gasTemperature(); }},
    {"temperature.corrector_relative_error", P::Temperature, [](SchemaRoot& r) -> EditField& { return r.temperature().correctorRelativeError(); }},
    {"temperature.corrector_absolute_error", P::Temperature, [](SchemaRoot& r) -> EditField& { return r.temperature().correctorAbsoluteError(); }},
    {"flow.upper_limit", P::Flow, [](SchemaRoot& r) -> EditField& { return r.flow().meterUpperLimit(); }},
    {"flow.lower_limit", P::Flow, [](SchemaRoot& r) -> EditField& { return r.flow().meterLowerLimit(); }},
    {"flow.design_flow", P::Flow, [](SchemaRoot& r) -> EditField& { return r.flow().designFlow(); }},
    {"flow.meter_error", P::Flow, [](SchemaRoot& r) -> EditField& { return r.flow().meterError(); }},
    {"flow.corrector_relative_error", P::Flow, [](SchemaRoot& r) -> EditField& { return r.flow().correctorRelativeError(); }},
    {"flow.corrector_reduced_error", P::Flow, [](SchemaRoot& r) -> EditField& { return r.flow().correctorReducedError(); }},
    {"conditions.density", P::Conditions, [](SchemaRoot& r) -> EditField& { return r.operatingConditions().density(); }},
    {"conditions.nitrogen", P::Conditions, [](SchemaRoot& r) -> EditField& { return r.operatingConditions().nitrogen(); }},
    {"conditions.carbon_dioxide", P::Conditions, [](SchemaRoot& r) -> EditField& { return r.operatingConditions().carbonDioxide(); }},
    {"conditions.ambient_upper", P::Conditions, [](SchemaRoot& r) -> EditField& { return r.operatingConditions().ambientUpper(); }},
    {"conditions.ambient_lower", P::Conditions, [](SchemaRoot& r) -> EditField& { return r.operatingConditions().ambientLower(); }},
    {"conditions.flow_max", P::Conditions, [](SchemaRoot& r) -> EditField& { return r.operatingConditions().flowRange().maximum(); }},
    {"conditions.flow_min", P::Conditions, [](SchemaRoot& r) -> EditField& { return r.operatingConditions().flowRange().minimum(); }},
    {"conditions.temperature_max", P::Conditions, [](SchemaRoot& r) -> EditField& { return r.operatingConditions().temperatureRange().maximum(); }},
    {"conditions.temperature_min", P::Conditions, [](SchemaRoot& r) -> EditField& { return r.operatingConditions().temperatureRange().minimum(); }},
    {"conditions.pressure_max", P::Conditions, [](SchemaRoot& r) -> EditField& { return r.operatingConditions().pressureRange().maximum(); }},
    {"conditions.pressure_min", P::Conditions, [](SchemaRoot& r) -> EditField& { return r.operatingConditions().pressureRange().minimum(); }},
};

constexpr ChoiceKey kChoiceKeys[] = {
    {"instrument.corrector", [](SchemaRoot& r) -> ChoiceGroup& { return r.instruments().correctors(); }},
    {"instrument.meter", [](SchemaRoot& r) -> ChoiceGroup& { return r.instruments().meters(); }},
    {"instrument.pressure_sensor", [](SchemaRoot& r) -> ChoiceGroup& { return r.instruments().pressureSensors(); }},
    {"instrument.temperature_sensor", [](SchemaRoot& r) -> ChoiceGroup& { return r.instruments().temperatureSensors(); }},
    {"method", [](SchemaRoot& r) -> ChoiceGroup& { return r.methodSelector().methods(); }},
};
// clang-format on

}  // namespace

std::span<const FieldKey> FieldKeys() {
  return kFieldKeys;
}
std::span<const ChoiceKey> ChoiceKeys() {
  return kChoiceKeys;
}

const FieldKey* FindFieldKey(std::string_view key) {
  const auto at = std::ranges::find(kFieldKeys, key, &FieldKey::key);
  return at == std::end(kFieldKeys) ? nullptr : at;
}

const ChoiceKey* FindChoiceKey(std::string_view key) {
  const auto at = std::ranges::find(kChoiceKeys, key, &ChoiceKey::key);
  return at == std::end(kChoiceKeys) ? nullptr : at;
}

}  // namespace gascalc
