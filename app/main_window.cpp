#include "app/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <algorithm>
#include <functional>

#include "app/font_mapping.h"
#include "app/help_window.h"
#include "app/menu_bar_style.h"
#include "app/message_box_reporter.h"
#include "app/plot_window_loader.h"
#include "app/site_link_button.h"
#include "app/tab_control.h"
#include "app/window_frame.h"
#include "schema/menu_text.h"
#include "sheets/schema_root.h"

// The resources live in the app library; a static library's resources must be registered
// by name before first use (the macro works only outside a namespace).
static void RegisterResources() {
  Q_INIT_RESOURCE(resources);
}

namespace gascalc::app {
namespace {

constexpr Rect kInputTabsRect{5, 130, 590, 215};
constexpr Rect kCalculateButtonRect{6, 350, 165, 35};
constexpr Rect kPrintReportButtonRect{182, 349, 190, 35};
constexpr Rect kSiteLinkButtonRect{379, 348, 215, 35};
constexpr Rect kReportProgressBarRect{5, 390, 590, 15};
constexpr Rect kResultTabsRect{5, 413, 590, 280};
constexpr int kMenuImageSize = 16;

const QColor kWindowBackground(255, 255, 255);
const QColor kCalculateText(0, 0, 255);

QString Utf8(const char* text) {
  return QString::fromUtf8(text);
}

void SetTextColor(QWidget& widget, const QColor& color) {
  QPalette palette = widget.palette();
  palette.setColor(QPalette::Active, QPalette::ButtonText, color);
  palette.setColor(QPalette::Inactive, QPalette::ButtonText, color);
  widget.setPalette(palette);
}

// From a pixmap of a named format: an icon made from a file name looks its type up in the
// MIME database, and a picture of unnamed format is probed by every image plugin.
QIcon ResourceIcon(const char* path, const char* format) {
  const QPixmap picture(QString::fromLatin1(path), format);
  return picture.isNull() ? QIcon() : QIcon(picture);
}

// The menu's one image, shrunk from its 32x32 bitmap with smoothing.
QIcon MenuImage() {
  const QPixmap bitmap(QStringLiteral(":/BITMAP0"), "BMP");
  if (bitmap.isNull()) return QIcon();
  return QIcon(bitmap.scaled(kMenuImageSize, kMenuImageSize, Qt::IgnoreAspectRatio,
                             Qt::SmoothTransformation));
}

}  // namespace

MainWindow::MainWindow(SchemaRoot& root)
    : QMainWindow(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                               Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                               Qt::WindowCloseButtonHint),
      root_(root) {
  RegisterResources();
  setWindowTitle(Utf8(kMainWindowCaption));
  setWindowIcon(ResourceIcon(":/ICON0", "PNG"));
  setFont(WidgetFont(Font{}));
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, kWindowBackground);
  setPalette(palette);
  setAutoFillBackground(true);
  move(kMainWindowGeometry.left, kMainWindowGeometry.top);
  setFixedSize(InsideSize(kMainWindowGeometry, WindowBorder::Fixed));

  clientArea_ = new QWidget(this);
  clientArea_->setObjectName(QStringLiteral("ClientArea"));
  setCentralWidget(clientArea_);

  // The window's own controls in their creation order; each new one lies on top.
  resultTabs_ = new TabControl(
      {Utf8("   Расчет относительной погрешности"), Utf8("   Расчет предела погрешности")},
      QApplication::palette().color(QPalette::Button), clientArea_);
  resultTabs_->setObjectName(QStringLiteral("ResultTabs"));
  resultTabs_->setGeometry(ToQRect(kResultTabsRect));

  inputTabs_ = new TabControl({Utf8("Давление газа"), Utf8("Температура газа"), Utf8("Расход газа"),
                               Utf8("Характеристики измеряемой среды")},
                              kWindowBackground, clientArea_);
  inputTabs_->setObjectName(QStringLiteral("InputTabs"));
  inputTabs_->setGeometry(ToQRect(kInputTabsRect));

  calculateButton_ = new QPushButton(Utf8("Расчет"), clientArea_);
  calculateButton_->setObjectName(QStringLiteral("CalculateButton"));
  calculateButton_->setGeometry(ToQRect(kCalculateButtonRect));
  calculateButton_->setFont(WidgetFont(Font{kDefaultFontFamily, 12, true}));
  calculateButton_->setFlat(true);
  SetTextColor(*calculateButton_, kCalculateText);

  printReportButton_ = new QPushButton(Utf8("Печать отчета"), clientArea_);
  printReportButton_->setObjectName(QStringLiteral("PrintReportButton"));
  printReportButton_->setGeometry(ToQRect(kPrintReportButtonRect));
  printReportButton_->setFont(WidgetFont(Font{kDefaultFontFamily, 12, true}));
  printReportButton_->setEnabled(false);  // no report exists; the button has no action

