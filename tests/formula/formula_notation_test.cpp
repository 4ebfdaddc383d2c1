// A formula in the notation of a printed calculation, and the values substituted into it in a
// form the formula reader takes back exactly.
#include "formula/formula_notation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "formula/formula_evaluator.h"
#include "values/conversions.h"

namespace gascalc {
namespace {

std::string Letters(int k) {
  return std::string(1, static_cast<char>('a' + k - 1));
}

TEST(OrdinaryNotation, WritesPowersRootsProductsAndDifferencesAsAPrintedCalculationDoes) {
  const struct {
    int line;
    const char* formula;
    const char* shown;
  } cases[] = {
      {__LINE__, "(%1^2+(%2*%3/%4)^2)^0.5", "√(a² + (b·c/d)²)"},
      {__LINE__, "(%1+%2*%3)/(%4+%3)*100", "(a + b·c)/(d + c)·100"},
      {__LINE__, "((%1*(%2/%3))^2+(%4*%2/%3+%5)^2+(%6/%7)^2)^0.5",
       "√((a·(b/c))² + (d·b/c + e)² + (f/g)²)"},
      {__LINE__, "(%1^2 + %2^2)^0.5", "√(a² + b²)"},
      {__LINE__, "%1^0.5", "√(a)"},
      {__LINE__, "%1^3-%2", "a³ − b"},
      {__LINE__, "-%1-%2", "−a − b"},
      {__LINE__, "2^3.5*sqrt(%1)+ pi", "2^3.5·sqrt(a) + pi"},
      {__LINE__, "%1^%2", "a^b"},
      {__LINE__, "((%1))^2", "((a))²"},
      {__LINE__, "%0+1", "%0 + 1"},
      // A text the scanner stops in is shown as written from there.
      {__LINE__, "%1+2)", "a + 2)"},
      {__LINE__, "%1 + $", "a + $"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(OrdinaryNotation(c.formula, Letters), c.shown)
        << "line " << c.line << ": " << c.formula;
  }
}

TEST(OrdinaryNotation, TakesTheElementsTextWithOrWithoutItsEndMark) {
  FormulaEvaluator formula("(%1^2+%2^2)^0.5", 2);
  EXPECT_EQ(formula.text(), "(%1^2+%2^2)^0.5");
  EXPECT_EQ(OrdinaryNotation(formula.formula(), Letters), "√(a² + b²)");
  EXPECT_EQ(OrdinaryNotation(formula.text(), Letters), "√(a² + b²)");
}

// What the reader makes of a text standing for one argument: %1 bound to nothing, the text
// read as the formula.
double ReadBack(const std::string& text) {
  FormulaEvaluator formula(text, 0);
  formula.Calculate(TData{});
  EXPECT_EQ(formula.errorKind(), FormulaError::None) << text;
  return formula.lastResult();
}

TEST(ArgumentValueText, IsTheTypedTextForATypedValueAndReadsBackAsTheValue) {
  // Values as the reader reads a typed text: the same text comes back, exactly.
  const std::pair<const char*, const char*> typed[] = {
      {"0.05", "0.05"}, {"400", "400"}, {"273.15", "273.15"}, {"0.63", "0.63"},
      {"-20", "(−20)"}, {"0", "0"},     {"2.5e-7", "2.5e-07"}};
  for (const auto& [typedText, shown] : typed) {
    const double value = TextToReal(typedText);
    const std::string text = ArgumentValueText(value);
    EXPECT_EQ(text, shown) << typedText;
    std::string readable = text;
    if (readable.starts_with("(−")) readable.replace(1, std::string("−").size(), "-");
    EXPECT_EQ(ReadBack(readable), value) << text;
  }
  // Computed values: fifteen significant digits at most, read back to within their rounding.
  const std::pair<double, const char*> computed[] = {
      {114 * 0.01, "1.14"},  // 1.1400000000000001, a result rounded to 0.01
      {1.0 / 3.0, "0.333333333333333"},
      {1.0022185496613424, "1.00221854966134"},
      {6.02e23, "6.02e+23"},
      {-std::sqrt(2.0) * 1e-9, "(−1.4142135623731e-09)"}};
  for (const auto& [value, shown] : computed) {
    const std::string text = ArgumentValueText(value);
    EXPECT_EQ(text, shown);
    std::string readable = text;
    if (readable.starts_with("(−")) readable.replace(1, std::string("−").size(), "-");
    EXPECT_NEAR(ReadBack(readable), value, std::fabs(value) * 1e-14) << text;
  }
}

}  // namespace
}  // namespace gascalc
