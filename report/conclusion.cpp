/*
 * Turns an assessment into the conclusion's text: four rows (the permitted error, the working and
 * edge verdicts, the overall answer), the closing sentence, the budget's shares paired by index,
 * the required-accuracy lines and the notes. In document form, the texts that carry numbers pass
 * through DecimalComma; the overall row's text and the budget captions are kept as given.
 */
#include "report/conclusion.h"

#include <algorithm>

#include "report/printed_report.h"
#include "sheets/assessment_sheet.h"

namespace gascalc {

Conclusion Conclude(const Assessment& assessment, NumberForm form) {
  // Window form returns the text unchanged; only Document form rewrites it with decimal commas.
  const auto written = [form](std::string text) {
    return form == NumberForm::Document ? DecimalComma(std::move(text)) : text;
  };
  // An absent verdict entry gives no answer, so its row reads as not determined instead of passing
  // or failing.
  const auto answer = [](const std::optional<VerdictEntry>& entry) -> std::optional<bool> {
    if (!entry) return std::nullopt;
    return entry->passes;
  };
  Conclusion conclusion;
  conclusion.title = kAssessmentTitle;
  // An empty permitted text means no limit was entered: the row then shows kNoLimit and drops the
  // "%" unit.
  const bool limited = !assessment.permittedText.empty();
  conclusion.rows.push_back({kPermittedErrorCaption,
                             limited ? written(assessment.permittedText) : std::string(kNoLimit),
                             limited ? "%" : "", std::nullopt, true, false});
  conclusion.rows.push_back({std::string("Погрешность ") + kWorkingLabel,
                             written(VerdictText(assessment.working)), "",
                             answer(assessment.working), false, false});
  conclusion.rows.push_back({std::string("Погрешность ") + kEdgeLabel,
                             written(VerdictText(assessment.edge)), "", answer(assessment.edge),
                             false, false});
  conclusion.rows.push_back(
      {kOverallLabel, assessment.OverallText(), "", assessment.overall, false, true});
  conclusion.sentence = written(VerdictSentence(assessment));
  conclusion.budgetTitle = kBudgetTitle;
  conclusion.workingColumn = kWorkingLabel;
  conclusion.edgeColumn = kEdgeLabel;
  const auto shareOf = [](const std::vector<BudgetShare>& budget,
                          std::size_t i) -> std::optional<double> {
    if (i >= budget.size()) return std::nullopt;
    return budget[i].share;
  };
  // The two budgets can differ in length. For example, three working shares and two edge shares
  // give three rows: the third has no edge share and takes its caption from the working budget.
  const std::size_t rows = std::max(assessment.workingBudget.size(), assessment.edgeBudget.size());
  for (std::size_t i = 0; i < rows; ++i) {
    const auto& named =
        i < assessment.workingBudget.size() ? assessment.workingBudget : assessment.edgeBudget;
    conclusion.budget.push_back({named[i].caption, shareOf(assessment.workingBudget, i),
                                 shareOf(assessment.edgeBudget, i)});
  }
  conclusion.requiredTitle = kRequiredTitle;
  for (const RequiredAccuracy& required : assessment.required) {
    conclusion.required.push_back(written(RequiredLine(required)));
  }
  for (const std::string& note : assessment.messages) conclusion.notes.push_back(written(note));
  return conclusion;
}

}  // namespace gascalc
