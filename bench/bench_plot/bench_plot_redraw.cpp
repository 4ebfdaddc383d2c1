// The plot window's redraw after an input change, as the user waits for it: a value typed
// into an input field, the sweep of 501 points recomputed on its headless root, and the
// chart painted. Offscreen unless a platform is named.
//   gascalc_bench_plot [Google Benchmark options]
#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QSpinBox>
#include <QStandardPaths>

#include "app/main_window.h"
#include "app/plot_window.h"
#include "app/sweep_chart_view.h"
#include "inputs/input_keys.h"
#include "sheets/schema_root.h"
#include "values/edit_field.h"

namespace gascalc::app {
namespace {

// The sweep's variable is the first argument (0 flow, 1 gas pressure, 2 gas temperature); the
// input typed is the pressure sensor's upper limit, which every variable's curves depend on.
// With the second argument 1 the conclusion page's permitted error is 1.6 %: the second line is
// drawn and the parts of the range above it are named.
void BM_PlotRedrawAfterInputChange(benchmark::State& state) {
  SchemaRoot root;
  MainWindow window(root);
  window.dialogs().askToSave = [](QWidget*) { return QMessageBox::Discard; };
  window.show();
  root.Start();
  if (state.range(1) != 0)
    FindFieldKey("assessment.permitted_error")->field(root).UserEdit("1.6", 3);
  window.menuItems()[static_cast<std::size_t>(kMenuPlotItem)]->trigger();
  PlotWindow& plot = window.plotWindow();
  plot.variableBox().setCurrentIndex(static_cast<int>(state.range(0)));
  plot.pointsBox().setValue(501);
  QCoreApplication::processEvents();
  EditField& upperLimit = FindFieldKey("pressure.upper_limit")->field(root);
  bool high = false;
  for (auto _ : state) {
    high = !high;
    const std::string typed = high ? "1.6" : "1";
    const int before = plot.redrawCount();
    upperLimit.UserEdit(typed, static_cast<int>(typed.size()));
    while (plot.redrawCount() == before) QCoreApplication::processEvents();
    plot.chartView().repaint();
  }
  if (plot.sweep().points.size() != 501) state.SkipWithError("the plot does not have 501 points");
}
BENCHMARK(BM_PlotRedrawAfterInputChange)
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace gascalc::app

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // Settings and the recovery copy go to a test folder, not the user's.
  QStandardPaths::setTestModeEnabled(true);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
