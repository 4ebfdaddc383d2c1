// The instrument strip at the top of the main window: four drop-down lists of models.
#pragma once

#include "schema/choice.h"
#include "schema/sheet.h"

namespace gascalc {

class InstrumentSheet : public Sheet {
 public:
  InstrumentSheet(SheetContext& context, SheetContainer& container);

  ChoiceGroup& correctors() { return correctors_; }
  ChoiceGroup& meters() { return meters_; }
  ChoiceGroup& pressureSensors() { return pressureSensors_; }
  ChoiceGroup& temperatureSensors() { return temperatureSensors_; }

 private:
  ChoiceGroup correctors_;
  ChoiceGroup meters_;
  ChoiceGroup pressureSensors_;
  ChoiceGroup temperatureSensors_;
};

}  // namespace gascalc
