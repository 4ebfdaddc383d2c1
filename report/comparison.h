// Variants side by side: two to five input sets, each calculated on a calculator of its own
// exactly as `--calculate` calculates one set, shown as one table whose columns are the sets
// and whose rows are the inputs (those that differ from the first column marked), the meter
// error caption, both result pages and the verdict. The window, the command line and the
// printed form all show this table.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "inputs/input_set.h"
#include "report/report.h"

namespace gascalc {

inline constexpr std::size_t kMinComparedColumns = 2;
inline constexpr std::size_t kMaxComparedColumns = 5;
inline constexpr const char* kComparisonTitle = "Сравнение вариантов";
// A column that is not a file: "Вариант 2".
std::string VariantName(std::size_t number);

struct ComparisonColumn {
  std::string source;                // the input set's name as given, or "Вариант N"
  std::optional<Report> report;      // none when the set was refused
  std::vector<std::string> refusal;  // then: its problems

  bool refused() const { return !report.has_value(); }
  // A formula failed: some of its rows are not of this calculation.
  bool failed() const { return report && report->incomplete(); }
};

// Types checked `entries` into a calculator of its own and calculates them as `--calculate`
// does; the assessment is the verdict and the budget (no search of the required accuracy).
ComparisonColumn CalculateColumn(std::string source, const std::vector<InputEntry>& entries);
ComparisonColumn RefusedColumn(std::string source, std::vector<std::string> refusal);

// The inputs as the column's report holds them, key → text (report.object and report.unit
// included); empty for a refused column.
std::vector<std::pair<std::string, std::string>> ColumnInputs(const ComparisonColumn& column);

// The keys whose text differs from the first column's in any other column, in the order of
// the rows. The first column holding a report is the first; refused columns compare with none.
std::vector<std::string> DifferingKeys(const std::vector<ComparisonColumn>& columns);

struct ComparisonCell {
  std::string text;
  bool stale = false;    // a result that this column's calculation did not write
  bool differs = false;  // an input whose text differs from the first column's
};

enum class ComparisonRowKind { Heading, Input, Result, Conclusion };

struct ComparisonRow {
  ComparisonRowKind kind = ComparisonRowKind::Input;
  std::string key;  // an input's key, "relative_error.N", "error_limit.N" or a conclusion's name
  std::string caption;
  std::string unit;                   // "%" for a result, an input's unit, or empty
  std::vector<ComparisonCell> cells;  // one a column (a heading has none)
};

struct ComparisonTable {
  std::vector<std::string> headings;  // one a column: its file name, or "Вариант N"
  std::vector<ComparisonRow> rows;
  std::vector<std::string> differs;  // DifferingKeys
};

// The rows: the state of each column, the inputs group by group, the meter error caption,
// both result pages and, when any column has a permitted error, the verdicts, the largest
// contributors and the overall answer.
ComparisonTable TabulateComparison(const std::vector<ComparisonColumn>& columns);

// A row's caption with its unit after a comma, for an input whose caption does not name it
// already ("давление газа (МПа)" does); a result's "%" stands beside its values.
std::string CaptionWithUnit(const ComparisonRow& row);

// What a cell shows in a document, where a stale value must not pass for a current one: the
// text, or kNotRecalculated for a stale result.
std::string DocumentCell(const ComparisonCell& cell);

// Renderings. Text: an aligned table with "*" after a differing input and "[!]" after a stale
// result. JSON: {"columns": [{"source", "inputs", "meter_error_caption", "relative_error",
// "error_limit", "assessment"} or {"source", "refused"}], "differs": [...]}. HTML: a page with
// the table. CSV: key, caption, unit, one column a variant, then "differs" ("*" on an input
// that differs); ';' between fields also gives every number a decimal comma.
std::string RenderComparisonText(const std::vector<ComparisonColumn>& columns);
std::string RenderComparisonJson(const std::vector<ComparisonColumn>& columns);
std::string RenderComparisonHtml(const std::vector<ComparisonColumn>& columns);
std::string RenderComparisonCsv(const std::vector<ComparisonColumn>& columns, char separator = ',');

// The printed form: the title block of the printed report (the object and unit of the first
// column that names them, the method, the date, the program, the variants' files), then the
// table with decimal commas, stale results as kNotRecalculated.
struct PrintedComparison {
  std::string title;
  std::vector<std::pair<std::string, std::string>> facts;
  std::string date;  // for the page footer
  ComparisonTable table;
  std::vector<std::string> notes;  // what the marks mean, and each failed column's messages
};
PrintedComparison LayOutComparison(const std::vector<ComparisonColumn>& columns);

}  // namespace gascalc
