/*
 * Builds the pressure channel sheet. Its transducer formula takes seven arguments, five from
 * fields and two from constant cells, and its channel formula adds the corrector error;
 * ChannelCalculation runs both when event input 1 fires Calculate. The constructor binds each
 * formula argument, names the arguments for failure messages on the relative error page, mirrors
 * three fields into shared names and lays out the page.
 */
#include "sheets/pressure_sheet.h"

namespace gascalc {

PressureSheet::PressureSheet(SheetContext& context, SheetContainer& container)
    : Sheet(context, container),
      accuracyClassName_(DeclareName(context.names, Name::PressureAccuracyClass)),
      upperLimitName_(DeclareName(context.names, Name::PressureUpperLimit)),
      correctorErrorName_(DeclareName(context.names, Name::PressureCorrectorError)),
      calculation_(context,
                   {.component = {.formula = "((%1*(%2/%3))^2+(%4*%2/%3+%5)^2+(%6/%7)^2)^0.5",
                                  .argumentCount = 7,
                                  .publishedAs = Name::PressureSensorError,
                                  .symbols = {"K", "Pв", "P", "a", "b", "Δt", "Δtн"}},
                    .combined = {.formula = "(%1^2+(%2*%3/%4)^2)^0.5",
                                 .argumentCount = 4,
                                 .publishedAs = Name::PressureChannelError,
                                 .symbols = {"δ'P", "γвP", "Pв", "P"}}}) {
  // Transducer error: basic error K*Pu/P, the ambient temperature term and the ratio of the
  // ambient deviation to the range for which the additional error is stated.
  calculation_.BindComponent(1, FieldSource(accuracyClass_));
  // With the defaults K 0.25, Pв 0.63 and P 0.15, Pв/P is 4.2, so the terms are 1.05² = 1.1025,
  // (0.025·4.2 + 0.125)² = 0.0529 and (6/20)² = 0.09, and the transducer error is √1.2454 ≈ 1.116.
  calculation_.BindComponent(2, FieldSource(upperLimit_));
  calculation_.BindComponent(3, FieldSource(gasPressure_));
  // Arguments 4 and 5 are the fixed factors a and b, read from constant cells rather than from
  // editable fields.
  calculation_.BindComponent(4, basicTemperatureFactor_.Source());
  calculation_.BindComponent(5, basicTemperatureTerm_.Source());
  calculation_.BindComponent(6, FieldSource(ambientDeviation_));
  calculation_.BindComponent(7, FieldSource(normalisedRange_));
  // Channel error: the transducer error with the corrector's reduced error G*Pu/P.
  calculation_.BindCombined(2, FieldSource(correctorError_));
  // Only arguments 2 to 4 are bound here, and the context below names argument 1 as the row 1
  // sensor error. With G 0.05 the corrector term is 0.05·4.2 = 0.21, so the channel error is
  // √(1.2454 + 0.0441) ≈ 1.136.
  calculation_.BindCombined(3, FieldSource(upperLimit_));
  calculation_.BindCombined(4, FieldSource(gasPressure_));

  // What a failure's message names: the inputs by their labels on this page; the fixed
  // factors of the ambient term are left out.
  const ArgumentName accuracyClass{"класс точности первичного преобразователя абсолютного давления",
                                   "%", kPressurePage};
  const ArgumentName upperLimit{"верхний предел измерений абсолютного давления", "МПа",
                                kPressurePage};
  const ArgumentName gasPressure{"давление газа", "МПа", kPressurePage};
  // Entries follow argument order, so arguments 4 and 5 get empty names; transducer failures are
  // placed at row 1 of the relative error page, and channel failures at row 2.
  calculation_.componentFormula().SetContext(
      PageRow(kRelativeErrorPage, 1),
      {accuracyClass,
       upperLimit,
       gasPressure,
       {},
       {},
       {"отклонение температуры окружающей среды от стандартного значения", "°C", kPressurePage},
       {"диапазон изменения температуры окружающей среды, для которого нормирован предел "
        "дополнительной погрешности",
        "°C", kPressurePage}});
  calculation_.combinedFormula().SetContext(
      PageRow(kRelativeErrorPage, 2),
      {{"погрешность датчика давления (строка 1)", "%"},
       {"приведенная погрешность вычислителя, нормированная по каналу измерения давления", "%",
        kPressurePage},
       upperLimit,
       gasPressure});

  // Copies each of these fields into its shared name, which holds the inputs the error limit
  // reads.
  MirrorField(accuracyClass_, accuracyClassName_, context.dispatch);
  MirrorField(upperLimit_, upperLimitName_, context.dispatch);
  MirrorField(correctorError_, correctorErrorName_, context.dispatch);

  box_ = GroupBoxControl("давление", {10, 159, 575, 180});
  box_.Add(LabelControl("класс точности первичного преобразователя абсолютного давления ",
                        {10, 15, 168, 42}));
  box_.Add(InputFieldControl(accuracyClass_, {10, 60, 165, 20}));
  box_.Add(LabelControl("верхний предел измерений абсолютного давления (МПа)", {185, 30, 158, 27}));
  box_.Add(InputFieldControl(upperLimit_, {185, 60, 165, 20}));
  box_.Add(LabelControl(" давление газа (МПа)", {375, 40, 157, 17}));
  box_.Add(InputFieldControl(gasPressure_, {375, 60, 165, 20}));
  box_.Add(LabelControl("отклонение температуры окружающей среды от стандартного значения ",
                        {10, 100, 166, 42}));
  box_.Add(InputFieldControl(ambientDeviation_, {10, 145, 165, 20}));
  box_.Add(
      LabelControl("диапазон изменения температуры окружающей среды, для которого "
                   "нормирован предел дополнительной погрешности ",
                   {185, 90, 180, 52}));
  box_.Add(InputFieldControl(normalisedRange_, {185, 145, 165, 20}));
  box_.Add(
      LabelControl("приведенная погрешность вычислителя, нормированная по каналу "
                   "измерения давления ",
                   {375, 100, 175, 42}));
  box_.Add(InputFieldControl(correctorError_, {375, 145, 165, 20}));
  // The result fields lie below the bottom edge of the box: the summary page shows them.
  box_.Add(ResultFieldControl(sensorResult(), {185, 185, 140, 20}));
  box_.Add(ResultFieldControl(channelResult(), {185, 215, 140, 20}));

  // Input 0 only brings the page forward, while input 1 runs both formulas through Calculate.
  container.AttachEventInput(0, [this](TData&) { BringToFront(); });
  container.AttachEventInput(1, [this](TData&) { Calculate(); });
  Place();
}

}  // namespace gascalc
