// The operating conditions sheet: the gas, the ambient temperature and the working ranges.
// Publishes the range minimums as they are edited, and on Calculate the ambient temperature
// range, the range the additional error is stated for, and the largest temperature deviation.
#pragma once

#include "schema/sheet.h"
#include "sheets/names.h"
#include "sheets/range_panel.h"
#include "sheets/sheet_parts.h"
#include "values/arithmetic.h"

namespace gascalc {

// The largest deviation of the gas temperature from 20 degrees: |Tmax - 20| when Tmin is
// negative, otherwise the larger of |Tmax - 20| and |20 - Tmin| (a tie takes the latter).
class TemperatureDeviationBlock {
 public:
  TemperatureDeviationBlock(SheetContext& context, NamedValue& deviation);
  TemperatureDeviationBlock(const TemperatureDeviationBlock&) = delete;
  TemperatureDeviationBlock& operator=(const TemperatureDeviationBlock&) = delete;

  DataInput& maximumInput() { return maximumInput_; }  // data input 0
  DataInput& minimumInput() { return minimumInput_; }  // data input 1
  void Calculate();                                    // event input 0

 private:
  const DispatchSwitch& dispatch_;
  NamedValue& deviation_;
  DataInput maximumInput_;
  DataInput minimumInput_;
  ArithmeticElement maximumDistance_{ArithmeticOp::Subtract, 0.0, 20.0};
  ArithmeticElement magnitude_{ArithmeticOp::AbsoluteValue};
  FormulaEvaluator aboveTwenty_;
  FormulaEvaluator belowTwenty_;
};

class OperatingConditionsSheet : public Sheet {
 public:
  OperatingConditionsSheet(SheetContext& context, SheetContainer& container);

  void Calculate();

  EditField& density() { return density_; }
  EditField& nitrogen() { return nitrogen_; }
  EditField& carbonDioxide() { return carbonDioxide_; }
  EditField& ambientUpper() { return ambientUpper_; }
  EditField& ambientLower() { return ambientLower_; }
  EditField& calorificValueError() { return calorificValueError_; }
  RangePanel& flowRange() { return flowRange_; }
  RangePanel& temperatureRange() { return temperatureRange_; }
  RangePanel& pressureRange() { return pressureRange_; }

 private:
  NamedValue minimumFlowName_;
  NamedValue minimumTemperatureName_;
  NamedValue gasPressureName_;
  NamedValue ambientRangeName_;
  NamedValue normalisedRangeName_;
  NamedValue deviationName_;
  NamedValue calorificValueErrorName_;
  EditField density_{"0.687", FieldMode::Numeric};
  EditField nitrogen_{"0.6", FieldMode::Numeric};
  EditField carbonDioxide_{"1.2", FieldMode::Numeric};
  EditField ambientUpper_{"28", FieldMode::Numeric};
  EditField ambientLower_{"-20", FieldMode::Numeric};
  EditField calorificValueError_{"0.21", FieldMode::Numeric};
  RangePanel flowRange_;
  RangePanel temperatureRange_;
  RangePanel pressureRange_;
  ArithmeticElement ambientRange_{ArithmeticOp::Subtract, 20.0, 0.0};
  ArithmeticElement normalisedRange_{ArithmeticOp::Subtract};
  TemperatureDeviationBlock deviation_;
};

}  // namespace gascalc
