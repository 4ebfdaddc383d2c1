/*
 * Drives a SchemaRoot through steps drawn from a StepSource and checks after each step that the
 * root still obeys its rules. Session owns the root and keeps a FieldModel for each input field,
 * updated by the rule model. It also keeps the expected caption, list selections, help window
 * visibility and last result texts. Each edit goes to the field through UserEdit and then to the
 * model, and CheckField compares the two; Check also compares mirrors and result rows with the
 * named values. Control steps and a second Calculate must leave a Snapshot unchanged. The first
 * failure is kept with its step number, Trace keeps the last steps for Report, and SessionDriver
 * forwards each call to its Session.
 */
#include "testing/session_driver.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include "catalogue/instrument_sheet.h"
#include "catalogue/method_selector.h"
#include "schema/choice.h"
#include "sheets/error_limit_sheet.h"
#include "sheets/flow_sheet.h"
#include "sheets/help_window_sheet.h"
#include "sheets/names.h"
#include "sheets/operating_conditions_sheet.h"
#include "sheets/pressure_sheet.h"
#include "sheets/relative_error_sheet.h"
#include "sheets/schema_root.h"
#include "sheets/temperature_sheet.h"
#include "values/conversions.h"
#include "values/edit_field.h"

#include "inputs/input_keys.h"
#include "inputs/input_set.h"
#include "testing/number_rule_model.h"
#include "testing/session_layout.h"

namespace gascalc::session {

using model::FieldValueOf;
using model::IsComplete;
using model::NumberText;

class SessionDriver::Session {
 public:
 public:
  // The reporter collects every message the root reports, and CalculateOnce clears and reads them.
  // The expected caption, result texts and list selections start from what the freshly started
  // root shows.
  Session(StepSource& source, Options options) : source_(source), options_(options) {
    root_.SetReporter([this](const std::string& caption, const std::string& text) {
      messages_.push_back(caption + ": " + text);
    });
    root_.Start();
    // Step returns at once on a failure, so a driver that does not know every input field never
    // plays a step.
    if (const std::string missing = MissingInputField(); !missing.empty()) {
      Fail("the driver does not know the input field " + missing);
      return;
    }
    for (std::size_t i = 0; i < fields_.size(); ++i) {
      const std::string& text = InputFieldAt(i).text();
      // A field's starting text counts as its last complete text with the caret at 0. With nothing
      // fired yet, CheckMirror expects each mirror to hold its initial text.
      fields_[i] = FieldModel{{text, 0, text, 0}, 0, std::nullopt};
    }
    caption_ = root_.flow().meterErrorCaption().caption();
    for (std::size_t i = 0; i < results_.size(); ++i) {
      results_[i] = ResultFields()[i].get(root_).text();
    }
    for (std::size_t i = 0; i < kChoiceCount; ++i) choices_[i] = ChoiceAt(root_, i).selected();
    Check("the freshly started root");
  }

  // Plays one step and checks everything; false once a check failed or the source ran dry.
  bool Step() {
    if (!failure_.empty() || source_.exhausted()) return false;
    // The step is counted before it is played, so Fail names the step in which the failure
    // happened.
    ++steps_;
    PlayStep();
    if (failure_.empty()) Check("after the step");
    return failure_.empty();
  }
  // Plays up to `count` steps; false when a check failed.
  bool Run(std::size_t count) {
    // i advances only when Step returned true. A source that runs dry ends the loop too, and the
    // result is then still true.
    for (std::size_t i = 0; i < count && Step();) ++i;
    return failure_.empty();
  }

  const std::string& failure() const { return failure_; }
  // The failure with the steps that led to it.
  std::string Report() const {
    std::string out = failure_ + "\nlast steps:\n";
    for (const std::string& line : trace_) out += "  " + line + "\n";
    return out;
  }
  std::size_t steps() const { return steps_; }
  std::size_t calculates() const { return calculates_; }
  std::size_t sensibleCalculates() const { return sensibleCalculates_; }
  std::size_t failedCalculates() const { return failedCalculates_; }
  SchemaRoot& root() { return root_; }

 private:
  // Each cursor is moved by MoveCaret alone and never passed to the field. Every edit sends its
  // own caret, and Apply then sets the cursor to state.caret. That keeps it within 0..text size,
  // which keeps the insert and erase calls in range.
  struct FieldModel {
    model::FieldState state;
    int cursor;                   // where the view's caret stands for the next edit
    std::optional<double> fired;  // value of the last text that fired a change
  };

  EditField& InputFieldAt(std::size_t index) { return InputFields()[index].field(root_); }

  // The fields the design flow rule and the operating range tie together.
  const std::size_t kMeterLowerLimit = InputIndex("flow.lower_limit");
  const std::size_t kDesignFlow = InputIndex("flow.design_flow");
  const std::size_t kMeterError = InputIndex("flow.meter_error");
  const std::size_t kTemperatureMaximum = InputIndex("conditions.temperature_max");
  const std::size_t kTemperatureMinimum = InputIndex("conditions.temperature_min");

