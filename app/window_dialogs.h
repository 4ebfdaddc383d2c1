// The dialogs and boxes the main window opens for the user, in one place, so that tests and
// recorded sessions can answer them themselves: each member is the desktop's own dialog until
// someone puts another answer in its place.
#pragma once

#include <QString>
#include <functional>

#include "app/file_chooser.h"
#include "app/plot_window.h"
#include "app/report_printing.h"

namespace gascalc::app {

struct WindowDialogs {
  // The input set's file to load or to save into ("Загрузить", "Сохранить").
  FileChooser inputSetFile = DialogFileChooser();
  // The file a plot export is written to (none in a build without the plot window).
#if GASCALC_WITH_PLOT
  PlotWindow::ExportChooser plotExportFile = PlotExportDialog;
#else
  PlotWindow::ExportChooser plotExportFile;
#endif
  // A message about loading or saving an input set; empty: a warning box over the window.
  std::function<void(const QString& title, const QString& text)> fileMessage;
  // Shows the printed report's pages ("Печать отчета"): the print preview by default.
  ReportPreview reportPreview = PrintPreviewDialog();
};

}  // namespace gascalc::app
