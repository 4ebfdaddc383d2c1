/*
 * Builds the temperature channel sheet. The constructor configures a two-stage ChannelCalculation,
 * binds its formula arguments to this sheet's input fields and to a constant 273.15, and gives
 * each formula a report row with argument captions. It then mirrors three inputs under names
 * declared at construction, lays the controls out in one group box, and hooks two container event
 * inputs. Event 0 brings the sheet to front and event 1 reruns the calculation.
 */
#include "sheets/temperature_sheet.h"

namespace gascalc {

// The names and the calculation are built in the initializer list. calculation_ is the last member
// declared, so the fields and kelvinOffset_ it binds in the body already exist when the body runs.
TemperatureSheet::TemperatureSheet(SheetContext& context, SheetContainer& container)
    : Sheet(context, container),
      constantTermName_(DeclareName(context.names, Name::TemperatureTransducerError)),
      coefficientName_(DeclareName(context.names, Name::TemperatureCoefficient)),
      correctorAbsoluteErrorName_(DeclareName(context.names, Name::TemperatureCorrectorError)),
      calculation_(context, {.component = {.formula = "(%1+%2*%3)/(%4+%3)*100",
                                           .argumentCount = 4,
                                           .publishedAs = Name::TemperatureSensorError,
                                           .symbols = {"Δ0", "k", "t", "T0"}},
                             .combined = {.formula = "(%1^2+(%2/(%3+%4)*100)^2)^0.5",
                                          .argumentCount = 4,
                                          .publishedAs = Name::TemperatureChannelError,
                                          .symbols = {"δ't", "Δвt", "t", "T0"}}}) {
  // Transducer error (E0 + k*t) in per cent of the absolute temperature; t keeps its sign.
  calculation_.BindComponent(1, FieldSource(constantTerm_));
  calculation_.BindComponent(2, FieldSource(coefficient_));
  calculation_.BindComponent(3, FieldSource(gasTemperature_));
  // Argument 4 is T0 = 273.15, which turns °C into kelvin. With the defaults, (0.25 + 0.0035·15) /
  // (273.15 + 15) · 100 = 0.3025 / 288.15 · 100 ≈ 0.105 %.
  calculation_.BindComponent(4, kelvinOffset_.Source());
  // Channel error: with the corrector's absolute error of showing and recording.
  calculation_.BindCombined(2, FieldSource(correctorAbsoluteError_));
  // Only arguments 2 to 4 are bound here. With δ't ≈ 0.105 and the default 0.1 °C, the second term
  // is 0.1 / 288.15 · 100 ≈ 0.035, so the root of 0.105² + 0.035² comes to about 0.11 %.
  calculation_.BindCombined(3, FieldSource(gasTemperature_));
  calculation_.BindCombined(4, kelvinOffset_.Source());

  // One descriptor serves argument 3 of both formulas. The empty last entry in each list leaves
  // the Kelvin offset, argument 4, without a caption.
  const ArgumentName gasTemperature{"температура газа", "°C", kTemperaturePage};
  // Captions go in argument order %1..%4 and attach to row 3 of the relative-error page.
  calculation_.componentFormula().SetContext(
      PageRow(kRelativeErrorPage, 3),
      {{"абсолютная погрешность преобразователя температуры, постоянная часть", "°C",
        kTemperaturePage},
       {"абсолютная погрешность преобразователя температуры, множитель при /t/", "",
        kTemperaturePage},
       gasTemperature,
       {}});
  // The first argument's caption points back to row 3, the transducer error, in per cent.
  calculation_.combinedFormula().SetContext(
      PageRow(kRelativeErrorPage, 4),
      {{"погрешность преобразователя температуры (строка 3)", "%"},
       {"абсолютная погрешность вычислителя по показаниям и регистрации температуры", "°C",
        kTemperaturePage},
       gasTemperature,
       {}});

  // Only these three inputs are mirrored, each under the name declared for it in the initializer
  // list.
  MirrorField(constantTerm_, constantTermName_, context.dispatch);
  MirrorField(coefficient_, coefficientName_, context.dispatch);
  MirrorField(correctorAbsoluteError_, correctorAbsoluteErrorName_, context.dispatch);

  // The box rectangle matches the input stack rectangle that the GUI session uses to find which
  // input sheet is on top.
  box_ = GroupBoxControl("температура", {10, 159, 575, 180});
  box_.Add(LabelControl("абсолютная погрешность преобразователя температуры", {10, 26, 168, 27}));
  box_.Add(InputFieldControl(constantTerm_, {10, 56, 45, 20}));
  // The "+" and "/t/С" labels size themselves to their text rather than keeping the given width.
  box_.Add(LabelControl("+", {61, 57, 10, 17})).autoSize = true;
  box_.Add(InputFieldControl(coefficient_, {75, 56, 45, 20}));
  box_.Add(LabelControl("/t/С", {125, 57, 24, 17})).autoSize = true;
  box_.Add(LabelControl("температура газа С", {210, 41, 156, 17}));
  box_.Add(InputFieldControl(gasTemperature_, {210, 56, 165, 20}));
  box_.Add(LabelControl("относительная погрешность вычислителя по каналу температура",
                        {385, 16, 165, 37}));
  box_.Add(InputFieldControl(correctorRelativeError_, {385, 56, 165, 20}));
  box_.Add(
      LabelControl("абсолютная погрешность вычислителя по показаниям и регистрации "
                   "температуры",
                   {385, 91, 169, 42}));
  box_.Add(InputFieldControl(correctorAbsoluteError_, {385, 141, 165, 20}));
  // The result fields lie at and below the bottom edge of the box: the summary shows them.
  box_.Add(ResultFieldControl(sensorResult(), {215, 180, 140, 20}));
  box_.Add(ResultFieldControl(channelResult(), {215, 210, 140, 20}));

  // Index 0 raises the sheet and index 1 recalculates it. Both lambdas capture this, so the sheet
  // has to outlive the container's use of them.
  container.AttachEventInput(0, [this](TData&) { BringToFront(); });
  container.AttachEventInput(1, [this](TData&) { Calculate(); });
  // Placement comes last, after every control has been added to the box.
  Place();
}

}  // namespace gascalc
