/*
 * Computes the compressibility factor Z of a natural gas at a working point by NX19 mod. or
 * GERG-91 mod., its value Zc at standard conditions, and from the two the factors K and C.
 * Compressibility converts °C to K and picks a method: Nx19 evaluates its closed form directly,
 * while Gerg91 derives an equivalent hydrocarbon from Zc and passes a VirialMixture to
 * VirialCompressibility. Any non-finite or non-positive result comes back as an empty optional,
 * which AtPoint turns into a message naming p and t. Zc is meant to be computed once per gas by
 * StandardCompressibility and then passed to AtPoint for every point.
 */
#include "gas/compressibility.h"

#include <cmath>

#include "values/conversions.h"

namespace gascalc::gas {
namespace {

// False for NaN and both infinities, which is how a division by zero or a root of a negative
// number shows up in the formulas below.
bool Real(double value) {
  return std::isfinite(value);
}

// NX19 mod.: the pseudo-critical and reduced parameters, the function F of the region the
// point falls in, and Z in closed form. None outside the three regions.
std::optional<double> Nx19(const Gas& gas, double pressure, double kelvin) {
  // The Gas holds mole percent; the formulas take mole fractions, so 5 % nitrogen becomes 0.05.
  const double xa = gas.nitrogen / 100;
  const double xy = gas.carbonDioxide / 100;
  // If either pseudo-critical value comes out zero, pa or ta becomes non-finite, and the check
  // below rejects the point before any region test.
  const double ppk = 2.9585 * (1.608 - 0.05994 * gas.density + xy - 0.392 * xa);
  const double tpk = 88.25 * (0.9915 + 1.759 * gas.density - xy - 1.681 * xa);
  const double pa = 0.6714 * pressure / ppk + 0.0147;
  const double ta = 0.71892 * kelvin / tpk + 0.0007;
  // The three regions are bounded in pa and tau. A tau of exactly 0 belongs to the first region
  // only, because the other two require tau < 0.
  const double tau = ta - 1.09;
  if (!Real(pa) || !Real(ta)) return std::nullopt;
  const double pa23 = 0.00075 * std::pow(pa, 2.3);
  double f = 0;
  // Region 1: pa in [0, 2], tau in [0, 0.3]; tau ≥ 0 here keeps std::sqrt real.
  if (pa >= 0 && pa <= 2 && tau >= 0 && tau <= 0.3) {
    const double root = std::sqrt(tau);
    const double inner = pa * (2.17 - pa + 1.4 * root);
    f = pa23 * std::exp(-20 * tau) + 0.0011 * root * inner * inner;
  } else if (pa >= 0 && pa < 1.3 && tau >= -0.25 && tau < 0) {
    // Region 2: pa in [0, 1.3), tau in [-0.25, 0).
    f = pa23 * (2 - std::exp(20 * tau)) + 1.317 * pa * (1.69 - pa * pa) * std::pow(tau, 4);
  } else if (pa >= 1.3 && pa < 2 && tau >= -0.21 && tau < 0) {
    // Region 3: pa in [1.3, 2), tau in [-0.21, 0). For example, pa = 1.5 with tau = -0.1 lands
    // here, while pa = 1.5 with tau = -0.23 lands in no region.
    const double t2 = tau * tau;
    f = pa23 * (2 - std::exp(20 * tau)) +
        0.455 * (1.3 - pa) * (1.69 * std::pow(2.0, 1.25) - pa * pa) *
            (tau * (0.03249 + 18.028 * t2) + t2 * (2.0167 + t2 * (42.844 + 200 * t2)));
  } else {
    // This happens for instance at pa = 1.0, tau = -0.3, below region 2's lower bound.
    return std::nullopt;
  }
  const double ta2 = ta * ta;
  const double q1 = std::pow(ta, 5) / (ta2 * (6.60756 * ta - 4.42646) + 3.22706);
  const double q0 = (ta2 * (1.77218 - 0.8879 * ta) + 0.305131) * q1 / (ta2 * ta2);
  const double b1 = 2 * q1 / 3 - q0 * q0;
  const double b0 = q0 * (q1 - q0 * q0) + 0.1 * q1 * pa * (f - 1);
  // Closed-form root of a cubic. std::cbrt accepts a negative argument, but a negative b0² + b1³
  // makes std::sqrt NaN, and that NaN reaches z.
  const double b2 = std::cbrt(b0 + std::sqrt(b0 * b0 + b1 * b1 * b1));
  const double factor = 1 + 0.00132 / std::pow(ta, 3.25);
  const double z = factor * factor * 0.1 * pa / (b1 / b2 - b2 + q0);
  // Only a finite, positive Z is returned.
  if (!Real(z) || z <= 0) return std::nullopt;
  return z;
}

// GERG-91 mod., step 1: Zc from the density and the two components.
double Gerg91Standard(const Gas& gas) {
  // Zc = 1 − term², so Zc never exceeds 1; term² = 1 would give 0, which StandardCompressibility
  // rejects.
  const double xa = gas.nitrogen / 100;
  const double xy = gas.carbonDioxide / 100;
  const double term = 0.0741 * gas.density - 0.006 - 0.063 * xa - 0.0575 * xy;
  return 1 - term * term;
}

std::optional<double> Gerg91(const Gas& gas, double pressure, double kelvin) {
  const double xa = gas.nitrogen / 100;
  const double xy = gas.carbonDioxide / 100;
  // The hydrocarbon fraction is whatever the two named components leave over; the molar mass below
  // divides by it.
  const double xe = 1 - xa - xy;
  const double zc = Gerg91Standard(gas);
  // Step 2: the equivalent hydrocarbon's molar mass and heat of combustion.
  const double molarMass = (24.05525 * zc * gas.density - 28.0135 * xa - 44.01 * xy) / xe;
  // The braces follow VirialMixture's field order: heat, hydrocarbon, nitrogen, carbon dioxide.
  // The heat is linear in the derived molar mass.
  return VirialCompressibility({128.64 + 47.479 * molarMass, xe, xa, xy}, pressure, kelvin);
}

}  // namespace

std::string_view MethodName(Method method) {
  // Any method other than Nx19 is named as GERG-91 mod.
  return method == Method::Nx19 ? "NX19 мод." : "GERG-91 мод.";
}

// t is in kelvin. Each coefficient is a quadratic in t, and b1 and c1 are also quadratic in the
// heat h.
std::optional<double> VirialCompressibility(const VirialMixture& mixture, double pressure,
                                            double t) {
  const double h = mixture.heat;
  const double t2 = t * t;
  // Step 3: the second and third virial coefficients of the components and their pairs.
  const double b1 = -0.425468 + 2.865e-3 * t - 4.62073e-6 * t2 +
                    (8.77118e-4 - 5.56281e-6 * t + 8.81514e-9 * t2) * h +
                    (-8.24747e-7 + 4.31436e-9 * t - 6.08319e-12 * t2) * h * h;
  const double b2 = -0.1446 + 7.4091e-4 * t - 9.1195e-7 * t2;
  const double b23 = -0.339693 + 1.61176e-3 * t - 2.04429e-6 * t2;
  const double b3 = -0.86834 + 4.0376e-3 * t - 5.1657e-6 * t2;
  const double c1 = -0.302488 + 1.95861e-3 * t - 3.16302e-6 * t2 +
                    (6.46422e-4 - 4.22876e-6 * t + 6.88157e-9 * t2) * h +
                    (-3.32805e-7 + 2.2316e-9 * t - 3.67713e-12 * t2) * h * h;
  const double c2 = 7.8498e-3 - 3.9895e-5 * t + 6.1187e-8 * t2;
  const double c3 = 2.0513e-3 + 3.4888e-5 * t - 8.3703e-8 * t2;
  const double c223 = 5.52066e-3 - 1.68609e-5 * t + 1.57169e-8 * t2;
  const double c233 = 3.58783e-3 + 8.06674e-6 * t - 3.25798e-8 * t2;
  // The interaction factors are anchored at 320 K and 270 K: bStar = 0.72 at t = 320, cStar = 0.92
  // at t = 270.
  const double bStar = 0.72 + 1.875e-5 * (320 - t) * (320 - t);
  const double cStar = 0.92 + 0.0013 * (t - 270);
  // Step 4: the mixture's coefficients.
  const double xe = mixture.hydrocarbon;
  const double xa = mixture.nitrogen;
  const double xy = mixture.carbonDioxide;
  // A negative product b1·b3 makes std::sqrt NaN, and the NaN carries through to z and is rejected
  // there.
  const double bm = xe * xe * b1 + xe * xa * bStar * (b1 + b2) -
                    1.73 * xe * xy * std::sqrt(b1 * b3) + xa * xa * b2 + 2 * xa * xy * b23 +
                    xy * xy * b3;
  const double cm = xe * xe * xe * c1 + 3 * xe * xe * xa * cStar * std::cbrt(c1 * c1 * c2) +
                    2.76 * xe * xe * xy * std::cbrt(c1 * c1 * c3) +
                    3 * xe * xa * xa * cStar * std::cbrt(c1 * c2 * c2) +
                    6.6 * xe * xa * xy * std::cbrt(c1 * c2 * c3) +
                    2.76 * xe * xy * xy * std::cbrt(c1 * c3 * c3) + xa * xa * xa * c2 +
                    3 * xa * xa * xy * c223 + 3 * xa * xy * xy * c233 + xy * xy * xy * c3;
  // Step 5: z = 1 + Bm·ρм + Cm·ρм² solved in closed form.
  const double b = 1000 * pressure / (2.7715 * t);
  // b0 and c0 are Bm and Cm scaled by b and b², the reduced form the cubic below takes.
  const double b0 = b * bm;
  const double c0 = b * b * cm;
  const double a1 = 1 + b0;
  const double a0 = 1 + 1.5 * (b0 + c0);
  // When a0² < a1³ the square root is NaN, and so is z.
  const double a2 = std::cbrt(a0 - std::sqrt(a0 * a0 - a1 * a1 * a1));
  const double z = (1 + a2 + a1 / a2) / 3;
  if (!Real(z) || z <= 0) return std::nullopt;
  return z;
}

std::optional<double> Compressibility(Method method, const Gas& gas, double pressure,
                                      double temperature) {
  // kCelsiusZero = 273.15, so 20 °C becomes 293.15 K.
  const double kelvin = temperature + kCelsiusZero;
  return method == Method::Nx19 ? Nx19(gas, pressure, kelvin) : Gerg91(gas, pressure, kelvin);
}

std::optional<double> StandardCompressibility(Method method, const Gas& gas) {
  // NX19 mod. evaluates its own formula at 0.101325 MPa and 293.15 K, so Zc fails when that point
  // is outside its regions. GERG-91 mod. only requires Zc > 0.
  if (method == Method::Nx19) return Nx19(gas, kStandardPressure, kStandardTemperature);
  const double zc = Gerg91Standard(gas);
  if (!Real(zc) || zc <= 0) return std::nullopt;
  return zc;
}

PointProperties AtPoint(Method method, const Gas& gas, std::optional<double> zc, double pressure,
                        double temperature) {
  PointProperties point;
  // Built only on a failure path, so successful points do no text formatting.
  const auto where = [&] {
    return "при p = " + RealToText(pressure) + " МПа, t = " + RealToText(temperature) + " °C";
  };
  point.z = Compressibility(method, gas, pressure, temperature);
  if (!point.z) {
    point.message = method == Method::Nx19
                        ? "NX19 мод. не определен " + where() + ": точка вне областей метода"
                        : "GERG-91 мод. не имеет решения " + where();
    return point;
  }
  // Z is kept, but K and C are left empty.
  if (!zc) {
    point.message = std::string(MethodName(method)) +
                    ": коэффициент сжимаемости в стандартных условиях для этого газа не определен";
    return point;
  }
  point.k = *point.z / *zc;
  const double kelvin = temperature + kCelsiusZero;
  // Example: p = 0.5 MPa, t = 20 °C (293.15 K), K = 1 gives C = 0.5 / 0.101325 ≈ 4.93.
  const double c = pressure / kStandardPressure * (kStandardTemperature / kelvin) / *point.k;
  // A non-finite C, for example when K is 0, leaves c empty and adds no message.
  if (Real(c)) point.c = c;
  return point;
}

// Bounds are inclusive. This only marks a gas or point as in or out of range; the computation runs
// either way.
bool InRange(const Gas& gas) {
  return kDensityRange.contains(gas.density) && kNitrogenRange.contains(gas.nitrogen) &&
         kCarbonDioxideRange.contains(gas.carbonDioxide);
}

bool InRange(double pressure, double temperature) {
  return kPressureRange.contains(pressure) && kTemperatureRange.contains(temperature);
}

}  // namespace gascalc::gas
