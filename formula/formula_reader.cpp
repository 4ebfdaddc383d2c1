// Formula reader: reads a formula by recursive descent and computes while it reads, checking
// each step as it completes.
#include "formula/formula_reader.h"

#include <climits>
#include <cmath>
#include <cstddef>
#include <numbers>

#include "formula/formula_functions.h"
#include "formula/formula_scanner.h"
#include "values/conversions.h"

// Some steps read the fault flags: clang must not compute a floating-point operation the
// formula does not ask for (both arms of a choice, say), whose flags could be blamed on them
// (GCC does not, -ftrapping-math being its default).
#if defined(__clang__)
#pragma STDC FENV_ACCESS ON
#endif

namespace gascalc::formula {
namespace {

const DataInput kUnconnected{};

// The reader of one calculation. A failure stops the scanner, whose token then stays Failed,
// so every level returns at once.
class Reader {
 public:
  Reader(const char* text, ReaderInputs& inputs) : scanner_(text), in_(inputs) {}

  Reading Run() {
    Next();
    const double value = Comparison();
    if (!failed() && token().kind != Tok::End) SyntaxError();
    if (!failed() && !std::isfinite(value)) CalculationError(NotFiniteFault(value));
    if (failed()) return {kind_, position_, 0.0, fault_, faultArgument_};
    return {FormulaError::None, -1, value};
  }

 private:
  const Token& token() const { return scanner_.token(); }
  void Next() { scanner_.Next(); }
  bool failed() const { return token().kind == Tok::Failed; }

  // ------------------------------------------------------------------------------ failures

  void Fail(FormulaError kind, FormulaFault fault, int argument = 0) {
    if (failed()) return;
    kind_ = kind;
    fault_ = fault;
    faultArgument_ = argument;
    // The characters consumed; a formula longer than an int reports the largest int.
    const std::ptrdiff_t consumed = scanner_.consumed();
    position_ = consumed > INT_MAX ? INT_MAX : static_cast<int>(consumed);
    scanner_.Stop();
  }
  void SyntaxError() { Fail(FormulaError::Syntax, FormulaFault::Syntax); }
  void CalculationError(FormulaFault fault) { Fail(FormulaError::Calculation, fault); }

  static FormulaFault NotFiniteFault(double value) {
    return std::isnan(value) ? FormulaFault::InvalidOperation : FormulaFault::Overflow;
  }

  // The result of an operation; a fault fails the calculation. `fault` says what went wrong
  // (asked only then).
  template <typename Fault>
  double Checked(std::optional<double> result, Fault fault) {
    if (!result) {
      CalculationError(fault());
      return 0.0;
    }
    return *result;
  }
  // A number that enters the calculation (an argument, %0): one that is not finite cannot be
  // computed with.
  double Admitted(double value) {
    if (!std::isfinite(value)) {
      CalculationError(NotFiniteFault(value));
      return 0.0;
    }
    return value;
  }
  // A number just converted from text (on clear flags): the conversion runs inside the
  // calculation, so a fault in it counts even where its result is finite (0e5000 overflows a
  // power of ten on the way to 0). Without an exponent the conversion can fault only by
  // overflowing to an infinity, and its value tells.
  double Converted(double value) {
    if (FaultsAfter(value) != 0) {
      CalculationError(FormulaFault::Overflow);
      return 0.0;
    }
    return Admitted(value);
  }

  // "token must be current" rules: a syntax error otherwise.
  bool Expect(Tok kind) {
    if (token().kind == kind) return true;
    SyntaxError();
    return false;
  }

  // ------------------------------------------------------------------------------ levels

  // Level 1: comparisons, 1 when the relation holds, else 0. Every nested expression (in
  // parentheses, function arguments, argument suffixes) enters here, so the depth is counted
  // here: the whole formula is depth 0, and kMaxNesting nested levels are allowed.
  double Comparison() {
    if (depth_ > FormulaEvaluator::kMaxNesting) {
      SyntaxError();
      return 0.0;
    }
    ++depth_;
    double a = Additive();
    for (;;) {
      const Tok op = token().kind;
      if (op != Tok::Less && op != Tok::Greater && op != Tok::Equal && op != Tok::LessEq &&
          op != Tok::GreaterEq) {
        break;
      }
      Next();
      const double b = Additive();
      if (failed()) break;
      bool holds = false;
      switch (op) {
        case Tok::Less:
          holds = a < b;
          break;
        case Tok::Greater:
          holds = a > b;
          break;
        case Tok::Equal:
          holds = a == b;
          break;
        case Tok::LessEq:
          holds = a <= b;
          break;
        default:
          holds = a >= b;
          break;
      }
      a = holds ? 1.0 : 0.0;
    }
    --depth_;
    return a;
  }

