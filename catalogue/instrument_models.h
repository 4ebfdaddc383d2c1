// The models each instrument list offers: its fixed catalogue, then the engineer's own models.
// The own models come from the engineer's catalogue file; whoever reads it (the window at start
// and after each change, the command line at start) sets them here, and every instrument strip
// built afterwards lists them, so that input sets, comparisons and reports name them like any
// other model.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gascalc {

enum class InstrumentKind { Corrector, Meter, PressureSensor, TemperatureSensor };

inline constexpr InstrumentKind kInstrumentKinds[] = {
    InstrumentKind::Corrector, InstrumentKind::Meter, InstrumentKind::PressureSensor,
    InstrumentKind::TemperatureSensor};

// The fixed catalogue of a list, in its order (the meters from the program's text resource).
const std::vector<std::string>& FixedModels(InstrumentKind kind);
bool IsFixedModel(InstrumentKind kind, std::string_view model);

// The engineer's own models of a list, in their order. Setting them changes no strip built
// before; a model of the fixed catalogue or given twice is listed once. Safe from any thread.
void SetOwnModels(InstrumentKind kind, std::vector<std::string> models);
std::vector<std::string> OwnModels(InstrumentKind kind);

// What a list offers now: the fixed catalogue, then the own models.
std::vector<std::string> ListedModels(InstrumentKind kind);

// The upper limit of a meter, in m³/h, as its designation states it: "СГ-16МТ-N" and
// "СТГ-D-N" name it as N, "RVG Gxx" by its G size (G16 is 25 m³/h ... G400 650 m³/h).
// Nothing for any other text.
std::optional<int> UpperLimitFromDesignation(std::string_view model);

}  // namespace gascalc
