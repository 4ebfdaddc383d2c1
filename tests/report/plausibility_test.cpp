// The plausibility checks: each fires just past its boundary and stays silent on it, from the
// texts as typed; warnings reach every report and never change a result.
#include "report/plausibility.h"

#include <gtest/gtest.h>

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

// The warnings for the defaults of a fresh root with `typed` in place of some fields.
std::vector<Warning> WarningsFor(const Texts& typed) {
  SchemaRoot root;
  return CheckPlausibility([&](std::string_view key) {
    const auto at = typed.find(std::string(key));
    return at != typed.end() ? at->second : FindFieldKey(key)->field(root).text();
  });
}

struct BoundaryCase {
  int line;
  Texts typed;
  std::vector<std::string> fired;  // the keys of the one warning expected, or none
};

TEST(PlausibilityChecks, EachFiresPastItsBoundaryAndNotOnIt) {
  using K = std::vector<std::string>;
  const BoundaryCase cases[] = {
      {__LINE__, {{"pressure.upper_limit", "0"}}, K{"pressure.upper_limit"}},
      {__LINE__, {{"pressure.upper_limit", "-0.5"}}, K{"pressure.upper_limit"}},
      {__LINE__, {{"pressure.upper_limit", "0.001"}, {"pressure.gas_pressure", "0.001"}}, K{}},
      // An absolute pressure is above zero.
      {__LINE__, {{"pressure.gas_pressure", "1e-9"}}, K{}},
      {__LINE__, {{"pressure.gas_pressure", "0"}}, K{"pressure.gas_pressure"}},
      {__LINE__, {{"pressure.gas_pressure", "-0.1"}}, K{"pressure.gas_pressure"}},
      {__LINE__, {{"pressure.upper_limit", "0.63"}, {"pressure.gas_pressure", "0.63"}}, K{}},
      {__LINE__,
       {{"pressure.upper_limit", "0.63"}, {"pressure.gas_pressure", "0.6301"}},
       K{"pressure.gas_pressure", "pressure.upper_limit"}},
      {__LINE__, {{"flow.upper_limit", "400"}, {"flow.design_flow", "400"}}, K{}},
      {__LINE__,
       {{"flow.upper_limit", "400"}, {"flow.design_flow", "400.5"}},
       K{"flow.design_flow", "flow.upper_limit"}},
      {__LINE__, {{"flow.lower_limit", "40"}, {"flow.design_flow", "40"}}, K{}},
      {__LINE__,
       {{"flow.lower_limit", "40"}, {"flow.design_flow", "39.9"}},
       K{"flow.design_flow", "flow.lower_limit"}},
      {__LINE__, {{"conditions.flow_min", "350"}, {"conditions.flow_max", "350"}}, K{}},
      {__LINE__,
       {{"conditions.flow_min", "351"}, {"conditions.flow_max", "350"}},
       K{"conditions.flow_min", "conditions.flow_max"}},
      {__LINE__, {{"conditions.temperature_min", "10"}, {"conditions.temperature_max", "10"}}, K{}},
      {__LINE__,
       {{"conditions.temperature_min", "10.1"}, {"conditions.temperature_max", "10"}},
       K{"conditions.temperature_min", "conditions.temperature_max"}},
      {__LINE__, {{"conditions.pressure_min", "0.6"}, {"conditions.pressure_max", "0.6"}}, K{}},
      {__LINE__,
       {{"conditions.pressure_min", "0.61"}, {"conditions.pressure_max", "0.6"}},
       K{"conditions.pressure_min", "conditions.pressure_max"}},
      {__LINE__, {{"conditions.density", "0"}}, K{}},
      {__LINE__, {{"conditions.density", "-0.001"}}, K{"conditions.density"}},
      {__LINE__, {{"conditions.nitrogen", "100"}}, K{}},
      {__LINE__, {{"conditions.nitrogen", "0"}}, K{}},
      {__LINE__, {{"conditions.nitrogen", "100.01"}}, K{"conditions.nitrogen"}},
      {__LINE__, {{"conditions.nitrogen", "-0.01"}}, K{"conditions.nitrogen"}},
      {__LINE__, {{"conditions.carbon_dioxide", "100"}}, K{}},
      {__LINE__, {{"conditions.carbon_dioxide", "0"}}, K{}},
      {__LINE__, {{"conditions.carbon_dioxide", "100.5"}}, K{"conditions.carbon_dioxide"}},
      {__LINE__, {{"conditions.carbon_dioxide", "-1"}}, K{"conditions.carbon_dioxide"}},
      {__LINE__, {{"temperature.gas_temperature", "-273.15"}}, K{}},
      {__LINE__, {{"temperature.gas_temperature", "-273.16"}}, K{"temperature.gas_temperature"}},
      {__LINE__, {{"conditions.ambient_upper", "-273.15"}}, K{}},
      {__LINE__, {{"conditions.ambient_upper", "-274"}}, K{"conditions.ambient_upper"}},
      {__LINE__, {{"conditions.ambient_lower", "-273.15"}}, K{}},
      {__LINE__, {{"conditions.ambient_lower", "-1e3"}}, K{"conditions.ambient_lower"}},
      {__LINE__, {{"conditions.temperature_min", "-273.15"}}, K{}},
      {__LINE__, {{"conditions.temperature_min", "-300"}}, K{"conditions.temperature_min"}},
      // A maximum below absolute zero with a minimum not above it has both below: the minimum
      // is left a prefix so that the maximum's check speaks alone.
      {__LINE__,
       {{"conditions.temperature_max", "-273.15"}, {"conditions.temperature_min", "-273.15"}},
       K{}},
      {__LINE__,
       {{"conditions.temperature_max", "-273.2"}, {"conditions.temperature_min", "-"}},
       K{"conditions.temperature_max"}},
      // A field holding a prefix of a number is not judged.
      {__LINE__, {{"pressure.upper_limit", "-"}}, K{}},
      {__LINE__, {{"conditions.density", "-"}}, K{}},
      {__LINE__, {{"conditions.nitrogen", "1e"}}, K{}},
  };
  for (const BoundaryCase& c : cases) {
    SCOPED_TRACE("line " + std::to_string(c.line));
    const std::vector<Warning> warnings = WarningsFor(c.typed);
    if (c.fired.empty()) {
      EXPECT_TRUE(warnings.empty()) << warnings.front().text;
    } else {
      ASSERT_EQ(warnings.size(), 1u);
      EXPECT_EQ(warnings.front().keys, c.fired) << warnings.front().text;
    }
  }
}

