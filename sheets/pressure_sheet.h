// The pressure channel sheet: the relative error of the primary absolute-pressure transducer
// and of the set of transducer and corrector; publishes the inputs the error limit needs.
#pragma once

#include "schema/elements.h"
#include "schema/sheet.h"
#include "sheets/channel_calculation.h"

namespace gascalc {

class PressureSheet : public Sheet {
 public:
  PressureSheet(SheetContext& context, SheetContainer& container);

  void Calculate() { calculation_.Run(); }
  ChannelCalculation& calculation() { return calculation_; }

  EditField& accuracyClass() { return accuracyClass_; }
  EditField& upperLimit() { return upperLimit_; }
  EditField& gasPressure() { return gasPressure_; }
  EditField& ambientDeviation() { return ambientDeviation_; }
  EditField& normalisedRange() { return normalisedRange_; }
  EditField& correctorError() { return correctorError_; }
  EditField& sensorResult() { return calculation_.componentResult(); }
  EditField& channelResult() { return calculation_.combinedResult(); }

 private:
  NamedValue accuracyClassName_;
  NamedValue upperLimitName_;
  NamedValue correctorErrorName_;
  EditField accuracyClass_{"0.25 ", FieldMode::Numeric};
  EditField upperLimit_{"0.63 ", FieldMode::Numeric};
  EditField gasPressure_{"0.15 ", FieldMode::Numeric};
  EditField ambientDeviation_{"6", FieldMode::Numeric};
  EditField normalisedRange_{"20", FieldMode::Numeric};
  EditField correctorError_{"0.05", FieldMode::Numeric};
  ConstantCell basicTemperatureFactor_{"0.025"};
  ConstantCell basicTemperatureTerm_{"0.125"};
  ChannelCalculation calculation_;
};

}  // namespace gascalc
