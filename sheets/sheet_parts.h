// Pieces that several sheets are built from: control declarations in the sheets' common
// looks, sources for formula arguments, the rounded-result chain and the caption pattern.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "formula/formula_evaluator.h"
#include "schema/controls.h"
#include "schema/elements.h"
#include "values/arithmetic.h"
#include "values/edit_field.h"
#include "values/named_values.h"

namespace gascalc {

inline Font RegularFont(int pointSize = 8) {
  return Font{kDefaultFontFamily, pointSize, false};
}
inline Font BoldFont(int pointSize = 8) {
  return Font{kDefaultFontFamily, pointSize, true};
}

Control GroupBoxControl(std::string caption, Rect rect);
Control PanelControl(Rect rect);
// A label of fixed size, regular 8 on white unless told otherwise.
Control LabelControl(std::string text, Rect rect, Font font = RegularFont(),
                     Rgb background = kWhite);
// A label whose caption changes at run time.
Control DynamicLabelControl(Label& label, Rect rect);
// A numeric input field: bold 8 on light green.
Control InputFieldControl(EditField& field, Rect rect);
// A read-only result field on light blue, in the given font.
Control ResultFieldControl(EditField& field, Rect rect, Font font = BoldFont());

// The result pages as their tabs name them, for the line a formula failure's message gains.
inline constexpr const char* kRelativeErrorPage = "Расчет относительной погрешности";
inline constexpr const char* kErrorLimitPage = "Расчет предела погрешности";
// The input pages as their tabs name them: a failure's message names an input by its page.
inline constexpr const char* kPressurePage = "Давление газа";
inline constexpr const char* kTemperaturePage = "Температура газа";
inline constexpr const char* kFlowPage = "Расход газа";
inline constexpr const char* kConditionsPage = "Характеристики измеряемой среды";
// "<page>, строка <row>".
std::string PageRow(const char* page, int row);

// Data sources for formula arguments and arithmetic operands.
DataInput::Source FieldSource(EditField& field);
DataInput::Source NameSource(const NamedValue& name);
DataInput::Source ResultSource(const FormulaEvaluator& formula);

// Writes a field's value to a named value each time the field changes to a complete number,
// and 0 when the emptied field comes to show "0".
void MirrorField(EditField& field, NamedValue& name, const DispatchSwitch& dispatch);

// The road of a shown percentage: a result is rounded to a multiple of 0.01 by the arithmetic
// element, the rounded real is set as the text of a result field, and that field passes the
// text on to its named value (when there is one) every time it is set.
class RoundedResult {
 public:
  RoundedResult(EditField& field, NamedValue* name, const DispatchSwitch& dispatch);
  RoundedResult(const RoundedResult&) = delete;
  RoundedResult& operator=(const RoundedResult&) = delete;

  // The link into the rounding element's calculate input.
  EventOutput::Target Input();
  // Fired after the text has been set (and written to the named value, when there is one).
  EventOutput done;

 private:
  ArithmeticElement round_{ArithmeticOp::RoundToMultiple, 0.0, 0.01};
  EditField& field_;
  NamedValue* name_;
};

// The caption pattern: "%%" stands for one "%", "%1".."%9" not followed by a digit are
// replaced by the arguments, any other "%" stays.
std::string FormatCaption(std::string_view pattern, const std::vector<std::string>& arguments);

}  // namespace gascalc
