// The chart's axes: round ticks covering the values, whatever their span.
#include "print/sweep_chart.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace gascalc::print {
namespace {

// Each case pairs a value range with the exact ticks expected, then checks the spacing. A reversed
// range (5, 1) still gives ticks rising from 1 to 5, and a range of no width (1.52, 1.52) gives
// that value as its single tick.
TEST(SweepChartTicks, AreRoundStepsCoveringTheValues) {
  const struct {
    double low, high;
    std::vector<double> ticks;
  } cases[] = {
      {0.1, 0.6, {0.1, 0.2, 0.3, 0.4, 0.5, 0.6}},
      {0.225, 0.6, {0.2, 0.25, 0.3, 0.35, 0.4, 0.45, 0.5, 0.55, 0.6}},
      {10, 400, {0, 50, 100, 150, 200, 250, 300, 350, 400}},
      {-40, 60, {-40, -20, 0, 20, 40, 60}},
      {0.93, 2.18, {0.8, 1.0, 1.2, 1.4, 1.6, 1.8, 2.0, 2.2}},
      {1.52, 1.52, {1.52}},
      {5, 1, {1, 1.5, 2, 2.5, 3, 3.5, 4, 4.5, 5}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.low) + " .. " + std::to_string(c.high));
    const std::vector<double> ticks = NiceTicks(c.low, c.high);
    ASSERT_EQ(ticks.size(), c.ticks.size());
    for (std::size_t i = 0; i < ticks.size(); ++i) EXPECT_NEAR(ticks[i], c.ticks[i], 1e-12);
    // At most eight intervals, each 1, 2 or 5 times a power of ten.
    EXPECT_LE(ticks.size(), 9U);
    // A single tick has no step, so the mantissa check is skipped for it.
    if (ticks.size() < 2) continue;
    const double step = ticks[1] - ticks[0];
    // Worked example: a step of 0.05 gives floor(log10 0.05) = -2 and a mantissa of 5. The 1e-9
    // added before floor matters when a step's logarithm falls just below a whole number, as a
    // computed 0.1 can; without it the power comes out one too low and the mantissa reads as 10.
    const double mantissa = step / std::pow(10.0, std::floor(std::log10(step) + 1e-9));
    EXPECT_TRUE(std::abs(mantissa - 1) < 1e-9 || std::abs(mantissa - 2) < 1e-9 ||
                std::abs(mantissa - 5) < 1e-9)
        << step;
  }
  // A span that is not finite, from an infinite or NaN bound, yields the single tick 0.
  EXPECT_EQ(NiceTicks(0, INFINITY), std::vector<double>{0});
  EXPECT_EQ(NiceTicks(NAN, 1), std::vector<double>{0});
}

}  // namespace
}  // namespace gascalc::print
