// Fuzz target for batches: any bytes as a table. The run must end with exit code 0, 2 or 3;
// what it wrote must read back as CSV in one of the two dialects, its header first, then the
// rows numbered 1..n, a calculated row with every result cell and a refused one with its
// reason; and the exit code must agree with the rows' statuses. A table that is refused as a
// whole writes no finished table.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/batch.h"
#include "cli/command_line.h"
#include "inputs/csv_table.h"
#include "report/calculator.h"

namespace {

// A refused row: its number, "refused" and the reason; a calculated row has the header's cells.
constexpr std::size_t kRefusedCells = 3;

void Fail(const char* what, std::string_view table, std::string_view output) {
  std::fprintf(stderr, "%s\n--- table ---\n%.*s\n--- output ---\n%.*s\n", what,
               static_cast<int>(table.size()), table.data(), static_cast<int>(output.size()),
               output.data());
  std::abort();
}

std::vector<std::string> ExpectedHeader() {
  std::vector<std::string> header = {"row", "status", "reason", "meter_error_flow"};
  for (int row = 1; row <= 7; ++row) header.push_back("relative_error." + std::to_string(row));
  for (int row = 1; row <= 7; ++row) header.push_back("error_limit." + std::to_string(row));
  header.insert(header.end(), {"permitted", "verdict", "margin.working", "margin.edge",
                               "largest_share", "warnings"});
  return header;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view table(reinterpret_cast<const char*>(data), size);
  std::istringstream in{std::string(table)};
  std::ostringstream out;
  std::ostringstream errors;
  // One calculator for the run: each row resets it to what a new one holds (the core tests
  // prove it).
  static gascalc::Calculator calculator;
  const gascalc::cli::BatchResult result =
      gascalc::cli::RunBatch(in, "fuzz.csv", out, errors, calculator);
  const std::string output = out.str();
  const int code = result.exitCode;
  if (code != gascalc::cli::kExitOk && code != gascalc::cli::kExitBadInput &&
      code != gascalc::cli::kExitFormulaFailed) {
    Fail("an exit code other than 0, 2 or 3", table, output);
  }
  if (!result.finished && code != gascalc::cli::kExitBadInput) {
    Fail("an unfinished table without exit code 2", table, output);
  }
  if (code != gascalc::cli::kExitOk && errors.str().empty() && !result.finished) {
    Fail("a refused table without a message", table, output);
  }
  if (output.empty()) {
    if (result.finished) Fail("a finished table without its header", table, output);
    return 0;
  }
  // The dialect of the output is the one whose reading gives the header.
  const std::vector<std::string> header = ExpectedHeader();
  for (const char separator : {',', ';'}) {
    std::istringstream written(output);
    gascalc::CsvReader reader(written, separator);
    std::vector<std::string> record;
    if (reader.Next(record) != gascalc::CsvReader::Result::Record || record != header) continue;
    std::size_t rows = 0;
    bool refused = false;
    bool failed = false;
    for (;;) {
      const gascalc::CsvReader::Result next = reader.Next(record);
      if (next == gascalc::CsvReader::Result::End) break;
      if (next == gascalc::CsvReader::Result::Error) Fail("the output is not CSV", table, output);
      ++rows;
      if (record.empty() || record[0] != std::to_string(rows)) {
        Fail("rows not numbered 1..n", table, output);
      }
      const std::string status = record.size() > 1 ? record[1] : "";
      if (status == "refused") {
        refused = true;
        if (record.size() != kRefusedCells) Fail("a refused row's cells", table, output);
      } else if (status == "ok" || status == "failed") {
        failed = failed || status == "failed";
        if (record.size() != header.size()) Fail("a calculated row's cells", table, output);
        if ((status == "failed") == record[2].empty())
          Fail("a status without its reason", table, output);
      } else {
        Fail("an unknown status", table, output);
      }
    }
    const int expected = refused || !result.finished ? gascalc::cli::kExitBadInput
                         : failed                    ? gascalc::cli::kExitFormulaFailed
                                                     : gascalc::cli::kExitOk;
    if (code != expected) Fail("the exit code disagrees with the rows", table, output);
    return 0;
  }
  Fail("the output does not start with the header", table, output);
  return 0;
}
