// The gas's properties at the unit's points as every report carries them: which inputs feed
// which point, the flows at standard conditions, the third method choice, the JSON, text and
// printed sections, and no earlier result changed by any of it.
#include "report/gas_properties.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "inputs/input_set.h"
#include "report/comparison.h"
#include "report/printed_report.h"
#include "report/report.h"
#include "sheets/schema_root.h"

namespace gascalc {
namespace {

Report ReportOf(const std::string& inputSet) {
  SchemaRoot root;
  root.SetReporter([](const std::string&, const std::string&) {});
  root.Start();
  const ParsedInputSet set = ParseAndCheckInputSet(inputSet, root);
  EXPECT_TRUE(set.problems.empty()) << inputSet;
  ApplyInputSet(set.entries, root);
  root.Calculate();
  return CollectReport("set", root, {});
}

// Each point reads its own pair of inputs, and the flows take the right C: each figure is
// worked out here straight from the method at the typed numbers.
TEST(GasProperties, EachPointReadsItsInputsAndTheFlowsTakeTheirC) {
  const Report report = ReportOf(
      "pressure.gas_pressure = 0.5\ntemperature.gas_temperature = 5\n"
      "conditions.pressure_min = 0.2\nconditions.pressure_max = 1.6\n"
      "conditions.temperature_min = -20\nconditions.temperature_max = 30\n"
      "conditions.density = 0.72\nconditions.nitrogen = 2.5\nconditions.carbon_dioxide = 0.4\n"
      "flow.design_flow = 120\nconditions.flow_min = 15\nconditions.flow_max = 480\n"
      "method = GERG-91\n");
  const GasProperties& gas = report.gas;
  ASSERT_EQ(gas.results.size(), 2u);
  ASSERT_NE(gas.Answer(), nullptr);
  EXPECT_EQ(gas.Answer()->item, "GERG-91");
  const gas::Gas composition{0.72, 2.5, 0.4};
  struct Expected {
    const char* id;
    double pressure;
    double temperature;
  };
  const Expected points[] = {{"working", 0.5, 5},
                             {"pmin_tmin", 0.2, -20},
                             {"pmin_tmax", 0.2, 30},
                             {"pmax_tmin", 1.6, -20},
                             {"pmax_tmax", 1.6, 30}};
  for (const GasMethodResult& result : gas.results) {
    SCOPED_TRACE(result.item);
    const std::optional<double> zc = gas::StandardCompressibility(result.method, composition);
    ASSERT_TRUE(zc && result.zc);
    EXPECT_EQ(*result.zc, PortableFigure(*zc));
    ASSERT_EQ(result.points.size(), 5u);
    double smallest = 1e300;
    double largest = 0;
    for (std::size_t i = 0; i < 5; ++i) {
      const GasPoint& point = result.points[i];
      EXPECT_EQ(point.id, points[i].id);
      EXPECT_EQ(point.pressure, points[i].pressure);
      EXPECT_EQ(point.temperature, points[i].temperature);
      const gas::PointProperties expected =
          gas::AtPoint(result.method, composition, zc, points[i].pressure, points[i].temperature);
      ASSERT_TRUE(point.k && point.c && point.z);
      EXPECT_EQ(*point.k, PortableFigure(*expected.k));
      EXPECT_EQ(*point.c, PortableFigure(*expected.c));
      EXPECT_TRUE(point.inRange);
      if (i > 0) {
        smallest = std::min(smallest, PortableFigure(*expected.c));
        largest = std::max(largest, PortableFigure(*expected.c));
      }
    }
    // The cold high-pressure corner packs the most gas into a working m3, the warm low one the
    // least.
    EXPECT_EQ(largest, *result.points[3].c);
    EXPECT_EQ(smallest, *result.points[2].c);
    EXPECT_DOUBLE_EQ(*result.designFlow, 120 * *result.points[0].c);
    EXPECT_DOUBLE_EQ(*result.smallestFlow, 15 * smallest);
    EXPECT_DOUBLE_EQ(*result.largestFlow, 480 * largest);
    EXPECT_TRUE(result.messages.empty());
  }
}

// With "ГОСТ 8.563.2-97" both methods are shown and neither is the answer; the page says why.
TEST(GasProperties, TheThirdChoiceShowsBothMethodsAndAnswersNeither) {
  struct Case {
    const char* method;
    const char* answer;  // none: the third choice
    const char* firstHead;
  };
  const Case cases[] = {{"NX-19", "NX-19", "NX19 мод. (принят)"},
                        {"GERG-91", "GERG-91", "GERG-91 мод. (принят)"},
                        {"ГОСТ 8.563.2-97", nullptr, "NX19 мод."}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    const Report report = ReportOf(std::string("method = ") + c.method + "\n");
    ASSERT_EQ(report.gas.Answer() != nullptr, c.answer != nullptr);
    if (c.answer != nullptr) {
      EXPECT_EQ(report.gas.Answer()->item, c.answer);
    }
    for (const GasMethodResult& result : report.gas.results) {
      EXPECT_TRUE(result.points.front().k && result.designFlow) << result.item;
    }
    const GasLayout layout = LayOutGas(report.gas);
    EXPECT_EQ(layout.flows.front()[1], c.firstHead);
    const bool noted = !layout.notes.empty() && layout.notes.front() == kNoGostMethod;
    EXPECT_EQ(noted, c.answer == nullptr);
    const nlohmann::json json = nlohmann::json::parse(RenderJson(report));
    EXPECT_EQ(json["gas"]["method"], c.method);
    EXPECT_EQ(json["gas"]["answer"].is_null(), c.answer == nullptr);
    EXPECT_EQ(RenderText(report).find(kNoGostMethod) != std::string::npos, c.answer == nullptr);
  }
}

// The JSON's "gas": the method, the answer, both methods with their five points in order,
// unrounded, and a point where NX19 mod. is not defined as nulls with its message.
TEST(GasProperties, JsonHoldsBothMethodsUnroundedWithUndefinedPointsAsNull) {
  const Report report =
      ReportOf("pressure.gas_pressure = 0.5\ntemperature.gas_temperature = 150\n");
  const nlohmann::ordered_json json = nlohmann::ordered_json::parse(RenderJson(report));
  ASSERT_TRUE(json.contains("gas"));
  const auto& gas = json["gas"];
  std::vector<std::string> keys;
  for (const auto& [key, value] : gas.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"method", "answer", "results"}));
  EXPECT_EQ(gas["method"], "NX-19");
  EXPECT_EQ(gas["answer"], "NX-19");
  keys.clear();
  for (const auto& [key, value] : gas["results"].items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"NX-19", "GERG-91"}));
  const std::vector<std::string> ids = {"working", "pmin_tmin", "pmin_tmax", "pmax_tmin",
                                        "pmax_tmax"};
  for (std::size_t m = 0; m < 2; ++m) {
    const GasMethodResult& result = report.gas.results[m];
    const auto& method = gas["results"][result.item];
    keys.clear();
    for (const auto& [key, value] : method.items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"zc", "points", "standard_flow", "messages"}));
    EXPECT_EQ(method["zc"].get<double>(), *result.zc);
    ASSERT_EQ(method["points"].size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
      const auto& point = method["points"][i];
      EXPECT_EQ(point["point"], ids[i]);
      keys.clear();
      for (const auto& [key, value] : point.items()) keys.push_back(key);
      EXPECT_EQ(keys, (std::vector<std::string>{"point", "pressure", "temperature", "z", "k", "c",
                                                "in_range"}));
      if (result.points[i].k) {
        EXPECT_EQ(point["k"].get<double>(), *result.points[i].k);
      }
    }
  }
  // At 150 °C NX19 mod. is not defined at the working point: nulls, the message, no design flow
  // at standard conditions; GERG-91 mod. answers there, outside its range.
  const auto& working = gas["results"]["NX-19"]["points"][0];
  EXPECT_TRUE(working["z"].is_null() && working["k"].is_null() && working["c"].is_null());
  EXPECT_EQ(working["in_range"], false);
  EXPECT_TRUE(gas["results"]["NX-19"]["standard_flow"]["design"].is_null());
  EXPECT_FALSE(gas["results"]["NX-19"]["standard_flow"]["smallest"].is_null());
  ASSERT_EQ(gas["results"]["NX-19"]["messages"].size(), 1u);
  EXPECT_EQ(gas["results"]["NX-19"]["messages"][0],
            "NX19 мод. не определен при p = 0.5 МПа, t = 150 °C: точка вне областей метода "
            "(рабочая точка)");
  const auto& gerg = gas["results"]["GERG-91"]["points"][0];
  EXPECT_TRUE(gerg["k"].is_number());
  EXPECT_EQ(gerg["in_range"], false);
}

