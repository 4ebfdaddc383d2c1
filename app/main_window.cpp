#include "app/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFont>
#include <QHelpEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QToolTip>
#include <algorithm>
#include <functional>

#include "app/assessment_page.h"
#include "app/compare_window.h"
#include "app/field_edit.h"
#include "app/flat_button.h"
#include "app/font_mapping.h"
#include "app/gas_page.h"
#include "app/help_window.h"
#include "app/input_set_files.h"
#include "app/input_watch.h"
#include "app/instrument_catalogue_dialog.h"
#include "app/instrument_data.h"
#include "app/keyboard_navigation.h"
#include "app/menu_bar_style.h"
#include "app/message_box_reporter.h"
#include "app/method_help.h"
#include "app/plot_window.h"
#include "app/screen_fit.h"
#include "app/shown_root.h"
#include "app/site_link_button.h"
#include "app/tab_control.h"
#include "app/text_window.h"
#include "app/warning_list.h"
#include "app/window_frame.h"
#include "app/window_growth.h"
#include "inputs/field_hints.h"
#include "inputs/input_keys.h"
#include "print/sweep_chart.h"
#include "print/utf8.h"
#include "report/report.h"
#include "schema/menu_text.h"
#include "sheets/assessment_sheet.h"
#include "sheets/error_limit_sheet.h"
#include "sheets/flow_sheet.h"
#include "sheets/gas_sheet.h"
#include "sheets/relative_error_sheet.h"
#include "sheets/result_rows.h"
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
constexpr std::size_t kMenuLoadItem = 1;
constexpr std::size_t kMenuSaveItem = 2;

const QColor kWindowBackground(255, 255, 255);
const QColor kCalculateText(0, 0, 255);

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

// The meter error's tooltip: its hint, and the design flow rule's note while it stands. Made
// as the tooltip is asked for, so that it always says what the page says.
class MeterErrorTip : public QObject {
 public:
  MeterErrorTip(FlowSheet& flow, QWidget& edit)
      : QObject(&edit), flow_(flow), hint_(QString::fromStdString(FieldHint("flow.meter_error"))) {
    edit.installEventFilter(this);
    Refresh(edit);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::ToolTip) {
      if (auto* edit = qobject_cast<QWidget*>(watched)) Refresh(*edit);
    }
    return false;
  }

 private:
  void Refresh(QWidget& edit) {
    const std::string& note = flow_.ruleNote().caption();
    edit.setToolTip(note.empty() ? hint_
                                 : QString::fromStdString(note) + QStringLiteral("\n") + hint_);
  }
  FlowSheet& flow_;
  QString hint_;
};

}  // namespace

