// The operating conditions sheet and the error limit, driven through a headless schema root.
#include <cmath>
#include <map>

#include "sheets/error_limit_sheet.h"
#include "sheets/operating_conditions_sheet.h"
#include "sheets/pressure_sheet.h"
#include "tests/sheets/root_fixture.h"

namespace gascalc::testing {
namespace {

// The reported position of a fault in an operation whose right operand ends just before the
// last character of `marker`: the scanner has read one token ahead, up to that character.
int PositionAfter(const FormulaEvaluator& formula, std::string_view marker) {
  const std::size_t at = formula.formula().find(marker);
  EXPECT_NE(at, std::string::npos) << marker;
  return static_cast<int>(at + marker.size());
}

class ErrorLimit : public RootTest {
 protected:
  OperatingConditionsSheet& conditions() { return root_.operatingConditions(); }
  ErrorLimitSheet& limit() { return root_.errorLimit(); }
  std::vector<std::string> Rows() {
    std::vector<std::string> rows;
    for (int row = 1; row <= 7; ++row) rows.push_back(limit().row(row).text());
    return rows;
  }
  std::map<std::string, std::string> AllNamed() {
    std::map<std::string, std::string> all;
    for (const NameEntry& entry : kNames) all[std::string(entry.text)] = Named(entry.id);
    return all;
  }
  void SetTemperatureRange(const std::string& minimum, const std::string& maximum) {
    Paste(conditions().temperatureRange().minimum(), minimum);
    Paste(conditions().temperatureRange().maximum(), maximum);
  }
};

TEST_F(ErrorLimit, DefaultsGiveTheWorkedRows) {
  root_.Calculate();
  EXPECT_TRUE(messages_.empty());
  EXPECT_EQ(Named(Name::AmbientRange), "40");
  EXPECT_EQ(Named(Name::NormalisedAmbientRange), "20");
  EXPECT_EQ(Named(Name::LargestTemperatureDeviation), "10");
  EXPECT_EQ(Cell(Name::AmbientRange).kind, Kind::Real);
  EXPECT_EQ(Rows(),
            (std::vector<std::string>{"1.67", "1.7", "0.11", "0.11", "1.04", "2.02", "2.02"}));
  // Unrounded steps, to three decimals.
  const double worked[] = {1.673, 1.703, 0.108, 0.115, 1.040, 0.286, 2.019, 2.022};
  for (int step = 1; step <= 8; ++step) {
    EXPECT_NEAR(limit().step(step).lastResult(), worked[step - 1], 0.0005) << "E" << step;
  }
}

TEST_F(ErrorLimit, VolumeLimitUsesTheShownPressureAndTemperatureErrors) {
  root_.Calculate();
  const double e5 = limit().step(5).lastResult();
  const double e6 = limit().step(6).lastResult();
  const double shown = std::sqrt(e5 * e5 + e6 * e6 + 1.7 * 1.7 + 0.11 * 0.11 + 0.11 * 0.11);
  const double e2 = limit().step(2).lastResult();
  const double e4 = limit().step(4).lastResult();
  const double unrounded = std::sqrt(e5 * e5 + e6 * e6 + e2 * e2 + e4 * e4 + 0.11 * 0.11);
  EXPECT_NEAR(limit().step(7).lastResult(), shown, 1e-12);
  EXPECT_GT(std::fabs(limit().step(7).lastResult() - unrounded), 1e-3);
  // The energy content step combines the unrounded E7 with 0.11.
  const double e7 = limit().step(7).lastResult();
  EXPECT_NEAR(limit().step(8).lastResult(), std::sqrt(e7 * e7 + 0.11 * 0.11), 1e-12);
}

TEST_F(ErrorLimit, DoublingTheMinimumFlowHalvesTheFlowTerm) {
  root_.Calculate();
  const double before = limit().step(6).lastResult();
  Retype(conditions().flowRange().minimum(), "140");
  EXPECT_EQ(Cell(Name::MinimumFlow).real, 140.0);
  root_.Calculate();
  EXPECT_NEAR(limit().step(6).lastResult(), before / 2, 1e-12);
  EXPECT_EQ(limit().row(5).text(), "1.01");
}

TEST_F(ErrorLimit, LargestTemperatureDeviation) {
  struct Case {
    const char* minimum;
    const char* maximum;
    const char* deviation;
    const char* normalisedRange;
  };
  const Case cases[] = {
      {"5", "30", "15", "25"},   // |20 - 5| is larger
      {"0", "25", "20", "25"},   // "0" is not negative: both distances count
      {"12", "28", "8", "16"},   // a tie
      {"-10", "25", "5", "35"},  // negative minimum: only |Tmax - 20|
      {"-", "10", "10", "10"},   // a prefix reads as no value: the negative path, Tmin 0
      {"5", "-5", "25", "-10"},  // maximum below minimum: the range is stored negative
      {"0.5", "20", "19.5", "19.5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.minimum) + " / " + c.maximum);
    SetTemperatureRange(c.minimum, c.maximum);
    root_.Calculate();
    EXPECT_EQ(Named(Name::LargestTemperatureDeviation), c.deviation);
    EXPECT_EQ(Named(Name::NormalisedAmbientRange), c.normalisedRange);
  }
}

TEST_F(ErrorLimit, MinimumFieldsPublishAtOnceOtherFieldsNever) {
  Retype(conditions().flowRange().minimum(), "90");
  EXPECT_EQ(Cell(Name::MinimumFlow).real, 90.0);
  Retype(conditions().temperatureRange().minimum(), "-5");
  EXPECT_EQ(Cell(Name::MinimumTemperature).real, -5.0);
  Retype(conditions().pressureRange().minimum(), "0.2");
  EXPECT_EQ(Cell(Name::GasPressure).real, 0.2);

  root_.Calculate();
  const auto named = AllNamed();
  const auto rows = Rows();
  for (EditField* field :
       {&conditions().flowRange().maximum(), &conditions().pressureRange().maximum(),
        &conditions().density(), &conditions().nitrogen(), &conditions().carbonDioxide(),
        &conditions().ambientUpper()}) {
    Retype(*field, "7");
  }
  EXPECT_EQ(AllNamed(), named);
  root_.Calculate();
  EXPECT_EQ(AllNamed(), named);
  EXPECT_EQ(Rows(), rows);
}

TEST_F(ErrorLimit, LowerAmbientTemperatureSetsTheAmbientRange) {
  Retype(conditions().ambientLower(), "-30");
  root_.Calculate();
  EXPECT_EQ(Named(Name::AmbientRange), "50");
  // The error limit of the same Calculate used it: (50/20)^2 scales the ambient term.
  const double e1 = std::sqrt(1.575 * 1.575 + 0.2825 * 0.2825 * 2.5 * 2.5);
  EXPECT_NEAR(limit().step(1).lastResult(), e1, 1e-9);
}

TEST_F(ErrorLimit, ZeroGasPressureFailsThePressureRows) {
  root_.Calculate();
  Retype(conditions().pressureRange().minimum(), "0");
  root_.Calculate();
  // One message for the press, E2's failure (it reads E1's failed result first) listed in it.
  ASSERT_EQ(messages_.size(), 1U);
  EXPECT_EQ(FirstFailure(messages_[0].text),
            CalculationError(PositionAfter(limit().step(1), "%3)")));
  EXPECT_EQ(FailurePositions(messages_[0].text),
            (std::vector<int>{PositionAfter(limit().step(1), "%3)"),
                              PositionAfter(limit().step(2), "%1^")}));
  EXPECT_EQ(FailureContext(messages_[0].text),
            "Расчет предела погрешности, строка 1: деление на ноль; «Давление газа» → класс "
            "точности первичного преобразователя абсолютного давления = 0.25 %, верхний предел "
            "измерений абсолютного давления = 0.63 МПа; «Характеристики измеряемой среды» → "
            "Давление газа, Мин. = 0 МПа");
  // Row 2 reads the failed row 1 first: it names it as the value missing, and lists no value.
  EXPECT_NE(messages_[0].text.find("\r\nНе вычислено также: Расчет предела погрешности, строка 2: "
                                   "не вычислено значение «строка 1» (ошибка в позиции 4)"),
            std::string::npos);
  EXPECT_EQ(Rows(),
            (std::vector<std::string>{"1.67", "1.7", "0.11", "0.11", "1.04", "2.02", "2.02"}));
}

TEST_F(ErrorLimit, ZeroMinimumFlowFailsTheFlowRowsInTurn) {
  root_.Calculate();
  Retype(conditions().flowRange().minimum(), "0");
  root_.Calculate();
  ASSERT_EQ(messages_.size(), 1U);
  // "%2*%3/%4" faults with the end mark current: eight characters consumed.
  EXPECT_EQ(FailurePositions(messages_[0].text),
            (std::vector<int>{PositionAfter(limit().step(5), "%4)"), 8,
                              PositionAfter(limit().step(7), "%1^"),
                              PositionAfter(limit().step(8), "%1^")}));
  EXPECT_EQ(limit().row(5).text(), "1.04");
  EXPECT_EQ(limit().row(6).text(), "2.02");
  EXPECT_EQ(limit().row(7).text(), "2.02");
}

TEST_F(ErrorLimit, ZeroNormalisedRangeFailsThePressureRows) {
  root_.Calculate();
  SetTemperatureRange("10", "10");
  root_.Calculate();
  ASSERT_EQ(messages_.size(), 1U);
  EXPECT_EQ(FailurePositions(messages_[0].text),
            (std::vector<int>{PositionAfter(limit().step(1), "%5)"),
                              PositionAfter(limit().step(2), "%1^")}));
  EXPECT_EQ(limit().row(1).text(), "1.67");
  EXPECT_EQ(limit().row(2).text(), "1.7");
  EXPECT_EQ(limit().row(5).text(), "1.04");
}

TEST_F(ErrorLimit, AbsoluteZeroMinimumTemperatureFailsTheTemperatureRows) {
  root_.Calculate();
  Retype(conditions().temperatureRange().minimum(), "-273.15");
  root_.Calculate();
  ASSERT_EQ(messages_.size(), 1U);
  EXPECT_EQ(FailurePositions(messages_[0].text),
            (std::vector<int>{PositionAfter(limit().step(3), "%4))"),
                              PositionAfter(limit().step(4), "%1^")}));
  EXPECT_EQ(limit().row(3).text(), "0.11");
  EXPECT_EQ(limit().row(4).text(), "0.11");
  // The volume rows go on, reading the text still shown in row 4.
  const double e5 = limit().step(5).lastResult();
  const double e6 = limit().step(6).lastResult();
  const double row2 = TextToReal(limit().row(2).text());
  EXPECT_NEAR(limit().step(7).lastResult(),
              std::sqrt(e5 * e5 + e6 * e6 + row2 * row2 + 0.11 * 0.11 + 0.11 * 0.11), 1e-12);
}

TEST_F(ErrorLimit, AccuracyClassMirrorIsUsedEvenWhenThePressureSheetFails) {
  Retype(root_.pressure().accuracyClass(), "0.5");
  Retype(root_.pressure().gasPressure(), "0");
  root_.Calculate();
  ASSERT_EQ(messages_.size(), 1U);  // the pressure sheet's transducer formula
  // E1 = sqrt((0.5*0.63/0.1)^2 + (0.1575 + 0.125)^2 * 2^2) = 3.2003
  EXPECT_EQ(limit().row(1).text(), "3.2");
}

TEST_F(ErrorLimit, EmptiedFieldsAreReadAsTheZeroTheyShow) {
  // Both result pages must use what the fields show: an emptied accuracy class is 0 for the
  // pressure sheet and for the error limit alike.
  Paste(root_.pressure().accuracyClass(), "");
  EXPECT_EQ(root_.pressure().accuracyClass().text(), "0");
  EXPECT_EQ(Cell(Name::PressureAccuracyClass).kind, Kind::Real);
  EXPECT_EQ(Cell(Name::PressureAccuracyClass).real, 0.0);
  root_.Calculate();
  // E1 = sqrt(0 + (0.1575 + 0.125)^2 * 2^2) = 0.565
  EXPECT_EQ(limit().row(1).text(), "0.57");

  // An emptied gas pressure minimum is a zero pressure: the error limit fails, as it does for
  // a typed 0, instead of going on with the old 0.1.
  Paste(conditions().pressureRange().minimum(), "");
  EXPECT_EQ(Cell(Name::GasPressure).real, 0.0);
  messages_.clear();
  root_.Calculate();
  ASSERT_EQ(messages_.size(), 1U);
  EXPECT_EQ(FailurePositions(messages_[0].text),
            (std::vector<int>{PositionAfter(limit().step(1), "%3)"),
                              PositionAfter(limit().step(2), "%1^")}));
}

TEST_F(ErrorLimit, RepeatedCalculateAndTabSwitchesChangeNothing) {
  root_.Calculate();
  const auto rows = Rows();
  const auto named = AllNamed();
  root_.SelectResultTab(1);
  root_.SelectResultTab(0);
  root_.SelectInputTab(3);
  EXPECT_EQ(Rows(), rows);
  root_.Calculate();
  EXPECT_EQ(Rows(), rows);
  EXPECT_EQ(AllNamed(), named);
  EXPECT_TRUE(messages_.empty());
}

}  // namespace
}  // namespace gascalc::testing
