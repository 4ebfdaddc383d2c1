#include "app/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSaveFile>
#include <QScreen>
#include <QScrollArea>
#include <QShowEvent>
#include <QStyle>
#include <QTabBar>
#include <QWindow>
#include <algorithm>
#include <functional>

#include "app/assessment_page.h"
#include "app/atomic_file.h"
#include "app/flat_button.h"
#include "app/font_mapping.h"
#include "app/help_window.h"
#include "app/menu_bar_style.h"
#include "app/message_box_reporter.h"
#include "app/plot_window_loader.h"
#include "app/site_link_button.h"
#include "app/tab_control.h"
#include "app/window_frame.h"
#include "inputs/input_file.h"
#include "inputs/input_keys.h"
#include "inputs/input_set.h"
#include "schema/menu_text.h"
#include "sheets/assessment_sheet.h"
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
// A message lists this many problems of a file, then how many more there are.
constexpr std::size_t kMaxProblemsListed = 30;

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
      root_(&root) {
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
  // While the client area scrolls, the control the keyboard moves to comes into view.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    if (clientScroll_ != nullptr && now != nullptr && clientArea_->isAncestorOf(now)) {
      clientScroll_->ensureWidgetVisible(now);
    }
  });

  // The window's own controls in their creation order; each new one lies on top.
  resultTabs_ = new TabControl({Utf8("   Расчет относительной погрешности"),
                                Utf8("   Расчет предела погрешности"), Utf8("   Заключение")},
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
  // The button and Ctrl+P calculate and show the report in the print preview.
  connect(printReportButton_, &QPushButton::clicked, this, &MainWindow::PrintReport);
  auto* printShortcut = new QAction(this);
  printShortcut->setShortcut(QKeySequence::Print);
  addAction(printShortcut);
  connect(printShortcut, &QAction::triggered, this, &MainWindow::PrintReport);
  AddKeyboardActions();

  siteLinkButton_ = new SiteLinkButton(Utf8("Тевора"), clientArea_);
  siteLinkButton_->setObjectName(QStringLiteral("SiteLinkButton"));
  siteLinkButton_->setGeometry(ToQRect(kSiteLinkButtonRect));
  siteLinkButton_->setFont(WidgetFont(Font{kDefaultFontFamily, 8, true}));
  siteLinkButton_->setToolTip(Utf8("Нажав на кнопку вы попадете на наш сайт"));

  BuildMenu();

  FollowHelpSheet(root_->agreementWindow(), agreementWindow_, "AgreementWindow");
  FollowHelpSheet(root_->aboutWindow(), aboutWindow_, "AboutWindow");
  FollowPlotChoice();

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
  Connect();
  root_->SetReporter(MessageBoxReporter(this));
  setAcceptDrops(true);
}

MainWindow::~MainWindow() {
  // The plot window follows the root, which may be one of the window's own members and die
  // before the window's children do: it goes first.
  if (plotWindow_ != nullptr) delete &plotWindow_->widget();
  plotWindow_ = nullptr;
  // Whoever's root it is, nothing of the window may point into it any more.
  ReleaseRoot();
  inputTabs_->disconnect(this);
  resultTabs_->disconnect(this);
}

void MainWindow::ReleaseRoot() {
  root_->stacking().onRaised = nullptr;
  root_->onPlotChosen = nullptr;
  for (HelpWindowSheet* sheet : {&root_->agreementWindow(), &root_->aboutWindow()}) {
    sheet->onShow = nullptr;
    sheet->onHide = nullptr;
  }
  root_->SetReporter(MessageReporter{});
  // The conclusion page lies in its sheet's box, which goes below.
  if (assessmentPage_ != nullptr) assessmentPage_->Unfollow();
  assessmentPage_ = nullptr;
  // The widgets showing the root's sheets and help texts go while the root still lives.
  delete agreementWindow_;
  agreementWindow_ = nullptr;
  delete aboutWindow_;
  aboutWindow_ = nullptr;
  for (const Control* box : sheetsInCreationOrder_)
    delete declaredControls_->ExistingWidgetOf(*box);
  sheetsInCreationOrder_.clear();
  declaredControls_ = std::make_unique<DeclaredControls>();
}

