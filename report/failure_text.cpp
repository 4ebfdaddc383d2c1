/*
 * Writes a formula that failed to calculate as a Russian sentence: the formula with argument
 * symbols in place of its %k marks, the row and caption when there is one, the page, and the
 * evaluator's failure detail.
 */
#include "report/failure_text.h"

#include "formula/formula_evaluator.h"
#include "formula/formula_notation.h"

namespace gascalc {

std::string FormulaInOrdinaryNotation(const FormulaEvaluator& formula) {
  return "δ = " +
         OrdinaryNotation(formula.text(), [&formula](int k) { return formula.argumentSymbol(k); });
}

std::string FailedFormulaLine(const FormulaEvaluator& formula, int row, std::string_view caption,
                              std::string_view page) {
  std::string line = "не вычислена формула «" + FormulaInOrdinaryNotation(formula) + "»";
  // A row of 0 or below leaves out both the row number and the caption.
  if (row > 0) line += " строки " + std::to_string(row) + " «" + std::string(caption) + "»";
  return line + " страницы «" + std::string(page) + "»: " + formula.failureDetail();
}

}  // namespace gascalc
