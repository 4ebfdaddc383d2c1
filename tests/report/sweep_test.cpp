// Sweeps: every point is what a fresh calculator shows after typing the inputs, then the
// point's value, then Calculate; failed points keep the schema's own message.
#include "report/sweep.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "inputs/csv_table.h"
#include "inputs/input_keys.h"
#include "report/report.h"
#include "sheets/relative_error_sheet.h"
#include "sheets/result_rows.h"
#include "sheets/schema_root.h"
#include "values/conversions.h"
#include "values/edit_field.h"

namespace gascalc {
namespace {

// What a fresh calculator shows: the inputs typed, then `typed` over the variable's field
// (unless empty), then Calculate.
struct Shown {
  std::vector<std::string> rows;
  std::vector<std::string> messages;
};

Shown FreshCalculation(const std::vector<InputEntry>& inputs, std::string_view key,
                       const std::string& typed) {
  SchemaRoot root;
  Shown shown;
  root.SetReporter(
      [&shown](const std::string&, const std::string& text) { shown.messages.push_back(text); });
  root.Start();
  ApplyInputSet(inputs, root);
  if (!typed.empty()) {
    FindFieldKey(key)->field(root).UserEdit(typed, static_cast<int>(typed.size()));
  }
  root.Calculate();
  // A row the calculation did not write (or wrote from such a row) is no result: empty.
  for (int row = 1; row <= kResultRowCount; ++row) {
    const EditField& field = root.relativeError().rows().field(row);
    shown.rows.push_back(field.stale() ? std::string() : field.text());
  }
  return shown;
}

// The failures a fresh calculator reports up to the relative error page: "Расчет" fires the
// steps of its sequence in order, so firing them one by one is the same calculation.
std::vector<std::string> FailuresUpToRelativeErrorPage(const std::vector<InputEntry>& inputs,
                                                       std::string_view key,
                                                       const std::string& typed) {
  SchemaRoot root;
  std::vector<std::string> messages;
  root.SetReporter(
      [&messages](const std::string&, const std::string& text) { messages.push_back(text); });
  root.Start();
  ApplyInputSet(inputs, root);
  FindFieldKey(key)->field(root).UserEdit(typed, static_cast<int>(typed.size()));
  for (int step = 0; step < root.calculateHub().outputCount(); ++step) {
    root.calculateHub().Output(step).Fire(TData{});
    if (step == kCalculateRelativeErrorStep) return messages;
  }
  return {};
}

constexpr std::size_t kStandardVolumeRowIndex = 5;  // row 6 of the relative error page

std::vector<InputEntry> Inputs(std::vector<std::pair<std::string, std::string>> typed) {
  std::vector<InputEntry> inputs;
  for (auto& [key, value] : typed) inputs.push_back({key, value, 0});
  return inputs;
}

struct SweepCase {
  const char* name;
  std::vector<std::pair<std::string, std::string>> inputs;
  SweepRequest request;
  int failedPoints;         // worked out from the formulas: the points whose divisor is 0
  bool limitFails = false;  // the error limit page fails at the inputs
};

class SweepPointsTest : public ::testing::TestWithParam<SweepCase> {};

TEST_P(SweepPointsTest, EachPointIsWhatAFreshCalculatorShowsAfterTypingIt) {
  const SweepCase& c = GetParam();
  const std::vector<InputEntry> inputs = Inputs(c.inputs);
  const Sweep sweep = RunSweep(inputs, c.request);
  const std::string_view key = InfoOf(c.request.variable).typedKey;

  ASSERT_EQ(sweep.points.size(), static_cast<std::size_t>(c.request.points));
  EXPECT_EQ(sweep.points.front().typed, RealToText(c.request.from));
  EXPECT_EQ(sweep.points.back().typed, RealToText(c.request.to));
  int failed = 0;
  for (const SweepPoint& point : sweep.points) {
    SCOPED_TRACE(point.typed);
    const Shown fresh = FreshCalculation(inputs, key, point.typed);
    EXPECT_EQ(point.relative, fresh.rows);
    EXPECT_EQ(point.messages, FailuresUpToRelativeErrorPage(inputs, key, point.typed));
    EXPECT_EQ(point.value, TextToReal(point.typed));
    if (point.failed()) ++failed;
  }
  EXPECT_EQ(failed, c.failedPoints);

  // The marked point: the inputs as they stand, calculated without typing the field again.
  // With the error limit page after it: all that Calculate reports there.
  const Shown current = FreshCalculation(inputs, key, "");
  EXPECT_EQ(sweep.current.relative, current.rows);
  std::vector<std::string> all = sweep.current.messages;
  all.insert(all.end(), sweep.limitMessages.begin(), sweep.limitMessages.end());
  // Calculate gives its failures as one message.
  EXPECT_EQ(all.empty() ? all : std::vector<std::string>{OneFailureMessage(all)}, current.messages);
  EXPECT_EQ(sweep.limitMessages.empty(), !c.limitFails);
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, SweepPointsTest,
    ::testing::Values(
        // The meter's lower limit is 40: the design flow rule sets the meter error 2 below it.
        SweepCase{"FlowAcrossTheMeterLowerLimit", {}, {SweepVariable::Flow, 20, 60, 9}, 0},
        SweepCase{"FlowOverTheOperatingRange",
                  {{"flow.design_flow", "120"}, {"flow.meter_error", "0.7"}},
                  {SweepVariable::Flow, 70, 350, 15},
                  0},
        // A gas pressure of 0 divides by zero in the pressure channel: the first point fails,
        // and the points after it must not keep anything of it.
        SweepCase{"PressureUpFromZero", {}, {SweepVariable::Pressure, 0, 0.6, 7}, 1},
        SweepCase{"PressureDownToZero",
                  {{"pressure.upper_limit", "1.6"}},
                  {SweepVariable::Pressure, 0.6, 0, 4},
                  1},
        SweepCase{"PressureAcrossZero", {}, {SweepVariable::Pressure, -0.2, 0.2, 5}, 1},
        SweepCase{"TemperatureBelowAndAboveZero",
                  {{"temperature.coefficient", "0.005"}},
                  {SweepVariable::Temperature, -40, 40, 9},
                  0},
        SweepCase{"TemperatureAtAbsoluteZero", {}, {SweepVariable::Temperature, -273.15, 0, 3}, 1},
        SweepCase{"OnePointTwice", {}, {SweepVariable::Flow, 300, 300, 2}, 0},
        // A minimum pressure of 0 fails the error limit page; the relative error page before
        // it is calculated whole, so the curve has no gap.
        SweepCase{"ErrorLimitFailsForAMinimumPressureOfZero",
                  {{"conditions.pressure_min", "0"}},
                  {SweepVariable::Pressure, 0.1, 0.6, 3},
                  0,
                  true},
        SweepCase{"BothPagesFailAtZeroPressure",
                  {{"conditions.pressure_min", "0"}},
                  {SweepVariable::Pressure, 0, 0.6, 3},
                  1,
                  true}),
    [](const ::testing::TestParamInfo<SweepCase>& info) { return std::string(info.param.name); });

TEST(Sweep, FlowBelowTheMeterLowerLimitTakesTheDoubledMeterError) {
  // The default meter's lower limit is 40 m3/h: the design flow rule sets the meter error to 2
  // below it and to 1 from it on. Each point must be what that flow with that meter error
  // typed by hand shows, and not what the other meter error shows.
  const Sweep sweep = RunSweep({}, {SweepVariable::Flow, 20, 60, 5});  // 20 30 40 50 60
  const char* expected[] = {"2", "2", "1", "1", "1"};
  ASSERT_EQ(sweep.points.size(), std::size(expected));
  for (std::size_t i = 0; i < sweep.points.size(); ++i) {
    const std::string& flow = sweep.points[i].typed;
    SCOPED_TRACE(flow);
    const auto shownWith = [&flow](const char* meterError) {
      return FreshCalculation(
                 Inputs({{"flow.design_flow", flow}, {"flow.meter_error", meterError}}), "", "")
          .rows;
    };
    const char* other = expected[i][0] == '2' ? "1" : "2";
    EXPECT_EQ(sweep.points[i].relative, shownWith(expected[i]));
    EXPECT_NE(sweep.points[i].relative, shownWith(other));
  }
}

TEST(Sweep, KeepsAMeterErrorTypedAfterTheDesignFlowAtTheMarkedPointOnly) {
  const std::vector<InputEntry> inputs =
      Inputs({{"flow.design_flow", "300"}, {"flow.meter_error", "3"}});
  const Sweep sweep = RunSweep(inputs, {SweepVariable::Flow, 300, 300, 2});
  const Shown withThree = FreshCalculation(Inputs({{"flow.meter_error", "3"}}), "", "");
  const Shown withOne = FreshCalculation({}, "", "");
  EXPECT_EQ(sweep.current.relative, withThree.rows);
  // Typing the design flow runs its rule: the meter error becomes 1 again.
  EXPECT_EQ(sweep.points[0].relative, withOne.rows);
}

TEST(Sweep, NamesEachFailedPointWithTheSchemaMessage) {
  const Sweep sweep = RunSweep({}, {SweepVariable::Pressure, 0, 0.6, 3});
  const Shown fresh = FreshCalculation({}, "pressure.gas_pressure", "0");
  ASSERT_FALSE(fresh.messages.empty());
  EXPECT_EQ(FailureLines(sweep),
            std::vector<std::string>{"при 0 МПа: " + OneLine(fresh.messages.front())});
  EXPECT_EQ(FailureLines(sweep).front().find("при 0 МПа: Ошибка вычисления"), 0u);

  const Sweep temperatures = RunSweep({}, {SweepVariable::Temperature, -273.15, -273.15, 2});
  ASSERT_EQ(FailureLines(temperatures).size(), 2u);
  EXPECT_EQ(FailureLines(temperatures)[0].find("при -273.15 С: "), 0u);
  const Sweep flows = RunSweep({}, {SweepVariable::Flow, 10, 20, 2});
  EXPECT_TRUE(FailureLines(flows).empty());
}

TEST(Sweep, DrawsTheLimitLineFromTheErrorLimitPageAtTheInputs) {
  // All defaults: the error limit page's standard volume row shows 2.02.
  const Sweep sweep = RunSweep({}, {SweepVariable::Pressure, 0.1, 0.6, 2});
  EXPECT_EQ(sweep.limitText, "2.02");
  EXPECT_EQ(sweep.limitCaption,
            "Относительная погрешность определения объема газа, приведенного к стандартным "
            "условиям при Tmin, Pmin");
  ASSERT_EQ(sweep.captions.size(), 7u);
  EXPECT_EQ(sweep.captions[5],
            "Относительная погрешность определения объема газа, приведенного к стандартным "
            "условиям ");
}

TEST(SweepRequest, RefusesTooFewOrTooManyPointsAndEndsThatAreNoNumbers) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    SweepRequest request;
    bool accepted;
  } cases[] = {
      {{SweepVariable::Flow, 1, 2, 1}, false},    {{SweepVariable::Flow, 1, 2, 2}, true},
      {{SweepVariable::Flow, 1, 2, 10001}, true}, {{SweepVariable::Flow, 1, 2, 10002}, false},
      {{SweepVariable::Flow, 1, 2, -5}, false},   {{SweepVariable::Flow, nan, 2, 5}, false},
      {{SweepVariable::Flow, 1, inf, 5}, false},  {{SweepVariable::Flow, 2, 1, 5}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << c.request.from << ".." << c.request.to << " x " << c.request.points);
    EXPECT_EQ(CheckSweepRequest(c.request).empty(), c.accepted);
  }
}

