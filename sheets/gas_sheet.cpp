/*
 * Builds the gas page's empty box; event input 0 re-fires its value as calculated, and input 1
 * brings the page forward.
 */
#include "sheets/gas_sheet.h"

namespace gascalc {

GasSheet::GasSheet(SheetContext& context, SheetContainer& container) : Sheet(context, container) {
  box_ = GroupBoxControl(kGasPageTitle, {12, 447, 575, 232});
  container.AttachEventInput(0, [this](TData& value) { calculated.Fire(value); });
  container.AttachEventInput(1, [this](TData&) { BringToFront(); });
  Place();
}

}  // namespace gascalc
