// The gas's compressibility by NX19 mod. and GERG-91 mod.: the standard's worked example, the
// check table of the virial equation, the points where NX19 mod. is not defined, and inputs
// that no gas has.
#include "gas/compressibility.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace gascalc::gas {
namespace {

// The worked example for NX19 mod.: K to the four digits the standard gives, with the
// method's own Zc (the Zc of GERG-91 mod. gives 0.9521 at the first point instead).
TEST(Nx19, ReproducesTheWorkedExample) {
  const Gas gas{0.6799, 0.8858, 0.0668};
  struct Case {
    double pressure;
    double kelvin;
    double k;
  };
  const Case cases[] = {{2.001, 270.00, 0.9520}, {2.494, 280.00, 0.9473}, {0.900, 290.00, 0.9844}};
  const std::optional<double> zc = StandardCompressibility(Method::Nx19, gas);
  ASSERT_TRUE(zc);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pressure);
    const PointProperties point = AtPoint(Method::Nx19, gas, zc, c.pressure, c.kelvin - 273.15);
    ASSERT_TRUE(point.k) << point.message;
    EXPECT_NEAR(*point.k, c.k, 0.5e-4);
    EXPECT_TRUE(point.message.empty());
  }
  const std::optional<double> gergZc = StandardCompressibility(Method::Gerg91, gas);
  ASSERT_TRUE(gergZc);
  EXPECT_NEAR(*AtPoint(Method::Nx19, gas, gergZc, 2.001, 270 - 273.15).k, 0.9521, 0.5e-4);
}

// The virial equation against the check table: Z at 6 and 12 MPa and five temperatures for
// five gases given by the heat of combustion and the mole fractions.
TEST(Gerg91, VirialEquationMatchesTheCheckTable) {
  struct Case {
    VirialMixture mixture;
    double z6[5];
    double z12[5];
  };
  const Case cases[] = {
      {{916.808, 0.99149, 0.00251, 0.006},
       {0.84084, 0.86202, 0.88007, 0.90881, 0.92996},
       {0.72146, 0.75969, 0.79257, 0.84492, 0.88322}},
      {{941.921, 0.96401, 0.03099, 0.005},
       {0.83397, 0.85615, 0.87500, 0.90491, 0.92690},
       {0.71140, 0.75079, 0.78472, 0.83877, 0.87832}},
      {{997.285, 0.97521, 0.00979, 0.015},
       {0.79415, 0.82210, 0.84553, 0.88223, 0.90893},
       {0.64322, 0.69062, 0.73196, 0.79778, 0.84554}},
      {{944.008, 0.86755, 0.05645, 0.076},
       {0.82664, 0.85017, 0.87003, 0.90124, 0.92394},
       {0.69557, 0.73828, 0.77463, 0.83166, 0.87269}},
      {{937.689, 0.87228, 0.11672, 0.011},
       {0.85406, 0.87388, 0.89071, 0.91736, 0.93690},
       {0.74939, 0.78473, 0.81490, 0.86266, 0.89749}},
  };
  const double celsius[] = {-3.15, 6.85, 16.85, 36.85, 56.85};
  for (const Case& c : cases) {
    for (int i = 0; i < 5; ++i) {
      SCOPED_TRACE("H " + std::to_string(c.mixture.heat) + ", t " + std::to_string(celsius[i]));
      const double kelvin = celsius[i] + 273.15;
      const std::optional<double> z6 = VirialCompressibility(c.mixture, 6, kelvin);
      const std::optional<double> z12 = VirialCompressibility(c.mixture, 12, kelvin);
      ASSERT_TRUE(z6 && z12);
      EXPECT_NEAR(*z6, c.z6[i], 5e-5);
      EXPECT_NEAR(*z12, c.z12[i], 5e-5);
    }
  }
}

// The figures an engineer expects of the default gas (0.687 kg/m3, 0.6 % N2, 1.2 % CO2).
TEST(GasProperties, DefaultGasGivesTheExpectedFigures) {
  const Gas gas{0.687, 0.6, 1.2};
  struct Case {
    Method method;
    double pressure;
    double temperature;
    double k;
    double c;
  };
  const Case cases[] = {{Method::Nx19, 0.6, -10, 0.9856, 6.69},
                        {Method::Gerg91, 0.6, -10, 0.9857, 6.69},
                        {Method::Nx19, 0.1, 10, 0.9998, 1.022},
                        {Method::Gerg91, 0.1, 10, 0.9998, 1.022}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(MethodName(c.method)) + " " + std::to_string(c.pressure));
    const PointProperties point =
        AtPoint(c.method, gas, StandardCompressibility(c.method, gas), c.pressure, c.temperature);
    ASSERT_TRUE(point.k && point.c && point.z);
    EXPECT_NEAR(*point.k, c.k, 1e-4);
    EXPECT_NEAR(*point.c, c.c, 0.005);
    // C as defined, from K.
    EXPECT_DOUBLE_EQ(*point.c,
                     c.pressure / 0.101325 * 293.15 / (c.temperature + 273.15) / *point.k);
  }
  // At standard conditions K is 1 and C is 1 for both methods.
  for (Method method : {Method::Nx19, Method::Gerg91}) {
    const PointProperties point =
        AtPoint(method, gas, StandardCompressibility(method, gas), 0.101325, 20);
    ASSERT_TRUE(point.k && point.c);
    EXPECT_NEAR(*point.k, 1, method == Method::Nx19 ? 1e-15 : 2e-4);
    EXPECT_NEAR(*point.c, 1, method == Method::Nx19 ? 1e-15 : 2e-4);
  }
}

