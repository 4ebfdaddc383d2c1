#include "report/method_guide.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "inputs/input_keys.h"
#include "report/calculator.h"
#include "sheets/result_rows.h"

namespace gascalc {
namespace {

const GuideEntry* Find(const std::vector<GuideEntry>& guide, std::string_view key) {
  const auto found = std::find_if(guide.begin(), guide.end(),
                                  [key](const GuideEntry& entry) { return entry.key == key; });
  return found == guide.end() ? nullptr : &*found;
}

std::string Joined(const GuideEntry& entry) {
  std::string text;
  for (const std::string& line : entry.lines) text += line + "\n";
  return text;
}

class MethodGuideTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    Calculator calculator;
    guide_ = new std::vector<GuideEntry>(MethodGuide(calculator));
  }
  static void TearDownTestSuite() {
    delete guide_;
    guide_ = nullptr;
  }
  static const std::vector<GuideEntry>& guide() { return *guide_; }
  static const GuideEntry& Entry(std::string_view key) {
    const GuideEntry* entry = Find(*guide_, key);
    if (entry == nullptr) throw std::runtime_error("no entry " + std::string(key));
    return *entry;
  }

 private:
  static std::vector<GuideEntry>* guide_;
};
std::vector<GuideEntry>* MethodGuideTest::guide_ = nullptr;

// No input and no row can be left out of the help: the key table and the rows are walked.
TEST_F(MethodGuideTest, EveryInputAndEveryRowHasOneEntry) {
  std::set<std::string> keys;
  for (const GuideEntry& entry : guide()) {
    EXPECT_TRUE(keys.insert(entry.key).second) << "twice: " << entry.key;
    EXPECT_FALSE(entry.title.empty()) << entry.key;
    EXPECT_FALSE(entry.lines.empty()) << entry.key;
  }
  for (const FieldKey& field : FieldKeys()) {
    EXPECT_TRUE(keys.contains(std::string(field.key))) << field.key;
  }
  for (bool limit : {false, true}) {
    for (int row = 1; row <= kResultRowCount; ++row) {
      const GuideEntry& entry = Entry(RowGuideKey(limit, row));
      // The row's formula, with its symbols and not its %k form, and what it depends on.
      EXPECT_NE(Joined(entry).find("Формула: "), std::string::npos) << entry.key;
      EXPECT_EQ(Joined(entry).find('%' + std::string("1")), std::string::npos) << entry.key;
      EXPECT_NE(Joined(entry).find("Зависит от полей: "), std::string::npos) << entry.key;
    }
  }
  for (const char* key : {"overview", "constants", "rules", "conclusion", "gas"}) {
    EXPECT_NE(Find(guide(), key), nullptr) << key;
  }
}

// Which rows depend on an input is found by calculating: the cases an engineer asks about.
TEST_F(MethodGuideTest, DependenciesAreThoseOfTheFormulas) {
  struct Case {
    std::string_view row;
    std::string_view field;  // its caption as the entry names it
    bool depends;
  };
  const Case cases[] = {
      {"relative.1", "класс точности первичного преобразователя абсолютного давления", true},
      {"relative.1", "Расход газа, м3/час: Мин.", false},
      {"relative.7", "Погрешность определения теплоты сгорания, %", true},
      {"limit.7", "Погрешность определения теплоты сгорания, %", false},
      {"relative.6", "относительная погрешность вычислителя", true},
      {"limit.6", "относительная погрешность вычислителя", false},
      // Through the largest deviation from 20 °C, which the other end of the range hides at
      // the defaults.
      {"limit.3", "температура газа, С: Макс.", true},
      {"limit.3", "температура газа, С: Мин.", true},
      // Through the design flow rule, which sets the meter error.
      {"relative.5", "Расчетный расход газа", true},
      {"limit.5", "Расчетный расход газа", true},
      {"relative.6", "плотность газа в стандартных условиях", false},
  };
  for (const Case& c : cases) {
    const std::string text = Joined(Entry(c.row));
    const std::size_t from = text.find("Зависит от полей: ");
    ASSERT_NE(from, std::string::npos) << c.row;
    const bool found = text.find("«" + std::string(c.field) + "»", from) != std::string::npos;
    EXPECT_EQ(found, c.depends) << c.row << " / " << c.field << "\n" << text;
  }
  // The input's own entry says the same from its side.
  EXPECT_NE(Joined(Entry("conditions.calorific_value_error"))
                .find("«Расчет относительной погрешности» — строка 7."),
            std::string::npos);
  EXPECT_NE(Joined(Entry("conditions.density")).find("Строки результатов от этого поля не зависят"),
            std::string::npos);
  EXPECT_NE(Joined(Entry("conditions.density")).find("«Свойства газа»"), std::string::npos);
}

TEST_F(MethodGuideTest, ConstantsAndRulesCarryTheValuesTheFormulasRead) {
  const std::string constants = Joined(Entry("constants"));
  for (const char* line : {"a = 0.025 — ", "b = 0.125 — ", "δ0 = 0.11 % — ", "δHs = 0.11 % — "}) {
    EXPECT_NE(constants.find(line), std::string::npos) << line << "\n" << constants;
  }
  const std::string rules = Joined(Entry("rules"));
  EXPECT_NE(rules.find("2 %, если расход меньше нижнего предела"), std::string::npos) << rules;
  // The inputs the working page reads and the limit page does not, found by calculating.
  EXPECT_NE(rules.find("«Погрешность определения теплоты сгорания, %»"), std::string::npos);
  EXPECT_NE(rules.find("«относительная погрешность вычислителя» (страница «Расход газа»)"),
            std::string::npos);
  EXPECT_EQ(rules.find("«класс точности"), std::string::npos);
  EXPECT_NE(rules.find("δ0 = 0.11 %"), std::string::npos);
}

TEST(MethodGuide, LeavesTheCalculatorAtItsDefaults) {
  Calculator calculator;
  calculator.Type("pressure.accuracy_class", "0.5");
  MethodGuide(calculator);
  Calculator fresh;
  const std::vector<InputEntry> left = calculator.Inputs();
  const std::vector<InputEntry> defaults = fresh.Inputs();
  ASSERT_EQ(left.size(), defaults.size());
  for (std::size_t i = 0; i < left.size(); ++i) {
    EXPECT_EQ(left[i].key, defaults[i].key);
    EXPECT_EQ(left[i].value, defaults[i].value) << left[i].key;
  }
}

TEST(MethodGuide, TextHasEveryTitle) {
  Calculator calculator;
  const std::vector<GuideEntry> guide = MethodGuide(calculator);
  const std::string text = GuideText(guide);
  for (const GuideEntry& entry : guide) {
    EXPECT_NE(text.find(entry.title + "\n" + entry.lines.front() + "\n"), std::string::npos);
  }
}

}  // namespace
}  // namespace gascalc
