// The program's own text resources (code page 1251, CR LF line breaks, ended by a zero byte),
// compiled into the core so that every front end and test reads the same bytes.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gascalc {

// The raw bytes of the resource `name` ("LicenceText", "AboutText", "MeterCatalogue"), or nothing
// when the program has no resource of that name.
std::optional<std::string_view> FindTextResource(std::string_view name);
// Decodes code page 1251 bytes to UTF-8.
std::string Cp1251ToUtf8(std::string_view bytes);
// The resource's bytes up to the first zero byte, decoded (once per process); empty when the
// resource is missing.
const std::string& LoadTextResource(std::string_view name);
// One item per line, lines split at CR LF; an empty text gives no items.
std::vector<std::string> SplitItemLines(std::string_view text);

}  // namespace gascalc