// The sections: after the conclusion in the text report, right after the result pages in the
// printed one, with decimal commas there; K and Z with five decimals, C with four.
TEST(GasProperties, SectionsShowTheFiguresRoundedAndThePrintedOnesWithCommas) {
  const Report report = ReportOf("");
  const GasMethodResult& nx19 = report.gas.results[0];
  const std::string text = RenderText(report);
  const std::size_t section = text.find(std::string("\n") + kGasPropertiesTitle + "\n");
  ASSERT_NE(section, std::string::npos);
  EXPECT_GT(section, text.find("Заключение"));
  char k[32];
  std::snprintf(k, sizeof k, "%.5f", *nx19.points[0].k);
  char c[32];
  std::snprintf(c, sizeof c, "%.4f", *nx19.points[0].c);
  EXPECT_NE(text.find(k, section), std::string::npos);
  EXPECT_NE(text.find(c, section), std::string::npos);
  const PrintedReport printed = LayOutReport(report);
  EXPECT_EQ(printed.gas.title, kGasPropertiesTitle);
  ASSERT_EQ(printed.gas.points.size(), 6u);
  ASSERT_EQ(printed.gas.flows.size(), 4u);
  EXPECT_EQ(printed.gas.points[1][4], DecimalComma(k));
  EXPECT_EQ(printed.gas.points[1][5], DecimalComma(c));
  EXPECT_NE(printed.gas.points[1][4].find(','), std::string::npos);
  const std::string html = RenderHtml(report);
  const std::size_t htmlSection = html.find(std::string("<h2>") + kGasPropertiesTitle);
  ASSERT_NE(htmlSection, std::string::npos);
  EXPECT_GT(htmlSection, html.find(std::string("<h2>") + report.limitTitle));
  EXPECT_LT(htmlSection, html.find("<h2>Расчет</h2>"));
  EXPECT_NE(html.find(DecimalComma(k), htmlSection), std::string::npos);
}

