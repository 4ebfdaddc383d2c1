// Formula functions: the operations and named functions of the formula language in 80-bit
// extended precision, each result stored to double and its faults told.
#include "formula/formula_functions.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>

#include "values/conversions.h"

// The fault flags are read after the named functions: clang must neither drop nor move a
// floating-point operation for being free of side effects (GCC keeps them, -ftrapping-math
// being its default).
#if defined(__clang__)
#pragma STDC FENV_ACCESS ON
#endif

namespace gascalc::formula {
namespace {

constexpr long double kPi = std::numbers::pi_v<long double>;
constexpr long double kE80 = std::numbers::e_v<long double>;  // nearest 80-bit value to e
constexpr long double kTwoTo63 = 9223372036854775808.0L;

constexpr bool kX87 =
#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
    true;
#else
    false;
#endif

#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
// The x87 instructions themselves: they raise their faults in the x87 status word (log2 of 0
// divides by zero, of a negative number is invalid, a scale beyond the range overflows).
// Volatile, so that they stay between the clearing of the flags and their reading.
long double Log2(long double x) {
  long double result;
  __asm__ __volatile__("fyl2x" : "=t"(result) : "0"(x), "u"(1.0L) : "st(1)");
  return result;
}
// 2^t: the exponent split into its nearest integer n and the remainder r, |r| <= 1/2;
// 2^r from f2xm1, then scaled by 2^n.
long double Exp2(long double t) {
  long double n;
  __asm__ __volatile__("frndint" : "=t"(n) : "0"(t));
  long double fraction;
  __asm__ __volatile__("f2xm1" : "=t"(fraction) : "0"(t - n));
  long double result;
  __asm__ __volatile__("fscale" : "=t"(result) : "0"(fraction + 1.0L), "u"(n));
  return result;
}
#else
long double Log2(long double x) {
  return std::log2(x);
}
long double Exp2(long double t) {
  return std::exp2(t);
}
#endif

const long double kLog2OfE = Log2(kE80);
const long double kLog2Of10 = Log2(10.0L);

// ln x = log2 x / log2 e, with e the 80-bit value nearest to it.
long double Ln(long double x) {
  return Log2(x) / kLog2OfE;
}
// e^x = 2^(x log2 e).
long double Exp(long double x) {
  return Exp2(x * kLog2OfE);
}

// The result of a named function stored to double; nothing when computing or storing it
// raised a fault flag, or when it is not finite all the same (MinGW's sqrtl answers a
// negative number with a NaN and raises no flag).
std::optional<double> Stored(long double exact) {
  const double stored = static_cast<double>(exact);
  if (FaultsAfter(stored) != 0 || !std::isfinite(stored)) return std::nullopt;
  return stored;
}

// Round half to even of an extended value to a 64-bit integer; false outside that range.
bool RoundToInt64(long double value, std::int64_t& out) {
  const long double rounded = RoundHalfEven(value);
  if (!(rounded >= -kTwoTo63 && rounded < kTwoTo63)) return false;
  out = static_cast<std::int64_t>(rounded);
  return true;
}
bool TruncToInt64(long double value, std::int64_t& out) {
  const long double truncated = std::trunc(value);
  if (!(truncated >= -kTwoTo63 && truncated < kTwoTo63)) return false;
  out = static_cast<std::int64_t>(truncated);
  return true;
}

}  // namespace

bool RoundToInt64(double value, std::int64_t& out) {
  if (!(value >= -9223372036854775808.0 && value < 9223372036854775808.0)) return false;
  std::int64_t n = static_cast<std::int64_t>(value);  // truncated; the remainder is exact
  const double remainder = value - static_cast<double>(n);
  if (remainder > 0.5 || (remainder == 0.5 && (n & 1) != 0)) {
    ++n;
  } else if (remainder < -0.5 || (remainder == -0.5 && (n & 1) != 0)) {
    --n;
  }
  out = n;
  return true;
}

long double PowerByLogarithm(double a, double b) {
  return Exp(static_cast<long double>(b) * Ln(a));
}

// e^(0.5 ln a) lies within a few units in the last extended place of the true square root:
// ln a carries about two rounding errors of the exponent t = log2(a)/2, which 2^t turns into
// a relative error of about ln 2 * |t| * 2^-62, and 2^r adds about one unit. The correctly
// rounded extended square root s lies within half a unit. Both store to the same double
// unless s lies near a rounding boundary of double, the middle between two doubles: s's
// eleven bits below the double's mantissa are then near 1024. Farther than a margin of
// 4 |t| + 16 units (more than twice the bound) from it, s decides; nearer, or for a outside
// 2^-200..2^200, the definition is computed.
bool SquareRootDecides(double a, double& stored) {
  if (!kX87 || !(a >= 0x1p-200 && a <= 0x1p200)) return false;
  const long double s = std::sqrt(static_cast<long double>(a));
  std::uint64_t aBits = 0;
  std::memcpy(&aBits, &a, sizeof aBits);
  const int exponent = static_cast<int>((aBits >> 52) & 0x7FFU) - 1023;  // a in [2^e, 2^(e+1))
  const int t = (exponent < 0 ? -exponent : exponent) / 2 + 1;           // bounds |log2(a) / 2|
  std::uint64_t mantissa = 0;  // the 64 mantissa bits of the x87 extended format
  std::memcpy(&mantissa, &s, sizeof mantissa);
  const int below = static_cast<int>(mantissa & 0x7FFU);
  const int margin = 4 * t + 16;
  if (below >= 1024 - margin && below <= 1024 + margin) return false;
  stored = static_cast<double>(s);
  return true;
}

std::optional<double> Power(double a, double b) {
  std::int64_t nearest = 0;
  if (!RoundToInt64(b, nearest)) return std::nullopt;  // invalid: b is beyond 64 bits
  // The nearest integer in its low 32 bits, taken as signed.
  const auto k = static_cast<std::int32_t>(static_cast<std::uint32_t>(nearest));
  if (static_cast<double>(k) == b) {
    if (a == 0.0 && k <= 0) return std::nullopt;  // the reciprocal of 0 divides by zero
    long double base = k < 0 ? 1.0L / a : a;
    std::uint32_t n = k < 0 ? 0U - static_cast<std::uint32_t>(k) : static_cast<std::uint32_t>(k);
    long double result = 1.0L;
    while (n != 0) {
      if (n & 1U) result *= base;
      n >>= 1U;
      if (n != 0) base *= base;
    }
    return Arithmetic(result);
  }
  if (a == 0.0 && b > 0.0) return 0.0;
  double root = 0.0;
  if (b == 0.5 && SquareRootDecides(a, root)) return root;
  return Arithmetic(PowerByLogarithm(a, b));
}

std::optional<double> IntegerDivision(double a, double b, bool remainder) {
  std::int64_t right = 0;
  std::int64_t left = 0;
  if (!RoundToInt64(b, right) || !RoundToInt64(a, left)) {
    return std::nullopt;  // invalid operation: outside the 64-bit range
  }
  if (right == 0 || (right == -1 && left == std::numeric_limits<std::int64_t>::min())) {
    return std::nullopt;  // integer division fault
  }
  return static_cast<double>(remainder ? left % right : left / right);
}

std::optional<double> ApplyFunction(Name name, double xd, double yd, AngleUnit unit) {
  switch (name) {
    case Name::Abs:
      return xd >= 0.0 ? xd : -xd;
    case Name::Sign:
      return xd < 0.0 ? -1.0 : xd > 0.0 ? 1.0 : xd;
    case Name::Min:
    case Name::Max:
      return xd;  // folded while their arguments were read
    default:
      break;
  }
  // The others compute in floating point, and the flags tell their faults.
  ClearStrayFaults();
  const long double x = xd;
  const long double y = yd;
  // The factor that turns the angle unit into radians.
  const long double f = unit == AngleUnit::Degrees ? kPi / 180.0L : 1.0L;
  switch (name) {
    case Name::Cos:
    case Name::Sin: {
      const long double t = x * f;
      if (!(std::fabs(t) < kTwoTo63)) return Stored(0.0L);
      return Stored(name == Name::Cos ? std::cos(t) : std::sin(t));
    }
    case Name::Tg:
      return Stored(std::tan(x * f));
    case Name::Ctg:
      return Stored(1.0L / std::tan(x * f));
    case Name::Arccos:
      return Stored(std::atan2(std::sqrt(1.0L - x * x), x) / f);
    case Name::Arcsin:
      return Stored(std::atan2(x, std::sqrt(1.0L - x * x)) / f);
    case Name::Arctg:
      return Stored(std::atan2(x, 1.0L) / f);
    case Name::Arcctg:
      return Stored(std::atan2(1.0L, x) / f);
    case Name::Atan:
      return Stored(std::atan2(x, y) / f);
    case Name::Ch:
    case Name::Sh: {
      const std::optional<double> e = Stored(Exp(x));
      if (!e) return std::nullopt;
      const long double c = *e;
      return Stored(name == Name::Ch ? (c + 1.0L / c) / 2.0L : (c - 1.0L / c) / 2.0L);
    }
    case Name::Th:
    case Name::Cth: {
      const std::optional<double> e = Stored(Exp(2.0L * x));
      if (!e) return std::nullopt;
      const long double c = *e;
      return Stored(name == Name::Th ? (c - 1.0L) / (c + 1.0L) : (c + 1.0L) / (c - 1.0L));
    }
    case Name::Arcch:
      return Stored(Ln(x + std::sqrt(x * x - 1.0L)));
    case Name::Arcsh:
      return Stored(Ln(x + std::sqrt(x * x + 1.0L)));
    case Name::Arcth:
      return Stored(Ln((1.0L + x) / (1.0L - x)) / 2.0L);
    case Name::Arccth:
      return Stored(Ln((x + 1.0L) / (x - 1.0L)) / 2.0L);
    case Name::Log:
      // log(b, x): the base comes first.
      return Stored(Log2(y) / Log2(x));
    case Name::Lg:
      return Stored(Log2(x) / kLog2Of10);
    case Name::Ln:
      return Stored(Ln(x));
    case Name::Exp:
      return Stored(Exp(x));
    case Name::Sqr:
      return Stored(x * x);
    case Name::Sqrt:
      return Stored(std::sqrt(x));
    case Name::Round:
    case Name::Trunc: {
      // A multiple of y: the quotient in 80-bit precision, then to a 64-bit integer.
      const long double q = x / y;
      if (FaultsAfter(q) != 0) return std::nullopt;
      std::int64_t n = 0;
      if (!(name == Name::Round ? RoundToInt64(q, n) : TruncToInt64(q, n))) {
        return std::nullopt;  // invalid operation: outside the 64-bit range
      }
      return Stored(y * static_cast<long double>(n));
    }
    case Name::Frac: {
      const long double q = x / y;
      return Stored(y * (q - std::trunc(q)));
    }
    default:
      return xd;  // abs, sign, min and max: above
  }
}

FormulaFault PowerFault(double a, double b) {
  // The cases of Power in its order: an exponent beyond 64 bits, 0 to a whole power <= 0,
  // a non-whole power of a negative number; the rest overflowed.
  std::int64_t nearest = 0;
  if (!RoundToInt64(b, nearest)) return FormulaFault::InvalidOperation;
  const bool whole =
      static_cast<double>(static_cast<std::int32_t>(static_cast<std::uint32_t>(nearest))) == b;
  if (a == 0.0 && b <= 0.0) return FormulaFault::DivisionByZero;
  if (a < 0.0 && !whole) {
    return b == 0.5 ? FormulaFault::NegativeRoot : FormulaFault::NegativePower;
  }
  return FormulaFault::Overflow;
}

FormulaFault IntegerDivisionFault(double b) {
  std::int64_t right = 0;
  return RoundToInt64(b, right) && right == 0 ? FormulaFault::DivisionByZero
                                              : FormulaFault::InvalidOperation;
}

FormulaFault FunctionFault(Name name, double x) {
  const unsigned faults = PendingFaults();
  if ((faults & FE_DIVBYZERO) != 0) return FormulaFault::DivisionByZero;
  if ((faults & FE_OVERFLOW) != 0) return FormulaFault::Overflow;
  if (name == Name::Sqrt && x < 0.0) return FormulaFault::NegativeRoot;
  return FormulaFault::InvalidOperation;
}

}  // namespace gascalc::formula
