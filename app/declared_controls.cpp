/*
 * Turns a tree of declared Controls into Qt widgets, records each one by the address of its
 * control, and ties widgets that show a model (an edit field, label or choice group) to that
 * model. A model has one onDisplayChanged callback; Follow replaces it with a callback that runs
 * every refresher stored for that model, so several widgets can show one model. The destructor
 * clears those callbacks. Refreshers hold QPointers and do nothing once their widget is gone.
 */
#include "app/declared_controls.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QRadioButton>
#include "app/sheet_group_box.h"

#include "app/choice_box.h"
#include "app/field_edit.h"
#include "app/font_mapping.h"
#include "app/window_frame.h"

namespace gascalc::app {
namespace {

QColor ToQColor(Rgb rgb) {
  return QColor(rgb.red, rgb.green, rgb.blue);
}

// Paints the widget's own background and sets its text colour, on every palette role the
// widget kind draws with.
void ApplyLooks(QWidget& widget, const Control& control) {
  QPalette palette = widget.palette();
  const QColor background = ToQColor(control.background);
  const QColor foreground = ToQColor(control.foreground);
  // The background goes to every colour group. The foreground is set only for the Active and
  // Inactive groups, so disabled text keeps the palette's greyed colour.
  for (auto role : {QPalette::Window, QPalette::Base, QPalette::Button}) {
    palette.setColor(role, background);
  }
  for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
    palette.setColor(QPalette::Active, role, foreground);
    palette.setColor(QPalette::Inactive, role, foreground);
  }
  widget.setPalette(palette);
  widget.setAutoFillBackground(true);
  widget.setFont(WidgetFont(control.font));
}

QString Text(const std::string& text) {
  return QString::fromUtf8(text);
}

// True only when the count matches and each text matches in order; any change, including a
// reordering, forces the list to be rebuilt.
bool SameItems(const QComboBox& view, const std::vector<std::string>& items) {
  if (view.count() != static_cast<int>(items.size())) return false;
  for (int i = 0; i < view.count(); ++i) {
    if (view.itemText(i) != Text(items[static_cast<std::size_t>(i)])) return false;
  }
  return true;
}

template <typename Model>
using Views = std::unordered_map<Model*, std::vector<std::function<void()>>>;

// Adds a widget's refresh to those `model` runs when its display changes.
template <typename Model>
void Follow(Views<Model>& views, Model& model, std::function<void()> refresh) {
  // The callback keeps a reference to this vector inside the map. That reference stays valid as
  // the map grows, because unordered_map never moves its elements when it rehashes.
  auto& refreshers = views[&model];
  refreshers.push_back(std::move(refresh));
  model.onDisplayChanged = [&refreshers] {
    for (const auto& each : refreshers) each();
  };
}

template <typename Model>
void Detach(Views<Model>& views) {
  // Clearing the callbacks keeps models that outlive this object from running refreshers tied to
  // its maps.
  for (auto& [model, refreshers] : views) model->onDisplayChanged = nullptr;
}

}  // namespace

DeclaredControls::~DeclaredControls() {
  Detach(fieldViews_);
  Detach(labelViews_);
  Detach(choiceViews_);
}

QWidget* DeclaredControls::Realize(const Control& control, QWidget* parent) {
  QWidget* widget = Create(control, parent);
  // Widgets are keyed by the control's address, so WidgetOf only finds them while the Control
  // objects stay where they are.
  widgets_[&control] = widget;
  for (const auto& child : control.children) Realize(*child, widget);
  widget->show();
  return widget;
}

QWidget* DeclaredControls::WidgetOf(const Control& control) const {
  auto it = widgets_.find(&control);
  return it == widgets_.end() ? nullptr : it->second;
}

