// The Calculate of a channel sheet: formula A, its rounded result shown and published, then
// formula B, which reads A's unrounded result, rounded, shown and published likewise. A
// formula that fails ends the calculation there: nothing after it is shown or written.
#pragma once

#include <string>

#include "schema/sheet.h"
#include "sheets/names.h"
#include "sheets/sheet_parts.h"

namespace gascalc {

class ChannelCalculation {
 public:
  ChannelCalculation(SheetContext& context, std::string formulaA, int argumentsA, Name resultA,
                     std::string formulaB, int argumentsB, Name resultB);
  ChannelCalculation(const ChannelCalculation&) = delete;
  ChannelCalculation& operator=(const ChannelCalculation&) = delete;

  void Run();

  FormulaEvaluator& formulaA() { return formulaA_; }
  FormulaEvaluator& formulaB() { return formulaB_; }
  EditField& resultFieldA() { return resultFieldA_; }
  EditField& resultFieldB() { return resultFieldB_; }
  // Binds argument k of a formula to a source, through the root's dispatch switch.
  void BindA(int k, DataInput::Source source);
  void BindB(int k, DataInput::Source source);

 private:
  const DispatchSwitch& dispatch_;
  NamedValue nameA_;
  NamedValue nameB_;
  EditField resultFieldA_{"0", FieldMode::Text, /*readOnly=*/true};
  EditField resultFieldB_{"0", FieldMode::Text, /*readOnly=*/true};
  FormulaEvaluator formulaA_;
  RoundedResult roundedA_;
  FormulaEvaluator formulaB_;
  RoundedResult roundedB_;
};

}  // namespace gascalc
