// Fuzz target for the numeric edit field: arbitrary bytes typed, pasted or set as its text.
// The tests' model of the field rule (testing/number_rule_model.h) runs beside the field. Checks,
// beyond the absence of crashes, hangs and sanitizer reports:
//   - after every change the field holds a complete number or a non-empty accepted prefix,
//     with the caret inside its text, exactly as the model says;
//   - changed fires once, with the Real value of the text, for a complete text, and never
//     otherwise;
//   - the data output is Real for a complete text and NULL for a prefix, fires nothing and
//     leaves the text alone.
//
// Input layout:
//   byte 0     bits 0-1 the initial text ("0", "", "12.5", "-3E2"); bit 2 the whole rest is
//              also set through set-text; bits 3-7 the caret offset of typed texts
//   the rest   first one new text as a whole, then the same bytes split at 0xFF into a
//              series of new texts, alternately typed and set
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "testing/number_rule_model.h"
#include "values/conversions.h"
#include "values/edit_field.h"

namespace {

namespace model = gascalc::model;
using gascalc::EditField;
using gascalc::FieldMode;
using gascalc::Kind;
using gascalc::TData;

void Check(bool condition, const char* what, const std::string& text) {
  if (condition) return;
  std::fprintf(stderr, "check failed: %s [text of %zu bytes: %s]\n", what, text.size(),
               text.substr(0, 64).c_str());
  std::abort();
}

bool SameReal(double a, double b) {
  return a == b || (std::isnan(a) && std::isnan(b));
}

class FieldUnderTest {
 public:
  explicit FieldUnderTest(const std::string& initial) : field_(initial, FieldMode::Numeric) {
    model_.text = model_.lastComplete = initial;
    model_.caret = model_.lastCompleteCaret = 0;
    field_.changed.Connect([this](TData& value) { events_.push_back(value); });
  }

  // Types (or, with `viaSetText`, sets) `text` and compares the field with the model.
  void Change(const std::string& given, int caret, bool viaSetText) {
    events_.clear();
    const int caretBefore = field_.caret();
    if (viaSetText) {
      field_.SetText(TData::Str(given));
      caret = caretBefore;
    } else {
      field_.UserEdit(given, caret);
    }
    const model::EditOutcome outcome = model::ApplyEdit(model_, given, caret);
    const std::string& text = given;
    Check(field_.text() == model_.text, "text as the rule says", text);
    Check(field_.caret() == model_.caret, "caret as the rule says", text);
    if (outcome.changed) {
      Check(events_.size() == 1, "one changed event for a complete text", text);
      Check(events_[0].kind == Kind::Real, "changed carries a Real", text);
      Check(SameReal(events_[0].real, *outcome.changed), "changed carries the value", text);
      Check(!std::isnan(events_[0].real), "value is never NaN", text);
    } else {
      Check(events_.empty(), "no changed event for an incomplete text", text);
    }
    CheckHeld();
  }

  // The field holds a complete number or a non-empty prefix; reading it changes nothing.
  void CheckHeld() {
    events_.clear();
    const std::string before = field_.text();
    const int caretBefore = field_.caret();
    const model::NumberText kind = model::ClassifyNumberText(before);
    const bool complete = kind == model::NumberText::Complete;
    Check(complete || (!before.empty() && kind == model::NumberText::Prefix),
          "field holds a complete number or a prefix", before);
    Check(caretBefore >= 0 && caretBefore <= static_cast<int>(before.size()), "caret inside",
          before);
    const TData value = field_.Value();
    Check(events_.empty(), "reading fires nothing", before);
    Check(field_.text() == before && field_.caret() == caretBefore, "reading keeps the text",
          before);
    if (complete) {
      Check(value.kind == Kind::Real, "complete text reads as Real", before);
      Check(SameReal(value.real, model::FieldValueOf(before)), "reads the shown value", before);
      (void)gascalc::RealToText(value.real);  // shown again somewhere; must terminate
    } else {
      Check(value.IsNull(), "prefix reads as NULL", before);
    }
  }

 private:
  EditField field_;
  model::FieldState model_;
  std::vector<TData> events_;
};

const char* const kInitialTexts[] = {"0", "", "12.5", "-3E2"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t options = data[0];
  const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
  const int caretOffset = options >> 3;

  FieldUnderTest field(kInitialTexts[options & 3U]);
  if ((options & 3U) != 1) field.CheckHeld();  // an empty initial text turns into "0" here
  field.Change(rest, static_cast<int>(rest.size()) - caretOffset, false);
  if (options & 4U) field.Change(rest, 0, true);

  std::size_t start = 0;
  bool viaSetText = false;
  while (start <= rest.size()) {
    std::size_t end = rest.find('\xff', start);
    if (end == std::string::npos) end = rest.size();
    const std::string piece = rest.substr(start, end - start);
    field.Change(piece, static_cast<int>(piece.size()) - caretOffset, viaSetText);
    viaSetText = !viaSetText;
    start = end + 1;
  }
  return 0;
}
