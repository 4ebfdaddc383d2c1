// The instrument strip at the top of the main window: four drop-down lists of models.
#pragma once

#include "catalogue/instrument_models.h"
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
  ChoiceGroup& list(InstrumentKind kind);

  // The engineer's own models changed: each list offers its fixed catalogue and the own models
  // as they are now, keeping the chosen model chosen (one no longer listed stays at the end of
  // its list). The views are told; nothing else is, since no input changed.
  void ListModelsAgain();

 private:
  ChoiceGroup correctors_;
  ChoiceGroup meters_;
  ChoiceGroup pressureSensors_;
  ChoiceGroup temperatureSensors_;
};

}  // namespace gascalc
