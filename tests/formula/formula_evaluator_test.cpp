// The formula evaluator through its public face: one line a case, each naming the formula, the
// values its arguments deliver, and the value or the error kind and position expected.
#include "formula/formula_evaluator.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "values/conversions.h"

namespace gascalc {
namespace {

// Pi as a double, the expected value of the PI, pi and Pi constants and of several trigonometric
// results below.
constexpr double kPi = std::numbers::pi;

// What one argument input is wired to: a source answering a fixed value, or nothing.
using Wire = std::optional<TData>;
// A wire whose source answers this real number on every pull.
Wire Real(double value) {
  return TData::Real(value);
}
// A wire whose source answers text; the evaluator converts it, so Text("0.025") and Real(0.025)
// serve alike in the sheet formulas, and an empty text reads as zero.
Wire Text(const char* text) {
  return TData::Str(text);
}
// Bench skips a wire holding no value, so that argument input is left unconnected and never gets a
// source of its own.
const Wire kUnconnected = std::nullopt;

// What one Calculate observed. The position stays -1 unless the element reports an error. The
// fired field counts result events, and messages collects every text handed to the reporter, in
// order.
struct Outcome {
  FormulaError kind = FormulaError::None;
  int position = -1;
  double value = 0.0;
  int fired = 0;
  std::vector<std::string> messages;
};

// An element built for one formula with constant sources; records what it fires and shows.
class Bench {
 public:
  // Builds the element with one argument input per wire and sets the angle unit. It then hooks up
  // the reporter, the result event and a constant source for each wire. Every callback captures
  // this, so a Bench is only used where it was built.
  Bench(const std::string& formula, const std::vector<Wire>& wires,
        AngleUnit unit = AngleUnit::Radians)
      : element(formula, static_cast<int>(wires.size())), wires_(wires) {
    element.SetAngleUnit(unit);
    // Every message must carry the caption "String-Debug", which is also the value of
    // kFormulaMessageCaption. The text is collected so CheckOutcome can compare it.
    reporter_ = [this](const std::string& caption, const std::string& text) {
      EXPECT_EQ(caption, "String-Debug");
      last_.messages.push_back(text);
    };
    // The element keeps a pointer to reporter_, which lives as long as this Bench.
    element.SetReporter(&reporter_);
    // On a success the result event fires once; CheckOutcome demands exactly one firing, and none
    // on a failure.
    element.result.Connect([this](TData& value) {
      ++last_.fired;
      last_.value = value.real;
    });
    // Wires count from zero and argument inputs from one, so wire k feeds input k + 1.
    for (std::size_t k = 0; k < wires_.size(); ++k) {
      if (!wires_[k]) continue;
      // Each pull is counted for its wire and copies the fixed value into the out record.
      element.Argument(static_cast<int>(k + 1)).Connect([this, k](TData& out) {
        ++pulls[k];
        out = *wires_[k];
      });
    }
    // One counter per wire. Sizing the vector after the connections is sound because the sources
    // run only inside Calculate.
    pulls.assign(wires_.size(), 0);
  }

  // Clears the last outcome first, so that events and messages of an earlier calculation are not
  // counted again. It then reads the error kind and position from the element. The default
  // incoming record is TData{}, which is what unconnected arguments fall back to.
  Outcome Calculate(TData incoming = TData{}) {
    last_ = Outcome{};
    element.Calculate(incoming);
    last_.kind = element.errorKind();
    last_.position = element.position();
    // On a success the value comes from lastResult(), not from the event alone. A failure leaves
    // the value at 0.0, because no event fires.
    if (last_.kind == FormulaError::None) last_.value = element.lastResult();
    return last_;
  }

  // Public so that single tests can reconnect arguments or read fault(), failureDetail() and
  // SetContext through the bench.
  FormulaEvaluator element;
  std::vector<int> pulls;

