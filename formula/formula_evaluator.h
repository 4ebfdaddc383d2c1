// FormulaEvaluator: the formula element. It holds a formula text with numbered arguments
// %1..%n, pulls the arguments through its data inputs while it reads the text, computes as it
// reads (recursive descent, no syntax tree), and fires its result or reports a failure.
//
// The pipeline of one calculation, one file a role:
//   formula_scanner     one token at a time from the text, one token ahead of the reader;
//                       tokens are views into the formula text;
//   formula_reader      seven precedence levels, comparison (lowest) down to primary,
//                       computing as it reads; each argument is pulled when first reached and
//                       kept for the rest of the calculation;
//   formula_functions   every operation and function runs in 80-bit extended precision and
//                       stores its result to double; a fault (invalid operation, division by
//                       zero, overflow) is told by that result or by the floating-point status
//                       flags as soon as the step completes, and reported at the position the
//                       scanner has reached by then;
//   formula_evaluator   the element: success stores %0 and fires result; failure stores the
//                       kind and position and fires error, or shows the message (built here)
//                       through the reporter.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "values/link.h"
#include "values/state_keeper.h"
#include "values/tdata.h"

namespace gascalc {

enum class AngleUnit { Radians, Degrees };
enum class ResultKind { Real, Integer };
enum class FormulaError { None = -1, Syntax = 0, Calculation = 1 };

// Shows a failure to the user: the window's modal box, a test's recorder, standard error.
using MessageReporter = std::function<void(const std::string& caption, const std::string& text)>;

inline constexpr std::string_view kFormulaMessageCaption = "String-Debug";
// The failure message, byte-exact: a first line naming the kind, CR LF, the position.
std::string FormulaErrorMessage(FormulaError kind, int position);
// What went wrong in a failed calculation, in the engineer's words.
enum class FormulaFault : std::uint8_t {
  None,
  Syntax,                 // the formula's text cannot be read
  DivisionByZero,         // a quotient, or a power of 0 with an exponent <= 0
  NegativeRoot,           // the square root of a negative number (^0.5 or sqrt)
  NegativePower,          // another non-whole power of a negative number
  Overflow,               // a result, or a number read, too large for a double
  InvalidOperation,       // anything else without a value (ln of a negative number, ...)
  ArgumentNotCalculated,  // an argument is the result of a formula that failed
};
// "деление на ноль", "корень из отрицательного числа", "переполнение", ...
std::string_view FaultText(FormulaFault fault);

// What an argument is to the engineer, for a failure's message: its name and its unit, and
// for an input the page it stands on, as its tab names it. An argument with an empty name
// (a fixed factor) is left out of the message.
struct ArgumentName {
  ArgumentName() = default;
  ArgumentName(std::string name, std::string unit, std::string page = {}, bool fixed = false)
      : name(std::move(name)), unit(std::move(unit)), page(std::move(page)), fixed(fixed) {}

  std::string name;
  std::string unit;
  std::string page;  // "" for a value that is no input (a row, a range worked out)
  // A constant of the method: the same whatever the inputs (an unnamed argument is one too).
  bool fixed = false;
};
// What a failure's message says after where its formula stands: what went wrong, then each
// named argument the calculation read with the value read, the inputs under their pages
// ("деление на ноль; «Характеристики измеряемой среды» → Давление газа, Мин. = 0 МПа").
// `faultArgument` is the argument (from 1) that was not calculated, for that fault.
std::string FailureDetail(FormulaFault fault, int faultArgument,
                          const std::vector<ArgumentName>& names,
                          const std::vector<std::optional<double>>& read);

// The text of the NULL result record that a failed element delivers.
inline constexpr std::string_view kFailedResultText = "MathParse Exception";

class FormulaEvaluator {
 public:
  // Deepest nesting of parentheses, function calls and argument suffixes that a formula may
  // have; a deeper formula is a syntax error. Real formulas nest four levels at most.
  static constexpr int kMaxNesting = 256;

  // A Real result, default 0, angles in radians; failures go to `reporter` (may be null).
  FormulaEvaluator(std::string formula, int argumentCount,
                   const MessageReporter* reporter = nullptr);
  FormulaEvaluator(const FormulaEvaluator&) = delete;
  FormulaEvaluator& operator=(const FormulaEvaluator&) = delete;

