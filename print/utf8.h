// The program's texts are UTF-8 inside; the toolkit's are QString. One conversion for every
// widget and painted page.
#pragma once

#include <QString>
#include <string_view>

namespace gascalc {

inline QString Utf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace gascalc
