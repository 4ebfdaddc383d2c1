// An emptied numeric field shows "0": the changed event stays quiet, the zeroed event tells
// the values that mirror the field.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "values/conversions.h"
#include "values/edit_field.h"

namespace gascalc {
namespace {

TEST(FieldZeroed, EmptyingFiresZeroedNotChanged) {
  EditField field("0.25 ", FieldMode::Numeric);
  std::vector<std::string> events;
  field.changed.Connect([&](TData& v) { events.push_back("changed " + ValueToText(v)); });
  field.zeroed.Connect([&](TData& v) {
    events.push_back(std::string("zeroed ") + std::string(KindName(v.kind)) + " " + ValueToText(v));
  });
  field.UserEdit("", 0);
  EXPECT_EQ(field.text(), "0");
  field.UserEdit("-", 1);  // a prefix: neither event
  field.UserEdit("5", 1);
  EXPECT_EQ(events, (std::vector<std::string>{"zeroed Real 0", "changed 5"}));
}

TEST(FieldZeroed, TextModeAndCompleteTextsNeverFireZeroed) {
  EditField text("abc", FieldMode::Text);
  EditField number("1", FieldMode::Numeric);
  int zeroed = 0;
  text.zeroed.Connect([&](TData&) { ++zeroed; });
  number.zeroed.Connect([&](TData&) { ++zeroed; });
  text.UserEdit("", 0);
  number.UserEdit("0", 1);
  number.UserEdit("1,", 2);  // undone back to "0"
  EXPECT_EQ(zeroed, 0);
  EXPECT_EQ(text.text(), "");
}

TEST(ReadOnlyField, KeepsItsTextWhateverTheUserPasses) {
  EditField result("1.12", FieldMode::Text, /*readOnly=*/true);
  int changed = 0;
  int shown = 0;
  result.changed.Connect([&](TData&) { ++changed; });
  result.onDisplayChanged = [&] { ++shown; };
  result.UserEdit("XYZ", 3);
  EXPECT_EQ(result.text(), "1.12");
  EXPECT_EQ(changed, 0);
  EXPECT_EQ(shown, 1);  // the view is told to show the model's text again
  // The program still sets it.
  result.SetText(TData::Real(2.5));
  EXPECT_EQ(result.text(), "2.5");
  EXPECT_EQ(changed, 1);
}

TEST(NumberTextLength, EveryShownNumberFitsAndLongerPastesAreUndone) {
  // The longest texts RealToText writes: the largest double and the smallest denormal.
  for (double value :
       {-std::numeric_limits<double>::max(), -std::numeric_limits<double>::denorm_min()}) {
    const std::string shown = RealToText(value);
    EXPECT_LE(shown.size(), kMaxNumberTextLength);
    EXPECT_TRUE(IsCompleteNumber(shown)) << shown;
  }
  EditField field("5", FieldMode::Numeric);
  int changed = 0;
  field.changed.Connect([&](TData&) { ++changed; });
  const std::string longest = "0." + std::string(kMaxNumberTextLength - 2, '7');
  field.UserEdit(longest, 3);
  EXPECT_EQ(field.text(), longest);
  field.UserEdit(longest + "7", 4);  // one digit too many: undone, caret back
  EXPECT_EQ(field.text(), longest);
  EXPECT_EQ(field.caret(), 3);
  // A prefix that one more character would make too long is undone as well.
  field.UserEdit(std::string(kMaxNumberTextLength - 1, '7') + "e", 1);
  EXPECT_EQ(field.text(), longest);
  EXPECT_EQ(changed, 1);
}

}  // namespace
}  // namespace gascalc