// The gas's inputs and the method feed nothing the program showed before: both result pages
// and the conclusion stay exactly as they were.
TEST(GasProperties, NoEarlierResultDependsOnTheGasOrTheMethod) {
  const std::string limits = "assessment.permitted_error = 2.5\n";
  const Report reference = ReportOf(limits);
  const char* variations[] = {
      "method = GERG-91\n",
      "method = ГОСТ 8.563.2-97\n",
      "conditions.density = 0.9\nconditions.nitrogen = 15\nconditions.carbon_dioxide = 8\n",
      "conditions.density = 5\nmethod = GERG-91\n",
      "conditions.nitrogen = 100\n",
  };
  for (const char* variation : variations) {
    SCOPED_TRACE(variation);
    const Report varied = ReportOf(limits + variation);
    ASSERT_EQ(varied.relative.size(), reference.relative.size());
    for (std::size_t i = 0; i < reference.relative.size(); ++i) {
      EXPECT_EQ(varied.relative[i].value, reference.relative[i].value);
      EXPECT_EQ(varied.relative[i].working.unrounded, reference.relative[i].working.unrounded);
      EXPECT_EQ(varied.limit[i].value, reference.limit[i].value);
      EXPECT_EQ(varied.limit[i].working.unrounded, reference.limit[i].working.unrounded);
    }
    EXPECT_EQ(varied.assessment.OverallText(), reference.assessment.OverallText());
    EXPECT_EQ(varied.assessment.required.size(), reference.assessment.required.size());
    for (std::size_t i = 0; i < reference.assessment.required.size(); ++i) {
      EXPECT_EQ(varied.assessment.required[i].largest, reference.assessment.required[i].largest);
    }
  }
}

// The comparison gains K at the working point and the three flows, by each column's method.
TEST(GasProperties, ComparisonRowsFollowEachColumnsMethod) {
  std::vector<ComparisonColumn> columns;
  for (const char* set : {"", "method = GERG-91\n", "method = ГОСТ 8.563.2-97\n"}) {
    SchemaRoot root;
    const ParsedInputSet parsed = ParseAndCheckInputSet(set, root);
    columns.push_back(CalculateColumn(set, parsed.entries));
  }
  const ComparisonTable table = TabulateComparison(columns);
  const auto row = [&table](const std::string& key) -> const ComparisonRow* {
    for (const ComparisonRow& r : table.rows) {
      if (r.key == key) return &r;
    }
    return nullptr;
  };
  for (const char* key : {"gas.k", "gas.design_flow_standard", "gas.smallest_flow_standard",
                          "gas.largest_flow_standard"}) {
    ASSERT_NE(row(key), nullptr) << key;
  }
  const ComparisonRow& k = *row("gas.k");
  ASSERT_EQ(k.cells.size(), 3u);
  EXPECT_EQ(k.cells[0].text, GasFigure(columns[0].report->gas.results[0].points[0].k, 5));
  EXPECT_EQ(k.cells[1].text, GasFigure(columns[1].report->gas.results[1].points[0].k, 5));
  EXPECT_EQ(k.cells[2].text, kNoFigure);
  EXPECT_EQ(row("gas.design_flow_standard")->cells[1].text,
            GasFigure(columns[1].report->gas.results[1].designFlow, 2));
}

}  // namespace
}  // namespace gascalc
