#include "report/printed_report.h"

#include <algorithm>

#include "sheets/assessment_sheet.h"
#include "values/message_text.h"

namespace gascalc {
namespace {

// Sections in the order the inputs come, one a group.
void AddInputs(const std::vector<ReportInput>& inputs, std::vector<PrintedSection>& sections) {
  for (const ReportInput& input : inputs) {
    if (sections.empty() || sections.back().title != input.group) {
      sections.push_back({input.group, {}, false});
    }
    // A long value is cut as messages cut it: a row stays a few lines high.
    sections.back().rows.push_back({input.caption, Printable(input.text), input.unit, true});
  }
}

PrintedSection Results(const std::string& title, const std::vector<ReportRow>& rows) {
  PrintedSection section{title, {}, true};
  for (const ReportRow& row : rows) {
    if (row.current) {
      // An empty field (a value never published) stays empty, as in the window.
      section.rows.push_back(
          {row.caption, Printable(row.value), row.value.empty() ? "" : "%", true});
    } else {
      section.rows.push_back({row.caption, kNotRecalculated, "", false});
    }
  }
  return section;
}

PrintedConclusion Conclusion(const Assessment& assessment) {
  PrintedConclusion conclusion;
  conclusion.title = kAssessmentTitle;
  conclusion.rows.push_back({kPermittedErrorCaption,
                             assessment.permittedText.empty() ? kNoLimit : assessment.permittedText,
                             assessment.permittedText.empty() ? "" : "%", true});
  conclusion.rows.push_back(
      {std::string("Погрешность ") + kWorkingLabel, VerdictText(assessment.working), "", true});
  conclusion.rows.push_back(
      {std::string("Погрешность ") + kEdgeLabel, VerdictText(assessment.edge), "", true});
  conclusion.rows.push_back({kOverallLabel, assessment.OverallText(), "", true});
  conclusion.budgetTitle = kBudgetTitle;
  conclusion.workingColumn = kWorkingLabel;
  conclusion.edgeColumn = kEdgeLabel;
  const auto shareOf = [](const std::vector<BudgetShare>& budget,
                          std::size_t i) -> std::optional<double> {
    if (i >= budget.size()) return std::nullopt;
    return budget[i].share;
  };
  const std::size_t rows = std::max(assessment.workingBudget.size(), assessment.edgeBudget.size());
  for (std::size_t i = 0; i < rows; ++i) {
    const auto& named =
        i < assessment.workingBudget.size() ? assessment.workingBudget : assessment.edgeBudget;
    conclusion.budget.push_back({named[i].caption, shareOf(assessment.workingBudget, i),
                                 shareOf(assessment.edgeBudget, i)});
  }
  conclusion.requiredTitle = kRequiredTitle;
  for (const RequiredAccuracy& required : assessment.required) {
    conclusion.required.push_back(RequiredLine(required));
  }
  conclusion.notes = assessment.messages;
  return conclusion;
}

}  // namespace

PrintedReport LayOutReport(const Report& report) {
  PrintedReport printed;
  printed.title = kReportTitle;
  printed.facts.emplace_back("Дата и время расчета", report.createdAt);
  printed.facts.emplace_back("Программа", std::string("gascalc, версия ") + GASCALC_VERSION);
  if (!report.source.empty()) {
    printed.facts.emplace_back("Исходные данные", Printable(report.source, std::string::npos));
  }
  if (report.incomplete()) {
    printed.incompleteMark =
        "Результаты неполные: при расчете произошла ошибка вычисления. Строки, которые этот "
        "расчет не записал, отмечены «" +
        std::string(kNotRecalculated) + "».";
  }
  // The choices first, as at the top of the window, then the pages from left to right.
  std::vector<ReportInput> choices;
  std::vector<ReportInput> fields;
  for (const ReportInput& input : report.inputs) {
    // The permitted error stands in the conclusion, with the verdict it drives.
    if (input.group == kAssessmentTitle) continue;
    (input.group == kChoicesGroup ? choices : fields).push_back(input);
  }
  AddInputs(choices, printed.sections);
  AddInputs(fields, printed.sections);
  printed.sections.push_back(Results(report.relativeTitle, report.relative));
  printed.sections.push_back(Results(report.limitTitle, report.limit));
  printed.conclusion = Conclusion(report.assessment);
  printed.messagesTitle = "Сообщения об ошибках вычисления";
  for (const std::string& message : report.messages) printed.messages.push_back(OneLine(message));
  for (const Warning& warning : report.warnings) printed.warnings.push_back(warning.text);
  printed.signatures = {"Расчет выполнил", "Проверил"};
  return printed;
}

}  // namespace gascalc
