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
#include "report/report.h"
#include "sheets/schema_root.h"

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
  for (const ReportRow& r : report.relative) results.push_back(r.value);
  for (const ReportRow& r : report.limit) results.push_back(r.value);
  std::string warnings;
  for (const Warning& w : report.warnings) warnings += (warnings.empty() ? "" : "; ") + w.text;
  results.push_back(warnings);
  return results;
}

std::vector<std::vector<std::string>> RunTable(const std::vector<Row>& rows, int* exitCode) {
  std::string table = CsvRecord(kColumns);
  for (const Row& row : rows) table += CsvRecord(row.cells);
  std::istringstream in(table);
  std::ostringstream out;
  std::ostringstream errors;
  *exitCode = RunBatch(in, "table.csv", out, errors);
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
      {{"500", "", "0.9", "-300", "", "", ""}},  // three warnings, the last column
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
      ASSERT_EQ(record.size(), 19u);
      EXPECT_EQ(record[0], std::to_string(r + 1));
      std::vector<std::string> got = {record[1]};
      got.insert(got.end(), record.begin() + 4, record.end());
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
    EXPECT_EQ(RunBatch(in, "t.csv", out, errors), kExitBadInput);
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
