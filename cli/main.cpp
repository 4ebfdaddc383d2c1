// gascalc built without the window: the command-line modes only.
#include <iostream>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli/output_file.h"

// Closed standard descriptors are filled before anything else opens a file, so no output file can
// take descriptor 0, 1 or 2.
int main(int argc, char** argv) {
  gascalc::cli::OccupyClosedStandardDescriptors();
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  // This build has only the command line, so arguments that don't select it end with exit code 2.
  if (!gascalc::cli::IsCommandLineMode(arguments)) {
    std::cerr << "gascalc: this build has no window; try 'gascalc --help'.\n";
    return gascalc::cli::kExitBadInput;
  }
  return gascalc::cli::RunCommandLine(arguments, std::cout, std::cerr);
}
