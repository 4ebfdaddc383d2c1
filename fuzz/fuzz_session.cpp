// Fuzz target for whole user sessions: the input bytes choose every step (which field, what
// is typed, pasted or deleted where, Calculate, tabs, lists, menu) of a session on a fresh
// schema root; the session driver checks the fields, mirrors, results and failure reports
// after every step and the target stops at the first broken check with the steps that led
// to it. Set GASCALC_SESSION_STATS=1 to have the step and Calculate counts printed at exit.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "testing/session_driver.h"

namespace {

struct Totals {
  std::size_t sessions = 0;
  std::size_t steps = 0;
  std::size_t calculates = 0;
  std::size_t sensibleCalculates = 0;
  std::size_t failedCalculates = 0;
};

Totals totals;

void PrintTotals() {
  std::fprintf(stderr,
               "session totals: %zu sessions, %zu steps, %zu Calculates (%zu with every input "
               "sensible, %zu with a failure reported)\n",
               totals.sessions, totals.steps, totals.calculates, totals.sensibleCalculates,
               totals.failedCalculates);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const char* stats = std::getenv("GASCALC_SESSION_STATS");
  if (stats != nullptr && stats[0] == '1') std::atexit(PrintTotals);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  gascalc::session::ByteSource source(data, size);
  gascalc::session::SessionDriver driver(source);
  while (driver.Step()) {
  }
  ++totals.sessions;
  totals.steps += driver.steps();
  totals.calculates += driver.calculates();
  totals.sensibleCalculates += driver.sensibleCalculates();
  totals.failedCalculates += driver.failedCalculates();
  if (!driver.failure().empty()) {
    std::fprintf(stderr, "session check failed: %s\n", driver.Report().c_str());
    std::abort();
  }
  return 0;
}
