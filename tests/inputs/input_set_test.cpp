// Input sets: the key table, reading `key = value` text with every problem located, and
// applying a set as typed.
#include "inputs/input_set.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>

#include "inputs/input_keys.h"
#include "schema/choice.h"
#include "sheets/assessment_sheet.h"
#include "sheets/flow_sheet.h"
#include "sheets/schema_root.h"
#include "values/conversions.h"
#include "values/edit_field.h"
#include "values/message_text.h"

namespace gascalc {
namespace {

// Resolves every key against one root. Each field key must name its own editable field, and each
// choice key its own choice group. No key text may occur twice across the two tables, and each
// lookup must return the very entry in its table. The totals of 30 and 5 pin the table sizes, so
// adding a key means raising them.
TEST(InputKeys, EveryKeyNamesItsOwnEditableFieldOrList) {
  SchemaRoot root;
  std::set<const EditField*> fields;
  std::set<std::string_view> keys;
  for (const FieldKey& key : FieldKeys()) {
    EditField& field = key.field(root);
    EXPECT_FALSE(field.readOnly()) << key.key;
    // Comparing field addresses catches two key texts bound to the same field, which the key-text
    // set alone would miss.
    EXPECT_TRUE(fields.insert(&field).second) << key.key << " names a field named before";
    EXPECT_TRUE(keys.insert(key.key).second) << key.key;
    // Pointer equality matters: later tests subtract FieldKeys().data() from this result to get a
    // table position.
    EXPECT_EQ(FindFieldKey(key.key), &key);
  }
  std::set<const ChoiceGroup*> choices;
  for (const ChoiceKey& key : ChoiceKeys()) {
    EXPECT_TRUE(choices.insert(&key.choice(root)).second) << key.key;
    EXPECT_TRUE(keys.insert(key.key).second) << key.key;
    EXPECT_EQ(FindChoiceKey(key.key), &key);
  }
  EXPECT_EQ(fields.size(), 30u);
  EXPECT_EQ(choices.size(), 5u);
  // Each lookup searches only its own table: "method" is a choice key and "flow.design_flow" a
  // field key, so each misses in the other lookup.
  EXPECT_EQ(FindFieldKey("method"), nullptr);
  EXPECT_EQ(FindChoiceKey("flow.design_flow"), nullptr);
}

// The pointer difference is the key's index in FieldKeys. ApplyInputSet enters values in file
// order (see the ApplyInputSet test), and entering the design flow sets the meter error. So a set
// listing keys in this order leaves the meter error it names in force.
TEST(InputKeys, DesignFlowComesBeforeTheMeterErrorItSets) {
  const auto keys = FieldKeys();
  const auto position = [&keys](std::string_view key) { return FindFieldKey(key) - keys.data(); };
  EXPECT_LT(position("flow.design_flow"), position("flow.meter_error"));
}

// One parser input, the number of entries it must keep, and its syntax problems as "line:
// message".
struct ParseCase {
  const char* text;
  std::size_t entries;
  std::vector<std::string> problems;  // "LINE: MESSAGE"
};

TEST(ParseInputSet, SplitsLinesAndLocatesEveryProblem) {
  const ParseCase cases[] = {
      {"", 0, {}},
      {"# only a comment\n\n   \n", 0, {}},
      {"  flow.design_flow=30  \n", 1, {}},
      {"a = 1\r\nb = 2\r\n", 2, {}},
      {"a = 1\nno equals sign\nb = 2", 2, {"2: expected 'key = value'"}},
      {"a = 1\n\na = 2\n", 1, {"3: key 'a' given again (first on line 1)"}},
      {"x\ny\n", 0, {"1: expected 'key = value'", "2: expected 'key = value'"}},
      {"a = b = c\n", 1, {}},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.text);
    const ParsedInputSet set = ParseInputSet(c.text);
    EXPECT_EQ(set.entries.size(), c.entries);
    std::vector<std::string> problems;
    for (const InputProblem& p : set.problems) {
      problems.push_back(std::to_string(p.line) + ": " + p.message);
    }
    EXPECT_EQ(problems, c.problems);
  }
  // Blanks, a tab and the CR around key and value are trimmed. Line numbers start at 1.
  const ParsedInputSet set = ParseInputSet("  flow.design_flow =  30 \t\r\na = b = c\n");
  ASSERT_EQ(set.entries.size(), 2u);
  EXPECT_EQ(set.entries[0].key, "flow.design_flow");
  EXPECT_EQ(set.entries[0].value, "30");
  EXPECT_EQ(set.entries[0].line, 1u);
  EXPECT_EQ(set.entries[1].key, "a");
  EXPECT_EQ(set.entries[1].value, "b = c");
}

// Checks the parsed entries against the root. Refused are an unknown key, a number that stops
// short ('-', '1e') or has two decimal commas, and a list item the list lacks. Taken are an
// exponent with blanks and a capital E, a decimal comma, and a known list item. Problems follow
// line order, and FormatProblem prefixes them with "name:line:".
TEST(CheckInputSet, RefusesUnknownKeysIncompleteNumbersAndItemsNotInTheirList) {
  SchemaRoot root;
  const ParsedInputSet set = ParseInputSet(
      "pressure.colour = 1\n"
      "pressure.gas_pressure = -\n"
      "pressure.accuracy_class = 1e\n"
      "flow.design_flow = 1 E 2\n"
      "instrument.meter = СГ-16МТ-999\n"
      "method = GERG-91\n"
      "conditions.density = 0,687\n"
      "conditions.nitrogen = 0,6,1\n");
  // Every line is syntactically sound, so each problem listed below comes from the value check
  // alone.
  ASSERT_TRUE(set.problems.empty());
  std::vector<std::string> problems;
  for (const InputProblem& p : CheckInputSet(set.entries, root)) {
    problems.push_back(FormatProblem("f", p));
  }
  EXPECT_EQ(problems, (std::vector<std::string>{
                          "f:1: key 'pressure.colour': unknown key",
                          "f:2: key 'pressure.gas_pressure': '-' is not a complete number",
                          "f:3: key 'pressure.accuracy_class': '1e' is not a complete number",
                          "f:5: key 'instrument.meter': 'СГ-16МТ-999' is not in its list",
                          "f:8: key 'conditions.nitrogen': '0,6,1' is not a complete number",
                      }));
}

// A file with lines that do not parse and values that are wrong tells them all at once, in
// the order of its lines, each in the window's Russian as its kind of key reads.
TEST(ParseAndCheckInputSet, ListsSyntaxAndValueProblemsTogetherInLineOrder) {
  SchemaRoot root;
  root.Start();
  const ParsedInputSet set = ParseAndCheckInputSet(
      "instrument.meter = XYZ\n"
      "no equals sign\n"
      "flow.design_flow = 1e\n"
      "instrument.meter = ABC\n"
      "flow.design_flow = 2\n"
      "zz = 1\n"
      "zz = 2\n",
      root);
  std::vector<std::string> problems;
  for (const InputProblem& p : set.problems) problems.push_back(FormatProblemInRussian(p));
  EXPECT_EQ(problems, (std::vector<std::string>{
                          "строка 1: список «Счетчик газа»: «XYZ» нет в списке",
                          "строка 2: ожидается «ключ = значение»",
                          "строка 3: поле «Расчетный расход газа», страница «Расход газа» "
                          "[flow.design_flow]: «1e» не является числом",
                          "строка 4: список «Счетчик газа» задан повторно (впервые в строке 1)",
                          "строка 5: поле «Расчетный расход газа», страница «Расход газа» "
                          "[flow.design_flow] задано повторно (впервые в строке 3)",
                          "строка 6: неизвестный ключ «zz»",
                          "строка 7: ключ «zz» задан повторно (впервые в строке 6)",
                      }));
}

TEST(ApplyInputSet, EntersValuesInOrderSoTheDesignFlowRuleRunsFirst) {
  // Entries are applied in file order. Design flow 30 sets the meter error to "2", so a meter
  // error survives only when it comes after. The third case shows 1.5 overwritten by a later
  // design flow, and the fourth shows a decimal comma stored with a point.
  for (const auto& [text, meterError] : std::vector<std::pair<std::string, std::string>>{
           {"flow.design_flow = 30\n", "2"},
           {"flow.design_flow = 30\nflow.meter_error = 1.5\n", "1.5"},
           {"flow.meter_error = 1.5\nflow.design_flow = 30\n", "2"},
           {"flow.design_flow = 30\nflow.meter_error = 1,5\n", "1.5"},  // a decimal comma
       }) {
    SCOPED_TRACE(text);
    SchemaRoot root;
    root.Start();
    const ParsedInputSet set = ParseInputSet(text);
    ASSERT_TRUE(CheckInputSet(set.entries, root).empty());
    ApplyInputSet(set.entries, root);
    EXPECT_EQ(root.flow().meterError().text(), meterError);
  }
}

// Each field's value as its text gives it, and each list's selected item.
struct Values {
  // One number per FieldKeys entry, in table order.
  std::vector<double> numbers;
  // The selected item index of each group, in ChoiceKeys order.
  std::vector<int> choices;
  bool operator==(const Values&) const = default;
};

// Compares numbers rather than texts, since a written set may spell a value differently from how
// it was typed. Lower-casing and removing blanks first bring "1E2" or " 1 e 5" to one spelling
// before TextToReal.
Values ValuesOf(SchemaRoot& root) {
  Values values;
  for (const FieldKey& key : FieldKeys()) {
    std::string text = LowerAscii(key.field(root).text());
    std::erase_if(text, [](char c) { return c == ' ' || c == '\t'; });
    values.numbers.push_back(static_cast<double>(TextToReal(text)));
  }
  for (const ChoiceKey& key : ChoiceKeys()) values.choices.push_back(key.choice(root).selected());
  return values;
}

TEST(WriteInputSet, WrittenAndReadBackGivesTheSameNumbersAndChoices) {
  // Texts cover signed zero, extreme magnitudes, an exponent with blanks, a leading or trailing
  // point, a plus sign and a capital E.
  const std::vector<std::string> typed = {"0",      "-0",   "1e300", "1e-300", "123456789012345",
                                          " 1 e 5", "-2.5", "7.",    ".5",     "0.0001",
                                          "99999",  "1E2",  "+3",    "30",     "1.5"};
  // A fixed seed makes the 200 rounds of random edits the same on every run, so a failing round
  // can be reproduced.
  std::mt19937 random(7);
  for (int round = 0; round < 200; ++round) {
    SCOPED_TRACE(round);
    SchemaRoot original;
    original.Start();
    for (int edit = 0; edit < 20; ++edit) {
      const FieldKey& key = FieldKeys()[random() % FieldKeys().size()];
      const std::string& text = typed[random() % typed.size()];
      // The permitted error takes no negative number (the next test shows it refused).
      if (key.emptyOrNonNegative && text.find('-') != std::string::npos) continue;
      // The cursor is placed at the end of the typed text.
      key.field(original).UserEdit(text, static_cast<int>(text.size()));
      const ChoiceKey& list = ChoiceKeys()[random() % ChoiceKeys().size()];
      ChoiceGroup& group = list.choice(original);
      group.Select(static_cast<int>(random() % group.items().size()));
    }
    // The second argument appears in the header line, as the starts_with check shows.
    const WrittenInputSet written = WriteInputSet(original, "2026-12-13");
    ASSERT_TRUE(written.incompleteKeys.empty());
    EXPECT_TRUE(
        written.text.starts_with("# gascalc " GASCALC_VERSION ", input set of 2026-12-13\n"));

    SchemaRoot loaded;
    loaded.Start();
    const ParsedInputSet set = ParseInputSet(written.text);
    ASSERT_TRUE(set.problems.empty());
    ASSERT_TRUE(CheckInputSet(set.entries, loaded).empty()) << written.text;
    // The permitted error left empty is left out.
    const bool permittedEmpty = original.assessment().permittedError().text().empty();
    // Every key is written once, except the permitted error when it is empty. The bool subtracts 0
    // or 1, giving 35 or 34 entries.
    EXPECT_EQ(set.entries.size(), FieldKeys().size() + ChoiceKeys().size() - permittedEmpty);
    ApplyInputSet(set.entries, loaded);
    EXPECT_EQ(ValuesOf(loaded), ValuesOf(original)) << written.text;
  }
}

// One field without a complete number blocks the whole write: no text comes back, and each
// offending key is named.
TEST(WriteInputSet, FieldsWithoutACompleteNumberAreNamedAndNothingIsWritten) {
  SchemaRoot root;
  root.Start();
  for (const auto& [key, text] : std::vector<std::pair<std::string_view, std::string>>{
           {"pressure.gas_pressure", "-"}, {"conditions.density", "1e"}}) {
    FindFieldKey(key)->field(root).UserEdit(text, static_cast<int>(text.size()));
  }
  const WrittenInputSet written = WriteInputSet(root, "today");
  EXPECT_TRUE(written.text.empty());
  EXPECT_EQ(written.incompleteKeys,
            (std::vector<std::string>{"pressure.gas_pressure", "conditions.density"}));
}

// The permitted error: empty until typed (no limit), a number >= 0 when given. A set that does
// not name it leaves it empty; one that gives it anything else is refused like a bad value.
TEST(PermittedError, TakesOnlyNumbersAtLeastZeroAndStaysEmptyUntilGiven) {
  struct Case {
    const char* value;
    const char* problem;  // "" when the value is taken
    const char* shown;    // the field's text after applying
  };
  // "-0" is taken while "-0.001" is refused. "2,5" is stored as "2.5", but "1 e 1" keeps its
  // blanks. An empty value is refused even though the field starts empty, so leaving the key out
  // is the only way to keep it empty.
  const Case cases[] = {
      {"2.5", "", "2.5"},
      {"0", "", "0"},
      {"-0", "", "-0"},
      {"2,5", "", "2.5"},
      {"1 e 1", "", "1 e 1"},
      {"-1", "1: key 'assessment.permitted_error': '-1' is not a number >= 0", ""},
      {"-0.001", "1: key 'assessment.permitted_error': '-0.001' is not a number >= 0", ""},
      {"abc", "1: key 'assessment.permitted_error': 'abc' is not a number >= 0", ""},
      {"1e", "1: key 'assessment.permitted_error': '1e' is not a number >= 0", ""},
      {"", "1: key 'assessment.permitted_error': '' is not a number >= 0", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    SchemaRoot root;
    root.Start();
    const ParsedInputSet set =
        ParseAndCheckInputSet(std::string("assessment.permitted_error = ") + c.value, root);
    std::vector<std::string> problems;
    for (const InputProblem& problem : set.problems) {
      problems.push_back(std::to_string(problem.line) + ": " + problem.message);
    }
    // An empty expected problem means the value must be taken without any problem.
    EXPECT_EQ(problems, std::string(c.problem).empty() ? std::vector<std::string>{}
                                                       : std::vector<std::string>{c.problem});
    if (!set.problems.empty()) continue;
    ApplyInputSet(set.entries, root);
    EXPECT_EQ(root.assessment().permittedError().text(), c.shown);
    const WrittenInputSet written = WriteInputSet(root, "today");
    // The written line must carry exactly the shown text, bounded by newlines.
    EXPECT_NE(written.text.find(std::string("\nassessment.permitted_error = ") + c.shown + "\n"),
              std::string::npos);
  }

  SchemaRoot root;
  root.Start();
  // A started root has an empty permitted error. Writing it leaves the key out and does not count
  // it as incomplete.
  EXPECT_EQ(root.assessment().permittedError().text(), "");
  const WrittenInputSet empty = WriteInputSet(root, "today");
  EXPECT_TRUE(empty.incompleteKeys.empty());
  EXPECT_EQ(empty.text.find("assessment.permitted_error"), std::string::npos);
  // Typed in the window, a negative limit is a number the field takes, but no value of the
  // set: it is named and nothing is written, as a field without a complete number is.
  root.assessment().permittedError().UserEdit("-2", 2);
  const WrittenInputSet negative = WriteInputSet(root, "today");
  EXPECT_TRUE(negative.text.empty());
  EXPECT_EQ(negative.incompleteKeys, std::vector<std::string>{"assessment.permitted_error"});
}

// Report texts are checked for length in characters, not bytes. The longest alternates a two-byte
// Cyrillic letter with an ASCII one, so its byte count is over kMaxReportTextLength while its
// character count equals it. One letter more is refused.
TEST(ReportTexts, AreCheckedForLengthWrittenReadBackAndResetWithTheSet) {
  SchemaRoot root;
  root.Start();
  std::string longest;
  for (std::size_t i = 0; i < kMaxReportTextLength; ++i) longest += i % 2 == 0 ? "ы" : "z";
  const struct {
    std::string value;
    bool accepted;
  } cases[] = {{"ГРП «Северный» = ул. Заводская, 1.5 # корпус 2", true},
               {longest, true},
               {longest + "ы", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    const ParsedInputSet set =
        ParseAndCheckInputSet("# header\nreport.object = " + c.value + "\n", root);
    if (!c.accepted) {
      ASSERT_EQ(set.problems.size(), 1U);
      EXPECT_EQ(set.problems[0].line, 2U);
      EXPECT_EQ(set.problems[0].message, "key 'report.object': longer than 200 characters");
      continue;
    }
    ASSERT_TRUE(set.problems.empty());
    ApplyInputSet(set.entries, root);
    EXPECT_EQ(root.reportObject().text(), c.value);
  }
  // Applied without a check, to show a report text with '№' written out unchanged.
  ApplyInputSet(ParseInputSet("report.unit = Узел № 2\n").entries, root);

  // Written (before the numbers), read into a fresh root: the same texts.
  const WrittenInputSet written = WriteInputSet(root, "today");
  // The object comes directly before the unit, and the whole text ends in a newline.
  EXPECT_NE(written.text.find("\nreport.object = " + longest + "\nreport.unit = Узел № 2\n"),
            std::string::npos)
      << written.text;
  SchemaRoot other;
  other.Start();
  const ParsedInputSet back = ParseAndCheckInputSet(written.text, other);
  ASSERT_TRUE(back.problems.empty());
  ApplyInputSet(back.entries, other);
  EXPECT_EQ(other.reportObject().text(), longest);
  EXPECT_EQ(other.reportUnit().text(), "Узел № 2");

  // A fresh start forgets them, and a set without them writes none.
  root.Reset();
  EXPECT_EQ(root.reportObject().text(), "");
  EXPECT_EQ(root.reportUnit().text(), "");
  EXPECT_EQ(WriteInputSet(root, "today").text.find("report."), std::string::npos);
}

}  // namespace
}  // namespace gascalc
