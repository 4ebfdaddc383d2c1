// The Calculate of a channel sheet, in two steps. The component step computes one component
// of the error from the sheet's inputs; its rounded result is shown and published. The
// combined step reads the component's unrounded result as its first argument and combines it
// with the further errors; its rounded result is shown and published likewise. A formula that
// fails ends the calculation there: nothing after it is shown or written, and what it did not
// write is marked stale (as is a combined result computed from a stale value it reads).
#pragma once

#include <string>
#include <vector>

#include "schema/sheet.h"
#include "sheets/names.h"
#include "sheets/sheet_parts.h"

namespace gascalc {

struct ChannelStep {
  std::string formula;
  int argumentCount = 0;
  Name publishedAs;                  // the name its rounded result is written to
  std::vector<std::string> symbols;  // how a printed calculation names %1, %2, ...
};

struct ChannelSteps {
  ChannelStep component;
  ChannelStep combined;  // argument 1 is the component step's unrounded result
};

class ChannelCalculation {
 public:
  ChannelCalculation(SheetContext& context, ChannelSteps steps);
  ChannelCalculation(const ChannelCalculation&) = delete;
  ChannelCalculation& operator=(const ChannelCalculation&) = delete;

  void Run();

  FormulaEvaluator& componentFormula() { return componentFormula_; }
  FormulaEvaluator& combinedFormula() { return combinedFormula_; }
  EditField& componentResult() { return componentResult_; }
  EditField& combinedResult() { return combinedResult_; }
  // Binds argument k of a step's formula to a source, through the root's dispatch switch.
  void BindComponent(int k, DataInput::Source source);
  void BindCombined(int k, DataInput::Source source);
  // A named value, published by an earlier sheet, that the combined step reads: when it is
  // stale, so is the combined result.
  void CombinedReadsResult(const NamedValue& name) { combinedReads_.push_back(&name); }

 private:
  const DispatchSwitch& dispatch_;
  NamedValue componentName_;
  NamedValue combinedName_;
  EditField componentResult_{"0", FieldMode::Text, /*readOnly=*/true};
  EditField combinedResult_{"0", FieldMode::Text, /*readOnly=*/true};
  FormulaEvaluator componentFormula_;
  RoundedResult componentRounded_;
  FormulaEvaluator combinedFormula_;
  RoundedResult combinedRounded_;
  std::vector<const NamedValue*> combinedReads_;
};

}  // namespace gascalc
