/*
 * Drives a MainWindow through random user actions and checks that its widgets still agree with the
 * models behind them. Step draws one weighted action from a seeded generator: a key, a paste, a
 * click, an input-method event, a wheel turn or help-window use, or popup handling while one is
 * open. It then flushes deferred deletions and events and records the action in a bounded log.
 * Check compares every field edit, the sheet stacking, the tab-to-sheet mapping, the report
 * controls and the help windows against the model and returns a message per mismatch. The
 * constructor swaps each dialog for a non-interactive stub that writes into the session's folder
 * and counts reports.
 */
#include "testing/gui_session.h"

#include <iterator>
#include <memory>

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QInputMethodEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>

#include "app/field_edit.h"
#include "app/help_window.h"
#include "app/main_window.h"
#include "app/sheet_group_box.h"
#include "app/site_link_button.h"
#include "app/tab_control.h"
#include "schema/controls.h"
#include "sheets/help_window_sheet.h"
#include "sheets/schema_root.h"
#include "values/conversions.h"
#include "values/edit_field.h"

namespace gascalc::app::testing {
namespace {

// Only the last 24 actions stay in recent_ for RecentActions.
constexpr std::size_t kRecentKept = 24;

// One entry of the key table: a Qt key code, its modifiers, the text the event carries, and a name
// for the action log.
struct Key {
  int key;
  Qt::KeyboardModifiers modifiers;
  const char* text;  // UTF-8 text the key types, "" for none
  const char* name;
};

// Short aliases so the key table stays one entry per line.
constexpr Qt::KeyboardModifiers kNone = Qt::NoModifier;
constexpr Qt::KeyboardModifiers kCtrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers kShift = Qt::ShiftModifier;

// What the user may press. Number keys come several times: they are what is typed most.
const Key kKeys[] = {
    {Qt::Key_0, kNone, "0", "0"},
    {Qt::Key_1, kNone, "1", "1"},
    {Qt::Key_2, kNone, "2", "2"},
    {Qt::Key_3, kNone, "3", "3"},
    {Qt::Key_4, kNone, "4", "4"},
    {Qt::Key_5, kNone, "5", "5"},
    {Qt::Key_6, kNone, "6", "6"},
    {Qt::Key_7, kNone, "7", "7"},
    {Qt::Key_8, kNone, "8", "8"},
    {Qt::Key_9, kNone, "9", "9"},
    {Qt::Key_0, kNone, "0", "0"},
    {Qt::Key_1, kNone, "1", "1"},
    {Qt::Key_5, kNone, "5", "5"},
    {Qt::Key_Period, kNone, ".", "."},
    {Qt::Key_Period, kNone, ".", "."},
    {Qt::Key_Comma, kNone, ",", ","},
    {Qt::Key_Minus, kNone, "-", "-"},
    {Qt::Key_Minus, kNone, "-", "-"},
    {Qt::Key_Plus, kShift, "+", "+"},
    {Qt::Key_E, kNone, "e", "e"},
    {Qt::Key_E, kNone, "e", "e"},
    {Qt::Key_E, kShift, "E", "E"},
    {Qt::Key_Space, kNone, " ", "Space"},
    {Qt::Key_A, kNone, "a", "a"},
    {Qt::Key_X, kNone, "x", "x"},
    {Qt::Key_Z, kShift, "Z", "Z"},
    {Qt::Key_N, kNone, "n", "n"},
    {Qt::Key_I, kNone, "i", "i"},
    {Qt::Key_unknown, kNone, "е", "Cyrillic e"},
    {Qt::Key_unknown, kNone, "Е", "Cyrillic E"},
    {Qt::Key_unknown, kNone, "ж", "Cyrillic zhe"},
    {Qt::Key_Backspace, kNone, "", "Backspace"},
    {Qt::Key_Backspace, kNone, "", "Backspace"},
    {Qt::Key_Delete, kNone, "", "Delete"},
    {Qt::Key_Delete, kNone, "", "Delete"},
    {Qt::Key_Home, kNone, "", "Home"},
    {Qt::Key_End, kNone, "", "End"},
    {Qt::Key_Left, kNone, "", "Left"},
    {Qt::Key_Right, kNone, "", "Right"},
    {Qt::Key_Left, kShift, "", "Shift+Left"},
    {Qt::Key_Right, kShift, "", "Shift+Right"},
    {Qt::Key_Home, kShift, "", "Shift+Home"},
    {Qt::Key_End, kShift, "", "Shift+End"},
    {Qt::Key_Left, kCtrl, "", "Ctrl+Left"},
    {Qt::Key_Backspace, kCtrl, "", "Ctrl+Backspace"},
    {Qt::Key_Delete, kCtrl, "", "Ctrl+Delete"},
    {Qt::Key_A, kCtrl, "", "Ctrl+A"},
    {Qt::Key_A, kCtrl, "", "Ctrl+A"},
    {Qt::Key_Z, kCtrl, "", "Ctrl+Z"},
    {Qt::Key_Z, kCtrl, "", "Ctrl+Z"},
    {Qt::Key_Z, kCtrl | kShift, "", "Ctrl+Shift+Z"},
    {Qt::Key_Y, kCtrl, "", "Ctrl+Y"},
    {Qt::Key_X, kCtrl, "", "Ctrl+X"},
    {Qt::Key_C, kCtrl, "", "Ctrl+C"},
    {Qt::Key_V, kCtrl, "", "Ctrl+V"},
    {Qt::Key_Insert, kShift, "", "Shift+Insert"},
    {Qt::Key_Tab, kNone, "", "Tab"},
    {Qt::Key_Tab, kNone, "", "Tab"},
    {Qt::Key_Backtab, kShift, "", "Shift+Tab"},
    {Qt::Key_Tab, kCtrl, "", "Ctrl+Tab"},
    {Qt::Key_PageDown, kCtrl, "", "Ctrl+PgDown"},
    {Qt::Key_Up, kNone, "", "Up"},
    {Qt::Key_Down, kNone, "", "Down"},
    {Qt::Key_Return, kNone, "\r", "Return"},
    {Qt::Key_Escape, kNone, "", "Escape"},
};

// Every non-ASCII literal here is UTF-8 source text and has to be decoded as such, not as Latin-1.
QString Utf8(const char* text) {
  return QString::fromUtf8(text);
}

// Names a widget by class, then by the title of the nearest enclosing SheetGroupBox if there is
// one, then by its geometry position, which is relative to its parent.
std::string Describe(const QWidget& widget) {
  std::string where = widget.metaObject()->className();
  for (const QWidget* up = &widget; up != nullptr; up = up->parentWidget()) {
    // The walk starts at the widget itself, so a SheetGroupBox reports its own title.
    if (auto* box = qobject_cast<const SheetGroupBox*>(up)) {
      where += " in \"" + box->title().toStdString() + "\"";
      break;
    }
  }
  const QRect rect = widget.geometry();
  return where + " at " + std::to_string(rect.x()) + "," + std::to_string(rect.y());
}

// Keeps long texts readable in messages: a 400-character string of nines shows its first 40
// characters, then "...", then "(400 characters)".
std::string Quoted(const QString& text) {
  constexpr int kShown = 40;
  if (text.size() <= kShown) return "\"" + text.toStdString() + "\"";
  return "\"" + text.left(kShown).toStdString() + "...\" (" + std::to_string(text.size()) +
         " characters)";
}

// Where the input sheets and the result sheets lie, and the sheet each tab brings on top.
const QRect kInputStackRect(10, 159, 575, 180);
const QRect kResultStackRect(12, 447, 575, 232);
// Ordered by tab index. Check looks up the sheet it expects on top with the tab widget's
// currentIndex.
const char* const kInputSheets[] = {"давление", "температура", "расход", "Рабочие параметра газа"};
const char* const kResultSheets[] = {"Относительная погрешность", "Предел погрешности",
                                     "Заключение", "Свойства газа"};
// Every result tab has to have a sheet title, or Check would index past this array.
static_assert(std::size(kResultSheets) == kResultTabCount, "a result tab without its sheet");

// Every declared control whose widget follows a model (a caption, a choice) shows it.
void CheckFollowers(const Control& control, const MainWindow& window,
                    std::vector<std::string>& broken) {
  // The check walks the declared control tree recursively, so every nested control needs a widget.
  QWidget* widget = window.WidgetOf(control);
  if (widget == nullptr) {
    broken.push_back("a declared control \"" + control.text + "\" has no widget");
    return;
  }
  // A label with a model must show that model's caption exactly.
  if (control.kind == ControlKind::Label && control.label != nullptr) {
    auto* label = qobject_cast<QLabel*>(widget);
    const QString caption = QString::fromStdString(control.label->caption());
    if (label == nullptr || label->text() != caption) {
      broken.push_back(Describe(*widget) + " does not show its caption " + Quoted(caption));
    }
  }
  if (control.kind == ControlKind::ComboBox && control.choice != nullptr) {
    auto* combo = qobject_cast<QComboBox*>(widget);
    if (combo == nullptr || combo->currentIndex() != control.choice->selected()) {
      broken.push_back(Describe(*widget) + " shows item " +
                       std::to_string(combo != nullptr ? combo->currentIndex() : -2) +
                       ", its choice holds " + std::to_string(control.choice->selected()));
    }
  }
  if (control.kind == ControlKind::RadioButton && control.choice != nullptr) {
    auto* radio = qobject_cast<QRadioButton*>(widget);
    // A radio button is checked exactly when its choice's selected value equals the button's own
    // option.
    const bool selected = control.choice->selected() == control.option;
    if (radio == nullptr || radio->isChecked() != selected) {
      broken.push_back(
          Describe(*widget) + " \"" + control.text + "\" is " +
          (selected ? "not checked, its option is chosen" : "checked, its option is not chosen"));
    }
  }
  // Children are checked depth-first under the same window.
  for (const auto& child : control.children) CheckFollowers(*child, window, broken);
}

// The caption of the topmost sheet box lying at `rect` of the client area.
QString TopSheetAt(const QWidget& area, const QRect& rect) {
  // Later children are painted above earlier ones, so the last box matching the rectangle is the
  // topmost. If none matches, the caption stays empty.
  QString caption;
  for (QObject* child : area.children()) {
    auto* box = qobject_cast<SheetGroupBox*>(child);
    if (box != nullptr && box->geometry() == rect) caption = box->title();
  }
  return caption;
}

}  // namespace

// Edge-case clipboard texts: overflowing and underflowing exponents, bare signs and dots,
// separators, whitespace, hex, nan and inf, non-ASCII look-alike letters and digits, an emoji, and
// very long runs.
std::vector<QString> GuiSession::PasteTexts(PasteLength length) {
  std::vector<QString> texts = {
      "1e400",   "-1e400",    "1e-400",    "-0",      "-",        "+",       "e",       "1e",
      "1e-",     ".",         "-.",        "0.5",     "1,5",      "12.5",    "1 e 5",   "  7",
      "7  ",     "\t3",       "1e99999",   "0x1F",    "nan",      "inf",     "-inf",    "1.2.3",
      "--1",     "+-1",       "abc",       "",        " ",        "1\n2",    "\r\n",    "5\t",
      "1E+3",    "+.5e-2",    "007",       "3.",      "1e+",      "e5",      "..",      "-e",
      Utf8("Е"), Utf8("1е5"), Utf8("١٢٣"), Utf8("😀"), Utf8("1😀"), Utf8("é"), Utf8("２")};
  texts.push_back(QString(400, QChar('9')));
  texts.push_back("1e" + QString(300, QChar('9')));
  texts.push_back(QString(1000, QChar('-')));
  // Ordinary sessions stop here. The other length adds inputs of tens of thousands of characters.
  if (length == PasteLength::Ordinary) return texts;
  texts.push_back(QString(20000, QChar('1')));
  texts.push_back("1." + QString(30000, QChar('0')) + "1");
  texts.push_back(QString(40000, QChar('7')));  // longer than a line edit holds
  texts.push_back("0." + QString(5000, QChar('0')) + "1e5000");
  texts.push_back("1e" + QString(3000, QChar('9')));
  return texts;
}

// random_ is seeded with seed, so the same seed replays the same action sequence as long as the
// window behaves the same.
GuiSession::GuiSession(SchemaRoot& root, MainWindow& window, std::uint32_t seed,
                       PasteLength pasteLength)
    : window_(window), random_(seed), pasteTexts_(PasteTexts(pasteLength)) {
  // A loaded input set brings a fresh root, which keeps this reporter.
  root.SetReporter([this](const std::string&, const std::string&) { ++reports_; });
  // A single input-set file in the session folder backs both the open and save dialogs.
  const QString inputSet = files_.filePath(QStringLiteral("session.gascalc"));
  WindowDialogs& dialogs = window_.dialogs();
  // The open stub returns the path only after a save has created the file, and an empty string
  // before that. The save stub always returns the path.
  dialogs.inputSetFile = {
      [inputSet](QWidget*) { return QFile::exists(inputSet) ? inputSet : QString(); },
      [inputSet](QWidget*, const QString&) { return inputSet; }};
  // File error messages are counted, not shown, so no modal box blocks the session.
  dialogs.fileMessage = [this](const QString&, const QString&) { ++reports_; };
  // Unsaved inputs are let go; a session never offers a recovery copy.
  dialogs.askToSave = [](QWidget*) { return QMessageBox::Discard; };
  dialogs.askToRecover = [](QWidget*, const LeftRecoveryCopy&) { return false; };
  // The plot window's exports go to the session's folder too.
  dialogs.plotExportFile = [this](QWidget*, const QString&) {
    return files_.filePath(QStringLiteral("plot-export"));
  };
  // The report header dialog is accepted as it stands.
  dialogs.reportHeader = [](ReportHeader&, QWidget*) { return true; };
  dialogs.reportPdfFile = [this](QWidget*, const QString&) {
    return files_.filePath(QStringLiteral("report-saved.pdf"));
  };
  // The preview prints straight to a PDF file instead of opening a window, and each print is
  // counted.
  dialogs.reportPreview = [this](QPrinter& printer, const std::function<void(QPrinter*)>& paint,
                                 QWidget*) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(files_.filePath(QStringLiteral("report.pdf")));
    paint(&printer);
    ++reportsPrinted_;
  };
  // Link openings are counted and reported as successful, without opening a browser.
  window_.siteLauncher().SetOpener([this](const QUrl&) {
    ++siteOpenings_;
    return true;
  });
}

