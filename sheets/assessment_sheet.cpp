/*
 * Builds the conclusion box with its caption and permitted-error field; event input 0 passes its
 * value on through `calculated`, and input 1 raises the box.
 */
#include "sheets/assessment_sheet.h"

namespace gascalc {

AssessmentSheet::AssessmentSheet(SheetContext& context, SheetContainer& container)
    : Sheet(context, container) {
  // Empty means no verdict: emptied, the field stays empty.
  permittedError_.KeepEmpty();
  box_ = GroupBoxControl(kAssessmentTitle, {12, 447, 575, 232});
  box_.Add(LabelControl(kPermittedErrorCaption, {10, 16, 440, 27}, BoldFont()));
  box_.Add(InputFieldControl(permittedError_, {456, 20, 100, 20}));

  container.AttachEventInput(0, [this](TData& value) { calculated.Fire(value); });
  container.AttachEventInput(1, [this](TData&) { BringToFront(); });
  // Called last, so the finished box enters the stacking order on top.
  Place();
}

}  // namespace gascalc