  siteLinkButton_ = new SiteLinkButton(Utf8("Тевора"), clientArea_);
  siteLinkButton_->setObjectName(QStringLiteral("SiteLinkButton"));
  siteLinkButton_->setGeometry(ToQRect(kSiteLinkButtonRect));
  siteLinkButton_->setFont(WidgetFont(Font{kDefaultFontFamily, 8, true}));
  siteLinkButton_->setToolTip(Utf8("Нажав на кнопку вы попадете на наш сайт"));

  BuildMenu();

  FollowHelpSheet(root_.agreementWindow(), agreementWindow_, "AgreementWindow");
  FollowHelpSheet(root_.aboutWindow(), aboutWindow_, "AboutWindow");
  root_.onPlotChosen = [this] {
    if (PlotWindowHandle* plot = plotWindow()) plot->ShowWindow();
  };

  reportProgressBar_ = new QProgressBar(clientArea_);
  reportProgressBar_->setObjectName(QStringLiteral("ReportProgressBar"));
  reportProgressBar_->setGeometry(ToQRect(kReportProgressBarRect));
  reportProgressBar_->setOrientation(Qt::Horizontal);
  reportProgressBar_->setRange(0, 100);
  reportProgressBar_->setValue(0);  // nothing ever moves it
  reportProgressBar_->setTextVisible(false);
  QPalette barPalette = reportProgressBar_->palette();
  barPalette.setColor(QPalette::Base, kWindowBackground);
  barPalette.setColor(QPalette::Window, kWindowBackground);
  reportProgressBar_->setPalette(barPalette);

  RealizeSheets();
  Connect();
  root_.SetReporter(MessageBoxReporter(this));
}

MainWindow::~MainWindow() {
  // The root outlives the window: take back everything that points into it.
  root_.stacking().onRaised = nullptr;
  root_.onPlotChosen = nullptr;
  for (HelpWindowSheet* sheet : {&root_.agreementWindow(), &root_.aboutWindow()}) {
    sheet->onShow = nullptr;
    sheet->onHide = nullptr;
  }
  root_.SetReporter(MessageReporter{});
  inputTabs_->disconnect(this);
  resultTabs_->disconnect(this);
}

void MainWindow::BuildMenu() {
  QMenuBar* bar = menuBar();
  bar->setObjectName(QStringLiteral("MainMenu"));
  auto* style = new MenuBarStyle;
  style->setParent(bar);
  bar->setStyle(style);
  bar->setPalette(MenuPalette(bar->palette()));
  bar->setFont(WidgetFont(Font{kDefaultFontFamily, 8, true}));
  bar->setAutoFillBackground(true);

  menuItems_.clear();
  bool imageGiven = false;
  // Depth first, as the items are numbered: the first item with text gets the one image.
  std::function<void(const MenuItem&, QWidget*)> add = [&](const MenuItem& item, QWidget* into) {
    const QString text = QString::fromUtf8(item.text);
    QMenu* submenu = item.submenu.empty() ? nullptr : new QMenu(text, into);
    QAction* action = submenu != nullptr ? submenu->menuAction() : new QAction(text, into);
    into->addAction(action);
    const auto slot = static_cast<std::size_t>(item.index);
    if (menuItems_.size() <= slot) menuItems_.resize(slot + 1);
    menuItems_[slot] = action;
    if (!imageGiven && !item.text.empty()) {
      action->setIcon(MenuImage());
      imageGiven = true;
    }
    if (submenu == nullptr) {
      const int index = item.index;
      connect(action, &QAction::triggered, this, [this, index] { root_.ChooseMenuItem(index); });
      return;
    }
    // An item with a submenu only opens it. The popup is a window of its own: it takes
    // neither the bar's font nor its colours by itself.
    submenu->setFont(bar->font());
    submenu->setPalette(MenuPalette(submenu->palette()));
    for (const MenuItem& child : item.submenu) add(child, submenu);
  };
  for (const MenuItem& item : ParseMenuText(kMainMenuText)) add(item, bar);
}

HelpWindow& MainWindow::agreementWindow() {
  return HelpWindowFor(root_.agreementWindow(), agreementWindow_, "AgreementWindow");
}

HelpWindow& MainWindow::aboutWindow() {
  return HelpWindowFor(root_.aboutWindow(), aboutWindow_, "AboutWindow");
}

PlotWindowHandle* MainWindow::plotWindow() {
  if (plotWindow_ != nullptr) return plotWindow_;
  QString problem;
  plotWindow_ = LoadPlotWindow(root_, this, problem);
  if (plotWindow_ == nullptr) {
    QMessageBox::warning(this, windowTitle(),
                         QString::fromUtf8("Окно графика не загружено: %1").arg(problem));
  }
  return plotWindow_;
}