MainWindow::MainWindow(SchemaRoot& shown)
    : QMainWindow(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                               Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                               Qt::WindowCloseButtonHint),
      shown_(new ShownRoot(shown, this)) {
  RegisterResources();
  setWindowTitle(Utf8(kMainWindowCaption));
  setWindowIcon(ResourceIcon(":/ICON0", "PNG"));
  setFont(WidgetFont(Font{}));
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, kWindowBackground);
  setPalette(palette);
  setAutoFillBackground(true);
  move(kMainWindowGeometry.left, kMainWindowGeometry.top);
  // The designed size, the smallest (screen_fit.h: where the screen is smaller, it scrolls).
  setMinimumSize(InsideSize(kMainWindowGeometry, WindowBorder::Fixed));
  resize(minimumSize());

  clientArea_ = new QWidget(this);
  clientArea_->setObjectName(QStringLiteral("ClientArea"));
  setCentralWidget(clientArea_);

  // The window's own controls in their creation order; each new one lies on top.
  resultTabs_ = new TabControl(
      {Utf8("   Расчет относительной погрешности"), Utf8("   Расчет предела погрешности"),
       Utf8("   Заключение"), Utf8("   Свойства газа")},
      QApplication::palette().color(QPalette::Button), clientArea_);
  resultTabs_->setObjectName(QStringLiteral("ResultTabs"));
  resultTabs_->setGeometry(ToQRect(kResultTabsRect));

  inputTabs_ = new TabControl({Utf8("Давление газа"), Utf8("Температура газа"), Utf8("Расход газа"),
                               Utf8("Характеристики измеряемой среды")},
                              kWindowBackground, clientArea_);
  inputTabs_->setObjectName(QStringLiteral("InputTabs"));
  inputTabs_->setGeometry(ToQRect(kInputTabsRect));

  calculateButton_ = new FlatButton(Utf8("Расчет"), clientArea_);
  calculateButton_->setObjectName(QStringLiteral("CalculateButton"));
  calculateButton_->setGeometry(ToQRect(kCalculateButtonRect));
  calculateButton_->setFont(WidgetFont(Font{kDefaultFontFamily, 12, true}));
  SetTextColor(*calculateButton_, kCalculateText);
  calculateButton_->setToolTip(Utf8(kCalculateShortcutsTip));

  printReportButton_ = new QPushButton(Utf8("Печать отчета"), clientArea_);
  printReportButton_->setObjectName(QStringLiteral("PrintReportButton"));
  printReportButton_->setGeometry(ToQRect(kPrintReportButtonRect));
  printReportButton_->setFont(WidgetFont(Font{kDefaultFontFamily, 12, true}));

  siteLinkButton_ = new SiteLinkButton(Utf8("Тевора"), clientArea_);
  siteLinkButton_->setObjectName(QStringLiteral("SiteLinkButton"));
  siteLinkButton_->setGeometry(ToQRect(kSiteLinkButtonRect));
  siteLinkButton_->setFont(WidgetFont(Font{kDefaultFontFamily, 8, true}));
  siteLinkButton_->setToolTip(Utf8("Нажав на кнопку вы попадете на наш сайт"));

  methodHelp_ = std::make_unique<MethodHelp>(this);
  keyboard_ = std::make_unique<KeyboardNavigation>(
      KeyboardNavigation::Window{*this, *clientArea_, *inputTabs_, *resultTabs_, *calculateButton_,
                                 [this] { PrintReport(); }});
  inputWatch_ = std::make_unique<InputWatch>([this] { FollowInputs(); });
  files_ = std::make_unique<InputSetFiles>(InputSetFiles::Window{
      *this, *shown_, *inputWatch_, dialogs_,
      [this](std::unique_ptr<SchemaRoot> fresh) { ReplaceRoot(std::move(fresh)); }});
  BuildMenu();

  reportProgressBar_ = new QProgressBar(clientArea_);
  reportProgressBar_->setObjectName(QStringLiteral("ReportProgressBar"));
  reportProgressBar_->setGeometry(ToQRect(kReportProgressBarRect));
  reportProgressBar_->setOrientation(Qt::Horizontal);
  reportProgressBar_->setRange(0, 100);
  reportProgressBar_->setValue(0);  // only the printed report's pages move it, and back
  reportProgressBar_->setTextVisible(false);
  QPalette barPalette = reportProgressBar_->palette();
  barPalette.setColor(QPalette::Base, kWindowBackground);
  barPalette.setColor(QPalette::Window, kWindowBackground);
  reportProgressBar_->setPalette(barPalette);

  RealizeSheets();
  FollowRoot();
  inputWatch_->Follow(root(), /*asSaved=*/true);
  FollowInputs();
  instrumentData_ = new InstrumentData(*this, *clientArea_, *shown_);
  screenFit_ = std::make_unique<ScreenFit>(
      *this, *clientArea_,
      std::make_unique<WindowGrowth>(*this, *clientArea_, *resultTabs_, *shown_));

  connect(inputTabs_, &TabControl::userSelected, this,
          [this](int index) { root().SelectInputTab(index); });
  connect(resultTabs_, &TabControl::userSelected, this,
          [this](int index) { root().SelectResultTab(index); });
  connect(calculateButton_, &QPushButton::clicked, this, [this] { root().Calculate(); });
  // The button and Ctrl+P calculate and show the report in the print preview.
  connect(printReportButton_, &QPushButton::clicked, this, &MainWindow::PrintReport);
  connect(siteLinkButton_, &QPushButton::clicked, this, [this] { siteLauncher_.Open(); });
  root().SetReporter(MessageBoxReporter(this));
  // A child: it follows the root's calculations.
  warningList_ = new WarningList(*this, *shown_, *inputWatch_, *inputTabs_);
}