  // Every text the user can see or the sheets share, for comparing two moments.
  struct Snapshot {
    // The reals are kept as bit patterns, so -0.0 against 0.0, or two different NaNs, count as a
    // change.
    std::vector<std::string> texts;
    std::vector<std::uint64_t> reals;
    bool operator==(const Snapshot&) const = default;
  };

  enum class Op {
    TypeKey,
    TypeText,
    Paste,
    Backspace,
    Delete,
    DeleteSelection,
    SelectAllDelete,
    MoveCaret,
    SensibleRetype,
    MakeSensible,
    Calculate,
    CalculateTwice,
    InputTab,
    ResultTab,
    Menu,
    CloseHelp,
    Choose,
  };

  // ------------------------------------------------------------------------------- steps

  Op NextOp() {
    // Uniform over the twelve entries, so SensibleRetype comes three times in twelve. Every step
    // here keeps the fields complete except SelectAllDelete, and Calculate repairs that first.
    if (options_.sensibleOnly) {
      static constexpr Op kSensibleOps[] = {
          Op::SensibleRetype, Op::SensibleRetype, Op::SensibleRetype, Op::MoveCaret,
          Op::Calculate,      Op::CalculateTwice, Op::InputTab,       Op::ResultTab,
          Op::Menu,           Op::CloseHelp,      Op::Choose,         Op::SelectAllDelete};
      return kSensibleOps[source_.Below(std::size(kSensibleOps))];
    }
    // Weights out of 256.
    const std::uint32_t r = source_.Byte();
    // Each limit minus the one before is that op's share: Paste gets 35 of 256 and Choose the last
    // 10 (246..255).
    if (r < 50) return Op::TypeKey;
    if (r < 70) return Op::TypeText;
    if (r < 105) return Op::Paste;
    if (r < 120) return Op::Backspace;
    if (r < 128) return Op::Delete;
    if (r < 136) return Op::DeleteSelection;
    if (r < 144) return Op::SelectAllDelete;
    if (r < 154) return Op::MoveCaret;
    if (r < 174) return Op::SensibleRetype;
    if (r < 184) return Op::MakeSensible;
    if (r < 208) return Op::Calculate;
    if (r < 220) return Op::CalculateTwice;
    if (r < 228) return Op::InputTab;
    if (r < 236) return Op::ResultTab;
    if (r < 242) return Op::Menu;
    if (r < 246) return Op::CloseHelp;
    return Op::Choose;
  }

  void PlayStep() {
    const Op op = NextOp();
    // A field is drawn on every step, whether or not the op uses it.
    const std::size_t field = source_.Below(InputFields().size());
    FieldModel& model = fields_[field];
    const int length = static_cast<int>(model.state.text.size());
    switch (op) {
      case Op::TypeKey:
        TypeKeys(field, std::string(1, Key()));
        break;
      case Op::TypeText:
        TypeKeys(field, PasteText(field).substr(0, 40));
        break;
      case Op::Paste: {
        std::string text = PasteText(field);
        const std::uint32_t where = source_.Below(4);
        // A quarter of pastes, and every paste into a text over 20000 characters, replaces the
        // whole text. Otherwise where 1 inserts at the cursor, and where 2 or 3 replaces a random
        // range.
        if (where == 0 || length > 20000) {
          Trace("paste over all of", field, text);
          Edit(field, text, static_cast<int>(text.size()));
        } else {
          auto [from, to] = Selection(field, where == 1);
          Trace("paste at " + std::to_string(from) + ".." + std::to_string(to) + " of", field,
                text);
          const int caret = from + static_cast<int>(text.size());
          Edit(field, model.state.text.substr(0, from) + text + model.state.text.substr(to), caret);
        }
        break;
      }
      case Op::Backspace:
        Trace("backspace at " + std::to_string(model.cursor) + " in", field);
        // Backspace at the start and Delete at the end are traced but make no edit.
        if (model.cursor > 0) {
          std::string text = model.state.text;
          text.erase(static_cast<std::size_t>(model.cursor - 1), 1);
          Edit(field, std::move(text), model.cursor - 1);
        }
        break;
      case Op::Delete:
        Trace("delete at " + std::to_string(model.cursor) + " in", field);
        if (model.cursor < length) {
          std::string text = model.state.text;
          text.erase(static_cast<std::size_t>(model.cursor), 1);
          Edit(field, std::move(text), model.cursor);
        }
        break;
      case Op::DeleteSelection: {
        auto [from, to] = Selection(field, false);
        Trace("delete " + std::to_string(from) + ".." + std::to_string(to) + " of", field);
        if (from < to)
          Edit(field, model.state.text.substr(0, from) + model.state.text.substr(to), from);
        break;
      }
      case Op::SelectAllDelete:
        Trace("select all and delete in", field);
        Edit(field, std::string(), 0);
        break;
      case Op::MoveCaret:
        // Below(length + 1) gives 0..length, so the caret may stand after the last character.
        model.cursor = static_cast<int>(source_.Below(static_cast<std::uint32_t>(length) + 1));
        Trace("caret to " + std::to_string(model.cursor) + " in", field);
        break;
      case Op::SensibleRetype:
        SensibleRetype(field);
        break;
      case Op::MakeSensible:
        MakeSensible();
        break;
      case Op::Calculate:
        Trace("Calculate");
        Calculate();
        break;
      case Op::CalculateTwice:
        Trace("Calculate twice");
        CalculateTwice();
        break;
      case Op::InputTab:
      case Op::ResultTab:
      case Op::Menu:
      case Op::CloseHelp:
      case Op::Choose:
        PlayControl(op);
        break;
    }
  }

