// FormulaEvaluator: the formula element. It holds a formula text with numbered arguments
// %1..%n, pulls the arguments through its data inputs while it reads the text, computes as it
// reads (recursive descent, no syntax tree), and fires its result or reports a failure.
//
// The pipeline of one calculation, all in formula_evaluator.cpp:
//   scanner     one token at a time from the text, one token ahead of the reader; tokens are
//               views into the formula text (no copies, no allocation);
//   reader      seven precedence levels, comparison (lowest) down to primary, computing as it
//               reads; arguments are pulled when first reached and cached for the calculation;
//   faults      every operation runs in 80-bit extended precision and its result is stored to
//               double; the floating-point status flags (invalid, division by zero, overflow)
//               tell a fault, which is reported at the position the scanner has reached when
//               that operation completes (formula_fp.h, FaultChecks);
//   element     success stores %0 and fires result; failure stores the kind and position and
//               fires error, or shows the message through the reporter.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "values/link.h"
#include "values/tdata.h"

namespace gascalc {

enum class AngleUnit { Radians, Degrees };
enum class ResultKind { Real, Integer };
enum class FormulaError { None = -1, Syntax = 0, Calculation = 1 };
// When the floating-point fault flags are tested. Deferred (the default): before a source is
// pulled (if something was computed since the last test) and once at the end, so no source
// is pulled after a fault; a calculation that faulted is then read once more, testing after
// every operation and reusing the values already pulled, to find the position of the first
// fault. EachOperation: after every operation from the start. Both give the same results,
// error kinds and positions; Deferred is faster.
enum class FaultChecks { Deferred, EachOperation };

// Shows a failure to the user: the window's modal box, a test's recorder, standard error.
using MessageReporter = std::function<void(const std::string& caption, const std::string& text)>;

inline constexpr std::string_view kFormulaMessageCaption = "String-Debug";
// The failure message, byte-exact: a first line naming the kind, CR LF, the position.
std::string FormulaErrorMessage(FormulaError kind, int position);
// The text of the NULL result record that a failed element delivers.
inline constexpr std::string_view kFailedResultText = "MathParse Exception";

class FormulaEvaluator {
 public:
  // Deepest nesting of parentheses, function calls and argument suffixes that a formula may
  // have; a deeper formula is a syntax error. Real formulas nest four levels at most.
  static constexpr int kMaxNesting = 256;

  FormulaEvaluator(std::string formula, int argumentCount);

  void SetResultKind(ResultKind kind) { resultKind_ = kind; }
  void SetDefault(double value);
  void SetAngleUnit(AngleUnit unit) { angleUnit_ = unit; }
  void SetFaultChecks(FaultChecks checks) { faultChecks_ = checks; }
  // On (the default), the scanner reads "%k" and "^k" (k a short run of digits) as one token
  // each where that cannot change the outcome, which saves the reader work on the commonest
  // pieces of a formula. Off reads every token on its own; values, error kinds and positions
  // are the same either way.
  void SetTokenFusion(bool on) { tokenFusion_ = on; }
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

  double lastResult() const { return lastResult_; }
  FormulaError errorKind() const { return errorKind_; }
  // -1 after a success or before the first calculation; the reported position after a failure.
  int position() const { return position_; }

  EventOutput result;  // fired with Real (or Integer) after a success
  EventOutput error;   // fired with Integer error kind after a failure, when connected

 private:
  friend class FormulaReader;

  std::string formula_;  // with the end mark (code 1) appended
  std::vector<DataInput> arguments_;
  ResultKind resultKind_ = ResultKind::Real;
  double default_ = 0.0;
  AngleUnit angleUnit_ = AngleUnit::Radians;
  FaultChecks faultChecks_ = FaultChecks::Deferred;
  bool tokenFusion_ = true;
  const MessageReporter* reporter_ = nullptr;

  double lastResult_ = 0.0;
  FormulaError errorKind_ = FormulaError::None;
  int position_ = -1;
  TData incoming_;
  TData pulled_;  // the record each argument is pulled into, kept between pulls
  const TData* incomingOriginal_ = nullptr;
  bool incomingCopied_ = false;
  // The per-calculation argument cache: an entry is valid in the calculation whose stamp it
  // carries, so starting a calculation clears every read flag at once.
  struct CachedArgument {
    double value = 0.0;
    std::uint32_t stamp = 0;
  };
  std::vector<CachedArgument> cache_;
  std::uint32_t stamp_ = 0;
  // Values of %k(x) and %k[i] pulled in this calculation, in order: the second reading of a
  // faulted calculation takes them from here instead of pulling again.
  std::vector<double> suffixValues_;
  // Decimal literals without an exponent, converted once: the offset of each in the text,
  // in reading order, with its value.
  struct ConvertedLiteral {
    std::size_t offset = 0;
    double value = 0.0;
  };
  std::vector<ConvertedLiteral> literals_;
  bool calculating_ = false;  // a source that fires this element again meanwhile is ignored
};

}  // namespace gascalc
