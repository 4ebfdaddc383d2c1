// A formula text in the notation of a printed calculation: "·" for "*", "²" and "³" for the
// squares and cubes, "√(…)" for a power 0.5, "−" with blanks around for a difference, and each
// argument %k written as the caller says (a symbol, or the value it read).
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace gascalc {

// The text of argument k (1..n) in the rendered formula.
using ArgumentText = std::function<std::string(int k)>;

// Renders `formula` (the element's text, with or without its end mark). A text the scanner
// cannot cut into tokens is given back unchanged from where it stops.
std::string OrdinaryNotation(std::string_view formula, const ArgumentText& argument);

// The shortest decimal text of `value`, of at most fifteen significant digits, that the
// formula reader turns back into exactly `value` (the program's own conversion), else its
// fifteen-digit text; with a decimal point, a negative value in parentheses so that it can
// stand for an argument anywhere.
std::string ArgumentValueText(double value);

}  // namespace gascalc
