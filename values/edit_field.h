// The edit field element: a single-line text field whose behaviour lives here, not in the
// widget. In numeric mode it holds only complete numbers or accepted prefixes of one.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "values/link.h"
#include "values/state_keeper.h"
#include "values/tdata.h"

namespace gascalc {

enum class FieldMode { Numeric, Text };

// The longest text a numeric field accepts. Every number RealToText writes fits (at most 343
// characters); a longer paste is undone like any other text that is no number, so a field
// never holds tens of thousands of digits (each held, laid out and kept for undo by the
// window).
inline constexpr std::size_t kMaxNumberTextLength = 400;

// A complete number: optional sign, a mantissa with at least one digit and at most one
// point, blanks or tabs, then optionally "e", blanks, a sign, blanks and at least one digit;
// at most kMaxNumberTextLength characters. `text` is expected with A-Z already lowered.
bool IsCompleteNumber(std::string_view text);
// A complete number whose value is finite: what an input field takes. "1e400" is written as a
// number but reads as none (every figure from it would be infinite), so an input refuses it as it
// refuses a text that is no number. `text` with A-Z already lowered.
bool IsFieldNumber(std::string_view text);
// Not complete, but complete once "0" is appended ("-", ".", "1e", "1e-", and the empty text).
bool IsNumberPrefix(std::string_view text);

// The decimal comma a Russian engineer types ("0,25"): the text with each comma as a point,
// when that makes a complete number or a prefix of one; otherwise the text as it is (so a
// comma anywhere else is undone with the rest of the change). `text` as typed, any case.
std::string WithDecimalPoint(std::string text);

class EditField {
 public:
  EditField(std::string initialText, FieldMode mode, bool readOnly = false);
  EditField(const EditField&) = delete;
  EditField& operator=(const EditField&) = delete;

  // A numeric field whose empty text is a value of its own, "none" (read as NULL), instead of
  // showing "0": emptied it stays empty and fires changed with NULL.
  void KeepEmpty() { keepsEmpty_ = true; }

  const std::string& text() const { return text_; }
  int caret() const { return caret_; }
  FieldMode mode() const { return mode_; }
  bool readOnly() const { return readOnly_; }
  // A result that the last calculation did not write (a formula before it failed), or wrote
  // from such a value: its text is an older one. Every set-text makes the field current again;
  // the sheet that owns the field marks it stale.
  bool stale() const { return stale_; }
  void MarkStale(bool stale);

  // The user changed the text (typing, pasting, deleting); `caret` is where the caret stands
  // after the change. The model accepts the text, keeps a prefix, or undoes the change; a
  // read-only field keeps its text.
  void UserEdit(std::string newText, int caret);
  // Event input set-text: the text becomes InputAsText of the incoming value, the text input
  // and an empty default; the caret stays where it was.
  void SetText(TData& incoming);
  void SetText(TData&& incoming) { SetText(incoming); }
  // Data output: Real for a complete text, NULL otherwise (text mode: always the String).
  // Runs the same text check as a change, so an empty numeric field turns into "0".
  TData Value();

  EventOutput changed;  // fired with the field's value after each accepted change
  // Fired with Real 0 when an emptied numeric field comes to show "0". The changed event does
  // not fire then (rules that listen to it, such as the design flow rule, stay quiet), but a
  // value that mirrors the field must follow what it shows.
  EventOutput zeroed;
  DataInput textInput;  // read by set-text; unconnected in most sheets
  // Called after every change of text or caret, so that a view can show the model.
  std::function<void()> onDisplayChanged;
  // Told with onDisplayChanged: the views that follow the field without showing it (the plot
  // window recomputes when an input changes).
  Followers followers;

  // What a state keeper takes and puts back (the views are told when it changes the field).
  struct KeptState {
    std::string text;
    int caret = 0;
    std::string lastComplete;
    int lastCompleteCaret = 0;
    bool stale = false;
  };
  KeptState Keep() const { return {text_, caret_, lastComplete_, lastCompleteCaret_, stale_}; }
  void Restore(const KeptState& state);

 private:
  // Applies the text change rule of the field's mode; fires changed for an accepted text.
  void ChangeText(std::string newText, int caret);
  TData NumericValue() const;
  // Empties the field the numeric way: it shows "0" with the caret after it, no event.
  void ShowZero();
  // Empties the field: a field that keeps its empty text is empty (changed fires with NULL),
  // any other shows "0".
  void Empty();
  void Display();

  FieldMode mode_;
  bool readOnly_;
  bool keepsEmpty_ = false;
  bool stale_ = false;
  std::string text_;
  int caret_ = 0;
  std::string lastComplete_;
  int lastCompleteCaret_ = 0;
};

}  // namespace gascalc
