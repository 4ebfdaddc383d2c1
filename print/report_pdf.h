// The report as a PDF file's bytes, for the command line (`--format pdf`), which runs without
// a display: the toolkit is started on its offscreen platform.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "print/report_pages.h"
#include "report/report.h"

namespace gascalc::print {

// While it lives, an application of the toolkit runs on the offscreen platform, whatever
// platform the environment names (unless one runs already): fonts need it.
class OffscreenApplication {
 public:
  OffscreenApplication();
  ~OffscreenApplication();
  OffscreenApplication(const OffscreenApplication&) = delete;
  OffscreenApplication& operator=(const OffscreenApplication&) = delete;

 private:
  struct Started;
  std::unique_ptr<Started> started_;
};

// A4 pages with the fonts embedded; an empty text when the document could not be made. An
// application of the toolkit must run.
std::string ReportPdf(const Report& report, const AddedPage& lastPage = {});

// The comparison's form as PDF bytes, as ReportPdf makes the report's.
std::string ComparisonPdf(const std::vector<ComparisonColumn>& columns);

}  // namespace gascalc::print
