// Temporary: empty instrument strip and method choice until the catalogue lands.
#include "catalogue/instrument_sheet.h"
#include "catalogue/method_selector.h"

namespace gascalc {

InstrumentSheet::InstrumentSheet(SheetContext& context, SheetContainer& container)
    : Sheet(context, container) {
  box_.kind = ControlKind::GroupBox;
  box_.rect = {7, 1, 585, 66};
  Place();
}

MethodSelector::MethodSelector(SheetContext& context, SheetContainer& container)
    : Sheet(context, container) {
  box_.kind = ControlKind::GroupBox;
  box_.rect = {10, 71, 585, 55};
  Place();
}

}  // namespace gascalc
