// The conclusion: the verdict against the permitted error, the error budget and the required
// accuracy, each checked against what a calculator of its own shows for the same inputs.
#include "report/assessment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "inputs/input_keys.h"
#include "report/calculator.h"
#include "report/printed_report.h"
#include "report/report.h"
#include "sheets/assessment_sheet.h"
#include "sheets/error_limit_sheet.h"
#include "sheets/flow_sheet.h"
#include "sheets/relative_error_sheet.h"
#include "sheets/schema_root.h"
#include "values/conversions.h"
#include "values/edit_field.h"

namespace gascalc {
namespace {

using Typed = std::vector<std::pair<std::string, std::string>>;

// Turns typed key/value pairs into input entries, each with 0 as its third member, the form that
// ApplyInputSet and Assess take.
std::vector<InputEntry> Inputs(const Typed& typed) {
  std::vector<InputEntry> inputs;
  for (const auto& [key, value] : typed) inputs.push_back({key, value, 0});
  return inputs;
}

// What a fresh calculator shows for the inputs: the two judged rows as texts, and the
// unrounded results of the formulas behind them.
struct Shown {
  std::string working;
  std::string edge;
  double workingResult = 0;
  double edgeResult = 0;
  // The reporter set in Calculated raises this on any message at all, from Start, the inputs or
  // the calculation.
  bool failed = false;
};

// Every call builds its own root, so nothing carries over between cases or between the reruns of
// the budget test. The reporter is installed before Start, so a message from any step counts as a
// failure.
Shown Calculated(const Typed& typed) {
  SchemaRoot root;
  Shown shown;
  root.SetReporter([&shown](const std::string&, const std::string&) { shown.failed = true; });
  root.Start();
  ApplyInputSet(Inputs(typed), root);
  root.Calculate();
  // The verdict checks compare the shown texts, while the budget checks need the unrounded
  // results. Both pairs are taken after Calculate and come from the same run.
  shown.working = root.relativeError().row(6).text();
  shown.edge = root.errorLimit().row(6).text();
  shown.workingResult = root.flow().calculation().combinedFormula().lastResult();
  shown.edgeResult = root.errorLimit().step(7).lastResult();
  return shown;
}

// The verdict as the description defines it, on a fresh calculator: both shown rows at most
// the limit, no formula failed.
bool Holds(const Typed& typed, double permitted) {
  // A value equal to the limit holds because the comparison is <=. A failed calculation never
  // holds, even when both texts still parse as numbers.
  const Shown shown = Calculated(typed);
  return !shown.failed && TextToReal(shown.working) <= permitted &&
         TextToReal(shown.edge) <= permitted;
}

// Takes the list by value, so the caller's list stays unchanged. The new pair goes after the
// existing entries.
Typed With(Typed typed, const std::string& key, const std::string& value) {
  typed.emplace_back(key, value);
  return typed;
}

// The defaults' own two errors serve as anchors. Limits set just around each one show the verdict
// flipping exactly at the value, with equality passing.
TEST(AssessmentVerdict, FlipsAtTheLimitAndAValueEqualToItPasses) {
  const Shown shown = Calculated({});
  const double working = TextToReal(shown.working);
  const double edge = TextToReal(shown.edge);
  // The cases need the edge to exceed the working point by more than 0.01. Otherwise "just below
  // the edge" would also fail the working point, and the expected flags would be wrong.
  ASSERT_LT(working + 0.01, edge);  // the defaults: the edge is the larger error

  struct Case {
    const char* name;
    double permitted;
    bool workingPasses;
    bool edgePasses;
  };
  const Case cases[] = {
      {"just below the edge", edge - 0.01, true, false},
      {"equal to the edge", edge, true, true},
      {"just above the edge", edge + 0.01, true, true},
      {"just below the working point", working - 0.01, false, false},
      {"equal to the working point", working, true, false},
      {"zero", 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The limit goes in as text. The margins below are compared against TextToReal of that same
    // text, so a round trip through text cannot upset the exact comparisons.
    const std::string permitted = RealToText(c.permitted);
    const Assessment assessment =
        Assess(Inputs({{"assessment.permitted_error", permitted}}), AssessmentScope::WithoutSearch);
    ASSERT_TRUE(assessment.permitted);
    EXPECT_EQ(assessment.permittedText, permitted);
    ASSERT_TRUE(assessment.working && assessment.edge);
    EXPECT_EQ(assessment.working->value, shown.working);
    EXPECT_EQ(assessment.edge->value, shown.edge);
    EXPECT_EQ(assessment.working->passes, c.workingPasses);
    EXPECT_EQ(assessment.edge->passes, c.edgePasses);
    // The margin is the limit minus the error: positive when passing, negative when exceeded. Both
    // are checked with EXPECT_EQ, not NEAR, so the assessment must compute exactly this
    // subtraction.
    EXPECT_EQ(assessment.working->margin, TextToReal(permitted) - working);
    EXPECT_EQ(assessment.edge->margin, TextToReal(permitted) - edge);
    ASSERT_TRUE(assessment.overall);
    EXPECT_EQ(*assessment.overall, c.workingPasses && c.edgePasses);
    EXPECT_EQ(assessment.OverallText(),
              c.workingPasses && c.edgePasses ? "соответствует" : "не соответствует");
    // With a valid limit and a complete calculation, the assessment adds no messages.
    EXPECT_TRUE(assessment.messages.empty());
  }
}

// Assess is called with no inputs and its default scope. Without a limit there is no verdict and
// no search, yet both budgets are still computed.
TEST(AssessmentVerdict, WithoutALimitThereIsNoVerdictButABudget) {
  const Assessment assessment = Assess({});
  EXPECT_FALSE(assessment.permitted);
  EXPECT_EQ(assessment.permittedText, "");
  EXPECT_FALSE(assessment.working);
  EXPECT_FALSE(assessment.edge);
  EXPECT_FALSE(assessment.overall);
  EXPECT_EQ(assessment.OverallText(), "не определено");
  EXPECT_TRUE(assessment.required.empty());
  // Six shares: one for each budget group plus the closing "other" share, as the budget tests
  // below confirm.
  EXPECT_EQ(assessment.workingBudget.size(), 6U);
  EXPECT_EQ(assessment.edgeBudget.size(), 6U);
  EXPECT_TRUE(assessment.messages.empty());
}

// A formula that fails leaves its row undetermined: no verdict there, no overall verdict, no
// budget and no search; the message names the formula in ordinary notation (never its "%1"
// form), its row and page as the tab names it, and what went wrong with the inputs read.
TEST(AssessmentVerdict, AFailedCalculationIsUndeterminedAndNamesTheFormula) {
  struct Case {
    const char* name;
    Typed typed;
    bool workingDetermined;
    bool edgeDetermined;
    std::string before;  // the message up to the formula
    std::string after;   // the message after it
  };
  // Each case breaks exactly one of the two errors. The other stays determined, yet the overall
  // verdict still becomes undetermined and both budgets are dropped.
  const Case cases[] = {
      // A minimum pressure of 0 divides by zero in E1: the edge only.
      {"minimum pressure 0",
       {{"conditions.pressure_min", "0"}},
       true,
       false,
       "погрешность при Tmin, Pmin не определена: не вычислена формула «δ = ",
       "» строки 1 «Составляющая относительной погрешности измерения абсолютного давления» "
       "страницы «Расчет предела погрешности»: деление на ноль; «Давление газа» → класс "
       "точности первичного преобразователя абсолютного давления = 0.25 %, верхний предел "
       "измерений абсолютного давления = 0.63 МПа; «Характеристики измеряемой среды» → "
       "Давление газа, Мин. = 0 МПа"},
      // A gas pressure of 0 divides by zero in the pressure sensor's formula: the working
      // point only.
      {"gas pressure 0",
       {{"pressure.gas_pressure", "0"}},
       false,
       true,
       "погрешность в рабочей точке не определена: не вычислена формула «δ = ",
       "» строки 1 «Составляющая относительной погрешности измерения абсолютного давления, "
       "обусловленную погрешностью первичного преобразователя давления» страницы «Расчет "
       "относительной погрешности»: деление на ноль; «Давление газа» → класс точности "
       "первичного преобразователя абсолютного давления = 0.25 %, верхний предел измерений "
       "абсолютного давления = 0.63 МПа, давление газа = 0 МПа"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A limit of 5 is added so that the verdict would otherwise be judged. The failed formula
    // alone is what leaves it undetermined.
    const Assessment assessment = Assess(Inputs(With(c.typed, "assessment.permitted_error", "5")));
    EXPECT_EQ(assessment.working.has_value(), c.workingDetermined);
    EXPECT_EQ(assessment.edge.has_value(), c.edgeDetermined);
    EXPECT_FALSE(assessment.overall);
    EXPECT_EQ(assessment.OverallText(), "не определено");
    EXPECT_TRUE(assessment.workingBudget.empty());
    EXPECT_TRUE(assessment.edgeBudget.empty());
    EXPECT_TRUE(assessment.required.empty());
    // Exactly one message for the one row that failed. The message's start and end are fixed
    // texts, and only the formula between them varies.
    ASSERT_EQ(assessment.messages.size(), 1U);
    const std::string& message = assessment.messages[0];
    EXPECT_TRUE(message.starts_with(c.before)) << message;
    EXPECT_TRUE(message.ends_with(c.after)) << message;
    // The formula between: its symbols, a square root and squares, no argument numbers.
    const std::string formula =
        message.substr(std::min(message.size(), c.before.size()),
                       message.size() - std::min(message.size(), c.before.size() + c.after.size()));
    // The formula is the text between the known start and end. If the message is shorter than
    // both, the min() calls make substr yield an empty formula, which then fails the checks below.
    // A '%' would mean an argument placeholder left in.
    EXPECT_EQ(formula.find('%'), std::string::npos) << formula;
    EXPECT_NE(formula.find("√("), std::string::npos) << formula;
    EXPECT_NE(formula.find("Pв"), std::string::npos) << formula;
  }
}

// "-1" is negative, while "-" and "1e" are no complete number. Each is written straight into the
// field, so the assessment sees the raw text rather than a parsed input set.
TEST(AssessmentVerdict, ALimitThatIsNoValueIsNamedAndJudgesNothing) {
  for (const char* text : {"-1", "-", "1e"}) {
    SCOPED_TRACE(text);
    Calculator calculator;
    SchemaRoot& root = calculator.root();
    root.assessment().permittedError().UserEdit(text, 1);
    calculator.Calculate();
    // The assessment is taken from the already calculated calculator with the whole scope. Even
    // so, the required search stays empty because there is no valid limit.
    const Assessment assessment = AssessCalculated(calculator, AssessmentScope::Whole);
    EXPECT_FALSE(assessment.permitted);
    EXPECT_FALSE(assessment.overall);
    EXPECT_TRUE(assessment.required.empty());
    ASSERT_EQ(assessment.messages.size(), 1U);
    // The message quotes the field's text as it stands after the edit, read back with text(),
    // followed by the fixed explanation.
    EXPECT_EQ(assessment.messages[0], "допускаемая погрешность «" +
                                          root.assessment().permittedError().text() +
                                          "» не является числом не меньше 0: соответствие не "
                                          "определено");
  }
}

// Finds a share by group id. A group that is missing is reported as a test failure and counts as
// 0, so the remaining expectations still run.
double ShareOf(const std::vector<BudgetShare>& budget, const std::string& group) {
  for (const BudgetShare& share : budget) {
    if (share.group == group) return share.share;
  }
  ADD_FAILURE() << "no share of " << group;
  return 0;
}

// Each share is checked against its definition. With E the error and E0 the error recomputed with
// the group's inputs at their neutral values, share = (E² − E0²) / E² × 100. For example, E = 2
// and E0 = 1.5 give (4 − 2.25) / 4 × 100 = 43.75.
TEST(AssessmentBudget, SharesWithOtherSumTo100AndFollowTheirDefinition) {
  struct Case {
    const char* name;
    Typed typed;
  };
  const Case cases[] = {
      {"defaults", {}},
      {"below the meter's lower limit", {{"flow.design_flow", "30"}}},
      {"a coarse pressure sensor",
       {{"pressure.accuracy_class", "1"}, {"pressure.gas_pressure", "0.2"}}},
      {"a cold unit", {{"conditions.ambient_lower", "-40"}, {"conditions.temperature_min", "-30"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Assessment assessment = Assess(Inputs(c.typed), AssessmentScope::WithoutSearch);
    const Shown shown = Calculated(c.typed);
    // Both budgets go through the same checks, each paired with the unrounded error its shares
    // divide.
    for (const auto& [budget, error] : {std::pair{&assessment.workingBudget, shown.workingResult},
                                        std::pair{&assessment.edgeBudget, shown.edgeResult}}) {
      ASSERT_EQ(budget->size(), 6U);
      double sum = 0;
      for (std::size_t i = 0; i < BudgetGroups().size(); ++i) {
        const BudgetGroup& group = BudgetGroups()[i];
        EXPECT_EQ((*budget)[i].group, group.id);
        EXPECT_EQ((*budget)[i].caption, group.caption);
        // The group's keys typed with their neutral values, every other input as it is.
        Typed without = c.typed;
        for (const auto& [key, value] : group.neutral) {
          without.emplace_back(std::string(key), std::string(value));
        }
        const Shown neutral = Calculated(without);
        // E0 comes from the same error as the budget under check: the working result for the
        // working budget, the edge result for the edge budget.
        const double e0 =
            budget == &assessment.workingBudget ? neutral.workingResult : neutral.edgeResult;
        EXPECT_NEAR((*budget)[i].share, (error * error - e0 * e0) / (error * error) * 100, 1e-9)
            << group.id;
        // The sum covers only the group shares; "other" sits last and is added after the loop. The
        // remainder it holds brings the total to 100.
        sum += (*budget)[i].share;
      }
      EXPECT_EQ(budget->back().group, "other");
      EXPECT_EQ(budget->back().caption, "Прочие составляющие и округление");
      EXPECT_NEAR(sum + budget->back().share, 100, 1e-9);
    }
    // Worked from the formulas: the meter error m enters both errors only as m^2 under the
    // root (through the working volume's error and through E5), so its share is m^2 / E^2.
    const double meter = c.typed.empty() || c.typed[0].second != "30" ? 1 : 2;
    EXPECT_NEAR(ShareOf(assessment.workingBudget, "meter"),
                meter * meter / (shown.workingResult * shown.workingResult) * 100, 1e-9);
    EXPECT_NEAR(ShareOf(assessment.edgeBudget, "meter"),
                meter * meter / (shown.edgeResult * shown.edgeResult) * 100, 1e-9);
  }
}

// With the sensor already typed at its neutral values, the neutral rerun gives E0 = E, so the
// share is exactly 0 by the definition.
TEST(AssessmentBudget, AGroupWithoutEffectHasShareZeroAndAZeroErrorHasNoBudget) {
  // The temperature sensor typed at its neutral values already: nothing changes without it.
  const Assessment assessment =
      Assess(Inputs({{"temperature.constant_term", "0"}, {"temperature.coefficient", "0"}}),
             AssessmentScope::WithoutSearch);
  EXPECT_EQ(ShareOf(assessment.workingBudget, "temperature_sensor"), 0);
  EXPECT_EQ(ShareOf(assessment.edgeBudget, "temperature_sensor"), 0);
  // LargestShare names the group with the largest share and gives an empty string for an empty
  // budget.
  EXPECT_EQ(LargestShare(assessment.edgeBudget), "pressure_sensor");
  EXPECT_EQ(LargestShare({}), "");
}

// Each searched answer passes on a fresh calculator and the value just above it (by the
// search's own precision, 0.1 %) fails; what is shown, rounded down, passes too.
TEST(AssessmentRequired, TheAnswerPassesAndJustAboveItFails) {
  struct Case {
    const char* name;
    Typed typed;
  };
  const Case cases[] = {
      {"limit 2.5", {{"assessment.permitted_error", "2.5"}}},
      {"limit 2.1, coarse sensor",
       {{"assessment.permitted_error", "2.1"}, {"pressure.accuracy_class", "0.15"}}},
      {"limit 4, low flow", {{"assessment.permitted_error", "4"}, {"flow.design_flow", "30"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The limit is read from the first typed pair, so every case lists the permitted error first.
    const double permitted = TextToReal(c.typed[0].second);
    const Assessment assessment = Assess(Inputs(c.typed));
    // There is one required entry per accuracy input, in the order of AccuracyInputs, whatever
    // each search found.
    ASSERT_EQ(assessment.required.size(), AccuracyInputs().size());
    int found = 0;
    for (std::size_t i = 0; i < AccuracyInputs().size(); ++i) {
      const RequiredAccuracy& required = assessment.required[i];
      SCOPED_TRACE(required.key);
      EXPECT_EQ(required.key, AccuracyInputs()[i].key);
      // A separate root with the same inputs supplies the field text that the search reports as
      // current. Trailing blanks are stripped before comparing.
      SchemaRoot typed;
      typed.Start();
      ApplyInputSet(Inputs(c.typed), typed);
      std::string current = FindFieldKey(required.key)->field(typed).text();
      while (!current.empty() && current.back() == ' ') current.pop_back();
      EXPECT_EQ(required.current, current);
      // For a status other than Ok, only the two bounds are tested: Unbounded exactly when 100
      // passes, and Unreachable exactly when 0 already fails.
      if (required.status != RequiredStatus::Ok) {
        // Nothing below 100 fails, or 0 fails already.
        EXPECT_EQ(required.status == RequiredStatus::Unbounded,
                  Holds(With(c.typed, required.key, "100"), permitted));
        EXPECT_EQ(required.status == RequiredStatus::Unreachable,
                  !Holds(With(c.typed, required.key, "0"), permitted));
        continue;
      }
      // Counts the inputs that have an answer; each case must yield at least one.
      ++found;
      EXPECT_TRUE(Holds(With(c.typed, required.key, RealToText(required.largest)), permitted));
      // Multiplying by 1.001 steps just past the search's 0.1 % precision. The 1e-12 keeps that
      // step above the answer when the answer is 0.
      EXPECT_FALSE(Holds(With(c.typed, required.key, RealToText(required.largest * 1.001 + 1e-12)),
                         permitted));
      // ShownLargest rounds down, so the shown value stays at or below the answer and within 1 %
      // of it. For example, 0.4718017578125 shows as 0.471, and that value still passes.
      const std::string shownLargest = ShownLargest(required.largest);
      EXPECT_LE(TextToReal(shownLargest), required.largest);
      EXPECT_GT(TextToReal(shownLargest), required.largest * 0.99);
      EXPECT_TRUE(Holds(With(c.typed, required.key, shownLargest), permitted));
      // The line reads "caption: сейчас <current>, достаточно до <shown largest>".
      EXPECT_EQ(RequiredLine(required), std::string(AccuracyInputs()[i].caption) + ": сейчас " +
                                            required.current + ", достаточно до " + shownLargest);
    }
    EXPECT_GT(found, 0);
  }
}

TEST(AssessmentRequired, UnreachableAndUnboundedLimits) {
  struct Case {
    const char* permitted;
    RequiredStatus status;
    const char* words;
  };
  // Both errors hold the constant 0.11 under their roots: no accuracy reaches 0.1. With a
  // limit of 1000 even 100 of any input passes.
  const Case cases[] = {{"0.1", RequiredStatus::Unreachable, "недостижимо"},
                        {"1000", RequiredStatus::Unbounded, "не ограничено"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.permitted);
    const Typed typed = {{"assessment.permitted_error", c.permitted}};
    const Assessment assessment = Assess(Inputs(typed));
    ASSERT_EQ(assessment.required.size(), AccuracyInputs().size());
    for (const RequiredAccuracy& required : assessment.required) {
      SCOPED_TRACE(required.key);
      EXPECT_EQ(required.status, c.status);
      // Takes the text after the line's last ", ", where an Ok line would carry its number.
      EXPECT_EQ(RequiredLine(required).substr(RequiredLine(required).rfind(", ") + 2), c.words);
      // Both bounds are confirmed on a fresh calculator: at 0.1 even 0 fails, and at 1000 even 100
      // passes.
      const bool holdsAtZero = Holds(With(typed, required.key, "0"), TextToReal(c.permitted));
      EXPECT_EQ(holdsAtZero, c.status != RequiredStatus::Unreachable);
      const bool holdsAt100 = Holds(With(typed, required.key, "100"), TextToReal(c.permitted));
      EXPECT_EQ(holdsAt100, c.status == RequiredStatus::Unbounded);
    }
  }
}

// A limit of 2.5 on the defaults passes at both points. The JSON gives the value as text and the
// margin as a number, and gives a largest only for entries whose status is "ok".
TEST(AssessmentJson, CarriesVerdictBudgetAndRequiredAsNumbers) {
  SchemaRoot root;
  root.Start();
  ApplyInputSet(Inputs({{"assessment.permitted_error", "2.5"}}), root);
  root.Calculate();
  const Report report = CollectReport("set", root, {});
  const nlohmann::json json = nlohmann::json::parse(RenderJson(report));
  const nlohmann::json& assessment = json.at("assessment");
  EXPECT_EQ(assessment.at("permitted"), "2.5");
  const nlohmann::json& working = assessment.at("verdict").at("working");
  EXPECT_EQ(working.at("value"), root.relativeError().row(6).text());
  EXPECT_EQ(working.at("passes"), true);
  // The margin is recomputed from the value text exactly as the JSON holds it, and must match
  // exactly.
  EXPECT_EQ(working.at("margin").get<double>(),
            2.5 - TextToReal(working.at("value").get<std::string>()));
  EXPECT_TRUE(assessment.at("verdict").at("edge").at("margin").is_number());
  EXPECT_EQ(assessment.at("verdict").at("overall"), true);
  for (const char* error : {"working", "edge"}) {
    const nlohmann::json& budget = assessment.at("budget").at(error);
    ASSERT_EQ(budget.size(), 6U);
    double sum = 0;
    for (const nlohmann::json& share : budget) {
      EXPECT_TRUE(share.at("share").is_number_float());
      EXPECT_TRUE(share.at("caption").is_string());
      sum += share.at("share").get<double>();
    }
    EXPECT_NEAR(sum, 100, 1e-9);
  }
  const nlohmann::json& required = assessment.at("required");
  ASSERT_EQ(required.size(), 8U);
  for (const nlohmann::json& entry : required) {
    EXPECT_EQ(entry.at("largest").is_number(), entry.at("status") == "ok") << entry;
  }
  EXPECT_EQ(required[0].at("key"), "pressure.accuracy_class");
  EXPECT_EQ(required[0].at("current"), "0.25");
  EXPECT_TRUE(assessment.at("messages").empty());
  // The inputs echo the limit in its typed text form.
  EXPECT_EQ(json.at("inputs").at("assessment.permitted_error"), "2.5");

  // Without a limit: null verdicts, no search.
  SchemaRoot plain;
  plain.Start();
  plain.Calculate();
  const nlohmann::json none =
      nlohmann::json::parse(RenderJson(CollectReport("set", plain, {}))).at("assessment");
  EXPECT_TRUE(none.at("permitted").is_null());
  EXPECT_TRUE(none.at("verdict").at("working").is_null());
  EXPECT_TRUE(none.at("verdict").at("edge").is_null());
  EXPECT_TRUE(none.at("verdict").at("overall").is_null());
  EXPECT_TRUE(none.at("required").empty());
  EXPECT_EQ(none.at("budget").at("edge").size(), 6U);
}

// A limit of 1 fails the defaults at both points. The text checks also fix the order: the error
// limit page comes before the conclusion.
TEST(AssessmentReport, TextAndPrintedSectionFollowTheResultPages) {
  SchemaRoot root;
  root.Start();
  ApplyInputSet(Inputs({{"assessment.permitted_error", "1"}}), root);
  root.Calculate();
  const Report report = CollectReport("set", root, {});
  const std::string text = RenderText(report);
  const std::size_t limitPage = text.find("\nПредел погрешности\n");
  const std::size_t conclusion = text.find("\nЗаключение\n");
  ASSERT_NE(limitPage, std::string::npos);
  ASSERT_NE(conclusion, std::string::npos);
  EXPECT_LT(limitPage, conclusion);
  // Searching from the conclusion's position means these lines count only when they follow its
  // heading.
  EXPECT_NE(text.find("  Итог: не соответствует\n", conclusion), std::string::npos);
  EXPECT_NE(text.find("  при Tmin, Pmin: " + root.errorLimit().row(6).text() +
                          " %: не соответствует, превышение ",
                      conclusion),
            std::string::npos);
  EXPECT_NE(text.find("    класс точности датчика давления: сейчас 0.25, ", conclusion),
            std::string::npos);

  const PrintedReport printed = LayOutReport(report);
  EXPECT_EQ(printed.conclusion.title, "Заключение");
  // Four conclusion rows: the first holds the limit as typed and the last holds the overall
  // verdict.
  ASSERT_EQ(printed.conclusion.rows.size(), 4U);
  EXPECT_EQ(printed.conclusion.rows[0].value, "1");
  EXPECT_EQ(printed.conclusion.rows[3].value, "не соответствует");
  ASSERT_EQ(printed.conclusion.budget.size(), 6U);
  EXPECT_EQ(printed.conclusion.required.size(), 8U);
  // The permitted error stands in the conclusion, not among the input pages.
  for (const PrintedSection& section : printed.sections) {
    EXPECT_NE(section.title, "Заключение");
  }
  // The HTML form draws each budget share as a bar whose width is set inline.
  const std::string html = RenderHtml(report);
  EXPECT_NE(html.find("<h2>Заключение</h2>"), std::string::npos);
  EXPECT_NE(html.find("<span class=\"bar\" style=\"width: "), std::string::npos);
}

// The report's closing sentence names the limit, where it is exceeded, and the answer; the
// printed and HTML forms write it with the decimal comma.
TEST(AssessmentVerdictSentence, SaysWhatWasJudgedAndWhereItFails) {
  // The shared opening of every judged sentence. A failed calculation uses its own wording and
  // does not start with this.
  const std::string subject =
      "Относительная погрешность измерения объема газа, приведенного к стандартным условиям, ";
  const struct {
    std::vector<InputEntry> inputs;
    std::string sentence;
  } cases[] = {
      {{}, "Допускаемая погрешность не задана: заключение о соответствии не запрашивалось."},
      {{{"assessment.permitted_error", "2.5", 0}},
       subject + "не превышает допускаемую 2.5 % ни в рабочей точке (1.52 %), ни при Tmin, Pmin "
                 "(2.02 %): узел учета соответствует."},
      {{{"assessment.permitted_error", "1.6", 0}},
       subject + "превышает допускаемую 1.6 % при Tmin, Pmin (2.02 %): узел учета не "
                 "соответствует."},
      {{{"assessment.permitted_error", "1", 0}},
       subject + "превышает допускаемую 1 % в рабочей точке (1.52 %) и при Tmin, Pmin (2.02 %): "
                 "узел учета не соответствует."},
      {{{"assessment.permitted_error", "5", 0}, {"conditions.pressure_min", "0", 0}},
       "Соответствие погрешности измерения объема газа, приведенного к стандартным условиям, "
       "пределу 5 % не определено: расчет не выполнен полностью."},
  };
  // VerdictSentence itself writes decimal points, as these expected texts show. The printed layout
  // below switches them to commas.
  for (const auto& c : cases) {
    const Assessment assessment = Assess(c.inputs, AssessmentScope::WithoutSearch);
    EXPECT_EQ(VerdictSentence(assessment), c.sentence);
  }
  Report report;
  // Only the assessment is set on an otherwise empty Report, and Assess is called with its default
  // scope.
  report.assessment = Assess({{"assessment.permitted_error", "2.5", 0}});
  EXPECT_NE(LayOutReport(report).conclusion.sentence.find("допускаемую 2,5 % ни в рабочей точке "
                                                          "(1,52 %)"),
            std::string::npos);
  EXPECT_NE(RenderHtml(report).find("<p class=\"verdict\">" + subject + "не превышает"),
            std::string::npos);
}

// Rounding is always down, never to the nearest: 99.99 gives 99.9, not 100. Zero and 100 stay as
// they are.
TEST(AssessmentShownLargest, RoundsDownToThreeSignificantDigits) {
  const std::pair<double, const char*> cases[] = {
      {0.4718017578125, "0.471"}, {12.3456, "12.3"}, {99.99, "99.9"},
      {0.000123456, "0.000123"},  {0, "0"},          {100, "100"},
  };
  for (const auto& [value, shown] : cases) EXPECT_EQ(ShownLargest(value), shown) << value;
}

// Twelve significant digits survive. 123456789012345 prints as 123456789012000, while
// 999999999999999 rounds up to 1e15 and is written with an exponent, as are the larger values.
// Small differences such as 1.6 − 1.52 print as their short decimal, 0.08.
TEST(AssessmentMarginText, DropsTheBinaryNoiseOfADifference) {
  const std::pair<double, const char*> cases[] = {
      {2.01 - 2.02, "-0.01"},
      {2.5 - 2.02, "0.48"},
      {0.0, "0"},
      {1.6 - 1.52, "0.08"},
      {1000 - 0.86, "999.14"},
      {-(1e-14), "-0.00000000000001"},
      // A permitted error typed as "1e308" leaves no 309-digit margin.
      {1e308 - 1.52, "1e308"},
      {1e20 + 123456, "1e20"},
      {-2.5e16, "-2.5e16"},
      {1.23456789012345e17, "1.23456789012e17"},
      {999999999999999.0, "1e15"},
      {123456789012345.0, "123456789012000"},
  };
  for (const auto& [value, shown] : cases) EXPECT_EQ(MarginText(value), shown) << value;
}

}  // namespace
}  // namespace gascalc

namespace gascalc {
namespace {

// Whatever a field holds when "Расчет" is pressed (a text that is no complete number
// included: the relative error page then calculates with 0, the error limit page with the
// field's last complete value), the verdict judges exactly the rows the result pages show, its
// budget starts from that state, and the report agrees with itself.
TEST(AssessmentOfTheShownState, JudgesTheRowsThePagesShow) {
  // Each case first types a complete number, then overwrites it with an incomplete text or the
  // same text. Assessing the shown root must still judge the texts its pages display.
  struct Case {
    const char* key;
    const char* before;  // typed first, as a complete number
    const char* typed;   // then typed over the whole text
  };
  const Case cases[] = {
      {"pressure.accuracy_class", "0.5", "-"},
      {"pressure.accuracy_class", "0.5", "1e"},
      {"pressure.accuracy_class", "0.5", "."},
      {"pressure.accuracy_class", "0.5", "0.5"},
      {"flow.meter_error", "3", "-"},
      {"temperature.constant_term", "0.6", "1e"},
      {"conditions.pressure_min", "0.3", "-"},
      {"conditions.temperature_min", "-30", "-"},
      {"flow.corrector_reduced_error", "0.2", "."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + c.before + " then " + c.typed);
    SchemaRoot shown;  // as the window holds it
    std::vector<std::string> messages;
    shown.SetReporter(
        [&messages](const std::string&, const std::string& text) { messages.push_back(text); });
    shown.Start();
    EditField& field = FindFieldKey(c.key)->field(shown);
    field.UserEdit(c.before, static_cast<int>(std::string_view(c.before).size()));
    field.UserEdit(c.typed, static_cast<int>(std::string_view(c.typed).size()));
    // The field keeps the incomplete text exactly as typed; the check guards the cases below
    // against edits being rejected.
    ASSERT_EQ(field.text(), c.typed);
    // A limit of 3 ensures that both points get a verdict.
    shown.assessment().permittedError().UserEdit("3", 1);
    shown.Calculate();
    // messages.front() is streamed only when the assertion fails, so it is read only when the
    // vector has an entry.
    ASSERT_TRUE(messages.empty()) << messages.front();

    Calculator calculator;
    // AssessShown reads the shown root and does its reruns on the separate Calculator.
    const Assessment assessment = AssessShown(shown, calculator);
    ASSERT_TRUE(assessment.working && assessment.edge);
    EXPECT_EQ(assessment.working->value, shown.relativeError().row(6).text());
    EXPECT_EQ(assessment.edge->value, shown.errorLimit().row(6).text());
    ASSERT_EQ(assessment.edgeBudget.size(), BudgetGroups().size() + 1);
    // Each share from the error the page computed: the shares of a budget add up to 100.
    double sum = 0;
    for (const BudgetShare& share : assessment.edgeBudget) sum += share.share;
    EXPECT_NEAR(sum, 100, 1e-9);
    // The search starts from the field as it stands.
    for (const RequiredAccuracy& required : assessment.required) {
      // The current value is the field's text trimmed, including an incomplete text such as "-".
      EXPECT_EQ(required.current, Trimmed(FindFieldKey(required.key)->field(shown).text()));
    }

    // The report is built from the same root and its messages. Its relative and limit rows at
    // index 5 must carry the texts the assessment judged.
    const Report report = CollectReport("set", shown, messages);
    ASSERT_TRUE(report.assessment.working && report.assessment.edge);
    EXPECT_EQ(report.assessment.working->value, report.relative.at(5).value);
    EXPECT_EQ(report.assessment.edge->value, report.limit.at(5).value);
    EXPECT_EQ(report.assessment.OverallText(), assessment.OverallText());
  }
}

// The batch's budget of the edge, computed on the part of the sequence behind the error limit
// page, equals the one the whole sequence gives.
TEST(AssessmentOfTheShownState, TheEdgeBudgetOfABatchRowEqualsTheWholeOnes) {
  const Typed cases[] = {
      {},
      {{"conditions.ambient_lower", "-40"}, {"pressure.accuracy_class", "1"}},
      {{"flow.design_flow", "5"}, {"conditions.flow_min", "2"}},
      {{"temperature.gas_temperature", "-30"}, {"conditions.temperature_min", "-35"}},
      {{"flow.corrector_reduced_error", "0.5"}, {"conditions.pressure_min", "0.05"}},
  };
  for (const Typed& typed : cases) {
    SCOPED_TRACE(::testing::PrintToString(typed));
    const Assessment whole = Assess(Inputs(typed), AssessmentScope::WithoutSearch);
    // This scope computes only the edge budget, yet its shares must equal the whole sequence's
    // shares exactly, with EXPECT_EQ rather than NEAR. It also leaves the working budget empty.
    const Assessment batch = Assess(Inputs(typed), AssessmentScope::VerdictAndEdgeBudget);
    ASSERT_EQ(batch.edgeBudget.size(), whole.edgeBudget.size());
    for (std::size_t i = 0; i < whole.edgeBudget.size(); ++i) {
      EXPECT_EQ(batch.edgeBudget[i].group, whole.edgeBudget[i].group);
      EXPECT_EQ(batch.edgeBudget[i].share, whole.edgeBudget[i].share);
    }
    EXPECT_TRUE(batch.workingBudget.empty());
  }
}

}  // namespace
}  // namespace gascalc
