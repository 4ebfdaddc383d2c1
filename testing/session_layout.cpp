/*
 * Pairs each key of the input key table with the quantity it holds and its optional mirrored name,
 * and lists every result field with an accessor into the schema root, its kind and its named
 * value. OrderedInputFields walks FieldKeys() once, on first use, and caches the matched entries
 * in key-table order. InputFields, MissingInputField and InputIndex all read that cache.
 * IsSensible judges a value for a calculation by its quantity. IsShownNumber accepts only a text
 * that RealToText writes for some finite double, searching nearby doubles when reading back is not
 * exact.
 */
#include "testing/session_layout.h"

#include <cmath>
#include <limits>
#include <vector>

#include "catalogue/instrument_sheet.h"
#include "catalogue/method_selector.h"
#include "inputs/input_keys.h"
#include "schema/choice.h"
#include "sheets/error_limit_sheet.h"
#include "sheets/flow_sheet.h"
#include "sheets/pressure_sheet.h"
#include "sheets/relative_error_sheet.h"
#include "sheets/schema_root.h"
#include "sheets/temperature_sheet.h"
#include "values/conversions.h"

namespace gascalc::session {
namespace {

// One row of the key-to-quantity table; mirror is the named value tied to the field, left empty
// where none is.
struct InputFieldEntry {
  std::string_view key;
  Quantity quantity;
  std::optional<Name> mirror;
};

// clang-format off
// In any order: the driver takes them in the order of the key table.
const InputFieldEntry kInputFieldEntries[] = {
    {"pressure.accuracy_class", Quantity::Magnitude, Name::PressureAccuracyClass},
    {"pressure.upper_limit", Quantity::Pressure, Name::PressureUpperLimit},
    {"pressure.gas_pressure", Quantity::Pressure, std::nullopt},
    {"pressure.ambient_deviation", Quantity::Magnitude, std::nullopt},
    {"pressure.normalised_range", Quantity::NormalisedRange, std::nullopt},
    {"pressure.corrector_error", Quantity::Magnitude, Name::PressureCorrectorError},
    {"temperature.constant_term", Quantity::Magnitude, Name::TemperatureTransducerError},
    {"temperature.coefficient", Quantity::Magnitude, Name::TemperatureCoefficient},
    {"temperature.gas_temperature", Quantity::Temperature, std::nullopt},
    {"temperature.corrector_relative_error", Quantity::Magnitude, std::nullopt},
    {"temperature.corrector_absolute_error", Quantity::Magnitude, Name::TemperatureCorrectorError},
    {"flow.upper_limit", Quantity::Flow, Name::MeterUpperLimit},
    {"flow.lower_limit", Quantity::Flow, std::nullopt},
    {"flow.design_flow", Quantity::Flow, std::nullopt},
    {"flow.meter_error", Quantity::Magnitude, Name::MeterError},
    {"flow.corrector_relative_error", Quantity::Magnitude, std::nullopt},
    {"flow.corrector_reduced_error", Quantity::Magnitude, Name::FlowCorrectorReducedError},
    {"conditions.density", Quantity::Magnitude, std::nullopt},
    {"conditions.nitrogen", Quantity::Magnitude, std::nullopt},
    {"conditions.carbon_dioxide", Quantity::Magnitude, std::nullopt},
    {"conditions.ambient_upper", Quantity::Temperature, std::nullopt},
    {"conditions.ambient_lower", Quantity::Temperature, std::nullopt},
    {"conditions.flow_max", Quantity::Flow, std::nullopt},
    {"conditions.flow_min", Quantity::Flow, Name::MinimumFlow},
    {"conditions.temperature_max", Quantity::Temperature, std::nullopt},
    {"conditions.temperature_min", Quantity::Temperature, Name::MinimumTemperature},
    {"conditions.pressure_max", Quantity::Pressure, std::nullopt},
    {"conditions.pressure_min", Quantity::Pressure, Name::GasPressure},
};
// clang-format on

// clang-format off
const ResultField kResultFields[] = {
    {"pressure.sensor_result", [](SchemaRoot& r) -> EditField& { return r.pressure().sensorResult(); }, ResultKind::Channel, Name::PressureSensorError},
    {"pressure.channel_result", [](SchemaRoot& r) -> EditField& { return r.pressure().channelResult(); }, ResultKind::Channel, Name::PressureChannelError},
    {"temperature.sensor_result", [](SchemaRoot& r) -> EditField& { return r.temperature().sensorResult(); }, ResultKind::Channel, Name::TemperatureSensorError},
    {"temperature.channel_result", [](SchemaRoot& r) -> EditField& { return r.temperature().channelResult(); }, ResultKind::Channel, Name::TemperatureChannelError},
    {"flow.working_result", [](SchemaRoot& r) -> EditField& { return r.flow().workingResult(); }, ResultKind::Channel, Name::WorkingVolumeError},
    {"flow.standard_result", [](SchemaRoot& r) -> EditField& { return r.flow().standardResult(); }, ResultKind::Channel, Name::StandardVolumeError},
    {"relative.row1", [](SchemaRoot& r) -> EditField& { return r.relativeError().row(1); }, ResultKind::Summary, Name::PressureSensorError},
    {"relative.row2", [](SchemaRoot& r) -> EditField& { return r.relativeError().row(2); }, ResultKind::Summary, Name::PressureChannelError},
    {"relative.row3", [](SchemaRoot& r) -> EditField& { return r.relativeError().row(3); }, ResultKind::Summary, Name::TemperatureSensorError},
    {"relative.row4", [](SchemaRoot& r) -> EditField& { return r.relativeError().row(4); }, ResultKind::Summary, Name::TemperatureChannelError},
    {"relative.row5", [](SchemaRoot& r) -> EditField& { return r.relativeError().row(5); }, ResultKind::Summary, Name::WorkingVolumeError},
    {"relative.row6", [](SchemaRoot& r) -> EditField& { return r.relativeError().row(6); }, ResultKind::Summary, Name::StandardVolumeError},
    {"relative.row7", [](SchemaRoot& r) -> EditField& { return r.relativeError().row(7); }, ResultKind::Calculated, std::nullopt},
    {"limit.row1", [](SchemaRoot& r) -> EditField& { return r.errorLimit().row(1); }, ResultKind::Calculated, std::nullopt},
    {"limit.row2", [](SchemaRoot& r) -> EditField& { return r.errorLimit().row(2); }, ResultKind::Calculated, std::nullopt},
    {"limit.row3", [](SchemaRoot& r) -> EditField& { return r.errorLimit().row(3); }, ResultKind::Calculated, std::nullopt},
    {"limit.row4", [](SchemaRoot& r) -> EditField& { return r.errorLimit().row(4); }, ResultKind::Calculated, std::nullopt},
    {"limit.row5", [](SchemaRoot& r) -> EditField& { return r.errorLimit().row(5); }, ResultKind::Calculated, std::nullopt},
    {"limit.row6", [](SchemaRoot& r) -> EditField& { return r.errorLimit().row(6); }, ResultKind::Calculated, std::nullopt},
    {"limit.row7", [](SchemaRoot& r) -> EditField& { return r.errorLimit().row(7); }, ResultKind::Calculated, std::nullopt},
};
// clang-format on

}  // namespace

// Indices 0 to 3 pick the corrector, meter, pressure sensor and temperature sensor lists; every
// other index, 4 or anything past kChoiceCount alike, falls to the method choice.
ChoiceGroup& ChoiceAt(SchemaRoot& root, std::size_t index) {
  switch (index) {
    case 0:
      return root.instruments().correctors();
    case 1:
      return root.instruments().meters();
    case 2:
      return root.instruments().pressureSensors();
    case 3:
      return root.instruments().temperatureSensors();
    default:
      return root.methodSelector().methods();
  }
}

// The flow is written by RealToText, the same writer IsShownNumber checks texts against.
std::string MeterErrorCaption(double designFlow) {
  return "Погрешность счетчика при расчетном расходе " + RealToText(designFlow) + " м3/час, %";
}

namespace {

// The entries in the order of the key table; a key without an entry ends the list there.
struct Ordered {
  // The matched entries, each with the field accessor taken from the key table.
  std::vector<InputField> fields;
  // The first key that had no entry; it stays empty when every key matched.
  std::string missing;
};

const Ordered& OrderedInputFields() {
  // A function-local static, so both tables are searched only on the first call and every later
  // call returns the same object.
  static const Ordered ordered = [] {
    Ordered result;
    for (const FieldKey& key : FieldKeys()) {
      const InputFieldEntry* entry = nullptr;
      for (const InputFieldEntry& each : kInputFieldEntries) {
        // No break here: were a key listed twice in kInputFieldEntries, the last entry would win.
        if (each.key == key.key) entry = &each;
      }
      // A key with no entry ends the walk, so fields keeps only the keys before it and every later
      // key is dropped as well; a non-empty missing is how the driver learns of it.
      if (entry == nullptr) {
        result.missing = std::string(key.key);
        break;
      }
      // Quantity and mirror come from this file's table, the key text and the accessor from the
      // key table.
      result.fields.push_back({key.key, entry->quantity, entry->mirror, key.field});
    }
    return result;
  }();
  return ordered;
}

}  // namespace

// For example, 5e-7 fails for any quantity on its magnitude; 0 passes as a Magnitude or a
// Temperature but fails as a Pressure, Flow or NormalisedRange; -273 fails as a Temperature.
bool IsSensible(double value, Quantity quantity) {
  if (!std::isfinite(value)) return false;
  const double magnitude = std::fabs(value);
  // Zero is exempt from the magnitude window here; only the quantity rules below can still reject
  // it.
  if (magnitude != 0.0 && (magnitude < 1e-6 || magnitude > 1e6)) return false;
  switch (quantity) {
    case Quantity::Pressure:
    case Quantity::Flow:
    case Quantity::NormalisedRange:
      return magnitude != 0.0;
    case Quantity::Temperature:
      return value > -270.0;
    case Quantity::Magnitude:
      return true;
  }
  // Reached only for a value outside the listed enumerators.
  return true;
}

std::span<const InputField> InputFields() {
  return OrderedInputFields().fields;
}

std::string MissingInputField() {
  return OrderedInputFields().missing;
}

// A linear search; a key not in the list gives fields.size(), one past the end, so a caller must
// check the result before indexing with it.
std::size_t InputIndex(std::string_view key) {
  const std::span<const InputField> fields = InputFields();
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (fields[i].key == key) return i;
  }
  return fields.size();
}

std::span<const ResultField> ResultFields() {
  return kResultFields;
}

// A text as RealToText writes some finite double. TextToReal reads a long text back to a
// double within a few units in the last place, so the neighbours are tried as well.
bool IsShownNumber(const std::string& text) {
  // An empty text is rejected before anything is read.
  if (text.empty()) return false;
  const double read = TextToReal(text);
  // A text that reads as infinite or not a number is never accepted, whatever its spelling.
  if (!std::isfinite(read)) return false;
  // The common case: the double read back writes exactly the same text.
  if (RealToText(read) == text) return true;
  double up = read;
  double down = read;
  // Tries up to 64 doubles on each side of the one read, one unit in the last place further out
  // each round, and accepts as soon as either writes back to exactly this text; a text needing a
  // wider search counts as not shown.
  for (int i = 0; i < 64; ++i) {
    up = std::nextafter(up, std::numeric_limits<double>::infinity());
    down = std::nextafter(down, -std::numeric_limits<double>::infinity());
    if (RealToText(up) == text || RealToText(down) == text) return true;
  }
  return false;
}

}  // namespace gascalc::session
