#include "print/report_pdf.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPdfWriter>
#include <memory>

#include "print/report_pages.h"

namespace gascalc::print {
struct OffscreenApplication::Started {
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

std::string ReportPdf(const Report& report) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter writer(&buffer);
    writer.setPageLayout(ReportPageLayout());
    writer.setResolution(300);
    writer.setCreator(QStringLiteral("gascalc " GASCALC_VERSION));
    writer.setTitle(QString::fromUtf8(kReportTitle));
    if (PaintReport(report, writer) == 0) return {};
  }
  return buffer.data().toStdString();
}

}  // namespace gascalc::print