void MainWindow::AdoptRoot(std::unique_ptr<SchemaRoot> fresh) {
  MessageReporter reporter = root_->reporter();
  std::unique_ptr<SchemaRoot> previous = std::move(ownedRoot_);
  ReleaseRoot();
  root_->Close();
  ownedRoot_ = std::move(fresh);
  root_ = ownedRoot_.get();
  root_->SetReporter(std::move(reporter));
  FollowHelpSheet(root_->agreementWindow(), agreementWindow_, "AgreementWindow");
  FollowHelpSheet(root_->aboutWindow(), aboutWindow_, "AboutWindow");
  RealizeSheets();
  // The pages the user looked at stay on top; choosing a page changes no text.
  root_->SelectInputTab(inputTabs_->currentIndex());
  root_->SelectResultTab(resultTabs_->currentIndex());
  FollowPlotChoice();
  if (plotWindow_ != nullptr) plotWindow_->SetRoot(*root_);
  emit rootReplaced(*root_);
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
      connect(action, &QAction::triggered, this, [this, index] { root_->ChooseMenuItem(index); });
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
  connect(load, &QAction::triggered, this, &MainWindow::Load);
  QAction* save = menuItems_.at(kMenuSaveItem);
  save->setShortcut(QKeySequence::Save);
  connect(save, &QAction::triggered, this, &MainWindow::Save);
}

HelpWindow& MainWindow::agreementWindow() {
  return HelpWindowFor(root_->agreementWindow(), agreementWindow_, "AgreementWindow");
}

HelpWindow& MainWindow::aboutWindow() {
  return HelpWindowFor(root_->aboutWindow(), aboutWindow_, "AboutWindow");
}

void MainWindow::SetPlotExportChooser(
    std::function<QString(QWidget*, const QString& filter)> chooser) {
  plotExportChooser_ = std::move(chooser);
  if (plotWindow_ != nullptr) plotWindow_->SetExportChooser(plotExportChooser_);
}

void MainWindow::FollowPlotChoice() {
  root_->onPlotChosen = [this] {
    if (PlotWindowHandle* plot = plotWindow()) plot->ShowWindow();
  };
}

