/*
 * Holds the tables that tie each key of an input set to the schema: numeric fields with their
 * page, caption and unit, the instrument and method lists, and the report's free texts. Each row
 * carries a function that reaches the matching field or list inside a SchemaRoot. Lookups are
 * linear searches by key, and the table order is the order in which sets are written. The file
 * also decides what counts as a value of a numeric field. The text is trimmed, a decimal comma
 * becomes a point and ASCII letters are lowered; after the completeness check, blanks inside are
 * dropped. The result must be finite, and for the permitted error it must also be non-negative.
 */
#include "inputs/input_keys.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "catalogue/instrument_sheet.h"
#include "catalogue/method_selector.h"
#include "sheets/assessment_sheet.h"
#include "sheets/flow_sheet.h"
#include "sheets/operating_conditions_sheet.h"
#include "sheets/pressure_sheet.h"
#include "sheets/schema_root.h"
#include "sheets/sheet_parts.h"
#include "sheets/temperature_sheet.h"
#include "values/conversions.h"
#include "values/edit_field.h"
#include "values/message_text.h"

namespace gascalc {
namespace {

using P = InputPage;

// A complete number as the field reads it: without the blanks it may hold ("1 e 5").
std::string Compact(std::string text) {
  // Runs only after IsCompleteNumber has accepted the text, so the blanks removed here are ones
  // that check let through, and TextToReal sees a single token.
  std::erase_if(text, [](char c) { return c == ' ' || c == '\t'; });
  return text;
}

// clang-format off
constexpr FieldKey kFieldKeys[] = {
    {"pressure.accuracy_class", P::Pressure, "класс точности первичного преобразователя абсолютного давления", "%", [](SchemaRoot& r) -> EditField& { return r.pressure().accuracyClass(); }},
    {"pressure.upper_limit", P::Pressure, "верхний предел измерений абсолютного давления (МПа)", "МПа", [](SchemaRoot& r) -> EditField& { return r.pressure().upperLimit(); }},
    {"pressure.gas_pressure", P::Pressure, "давление газа (МПа)", "МПа", [](SchemaRoot& r) -> EditField& { return r.pressure().gasPressure(); }},
    {"pressure.ambient_deviation", P::Pressure, "отклонение температуры окружающей среды от стандартного значения", "°C", [](SchemaRoot& r) -> EditField& { return r.pressure().ambientDeviation(); }},
    {"pressure.normalised_range", P::Pressure, "диапазон изменения температуры окружающей среды, для которого нормирован предел дополнительной погрешности", "°C", [](SchemaRoot& r) -> EditField& { return r.pressure().normalisedRange(); }},
    {"pressure.corrector_error", P::Pressure, "приведенная погрешность вычислителя, нормированная по каналу измерения давления", "%", [](SchemaRoot& r) -> EditField& { return r.pressure().correctorError(); }},
    {"temperature.constant_term", P::Temperature, "абсолютная погрешность преобразователя температуры, постоянная часть", "°C", [](SchemaRoot& r) -> EditField& { return r.temperature().constantTerm(); }},
    {"temperature.coefficient", P::Temperature, "абсолютная погрешность преобразователя температуры, множитель при /t/С", "", [](SchemaRoot& r) -> EditField& { return r.temperature().coefficient(); }},
    {"temperature.gas_temperature", P::Temperature, "температура газа С", "°C", [](SchemaRoot& r) -> EditField& { return r.temperature().gasTemperature(); }},
    {"temperature.corrector_relative_error", P::Temperature, "относительная погрешность вычислителя по каналу температура", "%", [](SchemaRoot& r) -> EditField& { return r.temperature().correctorRelativeError(); }},
    {"temperature.corrector_absolute_error", P::Temperature, "абсолютная погрешность вычислителя по показаниям и регистрации температуры", "°C", [](SchemaRoot& r) -> EditField& { return r.temperature().correctorAbsoluteError(); }},
    {"flow.upper_limit", P::Flow, "Верхний предел измерения счетчика, м3/час", "м3/час", [](SchemaRoot& r) -> EditField& { return r.flow().meterUpperLimit(); }},
    {"flow.lower_limit", P::Flow, "Нижний предел измерения счетчика, м3/час", "м3/час", [](SchemaRoot& r) -> EditField& { return r.flow().meterLowerLimit(); }},
    {"flow.design_flow", P::Flow, "Расчетный расход газа", "м3/час", [](SchemaRoot& r) -> EditField& { return r.flow().designFlow(); }},
    {"flow.meter_error", P::Flow, "Погрешность счетчика при расчетном расходе", "%", [](SchemaRoot& r) -> EditField& { return r.flow().meterError(); }},
    {"flow.corrector_relative_error", P::Flow, "относительная погрешность вычислителя", "%", [](SchemaRoot& r) -> EditField& { return r.flow().correctorRelativeError(); }},
    {"flow.corrector_reduced_error", P::Flow, "приведенная погрешность вычислителя, нормированная по каналу измерения расхода", "%", [](SchemaRoot& r) -> EditField& { return r.flow().correctorReducedError(); }},
    {"conditions.density", P::Conditions, "плотность газа в стандартных условиях", "кг/м3", [](SchemaRoot& r) -> EditField& { return r.operatingConditions().density(); }},
    {"conditions.nitrogen", P::Conditions, "содержание азота", "мол. %", [](SchemaRoot& r) -> EditField& { return r.operatingConditions().nitrogen(); }},
    {"conditions.carbon_dioxide", P::Conditions, "содержание диоксида углерода", "мол. %", [](SchemaRoot& r) -> EditField& { return r.operatingConditions().carbonDioxide(); }},
    {"conditions.ambient_upper", P::Conditions, "температура окружающей среды, верхняя", "°C", [](SchemaRoot& r) -> EditField& { return r.operatingConditions().ambientUpper(); }},
    {"conditions.ambient_lower", P::Conditions, "температура окружающей среды, нижняя", "°C", [](SchemaRoot& r) -> EditField& { return r.operatingConditions().ambientLower(); }},
    {"conditions.calorific_value_error", P::Conditions, "Погрешность определения теплоты сгорания, %", "%", [](SchemaRoot& r) -> EditField& { return r.operatingConditions().calorificValueError(); }},
    {"conditions.flow_max", P::Conditions, "Расход газа, м3/час: Макс.", "м3/час", [](SchemaRoot& r) -> EditField& { return r.operatingConditions().flowRange().maximum(); }},
    {"conditions.flow_min", P::Conditions, "Расход газа, м3/час: Мин.", "м3/час", [](SchemaRoot& r) -> EditField& { return r.operatingConditions().flowRange().minimum(); }},
    {"conditions.temperature_max", P::Conditions, "температура газа, С: Макс.", "°C", [](SchemaRoot& r) -> EditField& { return r.operatingConditions().temperatureRange().maximum(); }},
    {"conditions.temperature_min", P::Conditions, "температура газа, С: Мин.", "°C", [](SchemaRoot& r) -> EditField& { return r.operatingConditions().temperatureRange().minimum(); }},
    {"conditions.pressure_max", P::Conditions, "Давление газа, Мпа: Макс.", "МПа", [](SchemaRoot& r) -> EditField& { return r.operatingConditions().pressureRange().maximum(); }},
    {"conditions.pressure_min", P::Conditions, "Давление газа, Мпа: Мин.", "МПа", [](SchemaRoot& r) -> EditField& { return r.operatingConditions().pressureRange().minimum(); }},
    {"assessment.permitted_error", P::Assessment, "Допускаемая относительная погрешность измерения объема газа, приведенного к стандартным условиям", "%", [](SchemaRoot& r) -> EditField& { return r.assessment().permittedError(); }, true},
};

// Each row reaches its ChoiceGroup through a captureless lambda, which converts to the plain
// function pointer a constexpr table can hold. A set's value for one of these keys must match an
// item of that group.
constexpr ChoiceKey kChoiceKeys[] = {
    {"instrument.corrector", "Корректор газа", [](SchemaRoot& r) -> ChoiceGroup& { return r.instruments().correctors(); }},
    {"instrument.meter", "Счетчик газа", [](SchemaRoot& r) -> ChoiceGroup& { return r.instruments().meters(); }},
    {"instrument.pressure_sensor", "Датчик давления", [](SchemaRoot& r) -> ChoiceGroup& { return r.instruments().pressureSensors(); }},
    {"instrument.temperature_sensor", "Датчик температуры", [](SchemaRoot& r) -> ChoiceGroup& { return r.instruments().temperatureSensors(); }},
    {"method", "Метод расчета коэффициента сжимаемости природного газа", [](SchemaRoot& r) -> ChoiceGroup& { return r.methodSelector().methods(); }},
};

// These rows are written first in a set, because ReadInputSet walks them before the fields. Their
// accessors return EditFields that no page shows.
constexpr TextKey kTextKeys[] = {
    {"report.object", "Объект", [](SchemaRoot& r) -> EditField& { return r.reportObject(); }},
    {"report.unit", "Узел учета", [](SchemaRoot& r) -> EditField& { return r.reportUnit(); }},
};
// clang-format on

}  // namespace

// The span views the static table, so it stays valid for the whole run of the program.
std::span<const FieldKey> FieldKeys() {
  return kFieldKeys;
}
std::span<const ChoiceKey> ChoiceKeys() {
  return kChoiceKeys;
}

std::string_view PageCaption(InputPage page) {
  switch (page) {
    case InputPage::Pressure:
      return kPressurePage;
    case InputPage::Temperature:
      return kTemperaturePage;
    case InputPage::Flow:
      return kFlowPage;
    case InputPage::Conditions:
      return kConditionsPage;
    case InputPage::Assessment:
      return kAssessmentTitle;
  }
  // Reached only for a value outside the enumerators, which gets an empty caption.
  return {};
}

const FieldKey* FindFieldKey(std::string_view key) {
  // A linear scan comparing the key member: the first matching row wins, and an unknown key gives
  // nullptr.
  const auto at = std::ranges::find(kFieldKeys, key, &FieldKey::key);
  return at == std::end(kFieldKeys) ? nullptr : at;
}

std::span<const TextKey> TextKeys() {
  return kTextKeys;
}

const TextKey* FindTextKey(std::string_view key) {
  const auto at = std::ranges::find(kTextKeys, key, &TextKey::key);
  return at == std::end(kTextKeys) ? nullptr : at;
}

const ChoiceKey* FindChoiceKey(std::string_view key) {
  const auto at = std::ranges::find(kChoiceKeys, key, &ChoiceKey::key);
  return at == std::end(kChoiceKeys) ? nullptr : at;
}

namespace {

// The number a field's text reads as, or nothing when the text is not a complete number.
std::optional<double> FieldNumber(std::string_view text) {
  // The steps run in this order for a reason. Trimming comes first so edge blanks do not spoil the
  // check, the comma is replaced so "0,5" reads as 0.5, and lower-casing makes "1E-3" check like
  // "1e-3".
  const std::string number = LowerAscii(WithDecimalPoint(std::string(Trimmed(text))));
  // Text the completeness check rejects yields no value at all, rather than a number read from its
  // start.
  if (!IsCompleteNumber(number)) return std::nullopt;
  return TextToReal(Compact(number));
}

}  // namespace

bool IsFieldValue(const FieldKey& key, std::string_view text) {
  // Example: "-1" is a value of the gas temperature but not of the permitted error. That last row
  // is the only one in the table whose emptyOrNonNegative flag is set.
  const std::optional<double> value = FieldNumber(text);
  // "1e999" is written as a number but reads as none: every figure from it would be infinite.
  return value && std::isfinite(*value) && (!key.emptyOrNonNegative || *value >= 0);
}

bool IsInfiniteNumber(std::string_view text) {
  const std::optional<double> value = FieldNumber(text);
  // True only for text that passes the completeness check yet converts to infinity. Text that is
  // no number at all gives false, which lets the callers pick the matching message.
  return value && !std::isfinite(*value);
}

bool IsLeftEmpty(const FieldKey& key, std::string_view text) {
  // Only a key with emptyOrNonNegative set may be left blank. For every other field this returns
  // false, and an empty text there is simply not a value.
  return key.emptyOrNonNegative && Trimmed(text).empty();
}

}  // namespace gascalc