  char Key() {
    // One key in twenty is a random byte of any value. Otherwise it is a character of kKeys
    // without its terminating NUL, where the digits come twice as often as the others.
    static constexpr char kKeys[] = "0123456789.-+eE \t,0123456789.-eaZ";
    if (source_.Chance(5)) return static_cast<char>(source_.Byte());
    return kKeys[source_.Below(sizeof kKeys - 1)];
  }

  // A selection inside the field's text: from the view's caret when `atCaret` is set.
  std::pair<int, int> Selection(std::size_t field, bool atCaret) {
    const FieldModel& model = fields_[field];
    const auto length = static_cast<std::uint32_t>(model.state.text.size());
    // With atCaret both ends are the cursor, so a paste there inserts without replacing anything.
    int from = atCaret ? model.cursor : static_cast<int>(source_.Below(length + 1));
    int to = atCaret ? from : static_cast<int>(source_.Below(length + 1));
    if (from > to) std::swap(from, to);
    return {from, to};
  }

  // Types `keys` one at a time at the view's caret, as a keyboard does.
  void TypeKeys(std::size_t field, const std::string& keys) {
    Trace("type at " + std::to_string(fields_[field].cursor) + " in", field, keys);
    for (const char key : keys) {
      // The model is read again for each key because a rejected key restores the last complete
      // text and moves the cursor. Typing "-5" right after an emptied field's "0" gives "0-",
      // which is rejected back to "0", and then "05".
      FieldModel& model = fields_[field];
      std::string text = model.state.text;
      text.insert(static_cast<std::size_t>(model.cursor), 1, key);
      Edit(field, std::move(text), model.cursor + 1);
      if (!failure_.empty()) return;
    }
  }

  // A text to paste: random bytes, number characters, long digit runs, extreme exponents,
  // lone signs and points, commas, sensible numbers, shown numbers of random doubles.
  std::string PasteText(std::size_t field) {
    static constexpr const char* kSpecial[] = {
        "1e400",
        "-1e400",
        "1e-400",
        "0e5000",
        "1e5000",
        "-0",
        "0",
        "-",
        "+",
        ".",
        "-.",
        "+.",
        ",",
        "1,5",
        "1e",
        "1E-",
        "e5",
        " ",
        "\t",
        "1 e 5",
        "5 ",
        "1e5 ",
        "  7",
        "1.2.3",
        "..",
        "--1",
        "-0.0",
        "0.",
        ".0",
        "1e-5",
        "1E+308",
        "1.7976931348623157e308",
        "4.9e-324",
        "2.2250738585072014e-308",
        "1e4294967297",
        "1e-4294967297",
        "1e2147483648",
        "+7",
        "7e+ 3",
        "7e - 3",
        "1\t",
        "1 \te\t-\t2",
        "inf",
        "nan",
        "-e",
        "0x10",
    };
    static constexpr const char* kExponents[] = {
        "400",        "308",        "309",         "-400", "-324",  "-308",
        "4932",       "4933",       "-4951",       "5000", "99999", "4294967296",
        "4294967697", "2147483648", "-2147483649", "0",    "-0",    "18446744073709551616",
    };
    static constexpr char kNumberCharacters[] = "0123456789.-+eE \t,";
    std::string text;
    // Cases 4 and 5 both draw a special text, so specials come two times in ten. The default
    // copies whatever another field holds now.
    switch (source_.Below(10)) {
      case 0: {
        const std::uint32_t n = source_.Below(64);
        for (std::uint32_t i = 0; i < n; ++i) text.push_back(static_cast<char>(source_.Byte()));
        break;
      }
      case 1: {
        const std::uint32_t n = source_.Below(40);
        for (std::uint32_t i = 0; i < n; ++i) {
          text.push_back(kNumberCharacters[source_.Below(sizeof kNumberCharacters - 1)]);
        }
        break;
      }
      case 2: {
        // A long run of digits, perhaps with a point and an exponent.
        // Past 309 digits the mantissa overflows; runs of thousands are rarer, since every
        // digit past the overflow costs the extended arithmetic a slow step on infinity.
        const std::uint32_t n = 1 + source_.Below(source_.Chance(10) ? 5000 : 400);
        const char first = static_cast<char>('0' + source_.Below(10));
        const bool varied = source_.Chance(50);
        if (source_.Chance(20)) text.push_back('-');
        for (std::uint32_t i = 0; i < n; ++i) {
          // The varied run steps by 7 modulo 10, so a first digit of 3 gives 3, 0, 7, 4, 1, ...
          text.push_back(varied ? static_cast<char>('0' + (i * 7 + first) % 10) : first);
        }
        // The point's index is shifted by one after a leading '-', so the point never lands before
        // the sign.
        if (source_.Chance(30)) text.insert(source_.Below(n) + (text[0] == '-'), 1, '.');
        if (source_.Chance(30)) text += std::string("e") + kExponents[source_.Below(18)];
        break;
      }
      case 3:
        text = std::to_string(1 + source_.Below(9));
        if (source_.Chance(50)) text += "." + std::to_string(source_.Below(1000));
        text += (source_.Chance(50) ? "e" : "E");
        text += kExponents[source_.Below(std::size(kExponents))];
        if (source_.Chance(20)) text.insert(0, "-");
        break;
      case 4:
      case 5:
        text = kSpecial[source_.Below(std::size(kSpecial))];
        break;
      case 6:
        text = SensibleText(InputFields()[field].quantity);
        break;
      case 7: {
        std::uint64_t bits = 0;
        // Eight bytes give any bit pattern of a double, infinities, NaNs and subnormals included,
        // written as the program writes numbers.
        for (int i = 0; i < 8; ++i) bits = (bits << 8) | source_.Byte();
        text = RealToText(std::bit_cast<double>(bits));
        break;
      }
      case 8: {
        std::uint64_t bits = 0;
        for (int i = 0; i < 8; ++i) bits = (bits << 8) | source_.Byte();
        char buffer[64];
        // %g with 1 to 17 significant digits, so the same double may come out rounded or in full.
        std::snprintf(buffer, sizeof buffer, "%.*g", static_cast<int>(1 + source_.Below(17)),
                      std::bit_cast<double>(bits));
        text = buffer;
        break;
      }
      default:
        text =
            fields_[source_.Below(InputFields().size())].state.text;  // copied from another field
        break;
    }
    return text;
  }