MainWindow::~MainWindow() {
  inputWatch_->Unfollow();
  // The plot window follows the root, which may be one of the window's own members and die
  // before the window's children do: it goes first.
  delete plotWindow_;
  plotWindow_ = nullptr;
  // Whoever's root it is, nothing of the window may point into it any more.
  ReleaseRoot();
  inputTabs_->disconnect(this);
  resultTabs_->disconnect(this);
}

void MainWindow::ReleaseRoot() {
  root().calculated.Remove(this);
  root().stacking().onRaised = nullptr;
  root().onPlotChosen = nullptr;
  for (HelpWindowSheet* sheet : {&root().agreementWindow(), &root().aboutWindow()}) {
    sheet->onShow = nullptr;
    sheet->onHide = nullptr;
  }
  root().SetReporter(MessageReporter{});
  // The conclusion page lies in its sheet's box, which goes below.
  if (assessmentPage_ != nullptr) assessmentPage_->Unfollow();
  assessmentPage_ = nullptr;
  if (gasPage_ != nullptr) gasPage_->Unfollow();
  gasPage_ = nullptr;
  // The widgets showing the root's sheets and help texts go while the root still lives.
  delete agreementWindow_;
  agreementWindow_ = nullptr;
  delete aboutWindow_;
  aboutWindow_ = nullptr;
  for (const Control* box : root().stacking().order()) delete shown_->controls().WidgetOf(*box);
  shown_->ForgetControls();
}

void MainWindow::ReplaceRoot(std::unique_ptr<SchemaRoot> fresh) {
  MessageReporter reporter = root().reporter();
  std::unique_ptr<SchemaRoot> previous = std::move(ownedRoot_);
  ReleaseRoot();
  root().Close();
  ownedRoot_ = std::move(fresh);
  shown_->Replace(*ownedRoot_);
  root().SetReporter(std::move(reporter));
  RealizeSheets();
  FollowRoot();
  inputWatch_->Follow(root(), /*asSaved=*/false);
  FollowInputs();
  // The pages the user looked at stay on top; choosing a page changes no text.
  root().SelectInputTab(inputTabs_->currentIndex());
  root().SelectResultTab(resultTabs_->currentIndex());
  if (plotWindow_ != nullptr) plotWindow_->SetRoot(root());
  shown_->Announce();
}

void MainWindow::FollowInputs() {
  const ResultsAge age = inputWatch_->age();
  for (FieldEdit* edit : clientArea_->findChildren<FieldEdit*>()) {
    if (edit->model().readOnly()) edit->ShowAge(age);
  }
  if (assessmentPage_ != nullptr) assessmentPage_->view().ShowAge(age);
  if (warningList_ != nullptr) warningList_->ShowAge(age);
  if (gasPage_ != nullptr) gasPage_->ShowAge(age);
  files_->InputsChanged();
  if (plotWindow_ != nullptr) plotWindow_->ShowMainPagesOutOfDate(age != ResultsAge::Current);
  ShowWorkingAge();
}

void MainWindow::ShowWorking() {
  Report shown;
  ReadResultPages(root(), shown);
  const QList<FieldEdit*> edits = clientArea_->findChildren<FieldEdit*>();
  for (bool limit : {false, true}) {
    ResultRows& rows = limit ? root().errorLimit().rows() : root().relativeError().rows();
    const std::vector<ReportRow>& read = limit ? shown.limit : shown.relative;
    for (int row = 1; row <= kResultRowCount; ++row) {
      const QString working =
          QString::fromStdString(WorkingLine(read[static_cast<std::size_t>(row - 1)]));
      for (FieldEdit* edit : edits) {
        if (&edit->model() == &rows.field(row)) edit->ShowWorking(working);
      }
    }
  }
  if (workingWindow_ == nullptr) return;
  workingWindow_->SetText(QString::fromStdString(WorkingText(shown)));
  // The pages' titles in bold.
  const QString text = workingWindow_->textView().toPlainText();
  for (const std::string* title : {&shown.relativeTitle, &shown.limitTitle}) {
    const QString line = QString::fromStdString(*title) + QLatin1Char('\n');
    const qsizetype at = text.indexOf(line);
    if (at >= 0) workingWindow_->Emphasize(static_cast<int>(at), static_cast<int>(line.size() - 1));
  }
}

