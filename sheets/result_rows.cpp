/*
 * Builds the seven result rows. Each row gets its own read-only text field that starts at "0", and
 * Declare lays the caption, field and "%" mark out down a group box.
 */
#include "sheets/result_rows.h"

#include "sheets/sheet_parts.h"

namespace gascalc {

ResultRows::ResultRows(const std::array<std::string, kResultRowCount>& captions)
    : captions_(captions) {
  for (auto& field : fields_) {
    field = std::make_unique<EditField>("0", FieldMode::Text, /*readOnly=*/true);
  }
}

void ResultRows::Declare(Control& box) {
  for (int row = 0; row < kResultRowCount; ++row) {
    // Rows are 30 apart: row index 0 is at top 20 and index 6 is at 200.
    const int top = 20 + 30 * row;
    box.Add(LabelControl(captions_[static_cast<std::size_t>(row)], {10, top, 494, 27}, BoldFont(),
                         kResultBlue));
    box.Add(ResultFieldControl(*fields_[static_cast<std::size_t>(row)], {506, top, 50, 27},
                               BoldFont(12)));
    box.Add(LabelControl("%", {561, top + 6, 13, 17}, BoldFont(), kWhite));
  }
}

}  // namespace gascalc