// Each call performs one action, lets Qt process its effects, and returns the action's
// description.
std::string GuiSession::Step() {
  ++steps_;
  std::string action;
  // While a popup is open, Chance(75) decides whether this step works on the popup instead of
  // drawing a weighted action.
  if (QWidget* popup = QApplication::activePopupWidget(); popup != nullptr && Chance(75)) {
    action = UsePopup(*popup);
  } else {
    using Act = std::string (GuiSession::*)();
    struct Weighted {
      int weight;
      Act act;
    };
    static const Weighted kActions[] = {
        {36, &GuiSession::TypeKey},     {8, &GuiSession::Paste},
        {15, &GuiSession::ClickField},  {3, &GuiSession::DoubleClickField},
        {3, &GuiSession::ContextMenu},  {2, &GuiSession::InputMethod},
        {7, &GuiSession::ClickTab},     {8, &GuiSession::ClickButton},
        {5, &GuiSession::ClickCombo},   {3, &GuiSession::ClickRadio},
        {4, &GuiSession::ClickMenuBar}, {2, &GuiSession::Wheel},
        {1, &GuiSession::MoveMouse},    {3, &GuiSession::UseHelpWindow}};
    // The weights add up to 100.
    int total = 0;
    for (const Weighted& each : kActions) total += each.weight;
    // For example, a pick of 50: it is not below 36, leaving 14; not below 8, leaving 6; below 15,
    // so ClickField runs.
    int pick = Below(total);
    for (const Weighted& each : kActions) {
      if (pick < each.weight) {
        action = (this->*each.act)();
        break;
      }
      pick -= each.weight;
    }
  }
  // Objects whose deletion was posted go now, as they would in the running loop.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // Queued signals and timers run before the action is logged and before any Check.
  QCoreApplication::processEvents();
  recent_.push_back(std::to_string(steps_) + ": " + action);
  // Dropping the oldest entry keeps the log at 24 lines at most.
  if (recent_.size() > kRecentKept) recent_.pop_front();
  return action;
}