void MainWindow::ShowWorkingAge() {
  if (workingWindow_ == nullptr) return;
  switch (inputWatch_->age()) {
    case ResultsAge::NotCalculated:
      workingWindow_->SetText(QString());
      workingWindow_->SetNote(QString::fromUtf8(kWorkingNotCalculated));
      break;
    case ResultsAge::InputsChanged:
      workingWindow_->SetNote(QString::fromUtf8(kWorkingOutOfDate));
      break;
    case ResultsAge::Current:
      workingWindow_->SetNote(QString());
      break;
  }
}

TextWindow& MainWindow::workingWindow() {
  if (workingWindow_ == nullptr) {
    workingWindow_ = new TextWindow(QString::fromUtf8(kWorkingTitle), /*withFind=*/false, this);
    workingWindow_->setObjectName(QStringLiteral("WorkingWindow"));
    if (inputWatch_->age() != ResultsAge::NotCalculated) ShowWorking();
    ShowWorkingAge();
  }
  return *workingWindow_;
}

void MainWindow::ShowFailure() {
  // The message's own lines after the evaluator's two: the page, the row and the inputs read,
  // then the failures that followed.
  QStringList lines = QString::fromStdString(root().lastFailure()).split(QStringLiteral("\r\n"));
  const QString failure = lines.size() > 2 ? lines.mid(2).join(QLatin1Char('\n')) : QString();
  for (FieldEdit* edit : clientArea_->findChildren<FieldEdit*>()) {
    if (edit->model().readOnly()) edit->ShowFailure(failure);
  }
}

void MainWindow::FollowRoot() {
  root().calculated.Add(this, [this] {
    ShowFailure();
    ShowWorking();
  });
  FollowHelpSheet(root().agreementWindow(), agreementWindow_, "AgreementWindow");
  FollowHelpSheet(root().aboutWindow(), aboutWindow_, "AboutWindow");
  root().onPlotChosen = [this] { plotWindow().ShowWindow(); };
}

