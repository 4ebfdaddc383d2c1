// The gas properties page ("Свойства газа"), the fourth result page: an empty box that the
// window fills with the compressibility of the gas at the unit's points, worked out above
// this layer from the inputs. The sheet tells when: its step of the Calculate sequence comes
// after the conclusion page's.
#pragma once

#include "schema/elements.h"
#include "schema/sheet.h"
#include "sheets/sheet_parts.h"

namespace gascalc {

inline constexpr const char* kGasPageTitle = "Свойства газа";
// Where the page's figures lie inside the box.
inline constexpr Rect kGasPageRect{6, 16, 563, 212};

class GasSheet : public Sheet {
 public:
  GasSheet(SheetContext& context, SheetContainer& container);

  // Fired by the last step of the Calculate sequence.
  EventOutput calculated;
};

}  // namespace gascalc
