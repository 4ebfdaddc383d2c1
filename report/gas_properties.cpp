/*
 * Computes the gas's compressibility by both methods from the inputs' texts and lays the results
 * out as rows of text. ComputeGasProperties reads the method choice and the gas's density and
 * composition, then runs Compute once per method. Compute walks the working point and the four
 * corners, asks gas::AtPoint for Z, K and C at each point, and rounds them with PortableFigure. It
 * then derives the flows at standard conditions from C. LayOutGas reads the finished GasProperties
 * and puts the chosen method first, or NX-19 when none is chosen.
 */
#include "report/gas_properties.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "report/plausibility.h"
#include "values/conversions.h"
#include "values/edit_field.h"

namespace gascalc {
// Formats the value in scientific form with five digits after the point, which is six significant
// digits, then parses it back. For example, 0.9876543 becomes "9.87654e-01" and then 0.987654.
// Zero, infinities and NaN are returned as they are. If parsing fails, rounded keeps the original
// value.
double PortableFigure(double value) {
  if (value == 0 || !std::isfinite(value)) return value;
  char digits[32];
  const auto written =
      std::to_chars(digits, digits + sizeof digits, value, std::chars_format::scientific, 5);
  double rounded = value;
  std::from_chars(digits, written.ptr, rounded);
  return rounded;
}

namespace {

// An empty optional passes through unchanged, so a missing figure stays missing.
std::optional<double> Portable(const std::optional<double>& value) {
  if (!value) return value;
  return PortableFigure(*value);
}

struct PointSource {
  std::string_view id;
  std::string_view caption;
  std::string_view pressureKey;
  std::string_view temperatureKey;
};

// The working point, then the corners of the operating range, in the order of every rendering.
const PointSource kPoints[] = {
    {"working", "рабочая точка", "pressure.gas_pressure", "temperature.gas_temperature"},
    {"pmin_tmin", "Pmin, Tmin", "conditions.pressure_min", "conditions.temperature_min"},
    {"pmin_tmax", "Pmin, Tmax", "conditions.pressure_min", "conditions.temperature_max"},
    {"pmax_tmin", "Pmax, Tmin", "conditions.pressure_max", "conditions.temperature_min"},
    {"pmax_tmax", "Pmax, Tmax", "conditions.pressure_max", "conditions.temperature_max"},
};

// A field's number as typed (blanks around it left out); none for a prefix ("-", "1e").
std::optional<double> NumberOf(std::string text) {
  // find_first_not_of returns npos on an all-blank text, and min clamps that to the size, so the
  // whole text is erased.
  text.erase(0, std::min(text.find_first_not_of(" \t"), text.size()));
  // On an all-blank text, find_last_not_of gives npos, npos + 1 wraps to 0, and nothing is left.
  // Otherwise the trailing blanks after the last character are cut.
  text.erase(std::min(text.find_last_not_of(" \t") + 1, text.size()));
  // A prefix that the user is still typing, such as "-" or "1e", yields no number instead of a
  // partial value.
  if (!IsCompleteNumber(LowerAscii(text))) return std::nullopt;
  return TextToReal(text);
}

// The product exists only when both factors do.
std::optional<double> Times(const std::optional<double>& a, const std::optional<double>& b) {
  if (!a || !b) return std::nullopt;
  return *a * *b;
}

// Runs one method over the five points in kPoints order and fills in Zc, each point's figures and
// the three flows, adding one message for each missing value.
GasMethodResult Compute(gas::Method method, std::string item,
                        const std::function<std::string(std::string_view)>& textOf,
                        const std::optional<gas::Gas>& gas) {
  GasMethodResult result;
  result.item = std::move(item);
  result.method = method;
  const std::string name(gas::MethodName(method));
  // Without a gas, a single message stands for every point: Zc stays empty, and the loop below
  // adds no per-point messages.
  if (!gas) {
    result.messages.push_back(name + ": плотность или состав газа не заданы числом");
  } else {
    result.zc = gas::StandardCompressibility(method, *gas);
    if (!result.zc) {
      result.messages.push_back(
          name + ": коэффициент сжимаемости в стандартных условиях для этого газа не определен");
    }
  }
  for (const PointSource& source : kPoints) {
    GasPoint point;
    point.id = source.id;
    point.caption = source.caption;
    point.pressureKey = source.pressureKey;
    point.temperatureKey = source.temperatureKey;
    point.pressure = NumberOf(textOf(source.pressureKey));
    point.temperature = NumberOf(textOf(source.temperatureKey));
    // AtPoint receives Zc before it is rounded; the stored Zc is rounded only after the loop, so
    // each K is derived from the full-precision value.
    if (gas && point.pressure && point.temperature) {
      const gas::PointProperties properties =
          gas::AtPoint(method, *gas, result.zc, *point.pressure, *point.temperature);
      point.z = Portable(properties.z);
      point.k = Portable(properties.k);
      point.c = Portable(properties.c);
      // A point counts as in range only when both the gas and the point's pressure and temperature
      // are inside the method's range.
      point.inRange = gas::InRange(*gas) && gas::InRange(*point.pressure, *point.temperature);
      // Without Zc the point has a Z but no K: that is said once, above.
      if (!properties.z) {
        point.message = properties.message;
        result.messages.push_back(properties.message + " (" + std::string(source.caption) + ")");
      }
    } else if (gas) {
      result.messages.push_back(name + ": давление или температура точки «" +
                                std::string(source.caption) + "» не заданы числом");
    }
    result.points.push_back(point);
  }
  result.zc = Portable(result.zc);
  // points[0] is the working point, so the design flow is the typed design flow times the working
  // point's C.
  result.designFlow = Times(NumberOf(textOf("flow.design_flow")), result.points[0].c);
  // The corners' extremes of C, when every corner has one.
  std::optional<double> smallest;
  std::optional<double> largest;
  bool every = true;
  // The corners start at index 1. A single corner without C stops the search and leaves both range
  // flows empty. For example, corner Cs of 3.1, 2.8, 3.5 and 3.0 give 2.8 and 3.5.
  for (std::size_t i = 1; i < result.points.size(); ++i) {
    const std::optional<double>& c = result.points[i].c;
    if (!c) {
      every = false;
      break;
    }
    smallest = smallest ? std::min(*smallest, *c) : *c;
    largest = largest ? std::max(*largest, *c) : *c;
  }
  if (every) {
    result.smallestFlow = Times(NumberOf(textOf("conditions.flow_min")), smallest);
    result.largestFlow = Times(NumberOf(textOf("conditions.flow_max")), largest);
  }
  return result;
}

}  // namespace

// The chosen item maps to index 0 for NX-19 and 1 for GERG-91, matching the order in which the
// results are pushed below. Any other item leaves no answer.
GasProperties ComputeGasProperties(const std::function<std::string(std::string_view)>& textOf) {
  GasProperties properties;
  properties.method = textOf("method");
  if (properties.method == kNx19Item) properties.answer = 0;
  if (properties.method == kGerg91Item) properties.answer = 1;
  const std::optional<double> density = NumberOf(textOf("conditions.density"));
  const std::optional<double> nitrogen = NumberOf(textOf("conditions.nitrogen"));
  const std::optional<double> carbonDioxide = NumberOf(textOf("conditions.carbon_dioxide"));
  std::optional<gas::Gas> gas;
  // The gas exists only when density, nitrogen and carbon dioxide are all numbers; otherwise each
  // method reports it missing.
  if (density && nitrogen && carbonDioxide) gas = gas::Gas{*density, *nitrogen, *carbonDioxide};
  properties.gasInRange = gas && gas::InRange(*gas);
  properties.results.push_back(Compute(gas::Method::Nx19, kNx19Item, textOf, gas));
  properties.results.push_back(Compute(gas::Method::Gerg91, kGerg91Item, textOf, gas));
  return properties;
}

GasProperties ComputeGasProperties(SchemaRoot& root) {
  // Reads each key through InputText from the root's current fields.
  return ComputeGasProperties([&root](std::string_view key) { return InputText(root, key); });
}

// Formats a figure with the given number of decimals. For example, 1234.5678 with 2 decimals gives
// "1234.57".
std::string GasFigure(const std::optional<double>& value, int decimals) {
  if (!value) return kNoFigure;
  char text[64];
  // A figure too large for a fixed-point line (an absurd flow) in exponent form.
  if (!(std::abs(*value) < 1e15)) return RealToText(*value);
  std::snprintf(text, sizeof text, "%.*f", decimals, *value);
  return text;
}

GasLayout LayOutGas(const GasProperties& properties) {
  GasLayout layout;
  // A report made without the gas (put together by hand) has no section.
  if (properties.results.size() != 2) return layout;
  const GasMethodResult& primary = properties.Primary();
  const GasMethodResult& other = properties.Other();
  const std::string primaryName(gas::MethodName(primary.method));
  const std::string otherName(gas::MethodName(other.method));
  // Without a chosen method, the fact shows the choice's own text instead of a method name.
  layout.facts.emplace_back("Метод расчета коэффициента сжимаемости",
                            properties.Answer() ? primaryName : properties.method);
  layout.facts.emplace_back("Zc, " + primaryName, GasFigure(primary.zc, 5));
  layout.facts.emplace_back("Zc, " + otherName, GasFigure(other.zc, 5));
  // The note that no method is chosen comes before both methods' messages, which are appended at
  // the end.
  if (!properties.Answer()) layout.notes.push_back(kNoGostMethod);
  layout.points.push_back(
      {"Точка", "p, МПа", "t, °C", "Z", "K", "C", "K, " + otherName, "Примечание"});
  // The other method's point at the same index is read alongside; Compute builds both lists from
  // kPoints, so the indexes match.
  for (std::size_t i = 0; i < primary.points.size(); ++i) {
    const GasPoint& point = primary.points[i];
    const auto number = [](const std::optional<double>& value) {
      return value ? RealToText(*value) : std::string(kNoFigure);
    };
    std::string note;
    // These two notes cannot both apply: "не определен" needs K missing while p and t are numbers,
    // and kOutsideRange needs K present but out of range.
    if (!point.k && point.pressure && point.temperature) note = "не определен";
    if (point.k && !point.inRange) note = kOutsideRange;
    layout.points.push_back({std::string(point.caption), number(point.pressure),
                             number(point.temperature), GasFigure(point.z, 5),
                             GasFigure(point.k, 5), GasFigure(point.c, 4),
                             GasFigure(other.points[i].k, 5), note});
    // pointOutside runs parallel to the point rows, without the head. A point that was never
    // computed has inRange false, so it is flagged as well.
    layout.pointOutside.push_back(!point.inRange);
  }
  const std::string mark = properties.Answer() ? " (принят)" : "";
  layout.flows.push_back(
      {"Расход при стандартных условиях, м3/час", primaryName + mark, otherName});
  layout.flows.push_back({"расчетный, в рабочей точке", GasFigure(primary.designFlow, 2),
                          GasFigure(other.designFlow, 2)});
  layout.flows.push_back({"наименьший: «Мин.» при наименьшем C", GasFigure(primary.smallestFlow, 2),
                          GasFigure(other.smallestFlow, 2)});
  layout.flows.push_back({"наибольший: «Макс.» при наибольшем C", GasFigure(primary.largestFlow, 2),
                          GasFigure(other.largestFlow, 2)});
  // Messages follow the order of the columns: the primary method's first, then the other's.
  for (const GasMethodResult* result : {&primary, &other}) {
    layout.notes.insert(layout.notes.end(), result->messages.begin(), result->messages.end());
  }
  return layout;
}

}  // namespace gascalc
