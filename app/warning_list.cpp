/*
 * Keeps a tool window that lists the plausibility warnings for the root that ShownRoot shows. The
 * current root's calculated hook, and the hook of each root that replaces it, calls Refresh.
 * Refresh reruns the checks, refills the list, styles it by the InputWatch's age, and then either
 * places and shows the window or hides it. Clicking or activating an item goes to the first field
 * its warning names: that field's input tab is selected as the user's choice, and the field's
 * widget takes the focus.
 */
#include "app/warning_list.h"

#include <QGuiApplication>
#include <QListWidget>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>
#include <functional>

#include "app/field_edit.h"
#include "app/font_mapping.h"
#include "app/input_watch.h"
#include "app/shown_root.h"
#include "app/tab_control.h"
#include "inputs/input_keys.h"
#include "sheets/schema_root.h"

namespace gascalc::app {
namespace {

constexpr int kListWidth = 380;
constexpr int kMaxShownRows = 8;

// The declared control that shows `field`, searched through the sheets' boxes.
const Control* ControlOf(const Control& control, const EditField& field) {
  // Matches by identity, not by value. The search is depth-first and returns the first control
  // holding this very field.
  if (control.field == &field) return &control;
  for (const auto& child : control.children) {
    if (const Control* found = ControlOf(*child, field)) return found;
  }
  return nullptr;
}

// "«давление газа (МПа)», страница «Давление газа»: <sentence>".
QString ItemText(const Warning& warning) {
  // Only the first key names a field. A warning with no keys, or with a key FindFieldKey does not
  // know, shows its text alone.
  const FieldKey* field = warning.keys.empty() ? nullptr : FindFieldKey(warning.keys.front());
  QString text = QString::fromStdString(warning.text);
  if (field == nullptr) return text;
  return text +
         QStringLiteral("\n   → поле «%1», страница «%2»")
             .arg(QString::fromUtf8(field->caption.data(), static_cast<int>(field->caption.size())),
                  QString::fromUtf8(PageCaption(field->page).data(),
                                    static_cast<int>(PageCaption(field->page).size())));
}

}  // namespace

WarningList::WarningList(QWidget& window, ShownRoot& shown, const InputWatch& watch,
                         TabControl& inputTabs)
    : QWidget(&window, Qt::Tool),
      window_(window),
      shown_(shown),
      watch_(watch),
      inputTabs_(inputTabs) {
  setObjectName(QStringLiteral("WarningList"));
  setWindowTitle(QStringLiteral("Предупреждения"));
  setFont(WidgetFont(Font{}));
  list_ = new QListWidget(this);
  list_->setObjectName(QStringLiteral("WarningItems"));
  list_->setWordWrap(true);
  list_->setToolTip(QStringLiteral("Щелчок переводит к полю"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(list_);
  connect(list_, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { GoToField(list_->row(item)); });
  connect(list_, &QListWidget::itemActivated, this,
          [this](QListWidgetItem* item) { GoToField(list_->row(item)); });
  // A new root is hooked and the list is refreshed at once, so it never shows warnings from the
  // root that was replaced.
  connect(&shown, &ShownRoot::replaced, this, [this](SchemaRoot& root) {
    Follow(root);
    Refresh();
  });
  // Only hooked here, not refreshed: the window stays hidden until the first calculation or root
  // replacement.
  Follow(shown.root());
}

void WarningList::Follow(SchemaRoot& root) {
  // The root may outlive this list: the hook asks whether the list is still there.
  root.calculated.Add(this, [list = QPointer<WarningList>(this)] {
    // The QPointer turns null when the list is destroyed, and the hook then does nothing.
    if (list) list->Refresh();
  });
}

void WarningList::Refresh() {
  warnings_ = CheckPlausibility(shown_.root());
  list_->clear();
  for (const Warning& warning : warnings_) list_->addItem(ItemText(warning));
  // clear() dropped the items' styling, so every new item is styled for the current age here.
  ShowAge(watch_.age());
  if (warnings_.empty()) {
    hide();
    return;
  }
  // Placed before show() so the window appears at its final place and size.
  Place();
  show();
}

void WarningList::ShowAge(ResultsAge age) {
  age_ = age;
  const bool outOfDate = age != ResultsAge::Current;
  setWindowTitle(outOfDate ? QStringLiteral("Предупреждения (исходные данные изменены)")
                           : QStringLiteral("Предупреждения"));
  for (int i = 0; i < list_->count(); ++i) {
    QListWidgetItem* item = list_->item(i);
    QFont font = item->font();
    font.setItalic(outOfDate);
    item->setFont(font);
    // Out-of-date items take the palette's disabled text colour, which gives the grey.
    item->setForeground(outOfDate ? palette().brush(QPalette::Disabled, QPalette::Text)
                                  : palette().brush(QPalette::Active, QPalette::Text));
    item->setToolTip(outOfDate ? QString::fromUtf8(kInputsChangedTip) : QString());
  }
}

void WarningList::Place() {
  // At most eight rows of three lines each are sized. For example, with 12 warnings and a line
  // spacing of 15, the window is 8 × 49 + 16 = 408 high.
  const int rows = std::min(static_cast<int>(warnings_.size()), kMaxShownRows);
  const int rowHeight = fontMetrics().lineSpacing() * 3 + 4;
  resize(kListWidth, rows * rowHeight + 16);
  // Beside the main window's result pages, or inside the screen when there is no room.
  const QRect frame = window_.frameGeometry();
  QPoint at(frame.right() + 8, frame.top() + frame.height() / 2);
  if (const QScreen* screen = window_.screen()) {
    const QRect free = screen->availableGeometry();
    // min and then max: when the window is larger than the free area, the left and top edges win.
    at.setX(std::max(free.left(), std::min(at.x(), free.right() - width())));
    at.setY(std::max(free.top(), std::min(at.y(), free.bottom() - height())));
  }
  move(at);
}

void WarningList::GoToField(int index) {
  // Also rejects -1, which row() returns for an item that is not in the list.
  if (index < 0 || index >= static_cast<int>(warnings_.size())) return;
  const FieldKey* field = FindFieldKey(warnings_[static_cast<std::size_t>(index)].keys.front());
  if (field == nullptr) return;
  // SelectAsUser makes the tab control emit userSelected, as for a click. The field's page value
  // is used as the tab index.
  inputTabs_.SelectAsUser(static_cast<int>(field->page));
  const EditField& model = field->field(shown_.root());
  // Boxes are searched in stacking order. The first box holding the field ends the search, even
  // when no widget is shown for its control.
  for (const Control* box : shown_.root().stacking().order()) {
    if (const Control* control = ControlOf(*box, model)) {
      if (QWidget* widget = shown_.WidgetOf(*control)) {
        // The list is a window of its own, so the main window is activated before the field's
        // widget takes the focus.
        window_.activateWindow();
        widget->setFocus(Qt::OtherFocusReason);
      }
      return;
    }
  }
}

}  // namespace gascalc::app
