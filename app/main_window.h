// MainWindow: the calculator's one main window. It shows the schema root's sheets over its two
// tab controls, and turns the user's clicks into the root's operations: "Расчет" runs the
// Calculate sequence, the tabs bring a sheet to the front, the menu shows the help windows and
// the plot window. The window reads no sheet value itself.
//
// What the window is: the controls of its own and of every sheet (made at once, in the order
// the sheets lie), the menu, the help windows and the plot window (made when first shown),
// printing. Its other concerns have files of their own: input set files (input_set_files.h),
// the keyboard (keyboard_navigation.h), fitting to the screen (screen_fit.h), and the dialogs
// it opens, which tests answer (window_dialogs.h).
//
// Cold start (bench/bench_startup.py, alternating runs against the empty Qt window): when the
// start-up tricks went, 1.30x its wall time (median of paired runs, 40 runs on a loaded two-core
// machine) and 1.39x its peak memory (35.2 MiB against 25.3); against the build that still
// loaded the plot window at run time, warmed the fonts on a thread and made covered sheets
// later, 1.07x wall and +1.5 MiB peak, for about 600 lines and a library less. With the
// conclusion page, the warnings and the comparison window added since (100 runs, quiet two-core
// machine): 1.39x wall and 1.42x peak memory (35.9 MiB against 25.2). With the gas page, the
// catalogue, the method help and the working window, and without Qt Charts (60 runs under Xvfb):
// 1.55x wall (1.61x paired) and 1.41x peak memory (35.6 MiB against 25.3); against the build
// that still drew the plot with Qt Charts, 0.99x wall and 0.7 MiB less. The goal is 1.6x for both.
#pragma once

#include <QMainWindow>
#include <memory>
#include <vector>

#include "app/shown_root.h"
#include "app/site_launcher.h"
#include "app/window_dialogs.h"
#include "print/report_pages.h"
#include "schema/controls.h"

class QAction;
class QProgressBar;
class QPushButton;

namespace gascalc {
class HelpWindowSheet;
class SchemaRoot;
}  // namespace gascalc

namespace gascalc::app {

class AssessmentPage;
class GasPage;
class CompareWindow;
class HelpWindow;
class InputSetFiles;
class InstrumentCatalogueDialog;
class InstrumentData;
class InputWatch;
class KeyboardNavigation;
class MethodHelp;
class TextWindow;
class PlotWindow;
class ScreenFit;
class SiteLinkButton;
class TabControl;
class WarningList;

inline constexpr Rect kMainWindowGeometry{20, 105, 609, 754};  // outer window
inline constexpr const char* kMainWindowCaption =
    "Расчет погрешностей узла учета газа. Версия " GASCALC_VERSION;

// The keys of the window, as the tooltip of "Расчет" and the about window list them.
inline constexpr const char* kCalculateShortcutsTip =
    "Расчет: F9 или Ctrl+Enter\n"
    "Страницы исходных данных: Ctrl+Tab и Ctrl+Shift+Tab (Ctrl+PgDn и Ctrl+PgUp)\n"
    "Страницы результатов: Alt+1, Alt+2, Alt+3 и Alt+4\n"
    "Новый: Ctrl+N, Загрузить: Ctrl+O, Сохранить: Ctrl+S, Сохранить как: Ctrl+Shift+S\n"
    "Печать отчета: Ctrl+P, Отчет в PDF: Ctrl+Shift+P, Сравнение вариантов: Ctrl+D, Выход: Ctrl+Q";

// The "Ход расчета" window: its title, and what it says when its working is not the inputs'.
inline constexpr const char* kWorkingTitle = "Ход расчета";
inline constexpr const char* kWorkingNotCalculated = "Расчет не выполнялся: нажмите «Расчет».";
inline constexpr const char* kWorkingOutOfDate =
    "Исходные данные изменены после расчета: ход расчета относится к прежним данным. Нажмите "
    "«Расчет».";

class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  // Builds the window for `root`, which must outlive it. The root's formula failures are
  // shown in a modal box owned by this window until someone sets another reporter.
  explicit MainWindow(SchemaRoot& root);
  ~MainWindow() override;

  // The root the window shows: the one it was built for until an input set is loaded, then
  // a fresh one of the window's own holding the loaded set.
  SchemaRoot& root() const { return shown_->root(); }
  // Puts `fresh` in the place of the current root: the old root's widgets and help windows
  // go while it still lives, the new one's are made; its reporter and the pages on top are
  // kept, and the plot window follows it.
  void ReplaceRoot(std::unique_ptr<SchemaRoot> fresh);

  // The client area: parent of the window's own controls and of every sheet's box.
  QWidget& clientArea() const { return *clientArea_; }
  TabControl& inputTabs() const { return *inputTabs_; }
  TabControl& resultTabs() const { return *resultTabs_; }
  QPushButton& calculateButton() const { return *calculateButton_; }
  QPushButton& printReportButton() const { return *printReportButton_; }
  SiteLinkButton& siteLinkButton() const { return *siteLinkButton_; }
  QProgressBar& reportProgressBar() const { return *reportProgressBar_; }
  // The menu's items by their index (the bar's "Файл" is the action that opens its submenu).
  const std::vector<QAction*>& menuItems() const { return menuItems_; }
  // The widget made for a sheet's declared control.
  QWidget* WidgetOf(const Control& control) const { return shown_->WidgetOf(control); }
  // The root shown and its sheets' widgets, as the window's helpers see them.
  ShownRoot& shown() const { return *shown_; }

