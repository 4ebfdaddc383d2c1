// "Печать отчета": the Calculate sequence runs first, so that a report never shows results
// of other inputs; then the report of what the window shows goes to the print preview, from
// which the user prints it or saves it as PDF. The progress bar follows the pages as they are
// painted and is empty again afterwards.
#pragma once

#include <QString>
#include <functional>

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

// Calculates, collects the report (named after `source`, the input set's file, or "") and
// hands it to `preview`; `bar` shows how far the painting is.
void PrintReport(SchemaRoot& root, const QString& source, QProgressBar& bar, QWidget* parent,
                 const ReportPreview& preview);

}  // namespace gascalc::app
