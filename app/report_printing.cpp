/*
 * Builds one report for two commands, printing through a preview and saving as PDF. Both start
 * with AskHeader, which stores the object and unit texts into the root and the performer name into
 * the settings. CalculatedReport then runs the calculation with a temporary reporter that collects
 * its messages, and the result goes either to a preview painting it on a QPrinter or to ReportPdf
 * and the atomic file writer. The dialogs are handed out as std::function values, so callers can
 * put others in their place.
 */
#include "app/report_printing.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProgressBar>
#include <string>
#include <vector>

#include "app/program_settings.h"
#include "cli/output_file.h"
#include "inputs/input_keys.h"
#include "print/report_pages.h"
#include "print/report_pdf.h"
#include "report/report.h"
#include "sheets/schema_root.h"
#include "values/edit_field.h"

namespace gascalc::app {
namespace {

// The settings key behind RememberedPerformer and RememberPerformer; AskHeader starts from it and
// stores the edited name back.
constexpr const char* kPerformerSetting = "report/performed_by";

QString Text(const EditField& field) {
  return QString::fromStdString(field.text());
}

void SetText(EditField& field, const QString& text) {
  // Cut to kMaxReportTextLength characters before storing, so a longer text from an asker other
  // than the dialog is shortened rather than refused.
  field.SetText(TData::Str(text.left(static_cast<qsizetype>(kMaxReportTextLength)).toStdString()));
}

// The header asked for and kept: the texts into the root (saved with its input set), the
// name into the settings. False when the user cancelled.
bool AskHeader(SchemaRoot& root, QWidget* parent, const ReportHeaderAsker& ask) {
  // The asker starts from the root's texts as stored and from the name remembered last.
  ReportHeader header{Text(root.reportObject()), Text(root.reportUnit()), RememberedPerformer()};
  // Without an asker the header is kept as read, but it is still trimmed and stored below.
  if (ask && !ask(header, parent)) return false;
  SetText(root.reportObject(), header.object.trimmed());
  SetText(root.reportUnit(), header.unit.trimmed());
  // Stored before the calculation, because CalculatedReport reads the name back from the settings.
  RememberPerformer(header.performedBy.trimmed());
  return true;
}

// Runs "Расчет" and collects its report; the failures of this very calculation go into the
// report, and to the window as ever.
Report CalculatedReport(SchemaRoot& root, const QString& source) {
  std::vector<std::string> messages;
  // The window's reporter is kept so that it still sees every message, and it is set back as soon
  // as Calculate returns.
  const MessageReporter shown = root.reporter();
  // The lambda refers to locals of this function, so it must not stay installed past it; this is
  // why the saved reporter is restored right after Calculate.
  root.SetReporter([&messages, &shown](const std::string& caption, const std::string& text) {
    messages.push_back(text);
    if (shown) shown(caption, text);
  });
  root.Calculate();
  root.SetReporter(shown);
  Report report = CollectReport(source.toStdString(), root, std::move(messages));
  // Read from the settings, which AskHeader has just updated.
  report.performedBy = RememberedPerformer().toStdString();
  return report;
}

}  // namespace

QString RememberedPerformer() {
  return ReadSetting(QString::fromLatin1(kPerformerSetting)).toString();
}

void RememberPerformer(const QString& name) {
  WriteSetting(QString::fromLatin1(kPerformerSetting), name);
}

ReportHeaderAsker ReportHeaderDialog() {
  return [](ReportHeader& header, QWidget* parent) {
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("ReportHeaderDialog"));
    dialog.setWindowTitle(QStringLiteral("Отчет"));
    // The layout and the edits are children of the dialog on the stack and are freed with it.
    auto* form = new QFormLayout(&dialog);
    const auto field = [&](const QString& label, const QString& text) {
      auto* edit = new QLineEdit(text, &dialog);
      // The same limit SetText applies, so accepted text never needs cutting.
      edit->setMaxLength(static_cast<int>(kMaxReportTextLength));
      edit->setMinimumWidth(360);
      form->addRow(label, edit);
      return edit;
    };
    QLineEdit* object = field(QStringLiteral("Объект"), header.object);
    QLineEdit* unit = field(QStringLiteral("Узел учета"), header.unit);
    QLineEdit* performer = field(QStringLiteral("Расчет выполнил"), header.performedBy);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    form->addRow(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // On cancel `header` is left untouched.
    if (dialog.exec() != QDialog::Accepted) return false;
    header = {object->text(), unit->text(), performer->text()};
    return true;
  };
}

ReportPdfChooser ReportPdfFileDialog() {
  return [](QWidget* owner, const QString& suggested) {
    // The suggestion keeps the input file's folder and replaces only its last suffix:
    // "/data/a.b.gascalc" gives "/data/a.b.pdf".
    const QString start =
        suggested.isEmpty() ? QString()
                            : QFileInfo(suggested).dir().filePath(
                                  QFileInfo(suggested).completeBaseName() + QStringLiteral(".pdf"));
    QString path = QFileDialog::getSaveFileName(owner, QStringLiteral("Сохранить отчет в PDF"),
                                                start, QStringLiteral("PDF (*.pdf)"));
    // ".pdf" is added only when there is no suffix at all: "report" becomes "report.pdf", but
    // "report.txt" is kept as it is.
    if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".pdf");
    return path;
  };
}

