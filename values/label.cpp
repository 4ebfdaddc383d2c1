/*
 * Sets a label's caption from the set-text input and tells its view.
 */
#include "values/label.h"

#include "values/conversions.h"

namespace gascalc {

void Label::SetText(TData& incoming) {
  SetCaption(InputAsText(incoming, textInput, std::string{}));
}

void Label::SetCaption(std::string caption) {
  caption_ = std::move(caption);
  // Notifies even for an unchanged caption.
  if (onDisplayChanged) onDisplayChanged();
}

}  // namespace gascalc
