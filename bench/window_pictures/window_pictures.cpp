// Pictures of the window as a user sees it: the conclusion page after a calculation that
// succeeds with a permitted error of 2.5 % (its start and its scrolled end); then, after a
// calculation in which a formula failed, each input page and each result page, one PNG each,
// for looking at (scaled screens, texts that must fit, rows marked as not recalculated); then
// the plot window against each of its variables; then the comparison window with three
// columns.
//   QT_SCALE_FACTOR=1.5 xvfb-run -a -s "-screen 0 1920x1200x24"
//     gascalc_window_pictures OUT_FOLDER [INPUT_SET]      (one command line)
// Without an input set the gas pressure range minimum is typed as 0, which fails the error
// limit page part-way. The failure messages are printed instead of shown in boxes.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTest>

#include <cstdio>
#include <string>

#include "app/compare_window.h"
#include "app/main_window.h"
#include "app/plot_window.h"
#include "app/program.h"
#include "app/tab_control.h"
#include "inputs/input_file.h"
#include "inputs/input_keys.h"
#include "inputs/input_set.h"
#include "sheets/schema_root.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  // Settings and the recovery copy go to a test folder, not the user's.
  QStandardPaths::setTestModeEnabled(true);
  gascalc::app::SetUpToolkit();
  if (argc < 2) {
    std::fprintf(stderr, "usage: gascalc_window_pictures OUT_FOLDER [INPUT_SET]\n");
    return 2;
  }
  const QDir out(QString::fromLocal8Bit(argv[1]));
  if (!QDir().mkpath(out.path())) return 2;

  gascalc::SchemaRoot root;
  gascalc::app::MainWindow window(root);
  window.dialogs().askToSave = [](QWidget*) { return QMessageBox::Discard; };
  // After the window, which would show each failure in a box.
  root.SetReporter([](const std::string& caption, const std::string& text) {
    std::printf("%s: %s\n", caption.c_str(), text.c_str());
  });
  window.show();
  root.Start();
  if (!QTest::qWaitForWindowExposed(&window)) return 1;

  const auto save = [&](const QString& name) {
    QTest::qWait(50);
    const QString path = out.filePath(name);
    if (!window.grab().save(path)) std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    std::printf("%s\n", qPrintable(path));
  };
  // The conclusion page of a calculation that succeeds, with a permitted error of 2.5 %: its
  // start and, scrolled, its end.
  gascalc::FindFieldKey("assessment.permitted_error")->field(root).UserEdit("2.5", 3);
  root.Calculate();
  window.resultTabs().SelectAsUser(2);
  auto* conclusion = window.findChild<QScrollArea*>(QStringLiteral("AssessmentPage"));
  save(QStringLiteral("conclusion.png"));
  if (conclusion != nullptr) {
    conclusion->verticalScrollBar()->setValue(conclusion->verticalScrollBar()->maximum());
    save(QStringLiteral("conclusion-end.png"));
    conclusion->verticalScrollBar()->setValue(0);
  }
  window.resultTabs().SelectAsUser(0);

  const std::string text = argc > 2 ? gascalc::ReadInputFile(argv[2]).text
                                    : std::string("conditions.pressure_min = 0\n");
  const gascalc::ParsedInputSet set = gascalc::ParseInputSet(text);
  if (!set.problems.empty() || !gascalc::CheckInputSet(set.entries, root).empty()) {
    std::fprintf(stderr, "gascalc_window_pictures: the input set has problems\n");
    return 2;
  }
  gascalc::ApplyInputSet(set.entries, root);
  root.Calculate();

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

  // The comparison window with three columns: the inputs as they stand (a failed calculation),
  // then with the pressure range back at its start and another meter, then with a better
  // pressure sensor; a cell of the last column selected.
  auto& compare = window.compareWindow();
  compare.ShowWindow();
  if (!QTest::qWaitForWindowExposed(&compare)) return 1;
  gascalc::SchemaRoot fresh;
  fresh.Start();
  gascalc::ApplyInputSet(
      {{"conditions.pressure_min",
        gascalc::FindFieldKey("conditions.pressure_min")->field(fresh).text(), 0},
       {"instrument.meter", "RVG G160", 0}},
      window.root());
  compare.AddCurrent();
  gascalc::ApplyInputSet({{"pressure.accuracy_class", "0.1", 0}}, window.root());
  compare.AddCurrent();
  compare.table().setCurrentCell(3, 3);
  QTest::qWait(100);
  const QString path = out.filePath(QStringLiteral("compare.png"));
  if (!compare.grab().save(path)) std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
  std::printf("%s\n", qPrintable(path));
  compare.table().scrollToBottom();
  QTest::qWait(100);
  const QString end = out.filePath(QStringLiteral("compare-end.png"));
  if (!compare.grab().save(end)) std::fprintf(stderr, "cannot write %s\n", qPrintable(end));
  std::printf("%s\n", qPrintable(end));
  return 0;
}
