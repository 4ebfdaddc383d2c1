// Pictures of the window as a user sees it after a calculation in which a formula failed: each
// input page and each result page, one PNG each, for looking at (scaled screens, texts that
// must fit, rows marked as not recalculated); then the plot window against each of its
// variables.
//   QT_SCALE_FACTOR=1.5 xvfb-run -a -s "-screen 0 1920x1200x24"
//     gascalc_window_pictures OUT_FOLDER [INPUT_SET]      (one command line)
// Without an input set the gas pressure range minimum is typed as 0, which fails the error
// limit page part-way. The failure messages are printed instead of shown in boxes.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QTest>

#include <cstdio>
#include <string>

#include "app/main_window.h"
#include "app/plot_window.h"
#include "app/program.h"
#include "app/tab_control.h"
#include "inputs/input_file.h"
#include "inputs/input_set.h"
#include "sheets/schema_root.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  gascalc::app::SetUpToolkit();
  if (argc < 2) {
    std::fprintf(stderr, "usage: gascalc_window_pictures OUT_FOLDER [INPUT_SET]\n");
    return 2;
  }
  const QDir out(QString::fromLocal8Bit(argv[1]));
  if (!QDir().mkpath(out.path())) return 2;

  gascalc::SchemaRoot root;
  gascalc::app::MainWindow window(root);
  // After the window, which would show each failure in a box.
  root.SetReporter([](const std::string& caption, const std::string& text) {
    std::printf("%s: %s\n", caption.c_str(), text.c_str());
  });
  window.show();
  root.Start();
  if (!QTest::qWaitForWindowExposed(&window)) return 1;

  const std::string text = argc > 2 ? gascalc::ReadInputFile(argv[2]).text
                                    : std::string("conditions.pressure_min = 0\n");
  const gascalc::ParsedInputSet set = gascalc::ParseInputSet(text);
  if (!set.problems.empty() || !gascalc::CheckInputSet(set.entries, root).empty()) {
    std::fprintf(stderr, "gascalc_window_pictures: the input set has problems\n");
    return 2;
  }
  gascalc::ApplyInputSet(set.entries, root);
  root.Calculate();

  const auto save = [&](const QString& name) {
    QTest::qWait(50);
    const QString path = out.filePath(name);
    if (!window.grab().save(path)) std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    std::printf("%s\n", qPrintable(path));
  };
  for (int page = 0; page < window.resultTabs().count(); ++page) {
    window.resultTabs().SelectAsUser(page);
    for (int input = 0; input < window.inputTabs().count(); ++input) {
      window.inputTabs().SelectAsUser(input);
      save(QStringLiteral("result%1-input%2.png").arg(page + 1).arg(input + 1));
    }
  }

  window.menuItems()[static_cast<std::size_t>(gascalc::kMenuPlotItem)]->trigger();
  auto* plot = &window.plotWindow();
  if (plot == nullptr || !QTest::qWaitForWindowExposed(plot)) return 1;
  for (int variable = 0; variable < plot->variableBox().count(); ++variable) {
    plot->variableBox().setCurrentIndex(variable);
    QTest::qWait(100);
    const QString path = out.filePath(QStringLiteral("plot%1.png").arg(variable + 1));
    if (!plot->grab().save(path)) std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    std::printf("%s\n", qPrintable(path));
  }
  return 0;
}
