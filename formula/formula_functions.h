// Formula functions: the operations and named functions of the formula language in 80-bit
// extended precision, and the floating-point fault detection that tells when one fails.
#pragma once

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <optional>

#include "formula/formula_evaluator.h"
#include "formula/formula_scanner.h"

namespace gascalc::formula {

// Every operation computes in extended precision and stores its result to double. Arithmetic
// on finite numbers (sums, differences, products, quotients, powers) faults exactly when that
// stored result is not finite, so its value tells. A named function or a conversion from text
// may fault and still end finite, so the sticky status flags of <cfenv> (invalid operation,
// division by zero, overflow) are cleared before it and read right after it. No traps and no
// signal handlers are involved; underflow, denormal and inexact are never looked at.

// The faults that fail a calculation, as bits of both the x87 status word and the SSE
// control/status register (the bit positions agree with FE_INVALID, FE_DIVBYZERO, FE_OVERFLOW).
inline constexpr unsigned kFaults = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;

// The compiler may move a floating-point operation that only lives in registers across a plain
// call of fetestexcept. The test therefore takes the step's stored result as a memory operand
// of the reading instruction: the value has to be computed and stored (the store to double is
// itself the step that overflows) before the flags are read, and the reading asm is volatile,
// so it is neither dropped nor merged with another test.
#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))

// Faults raised by x87 or SSE instructions (library functions may use either unit inside).
template <typename T>
inline unsigned FaultsAfter(const T& settled) {
  unsigned short status;
  unsigned int control;
  __asm__ __volatile__("fnstsw %0\n\tstmxcsr %1" : "=m"(status), "=m"(control) : "m"(settled));
  return (status | control) & kFaults;
}

inline unsigned PendingFaults() {
  unsigned short status;
  unsigned int control;
  __asm__ __volatile__("fnstsw %0\n\tstmxcsr %1" : "=m"(status), "=m"(control));
  return (status | control) & kFaults;
}

#else

template <typename T>
inline unsigned FaultsAfter(const T& settled) {
  const volatile T stored = settled;  // keeps the step on this side of the test
  (void)stored;
  return static_cast<unsigned>(std::fetestexcept(static_cast<int>(kFaults)));
}
inline unsigned PendingFaults() {
  return static_cast<unsigned>(std::fetestexcept(static_cast<int>(kFaults)));
}

#endif

inline void ClearFaults() {
  std::feclearexcept(static_cast<int>(kFaults));
}
// Leaves exactly `faults` (bits of kFaults) raised among the faults. Done by clearing and
// raising rather than with fesetexceptflag, which MinGW-w64 10 gets wrong: it writes the
// flags into the SSE exception masks, so giving back one flag unmasked the other two and the
// next division by zero stopped the program.
inline void GiveBackFaults(unsigned faults) {
  ClearFaults();
  std::feraiseexcept(static_cast<int>(faults & kFaults));
}
// Before a step whose faults the flags tell: flags raised earlier (by a source, say) are not
// the step's. Reading them is cheaper than clearing them, so they are cleared only if raised.
inline void ClearStrayFaults() {
  if (PendingFaults() != 0) ClearFaults();
}

// Arithmetic on finite numbers stored to double: nothing when it faulted, which is exactly
// when the stored result is not finite (overflow and division by zero give an infinity, an
// invalid operation a NaN; the extended intermediate itself cannot overflow).
inline std::optional<double> Arithmetic(long double exact) {
  const double stored = static_cast<double>(exact);
  if (!std::isfinite(stored)) return std::nullopt;
  return stored;
}

// Round half to even to a 64-bit integer; false when the value lies outside that range (the
// conversion is then an invalid operation). Computed in double arithmetic: converting an
// extended value to an integer switches the x87 rounding mode twice, which made each power
// cost about 18 ns more (EnergyContent, three powers, 122 -> 177 ns: below 50 times
// muparser's speed).
bool RoundToInt64(double value, std::int64_t& out);

// a^b. A whole b (up to the 32-bit wrap of its nearest integer) by repeated squaring, any
// other by its definition e^(b ln a); 0^b fails for a whole b <= 0 (1/0). Its faults are
// those of arithmetic.
std::optional<double> Power(double a, double b);

// a^b for a non-whole b by its definition, e^(b ln a), in extended precision.
long double PowerByLogarithm(double a, double b);

// a^0.5 stored to double, the same double that PowerByLogarithm(a, 0.5) stores, found through
// the square root where that is certain (false elsewhere). The square root takes about 70 ns
// less than the logarithm and the exponential; twelve of the seventeen program formulas end in
// ^0.5, and without it two of them (EnergyContent, LimitE8) fall below 50 times muparser's
// speed.
bool SquareRootDecides(double a, double& stored);

// a div b and a mod b: both operands rounded to 64-bit integers (the right one first), the
// quotient truncated toward zero or the remainder with the sign of the left operand.
std::optional<double> IntegerDivision(double a, double b, bool remainder);

// The named function `name` of x and y (y is the second argument; 1 when round, frac or trunc
// had none); nothing when it faulted. Abs, sign, min and max are exact (min and max are folded
// by the reader: x is their value); the others clear stray flags first and read them after.
std::optional<double> ApplyFunction(Name name, double x, double y, AngleUnit unit);

// What went wrong when Power, IntegerDivision or ApplyFunction gave nothing for these operands
// (the flags a function raised are read, so ask right after it).
FormulaFault PowerFault(double a, double b);
FormulaFault IntegerDivisionFault(double b);
FormulaFault FunctionFault(Name name, double x);

}  // namespace gascalc::formula
