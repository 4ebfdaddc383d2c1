// gascalc: the calculator's program entry.
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/font_mapping.h"
#include "app/plot_window.h"
#include "app/program.h"
#include "cli/command_line.h"
#include "cli/output_file.h"
#include "print/report_pdf.h"
#include "print/sweep_chart.h"

int main(int argc, char** argv) {
  gascalc::cli::OccupyClosedStandardDescriptors();
  // The command-line mode runs before any toolkit start, so it needs no display.
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  if (gascalc::cli::IsCommandLineMode(arguments)) {
    // The toolkit starts only when a PDF is asked for, and then without a display.
    std::optional<gascalc::print::OffscreenApplication> toolkit;
    const auto startToolkit = [&toolkit] {
      if (!toolkit) {
        toolkit.emplace();
        // The report's face, where the program brings its own copy (Windows).
        gascalc::app::AddProgramFonts();
      }
    };
    const auto pdf = [&startToolkit](const gascalc::Report& report, const gascalc::Sweep* plot) {
      startToolkit();
      if (plot == nullptr) return gascalc::print::ReportPdf(report);
      return gascalc::print::ReportPdf(
          report,
          gascalc::print::SweepChartPage(
              *plot, {QString::fromUtf8(gascalc::app::kPlotWindowCaption) + " — " +
                          QString::fromStdString(gascalc::AxisTitleOf(plot->request.variable)),
                      gascalc::print::kDefaultChartRows, true}));
    };
    const auto comparisonPdf =
        [&startToolkit](const std::vector<gascalc::ComparisonColumn>& columns) {
          startToolkit();
          return gascalc::print::ComparisonPdf(columns);
        };
    return gascalc::cli::RunCommandLine(arguments, std::cout, std::cerr, pdf, comparisonPdf);
  }
  return gascalc::app::RunProgram(argc, argv);
}
