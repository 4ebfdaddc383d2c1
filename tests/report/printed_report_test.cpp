// The report of a calculation as data and as the printed document's sections: every input and
// result the window shows, in the window's order, and the rows that a failed calculation left
// behind marked as such until a good one writes them again.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "inputs/input_keys.h"
#include "inputs/input_set.h"
#include "report/printed_report.h"
#include "report/report.h"
#include "sheets/error_limit_sheet.h"
#include "sheets/relative_error_sheet.h"
#include "tests/sheets/root_fixture.h"

namespace gascalc {
namespace {

using gascalc::testing::CalculationError;

class ReportOfCalculation : public gascalc::testing::RootTest {
 protected:
  // Types the input set into the fields in order, calculates, and reads the report.
  Report CalculateWith(const std::string& inputSet, const std::string& source = "") {
    const ParsedInputSet set = ParseAndCheckInputSet(inputSet, root_);
    EXPECT_TRUE(set.problems.empty()) << inputSet;
    ApplyInputSet(set.entries, root_);
    messages_.clear();
    root_.Calculate();
    std::vector<std::string> texts;
    for (const auto& message : messages_) texts.push_back(message.text);
    return CollectReport(source, root_, texts);
  }

  // The rows (1-based) of a page that the report marks as not of this calculation.
  static std::set<int> StaleRows(const std::vector<ReportRow>& rows) {
    std::set<int> stale;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      if (!rows[i].current) stale.insert(static_cast<int>(i) + 1);
    }
    return stale;
  }
  static std::set<int> StaleRows(const nlohmann::json& rows) {
    std::set<int> stale;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      if (rows[i].contains("current")) {
        EXPECT_EQ(rows[i]["current"], false);  // only a stale row says so
        stale.insert(static_cast<int>(i) + 1);
      }
    }
    return stale;
  }
};

const PrintedSection* FindSection(const PrintedReport& printed, const std::string& title) {
  for (const PrintedSection& section : printed.sections) {
    if (section.title == title) return &section;
  }
  return nullptr;
}

