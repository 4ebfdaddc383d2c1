// A long random user session through the real main window (offscreen unless a platform is
// named), measuring the process's resident memory once the session has warmed up and again at
// its end: a session that keeps allocating per step shows here. Every step is also checked.
//   gascalc_gui_session_soak [steps=10000] [seed=1]
#include <QApplication>
#include <QTest>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "app/font_mapping.h"
#include "app/main_window.h"
#include "sheets/schema_root.h"
#include "tests/app/gui_session.h"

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

}  // namespace

int main(int argc, char** argv) {
  const int steps = argc > 1 ? std::atoi(argv[1]) : 10000;
  const auto seed = static_cast<std::uint32_t>(argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 1);
  const int warmUp = steps >= 10000 ? 1000 : steps / 10;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  // Set up as the program sets itself up.
  QApplication::setStyle(QStringLiteral("Fusion"));
  QApplication::setFont(gascalc::app::WidgetFont(gascalc::Font{}));

  int broken = 0;
  double slowestSeconds = 0;
  std::string slowestAction;
  long warmKiB = 0;
  long endKiB = 0;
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
    gascalc::app::testing::GuiSession session(root, window, seed);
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
      if (step == warmUp) warmKiB = ResidentKiB();
      if (steps >= 10 && step % (steps / 10) == 0) {
        std::printf("  step %6d: VmRSS %ld KiB\n", step, ResidentKiB());
        std::fflush(stdout);
      }
    }
    endKiB = ResidentKiB();
    std::printf("seed %u, %d steps: %d formula failures reported, %d site openings\n", seed, steps,
                session.reports(), session.siteOpenings());
    window.close();
    root.Close();
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const long growth = endKiB - warmKiB;
  std::printf("VmRSS after %d steps: %ld KiB\n", warmUp, warmKiB);
  std::printf("VmRSS after %d steps: %ld KiB\n", steps, endKiB);
  std::printf("growth: %ld KiB (%.3f KiB a step), goal within %ld KiB: %s\n", growth,
              steps > warmUp ? static_cast<double>(growth) / (steps - warmUp) : 0.0, kGoalKiB,
              growth <= kGoalKiB ? "met" : "MISSED");
  std::printf("wall time %.1f s; slowest step %.0f ms (%s); broken rules: %d\n", seconds,
              slowestSeconds * 1000, slowestAction.substr(0, 120).c_str(), broken);
  return broken == 0 ? 0 : 1;
}
