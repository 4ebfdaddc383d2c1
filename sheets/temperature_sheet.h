// The temperature channel sheet: the relative error of the temperature transducer and of the
// set of transducer and corrector; publishes the inputs the error limit needs.
#pragma once

#include "schema/elements.h"
#include "schema/sheet.h"
#include "sheets/channel_calculation.h"

namespace gascalc {

class TemperatureSheet : public Sheet {
 public:
  TemperatureSheet(SheetContext& context, SheetContainer& container);

  void Calculate() { calculation_.Run(); }
  ChannelCalculation& calculation() { return calculation_; }

  EditField& constantTerm() { return constantTerm_; }
  EditField& coefficient() { return coefficient_; }
  EditField& gasTemperature() { return gasTemperature_; }
  EditField& correctorRelativeError() { return correctorRelativeError_; }
  EditField& correctorAbsoluteError() { return correctorAbsoluteError_; }
  EditField& sensorResult() { return calculation_.componentResult(); }
  EditField& channelResult() { return calculation_.combinedResult(); }

 private:
  NamedValue constantTermName_;
  NamedValue coefficientName_;
  NamedValue correctorAbsoluteErrorName_;
  EditField constantTerm_{"0.25 ", FieldMode::Numeric};
  EditField coefficient_{"0.0035 ", FieldMode::Numeric};
  EditField gasTemperature_{"15", FieldMode::Numeric};
  EditField correctorRelativeError_{"0.02", FieldMode::Numeric};
  EditField correctorAbsoluteError_{"0.1", FieldMode::Numeric};
  ConstantCell kelvinOffset_{"273.15"};
  ChannelCalculation calculation_;
};

}  // namespace gascalc