  // "Печать отчета" (and Ctrl+P): calculates, then previews the report; a file whose inputs
  // were changed since is named so.
  void PrintReport();
  // The input set's file as a report names it, marked when the inputs changed since.
  QString ReportSource() const;
  // "Сохранить отчет в PDF…" (Ctrl+Shift+P): calculates, then writes the report as PDF.
  bool SaveReportPdf();
  QAction& saveReportPdfAction() const { return *saveReportPdfAction_; }
  // The help windows and the plot window ("График") are made when first shown or asked for.
  HelpWindow& agreementWindow();
  HelpWindow& aboutWindow();
  PlotWindow& plotWindow();
  // "Сравнение вариантов" (Ctrl+D), made when first asked for.
  CompareWindow& compareWindow();
  SiteLauncher& siteLauncher() { return siteLauncher_; }
  // "Ход расчета": every row's working after the last "Расчет", page by page, made when first
  // shown; "Методика расчета" (F1: at the entry of the field with the focus).
  TextWindow& workingWindow();
  MethodHelp& methodHelp() const { return *methodHelp_; }

  InputSetFiles& files() const { return *files_; }
  // The engineer's instrument catalogue and what a model chosen in the strip fills; its dialog
  // "Справочник приборов…", made when first asked for.
  InstrumentData& instrumentData() const { return *instrumentData_; }
  InstrumentCatalogueDialog& catalogueDialog();
  // Whether the inputs differ from their file, and how the results shown relate to them.
  InputWatch& inputWatch() const { return *inputWatch_; }
  KeyboardNavigation& keyboard() const { return *keyboard_; }
  ScreenFit& screenFit() const { return *screenFit_; }
  WarningList& warningList() const { return *warningList_; }
  WindowDialogs& dialogs() { return dialogs_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  // Tab and Shift+Tab visit only the controls the user can see.
  bool focusNextPrevChild(bool next) override;

 private:
  void BuildMenu();
  // The inputs changed, or the results' age: the caption, the recovery copy, the results'
  // look and the plot window follow.
  void FollowInputs();
  // The stale results' tooltips name what failed in the last calculation.
  void ShowFailure();
  // Each result row's tooltip and the "Ход расчета" window show the last calculation's working.
  void ShowWorking();
  // The "Ход расчета" window says when the working shown is not that of the inputs.
  void ShowWorkingAge();
  // The plot as the plot window shows it, as the printed report's last page, when the window
  // is open; else nothing.
  print::AddedPage PlotPage() const;
  // The widgets of every sheet, bottom first, each box above the window's own controls and
  // the boxes before it; a raised sheet comes to the front.
  void RealizeSheets();
  // Takes back everything of the window that points into the current root.
  void ReleaseRoot();
  void FollowRoot();
  void FollowHelpSheet(HelpWindowSheet& sheet, HelpWindow*& window, const char* name);
  HelpWindow& HelpWindowFor(HelpWindowSheet& sheet, HelpWindow*& window, const char* name);

  ShownRoot* shown_;  // a child: the root shown and the widgets made for its sheets
  // A root of the window's own, from a loaded input set; declared before everything that
  // points into it.
  std::unique_ptr<SchemaRoot> ownedRoot_;
  SiteLauncher siteLauncher_;
  WindowDialogs dialogs_;
  QWidget* clientArea_ = nullptr;
  TabControl* resultTabs_ = nullptr;
  TabControl* inputTabs_ = nullptr;
  QPushButton* calculateButton_ = nullptr;
  QPushButton* printReportButton_ = nullptr;
  SiteLinkButton* siteLinkButton_ = nullptr;
  QProgressBar* reportProgressBar_ = nullptr;
  HelpWindow* agreementWindow_ = nullptr;
  HelpWindow* aboutWindow_ = nullptr;
  PlotWindow* plotWindow_ = nullptr;
  CompareWindow* compareWindow_ = nullptr;
  AssessmentPage* assessmentPage_ = nullptr;  // in the conclusion sheet's box
  WarningList* warningList_ = nullptr;
  GasPage* gasPage_ = nullptr;  // in the gas sheet's box
  std::vector<QAction*> menuItems_;
  std::unique_ptr<InputWatch> inputWatch_;
  QAction* saveReportPdfAction_ = nullptr;
  std::unique_ptr<InputSetFiles> files_;
  InstrumentData* instrumentData_ = nullptr;
  InstrumentCatalogueDialog* catalogueDialog_ = nullptr;
  std::unique_ptr<KeyboardNavigation> keyboard_;
  std::unique_ptr<ScreenFit> screenFit_;
  TextWindow* workingWindow_ = nullptr;
  std::unique_ptr<MethodHelp> methodHelp_;
};

}  // namespace gascalc::app