TEST(SweepRange, IsTheOperatingRangeOfTheConditionsPage) {
  SchemaRoot root;
  root.Start();
  const std::vector<InputEntry> defaults = ReadInputSet(root);
  // The ends are what the fields hold: their texts read as the fields read them.
  struct Case {
    SweepVariable variable;
    const char* from;
    const char* to;
  } cases[] = {{SweepVariable::Flow, "70", "350"},
               {SweepVariable::Pressure, "0.1", "0.6"},
               {SweepVariable::Temperature, "-10", "10"}};
  for (const Case& c : cases) {
    const std::optional<SweepRange> range = OperatingRange(defaults, c.variable);
    ASSERT_TRUE(range.has_value());
    EXPECT_EQ(range->from, TextToReal(c.from));
    EXPECT_EQ(range->to, TextToReal(c.to));
  }
  FindFieldKey("conditions.temperature_min")->field(root).UserEdit("-", 1);
  EXPECT_FALSE(OperatingRange(ReadInputSet(root), SweepVariable::Temperature).has_value());
  EXPECT_TRUE(OperatingRange(ReadInputSet(root), SweepVariable::Flow).has_value());
}

TEST(SweepInputs, TypedIntoAFreshCalculatorGiveTheSameFieldsAndLists) {
  SchemaRoot root;
  root.Start();
  const std::vector<InputEntry> typed = Inputs({{"flow.design_flow", "30"},
                                                {"flow.meter_error", "4"},
                                                {"pressure.gas_pressure", "-"},
                                                {"instrument.meter", "RVG G100"}});
  ApplyInputSet(typed, root);
  SchemaRoot copy;
  copy.Start();
  ApplyInputSet(ReadInputSet(root), copy);
  const std::vector<InputEntry> original = ReadInputSet(root);
  const std::vector<InputEntry> copied = ReadInputSet(copy);
  ASSERT_EQ(original.size(), copied.size());
  for (std::size_t i = 0; i < original.size(); ++i) {
    EXPECT_EQ(copied[i].key, original[i].key);
    EXPECT_EQ(copied[i].value, original[i].value) << original[i].key;
  }
  EXPECT_EQ(FindFieldKey("flow.meter_error")->field(copy).text(), "4");
}

