/*
 * Builds the flow page: the meter and corrector inputs, and a ChannelCalculation whose component
 * step gives the working-volume error and whose combined step gives the standard-volume error.
 * Input fields mirror into named values as they change, while the design flow drives
 * ApplyDesignFlowRule, which rewrites the meter error and its caption. ApplyDesignFlowRule and
 * MeterErrorChanged share ruleNote_ and meterErrorTyped_ to tell the engineer when the rule
 * replaces a typed value.
 */
#include "sheets/flow_sheet.h"

#include "values/conversions.h"

namespace gascalc {

FlowSheet::FlowSheet(SheetContext& context, SheetContainer& container)
    : Sheet(context, container),
      meterErrorName_(DeclareName(context.names, Name::MeterError)),
      correctorReducedErrorName_(DeclareName(context.names, Name::FlowCorrectorReducedError)),
      meterUpperLimitName_(DeclareName(context.names, Name::MeterUpperLimit)),
      pressureChannelErrorName_(DeclareName(context.names, Name::PressureChannelError)),
      temperatureChannelErrorName_(DeclareName(context.names, Name::TemperatureChannelError)),
      calculation_(context, {.component = {.formula = "(%1^2+(%2*%3/%4)^2)^0.5",
                                           .argumentCount = 4,
                                           .publishedAs = Name::WorkingVolumeError,
                                           .symbols = {"δсч", "γвQ", "Qв", "Q"}},
                             .combined = {.formula = "(%1^2+%2^2+%3*%4^2+%5*%6^2)^0.5",
                                          .argumentCount = 6,
                                          .publishedAs = Name::StandardVolumeError,
                                          .symbols = {"δV", "δв", "θP", "δP", "θt", "δt"}}}) {
  // Working conditions: the meter error with the corrector's reduced error G*Qmax/Q.
  calculation_.BindComponent(1, FieldSource(meterError_));
  calculation_.BindComponent(2, FieldSource(correctorReducedError_));
  calculation_.BindComponent(3, FieldSource(meterUpperLimit_));
  // Argument 4 is the design flow Q, not the minimum flow that the error limit page uses.
  calculation_.BindComponent(4, FieldSource(designFlow_));
  // Standard conditions: with the corrector's relative error and the pressure and temperature
  // channel errors just published by this same Calculate, each weighted by 1.
  calculation_.BindCombined(2, FieldSource(correctorRelativeError_));
  // Arguments 3 and 5 are constant weights that the formula multiplies by the squared channel
  // errors, so a weight of 1 leaves δP² and δt² unchanged.
  calculation_.BindCombined(3, pressureWeight_.Source());
  calculation_.BindCombined(4, NameSource(pressureChannelErrorName_));
  calculation_.BindCombined(5, temperatureWeight_.Source());
  calculation_.BindCombined(6, NameSource(temperatureChannelErrorName_));
  // Registering both names makes Run mark the standard result stale whenever either channel error
  // was left stale.
  calculation_.CombinedReadsResult(pressureChannelErrorName_);
  calculation_.CombinedReadsResult(temperatureChannelErrorName_);

  // Names the component's arguments for failure messages, as row 5 of the relative error page.
  calculation_.componentFormula().SetContext(
      PageRow(kRelativeErrorPage, 5),
      {{"Погрешность счетчика при расчетном расходе", "%", kFlowPage},
       {"приведенная погрешность вычислителя, нормированная по каналу измерения расхода", "%",
        kFlowPage},
       {"Верхний предел измерения счетчика", "м3/час", kFlowPage},
       {"Расчетный расход газа", "м3/час", kFlowPage}});
  // The fixed weights in arguments 3 and 5 stay unnamed ({}); argument 1 is the row 5 result.
  calculation_.combinedFormula().SetContext(
      PageRow(kRelativeErrorPage, 6), {{"погрешность объема при рабочих условиях (строка 5)", "%"},
                                       {"относительная погрешность вычислителя", "%", kFlowPage},
                                       {},
                                       {"погрешность канала давления (строка 2)", "%"},
                                       {},
                                       {"погрешность канала температуры (строка 4)", "%"}});

  // Both changed and zeroed write the name and call MeterErrorChanged, so a value the engineer
  // types or zeroes counts as typed.
  meterError_.changed.Connect(
      [this](TData& value) {
        meterErrorName_.Write(value);
        MeterErrorChanged();
      },
      &context.dispatch);
  meterError_.zeroed.Connect(
      [this](TData& value) {
        meterErrorName_.Write(value);
        MeterErrorChanged();
      },
      &context.dispatch);
  // These two fields go straight through MirrorField; only the meter error needs the hand wiring
  // above, because it must also reach MeterErrorChanged.
  MirrorField(correctorReducedError_, correctorReducedErrorName_, context.dispatch);
  MirrorField(meterUpperLimit_, meterUpperLimitName_, context.dispatch);
  // The design flow publishes no name here; each change reruns the rule that sets the meter error.
  designFlow_.changed.Connect([this](TData& value) { ApplyDesignFlowRule(value); },
                              &context.dispatch);

  box_ = GroupBoxControl("расход", {10, 159, 575, 180});
  box_.Add(LabelControl("Верхний предел измерения счетчика, м3/час", {10, 27, 165, 27}));
  box_.Add(InputFieldControl(meterUpperLimit_, {10, 57, 165, 20}));
  box_.Add(LabelControl("Нижний предел измерения счетчика, м3/час", {10, 107, 166, 27}));
  box_.Add(InputFieldControl(meterLowerLimit_, {10, 137, 165, 20}));
  box_.Add(LabelControl("Расчетный расход газа", {202, 37, 151, 17}));
  box_.Add(InputFieldControl(designFlow_, {202, 57, 165, 20}));
  box_.Add(DynamicLabelControl(meterErrorCaption_, {197, 107, 178, 27}));
  box_.Add(InputFieldControl(meterError_, {202, 137, 165, 20}));
  box_.Add(LabelControl("относительная погрешность вычислителя", {400, 25, 156, 27}));
  box_.Add(InputFieldControl(correctorRelativeError_, {400, 57, 165, 20}));
  box_.Add(
      LabelControl("приведенная погрешность вычислителя, нормированная по каналу "
                   "измерения расхода ",
                   {400, 95, 163, 37}));
  box_.Add(InputFieldControl(correctorReducedError_, {400, 137, 165, 20}));
  // Stays empty until the rule replaces a typed meter error.
  box_.Add(DynamicLabelControl(ruleNote_, {10, 161, 555, 16}));
  // The result fields lie below the bottom edge of the box: the summary page shows them.
  box_.Add(ResultFieldControl(workingResult(), {210, 195, 140, 20}));
  // The box is 180 high, so fields at 195 and 225 fall outside it.
  box_.Add(ResultFieldControl(standardResult(), {210, 225, 140, 20}));

  // Unlike on the conclusion page, input 0 raises this page and input 1 calculates.
  container.AttachEventInput(0, [this](TData&) { BringToFront(); });
  container.AttachEventInput(1, [this](TData&) { Calculate(); });
  Place();
}

void FlowSheet::ApplyDesignFlowRule(const TData& designFlow) {
  const double flow = ValueToReal(designFlow);
  // Below the meter's lower limit the meter's error doubles.
  const double lowerLimit = ValueToReal(meterLowerLimit_.Value());
  // With a lower limit of 10, a flow of 8 picks kMeterErrorBelowLowerLimit and the note "Q <
  // Qmin"; a flow of exactly 10 is not below, so it picks kMeterErrorFromLowerLimit.
  const bool below = flow < lowerLimit;
  const std::string set = below ? kMeterErrorBelowLowerLimit : kMeterErrorFromLowerLimit;
  // A value the engineer typed that the rule now replaces is not dropped without a word; the
  // note follows the rule while its value stands.
  const bool overrides = meterErrorTyped_.value() && meterError_.text() != set;
  // The note is rewritten when the rule replaces a different typed value, or whenever a note is
  // already showing, so it follows later rule changes; otherwise an empty note stays empty.
  if (overrides || !ruleNote_.caption().empty()) {
    ruleNote_.SetCaption(FormatCaption(kRuleNotePattern, {set, below ? "Q < Qmin" : "Q ≥ Qmin"}));
  }
  // If this SetText reports a change, the handlers still write the name, but MeterErrorChanged
  // returns at once, so the rule's value is not taken as typed.
  applyingRule_ = true;
  meterError_.SetText(TData::Str(set));
  applyingRule_ = false;
  // The rule's value now stands, so a later rule change does not count as overriding the engineer.
  meterErrorTyped_.Set(false);
  meterErrorCaption_.SetCaption(FormatCaption(kMeterErrorCaptionPattern, {RealToText(flow)}));
}

// Outside the rule, any meter error change marks the value as typed and clears a rule note,
// because the engineer's figure now replaces the rule's.
void FlowSheet::MeterErrorChanged() {
  if (applyingRule_) return;
  meterErrorTyped_.Set(true);
  if (!ruleNote_.caption().empty()) ruleNote_.SetCaption("");
}

}  // namespace gascalc