// One line per kept action, oldest first, each prefixed with its step number.
std::string GuiSession::RecentActions() const {
  std::string lines;
  for (const std::string& line : recent_) lines += line + "\n";
  return lines;
}

// Returns one message per mismatch; an empty result means every check held.
std::vector<std::string> GuiSession::Check() const {
  std::vector<std::string> broken;
  for (FieldEdit* edit : window_.clientArea().findChildren<FieldEdit*>()) {
    const EditField& model = edit->model();
    // The model's text is UTF-8, so it is decoded the same way as the test's literals before the
    // comparison.
    const QString shown = Utf8(model.text().c_str());
    if (edit->text() != shown) {
      broken.push_back(Describe(*edit) + " shows " + Quoted(edit->text()) + ", its model holds " +
                       Quoted(shown));
    }
    if (edit->isReadOnly() != model.readOnly()) {
      broken.push_back(Describe(*edit) + " lost its read-only state");
    }
    // A numeric field may hold a half-typed entry, but never text that could not grow into a
    // number. The test is done on lowercased ASCII.
    if (model.mode() == FieldMode::Numeric) {
      const std::string lowered = LowerAscii(model.text());
      if (!IsCompleteNumber(lowered) && !IsNumberPrefix(lowered)) {
        broken.push_back(Describe(*edit) + " holds " + Quoted(shown) +
                         ", neither a number nor the start of one");
      }
    }
  }
  // The sheet boxes lie in the root's stacking order, and each tab's sheet is on top.
  std::vector<const QWidget*> boxes;
  // The widgets follow the root's stacking order, and the same loop checks each sheet's followers.
  for (const Control* box : window_.root().stacking().order()) {
    boxes.push_back(window_.WidgetOf(*box));
    CheckFollowers(*box, window_, broken);
  }
  std::vector<const QWidget*> shown;
  // children() is in stacking order, bottom first, so comparing the vectors compares order as well
  // as membership.
  for (QObject* child : window_.clientArea().children()) {
    if (qobject_cast<SheetGroupBox*>(child) != nullptr)
      shown.push_back(qobject_cast<QWidget*>(child));
  }
  if (shown != boxes) broken.push_back("the sheet boxes are not stacked in the root's order");
  const QWidget& area = window_.clientArea();
  const QString inputTop = TopSheetAt(area, kInputStackRect);
  // The sheet each tab should bring on top is looked up by the tab's index.
  const QString inputSheet = Utf8(kInputSheets[window_.inputTabs().currentIndex()]);
  if (inputTop != inputSheet) {
    broken.push_back("input tab " + inputSheet.toStdString() + " is selected, the sheet " +
                     inputTop.toStdString() + " is on top");
  }
  const QString resultTop = TopSheetAt(area, kResultStackRect);
  const QString resultSheet = Utf8(kResultSheets[window_.resultTabs().currentIndex()]);
  if (resultTop != resultSheet) {
    broken.push_back("result tab " + resultSheet.toStdString() + " is selected, the sheet " +
                     resultTop.toStdString() + " is on top");
  }
  // Between steps the print button has to stay enabled and the progress bar at rest with its text
  // hidden.
  if (!window_.printReportButton().isEnabled()) broken.push_back("the print button is disabled");
  const QProgressBar& bar = window_.reportProgressBar();
  if (bar.value() != bar.minimum() || bar.isTextVisible()) {
    broken.push_back("the progress bar moved to " + std::to_string(bar.value()));
  }
  // Every dialog is stubbed, so any modal window still open at a check is reported.
  if (QWidget* modal = QApplication::activeModalWidget()) {
    broken.push_back("a modal window \"" + modal->windowTitle().toStdString() + "\" is open");
  }
  if (!window_.isVisible()) broken.push_back("the main window is gone");
  // Each help window's visibility has to match the visible flag of its sheet in the root.
  const std::pair<const HelpWindow*, const HelpWindowSheet*> helps[] = {
      {&window_.aboutWindow(), &window_.root().aboutWindow()},
      {&window_.agreementWindow(), &window_.root().agreementWindow()}};
  for (const auto& [help, sheet] : helps) {
    if (help->isVisible() != sheet->visible()) {
      broken.push_back("the help window \"" + help->windowTitle().toStdString() + "\" is " +
                       (help->isVisible() ? "shown" : "hidden") + ", its sheet says " +
                       (sheet->visible() ? "shown" : "hidden"));
    }
  }
  return broken;
}