  // Level 2: sum and difference.
  double Additive() {
    double a = Multiplicative();
    for (;;) {
      const Tok op = token().kind;
      if (op != Tok::Plus && op != Tok::Minus) break;
      Next();
      const double b = Multiplicative();
      if (failed()) break;
      const long double la = a;
      a = Checked(Arithmetic(op == Tok::Plus ? la + b : la - b),
                  [] { return FormulaFault::Overflow; });
    }
    return a;
  }

  // Level 3: product, quotient, div, mod.
  double Multiplicative() {
    double a = Power();
    for (;;) {
      const Tok op = token().kind;
      const Name name = token().name;
      const bool integerOp = op == Tok::Identifier && (name == Name::Div || name == Name::Mod);
      if (!integerOp && op != Tok::Star && op != Tok::Slash) break;
      Next();
      const double b = Power();
      if (failed()) break;
      if (integerOp) {
        a = Checked(IntegerDivision(a, b, name == Name::Mod),
                    [b] { return IntegerDivisionFault(b); });
      } else {
        const long double la = a;
        a = Checked(Arithmetic(op == Tok::Star ? la * b : la / b), [op, b] {
          return op == Tok::Slash && b == 0.0 ? FormulaFault::DivisionByZero
                                              : FormulaFault::Overflow;
        });
      }
    }
    return a;
  }

  // Level 4: power, left to right.
  double Power() {
    double a = Sign();
    while (token().kind == Tok::Caret) {
      Next();
      const double b = Sign();
      if (failed()) break;
      a = Checked(formula::Power(a, b), [a, b] { return PowerFault(a, b); });
    }
    return a;
  }

  // Level 5: at most one sign, applied to the whole of level 6.
  double Sign() {
    const Tok op = token().kind;
    if (op == Tok::Plus || op == Tok::Minus) {
      Next();
      const double v = Logical();
      return op == Tok::Minus ? -v : v;
    }
    return Logical();
  }

  // Level 6: and, or, xor of primaries; 1 or 0.
  double Logical() {
    double a = Primary();
    while (token().kind == Tok::Identifier &&
           (token().name == Name::And || token().name == Name::Or || token().name == Name::Xor)) {
      const Name op = token().name;
      Next();
      const double b = Primary();
      if (failed()) break;
      const bool x = a != 0.0;
      const bool y = b != 0.0;
      const bool r = op == Name::And ? (x && y) : op == Name::Or ? (x || y) : (x != y);
      a = r ? 1.0 : 0.0;
    }
    return a;
  }

  // Level 7: primary.
  double Primary() {
    switch (token().kind) {
      case Tok::Percent:
        return ArgumentReference();
      case Tok::LParen: {
        Next();
        const double v = Comparison();
        if (!Expect(Tok::RParen)) return 0.0;
        Next();
        return v;
      }
      case Tok::Integer:
      case Tok::Real: {
        double v = 0.0;
        if (token().exponent) {
          ClearStrayFaults();
          v = Converted(NumberValue(token()));
        } else {
          v = Admitted(NumberValue(token()));
        }
        Next();
        return v;
      }
      case Tok::Hex: {
        const double v = static_cast<std::int32_t>(token().hex);
        Next();
        return v;
      }
      case Tok::Identifier:
        switch (token().name) {
          case Name::Pi:
            Next();
            return std::numbers::pi;
          case Name::E:
            Next();
            return std::numbers::e;
          case Name::Other:
          case Name::Div:
          case Name::Mod:
          case Name::And:
          case Name::Or:
          case Name::Xor:
            SyntaxError();
            return 0.0;
          default:
            return FunctionCall(token().name);
        }
      case Tok::Failed:
        return 0.0;
      default:
        SyntaxError();
        return 0.0;
    }
  }

  // ------------------------------------------------------------------------------ functions

  double FunctionCall(Name name) {
    Next();
    if (!Expect(Tok::LParen)) return 0.0;
    Next();
    double x = Comparison();
    double y = 1.0;  // round, frac and trunc without a second argument
    switch (name) {
      case Name::Atan:
      case Name::Log:
        if (!Expect(Tok::Comma)) return 0.0;
        Next();
        y = Comparison();
        break;
      case Name::Round:
      case Name::Frac:
      case Name::Trunc:
        if (token().kind == Tok::Comma) {
          Next();
          y = Comparison();
        }
        break;
      case Name::Min:
      case Name::Max:
        while (token().kind == Tok::Comma) {
          Next();
          const double next = Comparison();
          if (failed()) return 0.0;
          if (name == Name::Min ? x > next : x < next) x = next;
        }
        break;
      default:
        break;
    }
    if (!Expect(Tok::RParen)) return 0.0;
    const double value = Checked(ApplyFunction(name, x, y, in_.angleUnit),
                                 [name, x] { return FunctionFault(name, x); });
    Next();
    return value;
  }

