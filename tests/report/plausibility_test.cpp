// The plausibility checks: each fires just past its boundary and stays silent on it, from the
// texts as typed; warnings reach every report and never change a result.
#include "report/plausibility.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "inputs/input_keys.h"
#include "inputs/input_set.h"
#include "report/printed_report.h"
#include "report/report.h"
#include "sheets/schema_root.h"
#include "values/edit_field.h"

namespace gascalc {
namespace {

using Texts = std::map<std::string, std::string>;

// The warnings for the defaults of a fresh root with `typed` in place of some fields; the gas
// temperature inside the default operating range unless typed (the default 15 °C lies outside
// -10...10 °C and is told).
std::vector<Warning> WarningsFor(Texts typed) {
  typed.emplace("temperature.gas_temperature", "5");
  SchemaRoot root;
  return CheckPlausibility([&](std::string_view key) {
    const auto at = typed.find(std::string(key));
    return at != typed.end() ? at->second : InputText(root, key);
  });
}

using K = std::vector<std::string>;

// A warning of the compressibility methods' ranges (or of a point where NX19 mod. is not
// defined), which names the method.
bool IsMethodRangeWarning(const Warning& warning) {
  return warning.text.find("области применения") != std::string::npos ||
         warning.text.find("NX19") != std::string::npos;
}

struct BoundaryCase {
  int line;
  Texts typed;
  std::vector<K> fired;  // the keys of each warning expected, in order
};

void CheckBoundaries(const std::vector<BoundaryCase>& cases) {
  for (const BoundaryCase& c : cases) {
    SCOPED_TRACE("line " + std::to_string(c.line));
    std::vector<K> fired;
    std::string texts;
    for (const Warning& warning : WarningsFor(c.typed)) {
      // The compressibility methods' ranges have a table of their own below.
      if (IsMethodRangeWarning(warning)) continue;
      fired.push_back(warning.keys);
      texts += warning.text + "\n";
    }
    EXPECT_EQ(fired, c.fired) << texts;
  }
}

TEST(PlausibilityChecks, EachFiresPastItsBoundaryAndNotOnIt) {
  CheckBoundaries({
      {__LINE__, {{"pressure.upper_limit", "0"}}, {K{"pressure.upper_limit"}}},
      {__LINE__, {{"pressure.upper_limit", "-0.5"}}, {K{"pressure.upper_limit"}}},
      {__LINE__,
       {{"pressure.upper_limit", "0.001"},
        {"pressure.gas_pressure", "0.001"},
        {"conditions.pressure_min", "0.001"},
        {"conditions.pressure_max", "0.001"}},
       {}},
      {__LINE__,
       {{"pressure.upper_limit", "0.63"},
        {"pressure.gas_pressure", "0.63"},
        {"conditions.pressure_max", "0.63"}},
       {}},
      {__LINE__,
       {{"pressure.upper_limit", "0.63"}, {"pressure.gas_pressure", "0.6301"}},
       {K{"pressure.gas_pressure", "pressure.upper_limit"},
        K{"pressure.gas_pressure", "conditions.pressure_min", "conditions.pressure_max"}}},
      {__LINE__,
       {{"flow.upper_limit", "400"}, {"flow.design_flow", "400"}, {"conditions.flow_max", "400"}},
       {}},
      {__LINE__,
       {{"flow.upper_limit", "400"}, {"flow.design_flow", "400.5"}},
       {K{"flow.design_flow", "flow.upper_limit"},
        K{"flow.design_flow", "conditions.flow_min", "conditions.flow_max"}}},
      {__LINE__,
       {{"flow.lower_limit", "40"}, {"flow.design_flow", "40"}, {"conditions.flow_min", "40"}},
       {}},
      {__LINE__,
       {{"flow.lower_limit", "40"}, {"flow.design_flow", "39.9"}},
       {K{"flow.design_flow", "flow.lower_limit"},
        K{"flow.design_flow", "conditions.flow_min", "conditions.flow_max"}}},
      {__LINE__,
       {{"conditions.flow_min", "350"},
        {"conditions.flow_max", "350"},
        {"flow.design_flow", "350"}},
       {}},
      // A reversed range is told once: nothing is judged against it.
      {__LINE__,
       {{"conditions.flow_min", "351"}, {"conditions.flow_max", "350"}},
       {K{"conditions.flow_min", "conditions.flow_max"}}},
      {__LINE__,
       {{"conditions.temperature_min", "10"},
        {"conditions.temperature_max", "10"},
        {"temperature.gas_temperature", "10"}},
       {}},
      {__LINE__,
       {{"conditions.temperature_min", "10.1"}, {"conditions.temperature_max", "10"}},
       {K{"conditions.temperature_min", "conditions.temperature_max"}}},
      {__LINE__,
       {{"conditions.pressure_min", "0.6"},
        {"conditions.pressure_max", "0.6"},
        {"pressure.gas_pressure", "0.6"}},
       {}},
      {__LINE__,
       {{"conditions.pressure_min", "0.61"}, {"conditions.pressure_max", "0.6"}},
       {K{"conditions.pressure_min", "conditions.pressure_max"}}},
      {__LINE__, {{"conditions.density", "0"}}, {}},
      {__LINE__, {{"conditions.density", "-0.001"}}, {K{"conditions.density"}}},
      {__LINE__, {{"conditions.nitrogen", "100"}}, {}},
      {__LINE__, {{"conditions.nitrogen", "0"}}, {}},
      {__LINE__, {{"conditions.nitrogen", "100.01"}}, {K{"conditions.nitrogen"}}},
      {__LINE__, {{"conditions.nitrogen", "-0.01"}}, {K{"conditions.nitrogen"}}},
      {__LINE__, {{"conditions.carbon_dioxide", "100"}}, {}},
      {__LINE__, {{"conditions.carbon_dioxide", "0"}}, {}},
      {__LINE__, {{"conditions.carbon_dioxide", "100.5"}}, {K{"conditions.carbon_dioxide"}}},
      {__LINE__, {{"conditions.carbon_dioxide", "-1"}}, {K{"conditions.carbon_dioxide"}}},
      {__LINE__,
       {{"temperature.gas_temperature", "-273.15"}, {"conditions.temperature_min", "-273.15"}},
       {}},
      {__LINE__,
       {{"temperature.gas_temperature", "-273.16"}},
       {K{"temperature.gas_temperature"},
        K{"temperature.gas_temperature", "conditions.temperature_min",
          "conditions.temperature_max"}}},
      {__LINE__, {{"conditions.ambient_upper", "-273.15"}}, {}},
      {__LINE__, {{"conditions.ambient_upper", "-274"}}, {K{"conditions.ambient_upper"}}},
      {__LINE__, {{"conditions.ambient_lower", "-273.15"}}, {}},
      {__LINE__, {{"conditions.ambient_lower", "-1e3"}}, {K{"conditions.ambient_lower"}}},
      {__LINE__, {{"conditions.temperature_min", "-273.15"}}, {}},
      {__LINE__, {{"conditions.temperature_min", "-300"}}, {K{"conditions.temperature_min"}}},
      // A maximum below absolute zero with a minimum not above it has both below: the minimum
      // is left a prefix so that the maximum's check speaks alone.
      {__LINE__,
       {{"conditions.temperature_max", "-273.15"},
        {"conditions.temperature_min", "-273.15"},
        {"temperature.gas_temperature", "-273.15"}},
       {}},
      {__LINE__,
       {{"conditions.temperature_max", "-273.2"}, {"conditions.temperature_min", "-"}},
       {K{"conditions.temperature_max"}}},
      // A field holding a prefix of a number is not judged.
      {__LINE__, {{"pressure.upper_limit", "-"}}, {}},
      {__LINE__, {{"conditions.density", "-"}}, {}},
      {__LINE__, {{"conditions.nitrogen", "1e"}}, {}},
  });
}

// The operating range against the instruments' limits, the working point against the
// operating range, and errors that cannot be negative.
TEST(PlausibilityChecks, TheRangeAgainstTheInstrumentsAndTheWorkingPointAgainstTheRange) {
  const K pressureRange{"pressure.gas_pressure", "conditions.pressure_min",
                        "conditions.pressure_max"};
  const K temperatureRange{"temperature.gas_temperature", "conditions.temperature_min",
                           "conditions.temperature_max"};
  const K flowRange{"flow.design_flow", "conditions.flow_min", "conditions.flow_max"};
  CheckBoundaries({
      {__LINE__, {{"conditions.pressure_max", "0.63"}}, {}},
      {__LINE__,
       {{"conditions.pressure_max", "0.64"}},
       {K{"conditions.pressure_max", "pressure.upper_limit"}}},
      // A sensor without an upper limit is told once.
      {__LINE__,
       {{"conditions.pressure_max", "1"}, {"pressure.upper_limit", "0"}},
       {K{"pressure.upper_limit"}}},
      {__LINE__, {{"conditions.flow_max", "400"}}, {}},
      {__LINE__,
       {{"conditions.flow_max", "400.1"}},
       {K{"conditions.flow_max", "flow.upper_limit"}}},
      {__LINE__, {{"conditions.flow_min", "40"}}, {}},
      {__LINE__, {{"conditions.flow_min", "39.5"}}, {K{"conditions.flow_min", "flow.lower_limit"}}},
      {__LINE__, {{"pressure.gas_pressure", "0.1"}}, {}},
      {__LINE__, {{"pressure.gas_pressure", "0.099"}}, {pressureRange}},
      {__LINE__, {{"pressure.gas_pressure", "0.6"}}, {}},
      {__LINE__, {{"pressure.gas_pressure", "0.61"}}, {pressureRange}},
      {__LINE__, {{"temperature.gas_temperature", "-10"}}, {}},
      {__LINE__, {{"temperature.gas_temperature", "-10.5"}}, {temperatureRange}},
      {__LINE__, {{"temperature.gas_temperature", "10"}}, {}},
      {__LINE__, {{"temperature.gas_temperature", "15"}}, {temperatureRange}},
      {__LINE__, {{"flow.design_flow", "70"}}, {}},
      {__LINE__, {{"flow.design_flow", "69"}}, {flowRange}},
      {__LINE__, {{"flow.design_flow", "350"}}, {}},
      {__LINE__, {{"flow.design_flow", "351"}}, {flowRange}},
  });
  for (const char* key :
       {"pressure.accuracy_class", "pressure.corrector_error", "temperature.constant_term",
        "temperature.coefficient", "temperature.corrector_relative_error",
        "temperature.corrector_absolute_error", "flow.meter_error", "flow.corrector_relative_error",
        "flow.corrector_reduced_error", "conditions.calorific_value_error"}) {
    SCOPED_TRACE(key);
    CheckBoundaries({{__LINE__, {{key, "0"}}, {}},
                     {__LINE__, {{key, "-0.01"}}, {K{key}}},
                     {__LINE__, {{key, "-"}}, {}}});
  }
}

// The gas and the unit's points against the compressibility methods' range: one warning for an
// input outside it, naming the default method; an input the checks above find impossible is
// not told again.
// An absolute pressure is above zero: a gas pressure of 0 or below is told by a check of its own
// (besides the operating range's and the methods' ranges).
TEST(PlausibilityChecks, AGasPressureNotAboveZeroIsTold) {
  const struct {
    const char* pressure;
    bool told;
  } cases[] = {{"1e-9", false}, {"0.3", false}, {"0", true}, {"-0.1", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pressure);
    int told = 0;
    for (const Warning& warning : WarningsFor({{"pressure.gas_pressure", c.pressure}})) {
      told += !IsMethodRangeWarning(warning) && warning.keys == K{"pressure.gas_pressure"};
    }
    EXPECT_EQ(told, c.told ? 1 : 0);
  }
}

TEST(PlausibilityChecks, TheGasAndThePointsAgainstTheMethodsRange) {
  const std::string outside = "вне области применения метода NX19 мод.";
  struct Case {
    int line;
    Texts typed;
    std::vector<K> fired;
  };
  const Case cases[] = {
      {__LINE__, {}, {}},
      {__LINE__, {{"conditions.density", "0"}}, {K{"conditions.density"}}},
      {__LINE__, {{"conditions.density", "-0.001"}}, {}},  // below zero: told above
      {__LINE__, {{"conditions.nitrogen", "0"}}, {}},
      {__LINE__, {{"conditions.nitrogen", "100"}}, {K{"conditions.nitrogen"}}},
      {__LINE__, {{"conditions.nitrogen", "100.01"}}, {}},
      {__LINE__, {{"conditions.carbon_dioxide", "100"}}, {K{"conditions.carbon_dioxide"}}},
      {__LINE__,
       {{"pressure.upper_limit", "0.001"}, {"pressure.gas_pressure", "0.001"}},
       {K{"pressure.gas_pressure"}}},
      {__LINE__, {{"temperature.gas_temperature", "-273.15"}}, {K{"temperature.gas_temperature"}}},
      {__LINE__, {{"temperature.gas_temperature", "-273.16"}}, {}},
      {__LINE__, {{"conditions.temperature_min", "-273.15"}}, {K{"conditions.temperature_min"}}},
      {__LINE__, {{"conditions.nitrogen", "1e"}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("line " + std::to_string(c.line));
    std::vector<K> fired;
    std::string texts;
    for (const Warning& warning : WarningsFor(c.typed)) {
      if (!IsMethodRangeWarning(warning)) continue;
      fired.push_back(warning.keys);
      texts += warning.text + "\n";
      EXPECT_NE(warning.text.find(outside), std::string::npos) << warning.text;
    }
    EXPECT_EQ(fired, c.fired) << texts;
  }
}

TEST(PlausibilityChecks, EveryCheckNamesKnownFieldsAndTheDefaultsDrawOnlyTheTemperature) {
  for (const PlausibilityCheck& check : PlausibilityChecks()) {
    for (std::string_view key : check.keys) EXPECT_NE(FindFieldKey(key), nullptr) << key;
  }
  SchemaRoot root;
  const std::vector<Warning> defaults = CheckPlausibility(root);
  ASSERT_EQ(defaults.size(), 1U);
  EXPECT_EQ(defaults.front().text, "Температура газа 15 °C вне рабочего диапазона от -10 до 10 °C");
}

TEST(PlausibilityChecks, SentencesShowTheNumbersAsTyped) {
  struct Case {
    Texts typed;
    std::string text;
  };
  const Case cases[] = {
      // The default upper limit is "0.63 ", with a blank the sentence leaves out.
      {{{"pressure.gas_pressure", "0.8"}},
       "Давление газа 0.8 МПа выше верхнего предела датчика 0.63 МПа"},
      {{{"conditions.flow_min", "1e3"}, {"conditions.flow_max", "350"}},
       "Расход газа: «Мин.» 1e3 м3/час больше «Макс.» 350 м3/час"},
      {{{"flow.design_flow", "5"}, {"flow.lower_limit", "6"}},
       "Расчетный расход газа 5 м3/час ниже нижнего предела счетчика 6 м3/час: по правилу "
       "расчетного расхода погрешность счетчика принята 2 %"},
      {{{"conditions.nitrogen", "120"}}, "Содержание азота 120 мол. % вне пределов от 0 до 100 %"},
      {{{"conditions.pressure_max", "0.7"}},
       "Давление газа «Макс.» 0.7 МПа выше верхнего предела датчика 0.63 МПа"},
      {{{"conditions.flow_min", "30"}},
       "Расход газа «Мин.» 30 м3/час ниже нижнего предела счетчика 40 м3/час"},
      {{{"flow.design_flow", "2e1"}},
       "Расчетный расход газа 2e1 м3/час вне рабочего диапазона от 70 до 350 м3/час"},
      {{{"pressure.accuracy_class", "-0.25"}},
       "Класс точности датчика давления -0.25 % меньше нуля"},
      // The compressibility methods' range names the method chosen, or both without one.
      {{{"conditions.density", "1.2"}},
       "Плотность газа в стандартных условиях 1.2 кг/м3 вне области применения метода NX19 "
       "мод.: от 0.66 до 1.05 кг/м3"},
      {{{"conditions.nitrogen", "25"}, {"method", "GERG-91"}},
       "Содержание азота 25 мол. % вне области применения метода GERG-91 мод.: от 0 до 20 мол. %"},
      {{{"conditions.pressure_max", "12.5 "}, {"method", "ГОСТ 8.563.2-97"}},
       "Давление газа «Макс.» 12.5 МПа вне области применения методов NX19 мод. и GERG-91 мод.: "
       "от 0.1 до 12 МПа"},
      {{{"temperature.gas_temperature", "-23.2"}, {"method", "GERG-91"}},
       "Температура газа -23.2 °C вне области применения метода GERG-91 мод.: от -23.15 до "
       "66.85 °C"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> texts;
    for (const Warning& warning : WarningsFor(c.typed)) texts.push_back(warning.text);
    EXPECT_NE(std::find(texts.begin(), texts.end(), c.text), texts.end())
        << ::testing::PrintToString(texts);
  }
}

// Each point inside the methods' range where NX19 mod. is not defined is told with its pressure
// and temperature, named by the inputs it is read from; a point outside the range is told by
// the range check of its input alone. A heavy gas (1.05 kg/m3, the range's edge) is too cold
// for NX19 mod. below about 17 °C.
TEST(PlausibilityChecks, PointsInsideTheRangeWhereNx19IsNotDefinedAreTold) {
  // The methods' warnings alone (150 °C is outside the operating range too).
  std::vector<Warning> warnings =
      WarningsFor({{"conditions.density", "1.05"}, {"temperature.gas_temperature", "150"}});
  std::erase_if(warnings, [](const Warning& warning) { return !IsMethodRangeWarning(warning); });
  std::vector<std::vector<std::string>> keys;
  for (const Warning& warning : warnings) keys.push_back(warning.keys);
  EXPECT_EQ(keys, (std::vector<std::vector<std::string>>{
                      {"temperature.gas_temperature"},
                      {"conditions.pressure_min", "conditions.temperature_min"},
                      {"conditions.pressure_min", "conditions.temperature_max"},
                      {"conditions.pressure_max", "conditions.temperature_min"},
                      {"conditions.pressure_max", "conditions.temperature_max"}}));
  ASSERT_EQ(warnings.size(), 5u);
  EXPECT_EQ(warnings[1].text,
            "NX19 мод. не определен при p = 0.1 МПа, t = -10 °C: точка вне областей метода "
            "(Pmin, Tmin)");
  EXPECT_EQ(warnings[4].text,
            "NX19 мод. не определен при p = 0.6 МПа, t = 10 °C: точка вне областей метода "
            "(Pmax, Tmax)");
  // The same gas at 20 °C and above is inside NX19's regions: nothing to tell.
  EXPECT_TRUE(WarningsFor({{"conditions.density", "1.05"},
                           {"conditions.temperature_min", "20"},
                           {"conditions.temperature_max", "30"},
                           {"temperature.gas_temperature", "25"}})
                  .empty());
}

// Typed into a root and calculated: every rendering carries the warning.
TEST(PlausibilityChecks, ReachEveryReport) {
  const auto calculate = [](const std::string& text) {
    SchemaRoot root;
    root.Start();
    const ParsedInputSet set = ParseInputSet(text);
    ApplyInputSet(set.entries, root);
    root.Calculate();
    return CollectReport("set", root, {});
  };
  const Report plain = calculate("temperature.gas_temperature = 5\n");
  const Report warned = calculate("temperature.gas_temperature = 5\nconditions.density = -1\n");
  EXPECT_TRUE(plain.warnings.empty());
  ASSERT_EQ(warned.warnings.size(), 1u);
  const std::string sentence = warned.warnings.front().text;
  EXPECT_NE(RenderText(warned).find("Warnings\n  " + sentence + "\n"), std::string::npos);
  EXPECT_EQ(RenderText(plain).find("Warnings"), std::string::npos);
  EXPECT_NE(RenderJson(warned).find("\"warnings\": [\n    {\n      \"keys\": [\n        "
                                    "\"conditions.density\"\n      ],\n      \"text\": \"" +
                                    sentence + "\""),
            std::string::npos);
  EXPECT_NE(RenderJson(plain).find("\"warnings\": []"), std::string::npos);
  EXPECT_NE(RenderHtml(warned).find("<li>" + sentence + "</li>"), std::string::npos);
  // The printed report writes numbers as its own pages do; its conclusion counts the warnings.
  EXPECT_EQ(LayOutReport(warned).warnings, std::vector<std::string>{DecimalComma(sentence)});
  EXPECT_EQ(LayOutReport(warned).conclusion.notes.back(), "есть предупреждения: 1");
  EXPECT_TRUE(LayOutReport(plain).conclusion.notes.empty());
  EXPECT_NE(RenderText(warned).find("\n  есть предупреждения: 1\n"), std::string::npos);
  EXPECT_EQ(RenderText(plain).find("есть предупреждения"), std::string::npos);
}

}  // namespace
}  // namespace gascalc
