// The dialogs and boxes the main window opens for the user, in one place, so that tests and
// recorded sessions can answer them themselves: each member is the desktop's own dialog until
// someone puts another answer in its place.
#pragma once

#include <QMessageBox>
#include <QString>
#include <functional>

#include "app/compare_window.h"
#include "app/file_chooser.h"
#include "app/plot_window.h"
#include "app/report_printing.h"

namespace gascalc::app {

// The desktop's question boxes for unsaved inputs and for a recovery copy.
QMessageBox::StandardButton AskToSaveBox(QWidget* owner);
bool AskToRecoverBox(QWidget* owner);

struct WindowDialogs {
  // The input set's file to load or to save into ("Загрузить", "Сохранить").
  FileChooser inputSetFile = DialogFileChooser();
  // The file a plot export is written to.
  PlotWindow::ExportChooser plotExportFile = PlotExportDialog;
  // "Сохранить изменения?" before inputs that differ from their file are left: Save, Discard
  // or Cancel.
  std::function<QMessageBox::StandardButton(QWidget* owner)> askToSave = AskToSaveBox;
  // "Восстановить несохраненные исходные данные?" at start, when a recovery copy was left.
  std::function<bool(QWidget* owner)> askToRecover = AskToRecoverBox;
  // A message about loading or saving an input set; empty: a warning box over the window.
  std::function<void(const QString& title, const QString& text)> fileMessage;
  // Shows the printed report's pages ("Печать отчета"): the print preview by default.
  ReportPreview reportPreview = PrintPreviewDialog();
  // The report's header before it is printed or saved as PDF.
  ReportHeaderAsker reportHeader = ReportHeaderDialog();
  // The PDF file "Сохранить отчет в PDF…" writes.
  ReportPdfChooser reportPdfFile = ReportPdfFileDialog();
  // The comparison window's files: an input set to add as a column, the CSV (and its
  // dialect) and the PDF it writes.
  FileChooser compareInputSet = DialogFileChooser();
  ComparisonCsvChooser compareCsvFile = ComparisonCsvDialog;
  ReportPdfChooser comparePdfFile = ReportPdfFileDialog();
};

}  // namespace gascalc::app
