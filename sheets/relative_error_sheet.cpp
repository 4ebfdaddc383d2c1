/*
 * Fills the relative error summary page. Rows 1..6 display named values that the channel sheets
 * publish, and row 7 is the result of a formula evaluator that combines row 6 with the calorific
 * value error. The constructor wires these sources and the two event inputs. Calculate, run from
 * event input 0, refreshes rows 1..6 and sets their stale marks, then evaluates row 7 and keeps it
 * stale whenever row 6 is.
 */
#include "sheets/relative_error_sheet.h"

namespace gascalc {

RelativeErrorSheet::RelativeErrorSheet(SheetContext& context, SheetContainer& container)
    : Sheet(context, container),
      published_{DeclareName(context.names, Name::PressureSensorError),
                 DeclareName(context.names, Name::PressureChannelError),
                 DeclareName(context.names, Name::TemperatureSensorError),
                 DeclareName(context.names, Name::TemperatureChannelError),
                 DeclareName(context.names, Name::WorkingVolumeError),
                 DeclareName(context.names, Name::StandardVolumeError)},
      calorificValueError_(DeclareName(context.names, Name::CalorificValueError)),
      rows_({
          "Составляющая относительной погрешности измерения абсолютного давления, "
          "обусловленную погрешностью первичного преобразователя давления ",
          "Относительная погрешность измерения абсолютного давления с помощью комплекта, "
          "состоящего из первичного преобразователя давления и вычислителя ",
          "Составляющая относительной погрешности измерения температуры, обусловленная "
          "преобразователем температуры ",
          "Относительная погрешность измерения тем-ры с помощью комплекта, состоящего из "
          "первичного преобразователя температуры и вычислителя ",
          "Относительная погрешность измерения объема газа при рабочих условиях ",
          "Относительная погрешность определения объема газа, приведенного к стандартным "
          "условиям ",
          "Относительная погрешность определения энергосодержания газа ",
      }),
      energyContent_("(%1^2 + %2^2)^0.5", 2, context.reporter) {
  const DispatchSwitch* gate = &context.dispatch;
  // Rows 1..6 show their named values as text through the field's text input.
  for (int row = 1; row <= 6; ++row) {
    // published_ is in screen order, so row 1 reads published_[0] and row 6 reads published_[5].
    rows_.field(row).textInput.Connect(NameSource(published_[static_cast<std::size_t>(row - 1)]),
                                       gate);
  }
  // Energy content: the standard-conditions volume error as now shown in row 6, combined in
  // quadrature with the error of the calorific value (0.21 unless typed otherwise).
  energyContent_.Argument(1).Connect(FieldSource(rows_.field(6)), gate);
  energyContent_.Argument(2).Connect(NameSource(calorificValueError_), gate);
  energyContent_.SetContext(PageRow(kRelativeErrorPage, 7),
                            {{"погрешность объема при стандартных условиях (строка 6)", "%"},
                             {"Погрешность определения теплоты сгорания", "%", kConditionsPage}});
  // For example, row 6 showing 3 and a calorific value error of 4 give (3^2 + 4^2)^0.5 = 5 in row
  // 7.
  energyContent_.result.Connect([this](TData& value) { rows_.field(7).SetText(value); }, gate);
  energyContent_.SetArgumentSymbols({"δVс", "δHs"});

  box_ = GroupBoxControl("Относительная погрешность", {12, 447, 575, 232});
  rows_.Declare(box_);

  // In the schema root, the Calculate hub's relative error step fires input 0, and the first
  // result tab fires input 1.
  container.AttachEventInput(0, [this](TData&) { Calculate(); });
  container.AttachEventInput(1, [this](TData&) { BringToFront(); });
  Place();
}

void RelativeErrorSheet::Calculate() {
  // Rows 1..6 show what the channel sheets published, current or not; row 7 is current when
  // its formula wrote it from a current row 6.
  for (int row = 1; row <= 6; ++row) {
    rows_.field(row).SetText(TData{});
    rows_.field(row).MarkStale(published_[static_cast<std::size_t>(row - 1)].stale());
  }
  // Marked before evaluating, so a formula that writes nothing leaves row 7 stale.
  rows_.field(7).MarkStale(true);
  // Argument 1 pulls row 6's field value, so the loop above must run first; otherwise row 7 would
  // combine the previous row 6.
  energyContent_.Calculate(TData{});
  // A result written from a stale row 6 is still stale.
  if (rows_.field(6).stale()) rows_.field(7).MarkStale(true);
}

}  // namespace gascalc