 private:
  std::vector<Wire> wires_;
  MessageReporter reporter_;
  Outcome last_;
};

// The expectation of one case. Position is checked only for errors, and value and tolerance only
// for successes. A tolerance of 0 asks for exact equality.
struct Expected {
  FormulaError kind;
  int position;  // errors
  double value;  // successes
  double tolerance;
};
// An exact success, compared with EXPECT_EQ.
Expected Is(double value) {
  return {FormulaError::None, -1, value, 0.0};
}
// A success within an absolute tolerance, by default 1e-12.
Expected Near(double value, double tolerance = 1e-12) {
  return {FormulaError::None, -1, value, tolerance};
}
// A syntax error reported at this position.
Expected SyntaxAt(int position) {
  return {FormulaError::Syntax, position, 0.0, 0.0};
}
// A calculation error reported at this position.
Expected CalculationAt(int position) {
  return {FormulaError::Calculation, position, 0.0, 0.0};
}

// One table row. Line is the source line of the row, so a failure inside the single looping test
// still names its row.
struct Case {
  int line;
  std::string formula;
  std::vector<Wire> wires;
  Expected expected;
  AngleUnit unit = AngleUnit::Radians;
};
// Fills the line with the line of the table entry. The remaining fields follow in order: formula,
// wires, expected, and optionally the angle unit.
#define CASE(...)         \
  Case {                  \
    __LINE__, __VA_ARGS__ \
  }

// ASSERT_EQ on the kind returns only from this function, so a wrong kind skips the detail checks
// of this one scenario. CheckCase still runs the others.
void CheckOutcome(const Case& c, const Outcome& got, const char* how) {
  SCOPED_TRACE(testing::Message() << "line " << c.line << ", '" << c.formula << "', " << how);
  const Expected& want = c.expected;
  ASSERT_EQ(static_cast<int>(got.kind), static_cast<int>(want.kind));
  // A success must fire exactly once, show no message and leave the position at -1. A failure must
  // fire nothing and report exactly one message, equal to FormulaErrorMessage for the expected
  // kind and position.
  if (want.kind == FormulaError::None) {
    EXPECT_EQ(got.fired, 1);
    EXPECT_TRUE(got.messages.empty());
    if (want.tolerance == 0.0) {
      EXPECT_EQ(got.value, want.value);
    } else {
      EXPECT_NEAR(got.value, want.value, want.tolerance);
    }
    EXPECT_EQ(got.position, -1);
  } else {
    EXPECT_EQ(got.fired, 0);
    EXPECT_EQ(got.position, want.position);
    ASSERT_EQ(got.messages.size(), 1U);
    EXPECT_EQ(got.messages[0], FormulaErrorMessage(want.kind, want.position));
  }
}

// Runs one case in four settings: a fresh element, the same element again, elements started with
// foreign fault flags raised, and, where the first argument has a source, a calculation after a
// failed one. Every setting must give the same outcome.
void CheckCase(const Case& c) {
  // Start from clear fault flags, whatever ran before in this process.
  std::feclearexcept(FE_ALL_EXCEPT);
  // A fresh element.
  Bench fresh(c.formula, c.wires, c.unit);
  // Only the first outcome is checked here; the second calculation must repeat it exactly.
  const Outcome first = fresh.Calculate();
  CheckOutcome(c, first, "fresh element");
  // The same element twice in a row agrees, and no fault flag is left behind.
  const Outcome again = fresh.Calculate();
  CheckOutcome(c, again, "second calculation");
  // Underflow and inexact are left out of the mask, because cases such as 1e-300*1e-300 are
  // successes that raise them.
  EXPECT_EQ(std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW), 0) << c.formula;
  // Fault flags someone else left raised neither disturb the calculation nor get lost, and
  // giving them back raises no other flag and unmasks no trap: a division by zero afterwards
  // still only raises its flag (a C library that confused flags and masks stopped the process).
  for (const int foreign : {FE_DIVBYZERO | FE_INVALID | FE_OVERFLOW, FE_OVERFLOW}) {
    Bench flagged(c.formula, c.wires, c.unit);
    // Raised after the Bench is built and just before the calculation, so the evaluator starts its
    // work with them set.
    std::feraiseexcept(foreign);
    CheckOutcome(c, flagged.Calculate(), "with foreign fault flags raised");
    // Equality over the three flags shows both halves of the rule: the foreign flags survive, and
    // the evaluator adds none of its own.
    EXPECT_EQ(std::fetestexcept(FE_DIVBYZERO | FE_INVALID | FE_OVERFLOW), foreign);
    std::feclearexcept(FE_ALL_EXCEPT);
    // Volatile keeps the division from being folded away at compile time, so it really runs and
    // raises FE_DIVBYZERO. If a trap had been unmasked, the process would stop here.
    volatile double zero = 0.0;
    volatile double quotient = 1.0 / zero;
    EXPECT_TRUE(std::isinf(quotient));
    EXPECT_EQ(std::fetestexcept(FE_DIVBYZERO), FE_DIVBYZERO);
    // Cleared so the next foreign set and the next case start from nothing raised.
    std::feclearexcept(FE_ALL_EXCEPT);
  }
  // After a failure: the first argument delivers a failed element's record once.
  if (!c.wires.empty() && c.wires[0]) {
    std::vector<Wire> wires = c.wires;
    Bench recovering(c.formula, wires, c.unit);
    bool failOnce = true;
    const TData good = *wires[0];
    // The test expects this connection to take the place of the constant one Bench made. The first
    // pull answers a failed element's record; every later pull answers the case's own value.
    recovering.element.Argument(1).Connect([&](TData& out) {
      if (failOnce) {
        // A Null record with integer 1 and kFailedResultText is the shape Result() gives after a
        // calculation failure, as the element tests below check.
        out = TData{};
        out.integer = 1;
        out.text = std::string(kFailedResultText);
        failOnce = false;
      } else {
        out = good;
      }
    });
    // This calculation fails, or never pulls argument 1 at all when the formula fails earlier; its
    // outcome is ignored. Only the next one must match the case.
    recovering.Calculate();
    CheckOutcome(c, recovering.Calculate(), "after a failure");
  }
}

// ------------------------------------------------------------------------------------------

const Case kLanguage[] = {
    // Blanks between tokens; arguments.
    CASE("1- %1 - %2", {Real(0.02), Real(0.01)}, Near(0.97, 1e-15)),
    CASE("%1", {Real(2.5)}, Is(2.5)),
    CASE("\t%1\t*\t2 ", {Real(2.5)}, Is(5)),
    // Precedence and associativity.
    CASE("-2^2", {}, Is(4)),
    CASE("2^3^2", {}, Is(64)),
    CASE("2*1 or 0", {}, Is(2)),
    CASE("1+2*3", {}, Is(7)),
    CASE("(1+2)*3", {}, Is(9)),
    CASE("10-4-3", {}, Is(3)),
    CASE("64/4/2", {}, Is(8)),
    CASE("-3+5", {}, Is(2)),
    CASE("+3", {}, Is(3)),
    CASE("2*(-3)", {}, Is(-6)),
    CASE("2*-3", {}, SyntaxAt(2)),
    CASE("2^-1", {}, SyntaxAt(2)),
    CASE("--1", {}, SyntaxAt(1)),
    CASE("1 - -1", {}, SyntaxAt(4)),
    CASE("2* +3", {}, SyntaxAt(3)),
    // Numbers.
    CASE("1.5e3", {}, Is(1500)),
    CASE("1.5 e 3", {}, Is(1500)),
    CASE("1.5E+3", {}, Is(1500)),
    CASE("15e - 1", {}, Is(1.5)),
    CASE("2.5E2", {}, Is(250)),
    CASE("1e", {}, SyntaxAt(2)),
    CASE("1e+", {}, SyntaxAt(3)),
    CASE(".5", {}, Is(0.5)),
    CASE("5.", {}, Is(5)),
    CASE(".", {}, SyntaxAt(1)),
    CASE("1.2.3", {}, SyntaxAt(5)),
    CASE("2 3", {}, SyntaxAt(3)),
    CASE("0.21", {}, Is(TextToReal("0.21"))),
    CASE("1e400", {}, CalculationAt(5)),
    CASE("$1F", {}, Is(31)),
    CASE("0x1f", {}, Is(31)),
    CASE("$ff + 1", {}, Is(256)),
    CASE("$FFFFFFFF", {}, Is(-1)),
    CASE("$100000001", {}, Is(1)),
    CASE("$", {}, SyntaxAt(1)),
    CASE("0x", {}, SyntaxAt(2)),
    CASE("0xg", {}, SyntaxAt(2)),
    // Constants and names.
    CASE("PI", {}, Is(kPi)),
    CASE("pi", {}, Is(kPi)),
    CASE("Pi*2", {}, Is(2 * kPi)),
    CASE("e", {}, Is(std::numbers::e)),
    CASE("E", {}, Is(std::numbers::e)),
    CASE("foo", {}, SyntaxAt(3)),
    CASE("тест", {}, SyntaxAt(8)),
    CASE("sinФ(1)", {}, SyntaxAt(5)),
    CASE("SIN(0)", {}, Is(0)),
    // Comparisons.
    CASE("1 < 2 < 3", {}, Is(1)),
    CASE("3 > 2 > 1", {}, Is(0)),
    CASE("3 <= 3", {}, Is(1)),
    CASE("3 >= 4", {}, Is(0)),
    CASE("2 = 2", {}, Is(1)),
    CASE("2 < 1", {}, Is(0)),
    CASE("1 <> 2", {}, SyntaxAt(4)),
    CASE("1 + 1 = 2", {}, Is(1)),
    // and, or, xor.
    CASE("1 and 2", {}, Is(1)),
    CASE("1 and 0", {}, Is(0)),
    CASE("0 or 0", {}, Is(0)),
    CASE("0 OR 3", {}, Is(1)),
    CASE("1 xor 1", {}, Is(0)),
    CASE("1 xor 0", {}, Is(1)),
    CASE("1 and", {}, SyntaxAt(5)),
    // div and mod.
    CASE("7 div 2", {}, Is(3)),
    CASE("-7 div 2", {}, Is(-3)),
    CASE("7 mod 2", {}, Is(1)),
    CASE("-7 mod 2", {}, Is(-1)),
    CASE("7 mod -2", {}, Is(1)),
    CASE("7.5 div 2.5", {}, Is(4)),  // 8 div 2 after rounding half to even
    CASE("7 div 0.4", {}, CalculationAt(9)),
    CASE("7 mod 0", {}, CalculationAt(7)),
    CASE("1e300 div 1", {}, CalculationAt(11)),
    // Power.
    CASE("5^0", {}, Is(1)),
    CASE("(-2)^3", {}, Is(-8)),
    CASE("2^-2", {}, SyntaxAt(2)),
    CASE("2^(-2)", {}, Is(0.25)),
    CASE("0^0", {}, CalculationAt(3)),
    CASE("0^(-1)", {}, CalculationAt(6)),
    CASE("0^-1", {}, SyntaxAt(2)),
    CASE("(-8)^(1/3)", {}, CalculationAt(10)),
    CASE("0^0.5", {}, Is(0)),
    CASE("0^(-0.5)", {}, CalculationAt(8)),
    CASE("4^0.5", {}, Near(2)),
    CASE("2^0.5", {}, Near(std::sqrt(2.0))),
    CASE("10^308*10", {}, CalculationAt(9)),
    CASE("2^1e20", {}, CalculationAt(6)),
    // Division faults are reported after the token that follows the right operand.
    CASE("1/0", {}, CalculationAt(3)),
    CASE("1/0 + 1", {}, CalculationAt(6)),
    CASE("0/0", {}, CalculationAt(3)),
    CASE("(1/0)", {}, CalculationAt(5)),
    CASE("1e308*10", {}, CalculationAt(8)),
    CASE("1e308+1e308", {}, CalculationAt(11)),
    CASE("1e-300*1e-300", {}, Is(0)),  // underflow is silent
    // Functions.
    CASE("log(2, 8)", {}, Near(3)),
    CASE("atan(1, 1)", {}, Near(kPi / 4)),
    CASE("min(3, 1, 2)", {}, Is(1)),
    CASE("max(5)", {}, Is(5)),
    CASE("max(1, 7, 2)", {}, Is(7)),
    CASE("round(1.236, 0.01)", {}, Near(1.24, 1e-15)),
    CASE("round(3.146, 0.01)", {}, Near(3.15, 1e-15)),
    CASE("round(0.125, 0.01)", {}, Near(0.12, 1e-15)),
    CASE("round(2.5)", {}, Is(2)),
    CASE("round(3.5)", {}, Is(4)),
    CASE("round(-2.5)", {}, Is(-2)),
    CASE("round(7, 0)", {}, CalculationAt(11)),
    CASE("round(1e30)", {}, CalculationAt(11)),
    CASE("trunc(-2.7)", {}, Is(-2)),
    CASE("trunc(7.9, 2)", {}, Is(6)),
    CASE("frac(7, 2)", {}, Is(1)),
    CASE("frac(2.75)", {}, Is(0.75)),
    CASE("frac(-2.75)", {}, Is(-0.75)),
    CASE("sin(pi/2)", {}, Near(1)),
    CASE("cos(0)", {}, Is(1)),
    CASE("cos(1e30)", {}, Is(0)),
    CASE("tg(pi/4)", {}, Near(1)),
    CASE("ctg(pi/4)", {}, Near(1)),
    CASE("ctg(0)", {}, CalculationAt(6)),
    CASE("arcsin(1)", {}, Near(kPi / 2)),
    CASE("arccos(-1)", {}, Near(kPi)),
    CASE("arccos(2)", {}, CalculationAt(9)),
    CASE("arcsin(1.5)", {}, CalculationAt(11)),
    CASE("arctg(1)", {}, Near(kPi / 4)),
    CASE("arcctg(-1)", {}, Near(3 * kPi / 4)),
    CASE("sin(30)", {}, Near(0.5), AngleUnit::Degrees),
    CASE("cos(60)", {}, Near(0.5), AngleUnit::Degrees),
    CASE("tg(45)", {}, Near(1), AngleUnit::Degrees),
    CASE("arctg(1)", {}, Near(45), AngleUnit::Degrees),
    CASE("atan(1, 0)", {}, Near(90), AngleUnit::Degrees),
    CASE("ch(0)", {}, Is(1)),
    CASE("sh(1)", {}, Near(std::sinh(1.0))),
    CASE("ch(1)", {}, Near(std::cosh(1.0))),
    CASE("th(1)", {}, Near(std::tanh(1.0))),
    CASE("cth(1)", {}, Near(1 / std::tanh(1.0))),
    CASE("cth(0)", {}, CalculationAt(6)),
    CASE("ch(710)", {}, CalculationAt(7)),  // e^710 is beyond a double
    CASE("th(-1000)", {}, Is(-1)),
    CASE("arcch(2)", {}, Near(std::acosh(2.0))),
    CASE("arcsh(1)", {}, Near(std::asinh(1.0))),
    CASE("arcth(0.5)", {}, Near(std::atanh(0.5))),
    CASE("arccth(2)", {}, Near(std::atanh(0.5))),
    CASE("arcth(1)", {}, CalculationAt(8)),
    CASE("lg(1000)", {}, Near(3)),
    CASE("ln(e)", {}, Near(1)),
    CASE("ln(0)", {}, CalculationAt(5)),
    CASE("ln(-1)", {}, CalculationAt(6)),
    CASE("log(1, 8)", {}, CalculationAt(9)),
    CASE("exp(1)", {}, Near(std::numbers::e)),
    CASE("exp(0)", {}, Is(1)),
    CASE("exp(1000)", {}, CalculationAt(9)),
    // A function's fault comes first even where a later operation turns its infinity into a
    // NaN or a finite number.
    CASE("exp(1000) - exp(1000)", {}, CalculationAt(9)),
    CASE("1/exp(1000)*2", {}, CalculationAt(11)),
    CASE("(1e308*10)^0 + 1", {}, CalculationAt(10)),
    CASE("1e308*10 > 0", {}, CalculationAt(10)),
    CASE("min(1e308*10, 1)", {}, CalculationAt(13)),
    CASE("(1e308*10)*0", {}, CalculationAt(10)),
    CASE("%1*%2", {Real(1e200), Real(1e200)}, CalculationAt(5)),
    CASE("%1^2", {Real(1e200)}, CalculationAt(4)),
    CASE("1e-200*1e-200", {}, Is(0)),  // underflow is no fault
    CASE("exp(-1000)", {}, Is(0)),
    CASE("sqr(3)", {}, Is(9)),
    CASE("sqrt(16)", {}, Is(4)),
    CASE("sqrt(-1)", {}, CalculationAt(8)),
    CASE("abs(-2)", {}, Is(2)),
    CASE("sign(-3)", {}, Is(-1)),
    CASE("sign(3)", {}, Is(1)),
    CASE("sign(0)", {}, Is(0)),
    CASE("atan(1)", {}, SyntaxAt(7)),
    CASE("sin(1, 2)", {}, SyntaxAt(6)),
    CASE("sin 1", {}, SyntaxAt(5)),
    CASE("sin(1", {}, SyntaxAt(5)),
    CASE("min()", {}, SyntaxAt(5)),
    // Structure.
    CASE("", {}, SyntaxAt(0)),
    CASE("   ", {}, SyntaxAt(3)),
    CASE("(1", {}, SyntaxAt(2)),
    CASE("1)", {}, SyntaxAt(2)),
    CASE("()", {}, SyntaxAt(2)),
    CASE("1 + ", {}, SyntaxAt(4)),
    CASE("1 ? 2", {}, SyntaxAt(2)),
    CASE("2\x01 + garbage", {}, Is(2)),  // the end mark ends the formula wherever it stands
    // Argument references.
    CASE("%3", {Real(1), Real(2)}, SyntaxAt(2)),
    CASE("%", {}, SyntaxAt(1)),
    CASE("%x", {Real(1)}, SyntaxAt(2)),
    CASE("%1.5", {Real(1)}, SyntaxAt(4)),
    CASE("%01 + %2", {Real(1), Real(2)}, Is(3)),
    CASE("%99999999999999", {Real(1)}, SyntaxAt(15)),
    CASE("%1 e", {Real(1)}, SyntaxAt(4)),
    CASE("%1 + 1", {TData::Int(7)}, Is(8)),
    CASE("%1", {Text("1,5")}, Is(15)),
    CASE("%1", {TData{}}, Is(0)),
    CASE("%1", {Text("1e400")}, CalculationAt(2)),
    CASE("%1 - %1", {Text("1e400")}, CalculationAt(5)),
    CASE("%1*2", {Text("1e999999")}, CalculationAt(3)),
    // "%k" and "^k" where a failure meets them: the position is the one of "%" or "^" read alone.
    CASE("(1 %1)", {Real(1)}, SyntaxAt(4)),
    CASE("%1%1", {Real(1)}, SyntaxAt(3)),
    CASE("1/0%1", {Real(1)}, CalculationAt(4)),
    CASE("(^2)", {}, SyntaxAt(2)),
    CASE("2^2*3^2-2^10", {}, Is(36 - 1024)),
    CASE("2^2 and 0", {}, Is(1)),
    CASE("2^999999999", {}, CalculationAt(11)),
    CASE("2^1000000000", {}, CalculationAt(12)),
    CASE("%1^2^3", {Real(2)}, Is(64)),
    CASE("%1 ^2 -1", {Real(3)}, Is(8)),
    CASE("2^2 and 0", {}, Is(1)),
    CASE("2^2  < 5", {}, Is(1)),
    CASE("2^2 e1", {}, Is(1048576)),  // the exponent is the literal 2 e1
    CASE("(%1 %1)", {Real(1)}, SyntaxAt(5)),
    CASE("%1 e2", {Real(1)}, SyntaxAt(5)),
    CASE("%1 .5", {Real(1)}, SyntaxAt(5)),
    CASE("1/0 %1", {Real(1)}, CalculationAt(5)),
};

// Each row of kLanguage names a formula, its wires and the expected value or error. The rows pin
// down the grammar. For example, "2*1 or 0" gives 2, so "or" binds tighter than "*". "2^3^2" gives
// 64, so "^" groups from the left. "-7 div 2" gives -3 and "-7 mod 2" gives -1, so both follow the
// sign of the dividend. "7 div 0.4" fails because 0.4 rounds to a zero divisor. "$FFFFFFFF" gives
// -1 and "$100000001" gives 1, so hexadecimal literals keep only their low 32 bits, read as
// signed.
TEST(FormulaLanguage, EveryCaseAgreesFreshRepeatedAndAfterAFailure) {
  // Every row runs through all four settings of CheckCase. A failure inside one row is traced with
  // that row's line and setting, and the loop goes on with the next row.
  for (const Case& c : kLanguage) CheckCase(c);
}

// "-2^2" gives 4, so the sign goes with the 2 before "^". With "and", the sign comes after the
// whole operation instead.
TEST(FormulaLanguage, SignBindsLessTightlyThanAnd) {
  Bench bench("-1 and 0", {});
  const Outcome got = bench.Calculate();
  ASSERT_EQ(got.kind, FormulaError::None);
  // If the sign applied to 1 first, "-1 and 0" would give +0. The expected result is -(1 and 0),
  // which is -0. EXPECT_EQ cannot tell -0 from 0, so signbit makes the check.
  EXPECT_EQ(got.value, 0.0);
  EXPECT_TRUE(std::signbit(got.value));
}

// ------------------------------------------------------------------------------------------
// Every formula text of the sheets, with the default inputs, gives the worked values.

double Unrounded(const std::string& formula, const std::vector<Wire>& wires) {
  // Returns the raw value, with no rounding to shown digits. On a failure the EXPECT records it,
  // and the returned value is 0.0 because no result event fired.
  Bench bench(formula, wires);
  const Outcome got = bench.Calculate();
  EXPECT_EQ(got.kind, FormulaError::None) << formula;
  return got.value;
}

// The sheet rows are checked loosely, to the three decimals the sheet shows, and the first row is
// also checked tightly against the same arithmetic done in C++.
TEST(SheetFormulas, PressureChannel) {
  // Worked through: 0.25*0.63/0.15 = 1.05, 0.025*0.63/0.15 + 0.125 = 0.23, and 6/20 = 0.3. The sum
  // of squares 1.1025 + 0.0529 + 0.09 = 1.2454 has a square root of about 1.1160.
  const double a = Unrounded(
      "((%1*(%2/%3))^2+(%4*%2/%3+%5)^2+(%6/%7)^2)^0.5",
      {Real(0.25), Real(0.63), Real(0.15), Text("0.025"), Text("0.125"), Real(6), Real(20)});
  EXPECT_NEAR(a, 1.116, 0.0005);
  EXPECT_NEAR(a,
              std::sqrt(std::pow(0.25 * 0.63 / 0.15, 2) + std::pow(0.025 * 0.63 / 0.15 + 0.125, 2) +
                        std::pow(6.0 / 20, 2)),
              1e-12);
  // The earlier result becomes an input. With 0.05*0.63/0.15 = 0.21, sqrt(1.2454 + 0.0441) is
  // about 1.1356, shown as 1.136.
  const double b =
      Unrounded("(%1^2+(%2*%3/%4)^2)^0.5", {Real(a), Real(0.05), Real(0.63), Real(0.15)});
  EXPECT_NEAR(b, 1.136, 0.0005);
}

TEST(SheetFormulas, TemperatureChannel) {
  // Worked through: (0.25 + 0.0035*15)/(273.15 + 15)*100 = 0.3025/288.15*100, which is about
  // 0.10498.
  const double a =
      Unrounded("(%1+%2*%3)/(%4+%3)*100", {Real(0.25), Real(0.0035), Real(15), Text("273.15")});
  EXPECT_NEAR(a, 0.105, 0.0005);
  // 0.1/288.15*100 is about 0.0347, and sqrt(0.10498^2 + 0.0347^2) is about 0.1106.
  const double b =
      Unrounded("(%1^2+(%2/(%3+%4)*100)^2)^0.5", {Real(a), Real(0.1), Real(15), Text("273.15")});
  EXPECT_NEAR(b, 0.111, 0.0005);
  // A negative gas temperature enters with its sign.
  EXPECT_NEAR(
      Unrounded("(%1+%2*%3)/(%4+%3)*100", {Real(0.25), Real(0.0035), Real(-20), Text("273.15")}),
      0.071, 0.0005);
}

TEST(SheetFormulas, FlowChannel) {
  // 0.05*400/300 is about 0.0667, so sqrt(1 + 0.00444) is about 1.0022.
  const double a =
      Unrounded("(%1^2+(%2*%3/%4)^2)^0.5", {Real(1), Real(0.05), Real(400), Real(300)});
  EXPECT_NEAR(a, 1.002, 0.0005);
  // Worked through: 1.00444 + 0.0004 + 1*1.2996 + 1*0.0121 = 2.31654, whose square root is about
  // 1.5220.
  const double b =
      Unrounded("(%1^2+%2^2+%3*%4^2+%5*%6^2)^0.5",
                {Real(a), Real(0.02), Text("1"), Text("1.14"), Text("1"), Text("0.11")});
  EXPECT_NEAR(b, 1.522, 0.0005);
}

TEST(SheetFormulas, EnergyContentSummary) {
  const char* formula = "(%1^2 + %2^2)^0.5";
  // sqrt(1.52^2 + 0.21^2) = sqrt(2.3545), which is about 1.5344. The empty-text row shows that an
  // empty text reads as zero, leaving only 0.21.
  EXPECT_NEAR(Unrounded(formula, {Text("1.52"), Text("0.21")}), 1.534, 0.0005);
  EXPECT_NEAR(Unrounded(formula, {Text("0.86"), Text("0.21")}), 0.885, 0.0005);
  EXPECT_NEAR(Unrounded(formula, {Text("1"), Text("0.21")}), 1.022, 0.0005);
  EXPECT_NEAR(Unrounded(formula, {Text("0"), Text("0.21")}), 0.21, 1e-15);
  EXPECT_NEAR(Unrounded(formula, {Text(""), Text("0.21")}), 0.21, 1e-15);
}

TEST(SheetFormulas, TemperatureDeviation) {
  // "%1 -20" is read as a subtraction after the argument, not as a sign clash, so for 10 it gives
  // |10 - 20| = 10. For -10 the other form gives |20 - (-10)| = 30.
  EXPECT_EQ(Unrounded("abs(%1 -20)", {Real(10)}), 10);
  EXPECT_EQ(Unrounded("abs(20-%1)", {Real(-10)}), 30);
  EXPECT_EQ(Unrounded("abs(%1 -20)", {Real(30)}), 10);
  EXPECT_EQ(Unrounded("abs(20-%1)", {Real(5)}), 15);
  EXPECT_EQ(Unrounded("abs(%1 -20)", {Real(25)}), 5);
  EXPECT_EQ(Unrounded("abs(20-%1)", {Real(0)}), 20);
}

TEST(SheetFormulas, ErrorLimit) {
  // Named wires reused across the E rows. Those given as text go through the same conversion as
  // the sheet's texts.
  const Wire pressureClass = Text("0.25"), upperLimit = Text("0.63"), minimumPressure = Text("0.1");
  const Wire ambientRange = Real(40), statedRange = Real(20), computerPressure = Text("0.05");
  const Wire transducerError = Text("0.25"), transducerSlope = Text("0.0035");
  const Wire largestDeviation = Real(10), minimumTemperature = Text("-10");
  const Wire computerTemperature = Text("0.1"), meterError = Text("1"), computerFlow = Text("0.05");
  const Wire meterUpperLimit = Text("400"), minimumFlow = Text("70");

  // Unlike the pressure channel, this product multiplies the second term by (%4/%5)^2. Worked
  // through: 1.575^2 + 0.2825^2*(40/20)^2 = 2.4806 + 0.3192 = 2.7998, whose square root is about
  // 1.6733.
  const double e1 =
      Unrounded("((%1*%2/%3)^2+(0.025*%2/%3+0.125)^2*(%4/%5)^2)^0.5",
                {pressureClass, upperLimit, minimumPressure, ambientRange, statedRange});
  EXPECT_NEAR(e1, 1.673, 0.0005);
  const double e2 = Unrounded("(%1^2+(%2*%3/%4)^2)^0.5",
                              {Real(e1), computerPressure, upperLimit, minimumPressure});
  EXPECT_NEAR(e2, 1.703, 0.0005);
  // 0.25 + 0.0035*10 = 0.285, and 273.15 - 10 = 263.15, so the result is about 0.1083 percent.
  const double e3 =
      Unrounded("((%1+(%2*%3))/(273.15+%4))*100",
                {transducerError, transducerSlope, largestDeviation, minimumTemperature});
  EXPECT_NEAR(e3, 0.108, 0.0005);
  const double e4 = Unrounded("(%1^2+((%2/(273.15+%3))*100)^2)^0.5",
                              {Real(e3), computerTemperature, minimumTemperature});
  EXPECT_NEAR(e4, 0.115, 0.0005);
  // 0.05*400/70 is about 0.2857. So sqrt(1 + 0.2857^2) = sqrt(1.0816), which is about 1.0400.
  const double e5 = Unrounded("(%1^2+(%2*%3/%4)^2)^0.5",
                              {meterError, computerFlow, meterUpperLimit, minimumFlow});
  EXPECT_NEAR(e5, 1.040, 0.0005);
  // Argument 1 is left unconnected and the formula never names %1, so nothing depends on it. The
  // result is 0.05*400/70, about 0.2857.
  const double e6 =
      Unrounded("%2*%3/%4", {kUnconnected, computerFlow, meterUpperLimit, minimumFlow});
  EXPECT_NEAR(e6, 0.286, 0.0005);
  // E7 reads the shown (rounded) texts of rows 2 and 4.
  const double e7 = Unrounded(
      "(%1^2+%2^2+%3^2*%4^2+%5^2*%6^2+%7^2)^0.5",
      {Real(e5), Real(e6), Text("1"), Text("1.7"), Text("1"), Text("0.11"), Text("0.11")});
  EXPECT_NEAR(e7, 2.019, 0.0005);
  // sqrt(4.0774 + 0.0121) = sqrt(4.0895), which is about 2.0223.
  const double e8 = Unrounded("(%1^2+%2^2)^0.5", {Real(e7), Text("0.11")});
  EXPECT_NEAR(e8, 2.022, 0.0005);
  // A doubled minimum flow halves E6.
  EXPECT_NEAR(Unrounded("%2*%3/%4", {kUnconnected, computerFlow, meterUpperLimit, Real(140)}),
              0.143, 0.0005);
}

TEST(SheetFormulas, DivisorsOfZeroFail) {
  Bench pressure(
      "((%1*(%2/%3))^2+(%4*%2/%3+%5)^2+(%6/%7)^2)^0.5",
      {Real(0.25), Real(0.63), Real(0), Text("0.025"), Text("0.125"), Real(6), Real(20)});
  // %2/%3 with %3 = 0: the quotient is formed after the ")" that follows %3 is read.
  const Outcome got = pressure.Calculate();
  EXPECT_EQ(got.kind, FormulaError::Calculation);
  // Counting characters, the ")" that closes %2/%3 is the twelfth.
  EXPECT_EQ(got.position, 12);
  // Here %4 + %3 sums to zero, so the division by (%4+%3) fails.
  Bench temperature("(%1+%2*%3)/(%4+%3)*100",
                    {Real(0.25), Real(0.0035), Real(TextToReal("-273.15")), Text("273.15")});
  EXPECT_EQ(temperature.Calculate().kind, FormulaError::Calculation);
}

// ------------------------------------------------------------------------------------------
// Arguments.

TEST(FormulaArguments, EachIsPulledOnceInTheOrderOfFirstOccurrence) {
  // Four inputs, of which the formula names only three, some of them twice.
  FormulaEvaluator element("%2 + %1 * %2 + %1 + %3", 4);
  std::vector<int> order;
  for (int k = 1; k <= 4; ++k) {
    element.Argument(k).Connect([k, &order](TData& out) {
      order.push_back(k);
      out = TData::Real(k);
    });
  }
  // In one calculation every named argument is pulled once, on its first occurrence. Repeats reuse
  // the value, so the result is 2 + 1*2 + 1 + 3 = 8.
  element.Calculate(TData{});
  EXPECT_EQ(element.lastResult(), 2 + 1 * 2 + 1 + 3);
  EXPECT_EQ(order, (std::vector<int>{2, 1, 3}));  // %4 is never named, never read
  order.clear();
  element.Calculate(TData{});
  EXPECT_EQ(order, (std::vector<int>{2, 1, 3}));  // the cache lives for one calculation
}

TEST(FormulaArguments, UnconnectedArgumentsTakeTheIncomingValueThenItsChain) {
  // None of the three inputs has a source.
  FormulaEvaluator element("%1 * 10 + %2 + %3 + %1", 3);
  TData incoming = TData::Real(5);
  incoming.Chain(TData::Str("7"));
  // %1 takes the incoming 5 and %2 the chained "7". %3, with nothing left in the chain, reads as
  // 0, and the second %1 reuses 5. That gives 50 + 7 + 0 + 5 = 62.
  element.Calculate(incoming);
  EXPECT_EQ(element.errorKind(), FormulaError::None);
  EXPECT_EQ(element.lastResult(), 5 * 10 + 7 + 0 + 5);
}

TEST(FormulaArguments, AConnectedArgumentAnsweringBreakTakesTheIncomingValue) {
  FormulaEvaluator element("%1 + %2", 2);
  // Answering Break makes %1 fall back to the incoming 4, so 4 + 100 = 104.
  element.Argument(1).Connect([](TData& out) { out = TData::Break(); });
  element.Argument(2).Connect([](TData& out) { out = TData::Real(100); });
  element.Calculate(TData::Real(4));
  EXPECT_EQ(element.lastResult(), 104);
}

TEST(FormulaArguments, AFailedElementsResultFailsTheReaderWithTheSameKind) {
  // One source with a calculation failure and one with a syntax failure. The reader must repeat
  // whichever kind its source had.
  for (const char* failing : {"1/0", "(1"}) {
    FormulaEvaluator source(failing, 0);
    source.Calculate(TData{});
    ASSERT_NE(source.errorKind(), FormulaError::None);
    FormulaEvaluator reader("%1+1", 1);
    reader.Argument(1).Connect([&source](TData& out) { out = source.Result(); });
    std::vector<std::string> shown;
    MessageReporter reporter = [&](const std::string&, const std::string& text) {
      shown.push_back(text);
    };
    reader.SetReporter(&reporter);
    reader.Calculate(TData{});
    EXPECT_EQ(reader.errorKind(), source.errorKind()) << failing;
    // "%1+1" fails at 3, one character past %1, after the "+" that follows it is read.
    EXPECT_EQ(reader.position(), 3);
    ASSERT_EQ(shown.size(), 1U);
    EXPECT_EQ(shown[0], FormulaErrorMessage(source.errorKind(), 3));
    // and a third element reading the second fails in turn
    FormulaEvaluator third("2*%1", 1);
    third.Argument(1).Connect([&reader](TData& out) { out = reader.Result(); });
    third.Calculate(TData{});
    EXPECT_EQ(third.errorKind(), source.errorKind());
  }
}

TEST(FormulaArguments, AnOrdinaryNullReadsAsZero) {
  FormulaEvaluator element("%1 + 1", 1);
  // A Null record whose text differs from kFailedResultText is an ordinary null, even with integer
  // 1. It reads as 0, so the result is 1.
  element.Argument(1).Connect([](TData& out) {
    out = TData{};
    out.text = "something else";
    out.integer = 1;
  });
  element.Calculate(TData{});
  EXPECT_EQ(element.lastResult(), 1);
}

TEST(FormulaArguments, NoSourceIsPulledAfterAFaultNorTwice) {
  // The fault in 1/0 comes before %2 and %3(1) are reached; %1 and %3(5) before it are pulled
  // once each.
  FormulaEvaluator element("%1 + %3(5) + 1/0 + %2 + %3(1)", 3);
  std::vector<std::string> pulls;
  element.Argument(1).Connect([&](TData& out) {
    pulls.push_back("1");
    out = TData::Real(1);
  });
  element.Argument(2).Connect([&](TData& out) {
    pulls.push_back("2");
    out = TData::Real(2);
  });
  // A called argument gets its preset in out.real before the source runs, which is why the first
  // pull records "3(5)".
  element.Argument(3).Connect([&](TData& out) {
    pulls.push_back("3(" + RealToText(out.real) + ")");
    out = TData::Real(3);
  });
  element.Calculate(TData{});
  EXPECT_EQ(element.errorKind(), FormulaError::Calculation);
  EXPECT_EQ(element.position(), 19);
  EXPECT_EQ(pulls, (std::vector<std::string>{"1", "3(5)"}));
}

TEST(FormulaArguments, FaultFlagsThatASourceRaisesAreNotBlamedOnTheFormula) {
  struct Row {
    const char* formula;
    const char* second;
    FormulaError kind;
    int position;
    double value;
  } rows[] = {
      {"%1 * 2", "0", FormulaError::None, -1, 5},
      {"%1 + %2(3)", "1e5", FormulaError::None, -1, 100002.5},
      {"%1 + 1/%2(3)", "0", FormulaError::Calculation, 12, 0},
      {"%1 + %2", "1e400", FormulaError::Calculation, 7, 0},
  };
  for (const Row& row : rows) {
    FormulaEvaluator element(row.formula, 2);
    element.Argument(1).Connect([](TData& out) {
      volatile double zero = 0.0;
      volatile double raised = 1.0 / zero;  // the source's own division by zero
      (void)raised;
      out = TData::Real(2.5);
    });
    const std::string second = row.second;
    element.Argument(2).Connect([second](TData& out) { out = TData::Str(second); });
    element.Calculate(TData{});
    // Cleared after each row, so the flag raised by this row's source cannot reach the next row's
    // calculation.
    std::feclearexcept(FE_ALL_EXCEPT);
    EXPECT_EQ(element.errorKind(), row.kind) << row.formula;
    EXPECT_EQ(element.position(), row.position) << row.formula;
    if (row.kind == FormulaError::None) {
      EXPECT_EQ(element.lastResult(), row.value) << row.formula;
    }
  }
}

TEST(FormulaArguments, CalledArgumentIsPulledWithThePresetEveryTime) {
  // Each call is pulled anew with its own preset, 2 and then 3*10 = 30, and no value is reused. So
  // the result is 2^2 + 30^2 = 904 from two pulls.
  FormulaEvaluator element("%1(2) + %1(3 * 10)", 1);
  int pulls = 0;
  element.Argument(1).Connect([&](TData& out) {
    ++pulls;
    ASSERT_EQ(out.kind, Kind::Real);
    out = TData::Real(out.real * out.real);
  });
  element.Calculate(TData{});
  EXPECT_EQ(element.lastResult(), 4 + 900);
  EXPECT_EQ(pulls, 2);

  FormulaEvaluator unconnected("%1(2) + 1", 1);
  unconnected.Calculate(TData{});
  EXPECT_EQ(unconnected.lastResult(), 1);  // an unconnected input answers Break: 0

  // A Null answer to a call is a calculation failure. Here it comes at 9, the end of "1 + %1(2)".
  FormulaEvaluator nullAnswer("1 + %1(2)", 1);
  nullAnswer.Argument(1).Connect([](TData& out) { out = TData{}; });
  nullAnswer.Calculate(TData{});
  EXPECT_EQ(nullAnswer.errorKind(), FormulaError::Calculation);
  EXPECT_EQ(nullAnswer.position(), 9);

  FormulaEvaluator unclosed("%1(2", 1);
  unclosed.Calculate(TData{});
  EXPECT_EQ(unclosed.errorKind(), FormulaError::Syntax);
}

// An array source answering the square of any non-negative index, without rounding it. A matrix
// source answering row*10 + column as an integer, or Null for a negative row.
class Squares : public IndexedSource {
 public:
  bool ArrayElement(double index, TData& out) const override {
    if (index < 0) return false;
    out = TData::Real(index * index);
    return true;
  }
  TData MatrixElement(std::int64_t row, std::int64_t column) const override {
    if (row < 0) return TData{};
    return TData::Int(static_cast<std::int32_t>(row * 10 + column));
  }
};

TEST(FormulaArguments, IndexedArgumentsReadArrayAndMatrixSources) {
  auto squares = std::make_shared<Squares>();
  TData array;
  array.kind = Kind::Array;
  array.source = squares;
  TData matrix;
  matrix.kind = Kind::Matrix;
  matrix.source = squares;

  struct Row {
    const char* formula;
    TData delivered;
    FormulaError kind;
    double value;
  } rows[] = {
      {"%1[3]", array, FormulaError::None, 9},
      {"%1[1.5]", array, FormulaError::None, 2.25},
      {"%1[-1]", array, FormulaError::Calculation, 0},
      {"%1[2, 3]", matrix, FormulaError::None, 23},
      {"%1[2.5, 3.5]", matrix, FormulaError::None, 24},  // both rounded half to even
      {"%1[-1, 0]", matrix, FormulaError::Calculation, 0},
      {"%1[1, 1]", array, FormulaError::Calculation, 0},
      {"%1[1]", matrix, FormulaError::Calculation, 0},
      {"%1[1]", TData::Real(1), FormulaError::Calculation, 0},
      {"%1[1", array, FormulaError::Syntax, 0},
      {"%1[1, 2", matrix, FormulaError::Syntax, 0},
  };
  for (const Row& row : rows) {
    FormulaEvaluator element(row.formula, 1);
    const TData delivered = row.delivered;
    element.Argument(1).Connect([delivered](TData& out) { out = delivered; });
    element.Calculate(TData{});
    EXPECT_EQ(element.errorKind(), row.kind) << row.formula;
    if (row.kind == FormulaError::None) {
      EXPECT_EQ(element.lastResult(), row.value) << row.formula;
    }
  }
}

// ------------------------------------------------------------------------------------------
// The element: %0, default, result output, events, messages.

TEST(FormulaElement, PercentZeroIsTheLastResultAndStartsAtTheDefault) {
  // Before any calculation, %0 and Result() hold 0. Each calculation adds one, giving 1 and then
  // 2.
  FormulaEvaluator counter("%0 + 1", 0);
  EXPECT_EQ(counter.Result().real, 0.0);
  counter.Calculate(TData{});
  counter.Calculate(TData{});
  EXPECT_EQ(counter.lastResult(), 2);

  FormulaEvaluator withDefault("%0 * 2", 0);
  // Result() shows the default as a real before any calculation, and %0 starts there, so the
  // result is 10*2 = 20.
  withDefault.SetDefault(10);
  EXPECT_EQ(withDefault.Result().kind, Kind::Real);
  EXPECT_EQ(withDefault.Result().real, 10);
  withDefault.Calculate(TData{});
  EXPECT_EQ(withDefault.lastResult(), 20);
}

TEST(FormulaElement, AFailureKeepsTheLastResultAndTheNextCalculationResetsPercentZero) {
  double divisor = 1;
  FormulaEvaluator element("%0 + 1/%1", 1);
  element.SetDefault(100);
  element.Argument(1).Connect([&](TData& out) { out = TData::Real(divisor); });
  std::vector<double> fired;
  element.result.Connect([&](TData& v) { fired.push_back(v.real); });

  // %0 is the previous result: 100 + 1 = 101, then 101 + 1 = 102.
  element.Calculate(TData{});
  element.Calculate(TData{});
  EXPECT_EQ(fired, (std::vector<double>{101, 102}));

  divisor = 0;
  element.Calculate(TData{});
  EXPECT_EQ(element.errorKind(), FormulaError::Calculation);
  // The failure comes at 9, the end of "%0 + 1/%1", after %1 is read.
  EXPECT_EQ(element.position(), 9);
  EXPECT_EQ(element.lastResult(), 102);  // kept
  EXPECT_EQ(fired.size(), 2U);           // no result event
  const TData record = element.Result();
  EXPECT_EQ(record.kind, Kind::Null);
  EXPECT_EQ(record.integer, 1);
  EXPECT_EQ(record.text, "MathParse Exception");

  divisor = 1;
  // After the failure %0 restarts from the default 100, so the result is 101, not 103.
  element.Calculate(TData{});
  EXPECT_EQ(element.errorKind(), FormulaError::None);
  EXPECT_EQ(element.position(), -1);
  EXPECT_EQ(fired.back(), 101);  // %0 went back to the default
  EXPECT_EQ(element.Result().real, 101);
}

TEST(FormulaElement, TheErrorOutputWhenConnectedReplacesTheMessage) {
  FormulaEvaluator element("(1", 0);
  int shown = 0;
  MessageReporter reporter = [&](const std::string&, const std::string&) { ++shown; };
  element.SetReporter(&reporter);
  std::vector<TData> errors;
  // With the error output connected, no message reaches the reporter. The output carries an
  // Integer record: 0 for the syntax failure here, 1 for the calculation failure below.
  element.error.Connect([&](TData& v) { errors.push_back(v); });
  element.Calculate(TData{});
  EXPECT_EQ(shown, 0);
  ASSERT_EQ(errors.size(), 1U);
  EXPECT_EQ(errors[0].kind, Kind::Integer);
  EXPECT_EQ(errors[0].integer, 0);

  FormulaEvaluator calc("1/0", 0);
  calc.error.Connect([&](TData& v) { errors.push_back(v); });
  calc.Calculate(TData{});
  EXPECT_EQ(errors.back().integer, 1);
}

TEST(FormulaElement, WithoutAReporterAFailureIsSilent) {
  // No reporter is set, so the failure only shows in errorKind().
  FormulaEvaluator element("(1", 0);
  element.Calculate(TData{});
  EXPECT_EQ(element.errorKind(), FormulaError::Syntax);
}

TEST(FormulaElement, MessagesAreByteExact) {
  // Both messages are two lines joined by "\r\n", the second ending with the position in decimal.
  // The first comparison spells its UTF-8 bytes out as escapes, so it holds byte for byte whatever
  // the source file's encoding.
  EXPECT_EQ(
      FormulaErrorMessage(FormulaError::Syntax, 2),
      "\xD0\x9E\xD1\x88\xD0\xB8\xD0\xB1\xD0\xBA\xD0\xB0 \xD1\x81\xD0\xB8\xD0\xBD\xD1\x82\xD0"
      "\xB0\xD0\xBA\xD1\x81\xD0\xB8\xD1\x81\xD0\xB0 \xD0\xB2 \xD1\x8D\xD0\xBB\xD0\xB5\xD0\xBC"
      "\xD0\xB5\xD0\xBD\xD1\x82\xD0\xB5 MathParser\r\n\xD0\x9E\xD0\xB1\xD0\xBD\xD0\xB0\xD1\x80"
      "\xD1\x83\xD0\xB6\xD0\xB5\xD0\xBD\xD0\xB0 \xD0\xB2 \xD0\xBF\xD0\xBE\xD0\xB7\xD0\xB8\xD1"
      "\x86\xD0\xB8\xD0\xB8 2");
  EXPECT_EQ(FormulaErrorMessage(FormulaError::Calculation, 13),
            "Ошибка вычисления в элементе MathParser\r\nОбнаружена в позиции 13");
  EXPECT_EQ(kFormulaMessageCaption, "String-Debug");
  EXPECT_EQ(kFailedResultText, "MathParse Exception");
}

// What went wrong, as the engineer is told it: told by the step that failed, whatever the
// operands' route to it.
TEST(FormulaFaults, EachFailureSaysWhatWentWrong) {
  // Reading a failed element's result is what the last row expects to be classed as
  // ArgumentNotCalculated.
  FormulaEvaluator failed("1/0", 0);
  failed.Calculate(TData{});
  struct Row {
    int line;
    std::string formula;
    std::vector<Wire> wires;
    FormulaFault fault;
  };
  const Wire failedResult = failed.Result();
  // The fault names the step that failed. ln(0) counts as a division by zero, while ln(-1) is an
  // invalid operation. (%1^2)^0.5 with -3 gives 9^0.5 = 3 and no fault. A negative base under 0.5
  // is a negative root; under 1.5 it is a negative power.
  const Row rows[] = {
      {__LINE__, "1/%1", {Real(0)}, FormulaFault::DivisionByZero},
      {__LINE__, "(1+%1)/(%1-%1)", {Real(3)}, FormulaFault::DivisionByZero},
      {__LINE__, "%1^(-1)", {Real(0)}, FormulaFault::DivisionByZero},
      {__LINE__, "%1^(-0.5)", {Real(0)}, FormulaFault::DivisionByZero},
      {__LINE__, "%1 div %2", {Real(5), Real(0.4)}, FormulaFault::DivisionByZero},
      {__LINE__, "ln(%1)", {Real(0)}, FormulaFault::DivisionByZero},
      {__LINE__, "(%1^2)^0.5", {Real(-3)}, FormulaFault::None},
      {__LINE__, "%1^0.5", {Real(-4)}, FormulaFault::NegativeRoot},
      {__LINE__, "sqrt(%1)", {Real(-4)}, FormulaFault::NegativeRoot},
      {__LINE__, "%1^1.5", {Real(-2)}, FormulaFault::NegativePower},
      {__LINE__, "%1*%1", {Real(1e200)}, FormulaFault::Overflow},
      {__LINE__, "%1+%1", {Real(1.7e308)}, FormulaFault::Overflow},
      {__LINE__, "10^%1", {Real(400)}, FormulaFault::Overflow},
      {__LINE__, "exp(%1)", {Real(1000)}, FormulaFault::Overflow},
      {__LINE__, "%1+1", {Text("1e400")}, FormulaFault::Overflow},
      {__LINE__, "ln(%1)", {Real(-1)}, FormulaFault::InvalidOperation},
      {__LINE__, "(1", {}, FormulaFault::Syntax},
      {__LINE__, "2*%1", {failedResult}, FormulaFault::ArgumentNotCalculated},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "line " << row.line << ", '" << row.formula << "'");
    Bench bench(row.formula, row.wires);
    bench.Calculate();
    EXPECT_EQ(bench.element.fault(), row.fault) << FaultText(bench.element.fault());
    if (row.fault != FormulaFault::None) {
      // failureDetail begins with the fault's own text and may go on after it. With no fault it is
      // empty.
      EXPECT_TRUE(bench.element.failureDetail().starts_with(FaultText(row.fault)));
    } else {
      EXPECT_EQ(bench.element.failureDetail(), "");
    }
  }
  EXPECT_EQ(FaultText(FormulaFault::DivisionByZero), "деление на ноль");
  EXPECT_EQ(FaultText(FormulaFault::NegativeRoot), "корень из отрицательного числа");
  EXPECT_EQ(FaultText(FormulaFault::Overflow), "переполнение");
}

