// The printed report as the PDF the command line writes and the preview saves, read back with
// poppler's tools: every text of the report in order on numbered A4 pages, the incomplete mark
// on the first page after a failure, every font embedded.
#include <gtest/gtest.h>
#include <QImage>
#include <QPageLayout>
#include <QPdfWriter>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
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

// The conclusion after the result pages: its verdict, and the budget drawn as bars, one a
// share, as long as the share; a calculation that failed has no budget and draws none.
TEST_F(ReportPdfTest, DrawsTheConclusionWithTheBudgetAsBars) {
  struct Case {
    const char* name;
    const char* inputSet;
    const char* overall;
    bool bars;
  };
  const Case cases[] = {
      {"passes", "assessment.permitted_error = 2.5\n", "соответствует", true},
      {"fails", "assessment.permitted_error = 1\n", "не соответствует", true},
      {"no limit", "", "не определено", true},
      {"fails to calculate", "assessment.permitted_error = 2.5\nconditions.pressure_min = 0\n",
       "не определено", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Report report = ReportOf(c.inputSet, "set");
    const std::string pdf = WritePdf(report);
    const std::vector<std::string> pages = PdfPages(pdf);
    gascalc::testing::ExpectPagesHold(pages, LayOutReport(report));
    std::size_t page = 0;
    while (page < pages.size() && Squeezed(pages[page]).find("Заключение") == std::string::npos) {
      ++page;
    }
    ASSERT_LT(page, pages.size());
    EXPECT_NE(Squeezed(pages[page]).find(Squeezed(std::string("Итог") + c.overall)),
              std::string::npos);
    // The bars: runs of the bar colour on the pages' pictures from the conclusion on.
    int barPixels = 0;
    int widestRun = 0;
    for (std::size_t shown = page; shown < pages.size(); ++shown) {
      const std::string png = path_ + ".page";
      const std::string number = std::to_string(shown + 1);
      gascalc::testing::CommandOutput("pdftoppm -r 60 -png -singlefile -f " + number + " -l " +
                                      number + " " + gascalc::testing::Quoted(pdf) + " " +
                                      gascalc::testing::Quoted(png));
      const QImage image(QString::fromStdString(png + ".png"));
      std::remove((png + ".png").c_str());
      ASSERT_FALSE(image.isNull());
      for (int y = 0; y < image.height(); ++y) {
        int run = 0;
        for (int x = 0; x < image.width(); ++x) {
          const QColor colour = image.pixelColor(x, y);
          const bool bar = std::abs(colour.red() - 74) < 12 &&
                           std::abs(colour.green() - 120) < 12 &&
                           std::abs(colour.blue() - 176) < 12;
          run = bar ? run + 1 : 0;
          barPixels += bar;
          widestRun = std::max(widestRun, run);
        }
      }
    }
    EXPECT_EQ(barPixels > 0, c.bars);
    if (!c.bars) continue;
    // The largest share's bar: its length in a 45 mm column less the figure, at 60 dpi.
    double largest = 0;
    for (const ConclusionShare& share : LayOutReport(report).conclusion.budget) {
      largest = std::max({largest, share.working.value_or(0), share.edge.value_or(0)});
    }
    const double expected = (45 - 11 - 2 * 1.2) * largest / 100 / 25.4 * 60;
    EXPECT_NEAR(widestRun, expected, 3);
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
