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
#include <vector>

#include "app/declared_controls.h"
#include "app/site_launcher.h"
#include "schema/controls.h"

class QAction;
class QProgressBar;
class QPushButton;

namespace gascalc {
class HelpWindowSheet;
class SchemaRoot;
}  // namespace gascalc

namespace gascalc::app {

class HelpWindow;
class PlotWindowHandle;
class SiteLinkButton;
class TabControl;

inline constexpr Rect kMainWindowGeometry{20, 105, 609, 754};  // outer window
inline constexpr const char* kMainWindowCaption =
    "Расчет погрешностей узла учета газа. Версия 0.31";

class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  // Builds the window for `root`, which must outlive it. The root's formula failures are
  // shown in a modal box owned by this window until someone sets another reporter.
  explicit MainWindow(SchemaRoot& root);
  ~MainWindow() override;

  // The client area: parent of the window's own controls and of every sheet's box.
  QWidget& clientArea() const { return *clientArea_; }
  TabControl& inputTabs() const { return *inputTabs_; }
  TabControl& resultTabs() const { return *resultTabs_; }
  QPushButton& calculateButton() const { return *calculateButton_; }
  QPushButton& printReportButton() const { return *printReportButton_; }
  SiteLinkButton& siteLinkButton() const { return *siteLinkButton_; }
  QProgressBar& reportProgressBar() const { return *reportProgressBar_; }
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

 protected:
  void closeEvent(QCloseEvent* event) override;
  // Keyboard focus moves through the controls of covered sheets too, in creation order.
  bool focusNextPrevChild(bool next) override;

 private:
  void BuildMenu();
  void RealizeSheets();
  void Connect();
  void FollowHelpSheet(HelpWindowSheet& sheet, HelpWindow*& window, const char* name);
  HelpWindow& HelpWindowFor(HelpWindowSheet& sheet, HelpWindow*& window, const char* name);
  // Makes the controls of the sheets no sheet above covers any more.
  void RealizeUncoveredSheets();
  // Puts the focusable sheet controls made so far in the focus chain in creation order, as if
  // every sheet had been made at once.
  void RestoreFocusOrder() const;

  SchemaRoot& root_;
  SiteLauncher siteLauncher_;
  // Mutable: making a waiting sheet's widgets when they are asked for changes nothing anyone
  // sees.
  mutable DeclaredControls declaredControls_;
  std::vector<const Control*> sheetsInCreationOrder_;
  QWidget* lastOwnFocusable_ = nullptr;  // the sheets' controls follow it in the focus chain
  QWidget* clientArea_ = nullptr;
  TabControl* resultTabs_ = nullptr;
  TabControl* inputTabs_ = nullptr;
  QPushButton* calculateButton_ = nullptr;
  QPushButton* printReportButton_ = nullptr;
  SiteLinkButton* siteLinkButton_ = nullptr;
  HelpWindow* agreementWindow_ = nullptr;
  HelpWindow* aboutWindow_ = nullptr;
  PlotWindowHandle* plotWindow_ = nullptr;
  QProgressBar* reportProgressBar_ = nullptr;
  std::vector<QAction*> menuItems_;
};

}  // namespace gascalc::app
