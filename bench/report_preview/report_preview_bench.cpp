// "Печать отчета" until the print preview stands on the screen: the press, the Calculate
// sequence, the report laid out and painted into the preview's pages, and the dialog shown and
// painted once; then the dialog is closed and the next press follows. The first press also
// loads the print support and the report's fonts, so it is reported apart from the later ones.
// The goal is 300 ms or less from the press.
//   xvfb-run -a gascalc_report_preview_bench [presses=10]   (offscreen when no platform is named)
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/main_window.h"
#include "app/program.h"
#include "sheets/schema_root.h"

namespace {

constexpr double kGoalMs = 300;

// Notes when a preview dialog has painted its first frame and then closes it.
class PreviewWatch : public QObject {
 public:
  explicit PreviewWatch(const QElapsedTimer& clock) : clock_(clock) {}

  void Arm() {
    shownMs_ = -1;
    readyMs_ = -1;
    closing_ = false;
  }
  double shownMs() const { return shownMs_; }
  double readyMs() const { return readyMs_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* widget = qobject_cast<QWidget*>(watched);
    auto* dialog =
        widget != nullptr ? qobject_cast<QPrintPreviewDialog*>(widget->window()) : nullptr;
    if (dialog == nullptr) return false;
    if (event->type() == QEvent::Show && widget == dialog && shownMs_ < 0) {
      shownMs_ = Now();
    } else if (event->type() == QEvent::Paint && !closing_) {
      // Once everything painted in this frame has been painted, the preview is ready.
      closing_ = true;
      QTimer::singleShot(0, dialog, [this, dialog] {
        readyMs_ = Now();
        dialog->reject();
      });
    }
    return false;
  }

 private:
  double Now() const { return static_cast<double>(clock_.nsecsElapsed()) / 1e6; }

  const QElapsedTimer& clock_;
  double shownMs_ = -1;
  double readyMs_ = -1;
  bool closing_ = false;
};

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const int presses = std::max(1, argc > 1 ? std::atoi(argv[1]) : 10);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  QApplication application(argc, argv);
  // Settings and the recovery copy go to a test folder, not the user's.
  QStandardPaths::setTestModeEnabled(true);
  gascalc::app::SetUpToolkit();

  gascalc::SchemaRoot root;
  gascalc::app::MainWindow window(root);
  window.dialogs().askToSave = [](QWidget*) { return QMessageBox::Discard; };
  window.show();
  root.Start();
  if (!QTest::qWaitForWindowExposed(&window)) {
    std::fprintf(stderr, "the main window was never exposed\n");
    return 2;
  }
  QElapsedTimer clock;
  PreviewWatch watch(clock);
  application.installEventFilter(&watch);

  std::vector<double> shown;
  std::vector<double> ready;
  for (int press = 1; press <= presses; ++press) {
    watch.Arm();
    clock.start();
    // Returns when the preview, modal, has been closed.
    QTest::mouseClick(&window.printReportButton(), Qt::LeftButton);
    if (watch.readyMs() < 0) {
      std::fprintf(stderr, "press %d: no preview was painted\n", press);
      return 2;
    }
    shown.push_back(watch.shownMs());
    ready.push_back(watch.readyMs());
    std::printf("press %2d: preview shown %6.1f ms, first frame painted %6.1f ms\n", press,
                shown.back(), ready.back());
  }
  std::printf("platform %s\n", qPrintable(QGuiApplication::platformName()));
  std::printf("first press: painted %.1f ms (goal <= %.0f ms: %s)\n", ready.front(), kGoalMs,
              ready.front() <= kGoalMs ? "met" : "NOT met");
  if (presses > 1) {
    const std::vector<double> later(ready.begin() + 1, ready.end());
    std::printf("later presses: painted median %.1f ms, max %.1f ms (goal <= %.0f ms: %s)\n",
                Median(later), *std::max_element(later.begin(), later.end()), kGoalMs,
                Median(later) <= kGoalMs ? "met" : "NOT met");
  }
  window.close();
  root.Close();
  return 0;
}