// F is continuous where its regions meet, so Z is too: a coefficient mistyped in a region's
// formula shows as a step.
TEST(Nx19, IsContinuousWhereItsRegionsMeet) {
  const Gas gas{0.687, 0.6, 1.2};
  const double ppk = 2.9585 * (1.608 - 0.05994 * 0.687 + 0.012 - 0.392 * 0.006);
  const double tpk = 88.25 * (0.9915 + 1.759 * 0.687 - 0.012 - 1.681 * 0.006);
  const auto pressureAt = [&](double pa) { return (pa - 0.0147) * ppk / 0.6714; };
  const auto celsiusAt = [&](double tau) { return (tau + 1.09 - 0.0007) * tpk / 0.71892 - 273.15; };
  struct Case {
    double pa;
    double tau;
    bool alongTau;  // the step crosses τ = 0, otherwise Pa = 1.3
  };
  const Case cases[] = {{0.8, 0, true}, {1.6, 0, true}, {1.3, -0.1, false}, {1.3, -0.2, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.pa) + " " + std::to_string(c.tau));
    const double step = 1e-7;
    const auto z = [&](double pa, double tau) {
      return Compressibility(Method::Nx19, gas, pressureAt(pa), celsiusAt(tau));
    };
    const auto below = c.alongTau ? z(c.pa, c.tau - step) : z(c.pa - step, c.tau);
    const auto above = c.alongTau ? z(c.pa, c.tau + step) : z(c.pa + step, c.tau);
    ASSERT_TRUE(below && above);
    EXPECT_NEAR(*below, *above, 1e-6);
  }
}

// Outside its three regions NX19 mod. gives nothing and says where; GERG-91 mod. still
// answers there.
TEST(Nx19, HasNoValueOutsideItsRegions) {
  const Gas gas{0.687, 0.6, 1.2};
  struct Case {
    double pressure;
    double temperature;
    std::string where;
  };
  const Case cases[] = {{20, 10, "p = 20 МПа, t = 10 °C"},         // Pa above 2
                        {0.5, 150, "p = 0.5 МПа, t = 150 °C"},     // τ above 0.3
                        {0.5, -90, "p = 0.5 МПа, t = -90 °C"},     // τ below -0.25
                        {10, -43.5, "p = 10 МПа, t = -43.5 °C"}};  // Pa in region 3, τ below -0.21
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    const PointProperties nx19 = AtPoint(
        Method::Nx19, gas, StandardCompressibility(Method::Nx19, gas), c.pressure, c.temperature);
    EXPECT_FALSE(nx19.z || nx19.k || nx19.c);
    EXPECT_EQ(nx19.message,
              "NX19 мод. не определен при " + c.where + ": точка вне областей метода");
    if (c.temperature > -50) {
      EXPECT_TRUE(AtPoint(Method::Gerg91, gas, StandardCompressibility(Method::Gerg91, gas),
                          c.pressure, c.temperature)
                      .k);
    }
  }
}

// Numbers no gas has give no value or a finite one, never a crash or a NaN.
TEST(GasProperties, ImpossibleInputsGiveNoValueRatherThanNonsense) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const Gas gases[] = {{0.687, 0.6, 1.2}, {0, 0, 0},   {-5, 0, 0},  {0.687, 100, 0},
                       {0.687, 0, 100},   {nan, 0, 0}, {inf, 1, 1}, {1e300, -1e300, 0}};
  const double points[][2] = {{0.6, -273.15}, {0, 20},   {-1, 20},    {nan, 20},
                              {0.6, nan},     {inf, 20}, {0.6, -inf}, {1e308, 1e308}};
  for (const Gas& gas : gases) {
    for (Method method : {Method::Nx19, Method::Gerg91}) {
      const std::optional<double> zc = StandardCompressibility(method, gas);
      if (zc) {
        EXPECT_TRUE(std::isfinite(*zc) && *zc > 0);
      }
      for (const auto& p : points) {
        const PointProperties point = AtPoint(method, gas, zc, p[0], p[1]);
        for (const auto& value : {point.z, point.k, point.c}) {
          if (value) {
            EXPECT_TRUE(std::isfinite(*value));
          }
        }
        EXPECT_EQ(point.k.has_value(), point.message.empty()) << point.message;
      }
    }
  }
}

TEST(GasProperties, RangesHoldTheirBoundaries) {
  EXPECT_TRUE(InRange(0.1, -23.15));
  EXPECT_TRUE(InRange(12, 66.85));
  EXPECT_FALSE(InRange(0.0999, 20));
  EXPECT_FALSE(InRange(12.01, 20));
  EXPECT_FALSE(InRange(0.6, -23.16));
  EXPECT_FALSE(InRange(0.6, 66.86));
  EXPECT_TRUE(InRange(Gas{0.66, 0, 20}));
  EXPECT_TRUE(InRange(Gas{1.05, 20, 0}));
  EXPECT_FALSE(InRange(Gas{0.659, 1, 1}));
  EXPECT_FALSE(InRange(Gas{1.051, 1, 1}));
  EXPECT_FALSE(InRange(Gas{0.7, 20.1, 1}));
  EXPECT_FALSE(InRange(Gas{0.7, 1, -0.1}));
}

}  // namespace
}  // namespace gascalc::gas
