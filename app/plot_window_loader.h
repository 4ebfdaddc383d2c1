// The plot window lives in a library of its own (libgascalc_plot.so beside the program),
// loaded when "График" is first chosen. Linked into the program, Qt Charts, Qt SVG and the
// OpenGL libraries they pull in cost 3.4-5.2% of the cold start's wall time and 1.1 MiB of its
// peak memory (bench_startup.py --against the program before the plot window, 100 paired runs,
// twice); loaded on demand, 0.987x and +0.08 MiB. The library takes the calculation from the
// program, which exports its symbols for it.
#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace gascalc {
class SchemaRoot;
}

namespace gascalc::app {

// What the main window asks of the plot window.
class PlotWindowHandle {
 public:
  virtual ~PlotWindowHandle() = default;
  virtual QWidget& widget() = 0;
  // Shows the window, or brings it forward when it is shown.
  virtual void ShowWindow() = 0;
  // Follows another root (the main window's after a file is loaded).
  virtual void SetRoot(SchemaRoot& root) = 0;
  // Where an export is written: the file dialog by default; tests and sessions answer
  // themselves ("" is a cancel).
  using ExportChooser = std::function<QString(QWidget* owner, const QString& filter)>;
  virtual void SetExportChooser(ExportChooser chooser) = 0;
};

// The library's one entry point: makes the plot window for `root`, owned by `owner`.
using CreatePlotWindowFunction = PlotWindowHandle* (*)(SchemaRoot& root, QWidget* owner);
inline constexpr const char* kCreatePlotWindowSymbol = "gascalc_create_plot_window";

// Loads the library (once) and makes the window; nullptr with the reason in `problem` when the
// library cannot be loaded.
PlotWindowHandle* LoadPlotWindow(SchemaRoot& root, QWidget* owner, QString& problem);

}  // namespace gascalc::app