// Keys go to whichever window has focus, which may be a help window or a popup, and otherwise to
// the main window.
QWindow* GuiSession::KeyWindow() const {
  if (QWindow* focus = QGuiApplication::focusWindow()) return focus;
  return window_.windowHandle();
}

void GuiSession::KeyTo(QWindow* window, int key, Qt::KeyboardModifiers modifiers,
                       const QString& text) {
  if (window == nullptr) return;
  // A Click sends both the press and the release.
  QTest::sendKeyEvent(QTest::Click, window, static_cast<Qt::Key>(key), text, modifiers);
}

// The width and height are clamped to at least 3 so the argument to Below stays positive. For a
// 45-pixel width, x is 1 plus Below(43), which keeps off the border pixel.
QPoint GuiSession::AnyPointIn(const QWidget& widget) {
  const int width = std::max(widget.width(), 3);
  const int height = std::max(widget.height(), 3);
  return QPoint(1 + Below(width - 2), 1 + Below(height - 2));
}

void GuiSession::ClickAt(QWidget& target, QPoint local, bool twice, Qt::MouseButton button) {
  QWidget* top = target.window();
  QWindow* handle = top->windowHandle();
  // Hidden windows, and windows without a native handle, take no click.
  if (handle == nullptr || !top->isVisible()) return;
  // The window is activated first unless a popup is open, so the popup is left in place for the
  // click.
  if (QApplication::activePopupWidget() == nullptr && !top->isActiveWindow()) {
    top->activateWindow();
    QCoreApplication::processEvents();
  }
  QPoint at = target.mapTo(top, local);
  if (at.isNull()) at = QPoint(1, 1);  // a null point means "the middle" to QTest
  if (twice) {
    QTest::mouseDClick(handle, button, Qt::NoModifier, at);
  } else {
    // Chance(10) sends a shift-click, which extends a selection in a line edit.
    const Qt::KeyboardModifiers modifiers = Chance(10) ? kShift : kNone;
    QTest::mouseClick(handle, button, modifiers, at);
  }
}

