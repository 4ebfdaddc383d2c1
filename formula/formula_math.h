// Extended-precision mathematics of the formula language, shared by the reader and its tests.
// Every function computes in 80-bit precision and returns the extended value; the reader stores
// it to double and reads the fault flags.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>

namespace gascalc::formula_math {

inline constexpr long double kE80 = std::numbers::e_v<long double>;  // nearest 80-bit value to e

#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
// The x87 instructions themselves: they raise their faults in the x87 status word (log2 of 0
// divides by zero, of a negative number is invalid, a scale beyond the range overflows).
inline long double Log2(long double x) {
  long double result;
  __asm__("fyl2x" : "=t"(result) : "0"(x), "u"(1.0L) : "st(1)");
  return result;
}
// 2^t: the exponent split into its nearest integer n and the remainder r, |r| <= 1/2;
// 2^r from f2xm1, then scaled by 2^n.
inline long double Exp2(long double t) {
  long double n;
  __asm__("frndint" : "=t"(n) : "0"(t));
  long double fraction;
  __asm__("f2xm1" : "=t"(fraction) : "0"(t - n));
  long double result;
  __asm__("fscale" : "=t"(result) : "0"(fraction + 1.0L), "u"(n));
  return result;
}
inline long double SquareRoot(long double x) {
  long double result;
  __asm__("fsqrt" : "=t"(result) : "0"(x));
  return result;
}
#else
inline long double Log2(long double x) {
  return std::log2(x);
}
inline long double Exp2(long double t) {
  return std::exp2(t);
}
inline long double SquareRoot(long double x) {
  return std::sqrt(x);
}
#endif

inline const long double kLog2OfE = Log2(kE80);
inline const long double kLog2Of10 = Log2(10.0L);

// ln x = log2 x / log2 e, with e the 80-bit value nearest to it.
inline long double Ln(long double x) {
  return Log2(x) / kLog2OfE;
}
// e^x = 2^(x log2 e).
inline long double Exp(long double x) {
  return Exp2(x * kLog2OfE);
}

// a^b for a non-whole b by its definition, e^(b ln a).
inline long double PowerByLogarithm(double a, double b) {
  return Exp(static_cast<long double>(b) * Ln(a));
}

// a^0.5 stored to double, the same double that PowerByLogarithm(a, 0.5) stores, found
// through the square root where that is certain.
//
// e^(0.5 ln a) lies within a few units in the last extended place of the true square root:
// ln a carries about two rounding errors of the exponent t = log2(a)/2, which 2^t turns into
// a relative error of about ln 2 * |t| * 2^-62, and 2^r adds about one unit. The correctly
// rounded extended square root s lies within half a unit. Both store to the same double
// unless s lies near a rounding boundary of double, the middle between two doubles: s's
// eleven bits below the double's mantissa are then near 1024. Farther than a margin of
// 4 |t| + 16 units (more than twice the bound) from it, s decides; nearer, or for a outside
// 2^-200..2^200, the definition is computed.
inline bool SquareRootDecides(double a, double& stored) {
#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
  if (!(a >= 0x1p-200 && a <= 0x1p200)) return false;
  const long double s = SquareRoot(a);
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
#else
  (void)a;
  (void)stored;
  return false;
#endif
}

}  // namespace gascalc::formula_math