TEST(PlausibilityChecks, EveryCheckNamesKnownFieldsAndTheDefaultsPass) {
  for (const PlausibilityCheck& check : PlausibilityChecks()) {
    for (std::string_view key : check.keys) EXPECT_NE(FindFieldKey(key), nullptr) << key;
  }
  EXPECT_TRUE(WarningsFor({}).empty());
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
  };
  for (const Case& c : cases) {
    const std::vector<Warning> warnings = WarningsFor(c.typed);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings.front().text, c.text);
  }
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
  const Report plain = calculate("pressure.gas_pressure = 0.5\n");
  const Report warned = calculate("pressure.gas_pressure = 0.8\n");
  EXPECT_TRUE(plain.warnings.empty());
  ASSERT_EQ(warned.warnings.size(), 1u);
  const std::string sentence = warned.warnings.front().text;
  EXPECT_NE(RenderText(warned).find("Warnings\n  " + sentence + "\n"), std::string::npos);
  EXPECT_EQ(RenderText(plain).find("Warnings"), std::string::npos);
  EXPECT_NE(RenderJson(warned).find("\"warnings\": [\n    {\n      \"keys\": [\n        "
                                    "\"pressure.gas_pressure\",\n        \"pressure.upper_limit\"\n"
                                    "      ],\n      \"text\": \"" +
                                    sentence + "\""),
            std::string::npos);
  EXPECT_NE(RenderJson(plain).find("\"warnings\": []"), std::string::npos);
  EXPECT_NE(RenderHtml(warned).find("<li>" + sentence + "</li>"), std::string::npos);
  EXPECT_EQ(LayOutReport(warned).warnings, std::vector<std::string>{sentence});
}

}  // namespace
}  // namespace gascalc