std::string GuiSession::TypeKey() {
  // An index into kKeys, so keys listed twice come up twice as often.
  const Key& key = kKeys[Below(static_cast<int>(std::size(kKeys)))];
  KeyTo(KeyWindow(), key.key, key.modifiers, Utf8(key.text));
  return std::string("key ") + key.name;
}

std::string GuiSession::Paste() {
  const QString& text =
      pasteTexts_[static_cast<std::size_t>(Below(static_cast<int>(pasteTexts_.size())))];
  // The clipboard is set before any click, so a paste from a context menu inside the click also
  // sees this text.
  QGuiApplication::clipboard()->setText(text);
  std::string where;
  if (Chance(50)) {
    const QList<FieldEdit*> fields = window_.clientArea().findChildren<FieldEdit*>();
    // The field list is indexed without an empty check, so the client area must contain at least
    // one FieldEdit.
    FieldEdit* field = fields[Below(static_cast<int>(fields.size()))];
    ClickAt(*field, AnyPointIn(*field));
    where = " after a click on " + Describe(*field);
    // Ctrl+A before the paste makes it replace the whole text instead of inserting at the click
    // point.
    if (Chance(50)) KeyTo(KeyWindow(), Qt::Key_A, kCtrl, QString());
  }
  KeyTo(KeyWindow(), Qt::Key_V, kCtrl, QString());
  return "paste " + Quoted(text) + where;
}

