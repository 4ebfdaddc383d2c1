// The relative error summary: the six channel errors published by the channel sheets, and the
// error of the gas energy content computed from the standard-conditions volume error.
#pragma once

#include <array>

#include "schema/elements.h"
#include "schema/sheet.h"
#include "sheets/names.h"
#include "sheets/result_rows.h"
#include "sheets/sheet_parts.h"

namespace gascalc {

class RelativeErrorSheet : public Sheet {
 public:
  RelativeErrorSheet(SheetContext& context, SheetContainer& container);

  void Calculate();
  ResultRows& rows() { return rows_; }
  EditField& row(int number) { return rows_.field(number); }
  // The formula of row 7 (rows 1..6 are computed by the channel sheets).
  FormulaEvaluator& energyContent() { return energyContent_; }

 private:
  std::array<NamedValue, 6> published_;  // rows 1..6, in screen order
  NamedValue calorificValueError_;       // typed on the operating conditions page
  ResultRows rows_;
  FormulaEvaluator energyContent_;
};

}  // namespace gascalc