  // A complete number text whose value is sensible for the quantity, in one of the ways a
  // user writes numbers.
  std::string SensibleText(Quantity quantity) {
    // The zero spellings are offered only for a quantity that accepts zero.
    const bool zeroAllowed = IsSensible(0.0, quantity);
    if (zeroAllowed && source_.Chance(10)) {
      static constexpr const char* kZeros[] = {"0", "-0", "0.", ".0", "0e5", "0.000"};
      return kZeros[source_.Below(std::size(kZeros))];
    }
    // Digits and a power of ten from 1e-6 to 1e6.
    const int digits = 1 + static_cast<int>(source_.Below(9));
    std::string mantissa = std::to_string(1 + source_.Below(9));
    for (int i = 1; i < digits; ++i) mantissa.push_back(static_cast<char>('0' + source_.Below(10)));
    int exponent = static_cast<int>(source_.Below(12)) - 6;  // of the first digit, -6..5
    bool negative = source_.Chance(quantity == Quantity::Temperature ? 40 : 20);
    // A negative temperature keeps its first digit in the tens at most, so with nine digits it
    // reads like -12.3456789.
    if (quantity == Quantity::Temperature && negative && exponent >= 2) exponent = 1;
    std::string text;
    switch (source_.Below(5)) {
      case 0:  // plain positional, as the program shows numbers
        // For mantissa "123" and exponent 2 this reads "1.23e2", that is 123.
        text = RealToText(std::stold(mantissa.substr(0, 1) + "." + mantissa.substr(1) + "e" +
                                     std::to_string(exponent)));
        break;
      case 1:  // scientific, either letter, perhaps a "+" and blanks
        text = mantissa.substr(0, 1) + (digits > 1 ? "." + mantissa.substr(1) : "");
        text += source_.Chance(50) ? "e" : "E";
        text += exponent < 0 ? "-" : (source_.Chance(30) ? "+" : "");
        text += std::to_string(std::abs(exponent));
        break;
      case 2:  // leading point or trailing point
        if (exponent < 0) {
          // For mantissa "123" and exponent -3 this gives ".00123", the same 1.23e-3.
          text = "." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + mantissa;
        } else {
          // With a non-negative exponent only the first digit is kept: mantissa "123" with
          // exponent 2 gives "100.".
          text = mantissa.substr(0, 1) + std::string(static_cast<std::size_t>(exponent), '0') + ".";
        }
        break;
      case 3:  // positional with a trailing blank or tab
        // Shifting the exponent by digits - 1 keeps the same value: mantissa "123" with exponent 2
        // reads "123e0".
        text = RealToText(std::stold(mantissa + "e" + std::to_string(exponent - digits + 1)));
        text += source_.Chance(50) ? " " : "\t";
        break;
      default:  // blanks around the exponent letter
        text = mantissa + " e " + std::to_string(exponent - digits + 1);
        break;
    }
    if (negative) text.insert(0, "-");
    return text;
  }