// A uniformly chosen FieldEdit anywhere in the client area, which must contain at least one.
FieldEdit& GuiSession::AnyField() {
  const QList<FieldEdit*> fields = window_.clientArea().findChildren<FieldEdit*>();
  return *fields[Below(static_cast<int>(fields.size()))];
}

std::string GuiSession::ClickField() {
  FieldEdit& field = AnyField();
  ClickAt(field, AnyPointIn(field));
  return "click on " + Describe(field);
}

std::string GuiSession::DoubleClickField() {
  FieldEdit& field = AnyField();
  ClickAt(field, AnyPointIn(field), true);
  return "double click on " + Describe(field);
}

// The context menu runs its own event loop inside the right click: a queued call, retried
// until the menu is up, picks an item or dismisses the menu (and any submenu) from inside it.
struct GuiSession::ContextMenuPlan {
  // The plan is shared between ContextMenu and the queued handler, so it outlives whichever of
  // them finishes first.
  GuiSession* session;
  // Set once the right click has returned, after the menu's own event loop has ended.
  bool clickDone = false;
  bool menuSeen = false;
  int rounds = 0;
  std::string chosen = "no menu";
};

void GuiSession::HandleContextMenu(std::shared_ptr<ContextMenuPlan> plan) {
  // After the click returns, the retries stop.
  if (plan->clickDone) return;
  constexpr int kRoundsBeforeGivingUp = 200;
  QWidget* popup = QApplication::activePopupWidget();
  if (popup == nullptr) {
    // No popup: if the menu has already been seen it has closed, so the retries end. Otherwise the
    // handler waits up to 200 rounds for it to appear.
    if (plan->menuSeen || ++plan->rounds > kRoundsBeforeGivingUp) return;
  } else {
    const bool first = !plan->menuSeen;
    plan->menuSeen = true;
    auto* menu = qobject_cast<QMenu*>(popup);
    std::vector<QAction*> items;
    if (menu != nullptr) {
      for (QAction* action : menu->actions()) {
        if (action->isEnabled() && !action->isSeparator() && action->isVisible()) {
          items.push_back(action);
        }
      }
    }
    GuiSession& session = *plan->session;
    // After the first round, any popup still open, such as a submenu, is dismissed. A menu with no
    // usable item, or Chance(20), dismisses it in the first round.
    if (!first || items.empty() || session.Chance(20)) {
      KeyTo(popup->windowHandle(), Qt::Key_Escape, kNone, QString());
      if (first) plan->chosen = "dismissed";
    } else {
      QAction* item =
          items[static_cast<std::size_t>(session.Below(static_cast<int>(items.size())))];
      plan->chosen = "\"" + item->text().toStdString() + "\"";
      // The click goes to the centre of the chosen item's rectangle inside the menu.
      session.ClickAt(*menu, menu->actionGeometry(item).center());
    }
  }
  // Each round queues the next one, and the lambda keeps the shared plan alive.
  QTimer::singleShot(0, [plan] { HandleContextMenu(plan); });
}

std::string GuiSession::ContextMenu() {
  QWidget* target = nullptr;
  // The help text view is only targeted while the about window is visible; otherwise a field is
  // used.
  if (Chance(85) || !window_.aboutWindow().isVisible()) {
    target = &AnyField();
  } else {
    target = window_.aboutWindow().textView().viewport();
  }
  auto plan = std::make_shared<ContextMenuPlan>();
  plan->session = this;
  // Queued before the click, so it runs from inside the event loop that the context menu starts.
  QTimer::singleShot(0, [plan] { HandleContextMenu(plan); });
  ClickAt(*target, AnyPointIn(*target), false, Qt::RightButton);
  // The click only returns after the menu has closed. chosen holds whatever the handler recorded,
  // or "no menu".
  plan->clickDone = true;
  return "right click on " + Describe(*target) + ", menu item " + plan->chosen;
}

