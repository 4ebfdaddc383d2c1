/*
 * Finds typed inputs that cannot be right, or that lie outside where the compressibility methods
 * apply, and turns each into a warning that carries the keys it names and a finished sentence. The
 * work is done by the table of checks. For each check, CheckPlausibility reads the text of every
 * key, trims it, and stops at the first text that is not a complete number. It then converts the
 * texts, applies the check's predicate and fills the pattern with the texts in key order. After
 * the table come the points of the first gas properties result that have no compressibility
 * although they lie inside the range. The root overloads first add the warnings for incomplete
 * numbers, and the overloads that take `gas` let a caller reuse gas properties it has already
 * computed.
 */
#include "report/plausibility.h"

#include <algorithm>

#include "inputs/input_keys.h"
#include "report/gas_properties.h"
#include "report/incomplete_numbers.h"
#include "schema/choice.h"
#include "sheets/sheet_parts.h"
#include "values/conversions.h"
#include "values/edit_field.h"

namespace gascalc {
namespace {

using Values = const std::vector<double>&;

// Absolute zero in degrees Celsius: no gas, ambient air or range limit is colder. Read as a
// typed "-273.15" is read, so that the boundary itself passes.
const double kAbsoluteZero = TextToReal("-273.15");

// A value outside the range of the next two (minimum, maximum), when that range is not
// reversed.
bool OutsideRange(Values v) {
  // v[0] is the value, v[1] the minimum and v[2] the maximum. For example, a pressure of 0.5
  // against 0.6..1.2 fails because 0.6 <= 1.2 and 0.5 < 0.6. A reversed range 1.2..0.6 returns
  // false here, so only the min-greater-than-max check reports it.
  return v[1] <= v[2] && (v[0] < v[1] || v[0] > v[2]);
}
// Only a value strictly below zero fails, so a typed 0 passes.
bool Negative(Values v) {
  return v[0] < 0;
}

// clang-format off
const PlausibilityCheck kChecks[] = {
    {{"pressure.upper_limit"}, [](Values v) { return v[0] <= 0; },
     "Верхний предел измерений абсолютного давления %1 МПа должен быть больше нуля"},
    {{"pressure.gas_pressure"}, [](Values v) { return v[0] <= 0; },
     "Абсолютное давление газа %1 МПа должно быть больше нуля"},
    {{"pressure.gas_pressure", "pressure.upper_limit"}, [](Values v) { return v[1] > 0 && v[0] > v[1]; },
     "Давление газа %1 МПа выше верхнего предела датчика %2 МПа"},
    {{"flow.design_flow", "flow.upper_limit"}, [](Values v) { return v[0] > v[1]; },
     "Расчетный расход газа %1 м3/час выше верхнего предела счетчика %2 м3/час"},
    {{"flow.design_flow", "flow.lower_limit"}, [](Values v) { return v[0] < v[1]; },
     "Расчетный расход газа %1 м3/час ниже нижнего предела счетчика %2 м3/час: по правилу "
     "расчетного расхода погрешность счетчика принята 2 %"},
    {{"conditions.flow_min", "conditions.flow_max"}, [](Values v) { return v[0] > v[1]; },
     "Расход газа: «Мин.» %1 м3/час больше «Макс.» %2 м3/час"},
    {{"conditions.temperature_min", "conditions.temperature_max"}, [](Values v) { return v[0] > v[1]; },
     "Температура газа: «Мин.» %1 °C больше «Макс.» %2 °C"},
    {{"conditions.pressure_min", "conditions.pressure_max"}, [](Values v) { return v[0] > v[1]; },
     "Давление газа: «Мин.» %1 МПа больше «Макс.» %2 МПа"},
    {{"conditions.density"}, [](Values v) { return v[0] < 0; },
     "Плотность газа в стандартных условиях %1 кг/м3 меньше нуля"},
    {{"conditions.nitrogen"}, [](Values v) { return v[0] < 0 || v[0] > 100; },
     "Содержание азота %1 мол. % вне пределов от 0 до 100 %"},
    {{"conditions.carbon_dioxide"}, [](Values v) { return v[0] < 0 || v[0] > 100; },
     "Содержание диоксида углерода %1 мол. % вне пределов от 0 до 100 %"},
    {{"temperature.gas_temperature"}, [](Values v) { return v[0] < kAbsoluteZero; },
     "Температура газа %1 °C ниже абсолютного нуля (-273.15 °C)"},
    {{"conditions.ambient_upper"}, [](Values v) { return v[0] < kAbsoluteZero; },
     "Верхняя температура окружающей среды %1 °C ниже абсолютного нуля (-273.15 °C)"},
    {{"conditions.ambient_lower"}, [](Values v) { return v[0] < kAbsoluteZero; },
     "Нижняя температура окружающей среды %1 °C ниже абсолютного нуля (-273.15 °C)"},
    {{"conditions.temperature_max"}, [](Values v) { return v[0] < kAbsoluteZero; },
     "Температура газа «Макс.» %1 °C ниже абсолютного нуля (-273.15 °C)"},
    {{"conditions.temperature_min"}, [](Values v) { return v[0] < kAbsoluteZero; },
     "Температура газа «Мин.» %1 °C ниже абсолютного нуля (-273.15 °C)"},
    // The operating range against the instruments' limits.
    {{"conditions.pressure_max", "pressure.upper_limit"}, [](Values v) { return v[1] > 0 && v[0] > v[1]; },
     "Давление газа «Макс.» %1 МПа выше верхнего предела датчика %2 МПа"},
    {{"conditions.flow_max", "flow.upper_limit"}, [](Values v) { return v[0] > v[1]; },
     "Расход газа «Макс.» %1 м3/час выше верхнего предела счетчика %2 м3/час"},
    {{"conditions.flow_min", "flow.lower_limit"}, [](Values v) { return v[0] < v[1]; },
     "Расход газа «Мин.» %1 м3/час ниже нижнего предела счетчика %2 м3/час"},
    // The working point against the operating range (a reversed range is told above).
    {{"pressure.gas_pressure", "conditions.pressure_min", "conditions.pressure_max"}, OutsideRange,
     "Давление газа %1 МПа вне рабочего диапазона от %2 до %3 МПа"},
    {{"temperature.gas_temperature", "conditions.temperature_min", "conditions.temperature_max"}, OutsideRange,
     "Температура газа %1 °C вне рабочего диапазона от %2 до %3 °C"},
    {{"flow.design_flow", "conditions.flow_min", "conditions.flow_max"}, OutsideRange,
     "Расчетный расход газа %1 м3/час вне рабочего диапазона от %2 до %3 м3/час"},
    // An error or an accuracy class is never negative (the method squares it: a typed minus
    // would pass unseen).
    {{"pressure.accuracy_class"}, Negative, "Класс точности датчика давления %1 % меньше нуля"},
    {{"pressure.corrector_error"}, Negative,
     "Приведенная погрешность вычислителя по каналу давления %1 % меньше нуля"},
    {{"temperature.constant_term"}, Negative,
     "Погрешность датчика температуры, постоянная часть, %1 °C меньше нуля"},
    {{"temperature.coefficient"}, Negative,
     "Погрешность датчика температуры, множитель при |t|, %1 меньше нуля"},
    {{"temperature.corrector_relative_error"}, Negative,
     "Относительная погрешность вычислителя по каналу температуры %1 % меньше нуля"},
    {{"temperature.corrector_absolute_error"}, Negative,
     "Абсолютная погрешность вычислителя по каналу температуры %1 °C меньше нуля"},
    {{"flow.meter_error"}, Negative, "Погрешность счетчика %1 % меньше нуля"},
    {{"flow.corrector_relative_error"}, Negative,
     "Относительная погрешность вычислителя по каналу расхода %1 % меньше нуля"},
    {{"flow.corrector_reduced_error"}, Negative,
     "Приведенная погрешность вычислителя по каналу расхода %1 % меньше нуля"},
    {{"conditions.calorific_value_error"}, Negative,
     "Погрешность определения теплоты сгорания %1 % меньше нуля"},
    // Where the compressibility methods apply; an input that one of the checks above already
    // finds impossible is not told again.
    {{"conditions.density"}, [](Values v) { return v[0] >= 0 && !gas::kDensityRange.contains(v[0]); },
     "Плотность газа в стандартных условиях %1 кг/м3 вне области применения %2: от 0.66 до 1.05 кг/м3", true},
    {{"conditions.nitrogen"}, [](Values v) { return v[0] >= 0 && v[0] <= 100 && !gas::kNitrogenRange.contains(v[0]); },
     "Содержание азота %1 мол. % вне области применения %2: от 0 до 20 мол. %", true},
    {{"conditions.carbon_dioxide"}, [](Values v) { return v[0] >= 0 && v[0] <= 100 && !gas::kCarbonDioxideRange.contains(v[0]); },
     "Содержание диоксида углерода %1 мол. % вне области применения %2: от 0 до 20 мол. %", true},
    {{"pressure.gas_pressure"}, [](Values v) { return !gas::kPressureRange.contains(v[0]); },
     "Давление газа %1 МПа вне области применения %2: от 0.1 до 12 МПа", true},
    {{"conditions.pressure_min"}, [](Values v) { return !gas::kPressureRange.contains(v[0]); },
     "Давление газа «Мин.» %1 МПа вне области применения %2: от 0.1 до 12 МПа", true},
    {{"conditions.pressure_max"}, [](Values v) { return !gas::kPressureRange.contains(v[0]); },
     "Давление газа «Макс.» %1 МПа вне области применения %2: от 0.1 до 12 МПа", true},
    {{"temperature.gas_temperature"}, [](Values v) { return v[0] >= kAbsoluteZero && !gas::kTemperatureRange.contains(v[0]); },
     "Температура газа %1 °C вне области применения %2: от -23.15 до 66.85 °C", true},
    {{"conditions.temperature_min"}, [](Values v) { return v[0] >= kAbsoluteZero && !gas::kTemperatureRange.contains(v[0]); },
     "Температура газа «Мин.» %1 °C вне области применения %2: от -23.15 до 66.85 °C", true},
    {{"conditions.temperature_max"}, [](Values v) { return v[0] >= kAbsoluteZero && !gas::kTemperatureRange.contains(v[0]); },
     "Температура газа «Макс.» %1 °C вне области применения %2: от -23.15 до 66.85 °C", true},
};

// How a warning names the method the program computes with: the chosen one, or both when the
// choice is the method the program does not compute.
std::string MethodWords(const std::string& chosen) {
  // Any text other than the two item names gives both names, and that includes the empty text
  // InputText returns when nothing is selected.
  if (chosen == kNx19Item) return "метода " + std::string(gas::MethodName(gas::Method::Nx19));
  if (chosen == kGerg91Item) return "метода " + std::string(gas::MethodName(gas::Method::Gerg91));
  return "методов " + std::string(gas::MethodName(gas::Method::Nx19)) + " и " +
         std::string(gas::MethodName(gas::Method::Gerg91));
}
// clang-format on

}  // namespace

// The span views the static table, so it stays valid for the whole run.
std::span<const PlausibilityCheck> PlausibilityChecks() {
  return kChecks;
}

// Runs every check on `root` again on each call and keeps only the texts of warnings whose keys
// include `key`. A warning naming two keys, such as gas pressure against the sensor's upper limit,
// is returned for either key.
std::vector<std::string> WarningsNaming(SchemaRoot& root, std::string_view key) {
  std::vector<std::string> texts;
  for (Warning& warning : CheckPlausibility(root)) {
    if (std::ranges::find(warning.keys, key) != warning.keys.end()) {
      texts.push_back(std::move(warning.text));
    }
  }
  return texts;
}

// Gas properties are computed from the same text source, so the table checks and the point
// warnings see the same inputs.
std::vector<Warning> CheckPlausibility(const std::function<std::string(std::string_view)>& textOf) {
  return CheckPlausibility(textOf, ComputeGasProperties(textOf));
}

std::vector<Warning> CheckPlausibility(const std::function<std::string(std::string_view)>& textOf,
                                       const GasProperties& gas) {
  std::vector<Warning> warnings;
  // Warnings follow the table's order, and the point warnings come after all of them.
  for (const PlausibilityCheck& check : kChecks) {
    std::vector<std::string> texts;
    std::vector<double> values;
    // Texts are gathered in key order because the pattern's %1, %2, %3 follow that order.
    for (std::string_view key : check.keys) {
      // Some defaults carry a trailing blank ("0.63 "): the sentence shows the number alone.
      std::string text = textOf(key);
      // If the text is all blanks, find_first_not_of gives npos, and min with size erases
      // everything.
      text.erase(0, std::min(text.find_first_not_of(" \t"), text.size()));
      // For an all-blank or empty text, npos + 1 wraps to 0, so the erase clears the string
      // instead of running past its end.
      text.erase(std::min(text.find_last_not_of(" \t") + 1, text.size()));
      texts.push_back(std::move(text));
      // A field holds a complete number or a prefix of one ("-", "1e"): only numbers are judged.
      if (!IsCompleteNumber(LowerAscii(texts.back()))) break;
      // The trimmed text is converted the same way kAbsoluteZero was, so a boundary typed exactly
      // compares equal.
      values.push_back(TextToReal(texts.back()));
    }
    // A check is judged only when every one of its keys gave a complete number, so an incomplete
    // field skips the check silently. In the root overloads that field is reported by
    // IncompleteNumberWarnings instead.
    if (values.size() != check.keys.size() || !check.fails(values)) continue;
    // Every check that names the method has a single key, so the method words fill %2 after the
    // value's %1.
    if (check.namesMethod) texts.push_back(MethodWords(textOf("method")));
    // The warning keeps all of the check's keys, even those whose values were only compared
    // against, so WarningsNaming can find it under each of them.
    warnings.push_back({std::vector<std::string>(check.keys.begin(), check.keys.end()),
                        FormatCaption(check.pattern, texts)});
  }
  // A point of the unit inside the methods' range where NX19 mod. is not defined, named by its
  // pressure and temperature (outside the range the checks above have told why already).
  for (const GasPoint& point : gas.results.front().points) {
    // A point that has a compressibility value, or one outside the methods' range, gives no
    // warning here.
    if (point.z || !point.inRange) continue;
    // Naming both the pressure key and the temperature key lets the warning be found from either
    // field.
    warnings.push_back({{std::string(point.pressureKey), std::string(point.temperatureKey)},
                        point.message + " (" + std::string(point.caption) + ")"});
  }
  return warnings;
}

// Zero gives an empty note, and 3 gives "есть предупреждения: 3".
std::string WarningsNote(std::size_t count) {
  return count == 0 ? std::string() : "есть предупреждения: " + std::to_string(count);
}

// Gas properties are computed from `root` once and shared by the table checks and the point
// warnings.
std::vector<Warning> CheckPlausibility(SchemaRoot& root) {
  return CheckPlausibility(root, ComputeGasProperties(root));
}

// The result is ordered as incomplete-number warnings, then the table checks, then the points.
std::vector<Warning> CheckPlausibility(SchemaRoot& root, const GasProperties& gas) {
  // A field without a number first: what the pages took for it.
  std::vector<Warning> warnings = IncompleteNumberWarnings(root);
  // The text source reads each key straight from `root` through InputText.
  for (Warning& warning :
       CheckPlausibility([&root](std::string_view key) { return InputText(root, key); }, gas)) {
    // Each warning is moved because the returned vector is a temporary.
    warnings.push_back(std::move(warning));
  }
  return warnings;
}

// A field gives its text as typed, untrimmed. A choice gives the text of its selected item. An
// unknown key, or a choice with nothing selected, gives an empty string.
std::string InputText(SchemaRoot& root, std::string_view key) {
  if (const FieldKey* field = FindFieldKey(key)) return field->field(root).text();
  if (const ChoiceKey* choice = FindChoiceKey(key)) {
    const ChoiceGroup& group = choice->choice(root);
    const int selected = group.selected();
    // The cast is safe to index with only because the negative "nothing selected" case is excluded
    // just before it.
    if (selected >= 0) return group.items()[static_cast<std::size_t>(selected)];
  }
  return {};
}

}  // namespace gascalc
