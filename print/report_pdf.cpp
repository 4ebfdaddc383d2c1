#include "print/report_pdf.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPdfWriter>
#include <QtGlobal>
#include <functional>
#include <memory>

#include "print/report_pages.h"

namespace gascalc::print {
namespace {

QtMessageHandler toolkitMessages = nullptr;

// The command line's standard error carries its own messages: the toolkit's notes about the
// session it runs in (no runtime folder on a server, say) are not the user's business.
void KeepSeriousToolkitMessages(QtMsgType type, const QMessageLogContext& context,
                                const QString& text) {
  if ((type == QtCriticalMsg || type == QtFatalMsg) && toolkitMessages != nullptr) {
    toolkitMessages(type, context, text);
  }
}

// While it lives, only the toolkit's serious messages reach standard error.
struct SeriousToolkitMessages {
  SeriousToolkitMessages() { toolkitMessages = qInstallMessageHandler(KeepSeriousToolkitMessages); }
  ~SeriousToolkitMessages() { qInstallMessageHandler(toolkitMessages); }
  SeriousToolkitMessages(const SeriousToolkitMessages&) = delete;
  SeriousToolkitMessages& operator=(const SeriousToolkitMessages&) = delete;
};

}  // namespace

struct OffscreenApplication::Started {
  SeriousToolkitMessages messages;  // made first, gone last
  int argc = 3;
  char name[8] = "gascalc";
  char platformOption[10] = "-platform";
  char platform[10] = "offscreen";
  char* argv[4] = {name, platformOption, platform, nullptr};
  QGuiApplication application{argc, argv};
};

OffscreenApplication::OffscreenApplication() {
  if (QCoreApplication::instance() == nullptr) started_ = std::make_unique<Started>();
}

OffscreenApplication::~OffscreenApplication() = default;

namespace {

// A PDF document in memory: A4 at 300 dpi in `layout`, painted by `paint`, which gives the
// number of pages it painted; none is no document.
std::string PdfBytes(const QPageLayout& layout, const char* title,
                     const std::function<int(QPdfWriter&)>& paint) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter writer(&buffer);
    writer.setPageLayout(layout);
    writer.setResolution(300);
    writer.setCreator(QStringLiteral("gascalc " GASCALC_VERSION));
    writer.setTitle(QString::fromUtf8(title));
    if (paint(writer) == 0) return {};
  }
  return buffer.data().toStdString();
}

}  // namespace

std::string ReportPdf(const Report& report, const AddedPage& lastPage) {
  return PdfBytes(ReportPageLayout(), kReportTitle,
                  [&](QPdfWriter& writer) { return PaintReport(report, writer, {}, lastPage); });
}

std::string ComparisonPdf(const std::vector<ComparisonColumn>& columns) {
  return PdfBytes(ComparisonPageLayout(), kComparisonTitle, [&](QPdfWriter& writer) {
    return PaintComparison(LayOutComparison(columns), writer);
  });
}

}  // namespace gascalc::print
