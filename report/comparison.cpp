/*
 * Builds the side-by-side comparison of variants: CalculateColumn runs each input set on a fresh
 * Calculator and keeps its Report, RefusedColumn keeps a rejected set's problems, and
 * TabulateComparison turns the columns into one ComparisonTable. The first column with a report is
 * the reference: its inputs and result pages fix which rows exist and in what order, and the other
 * columns' input texts are compared with its texts. The text, CSV, HTML and printed renderings
 * each rebuild the table through TabulateComparison and only format it, then append every column's
 * failure messages or refusal lines.
 */
#include "report/comparison.h"

#include <algorithm>
#include <sstream>

#include "inputs/csv_table.h"
#include "inputs/input_keys.h"
#include "report/calculator.h"
#include "report/gas_comparison.h"
#include "report/printed_report.h"
#include "sheets/assessment_sheet.h"
#include "sheets/schema_root.h"
#include "values/message_text.h"

namespace gascalc {
namespace {

constexpr const char* kStateCaption = "Расчет";
constexpr const char* kCalculated = "выполнен";
constexpr const char* kFailed = "ошибка вычисления";
constexpr const char* kRefused = "файл не принят";
constexpr const char* kReportGroup = "Титульный лист отчета";
constexpr const char* kMeterErrorCaptionCaption = "Надпись у погрешности счетчика";
constexpr const char* kLargestCaption = "Наибольшая доля";
constexpr const char* kVerdictsTitle = "Соответствие допускаемой погрешности";
constexpr const char* kDiffersNote = "* — отличается от первого столбца";
constexpr const char* kStaleNote = "[!] — не пересчитано: ошибка вычисления";

// A failed column still has a report and so can be the reference; the result is null when every
// column is refused or the list is empty.
const ComparisonColumn* Reference(const std::vector<ComparisonColumn>& columns) {
  for (const ComparisonColumn& column : columns) {
    if (!column.refused()) return &column;
  }
  return nullptr;
}

// A missing key yields an empty text, so a column lacking an input shows an empty cell, which
// differs from a non-empty reference text.
std::string TextOf(const std::vector<std::pair<std::string, std::string>>& inputs,
                   const std::string& key) {
  for (const auto& [k, text] : inputs) {
    if (k == key) return text;
  }
  return {};
}

// "Счетчик газа, 55.1 %": the group with the largest share of an error, or "" without a budget.
std::string LargestText(const std::vector<BudgetShare>& budget) {
  // Maps the group that LargestShare names back to its share for the caption; if no share carries
  // that group, the text is empty.
  const std::string group = LargestShare(budget);
  for (const BudgetShare& share : budget) {
    if (share.group == group) return share.caption + ", " + OneDecimal(share.share) + " %";
  }
  return {};
}

// Width of a UTF-8 text in characters, for the text table.
std::size_t Width(const std::string& text) {
  // Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so each two-byte Cyrillic
  // letter counts once: "Газ" is 6 bytes but width 3.
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

std::string Pad(const std::string& text, std::size_t width) {
  // A text already as wide as the width or wider is returned unchanged, never cut.
  return text + std::string(width > Width(text) ? width - Width(text) : 0, ' ');
}

}  // namespace

std::string VariantName(std::size_t number) {
  return "Вариант " + std::to_string(number);
}

ComparisonColumn CalculateColumn(std::string source, const std::vector<InputEntry>& entries) {
  ComparisonColumn column;
  column.source = std::move(source);
  // A fresh calculator for each column, so nothing typed for one variant carries into the next.
  Calculator calculator;
  calculator.Apply(entries);
  calculator.Calculate();
  column.report = CollectReport(column.source, calculator, AssessmentScope::WithoutSearch);
  return column;
}

ComparisonColumn RefusedColumn(std::string source, std::vector<std::string> refusal) {
  ComparisonColumn column;
  column.source = std::move(source);
  column.refusal = std::move(refusal);
  return column;
}

std::vector<std::pair<std::string, std::string>> ColumnInputs(const ComparisonColumn& column) {
  std::vector<std::pair<std::string, std::string>> inputs;
  if (!column.report) return inputs;
  // The report's inputs come first, then the two title-page texts under the keys report.object and
  // report.unit.
  for (const ReportInput& input : column.report->inputs) inputs.emplace_back(input.key, input.text);
  inputs.emplace_back("report.object", column.report->object);
  inputs.emplace_back("report.unit", column.report->unit);
  return inputs;
}

std::vector<std::string> DifferingKeys(const std::vector<ComparisonColumn>& columns) {
  // Builds the whole table only for its differs list.
  return TabulateComparison(columns).differs;
}

ComparisonTable TabulateComparison(const std::vector<ComparisonColumn>& columns) {
  ComparisonTable table;
  for (const ComparisonColumn& column : columns) table.headings.push_back(column.source);
  const ComparisonColumn* reference = Reference(columns);

  // The state row is always first, even when every column is refused; a refused column shows the
  // refusal caption with its first problem, and a failed column's cell is flagged stale.
  ComparisonRow state{ComparisonRowKind::Input, "state", kStateCaption, "", {}};
  for (const ComparisonColumn& column : columns) {
    state.cells.push_back(
        {column.refused() ? std::string(kRefused) + ": " +
                                (column.refusal.empty() ? std::string() : column.refusal.front())
         : column.failed() ? std::string(kFailed)
                           : std::string(kCalculated),
         column.failed(), false});
  }
  table.rows.push_back(std::move(state));
  // Without a reference there are no input or result rows to lay out, so the table holds only the
  // headings and the state row.
  if (reference == nullptr) return table;

  // Each column's inputs are gathered once, indexed like columns; the reference's own list is
  // re-read by ColumnInputs on each addInput call.
  std::vector<std::vector<std::pair<std::string, std::string>>> inputs;
  for (const ComparisonColumn& column : columns) inputs.push_back(ColumnInputs(column));
  const auto addInput = [&](const std::string& key, const std::string& caption,
                            const std::string& unit) {
    ComparisonRow row{ComparisonRowKind::Input, key, caption, unit, {}};
    const std::string first = TextOf(ColumnInputs(*reference), key);
    bool differs = false;
    for (std::size_t i = 0; i < columns.size(); ++i) {
      ComparisonCell cell{TextOf(inputs[i], key), false, false};
      // The reference and refused columns never differ; both texts pass through Trimmed before
      // comparing.
      cell.differs =
          !columns[i].refused() && &columns[i] != reference && Trimmed(cell.text) != Trimmed(first);
      differs = differs || cell.differs;
      row.cells.push_back(std::move(cell));
    }
    // A key enters differs once, in row order, when any column's cell differs.
    if (differs) table.differs.push_back(key);
    table.rows.push_back(std::move(row));
  };
  const auto heading = [&table](const std::string& title) {
    table.rows.push_back({ComparisonRowKind::Heading, "", title, "", {}});
  };

  // The choices first, as at the top of the window, then the pages from left to right.
  const std::vector<ReportInput>& typed = reference->report->inputs;
  // The choices group goes first, then the other inputs in the reference's order.
  std::vector<const ReportInput*> ordered;
  for (const ReportInput& input : typed) {
    if (input.group == kChoicesGroup) ordered.push_back(&input);
  }
  for (const ReportInput& input : typed) {
    if (input.group != kChoicesGroup) ordered.push_back(&input);
  }
  std::string group;
  for (const ReportInput* input : ordered) {
    // Assigns and emits in one step: a heading row each time the group changes, including the
    // first input unless its group is empty.
    if (input->group != group) heading(group = input->group);
    addInput(input->key, input->caption, input->unit);
  }
  const bool titled = std::ranges::any_of(columns, [](const ComparisonColumn& column) {
    return column.report && (!column.report->object.empty() || !column.report->unit.empty());
  });
  // The title-page block appears when any column, not only the reference, names an object or a
  // unit.
  if (titled) {
    heading(kReportGroup);
    for (const TextKey& key : TextKeys()) {
      addInput(std::string(key.key), std::string(key.caption), "");
    }
  }

  const auto results = [&](const std::string& title, const std::string& prefix,
                           std::vector<ReportRow> Report::*page) {
    heading(title);
    // The meter error's caption names the design flow the relative error is calculated at.
    if (page == &Report::relative) {
      ComparisonRow row{
          ComparisonRowKind::Result, "meter_error_caption", kMeterErrorCaptionCaption, "", {}};
      for (const ComparisonColumn& column : columns) {
        row.cells.push_back({column.report ? column.report->meterErrorCaption : "", false, false});
      }
      table.rows.push_back(std::move(row));
    }
    // Rows are counted on the reference's page and every other non-refused column's page is read
    // at the same index, so each of those pages must hold at least as many rows; keys run
    // "relative_error.1", "relative_error.2" and so on.
    for (int n = 1; n <= static_cast<int>((reference->report.value().*page).size()); ++n) {
      const auto index = static_cast<std::size_t>(n - 1);
      ComparisonRow row{ComparisonRowKind::Result,
                        prefix + "." + std::to_string(n),
                        (reference->report.value().*page)[index].caption,
                        "%",
                        {}};
      for (const ComparisonColumn& column : columns) {
        if (column.refused()) {
          row.cells.push_back({});
          continue;
        }
        // A result this calculation did not write (current false) is flagged stale.
        const ReportRow& result = (column.report.value().*page)[index];
        row.cells.push_back({result.value, !result.current, false});
      }
      table.rows.push_back(std::move(row));
    }
  };
  results(reference->report->relativeTitle, "relative_error", &Report::relative);
  results(reference->report->limitTitle, "error_limit", &Report::limit);
  AppendGasRows(columns, table);

  const bool limited = std::ranges::any_of(columns, [](const ComparisonColumn& column) {
    return column.report && column.report->assessment.permitted.has_value();
  });
  // Without any permitted error the whole verdict block is left out.
  if (!limited) return table;
  heading(kVerdictsTitle);
  const auto conclusion = [&](const std::string& key, const std::string& caption,
                              const auto& text) {
    ComparisonRow row{ComparisonRowKind::Conclusion, key, caption, "", {}};
    for (const ComparisonColumn& column : columns) {
      if (column.refused()) {
        row.cells.push_back({});
      } else if (!column.report->assessment.permitted) {
        row.cells.push_back({kNoLimit, false, false});
      } else {
        row.cells.push_back({text(column.report->assessment), false, false});
      }
    }
    table.rows.push_back(std::move(row));
  };
  conclusion("verdict.working", std::string("Погрешность ") + kWorkingLabel,
             [](const Assessment& a) { return VerdictText(a.working); });
  conclusion("largest.working", std::string(kLargestCaption) + " " + kWorkingLabel,
             [](const Assessment& a) { return LargestText(a.workingBudget); });
  conclusion("verdict.edge", std::string("Погрешность ") + kEdgeLabel,
             [](const Assessment& a) { return VerdictText(a.edge); });
  conclusion("largest.edge", std::string(kLargestCaption) + " " + kEdgeLabel,
             [](const Assessment& a) { return LargestText(a.edgeBudget); });
  conclusion("verdict.overall", kOverallLabel, [](const Assessment& a) { return a.OverallText(); });
  return table;
}

// Only input rows get a unit, and only when the caption does not contain it: a caption "давление
// (МПа)" with unit "МПа" stays as is, while a caption "температура" with unit "°C" becomes
// "температура, °C".
std::string CaptionWithUnit(const ComparisonRow& row) {
  if (row.kind != ComparisonRowKind::Input || row.unit.empty() ||
      row.caption.find(row.unit) != std::string::npos) {
    return row.caption;
  }
  return row.caption + ", " + row.unit;
}

std::string DocumentCell(const ComparisonCell& cell) {
  return cell.stale ? std::string(kNotRecalculated) : cell.text;
}

std::string RenderComparisonText(const std::vector<ComparisonColumn>& columns) {
  const ComparisonTable table = TabulateComparison(columns);
  // The same shown text is used to measure the widths and to print, so the columns line up: a
  // result "0.85" prints "0.85 %", a differing input gets " *" and a stale cell gets " [!]".
  const auto shown = [](const ComparisonRow& row, const ComparisonCell& cell) {
    std::string text = Printable(cell.text, std::string::npos);
    if (row.kind == ComparisonRowKind::Result && row.unit == "%" && !text.empty()) text += " %";
    if (cell.differs) text += " *";
    if (cell.stale) text += " [!]";
    return text;
  };
  std::size_t captionWidth = 0;
  std::vector<std::size_t> widths;
  for (const std::string& heading : table.headings) {
    widths.push_back(Width(Printable(heading, std::string::npos)));
  }
  for (const ComparisonRow& row : table.rows) {
    if (row.kind == ComparisonRowKind::Heading) continue;
    const std::string caption = CaptionWithUnit(row);
    captionWidth = std::max(captionWidth, Width(caption));
    for (std::size_t i = 0; i < row.cells.size(); ++i) {
      // Every non-heading row has one cell a column, matching the headings that sized widths.
      widths[i] = std::max(widths[i], Width(shown(row, row.cells[i])));
    }
  }
  std::ostringstream out;
  out << "gascalc " << GASCALC_VERSION << " - " << kComparisonTitle << "\n\n";
  // The header line starts with a blank caption column padded to the caption width.
  out << "  " << Pad("", captionWidth);
  for (std::size_t i = 0; i < table.headings.size(); ++i) {
    out << " | " << Pad(Printable(table.headings[i], std::string::npos), widths[i]);
  }
  out << "\n";
  for (const ComparisonRow& row : table.rows) {
    if (row.kind == ComparisonRowKind::Heading) {
      out << "\n" << row.caption << "\n";
      continue;
    }
    const std::string caption = CaptionWithUnit(row);
    out << "  " << Pad(caption, captionWidth);
    for (std::size_t i = 0; i < row.cells.size(); ++i) {
      out << " | " << Pad(shown(row, row.cells[i]), widths[i]);
    }
    out << "\n";
  }
  out << "\n" << kDiffersNote << "\n" << kStaleNote << "\n";
  // The list of differing keys is printed only when something differs.
  if (!table.differs.empty()) {
    out << "Отличаются:";
    for (const std::string& key : table.differs) out << " " << key;
    out << "\n";
  }
  // A column with a report prints its calculation messages, a refused one its refusal lines, each
  // prefixed with the column's source.
  for (const ComparisonColumn& column : columns) {
    const std::vector<std::string>& lines =
        column.report ? column.report->messages : column.refusal;
    for (const std::string& line : lines) {
      out << Printable(column.source, std::string::npos) << ": " << OneLine(line) << "\n";
    }
  }
  return out.str();
}

std::string RenderComparisonCsv(const std::vector<ComparisonColumn>& columns, char separator) {
  const ComparisonTable table = TabulateComparison(columns);
  // Where ';' separates fields the decimal separator is the comma.
  const auto number = [separator](const std::string& text) {
    return separator == ';' ? DecimalComma(text) : text;
  };
  std::vector<std::string> header{"key", "caption", "unit"};
  header.insert(header.end(), table.headings.begin(), table.headings.end());
  header.push_back("differs");
  std::string csv = CsvRecord(header, separator);
  std::string group;
  for (const ComparisonRow& row : table.rows) {
    if (row.kind == ComparisonRowKind::Heading) {
      group = row.caption;
      continue;
    }
    std::vector<std::string> fields{row.key, row.caption, row.unit};
    bool differs = false;
    for (const ComparisonCell& cell : row.cells) {
      // DocumentCell replaces a stale value, so a stale figure cannot pass for a current one;
      // since only input cells differ, only input rows can get the "*".
      fields.push_back(number(DocumentCell(cell)));
      differs = differs || cell.differs;
    }
    fields.push_back(differs ? "*" : "");
    csv += CsvRecord(fields, separator);
  }
  return csv;
}

std::string RenderComparisonHtml(const std::vector<ComparisonColumn>& columns) {
  const ComparisonTable table = TabulateComparison(columns);
  std::ostringstream out;
  out << "<!DOCTYPE html>\n<html lang=\"ru\">\n<head>\n<meta charset=\"utf-8\">\n<title>"
      << kComparisonTitle << "</title>\n<style>\n"
      << "body { font-family: sans-serif; margin: 2em; }\n"
      << "table { border-collapse: collapse; }\n"
      << "th, td { border: 1px solid #999; padding: 0.2em 0.5em; vertical-align: top; }\n"
      << "th.group { text-align: left; background: #eee; }\n"
      << "td.differs { background: #fff3b0; font-weight: bold; }\n"
      << "td.stale { color: #666; font-style: italic; }\n"
      << "@page { size: A4 landscape; }\n</style>\n</head>\n<body>\n<h1>" << kComparisonTitle
      << "</h1>\n<p>gascalc " << GASCALC_VERSION << "</p>\n<table>\n<tr><th></th><th></th>";
  for (const std::string& heading : table.headings)
    out << "<th>" << HtmlEscaped(Printable(heading, std::string::npos)) << "</th>";
  out << "</tr>\n";
  // Caption and unit columns plus one a variant, so a group heading spans the whole row.
  const std::size_t span = table.headings.size() + 2;
  for (const ComparisonRow& row : table.rows) {
    if (row.kind == ComparisonRowKind::Heading) {
      out << "<tr><th class=\"group\" colspan=\"" << span << "\">" << HtmlEscaped(row.caption)
          << "</th></tr>\n";
      continue;
    }
    out << "<tr><td>" << HtmlEscaped(row.caption) << "</td><td>" << HtmlEscaped(row.unit)
        << "</td>";
    for (const ComparisonCell& cell : row.cells) {
      out << "<td";
      if (cell.differs) out << " class=\"differs\"";
      // Only input cells differ and only state or result cells are stale, so at most one class
      // attribute is written.
      if (cell.stale) out << " class=\"stale\" title=\"" << kNotRecalculated << "\"";
      out << ">" << HtmlEscaped(Printable(cell.text, std::string::npos)) << "</td>";
    }
    out << "</tr>\n";
  }
  out << "</table>\n<p>" << HtmlEscaped(kDiffersNote) << "<br>" << HtmlEscaped(kStaleNote)
      << "</p>\n";
  for (const ComparisonColumn& column : columns) {
    const std::vector<std::string>& lines =
        column.report ? column.report->messages : column.refusal;
    for (const std::string& line : lines) {
      out << "<p>"
          << HtmlEscaped(Printable(column.source, std::string::npos) + ": " + OneLine(line))
          << "</p>\n";
    }
  }
  out << "</body>\n</html>\n";
  return out.str();
}

PrintedComparison LayOutComparison(const std::vector<ComparisonColumn>& columns) {
  PrintedComparison printed;
  printed.title = std::string(kComparisonTitle) + ". " + kReportTitle;
  const ComparisonColumn* reference = Reference(columns);
  // The date comes from the reference's report; when printed.date ends up empty, the date fact is
  // left out.
  const std::string createdAt = reference != nullptr ? reference->report->createdAt : "";
  printed.date = DocumentDate(createdAt);
  for (const ComparisonColumn& column : columns) {
    if (!column.report) continue;
    // Object and unit come from the first column that names either, and the loop stops there, so
    // no other column's titles are mixed in.
    if (!column.report->object.empty() || !column.report->unit.empty()) {
      if (!column.report->object.empty())
        printed.facts.emplace_back("Объект", column.report->object);
      if (!column.report->unit.empty())
        printed.facts.emplace_back("Узел учета", column.report->unit);
      break;
    }
  }
  printed.facts.emplace_back("Методика", kMethodDocument);
  if (!printed.date.empty()) printed.facts.emplace_back("Дата и время расчета", printed.date);
  printed.facts.emplace_back("Программа", std::string("gascalc, версия ") + GASCALC_VERSION);
  std::string sources;
  for (const ComparisonColumn& column : columns) {
    // Each source contributes its file name only, joined with "; ".
    sources +=
        (sources.empty() ? "" : "; ") + Printable(FileNameOnly(column.source), std::string::npos);
  }
  printed.facts.emplace_back("Варианты", sources);

  printed.table = TabulateComparison(columns);
  for (std::string& heading : printed.table.headings) {
    heading = Printable(FileNameOnly(heading), std::string::npos);
  }
  for (ComparisonRow& row : printed.table.rows) {
    for (ComparisonCell& cell : row.cells) {
      // Every row but the state row goes through DocumentCell and DecimalComma, inputs included,
      // so stale results print as kNotRecalculated; the state text is only made printable.
      const bool result = row.kind != ComparisonRowKind::Input || row.key != "state";
      cell.text = result ? DecimalComma(Printable(DocumentCell(cell))) : Printable(cell.text);
      // The mark is added after the conversion so DecimalComma never sees it.
      if (cell.differs) cell.text += " *";
    }
  }
  printed.notes.push_back(kDiffersNote);
  for (const ComparisonColumn& column : columns) {
    const std::vector<std::string>& lines =
        column.report ? column.report->messages : column.refusal;
    for (const std::string& line : lines) {
      // A failure's message is the program's own text, written as the document writes numbers;
      // a refusal quotes the file as it stands.
      printed.notes.push_back(Printable(FileNameOnly(column.source), std::string::npos) + ": " +
                              (column.report ? DecimalComma(OneLine(line)) : OneLine(line)));
    }
  }
  return printed;
}

}  // namespace gascalc
