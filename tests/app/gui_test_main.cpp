// GUI test entry: runs the GoogleTest suites inside a QApplication on the offscreen platform,
// with a watchdog that fails the running test on an unexpected modal box and closes it.
#include <gtest/gtest.h>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <optional>

#include "app/font_mapping.h"
#include "app/program.h"
#include "tests/app/modal_watchdog.h"

namespace gascalc::app::testing {
namespace {

int expectedBoxes = 0;

}  // namespace

ExpectModalBox::ExpectModalBox() {
  ++expectedBoxes;
}
ExpectModalBox::~ExpectModalBox() {
  --expectedBoxes;
}

void StartModalWatchdog() {
  auto* timer = new QTimer(qApp);
  timer->setInterval(200);
  QObject::connect(timer, &QTimer::timeout, [] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || expectedBoxes > 0) return;
    ADD_FAILURE() << "unexpected modal box \"" << modal->windowTitle().toStdString() << "\"";
    if (auto* dialog = qobject_cast<QDialog*>(modal)) {
      dialog->reject();
    } else {
      modal->close();
    }
  });
  timer->start();
}

}  // namespace gascalc::app::testing

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
#ifndef _WIN32
  // A home of this process's own: ctest runs the cases in processes side by side, and the
  // settings, the recovery copies and the instrument catalogue of one must not meet another's.
  // The copies of the program a case starts itself share the home of the case.
  std::optional<QTemporaryDir> home;
  if (qEnvironmentVariableIsEmpty("GASCALC_TEST_HOME")) {
    home.emplace();
    if (home->isValid()) {
      qputenv("GASCALC_TEST_HOME", QFile::encodeName(home->path()));
      qputenv("HOME", QFile::encodeName(home->path()));
    }
  }
#endif
  testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  // Settings (recent files) and the recovery copy go to a test folder, not the user's.
  QStandardPaths::setTestModeEnabled(true);
  QApplication::setStyle(QStringLiteral("Fusion"));
  // As the program does: the toolkit's texts in Russian.
  if (!gascalc::app::InstallToolkitTranslations()) {
    std::fprintf(stderr, "the toolkit's Russian translations are not installed\n");
    return 1;
  }
  // The Windows build's own copy of the window's face, beside the suite as beside the program.
  gascalc::app::AddProgramFonts();
  gascalc::app::testing::StartModalWatchdog();
  return RUN_ALL_TESTS();
}
