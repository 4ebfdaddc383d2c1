// MainWindow: the calculator's one main window. It shows the schema root's sheets over its two
// tab controls, and turns the user's clicks into the root's operations: "Расчет" runs the
// Calculate sequence, the tabs bring a sheet to the front, the menu shows the help windows.
// The window reads no sheet value itself.
//
// Widgets are made when first needed: the controls of a sheet that another sheet covers whole
// when its box is first uncovered (or asked for), the help windows when first shown. Measured
// side by side with and without it, this takes 3.2 to 4.5% off the cold start's wall time and
// 0.75 MiB (2.4%) off its peak memory; the sheets alone or the help windows alone gain about
// 2% each.
#pragma once

#include <QMainWindow>
#include <functional>
#include <memory>
#include <vector>

#include "app/declared_controls.h"
#include "app/file_chooser.h"
#include "app/report_printing.h"
#include "app/site_launcher.h"
#include "schema/controls.h"

class QAction;
class QScrollArea;
class QProgressBar;
class QPushButton;

namespace gascalc {
class HelpWindowSheet;
class SchemaRoot;
}  // namespace gascalc

namespace gascalc::app {

class AssessmentPage;
class HelpWindow;
class PlotWindowHandle;
class SiteLinkButton;
class TabControl;

inline constexpr Rect kMainWindowGeometry{20, 105, 609, 754};  // outer window
inline constexpr const char* kMainWindowCaption =
    "Расчет погрешностей узла учета газа. Версия 0.31";

// The keys of the window, as the tooltip of "Расчет" and the about window list them.
inline constexpr const char* kCalculateShortcutsTip =
    "Расчет: F9 или Ctrl+Enter\n"
    "Страницы исходных данных: Ctrl+Tab и Ctrl+Shift+Tab (Ctrl+PgDn и Ctrl+PgUp)\n"
    "Страницы результатов: Alt+1, Alt+2 и Alt+3\n"
    "Загрузить: Ctrl+O, Сохранить: Ctrl+S, Печать отчета: Ctrl+P";

class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  // Builds the window for `root`, which must outlive it. The root's formula failures are
  // shown in a modal box owned by this window until someone sets another reporter.
  explicit MainWindow(SchemaRoot& root);
  ~MainWindow() override;

  // The root the window shows: the one it was built for until an input set is loaded, then
  // a fresh one of the window's own holding the loaded set (see LoadInputSet).
  SchemaRoot& root() const { return *root_; }

  // "Загрузить": reads the input set at `path` all or nothing. A file with any problem changes
  // nothing and shows one message listing every problem. A good file leaves the window as a
  // fresh start followed by typing its values in order would: a fresh root takes the current
  // one's place (its reporter and the pages on top are kept), the values are typed into it,
  // and the Calculate sequence runs once. Returns whether the set was loaded.
  bool LoadInputSet(const QString& path);
  // "Сохранить": writes the inputs as an input set to `path`, atomically: a failed write
  // leaves any earlier file as it was and shows the file and the system's reason. Nothing is
  // written while a field holds an incomplete number: the message names each such field by
  // its caption and page. Returns whether the file was written.
  bool SaveInputSet(const QString& path);
  // The menu's "Загрузить" and "Сохранить" (Ctrl+O, Ctrl+S): ask the chooser for the file.
  void Load();
  void Save();
  // The input set loaded or saved last, or "".
  const QString& inputSetPath() const { return inputSetPath_; }
  // Tests replace the file dialogs and the message boxes of loading and saving.
  void SetFileChooser(FileChooser chooser) { fileChooser_ = std::move(chooser); }
  // Tests and sessions replace the plot window's export dialog too ("" is a cancel).
  void SetPlotExportChooser(std::function<QString(QWidget*, const QString& filter)> chooser);
  using FileMessageSink = std::function<void(const QString& title, const QString& text)>;
  void SetFileMessageSink(FileMessageSink sink) { fileMessageSink_ = std::move(sink); }

 signals:
  // A loaded input set brought a fresh root: whoever holds the old one must let go of it.
  void rootReplaced(gascalc::SchemaRoot& root);

