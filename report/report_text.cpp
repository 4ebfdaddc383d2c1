// The report as an aligned plain-text table for a terminal.
#include <algorithm>
#include <sstream>
#include <string_view>
#include <vector>

#include "report/report.h"
#include "sheets/assessment_sheet.h"
#include "values/message_text.h"

namespace gascalc {
namespace {

// Number of characters (code points) of a UTF-8 text, for aligning columns.
std::size_t Width(std::string_view text) {
  // Counts each byte whose top two bits are not 10, the UTF-8 continuation pattern, so a
  // multi-byte character counts once. For example, "м3" is three bytes but has width 2. Any code
  // point counts as one column, whatever it looks like on screen.
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

std::string Pad(std::string_view text, std::size_t width, bool right) {
  // The guard keeps the unsigned subtraction from wrapping around. Text already as wide as
  // `width`, or wider, gets no fill and is never cut.
  const std::size_t fill = width > Width(text) ? width - Width(text) : 0;
  return right ? std::string(fill, ' ') + std::string(text)
               : std::string(text) + std::string(fill, ' ');
}

// Rows of cells aligned in columns, the first to the left and the numbers to the right.
void Table(std::ostringstream& out, const std::vector<std::vector<std::string>>& rows) {
  // widths[i] ends as the widest cell of column i over all rows. Rows may differ in length, so the
  // vector grows to the longest row, and a short row leaves the later columns as they are.
  std::vector<std::size_t> widths;
  for (const auto& row : rows) {
    widths.resize(std::max(widths.size(), row.size()));
    for (std::size_t i = 0; i < row.size(); ++i) widths[i] = std::max(widths[i], Width(row[i]));
  }
  for (const auto& row : rows) {
    std::string line = " ";
    // The leading " " plus each cell's own " " gives the two-space indent of the other sections.
    // Column 0 is padded on the right and every later column on the left (i > 0).
    for (std::size_t i = 0; i < row.size(); ++i) line += " " + Pad(row[i], widths[i], i > 0);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    // Trailing spaces were stripped first, so a left-aligned last cell or an empty cell leaves no
    // padding at the end of the line.
    out << line << "\n";
  }
}

void GasSection(std::ostringstream& out, const GasProperties& gas) {
  const GasLayout layout = LayOutGas(gas);
  // Without facts the whole section is skipped, title included, even when the points, flows or
  // notes are not empty.
  if (layout.facts.empty()) return;
  out << "\n" << kGasPropertiesTitle << "\n";
  for (const auto& [label, text] : layout.facts) out << "  " << label << ": " << text << "\n";
  Table(out, layout.points);
  Table(out, layout.flows);
  for (const std::string& note : layout.notes) out << "  " << note << "\n";
}

}  // namespace

// With `working` set, each result page also lists one numbered working line per row.
std::string RenderText(const Report& report, bool working) {
  std::ostringstream out;
  out << "gascalc " << GASCALC_VERSION << " - " << Printable(report.source, std::string::npos)
      << "\n\n";
  std::size_t keyWidth = 0;
  // Only the input keys set the width. The fixed labels below are padded to it but do not widen
  // it, so a label longer than every key pushes its own value further right.
  for (const ReportInput& input : report.inputs) keyWidth = std::max(keyWidth, Width(input.key));
  out << "Inputs\n";
  for (const ReportInput& input : report.inputs) {
    out << "  " << Pad(input.key, keyWidth, false) << "  " << input.text << "\n";
  }
  if (!report.object.empty()) {
    out << "  " << Pad("report.object", keyWidth, false) << "  "
        << Printable(report.object, std::string::npos) << "\n";
  }
  if (!report.unit.empty()) {
    out << "  " << Pad("report.unit", keyWidth, false) << "  "
        << Printable(report.unit, std::string::npos) << "\n";
  }
  out << "  " << Pad("meter error caption", keyWidth, false) << "  " << report.meterErrorCaption
      << "\n";
  const auto page = [&out, working](const std::string& title, const std::vector<ReportRow>& rows) {
    // Starting at 1 keeps a one-character value column before " %" even when every value is empty.
    std::size_t valueWidth = 1;
    for (const ReportRow& row : rows) valueWidth = std::max(valueWidth, Width(row.value));
    out << "\n" << title << "\n";
    for (const ReportRow& row : rows) {
      out << "  " << Pad(row.value, valueWidth, true) << " %  " << row.caption;
      if (!row.current) out << "  [" << kNotRecalculated << "]";
      out << "\n";
    }
    if (!working) return;
    out << "  Working\n";
    int number = 0;
    // Numbering starts at 1 and follows the rows' order, so step n explains the nth row printed
    // above.
    for (const ReportRow& row : rows) out << "  " << ++number << ". " << WorkingLine(row) << "\n";
  };
  page(report.relativeTitle, report.relative);
  page(report.limitTitle, report.limit);
  const Assessment& assessment = report.assessment;
  out << "\n" << kAssessmentTitle << "\n";
  out << "  " << kPermittedErrorCaption << ": "
      << (assessment.permittedText.empty() ? kNoLimit : assessment.permittedText) << "\n";
  out << "  " << kWorkingLabel << ": " << VerdictText(assessment.working) << "\n";
  out << "  " << kEdgeLabel << ": " << VerdictText(assessment.edge) << "\n";
  out << "  " << kOverallLabel << ": " << assessment.OverallText() << "\n";
  if (!assessment.workingBudget.empty() || !assessment.edgeBudget.empty()) {
    // The caption column is sized from the title and every BudgetGroups() caption, not from the
    // entries actually printed. A caption that is in neither can therefore overrun the column.
    std::size_t captionWidth = Width(kBudgetTitle);
    for (const BudgetGroup& group : BudgetGroups())
      captionWidth = std::max(captionWidth, Width(group.caption));
    // Both share columns take the wider of the two header labels, so the headers and the values
    // line up.
    const std::size_t columnWidth = std::max(Width(kWorkingLabel), Width(kEdgeLabel));
    out << "  " << Pad(kBudgetTitle, captionWidth, false) << "  "
        << Pad(kWorkingLabel, columnWidth, true) << "  " << Pad(kEdgeLabel, columnWidth, true)
        << "\n";
    // An index past the end of one budget prints "-", so the shorter budget shows dashes in its
    // column.
    const auto share = [](const std::vector<BudgetShare>& budget, std::size_t i) {
      return i < budget.size() ? OneDecimal(budget[i].share) : std::string("-");
    };
    const std::size_t rows =
        std::max(assessment.workingBudget.size(), assessment.edgeBudget.size());
    for (std::size_t i = 0; i < rows; ++i) {
      // A caption comes from the working budget while i is within it, and otherwise from the edge
      // budget. With 3 working entries and 5 edge entries, rows 4 and 5 take edge captions and
      // show "-" under working.
      const std::string& caption = (i < assessment.workingBudget.size() ? assessment.workingBudget
                                                                        : assessment.edgeBudget)[i]
                                       .caption;
      out << "  " << Pad(caption, captionWidth, false) << "  "
          << Pad(share(assessment.workingBudget, i), columnWidth, true) << "  "
          << Pad(share(assessment.edgeBudget, i), columnWidth, true) << "\n";
    }
  }
  if (!assessment.required.empty()) {
    out << "  " << kRequiredTitle << "\n";
    for (const RequiredAccuracy& required : assessment.required) {
      out << "    " << RequiredLine(required) << "\n";
    }
  }
  for (const std::string& message : assessment.messages) out << "  " << message << "\n";
  // Only the count appears here; the full texts follow in the Warnings section at the end.
  if (!report.warnings.empty()) out << "  " << WarningsNote(report.warnings.size()) << "\n";
  GasSection(out, report.gas);
  if (!report.messages.empty()) {
    out << "\nMessages\n";
    // OneLine flattens each message so it stays on a single indented line.
    for (const std::string& message : report.messages) out << "  " << OneLine(message) << "\n";
  }
  if (!report.warnings.empty()) {
    out << "\nWarnings\n";
    for (const Warning& warning : report.warnings) out << "  " << warning.text << "\n";
  }
  return out.str();
}

}  // namespace gascalc
