// Writing a whole output file so that it is either complete or not touched: the bytes go to
// a new file in the same folder, which replaces the target only after a complete, flushed and
// closed write; on any failure the new file is removed and an earlier target stays as it was.
#pragma once

#include <string>
#include <string_view>

namespace gascalc::cli {

// Returns the system's reason on failure, an empty text on success.
std::string WriteFileAtomically(const std::string& path, std::string_view bytes);

}  // namespace gascalc::cli