  // Types a sensible value over the field: pasted over all, typed over a selection of all,
  // or typed after emptying the field.
  void SensibleRetype(std::size_t field) {
    const std::string text = SensibleText(InputFields()[field].quantity);
    switch (source_.Below(3)) {
      case 0:
        Trace("paste sensible over all of", field, text);
        Edit(field, text, static_cast<int>(text.size()));
        break;
      case 1: {
        Trace("type sensible over all of", field, text);
        // Each edit replaces the whole text with one more character of the target, as typing over
        // a selection of all does. The loop ends at the first failure.
        for (std::size_t i = 1; i <= text.size() && failure_.empty(); ++i) {
          Edit(field, text.substr(0, i), static_cast<int>(i));
        }
        break;
      }
      default:
        Trace("empty, then type sensible in", field, text);
        // An emptied field shows "0" with its caret at 1 unless it keeps empty. TypeKeys then
        // appends after that "0", so this way may end in a text that is not the target.
        Edit(field, std::string(), 0);
        TypeKeys(field, text);
        break;
    }
  }

  // Pastes a sensible value over every field, or field behind a mirror, that is not sensible
  // (typing over an emptied field may leave "05" for "-5"); a random session does this now and
  // then so that its Calculates are often sensible, a sensible one before every Calculate.
  void MakeSensible() {
    // At most 100 rounds. Each round repastes only the fields that are not sensible, so if no
    // round succeeds, a later CalculateOnce reports the state.
    for (int round = 0; round < 100 && !IsSensibleState(); ++round) {
      for (std::size_t i = 0; i < InputFields().size(); ++i) {
        // A sensible state needs the two temperatures to differ, so a minimum equal to the maximum
        // is repasted even though it is sensible on its own.
        const bool equalRange = i == kTemperatureMinimum &&
                                IsComplete(fields_[kTemperatureMaximum].state.text) &&
                                IsComplete(fields_[i].state.text) &&
                                FieldValueOf(fields_[kTemperatureMaximum].state.text) ==
                                    FieldValueOf(fields_[i].state.text);
        if (IsSensibleField(i) && !equalRange) continue;
        const std::string text = SensibleText(InputFields()[i].quantity);
        Trace("paste sensible over all of", i, text);
        Edit(i, text, static_cast<int>(text.size()));
      }
    }
  }

  // ---------------------------------------------------------------------------- the model

  // The user's edit of a field, applied to the field and to the model.
  void Edit(std::size_t field, std::string newText, int caret) {
    // The real field takes the edit first, and the model follows only if the field's own number
    // test agrees.
    InputFieldAt(field).UserEdit(newText, caret);
    // The field's own test of the text must agree with the model of the rule.
    const std::string taken = LowerAscii(model::WithDecimalPoints(newText));
    const NumberText kind = model::ClassifyNumberText(taken);
    // The model classifies an empty text as a prefix, so the prefix tests are compared only for a
    // non-empty text.
    if (IsFieldNumber(taken) != (kind == NumberText::Complete) ||
        (!taken.empty() && IsNumberPrefix(taken) != (kind == NumberText::Prefix))) {
      Fail("the field's number test disagrees with the rule for '" + Printable(newText) + "'");
      return;
    }
    Apply(field, std::move(newText), caret);
    // The design flow rule runs only when the flow just became complete. A prefix or a rejected
    // flow leaves the meter error and the caption as they are.
    if (field == kDesignFlow && kind == NumberText::Complete) ApplyDesignFlowRule();
    CheckField(field);
  }

  void Apply(std::size_t field, std::string newText, int caret) {
    FieldModel& model = fields_[field];
    // The permitted error's empty text means "none"; every other field's shows "0".
    const bool keepsEmpty = FindFieldKey(InputFields()[field].key)->emptyOrNonNegative;
    const model::EditOutcome outcome =
        model::ApplyEdit(model.state, std::move(newText), caret, keepsEmpty);
    // An emptied field shows "0" without a change; its mirror receives 0.
    if (outcome.changed) model.fired = outcome.changed;
    // For a field that keeps empty, clearing fired makes CheckMirror expect the mirror's initial
    // text again.
    if (outcome.emptied) model.fired = keepsEmpty ? std::nullopt : std::optional<double>(0.0);
    // The cursor follows the caret the rule gives after every edit.
    model.cursor = model.state.caret;
  }

  // A complete design flow sets the meter error to 2 below the meter's lower limit (a lower
  // limit field holding a prefix reads as 0), otherwise to 1, and shows the flow in the caption.
  void ApplyDesignFlowRule() {
    // Edit calls this only for a complete flow, and the ApplyEdit just done set fired to that
    // value.
    const double flow = *fields_[kDesignFlow].fired;
    const FieldModel& lower = fields_[kMeterLowerLimit];
    const double lowerLimit = IsComplete(lower.state.text) ? FieldValueOf(lower.state.text) : 0.0;
    FieldModel& meterError = fields_[kMeterError];
    // A flow of 5 with a lower limit of "10" gives "2". The meter error's old caret is clamped to
    // the new one-character text.
    Apply(kMeterError, flow < lowerLimit ? "2" : "1", meterError.state.caret);
    caption_ = MeterErrorCaption(flow);
  }

