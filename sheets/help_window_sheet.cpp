/*
 * Keeps a help window's visibility flag and tells the window through onShow and onHide; event
 * input 0 drives both.
 */
#include "sheets/help_window_sheet.h"

namespace gascalc {

HelpWindowSheet::HelpWindowSheet(SheetContainer& container, std::string caption, Rect outerGeometry,
                                 std::string text)
    : caption_(std::move(caption)), geometry_(outerGeometry), text_(std::move(text)) {
  container.AttachEventInput(0, [this](TData& value) { SetVisibility(value); });
}

void HelpWindowSheet::SetVisibility(const TData& value) {
  if (value.kind == Kind::Integer && value.integer == 0) {
    Hide();
    return;
  }
  visible_ = true;
  if (onShow) onShow();
}

void HelpWindowSheet::Hide() {
  // Hiding an already hidden window returns early, so onHide fires only once after each show.
  if (!visible_) return;
  visible_ = false;
  if (onHide) onHide();
}

}  // namespace gascalc
