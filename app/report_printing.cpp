#include "app/report_printing.h"

#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProgressBar>
#include <string>
#include <vector>

#include "print/report_pages.h"
#include "report/report.h"
#include "sheets/schema_root.h"

namespace gascalc::app {

ReportPreview PrintPreviewDialog() {
  return [](QPrinter& printer, const std::function<void(QPrinter*)>& paint, QWidget* parent) {
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("ReportPreview"));
    dialog.setWindowTitle(QString::fromUtf8(kReportTitle));
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, paint);
    dialog.exec();
  };
}

void PrintReport(SchemaRoot& root, const QString& source, QProgressBar& bar, QWidget* parent,
                 const ReportPreview& preview) {
  // The failures of this very calculation go into the report, and to the window as ever.
  std::vector<std::string> messages;
  const MessageReporter shown = root.reporter();
  root.SetReporter([&messages, &shown](const std::string& caption, const std::string& text) {
    messages.push_back(text);
    if (shown) shown(caption, text);
  });
  root.Calculate();
  root.SetReporter(shown);
  const Report report = CollectReport(source.toStdString(), root, std::move(messages));

  QPrinter printer(QPrinter::HighResolution);
  printer.setPageLayout(print::ReportPageLayout());
  printer.setDocName(QString::fromUtf8(kReportTitle));
  // The preview paints again whenever the user changes its setup: the bar follows each time.
  const auto paint = [&report, &bar](QPrinter* target) {
    bar.setValue(0);
    print::PaintReport(report, *target, [&bar](int done, int total) {
      bar.setValue(done * bar.maximum() / total);
      bar.repaint();
    });
    bar.setValue(0);
    bar.repaint();
  };
  preview(printer, paint, parent);
  bar.setValue(0);
}

}  // namespace gascalc::app
