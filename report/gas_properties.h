// The gas's properties at the unit's points: the compressibility factor by both methods at
// the working point and at the four corners of the operating range, the conversion factor to
// standard conditions and the unit's flows at standard conditions. Computed from the inputs as
// their fields hold them, on every "Расчет"; the chosen method is the answer, the other a
// cross-check beside it. No result of the error pages depends on any of it.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gas/compressibility.h"

namespace gascalc {

class SchemaRoot;

// The method choice's items that name a method of the program, and the third, which has none.
inline constexpr const char* kNx19Item = "NX-19";
inline constexpr const char* kGerg91Item = "GERG-91";
inline constexpr const char* kGasPropertiesTitle = "Свойства газа";
inline constexpr const char* kNoGostMethod =
    "для метода «ГОСТ 8.563.2-97» коэффициент сжимаемости в программе не рассчитывается; "
    "показаны NX19 мод. и GERG-91 мод.";

// One of the unit's points: where it comes from and what a method gives there.
// A figure of the gas to six significant digits (one more than the page shows): the libraries'
// exp and pow differ between systems from the twelfth digit on (seen between glibc and MinGW),
// and every report reads the same on Linux and on Windows.
double PortableFigure(double value);

struct GasPoint {
  std::string_view id;           // "working", "pmin_tmin", "pmin_tmax", "pmax_tmin", "pmax_tmax"
  std::string_view caption;      // "рабочая точка", "Pmin, Tmin", ...
  std::string_view pressureKey;  // the inputs it is read from
  std::string_view temperatureKey;
  std::optional<double> pressure;     // MPa; none when the field holds no number
  std::optional<double> temperature;  // °C
  std::optional<double> z;
  std::optional<double> k;
  std::optional<double> c;
  bool inRange = false;  // the point and the gas inside the method's range
  std::string message;   // why the method gives no Z here, with p and t; empty when it does
};

// One method at the unit's points.
struct GasMethodResult {
  std::string item;  // "NX-19" or "GERG-91", as the method choice names it
  gas::Method method = gas::Method::Nx19;
  std::optional<double> zc;
  std::vector<GasPoint> points;  // the working point, then the four corners
  // m3/h at standard conditions: the design flow at the working point, the smallest and the
  // largest flow of the range at the corners' smallest and largest C.
  std::optional<double> designFlow;
  std::optional<double> smallestFlow;
  std::optional<double> largestFlow;
  std::vector<std::string> messages;  // why a value is missing, one line each
};

struct GasProperties {
  std::string method;                    // the chosen item
  std::optional<std::size_t> answer;     // index into `results` of the chosen method, if it is one
  std::vector<GasMethodResult> results;  // NX-19, then GERG-91
  bool gasInRange = false;

  // The chosen method's result, or none with the third option.
  const GasMethodResult* Answer() const { return answer ? &results[*answer] : nullptr; }
  // The method shown first: the answer, or NX19 mod. when there is none; and the other.
  const GasMethodResult& Primary() const { return results[answer.value_or(0)]; }
  const GasMethodResult& Other() const { return results[answer.value_or(0) == 0 ? 1 : 0]; }
};

// From the texts of the inputs (`textOf` gives a field's text, or the chosen item for "method").
GasProperties ComputeGasProperties(const std::function<std::string(std::string_view)>& textOf);
GasProperties ComputeGasProperties(SchemaRoot& root);

// The figures as every rendering shows them: K and Z with five decimals, C with four, a flow
// with two; "—" for none. Decimal points (a printed form turns them into commas).
std::string GasFigure(const std::optional<double>& value, int decimals);
inline constexpr const char* kNoFigure = "—";

// The section as rows of text, which the text report, the printed report and the window's
// page all show: a few facts (method, Zc, the note), the points table (head first), the flows
// table (head first) and the messages.
struct GasLayout {
  std::vector<std::pair<std::string, std::string>> facts;
  std::vector<std::vector<std::string>> points;
  std::vector<bool> pointOutside;  // per point row (not the head): outside the method's range
  std::vector<std::vector<std::string>> flows;
  std::vector<std::string> notes;
};
// Empty when `gas` holds no results.
GasLayout LayOutGas(const GasProperties& gas);

// What a point outside the range and an undefined point are marked with.
inline constexpr const char* kOutsideRange = "вне области применения";

}  // namespace gascalc
