/*
 * Models the numeric field's rule as plain functions over text and a FieldState. A state machine
 * sorts a text into complete, prefix or rejected, and ClassifyNumberText adds the length and
 * finiteness limits. ApplyEdit runs a whole edit through WithDecimalPoints and that classification
 * to update the text, the caret and the last complete text. FieldValueOf reads a complete text's
 * value, both for the finiteness test and for the value a change fires with.
 */
#include "testing/number_rule_model.h"

#include <algorithm>
#include <cmath>

#include "values/conversions.h"
#include "values/edit_field.h"

namespace gascalc::model {
namespace {

// A character the current state cannot take rejects the text at once, so "1.2.3" stops at its
// second point. Blanks may follow a mantissa ("5 " is complete) but not exponent digits ("1e5 " is
// rejected).
NumberText ClassifyIgnoringLength(std::string_view text) {
  enum State { Start, Signed, Digits, LonePoint, Point, Fraction, Blanks, E, ESigned, EDigits };
  State state = Start;
  for (const char c : text) {
    const bool digit = c >= '0' && c <= '9';
    const bool sign = c == '+' || c == '-';
    const bool blank = c == ' ' || c == '\t';
    const bool e = c == 'e' || c == 'E';
    const bool point = c == '.';
    bool live = true;
    switch (state) {
      case Start:
        live = sign || digit || point;
        state = sign ? Signed : digit ? Digits : LonePoint;
        break;
      case Signed:
        live = digit || point;
        state = digit ? Digits : LonePoint;
        break;
      case Digits:
        live = digit || point || blank || e;
        state = digit ? Digits : point ? Point : blank ? Blanks : E;
        break;
      case LonePoint:
        live = digit;
        state = Fraction;
        break;
      case Point:
      case Fraction:
        live = digit || blank || e;
        state = digit ? Fraction : blank ? Blanks : E;
        break;
      case Blanks:
        live = blank || e;
        state = blank ? Blanks : E;
        break;
      case E:
        live = blank || sign || digit;
        state = blank ? E : sign ? ESigned : EDigits;
        break;
      case ESigned:
        live = blank || digit;
        state = blank ? ESigned : EDigits;
        break;
      case EDigits:
        live = digit;
        break;
    }
    if (!live) return NumberText::Rejected;
  }
  // An empty text never leaves Start, so it comes out as a prefix.
  switch (state) {
    case Digits:
    case Point:
    case Fraction:
    case Blanks:
    case EDigits:
      return NumberText::Complete;
    default:
      return NumberText::Prefix;  // every other live state completes with one more digit
  }
}

}  // namespace

NumberText ClassifyNumberText(std::string_view text) {
  if (text.size() > kMaxNumberTextLength) return NumberText::Rejected;
  const NumberText kind = ClassifyIgnoringLength(text);
  // A prefix that already fills the field cannot grow into a number, so it is refused like an
  // overlong text.
  if (kind == NumberText::Prefix && text.size() == kMaxNumberTextLength) {
    return NumberText::Rejected;
  }
  // A number written but too large for a double reads as no number.
  if (kind == NumberText::Complete && !std::isfinite(FieldValueOf(text))) {
    return NumberText::Rejected;
  }
  return kind;
}

double FieldValueOf(std::string_view text) {
  std::string compact;
  compact.reserve(text.size());
  for (char c : text) {
    if (c == ' ' || c == '\t') continue;
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    compact.push_back(c);
  }
  return TextToReal(compact);
}

// Every comma becomes a point, and the pointed text is kept only when it is not rejected: "1,5"
// becomes "1.5" and "," becomes ".", while "1,5,3" stays as it is and is then rejected.
std::string WithDecimalPoints(std::string text) {
  if (text.find(',') == std::string::npos) return text;
  std::string pointed = text;
  std::replace(pointed.begin(), pointed.end(), ',', '.');
  return ClassifyNumberText(pointed) == NumberText::Rejected ? text : pointed;
}

EditOutcome ApplyEdit(FieldState& state, std::string newText, int caret, bool keepsEmpty) {
  newText = WithDecimalPoints(std::move(newText));
  EditOutcome outcome;
  outcome.kind = ClassifyNumberText(newText);
  // The caret is clamped to the new text, so a caret of 10 after the text "12" becomes 2.
  const int clamped = std::clamp(caret, 0, static_cast<int>(newText.size()));
  if (outcome.kind == NumberText::Complete) {
    outcome.changed = FieldValueOf(newText);
    state = FieldState{newText, clamped, newText, clamped};
  } else if (newText.empty() ||
             (outcome.kind == NumberText::Rejected && state.lastComplete.empty())) {
    // This branch comes before the prefix branch because an empty text classifies as a prefix. A
    // rejected text with no earlier complete text also lands here, but it counts as emptied only
    // for a field that keeps empty.
    outcome.emptied = newText.empty() || keepsEmpty;
    state = keepsEmpty ? FieldState{} : FieldState{"0", 1, "0", 1};
  } else if (outcome.kind == NumberText::Prefix) {
    state.text = std::move(newText);
    state.caret = clamped;
  } else {
    // A prefix never touches lastComplete, so a rejected edit goes back to the text before the
    // prefixes.
    state.text = state.lastComplete;
    state.caret = state.lastCompleteCaret;
  }
  return outcome;
}

}  // namespace gascalc::model
