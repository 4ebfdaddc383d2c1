// The working of every result row: the formula it came from, the values it read, the result
// before rounding. Read back from the formula elements, it must compute what the row shows.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "formula/formula_evaluator.h"
#include "inputs/input_set.h"
#include "report/printed_report.h"
#include "report/report.h"
#include "tests/sheets/root_fixture.h"
#include "values/conversions.h"

namespace gascalc {
namespace {

// The substituted text in the formula reader's own notation: the printed symbols replaced by
// the operators they stand for, "√(…)" by "(…)^0.5".
std::string AsReaderText(std::string text) {
  const auto replaceAll = [&text](const std::string& from, const std::string& to) {
    for (std::size_t at; (at = text.find(from)) != std::string::npos;)
      text.replace(at, from.size(), to);
  };
  replaceAll("·", "*");
  replaceAll("²", "^2");
  replaceAll("³", "^3");
  replaceAll("−", "-");
  for (std::size_t at; (at = text.find("√(")) != std::string::npos;) {
    text.erase(at, std::string("√").size());
    int depth = 0;
    std::size_t close = at;
    for (; close < text.size(); ++close) {
      if (text[close] == '(') ++depth;
      if (text[close] == ')' && --depth == 0) break;
    }
    text.insert(close + 1, "^0.5");
  }
  return text;
}

double Evaluate(const std::string& text) {
  FormulaEvaluator formula(text, 0);
  formula.Calculate(TData{});
  EXPECT_EQ(formula.errorKind(), FormulaError::None) << text;
  return formula.lastResult();
}

class WorkingOfRows : public gascalc::testing::RootTest {
 protected:
  Report CalculateWith(const std::string& inputSet) {
    const ParsedInputSet set = ParseAndCheckInputSet(inputSet, root_);
    EXPECT_TRUE(set.problems.empty()) << inputSet;
    ApplyInputSet(set.entries, root_);
    messages_.clear();
    root_.Calculate();
    std::vector<std::string> texts;
    for (const auto& message : messages_) texts.push_back(message.text);
    return CollectReport("", root_, texts);
  }
};

TEST_F(WorkingOfRows, EveryRowsSubstitutedFormulaComputesItsUnroundedResultWhichRoundsToItsValue) {
  const char* sets[] = {
      "",
      "flow.design_flow = 30\n",  // below the meter's lower limit: its error doubles
      "temperature.gas_temperature = -40\npressure.gas_pressure = 0.105\n",
      "pressure.accuracy_class = 1\npressure.upper_limit = 6\npressure.gas_pressure = 0.6\n"
      "temperature.constant_term = 0.5\ntemperature.coefficient = 0.005\n",
      "flow.upper_limit = 1000\nflow.design_flow = 16\nflow.corrector_reduced_error = 0.1\n"
      "conditions.flow_min = 8\nconditions.temperature_min = -30\nconditions.pressure_min = 0.11\n",
      "pressure.ambient_deviation = -12.5\ntemperature.corrector_absolute_error = 0.3\n"
      "flow.corrector_relative_error = 0.02\nconditions.pressure_min = 1e-3\n",
  };
  for (const char* set : sets) {
    SCOPED_TRACE(set);
    const Report report = CalculateWith(set);
    ASSERT_TRUE(report.messages.empty());
    for (const auto* page : {&report.relative, &report.limit}) {
      for (std::size_t i = 0; i < page->size(); ++i) {
        const ReportRow& row = (*page)[i];
        SCOPED_TRACE(row.caption);
        ASSERT_TRUE(row.working.unrounded.has_value());
        EXPECT_TRUE(row.working.message.empty());
        EXPECT_TRUE(row.working.formula.starts_with("δ = ")) << row.working.formula;
        // Every argument named and every one substituted.
        EXPECT_EQ(row.working.formula.find('%'), std::string::npos) << row.working.formula;
        EXPECT_EQ(row.working.substituted.find('%'), std::string::npos);
        EXPECT_EQ(row.working.substituted.find('?'), std::string::npos);
        const double unrounded = *row.working.unrounded;
        // Within the fifteen digits of a computed value read (see ArgumentValueText).
        EXPECT_NEAR(Evaluate(AsReaderText(row.working.substituted)), unrounded,
                    std::fabs(unrounded) * 1e-13)
            << row.working.substituted;
        // What the row shows is that result rounded to 0.01 (the energy content of the
        // relative error page is shown unrounded).
        const double shown = TextToReal(row.value);
        const bool unroundedRow = page == &report.relative && i == 6;
        EXPECT_LE(std::fabs(shown - unrounded), unroundedRow ? 1e-12 : 0.005 + 1e-12)
            << row.value << " from " << unrounded;
        EXPECT_EQ(WorkingLine(row).substr(0, row.working.formula.size()), row.working.formula);
        EXPECT_TRUE(WorkingLine(row).ends_with(" → " + row.value + " %")) << WorkingLine(row);
      }
    }
  }
}

TEST_F(WorkingOfRows, ALineShowsTheFormulaTheValuesAndTheResultBeforeAndAfterRounding) {
  // The working volume: the meter's 1 % with the corrector's 0.05 % of 400 m3/h at 300 m3/h,
  // sqrt(1 + (0.05*400/300)^2) = 1.00222, shown as the window shows it rounded: "1".
  const Report report = CalculateWith(
      "flow.upper_limit = 400\nflow.design_flow = 300\nflow.meter_error = 1\n"
      "flow.corrector_reduced_error = 0.05\n");
  EXPECT_EQ(WorkingLine(report.relative[4]),
            "δ = √(δсч² + (γвQ·Qв/Q)²) = √(1² + (0.05·400/300)²) = 1.0022 → 1 %");
  // Printed and in HTML with the decimal comma, the rows numbered page by page.
  const PrintedReport printed = LayOutReport(report);
  EXPECT_EQ(printed.workingTitle, "Расчет");
  ASSERT_EQ(printed.working.size(), 2U);
  EXPECT_EQ(printed.working[0].title, report.relativeTitle);
  EXPECT_EQ(printed.working[1].title, report.limitTitle);
  ASSERT_EQ(printed.working[0].lines.size(), 7U);
  EXPECT_EQ(printed.working[0].lines[4],
            "5. δ = √(δсч² + (γвQ·Qв/Q)²) = √(1² + (0,05·400/300)²) = 1,0022 → 1 %");
  EXPECT_NE(RenderHtml(report).find("<li>δ = √(δсч² + (γвQ·Qв/Q)²) = √(1² + (0,05·400/300)²) = "
                                    "1,0022 → 1 %</li>"),
            std::string::npos);
  // JSON keeps the point, the unrounded result as a number.
  const nlohmann::json json = nlohmann::json::parse(RenderJson(report));
  const nlohmann::json& working = json["relative_error"][4]["working"];
  EXPECT_EQ(working["formula"], "δ = √(δсч² + (γвQ·Qв/Q)²)");
  EXPECT_EQ(working["substituted"], "√(1² + (0.05·400/300)²)");
  EXPECT_EQ(working["unrounded"].get<double>(), *report.relative[4].working.unrounded);
  EXPECT_NEAR(working["unrounded"].get<double>(), std::sqrt(1 + 0.05 * 0.05 * 16 / 9.0), 1e-15);
  // The text report shows it when asked.
  EXPECT_EQ(RenderText(report).find("√"), std::string::npos);
  EXPECT_NE(RenderText(report, true).find("  5. " + WorkingLine(report.relative[4]) + "\n"),
            std::string::npos);
}

TEST_F(WorkingOfRows, AFailedRowShowsItsFormulaAndTheMessageAndTheRowsAfterItWhyTheyAreOld) {
  const Report report = CalculateWith("pressure.gas_pressure = 0\n");
  ASSERT_FALSE(report.messages.empty());
  // Row 1 is the pressure transducer's formula, which divides by the gas pressure.
  const ReportWorking& failed = report.relative[0].working;
  EXPECT_EQ(failed.formula, "δ = √((K·(Pв/P))² + (a·Pв/P + b)² + (Δt/Δtн)²)");
  EXPECT_FALSE(failed.unrounded.has_value());
  EXPECT_TRUE(failed.substituted.empty());
  // The element's two lines, then what went wrong and the inputs it read, on one line.
  EXPECT_EQ(failed.message, OneLine(gascalc::testing::CalculationError(12)) +
                                "; Расчет относительной погрешности, строка 1: деление на ноль; "
                                "«Давление газа» → класс точности первичного преобразователя "
                                "абсолютного давления = 0.25 %, верхний предел измерений "
                                "абсолютного давления = 0.63 МПа, давление газа = 0 МПа");
  EXPECT_EQ(WorkingLine(report.relative[0]), failed.formula + ": " + failed.message);
  // Row 2 was not calculated: its formula and why it shows an older value.
  EXPECT_FALSE(report.relative[1].working.unrounded.has_value());
  EXPECT_EQ(report.relative[1].working.message, kNotRecalculated);
  // Rows of this calculation still show theirs.
  EXPECT_TRUE(report.relative[2].working.unrounded.has_value());

  const nlohmann::json json = nlohmann::json::parse(RenderJson(report));
  const nlohmann::json& first = json["relative_error"][0]["working"];
  EXPECT_EQ(first["formula"], failed.formula);
  EXPECT_EQ(first["message"], failed.message);
  EXPECT_FALSE(first.contains("substituted"));
  EXPECT_FALSE(first.contains("unrounded"));
  // The printed working writes the message's numbers as the document does.
  EXPECT_EQ(LayOutReport(report).working[0].lines[0],
            "1. " + DecimalComma(WorkingLine(report.relative[0])));
  EXPECT_NE(LayOutReport(report).working[0].lines[0].find("= 0,63 МПа"), std::string::npos);
}

}  // namespace
}  // namespace gascalc
