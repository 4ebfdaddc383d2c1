// The choice of the compressibility factor method: three radio buttons in one group.
#pragma once

#include "schema/choice.h"
#include "schema/sheet.h"

namespace gascalc {

class MethodSelector : public Sheet {
 public:
  MethodSelector(SheetContext& context, SheetContainer& container);

  ChoiceGroup& methods() { return methods_; }

 private:
  ChoiceGroup methods_;
};

}  // namespace gascalc