  // The value a mirror holds now: the fired value, or its initial text read as a number.
  double MirrorValue(std::size_t field) const {
    const FieldModel& model = fields_[field];
    if (model.fired) return *model.fired;
    return TextToReal(*EntryOf(*InputFields()[field].mirror).initialText);
  }

  bool IsSensibleField(std::size_t field) const {
    const FieldModel& model = fields_[field];
    const Quantity quantity = InputFields()[field].quantity;
    if (!IsComplete(model.state.text) || !IsSensible(FieldValueOf(model.state.text), quantity))
      return false;
    // A field with no mirror is judged by its text alone.
    return !InputFields()[field].mirror || IsSensible(MirrorValue(field), quantity);
  }

  bool IsSensibleState() const {
    for (std::size_t i = 0; i < InputFields().size(); ++i) {
      if (!IsSensibleField(i)) return false;
    }
    // Both temperature texts are complete and sensible here, since every field passed the loop.
    return FieldValueOf(fields_[kTemperatureMaximum].state.text) !=
           FieldValueOf(fields_[kTemperatureMinimum].state.text);
  }

  // ----------------------------------------------------------------------- calculate steps

  std::vector<std::string> CalculateOnce() {
    // Sensibility is judged before the Calculate. The messages are cleared first, so afterwards
    // they hold only this Calculate's reports, and a copy is returned for CalculateTwice to
    // compare.
    const bool sensible = IsSensibleState();
    messages_.clear();
    root_.Calculate();
    ++calculates_;
    calculated_ = true;
    if (!messages_.empty()) ++failedCalculates_;
    if (sensible) {
      ++sensibleCalculates_;
      if (!messages_.empty()) {
        Fail("a Calculate with every input sensible reported: " + Printable(messages_[0], 200));
      }
    } else if (options_.sensibleOnly) {
      Fail("the sensible session reached a Calculate with an input that is not sensible");
    }
    return messages_;
  }

  void Calculate() {
    // In sensible mode the state is repaired first. If 100 rounds do not make it sensible,
    // CalculateOnce records the failure.
    if (options_.sensibleOnly) MakeSensible();
    if (failure_.empty()) CalculateOnce();
  }

  void CalculateTwice() {
    if (options_.sensibleOnly) MakeSensible();
    if (!failure_.empty()) return;
    const std::vector<std::string> first = CalculateOnce();
    // The snapshot and Check both come after the first Calculate, so the second must repeat the
    // same messages and leave every text and named value bit for bit the same.
    const Snapshot after = Take();
    if (!failure_.empty()) return;
    Check("after the first of two Calculates");
    if (!failure_.empty()) return;
    const std::vector<std::string> second = CalculateOnce();
    if (second != first) {
      Fail("a second Calculate reported differently (" + std::to_string(first.size()) + " and " +
           std::to_string(second.size()) + " messages)");
      return;
    }
    CompareSnapshots(after, Take(), "a second Calculate with no edit in between");
  }

  // Tabs, lists, the method choice and the menu: no text may change.
  void PlayControl(Op op) {
    const Snapshot before = Take();
    switch (op) {
      case Op::InputTab: {
        // Below(count + 3) - 1 gives -1..count + 1, so with 4 tabs the index runs from -1 to 5,
        // out of range on both sides.
        const int index = static_cast<int>(source_.Below(kInputTabCount + 3)) - 1;
        Trace("input tab " + std::to_string(index));
        root_.SelectInputTab(index);
        break;
      }
      case Op::ResultTab: {
        const int index = static_cast<int>(source_.Below(kResultTabCount + 3)) - 1;
        Trace("result tab " + std::to_string(index));
        root_.SelectResultTab(index);
        break;
      }
      case Op::Menu: {
        const int index = static_cast<int>(source_.Below(kMenuItemCount + 3)) - 1;
        Trace("menu item " + std::to_string(index));
        root_.ChooseMenuItem(index);
        if (index == kMenuAboutItem) aboutVisible_ = true;
        if (index == kMenuAgreementItem) agreementVisible_ = true;
        break;
      }
      case Op::CloseHelp:
        if (source_.Chance(50)) {
          Trace("close the about window");
          root_.aboutWindow().CloseRequest();
          aboutVisible_ = false;
        } else {
          Trace("close the agreement window");
          root_.agreementWindow().CloseRequest();
          agreementVisible_ = false;
        }
        break;
      default: {
        const std::size_t which = source_.Below(kChoiceCount);
        ChoiceGroup& choice = ChoiceAt(root_, which);
        const int count = static_cast<int>(choice.items().size());
        const int index =
            static_cast<int>(source_.Below(static_cast<std::uint32_t>(count) + 3)) - 1;
        Trace("choose item " + std::to_string(index) + " of list " + std::to_string(which));
        choice.Select(index);
        // An index out of range must leave the list's selection as it was, and Check holds the
        // list to the old index.
        if (index >= 0 && index < count) choices_[which] = index;
        break;
      }
    }
    CompareSnapshots(before, Take(), "a tab, list, method or menu step");
  }