// The permitted error of the conclusion page is the plot's second line: each point passes when
// its standard volume row is within it; a failed point and a set without a limit judge nothing.
TEST(SweepPermitted, JudgesEachPointAndNamesTheRangesThatFail) {
  const std::string atForty =
      FreshCalculation({}, "flow.design_flow", "40").rows[kStandardVolumeRowIndex];
  const std::vector<InputEntry> inputs = Inputs({{"assessment.permitted_error", atForty}});
  const Sweep sweep = RunSweep(inputs, {SweepVariable::Flow, 10, 100, 10});  // 10, 20, ... 100
  EXPECT_EQ(sweep.permittedText, atForty);
  ASSERT_TRUE(sweep.permitted);
  std::vector<std::string> failing;
  for (const SweepPoint& point : sweep.points) {
    SCOPED_TRACE(point.typed);
    const bool passes = TextToReal(point.relative[kStandardVolumeRowIndex]) <= *sweep.permitted;
    ASSERT_TRUE(point.passes);
    EXPECT_EQ(*point.passes, passes);
    // Below the meter's lower limit of 40 the meter error doubles: those points fail.
    EXPECT_EQ(passes, TextToReal(point.typed) >= 40);
  }
  EXPECT_EQ(FailingRanges(sweep),
            std::vector<std::string>{"не соответствует при расходе от 10 до 30 м3/час"});
  const nlohmann::json json = nlohmann::json::parse(RenderSweepJson(sweep));
  EXPECT_EQ(json.at("permitted"), atForty);
  EXPECT_EQ(json.at("points")[0].at("passes"), false);
  EXPECT_EQ(json.at("points")[9].at("passes"), true);
  EXPECT_TRUE(json.at("current").at("passes").is_boolean());

  // A failed point is a gap, not a failing range; ranges on both sides of it are apart.
  const Sweep pressures = RunSweep(Inputs({{"assessment.permitted_error", "0.5"}}),
                                   {SweepVariable::Pressure, -0.2, 0.2, 3});  // -0.2, 0, 0.2
  ASSERT_TRUE(pressures.points[1].failed());
  EXPECT_FALSE(pressures.points[1].passes);
  EXPECT_EQ(FailingRanges(pressures),
            (std::vector<std::string>{"не соответствует при давлении -0.2 МПа",
                                      "не соответствует при давлении 0.2 МПа"}));

  const Sweep none = RunSweep({}, {SweepVariable::Flow, 10, 100, 3});
  EXPECT_FALSE(none.permitted);
  for (const SweepPoint& point : none.points) EXPECT_FALSE(point.passes);
  EXPECT_TRUE(FailingRanges(none).empty());
  EXPECT_TRUE(nlohmann::json::parse(RenderSweepJson(none)).at("permitted").is_null());
}

