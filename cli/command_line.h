// The command-line mode: reads input sets, enters each into a fresh headless schema root,
// runs Calculate once and prints both result pages as a plain table, JSON or a printable
// HTML report. Needs no display.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace gascalc {
struct Report;
struct Sweep;
struct ComparisonColumn;
}  // namespace gascalc

namespace gascalc::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitBadInput = 2;
inline constexpr int kExitFormulaFailed = 3;

// At most this many problems are listed for one input set; the rest are counted.
inline constexpr std::size_t kMaxProblemsShown = 100;

// True when any argument asks for the command-line mode: one of its options in any position
// (also written "--option=value"), or any other argument starting with "-" or "--" (but "-"
// itself) that neither the window nor the toolkit takes, which the command line then refuses.
bool IsCommandLineMode(const std::vector<std::string>& arguments);

// Makes the bytes of a report as PDF (empty when it could not), ending with the chart of
// `plot` when there is one (`--plot`). The command line has no toolkit of its own: the program
// built with the window passes one in; without it `--format pdf` is refused.
using PdfRenderer = std::function<std::string(const Report&, const Sweep* plot)>;
// The same for the comparison's printed form (`--compare --format pdf`).
using ComparisonPdfRenderer = std::function<std::string(const std::vector<ComparisonColumn>&)>;

// Runs the command-line mode; `arguments` exclude the program name. Standard input (the file
// "-") is read from descriptor 0. Returns the exit code.
int RunCommandLine(const std::vector<std::string>& arguments, std::ostream& output,
                   std::ostream& errors, const PdfRenderer& pdf = {},
                   const ComparisonPdfRenderer& comparisonPdf = {});

}  // namespace gascalc::cli
