#include "cli/batch.h"

#include <algorithm>
#include <ostream>
#include <set>
#include <vector>

#include "cli/command_line.h"
#include "inputs/csv_table.h"
#include "inputs/input_keys.h"
#include "inputs/input_set.h"
#include "report/report.h"
#include "sheets/error_limit_sheet.h"
#include "sheets/flow_sheet.h"
#include "sheets/relative_error_sheet.h"
#include "sheets/result_rows.h"
#include "sheets/schema_root.h"
#include "values/edit_field.h"
#include "values/label.h"

namespace gascalc::cli {
namespace {

std::vector<std::string> OutputHeader() {
  std::vector<std::string> header = {"row", "status", "reason", "meter_error_flow"};
  for (int row = 1; row <= 7; ++row) header.push_back("relative_error." + std::to_string(row));
  for (int row = 1; row <= 7; ++row) header.push_back("error_limit." + std::to_string(row));
  return header;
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

}  // namespace

int RunBatch(std::istream& table, const std::string& tableName, std::ostream& output,
             std::ostream& errors) {
  const std::string shown = Printable(tableName, std::string::npos);
  CsvReader reader(table);
  std::vector<std::string> keys;
  const auto refuseTable = [&](const std::string& problem) {
    errors << "gascalc: " << shown << ":" << reader.line() << ": " << problem << "\n";
    return kExitBadInput;
  };
  switch (reader.Next(keys)) {
    case CsvReader::Result::End:
      return refuseTable("the table is empty: its first row names the input keys");
    case CsvReader::Result::Error:
      return refuseTable(reader.problem());
    case CsvReader::Result::Record:
      break;
  }
  std::set<std::string> seen;
  if (!keys.empty() && keys.front().starts_with("\xEF\xBB\xBF")) keys.front().erase(0, 3);
  for (std::string& key : keys) {
    key.erase(0, std::min(key.find_first_not_of(" \t"), key.size()));
    key.erase(std::min(key.find_last_not_of(" \t") + 1, key.size()));
    if (FindFieldKey(key) == nullptr && FindChoiceKey(key) == nullptr &&
        FindTextKey(key) == nullptr) {
      return refuseTable("unknown key '" + Printable(key) + "' in the header");
    }
    if (!seen.insert(key).second) {
      return refuseTable("key '" + Printable(key) + "' given twice in the header");
    }
  }

  output << CsvRecord(OutputHeader());
  int exitCode = kExitOk;
  std::vector<std::string> cells;
  // One root for the whole table, reset to the defaults before each row: building a root per
  // row would cost several times the row's calculation.
  SchemaRoot root;
  std::vector<std::string> messages;
  root.SetReporter(
      [&messages](const std::string&, const std::string& text) { messages.push_back(text); });
  root.Start();
  for (std::size_t row = 1;; ++row) {
    const CsvReader::Result result = reader.Next(cells);
    if (result == CsvReader::Result::End) break;
    std::vector<std::string> line = {std::to_string(row)};
    if (result == CsvReader::Result::Error) {
      // The rest of the table cannot be told apart reliably: stop here.
      line.insert(line.end(),
                  {"refused", "line " + std::to_string(reader.line()) + ": " + reader.problem()});
      output << CsvRecord(line);
      return refuseTable(reader.problem());
    }
    std::vector<InputEntry> entries;
    std::vector<std::string> problems;
    if (cells.size() != keys.size()) {
      problems.push_back("has " + std::to_string(cells.size()) + " cells, the header " +
                         std::to_string(keys.size()));
    }
    for (std::size_t i = 0; i < std::min(cells.size(), keys.size()); ++i) {
      const std::string value = cells[i];
      if (value.find_first_not_of(" \t") == std::string::npos) continue;  // the default
      ParsedInputSet set = ParseInputSet(keys[i] + " = " + value);
      if (set.entries.size() != 1 || !set.problems.empty()) {
        problems.push_back("key '" + keys[i] + "': '" + Printable(value) + "' is not a value");
        continue;
      }
      set.entries.front().line = reader.line();
      entries.push_back(std::move(set.entries.front()));
    }
    root.Reset();
    messages.clear();
    for (const InputProblem& problem : CheckInputSet(entries, root)) {
      problems.push_back(problem.message);
    }
    if (!problems.empty()) {
      line.insert(line.end(), {"refused", Joined(problems)});
      output << CsvRecord(line);
      exitCode = kExitBadInput;
      continue;
    }
    ApplyInputSet(entries, root);
    root.Calculate();
    // The texts the pages show, read as the report reads them (a whole report per row, with
    // every input's caption, would cost a quarter of the row).
    std::vector<std::string> oneLine;
    for (const std::string& message : messages) oneLine.push_back(OneLine(message));
    line.insert(line.end(), {messages.empty() ? "ok" : "failed", Joined(oneLine),
                             CaptionFlow(root.flow().meterErrorCaption().caption())});
    for (ResultRows* rows : {&root.relativeError().rows(), &root.errorLimit().rows()}) {
      for (int r = 1; r <= kResultRowCount; ++r) line.push_back(rows->field(r).text());
    }
    output << CsvRecord(line);
    if (!messages.empty() && exitCode == kExitOk) exitCode = kExitFormulaFailed;
  }
  return exitCode;
}

}  // namespace gascalc::cli
