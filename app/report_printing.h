// "Печать отчета": the Calculate sequence runs first, so that a report never shows results
// of other inputs; then the report of what the window shows goes to the print preview, from
// which the user prints it or saves it as PDF. The progress bar follows the pages as they are
// painted and is empty again afterwards. "Сохранить отчет в PDF…" writes the same report
// straight into a PDF file. Both first ask for the report's header: the object and its
// metering unit (kept with the input set) and who calculated (remembered between runs).
#pragma once

#include <QString>
#include <functional>

#include "print/report_pages.h"

class QPrinter;
class QProgressBar;
class QWidget;

namespace gascalc {
class SchemaRoot;
}  // namespace gascalc

namespace gascalc::app {

// Shows the pages that `paint` paints on the printer it is given (the print preview, or in
// tests a PDF file).
using ReportPreview = std::function<void(
    QPrinter& printer, const std::function<void(QPrinter*)>& paint, QWidget* parent)>;

// The toolkit's print preview dialog, modal over `parent`.
ReportPreview PrintPreviewDialog();

// What the title block and the signature lines say beyond the calculation.
struct ReportHeader {
  QString object;       // report.object
  QString unit;         // report.unit
  QString performedBy;  // on the line "Расчет выполнил"
};
// Asks the user for the header, showing `header` to start with; false when cancelled.
using ReportHeaderAsker = std::function<bool(ReportHeader& header, QWidget* parent)>;
// A small modal dialog: "Объект", "Узел учета", "Расчет выполнил", each at most 200 characters.
ReportHeaderAsker ReportHeaderDialog();

// The name on the line "Расчет выполнил", remembered between runs.
QString RememberedPerformer();
void RememberPerformer(const QString& name);

// The PDF file to write the report into, or "" when the user cancelled; `suggested` is the
// input set's file (or "").
using ReportPdfChooser = std::function<QString(QWidget* owner, const QString& suggested)>;
ReportPdfChooser ReportPdfFileDialog();

// Asks `ask` (when set) for the header, starting from the root's texts and the remembered
// name, then calculates, collects the report (named after `source`, the input set's file, or
// "") and hands it to `preview`; `bar` shows how far the painting is. Nothing happens when the
// header is cancelled.
void PrintReport(SchemaRoot& root, const QString& source, QProgressBar& bar, QWidget* parent,
                 const ReportPreview& preview, const ReportHeaderAsker& ask = {},
                 const print::AddedPage& lastPage = {});

// The same report written as PDF into the file `choose` names, through the atomic writer;
// a write that fails leaves any earlier file as it was and is told to `message`. Returns
// whether the file was written.
bool SaveReportPdf(SchemaRoot& root, const QString& source, QWidget* parent,
                   const ReportHeaderAsker& ask, const ReportPdfChooser& choose,
                   const std::function<void(const QString& title, const QString& text)>& message,
                   const print::AddedPage& lastPage = {});

}  // namespace gascalc::app
