// The pressure, temperature and flow channel sheets and the relative error summary, driven
// through a headless schema root.
#include <cmath>

#include "sheets/flow_sheet.h"
#include "sheets/operating_conditions_sheet.h"
#include "sheets/pressure_sheet.h"
#include "sheets/relative_error_sheet.h"
#include "sheets/temperature_sheet.h"
#include "tests/sheets/root_fixture.h"

namespace gascalc::testing {
namespace {

// sqrt(a^2 + b^2) as the program's formula language computes it: each square rounded to
// double, the sum rounded to double, the half power as e^(0.5 ln s) in extended precision.
double Quadrature(double a, double b) {
  const double sum = static_cast<double>(static_cast<double>(static_cast<long double>(a) * a) +
                                         static_cast<double>(static_cast<long double>(b) * b));
  return static_cast<double>(std::exp(0.5L * std::log(static_cast<long double>(sum))));
}

using ChannelSheets = RootTest;

TEST_F(ChannelSheets, DefaultsPublishTheWorkedResults) {
  root_.Calculate();
  EXPECT_TRUE(messages_.empty());
  EXPECT_EQ(Named(Name::PressureSensorError), "1.12");
  EXPECT_EQ(Named(Name::PressureChannelError), "1.14");
  EXPECT_EQ(Named(Name::TemperatureSensorError), "0.1");
  EXPECT_EQ(Named(Name::TemperatureChannelError), "0.11");
  EXPECT_EQ(Named(Name::WorkingVolumeError), "1");
  EXPECT_EQ(Named(Name::StandardVolumeError), "1.52");
  // Results are published as texts, not reals.
  EXPECT_EQ(Cell(Name::PressureChannelError).kind, Kind::String);
  EXPECT_EQ(root_.pressure().sensorResult().text(), "1.12");
  EXPECT_EQ(root_.flow().standardResult().text(), "1.52");

  RelativeErrorSheet& summary = root_.relativeError();
  const char* expectedRows[] = {"1.12", "1.14", "0.1", "0.11", "1", "1.52"};
  for (int row = 1; row <= 6; ++row) {
    EXPECT_EQ(summary.row(row).text(), expectedRows[row - 1]) << "row " << row;
  }
  const double energy = Quadrature(TextToReal("1.52"), TextToReal("0.21"));
  EXPECT_EQ(summary.row(7).text(), RealToText(energy));
  EXPECT_NEAR(TextToReal(summary.row(7).text()), 1.534438, 1e-6);
}

// The energy content's second component is typed on the operating conditions page; untyped it
// is 0.21 as before, and a field emptied to "0" leaves the volume error alone.
TEST_F(ChannelSheets, EnergyContentCombinesTheTypedCalorificValueError) {
  const struct {
    const char* typed;  // nullptr: left at its default
    double component;
  } cases[] = {{nullptr, 0.21}, {"0.21", 0.21}, {"0", 0.0}, {"1.5", 1.5}, {"0,5", 0.5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed == nullptr ? "default" : c.typed);
    root_.Reset();
    if (c.typed != nullptr) Retype(root_.operatingConditions().calorificValueError(), c.typed);
    root_.Calculate();
    EXPECT_TRUE(messages_.empty());
    EXPECT_EQ(root_.relativeError().row(7).text(),
              RealToText(Quadrature(TextToReal("1.52"), c.component)));
  }
  EXPECT_EQ(Named(Name::CalorificValueError), "0.5");
}

TEST_F(ChannelSheets, SummaryShowsZeroBeforeTheFirstCalculate) {
  for (int row = 1; row <= 7; ++row) EXPECT_EQ(root_.relativeError().row(row).text(), "0");
  EXPECT_EQ(Named(Name::PressureSensorError), "");
  EXPECT_EQ(Named(Name::StandardVolumeError), "");
}

TEST_F(ChannelSheets, FailedPressureFormulaReportsAndPublishesNothing) {
  Paste(root_.pressure().gasPressure(), "0");
  root_.Calculate();
  // The division Pu/P is reported after the token that follows P: "((%1*(%2/%3)" is 12 long.
  ASSERT_FALSE(messages_.empty());
  EXPECT_EQ(messages_[0].caption, "String-Debug");
  EXPECT_EQ(FirstFailure(messages_[0].text), CalculationError(12));
  EXPECT_EQ(FailureContext(messages_[0].text),
            "Расчет относительной погрешности, строка 1: деление на ноль; «Давление газа» → "
            "класс точности первичного преобразователя абсолютного давления = 0.25 %, верхний "
            "предел измерений абсолютного давления = 0.63 МПа, давление газа = 0 МПа");
  EXPECT_EQ(Named(Name::PressureSensorError), "");
  EXPECT_EQ(Named(Name::PressureChannelError), "");
  EXPECT_EQ(root_.pressure().sensorResult().text(), "0");
  // The sequence went on: the temperature and flow sheets published, the summary shows the
  // missing pressure rows empty.
  EXPECT_EQ(Named(Name::TemperatureChannelError), "0.11");
  EXPECT_EQ(root_.relativeError().row(1).text(), "");
  EXPECT_EQ(root_.relativeError().row(2).text(), "");
  EXPECT_EQ(root_.relativeError().row(3).text(), "0.1");
  // With no pressure term the standard-conditions error is sqrt(A^2 + 0.02^2 + 0.11^2).
  EXPECT_EQ(root_.relativeError().row(6).text(), "1.01");
}

TEST_F(ChannelSheets, EmptiedGasPressureShowsZeroAndFailsTheSame) {
  root_.Calculate();
  Paste(root_.pressure().gasPressure(), "");
  EXPECT_EQ(root_.pressure().gasPressure().text(), "0");
  root_.Calculate();
  ASSERT_EQ(messages_.size(), 1U);
  EXPECT_EQ(FirstFailure(messages_[0].text), CalculationError(12));
  // The values of the previous Calculate stay.
  EXPECT_EQ(Named(Name::PressureSensorError), "1.12");
  EXPECT_EQ(Named(Name::PressureChannelError), "1.14");
}

TEST_F(ChannelSheets, NegativeGasTemperatureLowersTheTransducerTerm) {
  Retype(root_.temperature().gasTemperature(), "-20");
  root_.Calculate();
  EXPECT_EQ(Named(Name::TemperatureSensorError), "0.07");
}

TEST_F(ChannelSheets, AbsoluteZeroGasTemperatureFails) {
  root_.Calculate();
  Retype(root_.temperature().gasTemperature(), "-273.15");
  root_.Calculate();
  // "(%1+%2*%3)/(%4+%3)" is read up to the "*" after it when the division faults.
  ASSERT_FALSE(messages_.empty());
  EXPECT_EQ(FirstFailure(messages_[0].text), CalculationError(19));
  EXPECT_EQ(Named(Name::TemperatureSensorError), "0.1");
  EXPECT_EQ(Named(Name::TemperatureChannelError), "0.11");
}

TEST_F(ChannelSheets, MirrorsPublishCompleteNumbersAtOnce) {
  PressureSheet& pressure = root_.pressure();
  Retype(pressure.accuracyClass(), "0.5");
  EXPECT_EQ(Cell(Name::PressureAccuracyClass).kind, Kind::Real);
  EXPECT_EQ(Cell(Name::PressureAccuracyClass).real, 0.5);

  // The gas pressure field of this sheet publishes nothing.
  Retype(pressure.gasPressure(), "0.3");
  EXPECT_EQ(Named(Name::GasPressure), "0.1");

  // A pasted decimal comma is undone and publishes nothing.
  Paste(pressure.accuracyClass(), "0,5");
  EXPECT_EQ(pressure.accuracyClass().text(), "0.5");
  EXPECT_EQ(Cell(Name::PressureAccuracyClass).real, 0.5);

  Retype(root_.temperature().correctorAbsoluteError(), "0.2");
  EXPECT_EQ(Named(Name::TemperatureCorrectorError), "0.2");
  Retype(root_.flow().meterUpperLimit(), "650");
  EXPECT_EQ(Named(Name::MeterUpperLimit), "650");
}

TEST_F(ChannelSheets, TemperatureCorrectorRelativeErrorFeedsNothing) {
  root_.Calculate();
  const std::string sensor = Named(Name::TemperatureSensorError);
  const std::string channel = Named(Name::TemperatureChannelError);
  Retype(root_.temperature().correctorRelativeError(), "5");
  root_.Calculate();
  EXPECT_EQ(Named(Name::TemperatureSensorError), sensor);
  EXPECT_EQ(Named(Name::TemperatureChannelError), channel);
}

TEST_F(ChannelSheets, NamedInitialTextsMatchTheFieldDefaults) {
  EXPECT_EQ(Named(Name::PressureAccuracyClass), "0.25");
  EXPECT_EQ(Named(Name::PressureUpperLimit), "0.63");
  EXPECT_EQ(Named(Name::PressureCorrectorError), "0.05");
  EXPECT_EQ(Named(Name::TemperatureTransducerError), "0.25");
  EXPECT_EQ(Named(Name::TemperatureCoefficient), "0.0035");
  EXPECT_EQ(Named(Name::TemperatureCorrectorError), "0.1");
  EXPECT_EQ(Named(Name::MeterError), "1");
  EXPECT_EQ(Named(Name::FlowCorrectorReducedError), "0.05");
  EXPECT_EQ(Named(Name::MeterUpperLimit), "400");
  for (Name id : {Name::PressureAccuracyClass, Name::PressureUpperLimit, Name::MeterError}) {
    EXPECT_EQ(Cell(id).kind, Kind::String);
  }
}

TEST_F(ChannelSheets, DesignFlowBelowTheLowerLimitDoublesTheMeterError) {
  FlowSheet& flow = root_.flow();
  Retype(flow.designFlow(), "30");
  EXPECT_EQ(flow.meterError().text(), "2");
  EXPECT_EQ(Cell(Name::MeterError).kind, Kind::Real);
  EXPECT_EQ(Cell(Name::MeterError).real, 2.0);
  EXPECT_EQ(flow.meterErrorCaption().caption(),
            "Погрешность счетчика при расчетном расходе 30 м3/час, %");
}

TEST_F(ChannelSheets, DesignFlowRuleRunsOnEveryKey) {
  FlowSheet& flow = root_.flow();
  flow.designFlow().UserEdit("3", 1);
  EXPECT_EQ(flow.meterError().text(), "2");
  EXPECT_EQ(flow.meterErrorCaption().caption(),
            "Погрешность счетчика при расчетном расходе 3 м3/час, %");
  flow.designFlow().UserEdit("30", 2);
  flow.designFlow().UserEdit("300", 3);
  EXPECT_EQ(flow.meterError().text(), "1");
  EXPECT_EQ(Cell(Name::MeterError).real, 1.0);
}

TEST_F(ChannelSheets, DesignFlowCaptionUsesTheNumberAsShown) {
  struct Case {
    const char* typed;
    const char* meterError;
    const char* captionNumber;
  };
  const Case cases[] = {
      {"40", "1", "40"},      // equal to the lower limit is not below it
      {"0300", "1", "300"},   // leading zero
      {"3e2", "1", "300"},    // exponent
      {"12.5", "2", "12.5"},  // below the lower limit
      {"0", "2", "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Paste(root_.flow().designFlow(), c.typed);
    EXPECT_EQ(root_.flow().meterError().text(), c.meterError);
    EXPECT_EQ(root_.flow().meterErrorCaption().caption(),
              std::string("Погрешность счетчика при расчетном расходе ") + c.captionNumber +
                  " м3/час, %");
  }
}

TEST_F(ChannelSheets, DesignFlowRuleRunsOnlyOnDesignFlowChanges) {
  FlowSheet& flow = root_.flow();
  Retype(flow.meterLowerLimit(), "500");
  EXPECT_EQ(flow.meterError().text(), "1");
  root_.Calculate();
  EXPECT_EQ(flow.meterError().text(), "1");
  // A prefix does not run the rule; emptying shows "0" without running it.
  Paste(flow.designFlow(), "-");
  EXPECT_EQ(flow.meterError().text(), "1");
  // Nor does a number too large for a double, which is undone: no caption reads "INF".
  Paste(flow.designFlow(), "1e999");
  EXPECT_EQ(flow.designFlow().text(), "300");
  EXPECT_EQ(flow.meterErrorCaption().caption(),
            "Погрешность счетчика при расчетном расходе 300 м3/час, %");
  Paste(flow.designFlow(), "");
  EXPECT_EQ(flow.designFlow().text(), "0");
  EXPECT_EQ(flow.meterError().text(), "1");
  EXPECT_EQ(flow.meterErrorCaption().caption(),
            "Погрешность счетчика при расчетном расходе 300 м3/час, %");
}

TEST_F(ChannelSheets, ZeroDesignFlowFailsTheWorkingConditionsFormula) {
  root_.Calculate();
  Retype(root_.flow().designFlow(), "0");
  EXPECT_EQ(root_.flow().meterError().text(), "2");
  root_.Calculate();
  // "(%1^2+(%2*%3/%4)" is read up to the ")" after %4 when the division faults.
  ASSERT_EQ(messages_.size(), 1U);
  EXPECT_EQ(FirstFailure(messages_[0].text), CalculationError(16));
  EXPECT_EQ(Named(Name::WorkingVolumeError), "1");
}

TEST_F(ChannelSheets, MeterErrorTypedAfterTheRuleIsUsed) {
  FlowSheet& flow = root_.flow();
  Retype(flow.designFlow(), "30");
  Retype(flow.meterError(), "1.5");
  EXPECT_EQ(Cell(Name::MeterError).real, 1.5);
  root_.Calculate();
  // sqrt(1.5^2 + (0.05*400/30)^2) = 1.6415
  EXPECT_EQ(Named(Name::WorkingVolumeError), "1.64");
}

// The rule says so when it replaces a meter error the engineer typed, until it is typed again.
TEST_F(ChannelSheets, DesignFlowRuleNotesAReplacedTypedMeterError) {
  FlowSheet& flow = root_.flow();
  const std::string below =
      "погрешность счетчика установлена правилом расчетного расхода: 2 % "
      "при Q < Qmin";
  const std::string from =
      "погрешность счетчика установлена правилом расчетного расхода: 1 % "
      "при Q ≥ Qmin";
  // The rule's own value replaced by the rule: nothing typed, nothing to say.
  Retype(flow.designFlow(), "30");
  EXPECT_EQ(flow.ruleNote().caption(), "");
  // A typed value equal to the rule's is not replaced.
  Retype(flow.meterError(), "2");
  Retype(flow.designFlow(), "20");
  EXPECT_EQ(flow.ruleNote().caption(), "");
  // A typed value the rule replaces; key by key the note follows the rule.
  Retype(flow.meterError(), "1.5");
  flow.designFlow().UserEdit("3", 1);
  EXPECT_EQ(flow.ruleNote().caption(), below);
  flow.designFlow().UserEdit("300", 3);
  EXPECT_EQ(flow.meterError().text(), "1");
  EXPECT_EQ(flow.ruleNote().caption(), from);
  // Kept with the fields: a snapshot taken now and put back brings it back.
  const SchemaRoot::Snapshot noted = root_.TakeSnapshot();
  // Typed again, it goes.
  Retype(flow.meterError(), "1.2");
  EXPECT_EQ(flow.ruleNote().caption(), "");
  root_.RestoreSnapshot(noted);
  EXPECT_EQ(flow.ruleNote().caption(), from);
  // Emptying the field (it shows "0") is typing it too.
  Paste(flow.meterError(), "");
  EXPECT_EQ(flow.ruleNote().caption(), "");
  Retype(flow.designFlow(), "30");
  EXPECT_EQ(flow.ruleNote().caption(), below);
}

TEST_F(ChannelSheets, RepeatedCalculateRewritesTheSameTexts) {
  root_.Calculate();
  // Overwrite the published values: a second Calculate must write them again.
  root_.names().Cell(TextOf(Name::PressureSensorError)) = TData::Str("stale");
  root_.names().Cell(TextOf(Name::StandardVolumeError)) = TData::Str("stale");
  root_.Calculate();
  EXPECT_EQ(Named(Name::PressureSensorError), "1.12");
  EXPECT_EQ(Named(Name::StandardVolumeError), "1.52");
  for (int row = 1; row <= 7; ++row) EXPECT_NE(root_.relativeError().row(row).text(), "stale");
}

TEST_F(ChannelSheets, FormulaBUsesTheUnroundedTransducerError) {
  // With K = 1, Pu = 1, P = 1, D = 0 the transducer error is sqrt(1 + 0.15^2) = 1.01119;
  // G = 0.1 makes the channel error sqrt(A^2 + 0.1^2) = 1.01612 (1.02), while the rounded
  // 1.01 would give 1.01494 (1.01).
  PressureSheet& pressure = root_.pressure();
  Retype(pressure.accuracyClass(), "1");
  Retype(pressure.upperLimit(), "1");
  Retype(pressure.gasPressure(), "1");
  Retype(pressure.ambientDeviation(), "0");
  Retype(pressure.correctorError(), "0.1");
  root_.Calculate();
  EXPECT_EQ(Named(Name::PressureSensorError), "1.01");
  EXPECT_EQ(Named(Name::PressureChannelError), "1.02");
}

}  // namespace
}  // namespace gascalc::testing