TEST_F(ReportOfCalculation, PrintedSectionsHoldEveryInputAndResultInTheWindowsOrder) {
  const Report report = CalculateWith("flow.design_flow = 30\ninstrument.meter = RVG G400\n");
  const PrintedReport printed = LayOutReport(report);

  // The instruments and the method first, then the four input pages as the tabs name them,
  // then the two result pages.
  std::vector<std::string> titles;
  for (const PrintedSection& section : printed.sections) titles.push_back(section.title);
  EXPECT_EQ(titles,
            (std::vector<std::string>{kChoicesGroup, "Давление газа", "Температура газа",
                                      "Расход газа", "Характеристики измеряемой среды",
                                      "Относительная погрешность", root_.errorLimit().box().text}));

  // Every field, under its page, with the caption of its page, its unit and the text it shows.
  std::size_t shown = 0;
  for (const FieldKey& field : FieldKeys()) {
    SCOPED_TRACE(std::string(field.key));
    // The permitted error stands in the conclusion, with its verdict (assessment_test.cpp).
    if (field.page == InputPage::Assessment) continue;
    const PrintedSection* section = FindSection(printed, std::string(PageCaption(field.page)));
    ASSERT_NE(section, nullptr);
    const auto row =
        std::find_if(section->rows.begin(), section->rows.end(), [&](const PrintedRow& r) {
          return r.value == DecimalComma(field.field(root_).text()) && r.unit == field.unit;
        });
    ASSERT_NE(row, section->rows.end());
    EXPECT_FALSE(section->results);
    ++shown;
  }
  EXPECT_EQ(shown, 29U);
  const PrintedSection& pressure = printed.sections[1];
  ASSERT_EQ(pressure.rows.size(), 6U);
  EXPECT_EQ(pressure.rows[2].caption, "давление газа (МПа)");
  EXPECT_EQ(pressure.rows[2].value, "0,15 ");
  EXPECT_EQ(pressure.rows[2].unit, "МПа");
  // The meter error is captioned as its page now names it, after the design flow rule.
  const PrintedSection& flow = printed.sections[3];
  ASSERT_EQ(flow.rows.size(), 6U);
  EXPECT_EQ(flow.rows[2].value, "30");
  EXPECT_EQ(flow.rows[2].unit, "м3/час");
  EXPECT_EQ(flow.rows[3].caption, "Погрешность счетчика при расчетном расходе 30 м3/час, %");
  EXPECT_EQ(flow.rows[3].value, "2");
  const PrintedSection& choices = printed.sections[0];
  ASSERT_EQ(choices.rows.size(), 5U);
  EXPECT_EQ(choices.rows[1].caption, "Счетчик газа");
  EXPECT_EQ(choices.rows[1].value, "RVG G400");
  EXPECT_EQ(choices.rows[4].value, "NX-19");

  // Both result pages: each row's caption, the very text of its field and "%".
  const std::pair<const PrintedSection*, ResultRows*> pages[] = {
      {&printed.sections[5], &root_.relativeError().rows()},
      {&printed.sections[6], &root_.errorLimit().rows()}};
  for (const auto& [section, rows] : pages) {
    SCOPED_TRACE(section->title);
    EXPECT_TRUE(section->results);
    ASSERT_EQ(section->rows.size(), 7U);
    for (int row = 1; row <= 7; ++row) {
      const PrintedRow& printedRow = section->rows[static_cast<std::size_t>(row - 1)];
      EXPECT_EQ(printedRow.caption, rows->caption(row));
      EXPECT_EQ(printedRow.value, DecimalComma(rows->field(row).text()));
      EXPECT_EQ(printedRow.unit, "%");
      EXPECT_TRUE(printedRow.current);
    }
  }
  // sqrt(2^2 + (20/70)^2) = 2.02 on the error limit page; the energy content row unrounded.
  EXPECT_EQ(printed.sections[6].rows[4].value, "2,02");
  EXPECT_GE(printed.sections[5].rows[6].value.size(), 15U);

  EXPECT_TRUE(printed.incompleteMark.empty());
  EXPECT_TRUE(printed.messages.empty());
  EXPECT_EQ(printed.signatures, (std::vector<std::string>{"Расчет выполнил", "Проверил"}));
}

