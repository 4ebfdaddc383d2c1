// What each input field is: its caption in full where the page shortens it, its unit and the
// values it takes. The input field's tooltip and the method's help show it. The pages'
// captions stay as they are; many lack the unit or give it as "С" or "Мпа".
#pragma once

#include <string>
#include <string_view>

namespace gascalc {

// "What it is, unit.\nThe values it takes." for input key `key`, or "" for a key without one.
std::string FieldHintText(std::string_view key);
// The same with a line on how numbers are typed: the field's tooltip.
std::string FieldHint(std::string_view key);

}  // namespace gascalc
