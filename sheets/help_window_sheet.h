// A help window as the schema sees it: a hidden-at-start window with a caption, an outer
// geometry and a fixed text, shown (or hidden) through its event input 0.
#pragma once

#include <functional>
#include <string>

#include "schema/controls.h"
#include "schema/sheet.h"

namespace gascalc {

class HelpWindowSheet {
 public:
  HelpWindowSheet(SheetContainer& container, std::string caption, Rect outerGeometry,
                  std::string text);

  const std::string& caption() const { return caption_; }
  const Rect& geometry() const { return geometry_; }
  const std::string& text() const { return text_; }
  bool visible() const { return visible_; }

  // Event input 0: any value but the integer 0 shows the window; the integer 0 hides it.
  void SetVisibility(const TData& value);
  // The user closed the window (or the main window is closing): it only hides.
  void CloseRequest() { Hide(); }

  // The window follows the model through these.
  std::function<void()> onShow;  // show, or only bring forward when already shown
  std::function<void()> onHide;

 private:
  void Hide();

  std::string caption_;
  Rect geometry_;
  std::string text_;
  bool visible_ = false;
};

}  // namespace gascalc