PlotWindowHandle* MainWindow::plotWindow() {
  if (plotWindow_ != nullptr) return plotWindow_;
  QString problem;
  plotWindow_ = LoadPlotWindow(*root_, this, problem);
  if (plotWindow_ == nullptr) {
    QMessageBox::warning(this, windowTitle(),
                         QString::fromUtf8("Окно графика не загружено: %1").arg(problem));
  } else if (plotExportChooser_) {
    plotWindow_->SetExportChooser(plotExportChooser_);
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
    // The about text ends with the keys of the window.
    if (&sheet == &root_->aboutWindow()) {
      window->textView().appendPlainText(QStringLiteral("\nКлавиши\n") +
                                         Utf8(kCalculateShortcutsTip));
    }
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
  const std::vector<Control*>& order = root_->stacking().order();
  for (std::size_t i = 0; i < order.size(); ++i) {
    if (CoveredFromAbove(order, i)) {
      declaredControls_->RealizeDeferred(*order[i], clientArea_);
    } else {
      declaredControls_->Realize(*order[i], clientArea_);
    }
    sheetsInCreationOrder_.push_back(order[i]);
  }
  // The conclusion page below the permitted error, in the box of its sheet.
  assessmentPage_ =
      new AssessmentPage(declaredControls_->ExistingWidgetOf(root_->assessment().box()));
  assessmentPage_->Follow(*root_);
  root_->stacking().onRaised = [this](Control& box) {
    QWidget* widget = declaredControls_->ExistingWidgetOf(box);
    if (widget == nullptr) return;
    widget->raise();
    widget->show();
    RealizeUncoveredSheets();
    KeepFocusOnShownControls();
  };
}

void MainWindow::RealizeUncoveredSheets() {
  const std::vector<Control*>& order = root_->stacking().order();
  bool made = false;
  for (std::size_t i = 0; i < order.size(); ++i) {
    if (!declaredControls_->IsDeferred(*order[i])) continue;
    if (!CoveredFromAbove(order, i)) made = declaredControls_->RealizeChildren(*order[i]) || made;
  }
  if (made) RestoreFocusOrder();
}

QWidget* MainWindow::WidgetOf(const Control& control) const {
  if (QWidget* widget = declaredControls_->ExistingWidgetOf(control)) return widget;
  QWidget* widget = declaredControls_->WidgetOf(control);
  if (widget != nullptr) RestoreFocusOrder();
  return widget;
}

void MainWindow::RealizeAllSheets() const {
  bool made = false;
  for (const Control* box : sheetsInCreationOrder_) {
    made = declaredControls_->RealizeChildren(*box) || made;
  }
  if (made) RestoreFocusOrder();
}

void MainWindow::RestoreFocusOrder() const {
  QWidget* previous = lastOwnFocusable_;
  const std::function<void(const Control&)> follow = [&](const Control& control) {
    QWidget* widget = declaredControls_->ExistingWidgetOf(control);
    if (widget == nullptr) return;
    if (widget->focusPolicy() != Qt::NoFocus) {
      if (previous != nullptr) QWidget::setTabOrder(previous, widget);
      previous = widget;
    }
    for (const auto& child : control.children) follow(*child);
  };
  for (const Control* box : sheetsInCreationOrder_) follow(*box);
}

bool MainWindow::ReachableByKeyboard(QWidget& widget) const {
  if ((widget.focusPolicy() & Qt::TabFocus) == 0 || !widget.isEnabled() || !widget.isVisible() ||
      !isAncestorOf(&widget)) {
    return false;
  }
  if (!clientArea_->isAncestorOf(&widget)) return true;
  // Seen where it stands: the topmost widget at its centre is it or one of its parts.
  QWidget* top = clientArea_->childAt(widget.mapTo(clientArea_, widget.rect().center()));
  return top == &widget || (top != nullptr && widget.isAncestorOf(top));
}

bool MainWindow::focusNextPrevChild(bool next) {
  // Only controls the user can see are visited, in their order on the sheets; the controls of
  // covered sheets are passed over (their widgets may not even exist yet).
  QWidget* start = QApplication::focusWidget();
  if (start == nullptr || !isAncestorOf(start)) return QMainWindow::focusNextPrevChild(next);
  QWidget* widget = start;
  do {
    widget = next ? widget->nextInFocusChain() : widget->previousInFocusChain();
    if (ReachableByKeyboard(*widget)) {
      widget->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
      return true;
    }
  } while (widget != start);
  return true;
}

void MainWindow::KeepFocusOnShownControls() {
  // A tab switch can cover the field that has the focus: typing must not reach it.
  QWidget* focused = QApplication::focusWidget();
  if (focused != nullptr && clientArea_->isAncestorOf(focused) && !ReachableByKeyboard(*focused)) {
    inputTabs_->tabBar()->setFocus(Qt::OtherFocusReason);
  }
}

void MainWindow::AddKeyboardActions() {
  const auto add = [this](QList<QKeySequence> keys, auto handler) {
    auto* action = new QAction(this);
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    addAction(action);
    connect(action, &QAction::triggered, this, handler);
  };
  add({QKeySequence(Qt::Key_F9), QKeySequence(Qt::CTRL | Qt::Key_Return),
       QKeySequence(Qt::CTRL | Qt::Key_Enter)},
      [this] { calculateButton_->click(); });
  const auto step = [this](int by) {
    const int count = inputTabs_->count();
    inputTabs_->SelectAsUser((inputTabs_->currentIndex() + by + count) % count);
  };
  add({QKeySequence(Qt::CTRL | Qt::Key_Tab), QKeySequence(Qt::CTRL | Qt::Key_PageDown)},
      [step] { step(1); });
  add({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab),
       QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), QKeySequence(Qt::CTRL | Qt::Key_PageUp)},
      [step] { step(-1); });
  for (int page = 0; page < resultTabs_->count(); ++page) {
    add({QKeySequence(Qt::ALT | (Qt::Key_1 + page))},
        [this, page] { resultTabs_->SelectAsUser(page); });
  }
}