void MainWindow::RealizeSheets() {
  for (Control* box : root().stacking().order()) shown_->controls().Realize(*box, clientArea_);
  // Each input field says what it is, its unit and the values it takes.
  const QList<FieldEdit*> edits = clientArea_->findChildren<FieldEdit*>();
  for (const FieldKey& key : FieldKeys()) {
    const EditField& field = key.field(root());
    for (FieldEdit* edit : edits) {
      if (&edit->model() != &field) continue;
      if (key.key == "flow.meter_error") {
        new MeterErrorTip(root().flow(), *edit);
      } else {
        edit->setToolTip(QString::fromStdString(FieldHint(key.key)));
      }
    }
  }
  // The conclusion page below the permitted error, in the box of its sheet.
  assessmentPage_ = new AssessmentPage(shown_->controls().WidgetOf(root().assessment().box()));
  assessmentPage_->Follow(root());
  gasPage_ = new GasPage(shown_->controls().WidgetOf(root().gas().box()));
  gasPage_->Follow(root());
  root().stacking().onRaised = [this](Control& box) {
    QWidget* widget = shown_->controls().WidgetOf(box);
    if (widget == nullptr) return;
    widget->raise();
    widget->show();
    keyboard_->KeepFocusOnShownControls();
  };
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
      connect(action, &QAction::triggered, this, [this, index] { root().ChooseMenuItem(index); });
      return;
    }
    // An item with a submenu only opens it. The popup is a window of its own: it takes
    // neither the bar's font nor its colours by itself.
    submenu->setFont(bar->font());
    submenu->setPalette(MenuPalette(submenu->palette()));
    for (const MenuItem& child : item.submenu) add(child, submenu);
  };
  for (const MenuItem& item : ParseMenuText(kMainMenuText)) add(item, bar);

  // Loading and saving input sets, beside whatever the items are routed to.
  QAction* load = menuItems_.at(kMenuLoadItem);
  load->setShortcut(QKeySequence::Open);
  connect(load, &QAction::triggered, files_.get(), &InputSetFiles::Load);
  QAction* save = menuItems_.at(kMenuSaveItem);
  save->setShortcut(QKeySequence::Save);
  connect(save, &QAction::triggered, files_.get(), &InputSetFiles::Save);
  // "Сохранить как…" and "Последние файлы" follow "Сохранить" in its menu.
  auto* fileMenu = qobject_cast<QMenu*>(save->parent());
  if (fileMenu == nullptr) return;
  const QList<QAction*> actions = fileMenu->actions();
  const qsizetype at = actions.indexOf(save);
  QAction* after = at + 1 < actions.size() ? actions[at + 1] : nullptr;
  auto* saveAs = new QAction(Utf8("Сохранить как…"), fileMenu);
  saveAs->setObjectName(QStringLiteral("SaveAsAction"));
  saveAs->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
  connect(saveAs, &QAction::triggered, files_.get(), &InputSetFiles::SaveAs);
  fileMenu->insertAction(after, saveAs);
  auto* recent = new QMenu(Utf8("Последние файлы"), fileMenu);
  recent->setObjectName(QStringLiteral("RecentFilesMenu"));
  recent->setFont(fileMenu->font());
  recent->setPalette(fileMenu->palette());
  connect(recent, &QMenu::aboutToShow, this, [this, recent] { files_->FillRecentMenu(*recent); });
  fileMenu->insertMenu(after, recent);
  // The report as PDF without the print dialog, in the menu of the input set's files.
  saveReportPdfAction_ = new QAction(QStringLiteral("Сохранить отчет в PDF…"), fileMenu);
  saveReportPdfAction_->setObjectName(QStringLiteral("SaveReportPdf"));
  saveReportPdfAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P));
  fileMenu->insertAction(after, saveReportPdfAction_);
  connect(saveReportPdfAction_, &QAction::triggered, this, &MainWindow::SaveReportPdf);
  auto* compare = new QAction(QStringLiteral("Сравнение вариантов"), fileMenu);
  compare->setObjectName(QStringLiteral("CompareAction"));
  compare->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
  fileMenu->insertAction(after, compare);
  connect(compare, &QAction::triggered, this, [this] { compareWindow().ShowWindow(); });
  auto* catalogue = new QAction(QStringLiteral("Справочник приборов…"), fileMenu);
  catalogue->setObjectName(QStringLiteral("InstrumentCatalogueAction"));
  fileMenu->insertAction(after, catalogue);
  connect(catalogue, &QAction::triggered, this, [this] {
    catalogueDialog().show();
    catalogueDialog().raise();
    catalogueDialog().activateWindow();
  });
  // "Справка" last in the bar: the method and the working of the last calculation.
  auto* help = new QMenu(QStringLiteral("Справка"), bar);
  help->setObjectName(QStringLiteral("HelpMenu"));
  help->setFont(bar->font());
  help->setPalette(MenuPalette(help->palette()));
  bar->addMenu(help);
  auto* method = new QAction(QString::fromUtf8(kMethodHelpTitle), help);
  method->setObjectName(QStringLiteral("MethodHelpAction"));
  method->setShortcut(QKeySequence(Qt::Key_F1));
  // The main window's own key: F1 in any of its fields opens the entry of that field.
  method->setShortcutContext(Qt::WindowShortcut);
  addAction(method);
  help->addAction(method);
  connect(method, &QAction::triggered, this,
          [this] { methodHelp_->Show(GuideKeyOf(root(), QApplication::focusWidget())); });
  auto* working = new QAction(QString::fromUtf8(kWorkingTitle), help);
  working->setObjectName(QStringLiteral("WorkingAction"));
  help->addAction(working);
  connect(working, &QAction::triggered, this, [this] { workingWindow().ShowWindow(); });

  // "Новый" first, "Выход" last, as in desktop programs.
  auto* fresh = new QAction(QStringLiteral("Новый"), fileMenu);
  fresh->setObjectName(QStringLiteral("NewAction"));
  fresh->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
  connect(fresh, &QAction::triggered, files_.get(), &InputSetFiles::New);
  fileMenu->insertAction(load, fresh);
  fileMenu->addSeparator();
  auto* quit = new QAction(QStringLiteral("Выход"), fileMenu);
  quit->setObjectName(QStringLiteral("QuitAction"));
  quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
  connect(quit, &QAction::triggered, this, &QWidget::close);
  fileMenu->addAction(quit);
}

