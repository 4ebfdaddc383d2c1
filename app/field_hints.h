// The tooltip of each input field: what it is (its caption, in full where the page shortens
// it), its unit and the values it takes. The pages' captions stay as they are; many lack the
// unit or give it as "С" or "Мпа".
#pragma once

#include <QString>
#include <string_view>

namespace gascalc::app {

// The tooltip of the field of input key `key`, or "" for a key without one.
QString FieldHint(std::string_view key);

}  // namespace gascalc::app
