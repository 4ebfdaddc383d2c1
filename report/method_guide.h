// The method as the program explains it ("Методика расчета"): for each result row what it
// means, its formula and what it reads (the inputs, the rows before it and the constants, as
// the formula elements name them, with the constants' values as they read them), for each
// input what it is and which rows depend on it, the rules that surprise, and how to read the
// conclusion and the gas properties pages. Nothing of it repeats a formula: the formulas are
// those of the elements, and which rows depend on an input is found by calculating.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace gascalc {

class Calculator;

struct GuideEntry {
  // "relative.N" and "limit.N" for the result rows, an input's key for its field, or one of
  // "overview", "constants", "rules", "conclusion", "gas".
  std::string key;
  std::string title;
  std::vector<std::string> lines;  // paragraphs; "  " starts a line of a list
};

// The entries in the order of the help: the overview, the rows page by page, the constants,
// the rules, the conclusion, the gas properties, then the inputs in the key table's order.
// Worked out on `calculator`, which is reset and left at its defaults.
std::vector<GuideEntry> MethodGuide(Calculator& calculator);

// The key of the entry of result row `row` (1..7) of the relative error page or the error
// limit page.
std::string RowGuideKey(bool errorLimit, int row);

// The whole guide as one text: each entry's title, its paragraphs, a blank line after it.
std::string GuideText(const std::vector<GuideEntry>& guide);

}  // namespace gascalc