ReportPreview PrintPreviewDialog() {
  return [](QPrinter& printer, const std::function<void(QPrinter*)>& paint, QWidget* parent) {
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("ReportPreview"));
    dialog.setWindowTitle(QString::fromUtf8(kReportTitle));
    // paintRequested may fire many times, once for each change of setup, and each time it hands
    // `paint` the preview's printer.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, paint);
    dialog.exec();
  };
}

void PrintReport(SchemaRoot& root, const QString& source, QProgressBar& bar, QWidget* parent,
                 const ReportPreview& preview, const ReportHeaderAsker& ask,
                 const print::AddedPage& lastPage) {
  if (!AskHeader(root, parent, ask)) return;
  // Calculated once; every repaint of the preview reuses this report.
  const Report report = CalculatedReport(root, source);

  QPrinter printer(QPrinter::HighResolution);
  printer.setPageLayout(print::ReportPageLayout());
  printer.setDocName(QString::fromUtf8(kReportTitle));
  // The preview paints again whenever the user changes its setup: the bar follows each time.
  const auto paint = [&report, &bar, &lastPage](QPrinter* target) {
    bar.setValue(0);
    print::PaintReport(
        report, *target,
        [&bar](int done, int total) {
          // Scaled to the bar's range; with a maximum of 100, page 3 of 12 gives 300 / 12 = 25.
          bar.setValue(done * bar.maximum() / total);
          // repaint draws at once, while painting the pages keeps the event loop from running.
          bar.repaint();
        },
        lastPage);
    bar.setValue(0);
    bar.repaint();
  };
  preview(printer, paint, parent);
  bar.setValue(0);
}

bool SaveReportPdf(SchemaRoot& root, const QString& source, QWidget* parent,
                   const ReportHeaderAsker& ask, const ReportPdfChooser& choose,
                   const std::function<void(const QString& title, const QString& text)>& message,
                   const print::AddedPage& lastPage) {
  if (!AskHeader(root, parent, ask)) return false;
  // The file is chosen before calculating, so a cancelled file dialog leaves the root
  // uncalculated; with no chooser nothing is written.
  const QString path = choose ? choose(parent, source) : QString();
  if (path.isEmpty()) return false;
  const Report report = CalculatedReport(root, source);
  // An empty result means the report could not be composed.
  const std::string bytes = print::ReportPdf(report, lastPage);
  const QString title = QStringLiteral("Сохранить отчет в PDF");
  if (bytes.empty()) {
    if (message) message(title, QStringLiteral("Отчет не удалось составить."));
    return false;
  }
  const QString reason = QString::fromStdString(
      cli::WriteFileAtomically(path.toStdString(), bytes, cli::ReasonLanguage::Russian));
  if (!reason.isEmpty()) {
    if (message) message(title, QStringLiteral("Файл «%1» не сохранен:\n%2").arg(path, reason));
    return false;
  }
  return true;
}

}  // namespace gascalc::app