 public:
  // The client area: parent of the window's own controls and of every sheet's box.
  QWidget& clientArea() const { return *clientArea_; }
  TabControl& inputTabs() const { return *inputTabs_; }
  TabControl& resultTabs() const { return *resultTabs_; }
  QPushButton& calculateButton() const { return *calculateButton_; }
  QPushButton& printReportButton() const { return *printReportButton_; }
  SiteLinkButton& siteLinkButton() const { return *siteLinkButton_; }
  QProgressBar& reportProgressBar() const { return *reportProgressBar_; }
  // "Печать отчета" (and Ctrl+P): calculates, then previews the report.
  void PrintReport();
  // Tests print to a file in place of the preview dialog.
  void SetReportPreview(ReportPreview preview) { reportPreview_ = std::move(preview); }
  // The help windows are made when first shown or asked for.
  HelpWindow& agreementWindow();
  HelpWindow& aboutWindow();
  // The plot window, loaded and made when first shown or asked for ("График"); nullptr when
  // its library cannot be loaded.
  PlotWindowHandle* plotWindow();
  SiteLauncher& siteLauncher() { return siteLauncher_; }
  // The menu's items by their index (the bar's "Файл" is the action that opens its submenu).
  const std::vector<QAction*>& menuItems() const { return menuItems_; }
  // The widget made for a sheet's declared control. The controls of a sheet that lies under
  // another one are made when the sheet is first raised, or when asked for here.
  QWidget* WidgetOf(const Control& control) const;
  // Makes the controls of every sheet that still waits for its first raise.
  void RealizeAllSheets() const;
  // Fits the window into `room` (its screen's free area less the frame, when it is shown):
  // where the fixed window is larger, the client area scrolls below the menu bar, and the
  // control that gets the focus is scrolled into view; where it fits, it is as built.
  void FitInto(const QSize& room);
  // The scroll area around the client area while it scrolls; nullptr while the window fits.
  QScrollArea* clientScroll() const { return clientScroll_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  // A dropped input set file is loaded as "Загрузить" would.
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  // Tab and Shift+Tab visit only the controls the user can see.
  bool focusNextPrevChild(bool next) override;

 private:
  void BuildMenu();
  // F9 and Ctrl+Enter calculate; Ctrl+Tab, Ctrl+Shift+Tab, Ctrl+PgDn and Ctrl+PgUp switch the
  // input pages; Alt+1, Alt+2 and Alt+3 the result pages.
  void AddKeyboardActions();
  // A control on top of its stack, shown and enabled, that takes the focus by Tab.
  bool ReachableByKeyboard(QWidget& widget) const;
  void KeepFocusOnShownControls();
  // Puts `fresh` in the place of the current root: the old root's widgets, views and help
  // windows go while it still lives, the new one's are made.
  void AdoptRoot(std::unique_ptr<SchemaRoot> fresh);
  // Takes back everything of the window that points into the current root.
  void ReleaseRoot();
  void SetInputSetPath(const QString& path);
  void ShowFileMessage(const QString& title, const QString& text);
  // "График" shows the plot window of the current root.
  void FollowPlotChoice();
  void RealizeSheets();
  void Connect();
  void FollowHelpSheet(HelpWindowSheet& sheet, HelpWindow*& window, const char* name);
  HelpWindow& HelpWindowFor(HelpWindowSheet& sheet, HelpWindow*& window, const char* name);
  // Makes the controls of the sheets no sheet above covers any more.
  void RealizeUncoveredSheets();
  // Puts the focusable sheet controls made so far in the focus chain in creation order, as if
  // every sheet had been made at once.
  void RestoreFocusOrder() const;

  SchemaRoot* root_;
  // A root of the window's own, from a loaded input set; declared before everything that
  // points into it.
  std::unique_ptr<SchemaRoot> ownedRoot_;
  SiteLauncher siteLauncher_;
  // Mutable: making a waiting sheet's widgets when they are asked for changes nothing anyone
  // sees.
  mutable std::unique_ptr<DeclaredControls> declaredControls_ =
      std::make_unique<DeclaredControls>();
  std::vector<const Control*> sheetsInCreationOrder_;
  QWidget* lastOwnFocusable_ = nullptr;  // the sheets' controls follow it in the focus chain
  QWidget* clientArea_ = nullptr;
  QScrollArea* clientScroll_ = nullptr;
  QSize clientSize_;  // the client area's size as built
  bool followsScreen_ = false;
  TabControl* resultTabs_ = nullptr;
  TabControl* inputTabs_ = nullptr;
  QPushButton* calculateButton_ = nullptr;
  QPushButton* printReportButton_ = nullptr;
  SiteLinkButton* siteLinkButton_ = nullptr;
  HelpWindow* agreementWindow_ = nullptr;
  HelpWindow* aboutWindow_ = nullptr;
  PlotWindowHandle* plotWindow_ = nullptr;
  AssessmentPage* assessmentPage_ = nullptr;  // in the conclusion sheet's box
  QProgressBar* reportProgressBar_ = nullptr;
  ReportPreview reportPreview_ = PrintPreviewDialog();
  std::vector<QAction*> menuItems_;
  QString inputSetPath_;
  FileChooser fileChooser_ = DialogFileChooser();
  std::function<QString(QWidget*, const QString&)> plotExportChooser_;
  FileMessageSink fileMessageSink_;
};

}  // namespace gascalc::app