  Snapshot Take() {
    Snapshot s;
    for (std::size_t i = 0; i < InputFields().size(); ++i) {
      s.texts.push_back(InputFieldAt(i).text());
    }
    for (const ResultField& f : ResultFields()) s.texts.push_back(f.get(root_).text());
    s.texts.push_back(root_.flow().meterErrorCaption().caption());
    for (const NameEntry& entry : kNames) {
      const TData* cell = root_.names().Find(entry.text);
      if (cell == nullptr) {
        s.texts.push_back("<none>");
        continue;
      }
      s.texts.push_back(std::to_string(static_cast<int>(cell->kind)) + ":" + ValueToText(*cell));
      s.reals.push_back(std::bit_cast<std::uint64_t>(cell->real));
    }
    return s;
  }

  void CompareSnapshots(const Snapshot& before, const Snapshot& after, const std::string& what) {
    if (before == after) return;
    // The first differing text is named. When every text matches, only a real's bits can differ.
    for (std::size_t i = 0; i < before.texts.size() && i < after.texts.size(); ++i) {
      if (before.texts[i] != after.texts[i]) {
        Fail(what + " changed text " + std::to_string(i) + " from '" + Printable(before.texts[i]) +
             "' to '" + Printable(after.texts[i]) + "'");
        return;
      }
    }
    Fail(what + " changed the value of a named value");
  }

  // ------------------------------------------------------------------------------- checks

  void CheckField(std::size_t field) {
    if (!failure_.empty()) return;
    const EditField& edit = InputFieldAt(field);
    const FieldModel& model = fields_[field];
    const std::string key(InputFields()[field].key);
    const NumberText held = model::ClassifyNumberText(edit.text());
    // The permitted error is empty until first typed into; every other field holds a number
    // or a prefix of one from the start.
    const bool emptyAllowed = FindFieldKey(key)->emptyOrNonNegative && model.state.text.empty();
    // An empty text classifies as a prefix, so emptiness is tested apart, allowed only for a
    // keeps-empty field the model also holds empty.
    if (held == NumberText::Rejected || (edit.text().empty() && !emptyAllowed)) {
      Fail(key + " holds '" + Printable(edit.text()) + "', not a number or prefix");
    } else if (edit.text() != model.state.text) {
      Fail(key + " holds '" + Printable(edit.text()) + "', the rule gives '" +
           Printable(model.state.text) + "'");
    } else if (edit.caret() != model.state.caret) {
      Fail(key + " has its caret at " + std::to_string(edit.caret()) + ", the rule gives " +
           std::to_string(model.state.caret));
    }
  }

  void CheckMirror(std::size_t field) {
    const std::optional<Name> name = InputFields()[field].mirror;
    if (!name || !failure_.empty()) return;
    const TData* cell = root_.names().Find(TextOf(*name));
    const FieldModel& model = fields_[field];
    const std::string key = std::string(InputFields()[field].key) + "'s mirror";
    // Before anything fired, the mirror must still be the initial string. After that it must be a
    // real with the exact bits of the fired value, so a text of "-0" needs -0.0 and not 0.0.
    if (cell == nullptr) {
      Fail(key + " was never declared");
    } else if (!model.fired) {
      if (cell->kind != Kind::String || cell->text != *EntryOf(*name).initialText) {
        Fail(key + " holds '" + Printable(ValueToText(*cell)) + "', its initial text expected");
      }
    } else if (cell->kind != Kind::Real || std::bit_cast<std::uint64_t>(cell->real) !=
                                               std::bit_cast<std::uint64_t>(*model.fired)) {
      Fail(key + " holds '" + Printable(ValueToText(*cell)) + "', the last complete text '" +
           Printable(model.state.lastComplete) + "' gives " + RealToText(*model.fired));
    }
  }

  void CheckResult(std::size_t index) {
    if (!failure_.empty()) return;
    const ResultField& result = ResultFields()[index];
    const std::string& text = result.get(root_).text();
    const std::string key = result.key;
    const TData* cell = result.name ? root_.names().Find(TextOf(*result.name)) : nullptr;
    // A non-finite result is caught by its shown text containing "INF" or "NAN".
    if (text.find("INF") != std::string::npos || text.find("NAN") != std::string::npos) {
      Fail(key + " shows a non-finite result '" + Printable(text) + "'");
      return;
    }
    switch (result.kind) {
      case ResultKind::Channel:
        // A channel row shows "0" for a null named value, and otherwise exactly the named value's
        // text.
        if (cell == nullptr || (cell->IsNull() ? text != "0" : cell->text != text)) {
          Fail(key + " shows '" + Printable(text) + "' but its named value holds '" +
               (cell ? Printable(ValueToText(*cell)) : "<none>") + "'");
          return;
        }
        break;
      case ResultKind::Summary: {
        // A summary row shows "0" until the session's first Calculate, and afterwards the text of
        // its named value.
        const std::string expected = !calculated_ ? "0" : cell ? ValueToText(*cell) : "<none>";
        if (text != expected) {
          Fail(key + " shows '" + Printable(text) + "', its named value says '" +
               Printable(expected) + "'");
          return;
        }
        break;
      }
      case ResultKind::Calculated:
        break;
    }
    // An empty summary row shows a value that no Calculate has written yet.
    const bool unwritten = result.kind == ResultKind::Summary && text.empty();
    // A result text must be the one seen at the last check, an unwritten summary, or a number as
    // RealToText writes it. Remembering each checked text lets a text the root never changes pass.
    if (text != results_[index] && !unwritten && !IsShownNumber(text)) {
      Fail(key + " shows '" + Printable(text) + "', which RealToText never writes");
    }
    results_[index] = text;
  }

