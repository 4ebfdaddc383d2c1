// Temporary: no resources until the catalogue lands.
#include "catalogue/text_resources.h"

namespace gascalc {

std::optional<std::string_view> FindTextResource(std::string_view) { return std::nullopt; }
std::string Cp1251ToUtf8(std::string_view bytes) { return std::string(bytes); }
std::string LoadTextResource(std::string_view) { return {}; }
std::vector<std::string> SplitItemLines(std::string_view) { return {}; }

}  // namespace gascalc