// The third line: where, what went wrong, then the inputs read under their pages; an argument
// that is a failed formula's result is named as the value missing and lists no value.
TEST(FormulaFaults, TheThirdLineNamesInputsByPageAndNoValueForWhatWasNotCalculated) {
  FormulaEvaluator failed("1/0", 0);
  failed.Calculate(TData{});
  struct Row {
    int line;
    std::vector<Wire> wires;
    std::string third;
  };
  // In the first row %3 = 0, so the fault comes before %4 and %5 are read, and the line lists only
  // the first three inputs. In the second row %5 is a failed result, named as the value not
  // calculated, and %4 appears with its value.
  const Row rows[] = {
      {__LINE__,
       {Real(0.25), Real(0.63), Real(0), Real(20), Real(5)},
       "Страница расчета, строка 1: деление на ноль; «Давление» → класс = 0.25 %, предел = 0.63 "
       "МПа; «Среда» → Давление, Мин. = 0 МПа"},
      {__LINE__,
       {Real(0.25), Real(0.63), Real(1), Real(20), failed.Result()},
       "Страница расчета, строка 1: не вычислено значение «строка 0»; «Давление» → класс = 0.25 "
       "%, предел = 0.63 МПа; «Среда» → Давление, Мин. = 1 МПа; диапазон = 20 °C"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "line " << row.line);
    // The arguments are read in order: a failure stops the reading.
    Bench bench("%1*%2/%3 + %4 + %5", row.wires);
    // Each context entry gives an input's name, its unit and, where present, its page. The
    // expected strings show an input under «page» →, and further inputs of the same page joined by
    // commas.
    bench.element.SetContext("Страница расчета, строка 1", {{"класс", "%", "Давление"},
                                                            {"предел", "МПа", "Давление"},
                                                            {"Давление, Мин.", "МПа", "Среда"},
                                                            {"диапазон", "°C"},
                                                            {"строка 0", "%"}});
    const Outcome got = bench.Calculate();
    ASSERT_EQ(got.messages.size(), 1U);
    // The message is the usual two lines followed by "\r\n" and the third line, and
    // failureMessage() keeps exactly what was shown.
    EXPECT_EQ(got.messages[0], FormulaErrorMessage(got.kind, got.position) + "\r\n" + row.third);
    EXPECT_EQ(bench.element.failureMessage(), got.messages[0]);
  }
}

