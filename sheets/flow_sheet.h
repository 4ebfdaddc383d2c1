// The flow channel sheet: the volume errors at working and at standard conditions, the design
// flow rule that chooses the meter error, and the meter and corrector inputs the error limit
// needs.
#pragma once

#include "schema/elements.h"
#include "schema/sheet.h"
#include "sheets/channel_calculation.h"
#include "values/kept_flag.h"
#include "values/label.h"

namespace gascalc {

inline constexpr const char* kMeterErrorCaptionPattern =
    "Погрешность счетчика при расчетном расходе %1 м3/час, %";
// The design flow rule: the meter error it sets below the meter's lower limit, and from it up.
inline constexpr const char* kMeterErrorBelowLowerLimit = "2";
inline constexpr const char* kMeterErrorFromLowerLimit = "1";
// What the page says while the rule's value stands where the engineer had typed another one.
inline constexpr const char* kRuleNotePattern =
    "погрешность счетчика установлена правилом расчетного расхода: %1 % при %2";

class FlowSheet : public Sheet {
 public:
  FlowSheet(SheetContext& context, SheetContainer& container);

  void Calculate() { calculation_.Run(); }
  ChannelCalculation& calculation() { return calculation_; }

  EditField& meterUpperLimit() { return meterUpperLimit_; }
  EditField& meterLowerLimit() { return meterLowerLimit_; }
  EditField& designFlow() { return designFlow_; }
  EditField& meterError() { return meterError_; }
  EditField& correctorRelativeError() { return correctorRelativeError_; }
  EditField& correctorReducedError() { return correctorReducedError_; }
  Label& meterErrorCaption() { return meterErrorCaption_; }
  // Empty, or the design flow rule's note: it changed a meter error the engineer had typed,
  // and the engineer has not typed it again since.
  Label& ruleNote() { return ruleNote_; }
  EditField& workingResult() { return calculation_.componentResult(); }
  EditField& standardResult() { return calculation_.combinedResult(); }

 private:
  // Runs on every change of the design flow to a complete number.
  void ApplyDesignFlowRule(const TData& designFlow);
  // The meter error changed: typed (or loaded), unless the rule is setting it.
  void MeterErrorChanged();

  NamedValue meterErrorName_;
  NamedValue correctorReducedErrorName_;
  NamedValue meterUpperLimitName_;
  NamedValue pressureChannelErrorName_;
  NamedValue temperatureChannelErrorName_;
  EditField meterUpperLimit_{"400", FieldMode::Numeric};
  EditField meterLowerLimit_{"40", FieldMode::Numeric};
  EditField designFlow_{"300", FieldMode::Numeric};
  Label meterErrorCaption_{"Погрешность счетчика при расчетном расходе 300 м3/час, %"};
  EditField meterError_{"1", FieldMode::Numeric};
  EditField correctorRelativeError_{"0.02", FieldMode::Numeric};
  EditField correctorReducedError_{"0.05", FieldMode::Numeric};
  Label ruleNote_{""};
  KeptFlag meterErrorTyped_;  // the meter error's text is the engineer's, not the rule's
  bool applyingRule_ = false;
  ConstantCell pressureWeight_{"1"};
  ConstantCell temperatureWeight_{"1"};
  ChannelCalculation calculation_;
};

}  // namespace gascalc
