// The conclusion of a calculation: does the unit meet its permitted error (the verdict), what
// each group of instruments contributes to the error (the budget), and how accurate each
// instrument would have to be (the required accuracy). Everything is derived by typing values
// into a headless calculator holding the inputs and running Calculate, as the user would; no
// formula of the method is repeated here.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "inputs/input_set.h"

namespace gascalc {

class Calculator;
class SchemaRoot;

inline constexpr const char* kPasses = "соответствует";
inline constexpr const char* kFails = "не соответствует";
inline constexpr const char* kUndetermined = "не определено";

// One error judged against the limit: the standard volume at the working point (row 6 of the
// relative error page) or at the edge of the operating range (row 6 of the error limit page).
struct VerdictEntry {
  std::string caption;  // the row's caption
  std::string value;    // as the row shows it
  bool passes = false;  // the shown value is at most the limit
  double margin = 0;    // the limit less the shown value, in percentage points
};

// A group's share of an error, in per cent of its square.
struct BudgetShare {
  std::string group;  // "meter", ... "other"
  std::string caption;
  double share = 0;
};

enum class RequiredStatus { Ok, Unreachable, Unbounded };
std::string_view StatusName(RequiredStatus status);  // "ok", "unreachable", "unbounded"

// The largest value of one accuracy input at which the overall verdict still holds.
struct RequiredAccuracy {
  std::string key;
  std::string caption;
  std::string current;  // the field's text
  RequiredStatus status = RequiredStatus::Ok;
  double largest = 0;  // the answer, when the status is Ok
};

struct Assessment {
  std::string permittedText;            // the field's text, trimmed ("" when empty)
  std::optional<double> permitted;      // a number >= 0, or none (empty or not a value)
  std::optional<VerdictEntry> working;  // none without a limit or when the row is not current
  std::optional<VerdictEntry> edge;
  std::optional<bool> overall;             // none without a limit or when the calculation failed
  std::vector<BudgetShare> workingBudget;  // empty when the error is 0 or failed
  std::vector<BudgetShare> edgeBudget;
  std::vector<RequiredAccuracy> required;  // empty without a verdict to keep
  std::vector<std::string> messages;       // why something is not determined, one line each
  // A formula failed in the calculation at the inputs: no budget and no search were made.
  bool failed = false;

  // "соответствует", "не соответствует" or "не определено" (also without a limit).
  std::string OverallText() const;
};

// The budget's groups: id, caption, and the keys typed with their neutral values.
struct BudgetGroup {
  std::string_view id;
  std::string_view caption;
  std::vector<std::pair<std::string_view, std::string_view>> neutral;
};
const std::vector<BudgetGroup>& BudgetGroups();
inline constexpr const char* kOtherGroup = "other";
inline constexpr const char* kOtherCaption = "Прочие составляющие и округление";

// The accuracy inputs whose required value is searched, with their captions.
struct AccuracyInput {
  std::string_view key;
  std::string_view caption;
};
const std::vector<AccuracyInput>& AccuracyInputs();

enum class AssessmentScope {
  Whole,                 // verdict, budget and required accuracy: the conclusion page
  WithoutSearch,         // verdict and both budgets: a comparison column
  VerdictAndEdgeBudget,  // verdict and the edge's budget: what a batch row writes
};

// The calculation of `inputs` (checked entries, as ApplyInputSet takes them) assessed on a
// calculator of its own.
Assessment Assess(const std::vector<InputEntry>& inputs,
                  AssessmentScope scope = AssessmentScope::Whole);

// Assesses what `calculator` holds: the state of a calculation (just calculated, or a
// snapshot of one restored), with its failures. The verdict judges the rows as they show; the
// budget and the search start from a snapshot of that state, and the calculator is left
// holding it again.
Assessment AssessCalculated(Calculator& calculator, AssessmentScope scope);

// The same for the pages of `shown` (the window's root) as its last Calculate left them,
// assessed on `calculator`, which takes a snapshot of them: whatever a field holds (a text
// that is not a complete number included), the verdict judges the values the pages show.
Assessment AssessShown(SchemaRoot& shown, Calculator& calculator,
                       AssessmentScope scope = AssessmentScope::Whole);

// The permitted error as the conclusion page's field holds it: its text trimmed, its value
// when it is a number >= 0, and whether a text is there that is not one.
struct PermittedError {
  std::string text;
  std::optional<double> value;
  bool notAValue = false;
};
PermittedError ReadPermittedError(SchemaRoot& root);

// The pass test: a shown value equal to the limit passes.
bool WithinPermitted(std::string_view shown, double permitted);

// The largest share of an error's budget: its group id, or "" without a budget.
std::string LargestShare(const std::vector<BudgetShare>& budget);

// How the page, the reports and the printed report name the two judged errors.
inline constexpr const char* kWorkingLabel = "в рабочей точке";
inline constexpr const char* kEdgeLabel = "при Tmin, Pmin";
inline constexpr const char* kOverallLabel = "Итог";
inline constexpr const char* kBudgetTitle = "Доли составляющих в погрешности, %";
inline constexpr const char* kRequiredTitle =
    "Требуемая точность (каждая величина отдельно, остальные как есть)";
inline constexpr const char* kNoLimit = "не задана";

// A margin for the eye and for a table: to twelve significant digits ("-0.01").
std::string MarginText(double margin);
// "1.25 %: соответствует, запас 0.25", "2.02 %: не соответствует, превышение 0.02", or
// "не определено".
std::string VerdictText(const std::optional<VerdictEntry>& entry);

// The verdict as the closing sentence of a report: what was judged against which limit and the
// answer, or that no verdict was asked for (no permitted error) or could be given.
std::string VerdictSentence(const Assessment& assessment);

// A value for the eye: `largest` to three significant digits, rounded down, so that what is
// shown still passes.
std::string ShownLargest(double largest);
// "класс точности датчика давления: сейчас 0.25, достаточно до 0.471".
std::string RequiredLine(const RequiredAccuracy& required);

}  // namespace gascalc
