/*
 * Builds a Report from what a SchemaRoot shows and formats the working of its result rows.
 * ReadShown reads the title texts, every field and list choice, both result pages through RowsOf
 * and WorkingOf, the messages, the gas properties and the warnings; CollectReport adds the
 * assessment only afterwards, because assessing calculates again. WorkingLine and WorkingText turn
 * each row's working into text.
 */
#include "report/report.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <functional>

#include "formula/formula_notation.h"

#include "inputs/input_keys.h"
#include "report/calculator.h"
#include "report/failure_text.h"
#include "schema/choice.h"
#include "sheets/error_limit_sheet.h"
#include "sheets/flow_sheet.h"
#include "sheets/relative_error_sheet.h"
#include "sheets/result_rows.h"
#include "sheets/schema_root.h"
#include "values/conversions.h"
#include "values/edit_field.h"

namespace gascalc {
namespace {

ReportWorking WorkingOf(const FormulaEvaluator& formula, bool current) {
  ReportWorking working;
  working.formula = FormulaInOrdinaryNotation(formula);
  // A formula failure is checked before staleness, so a failed row reports its own failure; in
  // both early returns unrounded stays empty, which WorkingLine and the JSON use to choose the
  // message form.
  if (formula.errorKind() != FormulaError::None) {
    working.message = OneLine(formula.failureMessage());
    return working;
  }
  if (!current) {
    working.message = kNotRecalculated;
    return working;
  }
  const auto& arguments = formula.lastArguments();
  working.substituted = OrdinaryNotation(formula.text(), [&arguments](int k) {
    // Argument k is one-based, so x2 reads lastArguments()[1]; an index past the end or an empty
    // slot prints "?" instead of reading out of range.
    const auto index = static_cast<std::size_t>(k - 1);
    return index < arguments.size() && arguments[index] ? ArgumentValueText(*arguments[index])
                                                        : std::string("?");
  });
  working.unrounded = formula.lastResult();
  return working;
}

std::vector<ReportRow> RowsOf(ResultRows& rows,
                              const std::function<FormulaEvaluator&(int row)>& formulaOf) {
  std::vector<ReportRow> result;
  // Rows run from 1 to kResultRowCount, the same number handed to formulaOf, and a row counts as
  // current unless its field is marked stale.
  for (int row = 1; row <= kResultRowCount; ++row) {
    const bool current = !rows.field(row).stale();
    result.push_back(
        {rows.caption(row), rows.field(row).text(), current, WorkingOf(formulaOf(row), current)});
  }
  return result;
}

std::string Now() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
#ifdef _WIN32
  // The two platform calls take their arguments in opposite order; each fills the caller's own tm
  // rather than a shared static one.
  localtime_s(&local, &now);
#else
  localtime_r(&now, &local);
#endif
  char text[32];
  // The format yields exactly 16 characters, the form DocumentDate checks for.
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
  return text;
}

// What the root shows, its assessment aside.
Report ReadShown(const std::string& source, SchemaRoot& root, std::vector<std::string> messages) {
  Report report;
  report.source = source;
  report.createdAt = Now();
  report.object = root.reportObject().text();
  report.unit = root.reportUnit().text();
  for (const FieldKey& field : FieldKeys()) {
    // The meter error's label on its page is the caption that names the design flow.
    const std::string caption =
        field.key == "flow.meter_error"
            ? std::string(Trimmed(root.flow().meterErrorCaption().caption()))
            : std::string(field.caption);
    report.inputs.push_back({std::string(field.key), std::string(PageCaption(field.page)), caption,
                             std::string(field.unit), field.field(root).text()});
  }
  for (const ChoiceKey& choice : ChoiceKeys()) {
    const ChoiceGroup& group = choice.choice(root);
    const int selected = group.selected();
    // A list with nothing selected (a negative index) is reported with an empty text.
    report.inputs.push_back(
        {std::string(choice.key), kChoicesGroup, std::string(choice.caption), "",
         selected >= 0 ? group.items()[static_cast<std::size_t>(selected)] : ""});
  }
  report.meterErrorCaption = root.flow().meterErrorCaption().caption();
  ReadResultPages(root, report);
  report.messages = std::move(messages);
  // The gas properties are computed once and handed to the plausibility check so it need not
  // compute them again.
  report.gas = ComputeGasProperties(root);
  report.warnings = CheckPlausibility(root, report.gas);
  return report;
}

}  // namespace

void ReadResultPages(SchemaRoot& root, Report& report) {
  report.relativeTitle = root.relativeError().box().text;
  report.relative = RowsOf(root.relativeError().rows(), [&root](int row) -> FormulaEvaluator& {
    return root.relativeErrorFormula(row);
  });
  report.limitTitle = root.errorLimit().box().text;
  report.limit = RowsOf(root.errorLimit().rows(), [&root](int row) -> FormulaEvaluator& {
    return root.errorLimitFormula(row);
  });
}

std::string WorkingText(const Report& report) {
  std::string text;
  const auto page = [&text](const std::string& title, const std::vector<ReportRow>& rows) {
    // Each page ends with a line end, so the extra one before the second title leaves a blank line
    // between the pages.
    if (!text.empty()) text += "\n";
    text += title + "\n";
    int number = 0;
    for (const ReportRow& row : rows) {
      text += std::to_string(++number) + ". " + WorkingLine(row) + "\n";
    }
  };
  page(report.relativeTitle, report.relative);
  page(report.limitTitle, report.limit);
  return text;
}

Report CollectReport(const std::string& source, Calculator& calculator, AssessmentScope scope) {
  // Read before the assessment: it calculates again, and the formula elements' working is that
  // of their last calculation.
  Report report = ReadShown(source, calculator.root(), calculator.messages());
  report.assessment = AssessCalculated(calculator, scope);
  return report;
}

Report CollectReport(const std::string& source, SchemaRoot& shown,
                     std::vector<std::string> messages, AssessmentScope scope) {
  Report report = ReadShown(source, shown, std::move(messages));
  Calculator calculator;
  // The shown root is read first; the assessment then runs with a calculator made for this call.
  report.assessment = AssessShown(shown, calculator, scope);
  return report;
}

std::string OneDecimal(double value) {
  // Written as a negated comparison so NaN and infinities, which fail it, go to RealToText
  // together with values too large for llround.
  if (!(std::fabs(value) < 1e15)) return RealToText(value);
  const long long tenths = std::llround(std::fabs(value) * 10);
  // Rounding the magnitude and adding the sign only for nonzero tenths avoids "-0.0": -0.04 gives
  // "0.0", -0.26 gives tenths 3 and "-0.3", 55.06 gives "55.1".
  std::string text = value < 0 && tenths != 0 ? "-" : "";
  return text + std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

std::string WorkingLine(const ReportRow& row) {
  const ReportWorking& working = row.working;
  if (!working.unrounded) return working.formula + ": " + working.message;
  char unrounded[64];
  // The unrounded result gets four decimals, 1.00224 as "1.0022", before the row's shown value
  // with its percent sign.
  std::snprintf(unrounded, sizeof unrounded, "%.4f", *working.unrounded);
  return working.formula + " = " + working.substituted + " = " + unrounded + " → " + row.value +
         " %";
}

}  // namespace gascalc
