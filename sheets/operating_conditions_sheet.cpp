/*
 * Works out the values the operating conditions sheet publishes. The range panel minimums go to
 * their names on each edit, through the dispatch switch. The ambient range, the gas temperature
 * span and the largest deviation from 20 degrees wait for event input 1 to run Calculate.
 * TemperatureDeviationBlock pulls the temperature panel's maximum and minimum through data
 * sources. It then takes one of two paths by the minimum's text: an arithmetic chain when the
 * minimum is negative, and two formulas otherwise.
 */
#include "sheets/operating_conditions_sheet.h"

#include <cmath>

#include "values/conversions.h"

namespace gascalc {
namespace {

// Compares two texts character by character with ASCII letters folded: <0, 0 or >0.
int CompareTextIgnoringCase(std::string_view left, std::string_view right) {
  // Both sides are folded first, so the result is just the sign of a plain compare of the folded
  // texts.
  const std::string a = LowerAscii(left);
  const std::string b = LowerAscii(right);
  return a.compare(b);
}

DataInput::Source PullThrough(const DataInput& input) {
  // The source captures the input by reference and pulls anew on each call, so the input must
  // outlive it; here both inputs are members of the block that owns the consumers.
  return [&input](TData& out) { out = input.Pull(); };
}

}  // namespace

TemperatureDeviationBlock::TemperatureDeviationBlock(SheetContext& context, NamedValue& deviation)
    : dispatch_(context.dispatch),
      deviation_(deviation),
      aboveTwenty_("abs(%1 -20)", 1, context.reporter),
      belowTwenty_("abs(20-%1)", 1, context.reporter) {
  // Both formulas get the same place text, and each names its one argument as the gas temperature
  // maximum or minimum for failure messages.
  const std::string where =
      "Характеристики измеряемой среды, наибольшее отклонение температуры "
      "газа от 20 °C";
  aboveTwenty_.SetContext(where, {{"температура газа, Макс.", "°C", kConditionsPage}});
  belowTwenty_.SetContext(where, {{"температура газа, Мин.", "°C", kConditionsPage}});
  // The negative-minimum chain subtracts 20 from the maximum, takes the absolute value and writes
  // it to the deviation name; for Tmax 10 that is 10 - 20 = -10, then 10.
  maximumDistance_.first.Connect(PullThrough(maximumInput_), &dispatch_);
  maximumDistance_.result.Connect([this](TData& value) { magnitude_.Calculate(value); },
                                  &dispatch_);
  magnitude_.result.Connect([this](TData& value) { deviation_.Write(value); }, &dispatch_);
  aboveTwenty_.Argument(1).Connect(PullThrough(maximumInput_), &dispatch_);
  belowTwenty_.Argument(1).Connect(PullThrough(minimumInput_), &dispatch_);
}

void TemperatureDeviationBlock::Calculate() {
  const TData minimum = minimumInput_.Pull();
  // "0" sorts after the text of every negative number (and after an empty text).
  if (CompareTextIgnoringCase("0", ValueToText(minimum)) > 0) {
    // For a minimum of "-10", '-' sorts before '0', so the compare is positive and only the
    // maximum's distance from 20 counts; the empty event starts the chain wired in the
    // constructor.
    maximumDistance_.Calculate(TData{});
    return;
  }
  aboveTwenty_.Calculate(TData{});
  // A failed formula returns without writing, so the deviation name keeps its previous value.
  if (aboveTwenty_.errorKind() != FormulaError::None) return;
  belowTwenty_.Calculate(TData{});
  if (belowTwenty_.errorKind() != FormulaError::None) return;
  const double above = aboveTwenty_.lastResult();
  const double below = belowTwenty_.lastResult();
  // For Tmax 10 and Tmin 5, above is |10-20| = 10 and below is |20-5| = 15, so 15 is written.
  const double largest = above > below ? above : below;
  deviation_.Write(TData::Real(std::fabs(largest)));
}

// deviation_ is declared after deviationName_, so the reference it takes is to an already
// constructed value.
OperatingConditionsSheet::OperatingConditionsSheet(SheetContext& context, SheetContainer& container)
    : Sheet(context, container),
      minimumFlowName_(DeclareName(context.names, Name::MinimumFlow)),
      minimumTemperatureName_(DeclareName(context.names, Name::MinimumTemperature)),
      gasPressureName_(DeclareName(context.names, Name::GasPressure)),
      ambientRangeName_(DeclareName(context.names, Name::AmbientRange)),
      normalisedRangeName_(DeclareName(context.names, Name::NormalisedAmbientRange)),
      deviationName_(DeclareName(context.names, Name::LargestTemperatureDeviation)),
      calorificValueErrorName_(DeclareName(context.names, Name::CalorificValueError)),
      flowRange_(FlowRangePanel(), context.dispatch),
      temperatureRange_(TemperatureRangePanel(), context.dispatch),
      pressureRange_(PressureRangePanel(), context.dispatch),
      deviation_(context, deviationName_) {
  const DispatchSwitch* gate = &context.dispatch;
  // The minimums are published as soon as they are edited.
  flowRange_.minimumChanged().Connect([this](TData& v) { minimumFlowName_.Write(v); }, gate);
  temperatureRange_.minimumChanged().Connect([this](TData& v) { minimumTemperatureName_.Write(v); },
                                             gate);
  pressureRange_.minimumChanged().Connect([this](TData& v) { gasPressureName_.Write(v); }, gate);

  // The energy content's second component, read by the relative error page.
  MirrorField(calorificValueError_, calorificValueErrorName_, context.dispatch);

  // Ambient temperature range: 20 - lower ambient temperature.
  ambientRange_.second.Connect(FieldSource(ambientLower_), gate);
  // With the lower ambient default of -20, the published range is 20 - (-20) = 40.
  ambientRange_.result.Connect([this](TData& v) { ambientRangeName_.Write(v); }, gate);
  // Range the additional error is stated for: Tmax - Tmin of the gas temperature, unchecked.
  normalisedRange_.first.Connect(temperatureRange_.DataOutput(1), gate);
  normalisedRange_.second.Connect(temperatureRange_.DataOutput(0), gate);
  normalisedRange_.result.Connect([this](TData& v) { normalisedRangeName_.Write(v); }, gate);
  deviation_.maximumInput().Connect(temperatureRange_.DataOutput(1), gate);
  deviation_.minimumInput().Connect(temperatureRange_.DataOutput(0), gate);

  box_ = GroupBoxControl("Рабочие параметра газа", {10, 159, 575, 180});
  box_.Add(LabelControl("плотность газа в стандартных условиях", {10, 25, 168, 32}));
  box_.Add(InputFieldControl(density_, {10, 60, 165, 20}));
  box_.Add(LabelControl("содержание азота ", {185, 40, 103, 17}));
  box_.Add(InputFieldControl(nitrogen_, {185, 60, 100, 20}));
  box_.Add(LabelControl("содержание диоксида углерода", {305, 30, 117, 27}));
  box_.Add(InputFieldControl(carbonDioxide_, {305, 60, 115, 20}));
  box_.Add(LabelControl("температура окружающей среды", {435, 25, 116, 32}));
  box_.Add(InputFieldControl(ambientUpper_, {435, 60, 55, 20}));
  box_.Add(InputFieldControl(ambientLower_, {515, 60, 40, 20}));
  // One line in the gap above the range panels.
  box_.Add(LabelControl("Погрешность определения теплоты сгорания, %", {10, 84, 240, 15}));
  box_.Add(InputFieldControl(calorificValueError_, {252, 81, 55, 18}));
  box_.Add(flowRange_.Declare());
  box_.Add(temperatureRange_.Declare());
  box_.Add(pressureRange_.Declare());

  container.AttachEventInput(0, [this](TData&) { BringToFront(); });
  container.AttachEventInput(1, [this](TData&) { Calculate(); });
  Place();
}

void OperatingConditionsSheet::Calculate() {
  // Only these three values wait for Calculate; the range minimums were already published on each
  // edit.
  ambientRange_.Calculate(TData{});
  normalisedRange_.Calculate(TData{});
  deviation_.Calculate();
}

}  // namespace gascalc
