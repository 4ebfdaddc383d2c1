// The printed report as the PDF the command line writes and the preview saves, read back with
// poppler's tools: every text of the report in order on numbered A4 pages, the incomplete mark
// on the first page after a failure, every font embedded.
#include <gtest/gtest.h>
#include <QPageLayout>
#include <QPdfWriter>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "inputs/input_set.h"
#include "print/report_pages.h"
#include "print/report_pdf.h"
#include "report/printed_report.h"
#include "report/report.h"
#include "sheets/schema_root.h"
#include "tests/print/pdf_reading.h"

namespace gascalc::print {
namespace {

using gascalc::testing::PdfFont;
using gascalc::testing::PdfFonts;
using gascalc::testing::PdfPages;
using gascalc::testing::Squeezed;

// An input set typed into a fresh root, calculated, and its report.
Report ReportOf(const std::string& inputSet, const std::string& source) {
  SchemaRoot root;
  std::vector<std::string> messages;
  root.SetReporter(
      [&messages](const std::string&, const std::string& text) { messages.push_back(text); });
  root.Start();
  const ParsedInputSet set = ParseAndCheckInputSet(inputSet, root);
  EXPECT_TRUE(set.problems.empty()) << inputSet;
  ApplyInputSet(set.entries, root);
  root.Calculate();
  return CollectReport(source, root, std::move(messages));
}

class ReportPdfTest : public ::testing::Test {
 protected:
  ~ReportPdfTest() override { std::remove(path_.c_str()); }

  std::string WritePdf(const Report& report) {
    const std::string pdf = ReportPdf(report);
    EXPECT_EQ(pdf.rfind("%PDF-", 0), 0U);
    std::ofstream(path_, std::ios::binary) << pdf;
    return path_;
  }

  // One file a test and process: the suites run their tests side by side.
  std::string path_ = ::testing::TempDir() + "gascalc_" +
                      ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
                      std::to_string(::getpid()) + ".pdf";
};

struct PdfCase {
  const char* name;
  const char* inputSet;
  bool incomplete;
};

TEST_F(ReportPdfTest, HoldsEveryTextOfTheReportInOrderOnNumberedPages) {
  const PdfCase cases[] = {
      {"defaults", "", false},
      {"design flow 30", "flow.design_flow = 30\ninstrument.meter = RVG G400\n", false},
      {"zero gas pressure", "pressure.gas_pressure = 0\n", true},
      // Fifteen and more digits in the result rows, the widest texts a value cell gets.
      {"long results", "pressure.gas_pressure = 0.0000001\n", false},
      {"huge results",
       "pressure.accuracy_class = 123456789012\npressure.gas_pressure = 0.0000001\n", false},
  };
  for (const PdfCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Report report = ReportOf(c.inputSet, "/home/engineer/узлы учета/ГРП-7 «Северный».txt");
    ASSERT_EQ(report.incomplete(), c.incomplete);
    const PrintedReport printed = LayOutReport(report);
    const std::vector<std::string> pages = PdfPages(WritePdf(report));
    ASSERT_GE(pages.size(), 2U);
    ASSERT_LE(pages.size(), 4U);
    gascalc::testing::ExpectPagesHold(pages, printed);
    // The failure is told on the first page, before any table.
    const std::string first = Squeezed(pages.front());
    const std::size_t mark = first.find(Squeezed(printed.incompleteMark));
    if (c.incomplete) {
      ASSERT_NE(mark, std::string::npos);
      EXPECT_LT(mark, first.find(Squeezed(kChoicesGroup)));
      EXPECT_NE(first.find(Squeezed(kNotRecalculated)), std::string::npos);
    } else {
      EXPECT_EQ(first.find("Результатынеполные"), std::string::npos);
    }
  }
}

TEST_F(ReportPdfTest, EmbedsEveryFontWithItsCyrillicText) {
  const std::vector<PdfFont> fonts = PdfFonts(WritePdf(ReportOf("", "")));
  ASSERT_FALSE(fonts.empty());
  for (const PdfFont& font : fonts) {
    SCOPED_TRACE(font.name);
    EXPECT_TRUE(font.embedded);
    EXPECT_TRUE(font.unicode);
    EXPECT_NE(font.name.find("Liberation"), std::string::npos);
  }
}

TEST_F(ReportPdfTest, PagesAreA4PortraitAndProgressIsToldPageByPage) {
  const Report report = ReportOf("pressure.gas_pressure = 0\n", "");
  QPdfWriter writer(QString::fromStdString(path_));
  writer.setPageLayout(ReportPageLayout());
  std::vector<std::pair<int, int>> progress;
  const int pages =
      PaintReport(report, writer, [&](int done, int total) { progress.emplace_back(done, total); });
  ASSERT_GE(pages, 2);
  ASSERT_EQ(progress.size(), static_cast<std::size_t>(pages));
  for (int page = 1; page <= pages; ++page) {
    EXPECT_EQ(progress[static_cast<std::size_t>(page - 1)], std::make_pair(page, pages));
  }
  const std::string info = gascalc::testing::CommandOutput(
      "pdfinfo " + gascalc::testing::Quoted(path_) + " | grep -E '^(Pages|Page size):'");
  const std::size_t count = info.find("Pages:");
  ASSERT_NE(count, std::string::npos) << info;
  EXPECT_EQ(std::stoi(info.substr(count + 6)), pages) << info;
  // A4: 595 x 842 points, portrait.
  EXPECT_NE(info.find("595"), std::string::npos) << info;
  EXPECT_NE(info.find("842"), std::string::npos) << info;
  EXPECT_LT(info.find("595"), info.find("842")) << info;
}

}  // namespace
}  // namespace gascalc::print
