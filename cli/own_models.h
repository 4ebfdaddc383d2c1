// The command line knows the engineer's own instrument models, so that input sets naming them
// are taken as the window takes them; it fills no field from the catalogue.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>

namespace gascalc::cli {

// Reads the catalogue `path`, or without one the window's catalogue in the user's data folder,
// and makes its own models those of every list. A named file that is missing or has a problem
// is an error (printed; false); the window's own is only warned about, and the lists then hold
// the fixed catalogue alone.
bool ReadOwnModels(const std::optional<std::string>& path, std::ostream& errors);

}  // namespace gascalc::cli
