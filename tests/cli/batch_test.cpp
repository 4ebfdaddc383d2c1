// Batches in process: every row of a table is calculated as a fresh schema would calculate
// its values, whatever rows came before it.
#include "cli/batch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>

#include "cli/command_line.h"
#include "inputs/csv_table.h"
#include "inputs/input_keys.h"
#include "inputs/input_set.h"
#include "report/assessment.h"
#include "report/report.h"
#include "sheets/schema_root.h"
#include "values/conversions.h"

namespace gascalc::cli {
namespace {

struct Row {
  std::vector<std::string> cells;  // one per column of kColumns
};

const std::vector<std::string> kColumns = {"flow.design_flow",
                                           "flow.meter_error",
                                           "pressure.gas_pressure",
                                           "temperature.gas_temperature",
                                           "conditions.flow_min",
                                           "instrument.meter",
                                           "method"};

// What a fresh schema shows after typing the row's non-empty cells in column order.
std::vector<std::string> FreshResults(const Row& row) {
  std::string text;
  for (std::size_t i = 0; i < kColumns.size(); ++i) {
    if (!row.cells[i].empty()) text += kColumns[i] + " = " + row.cells[i] + "\n";
  }
  SchemaRoot root;
  std::vector<std::string> messages;
  root.SetReporter(
      [&messages](const std::string&, const std::string& m) { messages.push_back(m); });
  root.Start();
  const ParsedInputSet set = ParseInputSet(text);
  EXPECT_TRUE(CheckInputSet(set.entries, root).empty()) << text;
  ApplyInputSet(set.entries, root);
  root.Calculate();
  const Report report = CollectReport("", root, messages);
  std::vector<std::string> results = {messages.empty() ? "ok" : "failed"};
  // A row the calculation did not write (or wrote from such a row) has an empty cell.
  for (const ReportRow& r : report.relative) results.push_back(r.current ? r.value : "");
  for (const ReportRow& r : report.limit) results.push_back(r.current ? r.value : "");
  std::string warnings;
  for (const Warning& w : report.warnings) warnings += (warnings.empty() ? "" : "; ") + w.text;
  results.push_back(warnings);
  // The chosen method at the working point, as the report's gas section has it (none with
  // the third option).
  const GasMethodResult* answer = report.gas.Answer();
  if (answer == nullptr) {
    results.insert(results.end(), {"", "", ""});
  } else {
    // A value the method does not give (at -300 °C) is an empty cell.
    const auto cell = [](const std::optional<double>& value, int decimals) {
      return value ? GasFigure(value, decimals) : std::string();
    };
    results.insert(results.end(), {cell(answer->points.front().k, 5),
                                   cell(answer->points.front().c, 4), cell(answer->designFlow, 2)});
  }
  return results;
}

std::vector<std::vector<std::string>> RunTable(const std::vector<Row>& rows, int* exitCode) {
  std::string table = CsvRecord(kColumns);
  for (const Row& row : rows) table += CsvRecord(row.cells);
  std::istringstream in(table);
  std::ostringstream out;
  std::ostringstream errors;
  *exitCode = RunBatch(in, "table.csv", out, errors).exitCode;
  std::istringstream written(out.str());
  CsvReader reader(written);
  std::vector<std::vector<std::string>> records;
  std::vector<std::string> record;
  while (reader.Next(record) == CsvReader::Result::Record) records.push_back(record);
  return records;
}

TEST(Batch, EveryRowEqualsAFreshSchemaWhateverCameBefore) {
  const std::vector<Row> rows = {
      {{"", "", "", "", "", "", ""}},
      {{"30", "", "", "", "", "", ""}},
      {{"30", "1.5", "", "", "", "RVG G400", "ГОСТ 8.563.2-97"}},
      {{"", "", "0", "", "", "", ""}},                              // fails: the pressure is zero
      {{"2500", "0.7", "1.2", "-30", "5", "RVG G400", "GERG-91"}},  // changes every column
      {{"", "", "", "", "", "", ""}},
      {{"9.99", "", "0.15", "40", "", "", "NX-19"}},
      {{"500", "", "0.9", "-300", "", "", ""}},  // several warnings, in their column
  };
  std::vector<std::size_t> order(rows.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::mt19937 random(3);
  for (int pass = 0; pass < 6; ++pass) {
    if (pass == 1) std::reverse(order.begin(), order.end());
    if (pass > 1) std::shuffle(order.begin(), order.end(), random);
    std::vector<Row> table;
    for (std::size_t i : order) table.push_back(rows[i]);
    int exitCode = -1;
    const auto records = RunTable(table, &exitCode);
    EXPECT_EQ(exitCode, kExitFormulaFailed);
    ASSERT_EQ(records.size(), table.size() + 1);
    for (std::size_t r = 0; r < table.size(); ++r) {
      SCOPED_TRACE("pass " + std::to_string(pass) + ", row " + std::to_string(r + 1));
      const std::vector<std::string>& record = records[r + 1];
      ASSERT_EQ(record.size(), 27u);
      EXPECT_EQ(record[0], std::to_string(r + 1));
      std::vector<std::string> got = {record[1]};
      got.insert(got.end(), record.begin() + 4, record.begin() + 18);
      got.push_back(record[23]);  // the warnings, after the conclusion's columns
      got.insert(got.end(), record.begin() + 24, record.end());  // the gas's three
      EXPECT_EQ(got, FreshResults(table[r]));
    }
  }
}

TEST(Batch, ABadRowIsRefusedAndTheNextIsCalculated) {
  int exitCode = -1;
  const auto records = RunTable({{{"abc", "", "", "", "", "", ""}},
                                 {{"", "", "", "", "", "СГ-16МТ-999", ""}},
                                 {{"30", "", "", "", "", "", ""}}},
                                &exitCode);
  EXPECT_EQ(exitCode, kExitBadInput);
  ASSERT_EQ(records.size(), 4u);
  EXPECT_EQ(records[1][1], "refused");
  EXPECT_NE(records[1][2].find("'abc' is not a complete number"), std::string::npos);
  EXPECT_EQ(records[2][1], "refused");
  EXPECT_NE(records[2][2].find("is not in its list"), std::string::npos);
  EXPECT_EQ(records[3][1], "ok");
  EXPECT_EQ(records[3][3], "30");
}

// The conclusion's columns: the permitted error, the verdict, both margins and the group with
// the largest share at Tmin, Pmin, as the conclusion of a fresh calculation gives them.
TEST(Batch, ConclusionColumnsFollowThePermittedError) {
  const std::string table =
      "assessment.permitted_error,conditions.pressure_min,pressure.accuracy_class\n"
      "2.02,,\n"  // the default edge error exactly: passes with margin 0
      "2.01,,\n"  // just below it
      ",,\n"      // no limit: no verdict, the budget still
      "5,0,\n"    // the edge fails to calculate: undetermined
      "-1,,\n"    // refused
      "3,,1\n";   // a coarse pressure sensor
  std::istringstream in(table);
  std::ostringstream out;
  std::ostringstream errors;
  EXPECT_EQ(RunBatch(in, "table.csv", out, errors).exitCode, kExitBadInput);
  std::istringstream written(out.str());
  CsvReader reader(written);
  std::vector<std::string> record;
  ASSERT_EQ(reader.Next(record), CsvReader::Result::Record);
  ASSERT_EQ(record.size(), 27u);
  EXPECT_EQ(std::vector<std::string>(record.begin() + 18, record.end()),
            (std::vector<std::string>{"permitted", "verdict", "margin.working", "margin.edge",
                                      "largest_share", "warnings", "gas.k", "gas.c",
                                      "gas.design_flow_standard"}));
  std::vector<std::vector<std::string>> rows;
  while (reader.Next(record) == CsvReader::Result::Record) rows.push_back(record);
  ASSERT_EQ(rows.size(), 6u);
  const auto tail = [](const std::vector<std::string>& row) {
    return std::vector<std::string>(row.begin() + 18, row.begin() + 23);
  };
  const auto margin = [](const std::string& permitted, const std::string& shown) {
    return MarginText(TextToReal(permitted) - TextToReal(shown));
  };
  const std::string working = rows[0][4 + 5];  // relative_error.6
  EXPECT_EQ(rows[0][11 + 5], "2.02");          // error_limit.6 with the defaults
  const std::string largest = LargestShare(Assess({}).edgeBudget);
  EXPECT_FALSE(largest.empty());
  EXPECT_EQ(tail(rows[0]), (std::vector<std::string>{"2.02", "соответствует",
                                                     margin("2.02", working), "0", largest}));
  EXPECT_EQ(tail(rows[1]), (std::vector<std::string>{"2.01", "не соответствует",
                                                     margin("2.01", working), "-0.01", largest}));
  EXPECT_EQ(tail(rows[2]), (std::vector<std::string>{"", "", "", "", largest}));
  EXPECT_EQ(rows[3][1], "failed");
  EXPECT_EQ(tail(rows[3]), (std::vector<std::string>{"5", "", margin("5", working), "", ""}));
  EXPECT_EQ(rows[4][1], "refused");
  EXPECT_NE(rows[4][2].find("'-1' is not a number >= 0"), std::string::npos);
  EXPECT_EQ(rows[5][1], "ok");
  const Assessment coarse =
      Assess({{"assessment.permitted_error", "3", 0}, {"pressure.accuracy_class", "1", 0}},
             AssessmentScope::WithoutSearch);
  EXPECT_EQ(tail(rows[5]),
            (std::vector<std::string>{"3", coarse.OverallText(), RealToText(coarse.working->margin),
                                      RealToText(coarse.edge->margin), "pressure_sensor"}));
}

// A result the row's calculation did not write, or wrote from such a result, is left empty:
// a failed standard-volume row gives no energy content error (it would read the empty row 6
// as 0 and show the calorific value error alone).
TEST(Batch, AResultTheRowDidNotCalculateIsLeftEmpty) {
  struct Case {
    std::vector<std::string> cells;
    std::vector<int> written;  // the relative error rows with a value, the rest empty
  } cases[] = {
      {{"", "1e200", "", "", "", "", ""}, {1, 2, 3, 4}},  // the meter error overflows row 5
      {{"", "", "0", "", "", "", ""}, {3, 4, 5}},         // the pressure divides by zero
      {{"", "", "", "", "", "", ""}, {1, 2, 3, 4, 5, 6, 7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.cells));
    int exitCode = 0;
    const auto records = RunTable({{c.cells}}, &exitCode);
    ASSERT_EQ(records.size(), 2U);
    const std::vector<std::string>& row = records[1];
    EXPECT_EQ(row[1], c.written.size() == 7 ? "ok" : "failed");
    for (int r = 1; r <= 7; ++r) {
      const bool written = std::ranges::find(c.written, r) != c.written.end();
      EXPECT_EQ(row[3 + static_cast<std::size_t>(r)].empty(), !written) << "relative_error." << r;
    }
  }
}

TEST(Batch, ABadTableIsRefusedWithItsLine) {
  struct Case {
    std::string table;
    std::string message;
  };
  const Case cases[] = {
      {"", "the table is empty"},
      {"flow.colour\n1\n", "unknown key 'flow.colour' in the header"},
      {"method,method\nNX-19,NX-19\n", "key 'method' given twice"},
      {"method\n\"NX-19\n", ":2: a quoted field is not closed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table);
    std::istringstream in(c.table);
    std::ostringstream out;
    std::ostringstream errors;
    const BatchResult result = RunBatch(in, "t.csv", out, errors);
    EXPECT_EQ(result.exitCode, kExitBadInput);
    EXPECT_FALSE(result.finished);
    EXPECT_NE(errors.str().find(c.message), std::string::npos) << errors.str();
  }
}

TEST(CsvReader, ReadsQuotedFieldsAndLineEndsAsTheStandardWrites) {
  std::istringstream in("a,\"b,c\",\"d\"\"e\"\r\n\r\n\"x\ny\",,z\nlast");
  CsvReader reader(in);
  std::vector<std::string> record;
  ASSERT_EQ(reader.Next(record), CsvReader::Result::Record);
  EXPECT_EQ(record, (std::vector<std::string>{"a", "b,c", "d\"e"}));
  ASSERT_EQ(reader.Next(record), CsvReader::Result::Record);
  EXPECT_EQ(record, (std::vector<std::string>{"x\ny", "", "z"}));
  EXPECT_EQ(reader.line(), 3u);
  ASSERT_EQ(reader.Next(record), CsvReader::Result::Record);
  EXPECT_EQ(record, (std::vector<std::string>{"last"}));
  EXPECT_EQ(reader.Next(record), CsvReader::Result::End);
  EXPECT_EQ(CsvRecord({"a", "b,c", "d\"e", " f"}), "a,\"b,c\",\"d\"\"e\",\" f\"\r\n");
}

}  // namespace
}  // namespace gascalc::cli

namespace gascalc::cli {
namespace {

struct TableRun {
  BatchResult result;
  std::string output;
  std::string errors;
};

TableRun RunText(const std::string& table) {
  std::istringstream in(table);
  std::ostringstream out;
  std::ostringstream errors;
  const BatchResult result = RunBatch(in, "t.csv", out, errors);
  return {result, out.str(), errors.str()};
}

std::vector<std::vector<std::string>> Records(const std::string& text, char separator) {
  std::istringstream in(text);
  CsvReader reader(in, separator);
  std::vector<std::vector<std::string>> records;
  std::vector<std::string> record;
  while (reader.Next(record) == CsvReader::Result::Record) records.push_back(record);
  return records;
}

TEST(Batch, ASpreadsheetsSemicolonTableIsReadAndAnsweredInItsDialect) {
  // The same two rows as a spreadsheet writes them in each locale.
  const std::string comma =
      "flow.design_flow,pressure.gas_pressure,method\r\n30,\"0,6\",NX-19\r\n\"25,5\",,\r\n";
  const std::string semicolon =
      "flow.design_flow;pressure.gas_pressure;method\r\n30;0,6;NX-19\r\n25,5;;\r\n";
  const TableRun byComma = RunText(comma);
  const TableRun bySemicolon = RunText(semicolon);
  ASSERT_TRUE(byComma.result.finished) << byComma.errors;
  ASSERT_TRUE(bySemicolon.result.finished) << bySemicolon.errors;
  EXPECT_EQ(bySemicolon.result.exitCode, byComma.result.exitCode);
  const auto expected = Records(byComma.output, ',');
  const auto written = Records(bySemicolon.output, ';');
  ASSERT_EQ(written.size(), 3U);
  ASSERT_EQ(expected.size(), 3U);
  EXPECT_EQ(written[0], expected[0]);
  for (std::size_t row = 1; row < 3; ++row) {
    ASSERT_EQ(written[row].size(), expected[row].size());
    EXPECT_EQ(written[row][1], "ok");
    // The numbers with the decimal comma, as that spreadsheet reads them.
    for (std::size_t cell = 3; cell < expected[row].size(); ++cell) {
      std::string withComma = expected[row][cell];
      std::replace(withComma.begin(), withComma.end(), '.', ',');
      EXPECT_EQ(written[row][cell], withComma) << row << ", " << cell;
    }
  }
  EXPECT_EQ(written[2][3], "25,5");
}

TEST(Batch, HeadersAndCellsAsSpreadsheetsWriteThem) {
  struct Case {
    std::string table;
    int exitCode;
    std::string expected;  // in the output when finished, else in the errors
  };
  const std::string longCell = "\"" + std::string(kMaxCsvRecordBytes - 40, '1') + "\"";
  const Case cases[] = {
      // A byte-order mark before a quoted first key, in both dialects.
      {"\xEF\xBB\xBF\"flow.design_flow\",method\r\n30,\r\n", 0, "\r\n1,ok,,30,"},
      {"\xEF\xBB\xBF\"flow.design_flow\";\"method\"\r\n30;\r\n", 0, "\r\n1;ok;;30;"},
      // A "#" line inside a quoted cell is the cell's text, not a comment.
      {"flow.design_flow\n\"30\n# a note\"\n", 2, "'30\\n# a note' is not a value"},
      {"method,flow.design_flow\n\"# NX-19\",30\n", 2, "'# NX-19' is not in its list"},
      // Blank lines are no part of a record's length.
      {"flow.design_flow\n" + std::string(kMaxCsvRecordBytes, '\n') + "30\n", 0, "1,ok,,30,"},
      {"flow.design_flow\n" + longCell + "\n", 2, "is not a complete number"},
      {"flow.design_flow\n\"" + std::string(kMaxCsvRecordBytes, '1') + "\"\n", 2,
       "t.csv:2: a record longer than 65536 bytes"},
      // Neither separator gives known keys: both are named.
      {"flow.design_flow;pressure.colour\n1;2\n", 2,
       "unknown key 'pressure.colour' in the header (keys tried as separated by ',' and by ';')"},
      {"flow.design_flow|method\n", 2, "unknown key 'flow.design_flow|method'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table.substr(0, 60));
    const TableRun run = RunText(c.table);
    EXPECT_EQ(run.result.exitCode, c.exitCode) << run.errors;
    const bool refusedWhole = !run.result.finished;
    EXPECT_NE((refusedWhole ? run.errors : run.output).find(c.expected), std::string::npos)
        << run.output << run.errors;
  }
}

}  // namespace
}  // namespace gascalc::cli
