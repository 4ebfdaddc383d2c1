// Batches: a CSV table whose header row names input keys and whose every other row is one
// input set (an empty cell keeps the default). Each row is calculated from the defaults, on
// one schema reset to what a fresh one holds, whatever came before it, and written as a CSV row:
// its number, "ok", "failed" or "refused" with the reason, the flow of the meter error caption and
// the fourteen result texts as the pages show them, then the conclusion: the permitted error,
// the verdict, the two margins and the group with the largest share of the error at Tmin, Pmin. A
// bad row is reported in its own line and the next rows are still calculated. Rows are read and
// written one at a time, so memory stays flat.
#pragma once

#include <iosfwd>
#include <string>

namespace gascalc::cli {

// Returns the exit code: 0 every row calculated, 3 a formula failed in some row, 2 some row
// was refused or the table itself is bad (then its problem is on `errors`).
int RunBatch(std::istream& table, const std::string& tableName, std::ostream& output,
             std::ostream& errors);

}  // namespace gascalc::cli