QWidget* DeclaredControls::Create(const Control& control, QWidget* parent) {
  QWidget* widget = nullptr;
  switch (control.kind) {
    case ControlKind::GroupBox:
      widget = new SheetGroupBox(Text(control.text), parent);
      break;
    case ControlKind::Panel:
      widget = new QWidget(parent);
      break;
    case ControlKind::Label: {
      auto* label = new QLabel(parent);
      label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
      // A static text wraps at word boundaries inside its rectangle, unless it sizes itself.
      label->setWordWrap(!control.autoSize);
      label->setTextFormat(Qt::PlainText);
      if (control.label != nullptr) {
        Label& model = *control.label;
        label->setText(Text(model.caption()));
        QPointer<QLabel> view(label);
        // The caption is read from `model` by reference at each refresh, so the label model must
        // outlive the widget's refresher. The autoSize flag is copied into the refresher.
        const bool autoSize = control.autoSize;
        Follow(labelViews_, model, [view, &model, autoSize] {
          if (!view) return;
          view->setText(Text(model.caption()));
          if (autoSize) view->resize(view->sizeHint());
        });
      } else {
        label->setText(Text(control.text));
      }
      widget = label;
      break;
    }
    case ControlKind::EditField: {
      // Without a model the edit shows the control's fixed text and is not followed.
      if (control.field == nullptr) {
        widget = new QLineEdit(Text(control.text), parent);
        break;
      }
      auto* edit = new FieldEdit(*control.field, parent);
      QPointer<FieldEdit> view(edit);
      Follow(fieldViews_, *control.field, [view] {
        if (view) view->ShowModel();
      });
      widget = edit;
      break;
    }
    case ControlKind::ComboBox: {
      auto* combo = new ChoiceBox(parent);
      combo->setEditable(false);
      widget = combo;
      if (control.choice == nullptr) break;
      ChoiceGroup& choice = *control.choice;
      for (const std::string& item : choice.items()) combo->addItem(Text(item));
      combo->setCurrentIndex(choice.selected());
      // Only a user's choice reaches the model, because activated is not emitted by
      // setCurrentIndex. The refresher's own updates therefore do not loop back.
      QObject::connect(combo, &QComboBox::activated, combo,
                       [&choice](int index) { choice.Select(index); });
      QPointer<QComboBox> view(combo);
      Follow(choiceViews_, choice, [view, &choice] {
        if (!view) return;
        // Blocks the list's signals while it is rebuilt and its index is set.
        const QSignalBlocker blocker(view.data());
        // The engineer's own models added or removed while the window runs.
        if (!SameItems(*view, choice.items())) {
          view->clear();
          for (const std::string& item : choice.items()) view->addItem(Text(item));
        }
        view->setCurrentIndex(choice.selected());
      });
      break;
    }
    case ControlKind::RadioButton:
      widget = CreateRadioButton(control, parent);
      break;
  }
  ApplyLooks(*widget, control);
  widget->setGeometry(ToQRect(control.rect));
  // Resizing to the size hint keeps the top-left corner of the declared rectangle.
  if (control.autoSize) widget->resize(widget->sizeHint());
  return widget;
}

QWidget* DeclaredControls::CreateRadioButton(const Control& control, QWidget* parent) {
  auto* button = new QRadioButton(Text(control.text), parent);
  if (control.choice == nullptr) return button;
  ChoiceGroup& choice = *control.choice;
  // The option number is both the value selected in the choice and the button's id in the group.
  const int option = control.option;
  button->setChecked(choice.selected() == option);
  // A reference to the map's slot, so creating the group stores it for the choice's later buttons.
  QButtonGroup*& group = radioGroups_[&choice];
  const bool firstOfGroup = group == nullptr;
  if (firstOfGroup) {
    group = new QButtonGroup(parent);
    group->setExclusive(true);
  }
  group->addButton(button, option);
  QObject::connect(button, &QRadioButton::clicked, button,
                   [&choice, option] { choice.Select(option); });
  // Only the group's first button registers a refresher; it reaches every button of the group
  // through its id.
  if (firstOfGroup) {
    QPointer<QButtonGroup> view(group);
    Follow(choiceViews_, choice, [view, &choice] {
      if (!view) return;
      // button() returns null when the selected value matches no button's id, for example -1.
      QAbstractButton* selected = view->button(choice.selected());
      if (selected != nullptr) {
        selected->setChecked(true);
        return;
      }
      // No option selected: an exclusive group cannot uncheck its last button.
      view->setExclusive(false);
      for (QAbstractButton* each : view->buttons()) each->setChecked(false);
      view->setExclusive(true);
    });
  }
  return button;
}

}  // namespace gascalc::app
