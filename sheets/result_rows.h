// The seven result rows shared by both result pages: a caption on light blue, a read-only
// field showing a percentage, and a "%" mark.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "schema/controls.h"
#include "values/edit_field.h"

namespace gascalc {

inline constexpr int kResultRowCount = 7;

class ResultRows {
 public:
  // `captions` in screen order; rows lie at tops 20, 50, ... 200.
  ResultRows(const std::array<std::string, kResultRowCount>& captions);

  // Row 1..7.
  EditField& field(int row) { return *fields_.at(static_cast<std::size_t>(row - 1)); }
  const std::string& caption(int row) const {
    return captions_.at(static_cast<std::size_t>(row - 1));
  }
  // Adds the rows' controls to a group box.
  void Declare(Control& box);

 private:
  std::array<std::string, kResultRowCount> captions_;
  std::array<std::unique_ptr<EditField>, kResultRowCount> fields_;
};

}  // namespace gascalc
