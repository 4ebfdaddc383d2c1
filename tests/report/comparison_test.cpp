// Variants side by side: each column calculated on a calculator of its own, the inputs that
// differ from the first column marked and listed, a failed column left stale without touching
// the others, and the table written as CSV in both dialects.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <sstream>
#include <string>
#include <vector>

#include "inputs/csv_table.h"
#include "inputs/input_set.h"
#include "report/comparison.h"
#include "sheets/schema_root.h"

namespace gascalc {
namespace {

ComparisonColumn Column(const std::string& source, const std::string& inputSet) {
  SchemaRoot check;
  check.Start();
  const ParsedInputSet set = ParseAndCheckInputSet(inputSet, check);
  EXPECT_TRUE(set.problems.empty()) << inputSet;
  return CalculateColumn(source, set.entries);
}

const ComparisonRow& RowOf(const ComparisonTable& table, const std::string& key) {
  for (const ComparisonRow& row : table.rows) {
    if (row.key == key) return row;
  }
  ADD_FAILURE() << "no row " << key;
  static const ComparisonRow none;
  return none;
}

bool HasRow(const ComparisonTable& table, const std::string& key) {
  for (const ComparisonRow& row : table.rows) {
    if (row.key == key) return true;
  }
  return false;
}

// The marks of one row, one a column.
std::vector<bool> Marks(const ComparisonRow& row) {
  std::vector<bool> marks;
  for (const ComparisonCell& cell : row.cells) marks.push_back(cell.differs);
  return marks;
}

std::vector<bool> Stale(const ComparisonTable& table, const std::string& prefix,
                        std::size_t column) {
  std::vector<bool> stale;
  for (int n = 1; n <= 7; ++n) {
    stale.push_back(RowOf(table, prefix + "." + std::to_string(n)).cells.at(column).stale);
  }
  return stale;
}

TEST(Comparison, InputsThatDifferFromTheFirstColumnAreMarkedInTheirCellsAndListed) {
  const std::vector<ComparisonColumn> columns{
      Column("a.gascalc", "instrument.meter = RVG G100\nflow.design_flow = 30\n"),
      Column("b.gascalc", "instrument.meter = RVG G160\nflow.design_flow = 30\n"),
      // The same inputs as the first, one typed without the blank a fresh field holds.
      Column("c.gascalc",
             "instrument.meter = RVG G100\nflow.design_flow = 30\npressure.accuracy_class = "
             "0.25\n"),
      Column(
          "d.gascalc",
          "instrument.meter = RVG G100\nflow.design_flow = 30\npressure.accuracy_class = 0.5\n")};
  const ComparisonTable table = TabulateComparison(columns);
  EXPECT_EQ(table.headings,
            (std::vector<std::string>{"a.gascalc", "b.gascalc", "c.gascalc", "d.gascalc"}));
  // In the order of the rows: the instruments first, then the pages.
  EXPECT_EQ(table.differs,
            (std::vector<std::string>{"instrument.meter", "pressure.accuracy_class"}));
  EXPECT_EQ(DifferingKeys(columns), table.differs);
  EXPECT_EQ(Marks(RowOf(table, "instrument.meter")),
            (std::vector<bool>{false, true, false, false}));
  EXPECT_EQ(Marks(RowOf(table, "pressure.accuracy_class")),
            (std::vector<bool>{false, false, false, true}));
  EXPECT_EQ(Marks(RowOf(table, "flow.design_flow")),
            (std::vector<bool>{false, false, false, false}));
  EXPECT_EQ(RowOf(table, "instrument.meter").cells[1].text, "RVG G160");
  // Another meter changes what the flow page computes from it; results are never marked.
  for (const ComparisonRow& row : table.rows) {
    if (row.kind == ComparisonRowKind::Result || row.kind == ComparisonRowKind::Conclusion) {
      EXPECT_EQ(Marks(row), std::vector<bool>(4)) << row.key;
    }
  }

  const std::string text = RenderComparisonText(columns);
  EXPECT_NE(text.find("RVG G160 *"), std::string::npos) << text;
  EXPECT_EQ(text.find("RVG G100 *"), std::string::npos) << text;
  EXPECT_NE(text.find("instrument.meter pressure.accuracy_class"), std::string::npos) << text;
}

TEST(Comparison, AFailedColumnIsStaleWhileTheOthersStayWhole) {
  const std::string good = "flow.design_flow = 30\n";
  const std::vector<ComparisonColumn> columns{
      Column("good", good), Column("failing", good + "pressure.gas_pressure = 0\n"),
      Column("again", good), RefusedColumn("refused", {"refused:1: unknown key 'x'"})};
  const ComparisonTable table = TabulateComparison(columns);
  EXPECT_FALSE(columns[0].failed());
  EXPECT_TRUE(columns[1].failed());
  EXPECT_TRUE(columns[3].refused());
  const std::vector<bool> whole(7, false);
  EXPECT_EQ(Stale(table, "relative_error", 0), whole);
  EXPECT_EQ(Stale(table, "error_limit", 0), whole);
  EXPECT_EQ(Stale(table, "relative_error", 2), whole);
  EXPECT_EQ(Stale(table, "error_limit", 2), whole);
  // The pressure channel's formula divides by the gas pressure: its row and what reads it.
  EXPECT_TRUE(Stale(table, "relative_error", 1)[0]);
  EXPECT_NE(Stale(table, "relative_error", 1), whole);
  // The same set gives the same column, whatever failed beside it.
  for (const ComparisonRow& row : table.rows) {
    if (row.kind == ComparisonRowKind::Heading || row.key == "state") continue;
    EXPECT_EQ(row.cells[0].text, row.cells[2].text) << row.key;
    EXPECT_EQ(row.cells[3].text, "") << row.key;
  }
  const ComparisonRow& state = RowOf(table, "state");
  EXPECT_EQ(state.cells[0].text, "выполнен");
  EXPECT_EQ(state.cells[1].text, "ошибка вычисления");
  EXPECT_EQ(state.cells[3].text, "файл не принят: refused:1: unknown key 'x'");
  // A refused column compares with nothing: it marks no input.
  EXPECT_TRUE(table.differs == std::vector<std::string>{"pressure.gas_pressure"});
  // A document never shows a stale value as a result.
  const std::string csv = RenderComparisonCsv(columns);
  EXPECT_NE(csv.find(kNotRecalculated), std::string::npos);
  // The printed form's notes: the failure in the document's numbers, the refusal as it came.
  const PrintedComparison printed = LayOutComparison(columns);
  const auto noteOf = [&printed](const std::string& start) {
    for (const std::string& note : printed.notes) {
      if (note.starts_with(start)) return note;
    }
    return std::string();
  };
  EXPECT_NE(noteOf("failing: ").find("= 0,63 МПа"), std::string::npos) << noteOf("failing: ");
  EXPECT_EQ(noteOf("refused: "), "refused: refused:1: unknown key 'x'");
  // No number of the program's own with a decimal point anywhere else in the document (the
  // refusal quotes its file as it came, and "0.1" is no file name here).
  const auto pointed = [](const std::string& text) {
    for (std::size_t at = 1; at + 1 < text.size(); ++at) {
      if (text[at] == '.' && std::isdigit(static_cast<unsigned char>(text[at - 1])) &&
          std::isdigit(static_cast<unsigned char>(text[at + 1]))) {
        return true;
      }
    }
    return false;
  };
  for (const ComparisonRow& row : printed.table.rows) {
    for (const ComparisonCell& cell : row.cells) {
      if (row.key != "state") {
        EXPECT_FALSE(pointed(cell.text)) << row.key << ": " << cell.text;
      }
    }
  }
  for (const std::string& note : printed.notes) {
    if (!note.starts_with("refused: ")) {
      EXPECT_FALSE(pointed(note)) << note;
    }
  }
}

TEST(Comparison, TheConclusionRowsComeWithAPermittedError) {
  const std::vector<ComparisonColumn> without{Column("a", ""),
                                              Column("b", "flow.design_flow = 30\n")};
  EXPECT_FALSE(HasRow(TabulateComparison(without), "verdict.overall"));

  const std::vector<ComparisonColumn> columns{Column("a", "assessment.permitted_error = 2.5\n"),
                                              Column("b", "assessment.permitted_error = 1\n"),
                                              Column("c", "")};
  const ComparisonTable table = TabulateComparison(columns);
  const std::string working = RowOf(table, "relative_error.6").cells[0].text;
  const std::string edge = RowOf(table, "error_limit.6").cells[0].text;
  ASSERT_FALSE(working.empty());
  // The shown value, the verdict and the margin against the column's own limit.
  EXPECT_EQ(
      RowOf(table, "verdict.working").cells[0].text.rfind(working + " %: соответствует, запас", 0),
      0U)
      << RowOf(table, "verdict.working").cells[0].text;
  EXPECT_EQ(RowOf(table, "verdict.edge")
                .cells[1]
                .text.rfind(edge + " %: не соответствует, превышение", 0),
            0U)
      << RowOf(table, "verdict.edge").cells[1].text;
  EXPECT_EQ(RowOf(table, "verdict.overall").cells[1].text, "не соответствует");
  EXPECT_EQ(RowOf(table, "verdict.overall").cells[2].text, "не задана");
  // The largest contributor: a group's caption and its share.
  const std::string largest = RowOf(table, "largest.working").cells[0].text;
  bool named = false;
  for (const BudgetGroup& group : BudgetGroups()) {
    named = named || largest.rfind(std::string(group.caption) + ", ", 0) == 0;
  }
  EXPECT_TRUE(named) << largest;
  EXPECT_EQ(largest.substr(largest.size() - 2), " %");
}

TEST(Comparison, TheCsvReadsBackInBothDialects) {
  const std::vector<ComparisonColumn> columns{
      Column("a.gascalc", "flow.design_flow = 30\n"),
      Column("b;c \"2\".gascalc", "flow.design_flow = 45\n")};
  const ComparisonTable table = TabulateComparison(columns);
  ASSERT_NE(std::ranges::find(table.differs, "flow.design_flow"), table.differs.end());
  for (const char separator : {',', ';'}) {
    SCOPED_TRACE(separator);
    std::istringstream csv(RenderComparisonCsv(columns, separator));
    CsvReader reader(csv, separator);
    std::vector<std::string> fields;
    ASSERT_EQ(reader.Next(fields), CsvReader::Result::Record);
    EXPECT_EQ(fields, (std::vector<std::string>{"key", "caption", "unit", "a.gascalc",
                                                "b;c \"2\".gascalc", "differs"}));
    std::size_t records = 0;
    std::size_t tableRows = 0;
    for (const ComparisonRow& row : table.rows) tableRows += row.kind != ComparisonRowKind::Heading;
    while (reader.Next(fields) == CsvReader::Result::Record) {
      ++records;
      ASSERT_EQ(fields.size(), 6U);
      const ComparisonRow& row = RowOf(table, fields[0]);
      EXPECT_EQ(fields[1], row.caption);
      for (std::size_t i = 0; i < 2; ++i) {
        std::string expected = row.cells[i].text;
        // The semicolon dialect is a Russian spreadsheet's: decimal commas.
        if (separator == ';') {
          for (std::size_t at = 1; at + 1 < expected.size(); ++at) {
            if (expected[at] == '.' && std::isdigit(static_cast<unsigned char>(expected[at - 1])) &&
                std::isdigit(static_cast<unsigned char>(expected[at + 1]))) {
              expected[at] = ',';
            }
          }
        }
        EXPECT_EQ(fields[3 + i], expected) << fields[0];
      }
      const bool differs = std::ranges::find(table.differs, fields[0]) != table.differs.end();
      EXPECT_EQ(fields[5], differs ? "*" : "") << fields[0];
    }
    EXPECT_EQ(reader.problem(), "");
    EXPECT_EQ(records, tableRows);
  }
}

}  // namespace
}  // namespace gascalc