  void SetResultKind(ResultKind kind) { resultKind_ = kind; }
  void SetDefault(double value);
  void SetAngleUnit(AngleUnit unit) { angleUnit_ = unit; }
  // Where the formula stands and what its arguments %1..%n are: a reported failure's message
  // gains a line naming them with the values this calculation read.
  void SetContext(std::string where, std::vector<ArgumentName> arguments) {
    where_ = std::move(where);
    argumentNames_ = std::move(arguments);
  }
  // Used when the error output is not connected; may be null (the failure is then silent).
  void SetReporter(const MessageReporter* reporter) { reporter_ = reporter; }

  // Event input calculate. A source that fires this element's calculate again while it is
  // pulled (a loop in the schema) is ignored.
  void Calculate(TData& incoming);
  void Calculate(TData&& incoming) { Calculate(incoming); }
  // Data output result: the last result, or after a failure the NULL record whose integer is
  // the error kind and whose text is "MathParse Exception".
  TData Result() const;
  // The same written into a record a puller keeps (no temporary record).
  void ResultInto(TData& out) const;

  // Data input Xk, 1 <= k <= argument count.
  DataInput& Argument(int k) { return arguments_.at(static_cast<std::size_t>(k - 1)); }
  int argumentCount() const { return static_cast<int>(arguments_.size()); }
  const std::string& formula() const { return formula_; }
  // How a printed calculation names each argument ("K", "Pв"); "x1".. unless told.
  void SetArgumentSymbols(std::vector<std::string> symbols) { symbols_ = std::move(symbols); }
  std::string argumentSymbol(int k) const;
  // Where the formula stands and what its arguments are, as SetContext told.
  const std::string& where() const { return where_; }
  const std::vector<ArgumentName>& argumentNames() const { return argumentNames_; }

  double lastResult() const { return lastResult_; }
  // Each argument %k as the last calculation pulled it; empty where that calculation did not
  // reach it (it failed before, or the formula does not use it) and before any calculation.
  // What a report shows as the working of a result, with lastResult() before its rounding.
  const std::vector<std::optional<double>>& lastArguments() const { return pulled_; }
  // The formula text without its end mark.
  std::string_view text() const {
    return std::string_view(formula_).substr(0, formula_.size() - 1);
  }
  FormulaError errorKind() const { return errorKind_; }
  // -1 after a success or before the first calculation; the reported position after a failure.
  int position() const { return position_; }
  // What went wrong in the last calculation (None after a success).
  FormulaFault fault() const { return fault_; }
  // The message a failure reports: the two lines of FormulaErrorMessage and, when the element
  // knows its context, a third: "WHERE: " and FailureDetail. Empty after a success.
  std::string failureMessage() const;
  // The third line's FailureDetail alone (empty after a success).
  std::string failureDetail() const;

  EventOutput result;  // fired with Real (or Integer) after a success
  EventOutput error;   // fired with Integer error kind after a failure, when connected

  // What a state keeper takes and puts back: the settings and the last calculation.
  struct KeptState {
    ResultKind resultKind;
    double defaultValue;
    AngleUnit angleUnit;
    double lastResult;
    FormulaError errorKind;
    int position;
    bool calculated;
    FormulaFault fault;
    int faultArgument;
    // The arguments the last calculation pulled: a snapshot of a calculated root carries the
    // working and the failures' wording of what its pages show.
    std::vector<std::optional<double>> pulled;
  };
  KeptState Keep() const {
    return {resultKind_, default_,    angleUnit_, lastResult_,    errorKind_,
            position_,   calculated_, fault_,     faultArgument_, pulled_};
  }
  void Restore(const KeptState& state);

 private:
  std::string formula_;  // with the end mark (code 1) appended
  std::vector<DataInput> arguments_;
  std::vector<std::string> symbols_;
  ResultKind resultKind_ = ResultKind::Real;
  double default_ = 0.0;
  AngleUnit angleUnit_ = AngleUnit::Radians;
  const MessageReporter* reporter_ = nullptr;

  double lastResult_ = 0.0;
  FormulaError errorKind_ = FormulaError::None;
  int position_ = -1;
  FormulaFault fault_ = FormulaFault::None;
  int faultArgument_ = 0;
  bool calculated_ = false;   // SetDefault sets the last result too until the first calculation
  bool calculating_ = false;  // a source that fires this element again meanwhile is ignored
  std::vector<std::optional<double>> pulled_;  // %k pulled in the current (or last) calculation
  std::string where_;
  std::vector<ArgumentName> argumentNames_;
};

}  // namespace gascalc