void MainWindow::FollowHelpSheet(HelpWindowSheet& sheet, HelpWindow*& window, const char* name) {
  // The window, with its long text, is made when the sheet first shows it.
  sheet.onShow = [this, &sheet, &window, name] { HelpWindowFor(sheet, window, name).ShowWindow(); };
  sheet.onHide = [&window] {
    if (window != nullptr) window->HideWindow();
  };
  if (sheet.visible()) HelpWindowFor(sheet, window, name).ShowWindow();
}

HelpWindow& MainWindow::HelpWindowFor(HelpWindowSheet& sheet, HelpWindow*& window,
                                      const char* name) {
  if (window == nullptr) {
    window = new HelpWindow(sheet, this);
    window->setObjectName(QString::fromLatin1(name));
  }
  return *window;
}

namespace {

bool Covers(const Rect& upper, const Rect& lower) {
  return upper.left <= lower.left && upper.top <= lower.top &&
         upper.left + upper.width >= lower.left + lower.width &&
         upper.top + upper.height >= lower.top + lower.height;
}

// Whether a box above the i-th one (bottom first) covers it whole.
bool CoveredFromAbove(const std::vector<Control*>& order, std::size_t i) {
  return std::any_of(order.begin() + static_cast<std::ptrdiff_t>(i) + 1, order.end(),
                     [&](const Control* upper) { return Covers(upper->rect, order[i]->rect); });
}

}  // namespace

void MainWindow::RealizeSheets() {
  for (QObject* child : clientArea_->children()) {
    auto* widget = qobject_cast<QWidget*>(child);
    if (widget != nullptr && widget->focusPolicy() != Qt::NoFocus) lastOwnFocusable_ = widget;
  }
  // Bottom first, so each sheet's box lies above the window's own controls and above the
  // boxes before it. A box that a box above it covers whole gets its controls when it is first
  // uncovered: until then nobody can see them, click them or reach them.
  const std::vector<Control*>& order = root_.stacking().order();
  for (std::size_t i = 0; i < order.size(); ++i) {
    if (CoveredFromAbove(order, i)) {
      declaredControls_.RealizeDeferred(*order[i], clientArea_);
    } else {
      declaredControls_.Realize(*order[i], clientArea_);
    }
    sheetsInCreationOrder_.push_back(order[i]);
  }
  root_.stacking().onRaised = [this](Control& box) {
    QWidget* widget = declaredControls_.ExistingWidgetOf(box);
    if (widget == nullptr) return;
    widget->raise();
    widget->show();
    RealizeUncoveredSheets();
  };
}

void MainWindow::RealizeUncoveredSheets() {
  const std::vector<Control*>& order = root_.stacking().order();
  bool made = false;
  for (std::size_t i = 0; i < order.size(); ++i) {
    if (!declaredControls_.IsDeferred(*order[i])) continue;
    if (!CoveredFromAbove(order, i)) made = declaredControls_.RealizeChildren(*order[i]) || made;
  }
  if (made) RestoreFocusOrder();
}

QWidget* MainWindow::WidgetOf(const Control& control) const {
  if (QWidget* widget = declaredControls_.ExistingWidgetOf(control)) return widget;
  QWidget* widget = declaredControls_.WidgetOf(control);
  if (widget != nullptr) RestoreFocusOrder();
  return widget;
}

void MainWindow::RealizeAllSheets() const {
  bool made = false;
  for (const Control* box : sheetsInCreationOrder_) {
    made = declaredControls_.RealizeChildren(*box) || made;
  }
  if (made) RestoreFocusOrder();
}

void MainWindow::RestoreFocusOrder() const {
  QWidget* previous = lastOwnFocusable_;
  const std::function<void(const Control&)> follow = [&](const Control& control) {
    QWidget* widget = declaredControls_.ExistingWidgetOf(control);
    if (widget == nullptr) return;
    if (widget->focusPolicy() != Qt::NoFocus) {
      if (previous != nullptr) QWidget::setTabOrder(previous, widget);
      previous = widget;
    }
    for (const auto& child : control.children) follow(*child);
  };
  for (const Control* box : sheetsInCreationOrder_) follow(*box);
}

bool MainWindow::focusNextPrevChild(bool next) {
  RealizeAllSheets();
  return QMainWindow::focusNextPrevChild(next);
}

void MainWindow::Connect() {
  connect(inputTabs_, &TabControl::userSelected, this,
          [this](int index) { root_.SelectInputTab(index); });
  connect(resultTabs_, &TabControl::userSelected, this,
          [this](int index) { root_.SelectResultTab(index); });
  connect(calculateButton_, &QPushButton::clicked, this, [this] { root_.Calculate(); });
  connect(siteLinkButton_, &QPushButton::clicked, this, [this] { siteLauncher_.Open(); });
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // The help windows get their close request (they hide), then dispatch goes off.
  root_.Close();
  QMainWindow::closeEvent(event);
}

}  // namespace gascalc::app
