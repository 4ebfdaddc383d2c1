#include "report/plausibility.h"

#include <algorithm>

#include "inputs/input_keys.h"
#include "report/incomplete_numbers.h"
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
  return v[1] <= v[2] && (v[0] < v[1] || v[0] > v[2]);
}
bool Negative(Values v) {
  return v[0] < 0;
}

// clang-format off
const PlausibilityCheck kChecks[] = {
    {{"pressure.upper_limit"}, [](Values v) { return v[0] <= 0; },
     "Верхний предел измерений абсолютного давления %1 МПа должен быть больше нуля"},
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
};
// clang-format on

}  // namespace

std::span<const PlausibilityCheck> PlausibilityChecks() {
  return kChecks;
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

std::string WarningsNote(std::size_t count) {
  return count == 0 ? std::string() : "есть предупреждения: " + std::to_string(count);
}

std::vector<Warning> CheckPlausibility(SchemaRoot& root) {
  // A field without a number first: what the pages took for it.
  std::vector<Warning> warnings = IncompleteNumberWarnings(root);
  for (Warning& warning : CheckPlausibility([&root](std::string_view key) {
         const FieldKey* field = FindFieldKey(key);
         return field == nullptr ? std::string() : field->field(root).text();
       })) {
    warnings.push_back(std::move(warning));
  }
  return warnings;
}

}  // namespace gascalc