TEST(FormulaElement, IntegerResultKindRoundsHalfToEven) {
  for (const auto& [formula, expected] :
       std::vector<std::pair<const char*, int>>{{"2.5", 2}, {"3.5", 4}, {"-2.5", -2}, {"7/2", 4}}) {
    FormulaEvaluator element(formula, 0);
    element.SetResultKind(ResultKind::Integer);
    std::vector<TData> fired;
    element.result.Connect([&](TData& v) { fired.push_back(v); });
    element.Calculate(TData{});
    ASSERT_EQ(fired.size(), 1U);
    EXPECT_EQ(fired[0].kind, Kind::Integer);
    EXPECT_EQ(fired[0].integer, expected) << formula;
    EXPECT_EQ(element.Result().kind, Kind::Integer);
    EXPECT_EQ(element.Result().integer, expected);
  }
}

TEST(FormulaElement, ANonFiniteDefaultIsNeverFired) {
  FormulaEvaluator element("%0", 0);
  // %0 starts at infinity, so the result is not finite. The element reports a calculation failure
  // instead of firing.
  element.SetDefault(HUGE_VAL);
  int fired = 0;
  element.result.Connect([&](TData&) { ++fired; });
  element.Calculate(TData{});
  EXPECT_EQ(element.errorKind(), FormulaError::Calculation);
  EXPECT_EQ(fired, 0);
}

