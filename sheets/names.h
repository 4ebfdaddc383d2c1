// The named values through which the sheets exchange inputs and results: the one list of
// their exact texts (trailing blanks belong to a name) and initial texts. Every sheet
// declares a name from here, so that no name is ever typed twice.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "values/named_values.h"

namespace gascalc {

enum class Name {
  PressureAccuracyClass,        // mirror of the pressure transducer's accuracy class
  PressureUpperLimit,           // mirror of the upper limit of absolute pressure
  PressureCorrectorError,       // mirror of the corrector's reduced pressure error
  PressureSensorError,          // result: pressure transducer error
  PressureChannelError,         // result: pressure channel error
  TemperatureTransducerError,   // mirror of the transducer's constant term
  TemperatureCoefficient,       // mirror of the transducer's temperature coefficient
  TemperatureCorrectorError,    // mirror of the corrector's absolute temperature error
  TemperatureSensorError,       // result: temperature transducer error
  TemperatureChannelError,      // result: temperature channel error
  MeterError,                   // mirror of the meter error at the design flow
  FlowCorrectorReducedError,    // mirror of the corrector's reduced flow error
  MeterUpperLimit,              // mirror of the meter's upper limit
  WorkingVolumeError,           // result: volume error at working conditions
  StandardVolumeError,          // result: volume error at standard conditions
  MinimumFlow,                  // mirror of the flow range minimum
  MinimumTemperature,           // mirror of the gas temperature range minimum
  GasPressure,                  // mirror of the gas pressure range minimum
  AmbientRange,                 // computed: 20 - lower ambient temperature
  NormalisedAmbientRange,       // computed: gas temperature maximum - minimum
  LargestTemperatureDeviation,  // computed: largest deviation of the gas temperature from 20
  CalorificValueError,          // mirror of the error of the calorific value
};

inline constexpr int kNameCount = 22;

struct NameEntry {
  Name id;
  std::string_view text;
  std::optional<std::string_view> initialText;
};

inline constexpr std::array<NameEntry, kNameCount> kNames = {{
    {Name::PressureAccuracyClass, "класс точности первичного преобразователя абсолютного давления ",
     "0.25"},
    {Name::PressureUpperLimit, "верхний предел измерений абсолютного давления", "0.63"},
    {Name::PressureCorrectorError,
     "приведенная погрешность вычислителя, нормированная по каналу измерения давления", "0.05"},
    {Name::PressureSensorError, "Относительная погрешность измерения датчика абсолютного давления ",
     std::nullopt},
    {Name::PressureChannelError, "Относительная погрешность измерения абсолютного давления ",
     std::nullopt},
    {Name::TemperatureTransducerError, "абсолютная погрешность преобразователя температуры",
     "0.25"},
    {Name::TemperatureCoefficient,
     "погрешность преобразователя температуры в зависимости от изменения температуры", "0.0035"},
    {Name::TemperatureCorrectorError,
     "абсолютная погрешность по показаниям и регистрации температуры ", "0.1"},
    {Name::TemperatureSensorError, "Относительная погрешность измерения датчика температуры ",
     std::nullopt},
    {Name::TemperatureChannelError, "Относительная погрешность измерения температуры ",
     std::nullopt},
    {Name::MeterError, "Погрешность счетчика при расчетном расходе", "1"},
    {Name::FlowCorrectorReducedError,
     "приведенная погрешность вычислителя, нормированная по каналу измерения расхода ", "0.05"},
    {Name::MeterUpperLimit, "верхний предел счетчика", "400"},
    {Name::WorkingVolumeError,
     "Относительная погрешность измерения объема газа при рабочих условиях ", std::nullopt},
    {Name::StandardVolumeError,
     "Относительная погрешность определения объема газа, приведенного к стандартным условиям ",
     std::nullopt},
    {Name::MinimumFlow, "минимальный расход газа", "70"},
    {Name::MinimumTemperature, "минимальная температура", "-10"},
    {Name::GasPressure, "давление газа", "0.1"},
    {Name::AmbientRange, "диапазон изменения температуры окружающей среды", std::nullopt},
    {Name::NormalisedAmbientRange,
     "диапазон изменения температуры окружающей среды, для которого нормирован предел "
     "дополнительной погрешности ",
     std::nullopt},
    {Name::LargestTemperatureDeviation, "наибольшее отклонение температуры от 20С", std::nullopt},
    {Name::CalorificValueError, "погрешность определения теплоты сгорания", "0.21"},
}};

inline const NameEntry& EntryOf(Name id) {
  return kNames[static_cast<std::size_t>(id)];
}
inline std::string_view TextOf(Name id) {
  return EntryOf(id).text;
}

// Declares a named value element for `id`, with the name's initial text when it has one.
inline NamedValue DeclareName(NamedValueTable& table, Name id) {
  const NameEntry& entry = EntryOf(id);
  std::optional<std::string> initial;
  if (entry.initialText) initial = std::string(*entry.initialText);
  return NamedValue(table, std::string(entry.text), std::move(initial));
}

}  // namespace gascalc