void MainWindow::Connect() {
  connect(inputTabs_, &TabControl::userSelected, this,
          [this](int index) { root_->SelectInputTab(index); });
  connect(resultTabs_, &TabControl::userSelected, this,
          [this](int index) { root_->SelectResultTab(index); });
  connect(calculateButton_, &QPushButton::clicked, this, [this] { root_->Calculate(); });
  connect(siteLinkButton_, &QPushButton::clicked, this, [this] { siteLauncher_.Open(); });
}

void MainWindow::Load() {
  const QString path = fileChooser_.open ? fileChooser_.open(this) : QString();
  if (!path.isEmpty()) LoadInputSet(path);
}

void MainWindow::Save() {
  const QString path = fileChooser_.save ? fileChooser_.save(this, inputSetPath_) : QString();
  if (!path.isEmpty()) SaveInputSet(path);
}

bool MainWindow::LoadInputSet(const QString& path) {
  const QString title = QStringLiteral("Загрузить");
  const QString refused =
      QStringLiteral("Файл «%1» не загружен, ни одно поле не изменено:\n").arg(path);
  const InputRead read = ReadInputFile(QFile::encodeName(path).toStdString());
  if (!read.ok) {
    ShowFileMessage(title, refused + QString::fromStdString(read.problem));
    return false;
  }
  auto fresh = std::make_unique<SchemaRoot>();
  if (root_->running()) fresh->Start();
  ParsedInputSet set = ParseAndCheckInputSet(read.text, *fresh);
  if (set.problems.empty() && set.entries.empty()) {
    // Nothing but blanks and comments: not a saved input set (a cut copy, a wrong file).
    ShowFileMessage(title, refused + QStringLiteral("в файле нет ни одного значения"));
    return false;
  }
  if (!set.problems.empty()) {
    const std::string name = QFileInfo(path).fileName().toStdString();
    QString text = refused;
    std::size_t shown = 0;
    for (const InputProblem& problem : set.problems) {
      if (++shown > kMaxProblemsListed) {
        text += QStringLiteral("\n… и еще %1").arg(set.problems.size() - kMaxProblemsListed);
        break;
      }
      text += QStringLiteral("\n") + QString::fromStdString(FormatProblem(name, problem));
    }
    ShowFileMessage(title, text);
    return false;
  }
  // The fresh root is shown first, so that its widgets follow the typing as they would.
  AdoptRoot(std::move(fresh));
  ApplyInputSet(set.entries, *root_);
  SetInputSetPath(path);
  root_->Calculate();
  return true;
}

