#include "report/assessment.h"

#include <charconv>
#include <cmath>
#include <string>

#include "inputs/input_keys.h"
#include "report/calculator.h"
#include "report/failure_text.h"
#include "report/report.h"
#include "sheets/assessment_sheet.h"
#include "sheets/error_limit_sheet.h"
#include "sheets/flow_sheet.h"
#include "sheets/pressure_sheet.h"
#include "sheets/relative_error_sheet.h"
#include "sheets/result_rows.h"
#include "sheets/schema_root.h"
#include "sheets/temperature_sheet.h"
#include "values/conversions.h"
#include "values/edit_field.h"

namespace gascalc {
namespace {

// A margin of this size or more has more digits than RealToText's fifteen significant ones.
constexpr double kWrittenOutBelow = 1e15;

// The required accuracy is searched over 100 * 2^(i - 30), i = 0..30, then halved until the
// bracket is this close to its upper end.
constexpr int kSearchSteps = 30;
constexpr double kSearchTop = 100;
constexpr double kBracketWidth = 0.001;
// From a bracket [x/2, x] ten halvings reach that width; one reaching down to 0 (the first
// value tried fails) never does by halving, so the halvings stop here.
constexpr int kMaxHalvings = 20;

// What one calculation shows of the two judged errors.
struct Outcome {
  bool failed = false;  // a formula failed somewhere in the calculation
  std::string workingText;
  bool workingCurrent = false;
  std::string edgeText;
  bool edgeCurrent = false;
  double working = 0;  // the unrounded results of the formulas behind the two rows
  double edge = 0;
};

Outcome Read(Calculator& calculator) {
  SchemaRoot& root = calculator.root();
  Outcome outcome;
  outcome.failed = calculator.failed();
  const EditField& working = calculator.Row(ResultPage::RelativeError, kStandardVolumeRow);
  const EditField& edge = calculator.Row(ResultPage::ErrorLimit, kStandardVolumeRow);
  outcome.workingText = working.text();
  outcome.workingCurrent = !working.stale();
  outcome.edgeText = edge.text();
  outcome.edgeCurrent = !edge.stale();
  outcome.working = root.flow().calculation().combinedFormula().lastResult();
  outcome.edge = root.errorLimit().step(kStandardVolumeRow + 1).lastResult();
  return outcome;
}

bool Holds(const Outcome& outcome, double permitted) {
  return !outcome.failed && outcome.workingCurrent && outcome.edgeCurrent &&
         WithinPermitted(outcome.workingText, permitted) &&
         WithinPermitted(outcome.edgeText, permitted);
}

// The formulas behind row 6 of a page in the order the sequence evaluates them, each with
// the row it shows (0 for the error limit's E6, which is not shown).
struct Behind {
  const FormulaEvaluator* formula;
  int row;
};

std::vector<Behind> WorkingFormulas(SchemaRoot& root) {
  return {{&root.pressure().calculation().componentFormula(), 1},
          {&root.pressure().calculation().combinedFormula(), 2},
          {&root.temperature().calculation().componentFormula(), 3},
          {&root.temperature().calculation().combinedFormula(), 4},
          {&root.flow().calculation().componentFormula(), 5},
          {&root.flow().calculation().combinedFormula(), 6}};
}

std::vector<Behind> EdgeFormulas(SchemaRoot& root) {
  std::vector<Behind> formulas;
  for (int step = 1; step <= kStandardVolumeRow + 1; ++step) {
    formulas.push_back({&root.errorLimit().step(step), step == 6 ? 0 : step == 7 ? 6 : step});
  }
  return formulas;
}

// Which formula left the row undetermined: the first of those behind it that failed in this
// calculation (those after a failure either failed too or did not run).
std::string FailedFormula(const std::vector<Behind>& formulas, ResultRows& rows,
                          const std::string& page) {
  for (const Behind& behind : formulas) {
    const FormulaEvaluator& formula = *behind.formula;
    if (formula.errorKind() == FormulaError::None) continue;
    return FailedFormulaLine(
        formula, behind.row,
        behind.row > 0 ? std::string(Trimmed(rows.caption(behind.row))) : std::string(), page);
  }
  return "ошибка вычисления";
}

std::optional<VerdictEntry> Judge(const std::string& caption, const std::string& shown,
                                  bool current, const std::optional<double>& permitted) {
  if (!permitted || !current) return std::nullopt;
  return VerdictEntry{std::string(Trimmed(caption)), shown, WithinPermitted(shown, *permitted),
                      *permitted - TextToReal(shown)};
}

std::vector<BudgetShare> Shares(double error, const std::vector<double>& without) {
  std::vector<BudgetShare> budget;
  double sum = 0;
  for (std::size_t i = 0; i < without.size(); ++i) {
    const BudgetGroup& group = BudgetGroups()[i];
    const double share = (error * error - without[i] * without[i]) / (error * error) * 100;
    budget.push_back({std::string(group.id), std::string(group.caption), share});
    sum += share;
  }
  budget.push_back({kOtherGroup, kOtherCaption, 100 - sum});
  return budget;
}

// The value the field holds once `value` is typed as RealToText writes it.
double AsTyped(double value) {
  return TextToReal(RealToText(value));
}

RequiredAccuracy Search(Calculator& calculator, const SchemaRoot::Snapshot& calculated,
                        const AccuracyInput& input, double permitted) {
  RequiredAccuracy required;
  required.key = input.key;
  required.caption = input.caption;
  calculator.Restore(calculated);
  required.current = std::string(Trimmed(FindFieldKey(input.key)->field(calculator.root()).text()));
  const auto holdsAt = [&](double value) {
    calculator.Type(input.key, RealToText(value));
    calculator.Calculate();
    return Holds(Read(calculator), permitted);
  };
  if (!holdsAt(0)) {
    required.status = RequiredStatus::Unreachable;
    return required;
  }
  double passed = 0;
  std::optional<double> failed;
  for (int i = 0; i <= kSearchSteps && !failed; ++i) {
    const double value = AsTyped(std::ldexp(kSearchTop, i - kSearchSteps));
    (holdsAt(value) ? passed : failed.emplace()) = value;
  }
  if (!failed) {
    required.status = RequiredStatus::Unbounded;
    return required;
  }
  double upper = *failed;
  for (int halving = 0; halving < kMaxHalvings && upper - passed > kBracketWidth * upper;
       ++halving) {
    const double middle = AsTyped((passed + upper) / 2);
    if (middle <= passed || middle >= upper) break;  // as close as typed numbers come
    (holdsAt(middle) ? passed : upper) = middle;
  }
  required.largest = passed;
  return required;
}

}  // namespace

std::string_view StatusName(RequiredStatus status) {
  switch (status) {
    case RequiredStatus::Ok:
      return "ok";
    case RequiredStatus::Unreachable:
      return "unreachable";
    case RequiredStatus::Unbounded:
      return "unbounded";
  }
  return {};
}

std::string Assessment::OverallText() const {
  if (!overall) return kUndetermined;
  return *overall ? kPasses : kFails;
}

const std::vector<BudgetGroup>& BudgetGroups() {
  static const std::vector<BudgetGroup> groups = {
      {"meter", "Счетчик газа", {{"flow.meter_error", "0"}}},
      {"corrector",
       "Вычислитель (корректор)",
       {{"pressure.corrector_error", "0"},
        {"temperature.corrector_absolute_error", "0"},
        {"flow.corrector_relative_error", "0"},
        {"flow.corrector_reduced_error", "0"}}},
      {"pressure_sensor", "Датчик давления", {{"pressure.accuracy_class", "0"}}},
      {"ambient",
       "Влияние температуры окружающей среды",
       {{"pressure.ambient_deviation", "0"}, {"conditions.ambient_lower", "20"}}},
      {"temperature_sensor",
       "Датчик температуры",
       {{"temperature.constant_term", "0"}, {"temperature.coefficient", "0"}}},
  };
  return groups;
}

const std::vector<AccuracyInput>& AccuracyInputs() {
  static const std::vector<AccuracyInput> inputs = {
      {"pressure.accuracy_class", "класс точности датчика давления"},
      {"pressure.corrector_error", "приведенная погрешность вычислителя по каналу давления"},
      {"temperature.constant_term", "погрешность датчика температуры, постоянная часть"},
      {"temperature.coefficient", "погрешность датчика температуры, множитель при |t|"},
      {"temperature.corrector_absolute_error",
       "абсолютная погрешность вычислителя по каналу температуры"},
      {"flow.meter_error", "погрешность счетчика"},
      {"flow.corrector_relative_error", "относительная погрешность вычислителя по каналу расхода"},
      {"flow.corrector_reduced_error", "приведенная погрешность вычислителя по каналу расхода"},
  };
  return inputs;
}

Assessment Assess(const std::vector<InputEntry>& inputs, AssessmentScope scope) {
  Calculator calculator;
  calculator.Apply(inputs);
  calculator.Calculate();
  return AssessCalculated(calculator, scope);
}

Assessment AssessShown(SchemaRoot& shown, Calculator& calculator, AssessmentScope scope) {
  calculator.Restore(shown.TakeSnapshot());
  return AssessCalculated(calculator, scope);
}

PermittedError ReadPermittedError(SchemaRoot& root) {
  PermittedError permitted;
  EditField& field = root.assessment().permittedError();
  permitted.text = std::string(Trimmed(field.text()));
  const FieldKey& key = *FindFieldKey("assessment.permitted_error");
  if (IsFieldValue(key, permitted.text)) {
    // Read as the field reads its text ("1 e 5" holds blanks).
    permitted.value = ValueToReal(field.Value());
  } else {
    permitted.notAValue = !IsLeftEmpty(key, permitted.text);
  }
  return permitted;
}

bool WithinPermitted(std::string_view shown, double permitted) {
  return TextToReal(shown) <= permitted;
}

Assessment AssessCalculated(Calculator& calculator, AssessmentScope scope) {
  SchemaRoot& root = calculator.root();
  Assessment assessment;
  const Outcome base = Read(calculator);
  const std::string firstMessage = base.failed ? OneLine(calculator.messages().front()) : "";

  const PermittedError permitted = ReadPermittedError(root);
  assessment.permittedText = permitted.text;
  assessment.permitted = permitted.value;
  if (permitted.notAValue) {
    assessment.messages.push_back("допускаемая погрешность «" + assessment.permittedText +
                                  "» не является числом не меньше 0: соответствие не определено");
  }

  ResultRows& relative = root.relativeError().rows();
  ResultRows& limit = root.errorLimit().rows();
  assessment.working = Judge(relative.caption(kStandardVolumeRow), base.workingText,
                             base.workingCurrent, assessment.permitted);
  assessment.edge = Judge(limit.caption(kStandardVolumeRow), base.edgeText, base.edgeCurrent,
                          assessment.permitted);
  if (!base.workingCurrent) {
    assessment.messages.push_back(
        "погрешность в рабочей точке не определена: " +
        FailedFormula(WorkingFormulas(root), relative, kRelativeErrorPage));
  }
  if (!base.edgeCurrent) {
    assessment.messages.push_back("погрешность при Tmin, Pmin не определена: " +
                                  FailedFormula(EdgeFormulas(root), limit, kErrorLimitPage));
  }
  if (base.failed && base.workingCurrent && base.edgeCurrent) {
    assessment.messages.push_back("расчет не выполнен полностью: " + firstMessage);
  }
  if (assessment.working && assessment.edge && !base.failed) {
    assessment.overall = assessment.working->passes && assessment.edge->passes;
  }
  assessment.failed = base.failed;
  if (base.failed) return assessment;

  // The budget: each group's keys typed with their neutral values, every other input as the
  // pages were calculated from. A batch row writes only the edge's budget, which needs only
  // the part of the sequence behind the error limit page.
  const bool edgeOnly = scope == AssessmentScope::VerdictAndEdgeBudget;
  const SchemaRoot::Snapshot& calculated = calculator.Keep();
  std::vector<double> workingWithout;
  std::vector<double> edgeWithout;
  for (const BudgetGroup& group : BudgetGroups()) {
    calculator.Restore(calculated);
    for (const auto& [key, value] : group.neutral) calculator.Type(key, value);
    calculator.Calculate(edgeOnly ? Calculator::Part::EdgeOnly : Calculator::Part::Whole);
    const Outcome without = Read(calculator);
    if (without.failed) {
      assessment.messages.push_back("бюджет погрешности не определен: расчет без группы «" +
                                    std::string(group.caption) + "» не выполнен");
      edgeWithout.clear();
      break;
    }
    workingWithout.push_back(without.working);
    edgeWithout.push_back(without.edge);
  }
  if (!edgeWithout.empty()) {
    if (base.working != 0 && !edgeOnly) {
      assessment.workingBudget = Shares(base.working, workingWithout);
    }
    if (base.edge != 0) assessment.edgeBudget = Shares(base.edge, edgeWithout);
  }

  if (scope == AssessmentScope::Whole && assessment.permitted) {
    for (const AccuracyInput& input : AccuracyInputs()) {
      assessment.required.push_back(Search(calculator, calculated, input, *assessment.permitted));
    }
  }
  calculator.Restore(calculated);
  return assessment;
}

std::string LargestShare(const std::vector<BudgetShare>& budget) {
  const BudgetShare* largest = nullptr;
  for (const BudgetShare& share : budget) {
    if (largest == nullptr || share.share > largest->share) largest = &share;
  }
  return largest == nullptr ? std::string() : largest->group;
}

std::string ShownLargest(double largest) {
  // No INF or NaN is ever shown: a figure that is no number is left empty.
  if (!std::isfinite(largest)) return {};
  if (!(largest > 0)) return RealToText(largest);
  const double scale = std::pow(10.0, std::floor(std::log10(largest)) - 2);
  return RealToText(std::floor(largest / scale) * scale);
}

std::string MarginText(double margin) {
  if (!std::isfinite(margin)) return {};
  if (margin == 0) return RealToText(margin);
  // Twelve significant digits: the difference of two decimal texts without the binary noise
  // of their doubles (2.01 - 2.02 gives -0.0100000000000002 to fifteen). Rounded through a
  // correctly rounded decimal text, so no library's pow or rounding shows through.
  char digits[32];
  const auto written =
      std::to_chars(digits, digits + sizeof digits, margin, std::chars_format::scientific, 11);
  double rounded = margin;
  std::from_chars(digits, written.ptr, rounded);
  // A margin too large to write out (a permitted error typed as "1e308") is written in the
  // exponent form the limit was typed in, not as hundreds of digits.
  if (std::fabs(rounded) >= kWrittenOutBelow) {
    const auto end = std::to_chars(digits, digits + sizeof digits, rounded).ptr;
    std::string text(digits, end);
    if (const std::size_t plus = text.find("e+"); plus != std::string::npos)
      text.erase(plus + 1, 1);
    return text;
  }
  return RealToText(rounded);
}

std::string VerdictText(const std::optional<VerdictEntry>& entry) {
  if (!entry) return kUndetermined;
  return entry->value + " %: " +
         (entry->passes ? std::string(kPasses) + ", запас " + MarginText(entry->margin)
                        : std::string(kFails) + ", превышение " + MarginText(-entry->margin));
}

std::string VerdictSentence(const Assessment& assessment) {
  if (assessment.permittedText.empty()) {
    return "Допускаемая погрешность не задана: заключение о соответствии не запрашивалось.";
  }
  const std::string limit = "допускаемую " + assessment.permittedText + " %";
  if (!assessment.overall || !assessment.working || !assessment.edge) {
    return "Соответствие погрешности измерения объема газа, приведенного к стандартным условиям, "
           "пределу " +
           assessment.permittedText + " % не определено: расчет не выполнен полностью.";
  }
  const std::string subject =
      "Относительная погрешность измерения объема газа, приведенного к стандартным условиям, ";
  const std::string working = std::string(kWorkingLabel) + " (" + assessment.working->value + " %)";
  const std::string edge = std::string(kEdgeLabel) + " (" + assessment.edge->value + " %)";
  if (*assessment.overall) {
    return subject + "не превышает " + limit + " ни " + working + ", ни " + edge +
           ": узел учета соответствует.";
  }
  std::string where;
  if (!assessment.working->passes) where = working;
  if (!assessment.edge->passes) where += (where.empty() ? "" : " и ") + edge;
  return subject + "превышает " + limit + " " + where + ": узел учета не соответствует.";
}

std::string RequiredLine(const RequiredAccuracy& required) {
  std::string line = required.caption + ": сейчас " + required.current + ", ";
  switch (required.status) {
    case RequiredStatus::Ok:
      return line + "достаточно до " + ShownLargest(required.largest);
    case RequiredStatus::Unreachable:
      return line + "недостижимо";
    case RequiredStatus::Unbounded:
      return line + "не ограничено";
  }
  return line;
}

}  // namespace gascalc