  // ------------------------------------------------------------------------------ arguments

  // %0 (the last result), %k, %k(a) or %k[i] / %k[i, j].
  double ArgumentReference() {
    Next();
    if (token().kind != Tok::Integer) {
      SyntaxError();
      return 0.0;
    }
    int k = 0;  // saturated far above any argument count
    for (char digit : token().text) k = k > 100000000 ? k : k * 10 + (digit - '0');
    if (k == 0) {
      Next();
      return Admitted(in_.lastResult);
    }
    if (k > static_cast<int>(in_.arguments.size())) {
      SyntaxError();
      return 0.0;
    }
    Next();
    if (token().kind == Tok::LParen) return CalledArgument(k);
    if (token().kind == Tok::LBracket) return IndexedArgument(k);
    std::optional<double>& known = in_.pulled[static_cast<std::size_t>(k - 1)];
    if (!known) {
      const double value = PlainArgument(k);
      // An argument without a value (a failed formula's result) is not one that was read.
      if (failed()) return 0.0;
      known = value;
    }
    return *known;
  }

  const DataInput& Input(int k) const { return in_.arguments[static_cast<std::size_t>(k - 1)]; }

  // %k: Xk pulled (when connected and not answering Break), else the incoming value.
  double PlainArgument(int k) {
    const DataInput& input = Input(k);
    if (input.connected()) {
      TData pulled;
      input.PullInto(pulled);
      if (!pulled.IsBreak()) return ArgumentValue(pulled, k);
    }
    return ArgumentValue(InputAsValue(in_.incoming, kUnconnected), k);
  }

  // The number of an argument's value; a failed formula element's record fails this
  // calculation the same way.
  double ArgumentValue(const TData& v, int k) {
    if (v.IsNull() && v.text == kFailedResultText) {
      Fail(v.integer <= 0 ? FormulaError::Syntax : FormulaError::Calculation,
           FormulaFault::ArgumentNotCalculated, k);
      return 0.0;
    }
    return Number(v);
  }

  // ValueToReal of a value a source delivered; text is converted.
  double Number(const TData& v) {
    if (v.kind != Kind::String) return Admitted(ValueToReal(v));
    ClearStrayFaults();
    return Converted(TextToReal(v.text));
  }

  // %k(a): Xk pulled with a Real a preset; not cached.
  double CalledArgument(int k) {
    Next();
    const double a = Comparison();
    if (!Expect(Tok::RParen)) return 0.0;
    const DataInput& input = Input(k);
    TData answer = TData::Break();  // what an unconnected input answers
    if (input.connected()) answer = input.Pull(TData::Real(a));
    if (answer.IsNull()) {
      CalculationError(FormulaFault::InvalidOperation);
      return 0.0;
    }
    const double value = Number(answer);
    Next();
    return value;
  }

  // %k[i] from an Array source, %k[i, j] from a Matrix source.
  double IndexedArgument(int k) {
    Next();
    const double i = Comparison();
    bool matrix = false;
    double j = 0.0;
    if (token().kind == Tok::Comma) {
      matrix = true;
      Next();
      j = Comparison();
    }
    if (!Expect(Tok::RBracket)) return 0.0;
    const DataInput& input = Input(k);
    TData source = TData::Break();
    if (input.connected()) source = input.Pull();
    TData element;
    if (matrix) {
      std::int64_t row = 0;
      std::int64_t column = 0;
      if (source.kind != Kind::Matrix || !source.source || !RoundToInt64(i, row) ||
          !RoundToInt64(j, column)) {
        CalculationError(FormulaFault::InvalidOperation);
        return 0.0;
      }
      element = source.source->MatrixElement(row, column);
      if (element.IsNull()) {
        CalculationError(FormulaFault::InvalidOperation);
        return 0.0;
      }
    } else {
      if (source.kind != Kind::Array || !source.source) {
        CalculationError(FormulaFault::InvalidOperation);
        return 0.0;
      }
      const bool found = source.source->ArrayElement(i, element);
      if (!found) {
        CalculationError(FormulaFault::InvalidOperation);
        return 0.0;
      }
    }
    const double value = Number(element);
    Next();
    return value;
  }

  Scanner scanner_;
  ReaderInputs& in_;
  FormulaError kind_ = FormulaError::None;
  int position_ = -1;
  FormulaFault fault_ = FormulaFault::None;
  int faultArgument_ = 0;
  int depth_ = 0;
};

}  // namespace

Reading ReadFormula(const char* text, ReaderInputs& inputs) {
  return Reader(text, inputs).Run();
}

}  // namespace gascalc::formula