TEST(FormulaElement, TheFormulaKeepsItsEndMark) {
  FormulaEvaluator element("1+1", 2);
  // The stored formula gains the end mark \x01, which is why "2\x01 + garbage" in the table ends
  // after the 2.
  EXPECT_EQ(element.formula(), std::string("1+1\x01"));
  EXPECT_EQ(element.argumentCount(), 2);
}

TEST(FormulaElement, ASourceThatFiresTheElementAgainIsIgnoredMeanwhile) {
  FormulaEvaluator element("%1 + 1", 1);
  int inner = 0;
  // The source fires the element again while it is being calculated. The inner call does no work:
  // it neither pulls the source again nor changes the result 1 + 1.
  element.Argument(1).Connect([&](TData& out) {
    ++inner;
    element.Calculate(TData{});
    out = TData::Real(1);
  });
  element.Calculate(TData{});
  EXPECT_EQ(inner, 1);
  EXPECT_EQ(element.lastResult(), 2);
}

// ------------------------------------------------------------------------------------------
// Formulas no one would write fail cleanly.

TEST(FormulaLimits, DeepNestingIsASyntaxErrorNotAStackOverflow) {
  // Nesting of parentheses, signs, function calls, called arguments and indices all counts against
  // this one limit.
  const int limit = FormulaEvaluator::kMaxNesting;
  ASSERT_EQ(limit, 256);
  // One nesting level per repeated piece; the error is reported after the first token inside
  // the piece beyond the limit.
  const struct {
    std::string piece;
    int position;
  } rows[] = {
      {"(", 257 + 1},       {"-(", 2 * 257 + 1},         {"sin(", 4 * 257 + 3},
      {"%1(", 3 * 257 + 1}, {"max(1,", 6 * 256 + 4 + 1}, {"%2[", 3 * 257 + 1},
  };
  for (const auto& row : rows) {
    std::string deep;
    // A hundred thousand pieces, far beyond the limit. The error must still come at the limit, not
    // after reading the rest.
    for (int i = 0; i < 100000; ++i) deep += row.piece;
    deep += "1";
    // Two inputs, so the %1 and %2 of the pieces are valid references, and only the depth can
    // fail.
    FormulaEvaluator element(deep, 2);
    element.Calculate(TData{});
    EXPECT_EQ(element.errorKind(), FormulaError::Syntax) << row.piece;
    EXPECT_EQ(element.position(), row.position) << row.piece;
  }
  // Right at the limit the formula is fine.
  std::string atLimit(static_cast<std::size_t>(limit), '(');
  atLimit += "2" + std::string(static_cast<std::size_t>(limit), ')');
  FormulaEvaluator element(atLimit, 0);
  element.Calculate(TData{});
  EXPECT_EQ(element.errorKind(), FormulaError::None);
  EXPECT_EQ(element.lastResult(), 2);
}

