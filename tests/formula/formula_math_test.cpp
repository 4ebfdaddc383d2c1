// The square root shortcut of a^0.5 stores the same double as the definition e^(0.5 ln a).
#include "formula/formula_functions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

namespace gascalc::formula {
namespace {

std::uint64_t Bits(double value) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

// Distance of `value` from `reference` in units of the last extended place of `reference`.
long double UnitsApart(long double value, long double reference) {
  int exponent = 0;
  std::frexp(reference, &exponent);
  return std::fabs(value - reference) / std::ldexp(1.0L, exponent - 64);
}

std::vector<double> Samples() {
  std::vector<double> samples;
  std::mt19937_64 random(20240611);
  std::uniform_real_distribution<double> exponent(-200.0, 200.0);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (int i = 0; i < 1000000; ++i) samples.push_back(std::exp2(exponent(random)));
  for (int i = 0; i < 1000000; ++i) samples.push_back(unit(random) * 10.0);  // the program's range
  for (int i = 1; i <= 100000; ++i) samples.push_back(i);                    // exact squares too
  // Worked values of the sheets and their squares.
  for (double v : {2.79985, 2.899075, 0.0131, 1.0044, 2.31654, 4.077466, 0.0121, 0.0441})
    samples.push_back(v);
  return samples;
}

TEST(SquareRootShortcut, StoresTheSameDoubleAsTheDefinition) {
  int decided = 0;
  int total = 0;
  int decidedNearOne = 0;
  int totalNearOne = 0;
  long double widest = 0;
  for (double a : Samples()) {
    ++total;
    const long double definition = PowerByLogarithm(a, 0.5);
    double shortcut = 0.0;
    const bool nearOne = a >= 0.01 && a <= 100;
    totalNearOne += nearOne;
    if (SquareRootDecides(a, shortcut)) {
      ++decided;
      decidedNearOne += nearOne;
      ASSERT_EQ(Bits(shortcut), Bits(static_cast<double>(definition))) << a;
    }
    if (a >= 0x1p-200 && a <= 0x1p200) {
      // The margin assumes the definition within 2 |t| + 8 units of the square root.
      const long double apart = UnitsApart(definition, std::sqrt(static_cast<long double>(a)));
      const long double t = std::fabs(std::log2(static_cast<long double>(a))) / 2 + 1;
      ASSERT_LE(apart, 2 * t + 8) << a;
      widest = std::max(widest, apart / (t + 1));
    }
  }
  // The shortcut is the common case, and nearly the only one for the program's values.
  EXPECT_GT(decided, total * 8 / 10);
  EXPECT_GT(decidedNearOne, totalNearOne * 95 / 100);
  std::printf("square root decided %d of %d, %d of %d in 0.01..100; widest %.2Lf units per |t|+1\n",
              decided, total, decidedNearOne, totalNearOne, widest);
}

TEST(SquareRootShortcut, LeavesEdgesToTheDefinition) {
  double stored = 0.0;
  EXPECT_FALSE(SquareRootDecides(-4.0, stored));
  EXPECT_FALSE(SquareRootDecides(0.0, stored));
  EXPECT_FALSE(SquareRootDecides(1e300, stored));
  EXPECT_FALSE(SquareRootDecides(1e-300, stored));
  EXPECT_FALSE(SquareRootDecides(std::nan(""), stored));
  ASSERT_TRUE(SquareRootDecides(4.0, stored));
  EXPECT_EQ(stored, 2.0);
}

}  // namespace
}  // namespace gascalc::formula
