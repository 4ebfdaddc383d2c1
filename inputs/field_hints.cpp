/*
 * Builds the tooltip text of a numeric input field from two tables. This file's hint table gives a
 * fuller name where one is needed and the range of values the field takes. The field table of the
 * input keys gives the caption and the unit. FieldHintText looks the key up in both tables and
 * uses the caption when a hint has no fuller name. It then appends the unit, capitalises the first
 * letter and puts the range on a second line; FieldHint adds one more line on how numbers may be
 * typed. A key missing from either table yields an empty string.
 */
#include "inputs/field_hints.h"

#include "inputs/input_keys.h"

namespace gascalc {
namespace {

// One row of the hint table, matched to a field by its key. The row order does not matter, because
// the lookup walks the whole table comparing keys.
struct Hint {
  std::string_view key;
  const char* what;   // in full; empty: the field's caption
  const char* range;  // the values the field takes
};

// clang-format off
constexpr Hint kHints[] = {
    {"pressure.accuracy_class", "", "Предел основной приведенной погрешности датчика; обычно от 0.05 до 1, не меньше 0."},
    {"pressure.upper_limit", "Верхний предел измерений абсолютного давления датчика", "Больше 0 и не ниже давления газа (абсолютного)."},
    {"pressure.gas_pressure", "Давление газа (абсолютное)", "Больше 0 и не выше верхнего предела измерений датчика."},
    {"pressure.ambient_deviation", "", "Насколько температура окружающей среды датчика давления отличается от нормальной; не меньше 0."},
    {"pressure.normalised_range", "", "Из паспорта датчика: на какой интервал температуры нормирована его дополнительная погрешность; больше 0."},
    {"pressure.corrector_error", "", "Из паспорта вычислителя (корректора); не меньше 0."},
    {"temperature.constant_term", "", "Постоянное слагаемое формулы погрешности термопреобразователя (для класса A 0.15, для класса B 0.3); не меньше 0."},
    {"temperature.coefficient", "Множитель при |t| в формуле абсолютной погрешности термопреобразователя", "Безразмерный (для класса A 0.002, для класса B 0.005); не меньше 0."},
    {"temperature.gas_temperature", "Температура газа", "Выше −273.15 °C; обычно от −40 до +60 °C."},
    {"temperature.corrector_relative_error", "", "Из паспорта вычислителя (корректора); не меньше 0."},
    {"temperature.corrector_absolute_error", "", "Из паспорта вычислителя (корректора); не меньше 0."},
    {"flow.upper_limit", "Верхний предел измерения счетчика", "Qmax счетчика из его паспорта; больше нижнего предела."},
    {"flow.lower_limit", "Нижний предел измерения счетчика", "Qmin счетчика из его паспорта; больше 0 и меньше верхнего предела."},
    {"flow.design_flow", "", "Между нижним и верхним пределами счетчика; ниже нижнего предела погрешность счетчика становится 2 %."},
    {"flow.meter_error", "", "Ставится по расчетному расходу (1 % или 2 %) и может быть исправлена; не меньше 0."},
    {"flow.corrector_relative_error", "", "Из паспорта вычислителя (корректора); не меньше 0."},
    {"flow.corrector_reduced_error", "", "Из паспорта вычислителя (корректора); не меньше 0."},
    {"conditions.density", "", "Больше 0; для природного газа обычно от 0.66 до 0.75."},
    {"conditions.nitrogen", "Молярная доля азота в газе", "От 0 до 100; для природного газа обычно до 15."},
    {"conditions.carbon_dioxide", "Молярная доля диоксида углерода в газе", "От 0 до 100; для природного газа обычно до 15."},
    {"conditions.ambient_upper", "", "Не ниже нижней температуры окружающей среды."},
    {"conditions.ambient_lower", "", "Не выше верхней температуры окружающей среды."},
    {"conditions.calorific_value_error", "Погрешность определения теплоты сгорания газа", "Вторая составляющая погрешности энергосодержания; по умолчанию 0.21, не меньше 0."},
    {"conditions.flow_max", "Наибольший расход газа в рабочем диапазоне", "Не меньше наименьшего."},
    {"conditions.flow_min", "Наименьший расход газа в рабочем диапазоне", "Больше 0 и не больше наибольшего."},
    {"conditions.temperature_max", "Наибольшая температура газа в рабочем диапазоне", "Не ниже наименьшей."},
    {"conditions.temperature_min", "Наименьшая температура газа в рабочем диапазоне", "Выше −273.15 °C и не выше наибольшей."},
    {"conditions.pressure_max", "Наибольшее давление газа (абсолютное) в рабочем диапазоне", "Не меньше наименьшего."},
    {"assessment.permitted_error", "", "Из правил для категории узла учета или из договора; пусто — без заключения о соответствии, иначе не меньше 0."},
    {"conditions.pressure_min", "Наименьшее давление газа (абсолютное) в рабочем диапазоне", "Больше 0 и не больше наибольшего."},
};
// clang-format on

// The first letter capitalised: a Latin one, or a Cyrillic one from а to я (two bytes in UTF-8).
std::string Capitalized(std::string text) {
  // An empty text is returned unchanged, so the byte reads below never go past its end.
  if (text.empty()) return text;
  // Bytes are read as unsigned so that UTF-8 lead and continuation bytes compare as 0x80..0xFF
  // rather than as negative chars.
  const auto byte = [&text](std::size_t at) { return static_cast<unsigned char>(text[at]); };
  // ASCII lower-case letters move by the fixed distance between 'a' and 'A'.
  if (byte(0) >= 'a' && byte(0) <= 'z') {
    text[0] = static_cast<char>(byte(0) - 'a' + 'A');
  } else if (text.size() >= 2 && byte(0) == 0xD0 && byte(1) >= 0xB0 && byte(1) <= 0xBF) {
    // In UTF-8, а..п are D0 B0..D0 BF and А..П are D0 90..D0 9F, so only the second byte moves
    // down by 0x20. For example, б (D0 B1) becomes Б (D0 91).
    text[1] = static_cast<char>(byte(1) - 0x20);  // а..п
  } else if (text.size() >= 2 && byte(0) == 0xD1 && byte(1) >= 0x80 && byte(1) <= 0x8F) {
    // р..я are D1 80..D1 8F while Р..Я are D0 A0..D0 AF, so the lead byte becomes D0 and the
    // second byte rises by 0x20. For example, р (D1 80) becomes Р (D0 A0).
    text[0] = static_cast<char>(0xD0);  // р..я
    text[1] = static_cast<char>(byte(1) + 0x20);
  }
  // Any other first character, such as a digit or a letter already in upper case, is left as it
  // was.
  return text;
}

}  // namespace

std::string FieldHintText(std::string_view key) {
  const FieldKey* field = FindFieldKey(key);
  // Only keys of the field table can have a hint; a list key or a report text key gives an empty
  // string here.
  if (field == nullptr) return {};
  for (const Hint& hint : kHints) {
    if (hint.key != key) continue;
    // A hint with an empty fuller name takes the field's caption, which may start in lower case;
    // this is why the result is capitalised below.
    std::string what = *hint.what != '\0' ? std::string(hint.what) : std::string(field->caption);
    // A plain factor without a unit, such as temperature.coefficient, gets no trailing comma.
    if (!field->unit.empty()) what += ", " + std::string(field->unit);
    // For example, pressure.accuracy_class has no fuller name, so its caption plus ", %" is
    // capitalised to begin with "К". A period, a newline and the range sentence follow.
    return Capitalized(what) + ".\n" + hint.range;
  }
  // A field of the key table that has no row here also gives an empty string, which FieldHint
  // passes on unchanged.
  return {};
}

std::string FieldHint(std::string_view key) {
  const std::string text = FieldHintText(key);
  // No hint means no tooltip: the line on typing numbers is not added to an empty text.
  if (text.empty()) return text;
  return text + "\nДесятичная запятая читается как точка; 1e-3 — то же, что 0.001.";
}

}  // namespace gascalc