TEST_F(ReportOfCalculation, FactsNameTheObjectTheMethodTheDateTheProgramAndTheInputFile) {
  using Facts = std::vector<std::pair<std::string, std::string>>;
  const struct {
    const char* inputSet;
    const char* source;
    Facts first;  // before the date
    const char* file;
  } cases[] = {
      {"", "", {{"Методика", "ПР 50.2.019-2006"}}, nullptr},
      {"", "/home/engineer/узел 7.txt", {{"Методика", "ПР 50.2.019-2006"}}, "узел 7.txt"},
      {"report.object = ГРП «Северный», ул. Заводская 1.5\n",
       "C:\\узлы\\7.gascalc",
       {{"Объект", "ГРП «Северный», ул. Заводская 1.5"}, {"Методика", "ПР 50.2.019-2006"}},
       "7.gascalc"},
      {"report.unit = Узел учета № 2\nreport.object = Котельная\n",
       "set.gascalc",
       {{"Объект", "Котельная"},
        {"Узел учета", "Узел учета № 2"},
        {"Методика", "ПР 50.2.019-2006"}},
       "set.gascalc"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    root_.Reset();
    const Report report = CalculateWith(c.inputSet, c.source);
    const PrintedReport printed = LayOutReport(report);
    EXPECT_EQ(printed.title, "Расчет погрешностей узла учета газа");
    ASSERT_EQ(printed.facts.size(), c.first.size() + (c.file != nullptr ? 3 : 2));
    EXPECT_EQ(Facts(printed.facts.begin(), printed.facts.begin() + c.first.size()), c.first);
    // The report holds "YYYY-MM-DD HH:MM"; the document says "DD.MM.YYYY HH:MM".
    ASSERT_EQ(report.createdAt.size(), 16U);
    ASSERT_EQ(report.createdAt[4], '-');
    const auto& [dateLabel, date] = printed.facts[c.first.size()];
    EXPECT_EQ(dateLabel, "Дата и время расчета");
    EXPECT_EQ(date, report.createdAt.substr(8, 2) + "." + report.createdAt.substr(5, 2) + "." +
                        report.createdAt.substr(0, 4) + " " + report.createdAt.substr(11));
    EXPECT_EQ(printed.date, date);
    EXPECT_NE(printed.facts[c.first.size() + 1].second.find(GASCALC_VERSION), std::string::npos);
    if (c.file != nullptr) {
      EXPECT_EQ(printed.facts.back(),
                (std::pair<std::string, std::string>{"Исходные данные", c.file}));
    }
  }
}

TEST(DocumentForms, DecimalCommaOnlyBetweenDigitsAndDatesDayFirst) {
  const std::pair<const char*, const char*> numbers[] = {
      {"1.25", "1,25"},
      {"0.15 ", "0,15 "},
      {"-0.5", "-0,5"},
      {"1e-05", "1e-05"},
      {"Мпа: Макс.", "Мпа: Макс."},
      {".5", ".5"},
      {"5.", "5."},
      {"√(0.05·400/300) = 1.0022 → 1.00 %", "√(0,05·400/300) = 1,0022 → 1,00 %"}};
  for (const auto& [text, shown] : numbers) EXPECT_EQ(DecimalComma(text), shown) << text;
  EXPECT_EQ(DocumentDate("2026-12-13 16:51"), "13.12.2026 16:51");
  EXPECT_EQ(DocumentDate("not a date"), "not a date");
  EXPECT_EQ(FileNameOnly("/a/b/c.gascalc"), "c.gascalc");
  EXPECT_EQ(FileNameOnly("C:\\a\\c.gascalc"), "c.gascalc");
  EXPECT_EQ(FileNameOnly("<stdin>"), "<stdin>");
}

// A formula that fails leaves the rows it and everything after it would have written; those
// rows are marked, and a report of them says so on its first lines instead of showing them.
struct FailureCase {
  const char* inputSet;
  int position;  // of the fault in the formula that failed
  std::set<int> staleRelative;
  std::set<int> staleLimit;
};

TEST_F(ReportOfCalculation, AFailedCalculationMarksTheRowsItDidNotWriteUntilAGoodOneDoes) {
  const FailureCase cases[] = {
      // The pressure channel divides by the gas pressure: its two rows, and the standard
      // volume and energy content computed from it.
      {"pressure.gas_pressure = 0\n", 12, {1, 2, 6, 7}, {}},
      // The working volume divides by the design flow: the flow rows and what follows.
      {"flow.design_flow = 0\nflow.meter_error = 1\n", 16, {5, 6, 7}, {}},
      // The error limit's flow step divides by the minimum flow: it and the two combinations.
      {"conditions.flow_min = 0\n", 16, {}, {5, 6, 7}},
  };
  const Report good = CalculateWith("");
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.inputSet);
    const Report failed = CalculateWith(c.inputSet);
    ASSERT_FALSE(failed.messages.empty());
    // One message a press: the first failure's two lines, then where it stands.
    ASSERT_EQ(failed.messages.size(), 1u);
    EXPECT_TRUE(failed.messages.front().starts_with(CalculationError(c.position) + "\r\nРасчет "))
        << failed.messages.front();
    EXPECT_TRUE(failed.incomplete());
    EXPECT_EQ(StaleRows(failed.relative), c.staleRelative);
    EXPECT_EQ(StaleRows(failed.limit), c.staleLimit);
    const nlohmann::json json = nlohmann::json::parse(RenderJson(failed));
    EXPECT_EQ(StaleRows(json["relative_error"]), c.staleRelative);
    EXPECT_EQ(StaleRows(json["error_limit"]), c.staleLimit);

    // Printed: the mark at the top, each stale row's value replaced, the messages on one line.
    const PrintedReport printed = LayOutReport(failed);
    EXPECT_NE(printed.incompleteMark.find(kNotRecalculated), std::string::npos);
    for (const auto& [section, stale] : {std::pair{&printed.sections[5], &c.staleRelative},
                                         std::pair{&printed.sections[6], &c.staleLimit}}) {
      for (int row = 1; row <= 7; ++row) {
        const PrintedRow& printedRow = section->rows[static_cast<std::size_t>(row - 1)];
        const bool isStale = stale->count(row) > 0;
        EXPECT_EQ(printedRow.current, !isStale) << section->title << " row " << row;
        EXPECT_EQ(printedRow.value == kNotRecalculated, isStale) << row;
        EXPECT_EQ(printedRow.unit, isStale ? "" : "%") << row;
      }
    }
    ASSERT_EQ(printed.messages.size(), failed.messages.size());
    EXPECT_EQ(printed.messages.front().find('\r'), std::string::npos);
    EXPECT_NE(printed.messages.front().find("Обнаружена в позиции"), std::string::npos);
    EXPECT_NE(RenderText(failed).find(kNotRecalculated), std::string::npos);
    // The browser's form of the same report: the mark, and each stale row set apart.
    const std::string html = RenderHtml(failed);
    EXPECT_NE(html.find(printed.incompleteMark), std::string::npos);
    std::size_t staleInHtml = 0;
    for (std::size_t at = 0; (at = html.find("<tr class=\"stale\">", at)) != std::string::npos;
         ++at) {
      ++staleInHtml;
    }
    EXPECT_EQ(staleInHtml, c.staleRelative.size() + c.staleLimit.size());

    // The defaults typed back: every row is of this calculation again, as at the start.
    const Report again = CalculateWith(
        "pressure.gas_pressure = 0.15\nflow.design_flow = 300\nflow.meter_error = 1\n"
        "conditions.flow_min = 70\n");
    EXPECT_TRUE(again.messages.empty());
    EXPECT_TRUE(StaleRows(again.relative).empty());
    EXPECT_TRUE(StaleRows(again.limit).empty());
    EXPECT_EQ(RenderJson(again).find("\"current\""), std::string::npos);
    EXPECT_TRUE(LayOutReport(again).incompleteMark.empty());
    for (std::size_t i = 0; i < 7; ++i) {
      EXPECT_EQ(again.relative[i].value, good.relative[i].value) << i;
      EXPECT_EQ(again.limit[i].value, good.limit[i].value) << i;
    }
  }
}

}  // namespace
}  // namespace gascalc

