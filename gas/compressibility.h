// The compressibility of a natural gas known by its density at standard conditions and its
// nitrogen and carbon dioxide, by the two methods for such a gas (NX19 mod. and GERG-91 mod.),
// and the factor that brings a volume at working conditions to standard conditions. Pure
// functions of numbers: pressures absolute in MPa, temperatures in °C.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace gascalc::gas {

enum class Method { Nx19, Gerg91 };

// "NX19 мод.", "GERG-91 мод.": how messages and warnings name a method.
std::string_view MethodName(Method method);

struct Gas {
  double density = 0;        // at standard conditions, kg/m3
  double nitrogen = 0;       // mol %
  double carbonDioxide = 0;  // mol %
};

// Standard conditions.
inline constexpr double kStandardPressure = 0.101325;   // MPa
inline constexpr double kStandardTemperature = 293.15;  // K
inline constexpr double kCelsiusZero = 273.15;          // K

// Z at (pressure, temperature); none where the method is not defined (NX19 mod. outside its
// three regions) or its arithmetic has no real answer there.
std::optional<double> Compressibility(Method method, const Gas& gas, double pressure,
                                      double temperature);

// Zc: NX19 mod. takes its own Z at standard conditions, GERG-91 mod. the formula of its first
// step.
std::optional<double> StandardCompressibility(Method method, const Gas& gas);

struct PointProperties {
  std::optional<double> z;
  std::optional<double> k;  // Z / Zc
  std::optional<double> c;  // (p / pc)·(Tc / T) / K: working volume to standard volume
  std::string message;      // why there is no value, with p and t; empty when there is one
};

// Z, K and C at one point, given the method's Zc (computed once for all points of a gas).
PointProperties AtPoint(Method method, const Gas& gas, std::optional<double> zc, double pressure,
                        double temperature);

// The virial equation of GERG-91 mod. (its steps 3 to 5) for a mixture given by the heat of
// combustion of its equivalent hydrocarbon and the mole fractions: the part that the check
// table of the equation tests. Temperature in K.
struct VirialMixture {
  double heat = 0;  // of the equivalent hydrocarbon
  double hydrocarbon = 0;
  double nitrogen = 0;
  double carbonDioxide = 0;
};
std::optional<double> VirialCompressibility(const VirialMixture& mixture, double pressure,
                                            double kelvin);

// Where the methods apply (both the same): outside, a value is still given where the formulas
// are defined, marked as outside the range.
struct Range {
  double low;
  double high;
  bool contains(double value) const { return value >= low && value <= high; }
};
inline constexpr Range kPressureRange{0.1, 12};           // MPa
inline constexpr Range kTemperatureRange{-23.15, 66.85};  // °C: 250 to 340 K
inline constexpr Range kDensityRange{0.66, 1.05};         // kg/m3
inline constexpr Range kNitrogenRange{0, 20};             // mol %
inline constexpr Range kCarbonDioxideRange{0, 20};        // mol %

bool InRange(const Gas& gas);
bool InRange(double pressure, double temperature);

}  // namespace gascalc::gas
