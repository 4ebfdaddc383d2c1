// The tests' own model of a numeric field's rule, written from its description and not from
// the field's code, so that the session driver and the numeric field fuzzer check the field
// against the same independent reading of the rule:
//   - the number text: sign, mantissa (at least one digit, at most one point), blanks or tabs,
//     then "e" (either case), blanks, a sign, blanks and at least one digit; a text of a live
//     state short of that is a prefix; a field holds at most kMaxNumberTextLength characters,
//     and a prefix of exactly that length is refused too (one more digit would be too long);
//   - a number too large for a double ("1e400") is refused as a text that is no number is;
//   - a decimal comma stands for the point where the point would make a number or a prefix;
//   - an edit to a complete text is taken and fires the change with its value; to an empty
//     text shows "0" without a change; to a prefix is kept as typed; anything else restores
//     the last complete text and its caret ("0" when there was none); a field whose empty text
//     means "none" (the permitted error) stays empty where another shows "0".
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace gascalc::model {

enum class NumberText { Complete, Prefix, Rejected };

NumberText ClassifyNumberText(std::string_view text);
inline bool IsComplete(std::string_view text) {
  return ClassifyNumberText(text) == NumberText::Complete;
}

// The value a complete text gives: letters lowered, blanks and tabs left out ("1 e 5" means
// 100000), read by the program's own conversion.
double FieldValueOf(std::string_view text);

// A text as the field takes it: its commas as points when that is a number or a prefix.
std::string WithDecimalPoints(std::string text);

// What the model knows of one field.
struct FieldState {
  std::string text;
  int caret = 0;
  std::string lastComplete;
  int lastCompleteCaret = 0;
};

// What one edit did.
struct EditOutcome {
  NumberText kind = NumberText::Rejected;  // of the text as the field takes it
  bool emptied = false;           // an empty text: "0" is shown without a change, or it stays empty
  std::optional<double> changed;  // the value the change fired with, if it fired
};

// Applies the user's edit (the field's whole new text and the caret after it) to `state`;
// `keepsEmpty` for a field whose empty text means "none".
EditOutcome ApplyEdit(FieldState& state, std::string newText, int caret, bool keepsEmpty = false);

}  // namespace gascalc::model