std::string GuiSession::InputMethod() {
  // The platform's input method talks only to a focus widget that takes its input: never to a
  // read-only field or text view.
  QWidget* focus = QApplication::focusWidget();
  if (focus == nullptr || !focus->testAttribute(Qt::WA_InputMethodEnabled) ||
      !focus->inputMethodQuery(Qt::ImEnabled).toBool()) {
    return "input method with no widget taking it";
  }
  const QString& commit =
      pasteTexts_[static_cast<std::size_t>(Below(static_cast<int>(pasteTexts_.size())))];
  // The pre-edit is empty half of the time, and otherwise a single digit or a Cyrillic letter.
  const QString preedit = Chance(50) ? QString() : Utf8(Chance(50) ? "1" : "е");
  QList<QInputMethodEvent::Attribute> attributes;
  if (!preedit.isEmpty()) {
    // The cursor attribute puts the pre-edit cursor after its last character.
    attributes.append(
        QInputMethodEvent::Attribute(QInputMethodEvent::Cursor, preedit.size(), 1, QVariant()));
  }
  QInputMethodEvent event(preedit, attributes);
  // From 0 with length 0, the commit is a plain insertion. From -1 with length 1, it replaces the
  // character just before the cursor.
  const int replaceFrom = Chance(70) ? 0 : -1;
  const int replaceLength = replaceFrom == 0 ? 0 : 1;
  // The commit is capped at 64 characters, which also caps the very long paste texts.
  event.setCommitString(commit.left(64), replaceFrom, replaceLength);
  QCoreApplication::sendEvent(focus, &event);
  return "input method commits " + Quoted(commit.left(64)) + " with preedit " + Quoted(preedit) +
         " in " + Describe(*focus);
}

std::string GuiSession::MoveMouse() {
  QWidget& area = window_.clientArea();
  QPoint at = area.mapTo(&window_, AnyPointIn(area));
  // A null point would be taken as the middle of the window, so it is moved to 1,1.
  if (at.isNull()) at = QPoint(1, 1);
  QTest::mouseMove(window_.windowHandle(), at);
  return "mouse to " + std::to_string(at.x()) + "," + std::to_string(at.y());
}

std::string GuiSession::ClickTab() {
  TabControl& tabs = Chance(60) ? window_.inputTabs() : window_.resultTabs();
  QTabBar* bar = tabs.tabBar();
  const int index = Below(bar->count());
  const QRect rect = bar->tabRect(index);
  // The point lands inside the tab's rectangle, one pixel in from its top-left corner or more.
  ClickAt(*bar, rect.topLeft() + QPoint(1 + Below(std::max(rect.width() - 2, 1)),
                                        1 + Below(std::max(rect.height() - 2, 1))));
  return "click on tab " + std::to_string(index) + " \"" + bar->tabText(index).toStdString() + "\"";
}

std::string GuiSession::ClickButton() {
  // The calculate button is listed three times, so it gets three of the five picks.
  QAbstractButton* buttons[] = {&window_.calculateButton(), &window_.calculateButton(),
                                &window_.calculateButton(), &window_.printReportButton(),
                                &window_.siteLinkButton()};
  QAbstractButton* button = buttons[Below(static_cast<int>(std::size(buttons)))];
  ClickAt(*button, AnyPointIn(*button));
  return "click on \"" + button->text().toStdString() + "\"";
}

std::string GuiSession::ClickCombo() {
  const QList<QComboBox*> combos = window_.clientArea().findChildren<QComboBox*>();
  // A sheet set without drop-down lists gives a step that does nothing.
  if (combos.isEmpty()) return "no drop-down list";
  QComboBox* combo = combos[Below(static_cast<int>(combos.size()))];
  ClickAt(*combo, AnyPointIn(*combo));
  return "click on " + Describe(*combo);
}

std::string GuiSession::ClickRadio() {
  const QList<QRadioButton*> radios = window_.clientArea().findChildren<QRadioButton*>();
  if (radios.isEmpty()) return "no radio button";
  QRadioButton* radio = radios[Below(static_cast<int>(radios.size()))];
  ClickAt(*radio, AnyPointIn(*radio));
  return "click on radio button \"" + radio->text().toStdString() + "\"";
}

std::string GuiSession::ClickMenuBar() {
  QMenuBar* bar = window_.menuBar();
  const QList<QAction*> actions = bar->actions();
  // The menu bar must have at least one action, since the list is indexed without a check.
  QAction* action = actions[Below(static_cast<int>(actions.size()))];
  const QRect rect = bar->actionGeometry(action);
  ClickAt(*bar, rect.center());
  return "click on the menu bar's \"" + action->text().toStdString() + "\"";
}

