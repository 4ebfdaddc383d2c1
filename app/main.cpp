// gascalc: the calculator's program entry.
#include <iostream>
#include <string>
#include <vector>

#include "app/calculate_command.h"
#include "app/program.h"

int main(int argc, char** argv) {
  // The command-line mode runs before any toolkit start, so it needs no display.
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  if (gascalc::app::IsCommandLineMode(arguments)) {
    return gascalc::app::RunCommandLine(arguments, std::cin, std::cout, std::cerr);
  }
  return gascalc::app::RunProgram(argc, argv);
}
