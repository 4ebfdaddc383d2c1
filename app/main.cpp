// gascalc: the calculator's program entry.
#include "app/program.h"

int main(int argc, char** argv) {
  return gascalc::app::RunProgram(argc, argv);
}