  void Check(const char* when) {
    for (std::size_t i = 0; i < InputFields().size(); ++i) {
      CheckField(i);
      CheckMirror(i);
    }
    for (std::size_t i = 0; i < ResultFields().size(); ++i) CheckResult(i);
    if (failure_.empty() && root_.flow().meterErrorCaption().caption() != caption_) {
      Fail("the meter error caption reads '" + root_.flow().meterErrorCaption().caption() +
           "', expected '" + caption_ + "'");
    }
    for (std::size_t i = 0; i < kChoiceCount && failure_.empty(); ++i) {
      if (ChoiceAt(root_, i).selected() != choices_[i]) {
        Fail("list " + std::to_string(i) + " has item " +
             std::to_string(ChoiceAt(root_, i).selected()) + " selected, expected " +
             std::to_string(choices_[i]));
      }
    }
    // The expected visibility changes only with the menu and close steps in PlayControl.
    if (failure_.empty() && (root_.aboutWindow().visible() != aboutVisible_ ||
                             root_.agreementWindow().visible() != agreementVisible_)) {
      Fail("a help window is shown or hidden against the menu steps");
    }
    // Only a failure found by this Check, or left by an earlier part of the step, gets the moment
    // appended.
    if (!failure_.empty()) failure_ += std::string(" (") + when + ")";
  }

  void Fail(const std::string& what) {
    // Only the first failure is kept; later calls leave it as it was.
    if (failure_.empty()) failure_ = "step " + std::to_string(steps_) + ": " + what;
  }

  void Trace(std::string what) {
    if (options_.traceLength == 0) return;
    // The trace is a ring of the last traceLength lines, and a length of zero turns tracing off.
    if (trace_.size() >= options_.traceLength) trace_.pop_front();
    trace_.push_back(std::to_string(steps_) + " " + std::move(what));
  }
  void Trace(const std::string& what, std::size_t field, std::string_view text = {}) {
    if (options_.traceLength == 0) return;
    std::string line = what + " " + std::string(InputFields()[field].key);
    if (!text.empty()) line += " '" + Printable(text) + "'";
    Trace(std::move(line));
  }

  StepSource& source_;
  Options options_;
  SchemaRoot root_;
  std::vector<std::string> messages_;
  // One model for each input field, in the order of InputFields(), so a field's index is the same
  // in both.
  std::vector<FieldModel> fields_ = std::vector<FieldModel>(InputFields().size());
  std::vector<std::string> results_ = std::vector<std::string>(ResultFields().size());
  // The index each list is expected to have selected.
  std::array<int, kChoiceCount> choices_{};
  std::string caption_;
  bool aboutVisible_ = false;
  bool agreementVisible_ = false;
  // Set by the first Calculate; until then summary rows are expected to show "0".
  bool calculated_ = false;
  std::size_t steps_ = 0;
  std::size_t calculates_ = 0;
  std::size_t sensibleCalculates_ = 0;
  std::size_t failedCalculates_ = 0;
  std::string failure_;
  std::deque<std::string> trace_;
};

// Constructing the driver constructs the Session, which starts the root and checks it at once.
// Every other member only forwards to the Session.
SessionDriver::SessionDriver(StepSource& source, Options options)
    : session_(std::make_unique<Session>(source, options)) {}
SessionDriver::~SessionDriver() = default;
bool SessionDriver::Step() {
  return session_->Step();
}
bool SessionDriver::Run(std::size_t count) {
  return session_->Run(count);
}
const std::string& SessionDriver::failure() const {
  return session_->failure();
}
std::string SessionDriver::Report() const {
  return session_->Report();
}
std::size_t SessionDriver::steps() const {
  return session_->steps();
}
std::size_t SessionDriver::calculates() const {
  return session_->calculates();
}
std::size_t SessionDriver::sensibleCalculates() const {
  return session_->sensibleCalculates();
}
std::size_t SessionDriver::failedCalculates() const {
  return session_->failedCalculates();
}
SchemaRoot& SessionDriver::root() {
  return session_->root();
}

}  // namespace gascalc::session
