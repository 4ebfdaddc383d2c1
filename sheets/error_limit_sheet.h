// The error limit: the errors at the unfavourable edge of the working range (minimum
// pressure, minimum temperature, minimum flow), from the values the input sheets publish.
#pragma once

#include <array>
#include <memory>

#include "schema/elements.h"
#include "schema/sheet.h"
#include "sheets/names.h"
#include "sheets/result_rows.h"
#include "sheets/sheet_parts.h"

namespace gascalc {

class ErrorLimitSheet : public Sheet {
 public:
  static constexpr int kStepCount = 8;

  ErrorLimitSheet(SheetContext& context, SheetContainer& container);

  void Calculate();
  ResultRows& rows() { return rows_; }
  EditField& row(int number) { return rows_.field(number); }
  // Step E1..E8.
  FormulaEvaluator& step(int number) { return *steps_.at(static_cast<std::size_t>(number - 1)); }
  // The step whose rounded result row 1..7 shows.
  FormulaEvaluator& rowFormula(int row);

 private:
  NamedValue& Read(Name id);

  std::array<std::unique_ptr<NamedValue>, kNameCount> names_;
  ResultRows rows_;
  ConstantCell pressureWeight_{"1"};
  ConstantCell temperatureWeight_{"1"};
  ConstantCell volumeComponent_{"0.11"};
  ConstantCell energyComponent_{"0.11"};
  std::array<std::unique_ptr<FormulaEvaluator>, kStepCount> steps_;
  std::array<std::unique_ptr<RoundedResult>, kStepCount> rounding_;  // null for E6
};

}  // namespace gascalc
