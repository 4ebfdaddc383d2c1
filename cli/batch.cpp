#include "cli/batch.h"

#include <algorithm>
#include <array>
#include <ostream>
#include <set>
#include <sstream>
#include <vector>

#include "cli/command_line.h"
#include "inputs/csv_table.h"
#include "inputs/input_keys.h"
#include "inputs/input_set.h"
#include "report/assessment.h"
#include "report/calculator.h"
#include "report/gas_properties.h"
#include "report/plausibility.h"
#include "report/report.h"
#include "sheets/error_limit_sheet.h"
#include "sheets/flow_sheet.h"
#include "sheets/relative_error_sheet.h"
#include "sheets/result_rows.h"
#include "sheets/schema_root.h"
#include "values/conversions.h"
#include "values/edit_field.h"
#include "values/label.h"
#include "values/message_text.h"

namespace gascalc::cli {
namespace {

// The separators a header may use, in the order they are tried.
constexpr std::array<char, 2> kSeparators = {',', ';'};

std::vector<std::string> OutputHeader() {
  std::vector<std::string> header = {"row", "status", "reason", "meter_error_flow"};
  for (int row = 1; row <= 7; ++row) header.push_back("relative_error." + std::to_string(row));
  for (int row = 1; row <= 7; ++row) header.push_back("error_limit." + std::to_string(row));
  header.insert(header.end(),
                {"permitted", "verdict", "margin.working", "margin.edge", "largest_share"});
  header.push_back("warnings");
  header.insert(header.end(), {"gas.k", "gas.c", "gas.design_flow_standard"});
  return header;
}

// The chosen method at the working point as its page shows it: K, C and the design flow at
// standard conditions; empty cells when no method is chosen or it gives no value.
std::vector<std::string> GasColumns(const GasProperties& gas) {
  const GasMethodResult* answer = gas.Answer();
  if (answer == nullptr) return {"", "", ""};
  const GasPoint& working = answer->points.front();
  const auto cell = [](const std::optional<double>& value, int decimals) {
    return value ? GasFigure(value, decimals) : std::string();
  };
  return {cell(working.k, 5), cell(working.c, 4), cell(answer->designFlow, 2)};
}

// The flow the meter error caption names ("... при расчетном расходе 30 м3/час, %" gives 30).
std::string CaptionFlow(const std::string& caption) {
  constexpr std::string_view kBefore = "расходе ";
  constexpr std::string_view kAfter = " м3/час";
  const std::size_t start = caption.find(kBefore);
  if (start == std::string::npos) return {};
  const std::size_t from = start + kBefore.size();
  const std::size_t end = caption.find(kAfter, from);
  return end == std::string::npos ? std::string() : caption.substr(from, end - from);
}

std::string Joined(const std::vector<std::string>& parts) {
  std::string joined;
  for (const std::string& part : parts) joined += (joined.empty() ? "" : "; ") + part;
  return joined;
}

std::string TrimmedOf(std::string text, std::string_view blanks) {
  text.erase(0, std::min(text.find_first_not_of(blanks), text.size()));
  text.erase(std::min(text.find_last_not_of(blanks) + 1, text.size()));
  return text;
}

// The header read with one separator: its keys, or the problem that refuses it.
struct Header {
  std::vector<std::string> keys;
  std::string problem;
};

Header ReadHeader(const std::string& text, char separator) {
  Header header;
  std::istringstream stream(text);
  CsvReader reader(stream, separator);
  if (reader.Next(header.keys) == CsvReader::Result::Error) {
    header.problem = reader.problem();
    return header;
  }
  std::set<std::string> seen;
  for (std::string& key : header.keys) {
    key = TrimmedOf(std::move(key), " \t");
    if (FindFieldKey(key) == nullptr && FindChoiceKey(key) == nullptr &&
        FindTextKey(key) == nullptr) {
      header.problem = "unknown key '" + Printable(key) + "' in the header";
      return header;
    }
    if (!seen.insert(key).second) {
      header.problem = "key '" + Printable(key) + "' given twice in the header";
      return header;
    }
  }
  return header;
}

// A cell as that spreadsheet reads it: a number, or each number in a sentence (a warning's
// "25.5 м3/час"), with the decimal comma.
std::string WithDecimalComma(std::string text) {
  if (IsCompleteNumber(LowerAscii(text))) {
    std::ranges::replace(text, '.', ',');
    return text;
  }
  const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  for (std::size_t i = 1; i + 1 < text.size(); ++i) {
    if (text[i] == '.' && isDigit(text[i - 1]) && isDigit(text[i + 1])) text[i] = ',';
  }
  return text;
}

}  // namespace

BatchResult RunBatch(std::istream& table, const std::string& tableName, std::ostream& output,
                     std::ostream& errors) {
  // One calculator for the whole table, reset to the defaults before each row: building a
  // root per row would cost several times the row's calculation.
  Calculator calculator;
  return RunBatch(table, tableName, output, errors, calculator);
}

BatchResult RunBatch(std::istream& table, const std::string& tableName, std::ostream& output,
                     std::ostream& errors, Calculator& calculator) {
  const std::string shown = Printable(tableName, std::string::npos);
  CsvReader reader(table);
  const auto refuseTable = [&](const std::string& problem) {
    if (reader.readFailed()) {
      errors << "gascalc: cannot read '" << shown << "': " << problem << "\n";
    } else {
      errors << "gascalc: " << shown << ":" << reader.line() << ": " << problem << "\n";
    }
    return BatchResult{kExitBadInput, false};
  };
  std::string headerText;
  switch (reader.NextText(headerText)) {
    case CsvReader::Result::End:
      return refuseTable("the table is empty: its first row names the input keys");
    case CsvReader::Result::Error:
      return refuseTable(reader.problem());
    case CsvReader::Result::Record:
      break;
  }
  // The first separator that reads the header as known keys, each once, is the table's.
  std::vector<Header> readings;
  for (char separator : kSeparators) readings.push_back(ReadHeader(headerText, separator));
  const auto fitting =
      std::ranges::find_if(readings, [](const Header& header) { return header.problem.empty(); });
  if (fitting == readings.end()) {
    // The reading that split the header further tells best what is wrong with it.
    const Header& told =
        readings[1].keys.size() > readings[0].keys.size() ? readings[1] : readings[0];
    return refuseTable(told.problem + " (keys tried as separated by ',' and by ';')");
  }
  const char separator = kSeparators[static_cast<std::size_t>(fitting - readings.begin())];
  const std::vector<std::string> keys = fitting->keys;
  reader.SetSeparator(separator);
  const bool decimalComma = separator == ';';

  output << CsvRecord(OutputHeader(), separator);
  int exitCode = kExitOk;
  std::size_t refusedRows = 0;
  std::vector<std::string> cells;
  SchemaRoot& root = calculator.root();
  // A failed output ends the table at once: nothing more would reach it.
  for (std::size_t row = 1; output; ++row) {
    const CsvReader::Result result = reader.Next(cells);
    if (result == CsvReader::Result::End) return {exitCode, true, row - 1, refusedRows};
    std::vector<std::string> line = {std::to_string(row)};
    if (result == CsvReader::Result::Error) {
      // The rest of the table cannot be told apart reliably: stop here.
      line.insert(line.end(),
                  {"refused", "line " + std::to_string(reader.line()) + ": " + reader.problem()});
      output << CsvRecord(line, separator);
      return refuseTable(reader.problem());
    }
    std::vector<InputEntry> entries;
    std::vector<std::string> problems;
    if (cells.size() != keys.size()) {
      problems.push_back("has " + std::to_string(cells.size()) + " cells, the header " +
                         std::to_string(keys.size()));
    }
    for (std::size_t i = 0; i < std::min(cells.size(), keys.size()); ++i) {
      // A cell's whole text is its value: a line in it is not a line of an input set.
      std::string value = TrimmedOf(std::move(cells[i]), " \t\r");
      if (value.empty()) continue;  // the default
      if (value.find_first_of(std::string_view("\0\r\n", 3)) != std::string::npos ||
          !IsUtf8(value)) {
        problems.push_back("key '" + keys[i] + "': '" + Printable(value) + "' is not a value");
        continue;
      }
      entries.push_back({keys[i], std::move(value), reader.line()});
    }
    calculator.Reset();
    for (const InputProblem& problem : CheckInputSet(entries, root)) {
      problems.push_back(problem.message);
    }
    if (!problems.empty()) {
      line.insert(line.end(), {"refused", Joined(problems)});
      output << CsvRecord(line, separator);
      exitCode = kExitBadInput;
      ++refusedRows;
      continue;
    }
    calculator.Apply(entries);
    calculator.Calculate();
    const bool failed = calculator.failed();
    const GasProperties gasProperties = ComputeGasProperties(root);
    const std::vector<std::string> gas = GasColumns(gasProperties);
    // The texts the pages show, read as the report reads them (a whole report per row, with
    // every input's caption, would cost a quarter of the row).
    std::vector<std::string> oneLine;
    for (const std::string& message : calculator.messages()) oneLine.push_back(OneLine(message));
    line.insert(line.end(), {failed ? "failed" : "ok", Joined(oneLine),
                             CaptionFlow(root.flow().meterErrorCaption().caption())});
    for (ResultPage page : {ResultPage::RelativeError, ResultPage::ErrorLimit}) {
      // A row this calculation did not write (a formula before it failed), or wrote from such a
      // row, is no result of this row: its cell stays empty.
      for (int r = 1; r <= kResultRowCount; ++r) {
        const EditField& shown = calculator.Row(page, r);
        line.push_back(shown.stale() ? std::string() : shown.text());
      }
    }
    // The conclusion without the required accuracy search (hundreds of calculations a row),
    // and of the budget only the edge's, whose largest share the row writes.
    const Assessment assessment =
        AssessCalculated(calculator, AssessmentScope::VerdictAndEdgeBudget);
    const auto margin = [](const std::optional<VerdictEntry>& entry) {
      return entry ? MarginText(entry->margin) : std::string();
    };
    line.insert(line.end(), {assessment.permitted ? assessment.permittedText : std::string(),
                             assessment.overall ? assessment.OverallText() : std::string(),
                             margin(assessment.working), margin(assessment.edge),
                             LargestShare(assessment.edgeBudget)});
    std::vector<std::string> warnings;
    for (Warning& warning : CheckPlausibility(root, gasProperties)) {
      warnings.push_back(std::move(warning.text));
    }
    line.push_back(Joined(warnings));
    line.insert(line.end(), gas.begin(), gas.end());
    if (decimalComma) {
      for (std::size_t i = 3; i < line.size(); ++i) line[i] = WithDecimalComma(std::move(line[i]));
    }
    output << CsvRecord(line, separator);
    if (failed && exitCode == kExitOk) exitCode = kExitFormulaFailed;
  }
  return {kExitBadInput, false};
}

}  // namespace gascalc::cli
