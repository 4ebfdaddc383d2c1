// Declared controls: what a sheet shows, as plain data. The window turns each declaration
// into a widget in one generic place; a sheet never knows about the widget toolkit.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "schema/choice.h"
#include "values/edit_field.h"
#include "values/label.h"

namespace gascalc {

struct Rect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

struct Rgb {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

inline constexpr Rgb kWhite{255, 255, 255};
inline constexpr Rgb kBlack{0, 0, 0};
inline constexpr Rgb kInputGreen{192, 220, 192};
inline constexpr Rgb kResultBlue{166, 202, 240};

// The family every control asks for; the window maps it to an installed font in one place.
inline constexpr const char* kDefaultFontFamily = "MS Sans Serif";

struct Font {
  std::string family = kDefaultFontFamily;
  int pointSize = 8;
  bool bold = false;
};

enum class ControlKind {
  GroupBox,     // a sheet or a block with a caption; holds children
  Panel,        // a plain container without a caption; holds children
  Label,        // static text; `label` set when the caption changes at run time
  EditField,    // single-line field bound to `field`
  ComboBox,     // drop-down list, list-only, bound to `choice`
  RadioButton,  // one option of the group `choice`, number `option`
};

struct Control {
  ControlKind kind = ControlKind::Label;
  std::string text;  // caption, or the initial text of a field
  Rect rect;         // in the parent's client area
  Font font;
  Rgb background = kWhite;
  Rgb foreground = kBlack;
  bool autoSize = false;  // a label that sizes itself to its text

  EditField* field = nullptr;     // EditField
  Label* label = nullptr;         // Label whose caption can change (may be null)
  ChoiceGroup* choice = nullptr;  // ComboBox, RadioButton
  int option = 0;                 // RadioButton: its index in `choice`

  std::vector<std::unique_ptr<Control>> children;  // in creation (stacking) order

  Control& Add(Control child) {
    children.push_back(std::make_unique<Control>(std::move(child)));
    return *children.back();
  }
};

}  // namespace gascalc