TEST(FormulaLimits, AMegabyteLongFormula) {
  std::string sum = "1";
  while (sum.size() < (1U << 20)) sum += "+1";
  FormulaEvaluator element(sum, 0);
  element.Calculate(TData{});
  EXPECT_EQ(element.errorKind(), FormulaError::None);
  EXPECT_EQ(element.lastResult(), static_cast<double>((sum.size() + 1) / 2));

  // A syntax error at the far end reports its true position.
  FormulaEvaluator broken(sum + "+)", 0);
  broken.Calculate(TData{});
  EXPECT_EQ(broken.errorKind(), FormulaError::Syntax);
  // The ")" after the final "+" is the last character, at size + 2.
  EXPECT_EQ(broken.position(), static_cast<int>(sum.size()) + 2);

  // A megabyte of digits is a number beyond a double.
  FormulaEvaluator digits(std::string(1U << 20, '7'), 0);
  digits.Calculate(TData{});
  EXPECT_EQ(digits.errorKind(), FormulaError::Calculation);
  EXPECT_EQ(digits.position(), 1 << 20);

  // and a megabyte of blanks is an empty formula.
  FormulaEvaluator blanks(std::string(1U << 20, ' '), 0);
  blanks.Calculate(TData{});
  EXPECT_EQ(blanks.errorKind(), FormulaError::Syntax);
  EXPECT_EQ(blanks.position(), 1 << 20);
}

}  // namespace
}  // namespace gascalc
