// The command-line mode: reads an input set, enters it into a headless schema root, runs
// Calculate once and prints both result pages as a plain table, JSON or a printable HTML
// report. Needs no display.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace gascalc::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitBadInput = 2;
inline constexpr int kExitFormulaFailed = 3;

// True when the arguments ask for the command-line mode ("--calculate" or "--help" first).
bool IsCommandLineMode(const std::vector<std::string>& arguments);

// Runs the command-line mode; `arguments` exclude the program name. Standard input is read
// for the file "-". Returns the exit code.
int RunCommandLine(const std::vector<std::string>& arguments, std::istream& input,
                   std::ostream& output, std::ostream& errors);

}  // namespace gascalc::cli
