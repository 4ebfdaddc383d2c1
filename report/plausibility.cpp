#include "report/plausibility.h"

#include <algorithm>

#include "inputs/input_keys.h"
#include "sheets/sheet_parts.h"
#include "values/conversions.h"
#include "values/edit_field.h"

namespace gascalc {
namespace {

using Values = const std::vector<double>&;

// Absolute zero in degrees Celsius: no gas, ambient air or range limit is colder. Read as a
// typed "-273.15" is read, so that the boundary itself passes.
const double kAbsoluteZero = TextToReal("-273.15");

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
};
// clang-format on

}  // namespace

std::span<const PlausibilityCheck> PlausibilityChecks() {
  return kChecks;
}

std::vector<std::string> WarningsNaming(SchemaRoot& root, std::string_view key) {
  std::vector<std::string> texts;
  for (Warning& warning : CheckPlausibility(root)) {
    if (std::ranges::find(warning.keys, key) != warning.keys.end()) {
      texts.push_back(std::move(warning.text));
    }
  }
  return texts;
}

std::vector<Warning> CheckPlausibility(const std::function<std::string(std::string_view)>& textOf) {
  std::vector<Warning> warnings;
  for (const PlausibilityCheck& check : kChecks) {
    std::vector<std::string> texts;
    std::vector<double> values;
    for (std::string_view key : check.keys) {
      // Some defaults carry a trailing blank ("0.63 "): the sentence shows the number alone.
      std::string text = textOf(key);
      text.erase(0, std::min(text.find_first_not_of(" \t"), text.size()));
      text.erase(std::min(text.find_last_not_of(" \t") + 1, text.size()));
      texts.push_back(std::move(text));
      // A field holds a complete number or a prefix of one ("-", "1e"): only numbers are judged.
      if (!IsCompleteNumber(LowerAscii(texts.back()))) break;
      values.push_back(TextToReal(texts.back()));
    }
    if (values.size() != check.keys.size() || !check.fails(values)) continue;
    warnings.push_back({std::vector<std::string>(check.keys.begin(), check.keys.end()),
                        FormatCaption(check.pattern, texts)});
  }
  return warnings;
}

std::vector<Warning> CheckPlausibility(SchemaRoot& root) {
  return CheckPlausibility([&root](std::string_view key) {
    const FieldKey* field = FindFieldKey(key);
    return field == nullptr ? std::string() : field->field(root).text();
  });
}

}  // namespace gascalc