TEST(SweepCsv, HasAHeaderAndOneRowAPointThatReadBack) {
  const Sweep sweep = RunSweep({}, {SweepVariable::Pressure, 0, 0.5, 6});
  std::istringstream csv(RenderSweepCsv(sweep));
  CsvReader reader(csv);
  std::vector<std::string> record;
  ASSERT_EQ(reader.Next(record), CsvReader::Result::Record);
  EXPECT_EQ(record, (std::vector<std::string>{
                        "pressure.gas_pressure", "status", "reason", "relative_error.1",
                        "relative_error.2", "relative_error.3", "relative_error.4",
                        "relative_error.5", "relative_error.6", "relative_error.7", "warnings"}));
  for (const SweepPoint& point : sweep.points) {
    ASSERT_EQ(reader.Next(record), CsvReader::Result::Record);
    ASSERT_EQ(record.size(), 11u);
    EXPECT_EQ(record[0], point.typed);
    EXPECT_EQ(record[1], point.failed() ? "failed" : "ok");
    EXPECT_EQ(record[2].empty(), !point.failed());
    EXPECT_EQ(std::vector<std::string>(record.begin() + 3, record.begin() + 10), point.relative);
    // Only the point at 0 MPa has an impossible pressure.
    EXPECT_EQ(record[10].empty(), point.value != 0) << record[10];
  }
  EXPECT_EQ(reader.Next(record), CsvReader::Result::End);
}

}  // namespace
}  // namespace gascalc
