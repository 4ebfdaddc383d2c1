/*
 * Builds controls in the sheets' shared looks, data sources that read a field, named value or
 * formula result when pulled, the field-to-name mirror, the rounding chain of a shown result, and
 * caption pattern expansion. The control builders only fill a Control value. The sources and links
 * hold references to what they are given.
 */
#include "sheets/sheet_parts.h"

namespace gascalc {

Control GroupBoxControl(std::string caption, Rect rect) {
  Control box;
  box.kind = ControlKind::GroupBox;
  box.text = std::move(caption);
  box.rect = rect;
  box.font = RegularFont();
  return box;
}

Control PanelControl(Rect rect) {
  Control panel;
  panel.kind = ControlKind::Panel;
  panel.rect = rect;
  return panel;
}

Control LabelControl(std::string text, Rect rect, Font font, Rgb background) {
  Control label;
  label.kind = ControlKind::Label;
  label.text = std::move(text);
  label.rect = rect;
  label.font = std::move(font);
  label.background = background;
  return label;
}

Control DynamicLabelControl(Label& model, Rect rect) {
  // Takes the caption the model has now and keeps the model's address in the control.
  Control label = LabelControl(model.caption(), rect);
  label.label = &model;
  return label;
}

Control InputFieldControl(EditField& field, Rect rect) {
  Control control;
  control.kind = ControlKind::EditField;
  control.text = field.text();
  control.rect = rect;
  control.font = BoldFont();
  control.background = kInputGreen;
  control.field = &field;
  return control;
}

Control ResultFieldControl(EditField& field, Rect rect, Font font) {
  // Starts from the input field's look and text, then swaps in the given font and replaces the
  // light green with light blue.
  Control control = InputFieldControl(field, rect);
  control.font = std::move(font);
  control.background = kResultBlue;
  return control;
}

std::string PageRow(const char* page, int row) {
  return std::string(page) + ", строка " + std::to_string(row);
}

DataInput::Source FieldSource(EditField& field) {
  // Captures the field by reference, so the field must outlive the source. The value is read anew
  // on each pull, as in the two sources below.
  return [&field](TData& out) { out = field.Value(); };
}

DataInput::Source NameSource(const NamedValue& name) {
  return [&name](TData& out) { out = name.Value(); };
}

DataInput::Source ResultSource(const FormulaEvaluator& formula) {
  return [&formula](TData& out) { formula.ResultInto(out); };
}

void MirrorField(EditField& field, NamedValue& name, const DispatchSwitch& dispatch) {
  field.changed.Connect([&name](TData& value) { name.Write(value); }, &dispatch);
  // An emptied field shows "0"; the mirror follows, so every sheet reads what is shown.
  field.zeroed.Connect([&name](TData& value) { name.Write(value); }, &dispatch);
}

RoundedResult::RoundedResult(EditField& field, NamedValue* name, const DispatchSwitch& dispatch)
    : field_(field), name_(name) {
  // Setting the text is what triggers the name write and done below, through the field's change
  // event.
  round_.result.Connect([this](TData& rounded) { field_.SetText(rounded); }, &dispatch);
  field_.changed.Connect(
      [this](TData& text) {
        if (name_ != nullptr) name_->Write(text);
        done.Fire(text);
      },
      &dispatch);
}

EventOutput::Target RoundedResult::Input() {
  return [this](TData& value) { round_.Calculate(value); };
}

// Walks the pattern once: "%%" becomes "%", and "%n" for n in 1..9 becomes arguments[n-1] when
// that argument exists. For example, "%1 = %2 %%" with {"p", "5"} gives "p = 5 %". A "%3" with two
// arguments, "%0" and a final "%" are copied unchanged.
std::string FormatCaption(std::string_view pattern, const std::vector<std::string>& arguments) {
  std::string result;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (c != '%' || i + 1 >= pattern.size()) {
      result.push_back(c);
      continue;
    }
    const char following = pattern[i + 1];
    if (following == '%') {
      result.push_back('%');
      ++i;
      continue;
    }
    // A second digit rules the placeholder out, so "%12" is never read as argument 1 followed by
    // "2".
    const bool digitAfter =
        i + 2 < pattern.size() && pattern[i + 2] >= '0' && pattern[i + 2] <= '9';
    if (following >= '1' && following <= '9' && !digitAfter) {
      const auto index = static_cast<std::size_t>(following - '1');
      if (index < arguments.size()) {
        result += arguments[index];
        ++i;
        continue;
      }
    }
    result.push_back(c);
  }
  return result;
}

}  // namespace gascalc
