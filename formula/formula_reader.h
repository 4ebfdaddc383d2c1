// Formula reader: reads a formula by recursive descent and computes while it reads (no syntax
// tree), pulling each argument when it first reaches it.
#pragma once

#include <optional>
#include <vector>

#include "formula/formula_evaluator.h"
#include "values/link.h"
#include "values/tdata.h"

namespace gascalc::formula {

// What one calculation reads besides its text.
struct ReaderInputs {
  const std::vector<DataInput>& arguments;  // X1..Xn
  // %k pulled in this calculation (one entry an argument, all empty at the start): each
  // argument is pulled once, when first reached.
  std::vector<std::optional<double>>& pulled;
  TData& incoming;    // unconnected arguments consume it, then the values chained after it
  double lastResult;  // %0
  AngleUnit angleUnit;
};

// The outcome of one calculation: the value, or the kind of failure, its position (the
// number of characters the scanner had read when the failing step completed) and what went
// wrong.
struct Reading {
  FormulaError kind = FormulaError::None;
  int position = -1;
  double value = 0.0;
  FormulaFault fault = FormulaFault::None;
  int faultArgument = 0;  // the argument not calculated, for that fault
};

// Reads `text` (which ends with the end mark) once. Each step is checked as it completes, and
// a fault is reported at the position the scanner has reached by then, so no source is pulled
// after it. Fault flags raised meanwhile (by a fault, or by a source) may be left raised.
Reading ReadFormula(const char* text, ReaderInputs& inputs);

}  // namespace gascalc::formula
