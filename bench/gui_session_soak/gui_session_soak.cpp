// A long random user session through the real main window (offscreen unless a platform is
// named), measuring the process's resident memory once the session has warmed up and again at
// its end: a session that keeps allocating per step shows here. Beside VmRSS it prints the heap
// in use (freed memory the allocator keeps is in VmRSS only) and how many characters the
// fields hold, since a field holding a 32,767-digit number costs its text layout and undo
// record. Every step is also checked.
//   gascalc_gui_session_soak [steps=10000] [seed=1] [long|ordinary pastes=long]
#include <QApplication>
#include <QStandardPaths>
#include <QTest>

#include <malloc.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "app/field_edit.h"
#include "app/main_window.h"
#include "app/memory_tuning.h"
#include "app/program.h"
#include "sheets/schema_root.h"
#include "testing/gui_session.h"

namespace {

constexpr long kGoalKiB = 10 * 1024;

// VmRSS of /proc/self/status in KiB, or -1 where it cannot be read.
long ResidentKiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  }
  return -1;
}

// Bytes the program holds on the heap, in KiB.
long HeapInUseKiB() {
  const struct mallinfo2 info = mallinfo2();
  return static_cast<long>((info.uordblks + info.hblkhd) / 1024);
}

long FieldCharacters(const gascalc::app::MainWindow& window) {
  long characters = 0;
  for (auto* edit : window.clientArea().findChildren<gascalc::app::FieldEdit*>()) {
    characters += edit->text().size();
  }
  return characters;
}

}  // namespace

int main(int argc, char** argv) {
  const int steps = argc > 1 ? std::atoi(argv[1]) : 10000;
  const auto seed = static_cast<std::uint32_t>(argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 1);
  using PasteLength = gascalc::app::testing::GuiSession::PasteLength;
  const PasteLength pasteLength = argc > 3 && std::string(argv[3]) == "ordinary"
                                      ? PasteLength::Ordinary
                                      : PasteLength::VeryLong;
  const int warmUp = steps >= 10000 ? 1000 : steps / 10;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  gascalc::app::ReturnLargeBlocksToTheSystem();
  QApplication application(argc, argv);
  // Settings and the recovery copy go to a test folder, not the user's.
  QStandardPaths::setTestModeEnabled(true);
  gascalc::app::SetUpToolkit();

  int broken = 0;
  double slowestSeconds = 0;
  std::string slowestAction;
  long warmKiB = 0;
  long endKiB = 0;
  long warmHeapKiB = 0;
  long endHeapKiB = 0;
  long warmCharacters = 0;
  long endCharacters = 0;
  const auto start = std::chrono::steady_clock::now();
  {
    gascalc::SchemaRoot root;
    gascalc::app::MainWindow window(root);
    window.show();
    root.Start();
    if (!QTest::qWaitForWindowExposed(&window)) {
      std::fprintf(stderr, "the main window was never exposed\n");
      return 2;
    }
    gascalc::app::testing::GuiSession session(root, window, seed, pasteLength);
    for (int step = 1; step <= steps; ++step) {
      const auto stepStart = std::chrono::steady_clock::now();
      std::string action = session.Step();
      const double stepSeconds =
          std::chrono::duration<double>(std::chrono::steady_clock::now() - stepStart).count();
      if (stepSeconds > slowestSeconds) {
        slowestSeconds = stepSeconds;
        slowestAction = std::to_string(step) + ": " + action;
      }
      for (const std::string& rule : session.Check()) {
        if (++broken <= 5) {
          std::fprintf(stderr, "step %d: %s\nafter:\n%s\n", step, rule.c_str(),
                       session.RecentActions().c_str());
        }
      }
      if (step == warmUp) {
        warmKiB = ResidentKiB();
        warmHeapKiB = HeapInUseKiB();
        warmCharacters = FieldCharacters(window);
      }
      if (steps >= 10 && step % (steps / 10) == 0) {
        std::printf("  step %6d: VmRSS %ld KiB, heap in use %ld KiB, fields hold %ld characters\n",
                    step, ResidentKiB(), HeapInUseKiB(), FieldCharacters(window));
        std::fflush(stdout);
      }
    }
    endKiB = ResidentKiB();
    endHeapKiB = HeapInUseKiB();
    endCharacters = FieldCharacters(window);
    std::printf("seed %u, %d steps: %d formula failures reported, %d site openings\n", seed, steps,
                session.reports(), session.siteOpenings());
    window.close();
    root.Close();
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const long growth = endKiB - warmKiB;
  std::printf("%s pastes\n", pasteLength == PasteLength::Ordinary ? "ordinary" : "very long");
  std::printf("after %d steps: VmRSS %ld KiB, heap in use %ld KiB, fields hold %ld characters\n",
              warmUp, warmKiB, warmHeapKiB, warmCharacters);
  std::printf("after %d steps: VmRSS %ld KiB, heap in use %ld KiB, fields hold %ld characters\n",
              steps, endKiB, endHeapKiB, endCharacters);
  std::printf("VmRSS growth: %ld KiB (%.3f KiB a step), goal within %ld KiB: %s\n", growth,
              steps > warmUp ? static_cast<double>(growth) / (steps - warmUp) : 0.0, kGoalKiB,
              growth <= kGoalKiB ? "met" : "MISSED");
  std::printf("wall time %.1f s; slowest step %.0f ms (%s); broken rules: %d\n", seconds,
              slowestSeconds * 1000, slowestAction.substr(0, 120).c_str(), broken);
  return broken == 0 ? 0 : 1;
}
