// Batches: a CSV table whose header row names input keys and whose every other row is one
// input set (an empty cell keeps the default). Each row is calculated from the defaults, on
// one schema reset to what a fresh one holds, whatever came before it, and written as a CSV row:
// its number, "ok", "failed" or "refused" with the reason, the flow of the meter error caption and
// the fourteen result texts as the pages show them (empty for a result the row's calculation
// did not write, or wrote from such a result), then the conclusion: the permitted error,
// the verdict, the two margins and the group with the largest share of the error at Tmin, Pmin. A
// bad row is reported in its own line and the next rows are still calculated. Rows are read and
// written one at a time, so memory stays flat.
//
// The header decides the dialect: keys separated by "," or, as a spreadsheet in a Russian
// locale writes, by ";" with decimal commas in the cells. The result table is written in the
// table's dialect (with ";", its numbers with the decimal comma).
#pragma once

#include <iosfwd>
#include <string>

namespace gascalc {
class Calculator;
}  // namespace gascalc

namespace gascalc::cli {

struct BatchResult {
  // 0 every row calculated, 3 a formula failed in some row, 2 some row was refused, the table
  // itself is bad or the output failed (then its problem is on `errors`).
  int exitCode = 0;
  // True when the whole table was read and written: the output is the finished result table.
  // False when the table was refused (a bad header, no header, a record that stops it) or
  // the output failed, which also ends the reading at once.
  bool finished = false;
  // The rows of a finished table, and how many of them were refused.
  std::size_t rows = 0;
  std::size_t refusedRows = 0;
};

BatchResult RunBatch(std::istream& table, const std::string& tableName, std::ostream& output,
                     std::ostream& errors);
// The same on a calculator the caller keeps, which each row resets: the batch fuzzer runs a
// million tables on one instead of building one a table.
BatchResult RunBatch(std::istream& table, const std::string& tableName, std::ostream& output,
                     std::ostream& errors, Calculator& calculator);

}  // namespace gascalc::cli