std::string GuiSession::Wheel() {
  QWidget& area = window_.clientArea();
  const QPoint at = AnyPointIn(area);
  QWidget* target = area.childAt(at);
  if (target == nullptr) target = &area;
  const QPoint local = target->mapFrom(&area, at);
  // 120 is one notch of the wheel in Qt's angle-delta units. The sign picks up or down.
  const int steps = Chance(50) ? 120 : -120;
  QWheelEvent wheel(local, target->mapToGlobal(local), QPoint(), QPoint(0, steps), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  // The event goes straight to the widget under the point, falling back to the client area.
  QCoreApplication::sendEvent(target, &wheel);
  return "wheel " + std::string(steps > 0 ? "up" : "down") + " over " + Describe(*target);
}

std::string GuiSession::UseHelpWindow() {
  HelpWindow* helps[] = {&window_.aboutWindow(), &window_.agreementWindow()};
  HelpWindow* help = helps[Below(2)];
  const std::string name = "\"" + help->windowTitle().toStdString() + "\"";
  if (!help->isVisible()) {
    // Opened the way the user opens it: the menu item.
    QAction* item = window_.menuItems()[static_cast<std::size_t>(
        help == &window_.aboutWindow() ? kMenuAboutItem : kMenuAgreementItem)];
    item->trigger();
    return "menu item " + name;
  }
  // Of the five outcomes, 0 and 1 close the window, 2 clicks its text, 3 presses a key, and 4
  // resizes it.
  switch (Below(5)) {
    case 0:
    case 1:
      help->close();  // the title bar's close button
      return "close " + name;
    case 2: {
      QPlainTextEdit& text = help->textView();
      ClickAt(*text.viewport(), AnyPointIn(*text.viewport()));
      return "click in " + name;
    }
    case 3: {
      const Key keys[] = {{Qt::Key_A, kCtrl, "", "Ctrl+A"},
                          {Qt::Key_C, kCtrl, "", "Ctrl+C"},
                          {Qt::Key_PageDown, kNone, "", "PgDown"},
                          {Qt::Key_End, kCtrl, "", "Ctrl+End"},
                          {Qt::Key_Right, kShift, "", "Shift+Right"}};
      const Key& key = keys[Below(static_cast<int>(std::size(keys)))];
      // The help window is activated first so the key reaches its focus widget.
      help->activateWindow();
      QCoreApplication::processEvents();
      KeyTo(help->windowHandle(), key.key, key.modifiers, QString());
      return std::string("key ") + key.name + " in " + name;
    }
    default: {
      // Each side is 1 plus Below(900). The window's own minimum size may still apply.
      const QSize size(1 + Below(900), 1 + Below(900));
      help->resize(size);
      return "resize " + name + " to " + std::to_string(size.width()) + "x" +
             std::to_string(size.height());
    }
  }
}

std::string GuiSession::UsePopup(QWidget& popup) {
  // Picks 0 and 1 send Escape, 2 a navigation key, 3 a click outside the popup, and 4 to 9 pick an
  // item.
  const int pick = Below(10);
  if (pick < 2) {
    KeyTo(popup.windowHandle(), Qt::Key_Escape, kNone, QString());
    return "Escape on the popup";
  }
  if (pick < 3) {
    const int keys[] = {Qt::Key_Down, Qt::Key_Up, Qt::Key_Return, Qt::Key_End, Qt::Key_Home};
    const int key = keys[Below(static_cast<int>(std::size(keys)))];
    KeyTo(popup.windowHandle(), key, kNone, QString());
    return "key " + QKeySequence(key).toString().toStdString() + " on the popup";
  }
  if (pick < 4) {
    // A click elsewhere in the main window closes the popup and goes no further.
    QWidget& area = window_.clientArea();
    ClickAt(area, AnyPointIn(area));
    return "click outside the popup";
  }
  // Menu items are clicked whether or not they are enabled, so disabled items are exercised too.
  if (auto* menu = qobject_cast<QMenu*>(&popup)) {
    const QList<QAction*> actions = menu->actions();
    if (actions.isEmpty()) return "empty menu";
    QAction* action = actions[Below(static_cast<int>(actions.size()))];
    ClickAt(*menu, menu->actionGeometry(action).center());
    return "click on menu item \"" + action->text().toStdString() + "\"";
  }
  // Drop-down lists show their items in an item view inside the popup.
  auto* view = popup.findChild<QAbstractItemView*>();
  if (view == nullptr || view->model() == nullptr || view->model()->rowCount() == 0) {
    KeyTo(popup.windowHandle(), Qt::Key_Escape, kNone, QString());
    return "Escape on an empty popup";
  }
  const int row = Below(view->model()->rowCount());
  const QModelIndex index = view->model()->index(row, 0);
  // The row is scrolled into view first, so its visual rectangle lies inside the viewport and the
  // click reaches it.
  view->scrollTo(index);
  const QRect rect = view->visualRect(index);
  ClickAt(*view->viewport(), rect.center());
  return "click on list item " + std::to_string(row);
}

}  // namespace gascalc::app::testing
