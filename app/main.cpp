// gascalc: the calculator's program entry.
#include <iostream>
#include <string>
#include <vector>

#include "app/program.h"
#include "cli/command_line.h"

int main(int argc, char** argv) {
  // The command-line mode runs before any toolkit start, so it needs no display.
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  if (gascalc::cli::IsCommandLineMode(arguments)) {
    return gascalc::cli::RunCommandLine(arguments, std::cout, std::cerr);
  }
  return gascalc::app::RunProgram(argc, argv);
}
