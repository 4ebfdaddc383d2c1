// A field holding a prefix of a number at Calculate: the warning says what each result page
// took for it, and what it says is what the pages did (typing the numbers it names gives the
// same rows).
#include "report/incomplete_numbers.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "inputs/input_keys.h"
#include "inputs/input_set.h"
#include "report/printed_report.h"
#include "report/report.h"
#include "sheets/error_limit_sheet.h"
#include "sheets/relative_error_sheet.h"
#include "sheets/result_rows.h"
#include "sheets/schema_root.h"
#include "values/conversions.h"
#include "values/edit_field.h"

namespace gascalc {
namespace {

void Paste(SchemaRoot& root, std::string_view key, const std::string& text) {
  FindFieldKey(key)->field(root).UserEdit(text, static_cast<int>(text.size()));
}

// A started root with `complete` typed into the field of `key`, then `prefix` over it,
// calculated.
void TypeAndCalculate(SchemaRoot& root, std::string_view key, const std::string& complete,
                      const std::string& prefix) {
  root.Start();
  Paste(root, key, complete);
  Paste(root, key, prefix);
  root.Calculate();
}

std::vector<std::string> Sentences(SchemaRoot& root) {
  std::vector<std::string> texts;
  for (const Warning& warning : IncompleteNumberWarnings(root)) texts.push_back(warning.text);
  return texts;
}

struct FormCase {
  int line;
  std::string key;
  std::string complete;  // typed first: the field's last complete number
  std::string what;      // what the sentence says the pages took
};

// Each kind of field (read by both pages, by one through its value or its mirror, by one in
// two ways, by neither) with each form of a prefix.
TEST(IncompleteNumbers, EachFormTellsWhatEachPageTook) {
  const char* forms[] = {"-", "+", ".", "-.", "1e", "1e-", "2E+", "1 e"};
  const FormCase cases[] = {
      {__LINE__, "pressure.accuracy_class", "0.5",
       "в расчете погрешности принято 0, в расчете предела — 0.5"},
      {__LINE__, "flow.meter_error", "1.5",
       "в расчете погрешности принято 0, в расчете предела — 1.5"},
      {__LINE__, "pressure.gas_pressure", "0.3", "в расчете погрешности принято 0"},
      {__LINE__, "conditions.calorific_value_error", "0.3", "в расчете погрешности принято 0.3"},
      {__LINE__, "conditions.pressure_min", "0.2", "в расчете предела принято 0.2"},
      {__LINE__, "conditions.ambient_lower", "-30", "в расчете предела принято 0"},
      {__LINE__, "conditions.temperature_min", "-5",
       "в расчете предела принято -5 для tmin и 0 для Δtн"},
      {__LINE__, "conditions.density", "0.7", "в расчетах погрешности и предела не участвует"},
  };
  for (const FormCase& c : cases) {
    for (const std::string form : forms) {
      SCOPED_TRACE(testing::Message() << "line " << c.line << ", «" << form << "»");
      SchemaRoot root;
      TypeAndCalculate(root, c.key, c.complete, form);
      ASSERT_EQ(FindFieldKey(c.key)->field(root).text(), form);
      const FieldKey& field = *FindFieldKey(c.key);
      EXPECT_EQ(Sentences(root),
                std::vector<std::string>{"Поле «" + std::string(field.caption) + "» («" + form +
                                         "») на странице «" + std::string(PageCaption(field.page)) +
                                         "» не содержит числа: " + c.what});
    }
  }
  // A complete number (and an emptied permitted error) draws none.
  SchemaRoot root;
  TypeAndCalculate(root, "pressure.accuracy_class", "0.5", "0.5e1");
  EXPECT_TRUE(Sentences(root).empty());
  Paste(root, "assessment.permitted_error", "-");
  EXPECT_EQ(Sentences(root),
            std::vector<std::string>{
                "Поле «Допускаемая относительная погрешность измерения объема газа, приведенного к "
                "стандартным условиям» («-») на странице «Заключение» не содержит числа: "
                "заключение о соответствии не дается"});
}

// What a page took, as the sentence says it: "0", "0.5", or none when the page does not read
// the field.
std::optional<std::string> Taken(const std::string& sentence, const std::string& page) {
  const std::string full = "в расчете " + page + " принято ";
  const std::string after = "в расчете " + page + " — ";
  std::size_t at = sentence.find(full);
  std::size_t length = full.size();
  if (at == std::string::npos) {
    at = sentence.find(after);
    length = after.size();
  }
  if (at == std::string::npos) return std::nullopt;
  const std::string rest = sentence.substr(at + length);
  return rest.substr(0, rest.find(','));
}

struct Pages {
  std::vector<std::string> relative;
  std::vector<std::string> limit;
};
Pages Shown(SchemaRoot& root) {
  Pages pages;
  for (int row = 1; row <= kResultRowCount; ++row) {
    const EditField& relative = root.relativeError().rows().field(row);
    const EditField& limit = root.errorLimit().rows().field(row);
    pages.relative.push_back(relative.text() + (relative.stale() ? " stale" : ""));
    pages.limit.push_back(limit.text() + (limit.stale() ? " stale" : ""));
  }
  return pages;
}

// The rows of a root holding the fields of `from`, with `text` in the field of `key`.
Pages ShownWith(SchemaRoot& from, std::string_view key, const std::string& text) {
  std::vector<InputEntry> entries;
  for (const FieldKey& field : FieldKeys()) {
    const std::string value = field.key == key ? text : field.field(from).text();
    if (field.page != InputPage::Assessment) entries.push_back({std::string(field.key), value, 0});
  }
  SchemaRoot root;
  root.Start();
  ApplyInputSet(entries, root);
  root.Calculate();
  return Shown(root);
}

// For every field: typing the number a page is said to have taken gives that page's rows as
// the prefix gave them; a page said not to read the field shows the same rows whatever it
// holds.
TEST(IncompleteNumbers, WhatTheSentenceSaysIsWhatThePagesDid) {
  for (const FieldKey& field : FieldKeys()) {
    if (field.page == InputPage::Assessment) continue;
    SCOPED_TRACE(field.key);
    SchemaRoot root;
    // A last complete number other than the default.
    const double typed = TextToReal(field.field(root).text()) * 1.5 + 0.25;
    TypeAndCalculate(root, field.key, RealToText(typed), "-");
    const std::vector<std::string> sentences = Sentences(root);
    ASSERT_EQ(sentences.size(), 1U);
    const Pages shown = Shown(root);
    const std::optional<std::string> relative = Taken(sentences[0], "погрешности");
    EXPECT_EQ(ShownWith(root, field.key, relative.value_or("12.5")).relative, shown.relative)
        << sentences[0];
    const std::optional<std::string> limit = Taken(sentences[0], "предела");
    if (limit && limit->find(" для ") != std::string::npos) {
      // Taken in two ways: the minimum temperature as tmin in rows 3 and 4, and 0 in the
      // range Tmax - Tmin of row 1.
      const std::vector<std::optional<double>>& row3 = root.errorLimit().step(3).lastArguments();
      const std::vector<std::optional<double>>& row1 = root.errorLimit().step(1).lastArguments();
      EXPECT_EQ(row3[3], typed);
      EXPECT_EQ(row1[4],
                TextToReal(FindFieldKey("conditions.temperature_max")->field(root).text()));
      continue;
    }
    EXPECT_EQ(ShownWith(root, field.key, limit.value_or("12.5")).limit, shown.limit)
        << sentences[0];
  }
}

// The warning reaches every rendering of a report, and the conclusion counts it.
TEST(IncompleteNumbers, ReachEveryReportAndTheConclusionCountsThem) {
  SchemaRoot root;
  TypeAndCalculate(root, "pressure.upper_limit", "1", "1e");
  const Report report = CollectReport("set", root, {});
  const std::vector<std::string> sentences = Sentences(root);
  ASSERT_EQ(sentences.size(), 1U);
  ASSERT_FALSE(report.warnings.empty());
  EXPECT_EQ(report.warnings.front().text, sentences[0]);
  EXPECT_EQ(report.warnings.front().keys, std::vector<std::string>{"pressure.upper_limit"});
  const std::string note = "есть предупреждения: " + std::to_string(report.warnings.size());
  EXPECT_NE(RenderText(report).find("  " + sentences[0] + "\n"), std::string::npos);
  EXPECT_NE(RenderText(report).find("  " + note + "\n"), std::string::npos);
  EXPECT_NE(RenderJson(report).find("\"text\": \"" + sentences[0] + "\""), std::string::npos);
  EXPECT_NE(RenderHtml(report).find(sentences[0]), std::string::npos);
  const PrintedReport printed = LayOutReport(report);
  EXPECT_EQ(printed.warnings.front(), DecimalComma(sentences[0]));
  EXPECT_EQ(printed.conclusion.notes.back(), note);
}

}  // namespace
}  // namespace gascalc
