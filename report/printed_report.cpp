#include "report/printed_report.h"

namespace gascalc {
namespace {

// Sections in the order the inputs come, one a group.
void AddInputs(const std::vector<ReportInput>& inputs, std::vector<PrintedSection>& sections) {
  for (const ReportInput& input : inputs) {
    if (sections.empty() || sections.back().title != input.group) {
      sections.push_back({input.group, {}, false});
    }
    sections.back().rows.push_back({input.caption, input.text, input.unit, true});
  }
}

PrintedSection Results(const std::string& title, const std::vector<ReportRow>& rows) {
  PrintedSection section{title, {}, true};
  for (const ReportRow& row : rows) {
    if (row.current) {
      // An empty field (a value never published) stays empty, as in the window.
      section.rows.push_back({row.caption, row.value, row.value.empty() ? "" : "%", true});
    } else {
      section.rows.push_back({row.caption, kNotRecalculated, "", false});
    }
  }
  return section;
}

}  // namespace

PrintedReport LayOutReport(const Report& report) {
  PrintedReport printed;
  printed.title = kReportTitle;
  printed.facts.emplace_back("Дата и время расчета", report.createdAt);
  printed.facts.emplace_back("Программа", std::string("gascalc, версия ") + GASCALC_VERSION);
  if (!report.source.empty()) printed.facts.emplace_back("Исходные данные", report.source);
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
    (input.group == kChoicesGroup ? choices : fields).push_back(input);
  }
  AddInputs(choices, printed.sections);
  AddInputs(fields, printed.sections);
  printed.sections.push_back(Results(report.relativeTitle, report.relative));
  printed.sections.push_back(Results(report.limitTitle, report.limit));
  printed.messagesTitle = "Сообщения об ошибках вычисления";
  for (const std::string& message : report.messages) printed.messages.push_back(OneLine(message));
  for (const Warning& warning : report.warnings) printed.warnings.push_back(warning.text);
  printed.signatures = {"Расчет выполнил", "Проверил"};
  return printed;
}

}  // namespace gascalc