bool MainWindow::SaveInputSet(const QString& path) {
  const QString title = QStringLiteral("Сохранить");
  const WrittenInputSet written = WriteInputSet(
      *root_,
      QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")).toStdString());
  if (!written.incompleteKeys.empty()) {
    QString text =
        QStringLiteral("Исходные данные не сохранены: поля ниже не содержат полного числа.");
    for (const std::string& key : written.incompleteKeys) {
      const FieldKey* field = FindFieldKey(key);
      if (field == nullptr) continue;
      text += QStringLiteral("\n«%1» на странице «%2»: «%3»")
                  .arg(QString::fromUtf8(field->caption.data(),
                                         static_cast<qsizetype>(field->caption.size())),
                       QString::fromUtf8(PageCaption(field->page).data(),
                                         static_cast<qsizetype>(PageCaption(field->page).size())),
                       QString::fromStdString(Printable(field->field(*root_).text())));
    }
    ShowFileMessage(title, text);
    return false;
  }
  const QByteArray bytes = QByteArray::fromStdString(written.text);
  const QString reason = WriteFileAtomically(
      path, [&bytes](QSaveFile& file) { return file.write(bytes) == bytes.size(); });
  if (!reason.isEmpty()) {
    ShowFileMessage(title, QStringLiteral("Файл «%1» не сохранен:\n%2").arg(path, reason));
    return false;
  }
  SetInputSetPath(path);
  return true;
}

void MainWindow::SetInputSetPath(const QString& path) {
  // As desktop programs do: the file's name before the program's caption.
  inputSetPath_ = path;
  setWindowTitle(QFileInfo(path).fileName() + QStringLiteral(" — ") + Utf8(kMainWindowCaption));
}

void MainWindow::ShowFileMessage(const QString& title, const QString& text) {
  if (fileMessageSink_) {
    fileMessageSink_(title, text);
    return;
  }
  QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Ok, this);
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

namespace {

// The one local input set file a drag brings, or "".
QString DroppedInputSet(const QMimeData* data) {
  if (data == nullptr || !data->hasUrls() || data->urls().size() != 1) return QString();
  const QUrl& url = data->urls().front();
  if (!url.isLocalFile()) return QString();
  const QString path = url.toLocalFile();
  return QFileInfo(path).suffix().compare(QString::fromLatin1(kInputSetSuffix),
                                          Qt::CaseInsensitive) == 0
             ? path
             : QString();
}

}  // namespace

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
  if (!DroppedInputSet(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
  const QString path = DroppedInputSet(event->mimeData());
  if (path.isEmpty()) return;
  event->acceptProposedAction();
  // After the drop has finished: a message box inside the drop would hold the source's drag.
  QMetaObject::invokeMethod(
      this, [this, path] { LoadInputSet(path); }, Qt::QueuedConnection);
}

void MainWindow::PrintReport() {
  app::PrintReport(*root_, inputSetPath_, *reportProgressBar_, this, reportPreview_);
}

void MainWindow::FitInto(const QSize& room) {
  const QSize full = InsideSize(kMainWindowGeometry, WindowBorder::Fixed);
  if (clientScroll_ == nullptr) {
    if (full.width() <= room.width() && full.height() <= room.height()) {
      setFixedSize(full);
      return;
    }
    if (layout() != nullptr) layout()->activate();
    clientSize_ = clientArea_->size();
    takeCentralWidget();  // the client area, kept
    clientScroll_ = new QScrollArea;
    clientScroll_->setObjectName(QStringLiteral("ClientScroll"));
    clientScroll_->setFrameShape(QFrame::NoFrame);
    clientArea_->setFixedSize(clientSize_);
    clientScroll_->setWidget(clientArea_);
    setCentralWidget(clientScroll_);
  } else if (full.width() <= room.width() && full.height() <= room.height()) {
    clientScroll_->takeWidget();
    delete takeCentralWidget();
    clientScroll_ = nullptr;
    clientArea_->setMinimumSize(0, 0);
    clientArea_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    setCentralWidget(clientArea_);
    setFixedSize(full);
    return;
  }
  // A scroll bar takes room from the other side; one may bring the other.
  const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, clientScroll_);
  bool across = full.width() > room.width();
  const bool down = full.height() + (across ? bar : 0) > room.height();
  across = full.width() + (down ? bar : 0) > room.width();
  setFixedSize(std::min(full.width() + (down ? bar : 0), room.width()),
               std::min(full.height() + (across ? bar : 0), room.height()));
  // The control that has the focus stays in view.
  QWidget* focused = QApplication::focusWidget();
  if (focused != nullptr && clientArea_->isAncestorOf(focused)) {
    clientScroll_->ensureWidgetVisible(focused);
  }
}

void MainWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  const auto fitToScreen = [this] {
    const QScreen* shownOn = screen();
    if (shownOn == nullptr) return;
    const QRect free = shownOn->availableGeometry();
    // The frame is known once a window manager has framed the window; until then none.
    const QSize frame = frameGeometry().size() - size();
    FitInto(free.size() - frame);
    // A window cut to the screen's size is moved onto it; one that fits whole stays where it
    // was placed (its user can move it).
    if (clientScroll_ == nullptr) return;
    const QRect outer = frameGeometry();
    const QPoint inside(
        std::max(free.left(), std::min(outer.left(), free.right() + 1 - outer.width())),
        std::max(free.top(), std::min(outer.top(), free.bottom() + 1 - outer.height())));
    if (inside != outer.topLeft()) move(inside);
  };
  fitToScreen();
  if (!followsScreen_ && windowHandle() != nullptr) {
    followsScreen_ = true;
    connect(windowHandle(), &QWindow::screenChanged, this, fitToScreen);
  }
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // The help windows get their close request (they hide), then dispatch goes off.
  root_->Close();
  QMainWindow::closeEvent(event);
}

}  // namespace gascalc::app
