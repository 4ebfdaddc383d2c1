#include "values/edit_field.h"

#include <algorithm>
#include <cmath>

#include "values/conversions.h"

namespace gascalc {
namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

int ClampCaret(int caret, const std::string& text) {
  return std::clamp(caret, 0, static_cast<int>(text.size()));
}

// The field's value reads the lowered text with its blanks and tabs taken out, so that an
// accepted "1 e 5" or "1e- 5" gives the number it shows rather than stopping at the blank.
double FieldTextToReal(std::string_view text) {
  std::string compact;
  compact.reserve(text.size());
  for (char c : LowerAscii(text)) {
    if (!IsBlank(c)) compact.push_back(c);
  }
  return TextToReal(compact);
}

}  // namespace

bool IsCompleteNumber(std::string_view text) {
  if (text.size() > kMaxNumberTextLength) return false;
  std::size_t i = 0;
  const std::size_t n = text.size();
  if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
  bool mantissaDigit = false;
  while (i < n && IsDigit(text[i])) {
    ++i;
    mantissaDigit = true;
  }
  if (i < n && text[i] == '.') {
    ++i;
    while (i < n && IsDigit(text[i])) {
      ++i;
      mantissaDigit = true;
    }
  }
  if (!mantissaDigit) return false;
  while (i < n && IsBlank(text[i])) ++i;
  if (i < n && text[i] == 'e') {
    ++i;
    while (i < n && IsBlank(text[i])) ++i;
    if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
    while (i < n && IsBlank(text[i])) ++i;
    if (i >= n || !IsDigit(text[i])) return false;
    while (i < n && IsDigit(text[i])) ++i;
  }
  return i == n;
}

bool IsFieldNumber(std::string_view text) {
  return IsCompleteNumber(text) && std::isfinite(FieldTextToReal(text));
}

bool IsNumberPrefix(std::string_view text) {
  if (IsCompleteNumber(text)) return false;
  std::string extended(text);
  extended.push_back('0');
  return IsCompleteNumber(extended);
}

EditField::EditField(std::string initialText, FieldMode mode, bool readOnly)
    : mode_(mode), readOnly_(readOnly), text_(std::move(initialText)), lastComplete_(text_) {
  StateKeeper::Join(*this);
}

void EditField::Restore(const KeptState& state) {
  const bool shown = text_ != state.text || caret_ != state.caret || stale_ != state.stale;
  text_ = state.text;
  caret_ = state.caret;
  lastComplete_ = state.lastComplete;
  lastCompleteCaret_ = state.lastCompleteCaret;
  stale_ = state.stale;
  if (shown) Display();
}

void EditField::UserEdit(std::string newText, int caret) {
  // A read-only field (a result) takes no text from the user, whatever the widget passes on:
  // its text is published to the sheets that read it.
  if (readOnly_) {
    Display();
    return;
  }
  ChangeText(std::move(newText), caret);
}

void EditField::MarkStale(bool stale) {
  if (stale_ == stale) return;
  stale_ = stale;
  Display();
}

void EditField::SetText(TData& incoming) {
  std::string newText = InputAsText(incoming, textInput, std::string{});
  stale_ = false;
  ChangeText(std::move(newText), caret_);
}

std::string WithDecimalPoint(std::string text) {
  if (text.find(',') == std::string::npos) return text;
  std::string pointed = text;
  std::replace(pointed.begin(), pointed.end(), ',', '.');
  const std::string lowered = LowerAscii(pointed);
  return IsCompleteNumber(lowered) || IsNumberPrefix(lowered) ? pointed : text;
}

void EditField::ChangeText(std::string newText, int caret) {
  if (mode_ == FieldMode::Text) {
    text_ = std::move(newText);
    caret_ = ClampCaret(caret, text_);
    Display();
    changed.Fire(TData::Str(text_));
    return;
  }
  newText = WithDecimalPoint(std::move(newText));
  const std::string lowered = LowerAscii(newText);
  if (IsCompleteNumber(lowered)) {
    // An input refuses a number too large for a double ("1e400", undone below): every figure
    // from it would be infinite. A result shows what its sheet wrote.
    const double value = FieldTextToReal(newText);
    if (std::isfinite(value) || readOnly_) {
      text_ = std::move(newText);
      caret_ = ClampCaret(caret, text_);
      lastComplete_ = text_;
      lastCompleteCaret_ = caret_;
      Display();
      changed.Fire(TData::Real(value));
      return;
    }
  } else if (IsNumberPrefix(lowered) && !newText.empty()) {
    text_ = std::move(newText);
    caret_ = ClampCaret(caret, text_);
    Display();
    return;
  }
  if (newText.empty()) {
    Empty();
    return;
  }
  // Neither a number nor a prefix: the change is undone. A field built with an empty text
  // has an empty last complete text; going back to it empties the field, which shows "0".
  if (lastComplete_.empty()) {
    Empty();
    return;
  }
  text_ = lastComplete_;
  caret_ = ClampCaret(lastCompleteCaret_, text_);
  Display();
}

void EditField::ShowZero() {
  // An emptied field shows "0", which becomes its last complete text; changed does not fire.
  text_ = "0";
  caret_ = 1;
  lastComplete_ = text_;
  lastCompleteCaret_ = caret_;
  Display();
  zeroed.Fire(TData::Real(0.0));
}

void EditField::Empty() {
  if (!keepsEmpty_) {
    ShowZero();
    return;
  }
  // Told only when the last value it fired was a number.
  const bool hadNumber = !lastComplete_.empty();
  text_.clear();
  caret_ = 0;
  lastComplete_.clear();
  lastCompleteCaret_ = 0;
  Display();
  if (hadNumber) changed.Fire(TData::Null());
}

TData EditField::NumericValue() const {
  if (!IsCompleteNumber(LowerAscii(text_))) return TData::Null();
  return TData::Real(FieldTextToReal(text_));
}

TData EditField::Value() {
  if (mode_ == FieldMode::Text) return TData::Str(text_);
  const std::string lowered = LowerAscii(text_);
  // The same check as a change of text, without the changed event: reading must not re-run
  // the rules that listen to the field.
  if (!IsCompleteNumber(lowered)) {
    if (text_.empty() && keepsEmpty_) {
      return TData::Null();  // "none", as it is
    }
    if (text_.empty() || (!IsNumberPrefix(lowered) && lastComplete_.empty())) {
      Empty();
    } else if (!IsNumberPrefix(lowered)) {
      text_ = lastComplete_;
      caret_ = ClampCaret(lastCompleteCaret_, text_);
      Display();
    }
  }
  return NumericValue();
}

void EditField::Display() {
  if (onDisplayChanged) onDisplayChanged();
  followers.Notify();
}

}  // namespace gascalc
