#include "report/incomplete_numbers.h"

#include <string>
#include <string_view>

#include "inputs/input_keys.h"
#include "sheets/names.h"
#include "sheets/schema_root.h"
#include "values/conversions.h"
#include "values/edit_field.h"
#include "values/message_text.h"

namespace gascalc {
namespace {

// How a page reads a field when it calculates: the field's value (a prefix has none, and the
// formulas and the range elements take none as 0), or the named value the field mirrors.
struct Read {
  bool mirror = false;
  Name name = Name::PressureAccuracyClass;  // the mirror, when it is one
  // Where the page uses it, when the page reads the field in more than one way ("tmin").
  std::string_view symbol;
};
constexpr Read kValue{};
constexpr Read Mirror(Name name, std::string_view symbol = {}) {
  return {true, name, symbol};
}

struct FieldReads {
  std::string_view key;
  std::vector<Read> relative;  // by the relative error page
  std::vector<Read> limit;     // by the error limit page
};

// Every field either page reads; a field not named here is read by neither. The operating
// conditions page works out the ranges the error limit page takes from its fields' values
// (20 - the lower ambient temperature; Tmax - Tmin) and publishes the minimums as mirrors.
// The largest deviation from 20 °C reads the maximum's value and, when the minimum's text
// sorts below "0" as a prefix does, leaves the minimum out.
const std::vector<FieldReads>& Reads() {
  using N = Name;
  static const std::vector<FieldReads> reads = {
      {"pressure.accuracy_class", {kValue}, {Mirror(N::PressureAccuracyClass)}},
      {"pressure.upper_limit", {kValue}, {Mirror(N::PressureUpperLimit)}},
      {"pressure.gas_pressure", {kValue}, {}},
      {"pressure.ambient_deviation", {kValue}, {}},
      {"pressure.normalised_range", {kValue}, {}},
      {"pressure.corrector_error", {kValue}, {Mirror(N::PressureCorrectorError)}},
      {"temperature.constant_term", {kValue}, {Mirror(N::TemperatureTransducerError)}},
      {"temperature.coefficient", {kValue}, {Mirror(N::TemperatureCoefficient)}},
      {"temperature.gas_temperature", {kValue}, {}},
      {"temperature.corrector_absolute_error", {kValue}, {Mirror(N::TemperatureCorrectorError)}},
      {"flow.upper_limit", {kValue}, {Mirror(N::MeterUpperLimit)}},
      {"flow.design_flow", {kValue}, {}},
      {"flow.meter_error", {kValue}, {Mirror(N::MeterError)}},
      {"flow.corrector_relative_error", {kValue}, {}},
      {"flow.corrector_reduced_error", {kValue}, {Mirror(N::FlowCorrectorReducedError)}},
      {"conditions.ambient_lower", {}, {kValue}},
      {"conditions.calorific_value_error", {Mirror(N::CalorificValueError)}, {}},
      {"conditions.flow_min", {}, {Mirror(N::MinimumFlow)}},
      {"conditions.temperature_max", {}, {kValue}},
      {"conditions.temperature_min",
       {},
       {Mirror(N::MinimumTemperature, "tmin"), Read{false, N::PressureAccuracyClass, "Δtн"}}},
      {"conditions.pressure_min", {}, {Mirror(N::GasPressure)}},
  };
  return reads;
}

// The number a page took through `read`: 0 for the value, the mirror's text for the mirror.
std::string Taken(SchemaRoot& root, const Read& read) {
  if (!read.mirror) return "0";
  const TData* cell = root.names().Find(TextOf(read.name));
  return cell == nullptr ? "0" : std::string(Trimmed(ValueToText(*cell)));
}

// "0", or "-10 для tmin и 0 для Δtн" when the page took different numbers in different places.
std::string TakenBy(SchemaRoot& root, const std::vector<Read>& reads) {
  std::string first = Taken(root, reads.front());
  bool alike = true;
  for (const Read& read : reads) alike = alike && Taken(root, read) == first;
  if (alike) return first;
  std::string text;
  for (const Read& read : reads) {
    text += (text.empty() ? "" : " и ") + Taken(root, read) + " для " + std::string(read.symbol);
  }
  return text;
}

const FieldReads* ReadsOf(std::string_view key) {
  for (const FieldReads& reads : Reads()) {
    if (reads.key == key) return &reads;
  }
  return nullptr;
}

}  // namespace

std::vector<Warning> IncompleteNumberWarnings(SchemaRoot& root) {
  std::vector<Warning> warnings;
  for (const FieldKey& field : FieldKeys()) {
    const std::string text(Trimmed(field.field(root).text()));
    if (text.empty() || IsCompleteNumber(LowerAscii(WithDecimalPoint(text)))) continue;
    std::string sentence = "Поле «" + std::string(field.caption) + "» («" + text +
                           "») на странице «" + std::string(PageCaption(field.page)) +
                           "» не содержит числа: ";
    const FieldReads* reads = ReadsOf(field.key);
    if (field.page == InputPage::Assessment) {
      sentence += "заключение о соответствии не дается";
    } else if (reads == nullptr) {
      sentence += "в расчетах погрешности и предела не участвует";
    } else if (reads->limit.empty()) {
      sentence += "в расчете погрешности принято " + TakenBy(root, reads->relative);
    } else if (reads->relative.empty()) {
      sentence += "в расчете предела принято " + TakenBy(root, reads->limit);
    } else {
      sentence += "в расчете погрешности принято " + TakenBy(root, reads->relative) +
                  ", в расчете предела — " + TakenBy(root, reads->limit);
    }
    warnings.push_back({{std::string(field.key)}, std::move(sentence)});
  }
  return warnings;
}

}  // namespace gascalc
