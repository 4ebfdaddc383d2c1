// The conclusion page ("Заключение"), the third result page: the permitted error of the
// standard volume that the verdict is judged against, typed by the engineer. What the page
// shows below it (verdict, error budget, required accuracy) is derived by calculating again,
// above this layer; the sheet tells when: its step of the Calculate sequence comes last.
#pragma once

#include "schema/elements.h"
#include "schema/sheet.h"
#include "sheets/sheet_parts.h"

namespace gascalc {

inline constexpr const char* kPermittedErrorCaption =
    "Допускаемая относительная погрешность измерения объема газа, приведенного к стандартным "
    "условиям, %";
inline constexpr const char* kAssessmentTitle = "Заключение";
// Where the derived part of the page lies inside the box, below the permitted error.
inline constexpr Rect kAssessmentResultsRect{6, 46, 563, 182};

class AssessmentSheet : public Sheet {
 public:
  AssessmentSheet(SheetContext& context, SheetContainer& container);

  // Empty until the engineer types a figure: no limit, so no verdict.
  EditField& permittedError() { return permittedError_; }
  // Fired by the last step of the Calculate sequence, after both result pages are written.
  EventOutput calculated;

 private:
  EditField permittedError_{"", FieldMode::Numeric};
};

}  // namespace gascalc