namespace gascalc {
namespace {

TEST_F(ReportOfCalculation, PrintedValuesAreCutAsMessagesCutThemAndNamesEscaped) {
  // A complete number of 357 characters.
  const std::string longNumber = "0." + std::string(354, '0') + "1";
  ASSERT_EQ(longNumber.size(), 357U);
  const struct {
    std::string inputSet;
    std::string source;
    std::string value;  // as printed
  } cases[] = {
      {"conditions.density = " + longNumber + "\n", "set.txt",
       "0," + longNumber.substr(2, 78) + "…"},
      {"conditions.density = 0.7\n", "a\x1b[2Jb\xe2\x80\xae.txt", "0,7"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    const Report report = CalculateWith(c.inputSet, c.source);
    const PrintedReport printed = LayOutReport(report);
    bool found = false;
    for (const PrintedSection& section : printed.sections) {
      for (const PrintedRow& row : section.rows) {
        EXPECT_LE(row.value.size(), 80U + std::string("…").size()) << row.caption;
        found = found || row.value == c.value;
      }
    }
    EXPECT_TRUE(found) << c.value;
    ASSERT_EQ(printed.facts.size(), 4U);
    EXPECT_EQ(printed.facts[3].second.find('\x1b'), std::string::npos);
    EXPECT_EQ(printed.facts[3].second.find("\xe2\x80\xae"), std::string::npos);
  }
  EXPECT_EQ(LayOutReport(CalculateWith("", "a\x1b[2Jb.txt")).facts[3].second, "a\\x1b[2Jb.txt");
}

}  // namespace
}  // namespace gascalc
