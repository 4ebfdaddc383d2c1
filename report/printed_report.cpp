/*
 * Turns a Report into a PrintedReport, the section-by-section content the printed page and the
 * HTML page both render, with numbers converted to decimal commas on the way. LayOutReport drives
 * it: it fills the title facts, splits the inputs into choices and page fields for AddInputs, adds
 * both result pages through Results and Working, and takes the conclusion, gas layout, messages
 * and warnings from the report, which is only read.
 */
#include "report/printed_report.h"

#include <algorithm>

#include "sheets/assessment_sheet.h"
#include "values/message_text.h"

namespace gascalc {
namespace {

// Sections in the order the inputs come, one a group.
void AddInputs(const std::vector<ReportInput>& inputs, std::vector<PrintedSection>& sections) {
  for (const ReportInput& input : inputs) {
    // A section starts whenever the group differs from the last section's title, so inputs of one
    // group must come together; a group met again later opens a second section with the same
    // title.
    if (sections.empty() || sections.back().title != input.group) {
      sections.push_back({input.group, {}, false});
    }
    // A long value is cut as messages cut it: a row stays a few lines high.
    sections.back().rows.push_back(
        {input.caption, DecimalComma(Printable(input.text)), input.unit, true});
  }
}

PrintedSection Results(const std::string& title, const std::vector<ReportRow>& rows) {
  PrintedSection section{title, {}, true};
  for (const ReportRow& row : rows) {
    if (row.current) {
      // An empty field (a value never published) stays empty, as in the window.
      section.rows.push_back(
          {row.caption, DecimalComma(Printable(row.value)), row.value.empty() ? "" : "%", true});
    } else {
      // A stale row prints kNotRecalculated instead of its older value, with no unit, and is
      // flagged not current so a renderer can style it apart.
      section.rows.push_back({row.caption, kNotRecalculated, "", false});
    }
  }
  return section;
}

PrintedGas Gas(const GasProperties& gas) {
  const GasLayout layout = LayOutGas(gas);
  PrintedGas printed;
  // An empty facts list leaves the title and every list of the returned PrintedGas empty.
  if (layout.facts.empty()) return printed;  // no section
  printed.title = kGasPropertiesTitle;
  for (const auto& [label, text] : layout.facts) {
    printed.facts.push_back({label, DecimalComma(text), "", true});
  }
  // Takes the table by value and returns the converted copy, leaving the layout's rows as they
  // were.
  const auto commas = [](std::vector<std::vector<std::string>> rows) {
    for (auto& row : rows) {
      for (std::string& cell : row) cell = DecimalComma(cell);
    }
    return rows;
  };
  printed.points = commas(layout.points);
  printed.flows = commas(layout.flows);
  for (const std::string& note : layout.notes) printed.notes.push_back(DecimalComma(note));
  return printed;
}

PrintedWorking Working(const std::string& title, const std::vector<ReportRow>& rows) {
  PrintedWorking working{title, {}};
  int number = 0;
  for (const ReportRow& row : rows) {
    // Numbers start at 1 on each page; RenderHtml strips the leading "N. " again because its list
    // numbers itself.
    working.lines.push_back(std::to_string(++number) + ". " + DecimalComma(WorkingLine(row)));
  }
  return working;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

std::string DecimalComma(std::string text) {
  // Only a point with a digit on each side becomes a comma: "1.25" gives "1,25", while "5." and
  // ".5" stay, since the loop starts at 1 and stops before the last character so both neighbours
  // exist.
  for (std::size_t at = 1; at + 1 < text.size(); ++at) {
    if (text[at] == '.' && IsDigit(text[at - 1]) && IsDigit(text[at + 1])) text[at] = ',';
  }
  return text;
}

std::string DocumentDate(const std::string& createdAt) {
  // YYYY-MM-DD HH:MM
  if (createdAt.size() != 16 || createdAt[4] != '-' || createdAt[7] != '-') return createdAt;
  // Accepts only the 16-character form Now writes: the day (characters 8–9), month (5–6) and year
  // (0–3) are reordered with points and the " HH:MM" tail is kept; anything else comes back
  // unchanged.
  return createdAt.substr(8, 2) + "." + createdAt.substr(5, 2) + "." + createdAt.substr(0, 4) +
         createdAt.substr(10);
}

std::string FileNameOnly(const std::string& path) {
  // Both slash kinds count as separators; a path with neither is returned whole.
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

PrintedReport LayOutReport(const Report& report) {
  PrintedReport printed;
  printed.title = kReportTitle;
  printed.date = DocumentDate(report.createdAt);
  if (!report.object.empty())
    printed.facts.emplace_back("Объект", Printable(report.object, std::string::npos));
  if (!report.unit.empty())
    printed.facts.emplace_back("Узел учета", Printable(report.unit, std::string::npos));
  printed.facts.emplace_back("Методика", kMethodDocument);
  printed.facts.emplace_back("Дата и время расчета", printed.date);
  printed.facts.emplace_back("Программа", std::string("gascalc, версия ") + GASCALC_VERSION);
  if (!report.source.empty()) {
    printed.facts.emplace_back("Исходные данные",
                               Printable(FileNameOnly(report.source), std::string::npos));
  }
  // incomplete() depends only on there being failure messages, not on the rows themselves.
  if (report.incomplete()) {
    printed.incompleteMark =
        "Результаты неполные: при расчете произошла ошибка вычисления. Строки, которые этот "
        "расчет не записал, отмечены «" +
        std::string(kNotRecalculated) + "».";
  }
  // The choices first, as at the top of the window, then the pages from left to right.
  std::vector<ReportInput> choices;
  std::vector<ReportInput> fields;
  // Inputs of the assessment group are dropped, and the rest are split so each keeps its order
  // within choices and within fields.
  for (const ReportInput& input : report.inputs) {
    // The permitted error stands in the conclusion, with the verdict it drives.
    if (input.group == kAssessmentTitle) continue;
    (input.group == kChoicesGroup ? choices : fields).push_back(input);
  }
  AddInputs(choices, printed.sections);
  AddInputs(fields, printed.sections);
  printed.sections.push_back(Results(report.relativeTitle, report.relative));
  printed.sections.push_back(Results(report.limitTitle, report.limit));
  printed.conclusion = Conclude(report.assessment, NumberForm::Document);
  // Only the warnings count goes into the conclusion's notes; the sentences are listed separately
  // below.
  if (!report.warnings.empty()) {
    printed.conclusion.notes.push_back(WarningsNote(report.warnings.size()));
  }
  printed.gas = Gas(report.gas);
  printed.messagesTitle = "Сообщения об ошибках вычисления";
  // The program's own sentences, written as the document writes numbers.
  for (const std::string& message : report.messages) {
    printed.messages.push_back(DecimalComma(OneLine(message)));
  }
  for (const Warning& warning : report.warnings) {
    printed.warnings.push_back(DecimalComma(warning.text));
  }
  printed.workingTitle = "Расчет";
  printed.working.push_back(Working(report.relativeTitle, report.relative));
  printed.working.push_back(Working(report.limitTitle, report.limit));
  // The two lists line up by index: only the first line carries a name, from performedBy, and the
  // second stays blank.
  printed.signatures = {"Расчет выполнил", "Проверил"};
  printed.signatureNames = {report.performedBy, ""};
  return printed;
}

}  // namespace gascalc