InstrumentCatalogueDialog& MainWindow::catalogueDialog() {
  if (catalogueDialog_ == nullptr) {
    catalogueDialog_ = new InstrumentCatalogueDialog(*instrumentData_, this);
  }
  return *catalogueDialog_;
}

CompareWindow& MainWindow::compareWindow() {
  if (compareWindow_ == nullptr) {
    compareWindow_ = new CompareWindow(*this, *shown_, *files_, dialogs_);
  }
  return *compareWindow_;
}

HelpWindow& MainWindow::agreementWindow() {
  return HelpWindowFor(root().agreementWindow(), agreementWindow_, "AgreementWindow");
}

HelpWindow& MainWindow::aboutWindow() {
  return HelpWindowFor(root().aboutWindow(), aboutWindow_, "AboutWindow");
}

PlotWindow& MainWindow::plotWindow() {
  if (plotWindow_ == nullptr) {
    plotWindow_ = new PlotWindow(root(), this);
    plotWindow_->ShowMainPagesOutOfDate(inputWatch_->age() != ResultsAge::Current);
    // Asked at each export, so that an answer set later is heard.
    plotWindow_->SetExportChooser([this](QWidget* owner, const QString& filter) {
      return dialogs_.plotExportFile(owner, filter);
    });
  }
  return *plotWindow_;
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
    // The about text starts with the version and ends with the keys of the window.
    if (&sheet == &root().aboutWindow()) {
      window->textView().setPlainText(Utf8("Версия " GASCALC_VERSION "\n\n") +
                                      window->textView().toPlainText());
      window->textView().appendPlainText(QStringLiteral("\nКлавиши\n") +
                                         Utf8(kCalculateShortcutsTip));
    }
  }
  return *window;
}

print::AddedPage MainWindow::PlotPage() const {
  if (plotWindow_ == nullptr || !plotWindow_->isVisible()) return {};
  // The chart as a document draws it (title, axes, legend, the limit lines), of the rows the
  // window shows, in the report's number forms.
  return print::SweepChartPage(plotWindow_->sweep(), plotWindow_->DocumentOptions(true));
}

QString MainWindow::ReportSource() const {
  QString source = files_->path();
  if (!source.isEmpty() && inputWatch_->modified()) {
    source += QStringLiteral(" (изменены после загрузки)");
  }
  return source;
}

void MainWindow::PrintReport() {
  app::PrintReport(root(), ReportSource(), *reportProgressBar_, this, dialogs_.reportPreview,
                   dialogs_.reportHeader, PlotPage());
}

bool MainWindow::SaveReportPdf() {
  return app::SaveReportPdf(
      root(), ReportSource(), this, dialogs_.reportHeader, dialogs_.reportPdfFile,
      [this](const QString& title, const QString& text) {
        if (dialogs_.fileMessage) {
          dialogs_.fileMessage(title, text);
        } else {
          QMessageBox::warning(this, title, text);
        }
      },
      PlotPage());
}

bool MainWindow::focusNextPrevChild(bool next) {
  return keyboard_->MoveFocus(next) || QMainWindow::focusNextPrevChild(next);
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (!files_->MayLeaveInputs()) {
    event->ignore();
    return;
  }
  // A clean end: the recovery copy goes. The help windows get their close request (they
  // hide), then dispatch goes off.
  files_->RemoveRecovery();
  root().Close();
  QMainWindow::closeEvent(event);
}

}  // namespace gascalc::app
