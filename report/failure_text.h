// How a report and the conclusion tell a formula that failed: the formula in ordinary
// notation, as the working writes it, and what went wrong in it, with the pages named as
// their tabs name them.
#pragma once

#include <string>
#include <string_view>

namespace gascalc {

class FormulaEvaluator;

// "δ = √((K·Pв/Pmin)² + …)": the formula with its arguments' symbols, never its "%1" form.
std::string FormulaInOrdinaryNotation(const FormulaEvaluator& formula);

// "не вычислена формула «δ = …» строки 1 «CAPTION» страницы «Расчет предела погрешности»:
// деление на ноль; «…» → … = 0 МПа" (a step that is no row of its own, `row` 0, names no row).
std::string FailedFormulaLine(const FormulaEvaluator& formula, int row, std::string_view caption,
                              std::string_view page);

}  // namespace gascalc
