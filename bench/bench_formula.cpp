// Scanning and evaluating each formula of the program from its text, as a calculation does,
// beside muparser parsing (SetExpr) and evaluating (Eval) the same expression with the same
// argument values bound as variables on a parser created once.
//
//   BM_Formula/<name>    FormulaEvaluator::Calculate: rescans the text, pulls the arguments,
//                        computes, fires the result
//   BM_Muparser/<name>   mu::Parser SetExpr + Eval
//
// The per_char counter is the time per formula character.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "formula/formula_evaluator.h"
#include "values/conversions.h"

#if defined(GASCALC_HAVE_MUPARSER)
#include <muParser.h>
#endif

namespace gascalc {
namespace {

struct ProgramFormula {
  const char* name;
  const char* text;
  std::vector<double> arguments;  // %1..%n; the sheets deliver these values
};

// Every formula text of the sheets, with the default inputs of the program.
const std::vector<ProgramFormula>& ProgramFormulas() {
  static const std::vector<ProgramFormula> formulas = {
      {"PressureA",
       "((%1*(%2/%3))^2+(%4*%2/%3+%5)^2+(%6/%7)^2)^0.5",
       {0.25, 0.63, 0.15, 0.025, 0.125, 6, 20}},
      {"PressureB", "(%1^2+(%2*%3/%4)^2)^0.5", {1.1161, 0.05, 0.63, 0.15}},
      {"TemperatureA", "(%1+%2*%3)/(%4+%3)*100", {0.25, 0.0035, 15, 273.15}},
      {"TemperatureB", "(%1^2+(%2/(%3+%4)*100)^2)^0.5", {0.105, 0.1, 15, 273.15}},
      {"FlowA", "(%1^2+(%2*%3/%4)^2)^0.5", {1, 0.05, 400, 300}},
      {"FlowB", "(%1^2+%2^2+%3*%4^2+%5*%6^2)^0.5", {1.0022, 0.02, 1, 1.14, 1, 0.11}},
      {"EnergyContent", "(%1^2 + %2^2)^0.5", {1.52, 0.21}},
      {"DeviationAbove", "abs(%1 -20)", {10}},
      {"DeviationBelow", "abs(20-%1)", {-10}},
      {"LimitE1", "((%1*%2/%3)^2+(0.025*%2/%3+0.125)^2*(%4/%5)^2)^0.5", {0.25, 0.63, 0.1, 40, 20}},
      {"LimitE2", "(%1^2+(%2*%3/%4)^2)^0.5", {1.6733, 0.05, 0.63, 0.1}},
      {"LimitE3", "((%1+(%2*%3))/(273.15+%4))*100", {0.25, 0.0035, 10, -10}},
      {"LimitE4", "(%1^2+((%2/(273.15+%3))*100)^2)^0.5", {0.1083, 0.1, -10}},
      {"LimitE5", "(%1^2+(%2*%3/%4)^2)^0.5", {1, 0.05, 400, 70}},
      {"LimitE6", "%2*%3/%4", {0, 0.05, 400, 70}},
      {"LimitE7",
       "(%1^2+%2^2+%3^2*%4^2+%5^2*%6^2+%7^2)^0.5",
       {1.04, 0.2857, 1, 1.7, 1, 0.11, 0.11}},
      {"LimitE8", "(%1^2+%2^2)^0.5", {2.0193, 0.11}},
  };
  return formulas;
}

void SetPerCharacter(benchmark::State& state, const std::string& text) {
  state.counters["per_char"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(text.size()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_Formula(benchmark::State& state, const ProgramFormula* formula) {
  FormulaEvaluator element(formula->text, static_cast<int>(formula->arguments.size()));
  for (std::size_t k = 0; k < formula->arguments.size(); ++k) {
    const double value = formula->arguments[k];
    element.Argument(static_cast<int>(k + 1)).Connect([value](TData& out) { out.SetReal(value); });
  }
  double sink = 0.0;
  element.result.Connect([&sink](TData& value) { sink = value.real; });
  TData incoming;
  for (auto _ : state) {
    element.Calculate(incoming);
    benchmark::DoNotOptimize(sink);
  }
  if (element.errorKind() != FormulaError::None) state.SkipWithError("the formula failed");
  SetPerCharacter(state, formula->text);
}

#if defined(GASCALC_HAVE_MUPARSER)
// The same expression in muparser's syntax: %k becomes the variable xk.
std::string MuparserText(const std::string& text) {
  std::string out;
  for (char c : text) out += c == '%' ? 'x' : c;
  return out;
}

void BM_Muparser(benchmark::State& state, const ProgramFormula* formula) {
  std::vector<double> values = formula->arguments;
  mu::Parser parser;
  for (std::size_t k = 0; k < values.size(); ++k) {
    parser.DefineVar("x" + std::to_string(k + 1), &values[k]);
  }
  const std::string text = MuparserText(formula->text);
  // Both must compute the same expression.
  parser.SetExpr(text);
  FormulaEvaluator ours(formula->text, static_cast<int>(values.size()));
  for (std::size_t k = 0; k < values.size(); ++k) {
    const double value = values[k];
    ours.Argument(static_cast<int>(k + 1)).Connect([value](TData& out) { out.SetReal(value); });
  }
  ours.Calculate(TData{});
  if (std::abs(parser.Eval() - ours.lastResult()) > 1e-12 * std::abs(ours.lastResult())) {
    state.SkipWithError("muparser computes another value");
  }
  double sink = 0.0;
  for (auto _ : state) {
    parser.SetExpr(text);
    sink = parser.Eval();
    benchmark::DoNotOptimize(sink);
  }
  SetPerCharacter(state, formula->text);
}
#endif

// What every calculation pays whatever its formula: a one-character formula, and one argument
// pulled through a data input (the formula "%1"); and a bare pull of the same source, the
// TData traffic of the data input alone.
void BM_FormulaFloor_Literal(benchmark::State& state) {
  FormulaEvaluator element("1", 0);
  TData incoming;
  for (auto _ : state) element.Calculate(incoming);
}
BENCHMARK(BM_FormulaFloor_Literal);

void BM_FormulaFloor_OneArgument(benchmark::State& state) {
  FormulaEvaluator element("%1", 1);
  element.Argument(1).Connect([](TData& out) { out.SetReal(2.0); });
  TData incoming;
  for (auto _ : state) element.Calculate(incoming);
}
BENCHMARK(BM_FormulaFloor_OneArgument);

void BM_FormulaFloor_BarePull(benchmark::State& state) {
  DataInput input;
  input.Connect([](TData& out) { out.SetReal(2.0); });
  for (auto _ : state) {
    const TData pulled = input.Pull();
    benchmark::DoNotOptimize(pulled.real);
  }
}
BENCHMARK(BM_FormulaFloor_BarePull);

// Registers both benchmarks of every formula, ours first, side by side.
const bool kRegistered = [] {
  for (const ProgramFormula& formula : ProgramFormulas()) {
    benchmark::RegisterBenchmark((std::string("BM_Formula/") + formula.name).c_str(), BM_Formula,
                                 &formula);
#if defined(GASCALC_HAVE_MUPARSER)
    benchmark::RegisterBenchmark((std::string("BM_Muparser/") + formula.name).c_str(), BM_Muparser,
                                 &formula);
#endif
  }
  return true;
}();

}  // namespace
}  // namespace gascalc
