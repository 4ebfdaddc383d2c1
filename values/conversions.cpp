#include "values/conversions.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

namespace gascalc {
namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Ten to the power `exponent` by repeated squaring on |exponent| in extended precision; for a
// negative exponent the reciprocal of the product is taken at the end.
long double PowerOfTen(std::int64_t exponent) {
  std::uint64_t magnitude =
      exponent < 0 ? static_cast<std::uint64_t>(-exponent) : static_cast<std::uint64_t>(exponent);
  long double result = 1.0L;
  long double square = 10.0L;
  while (magnitude != 0) {
    if (magnitude & 1U) result *= square;
    magnitude >>= 1U;
    if (magnitude != 0) square *= square;
  }
  return exponent < 0 ? 1.0L / result : result;
}

}  // namespace

std::string_view KindName(Kind kind) {
  static constexpr std::array<std::string_view, kKindCount> kNames = {
      "NULL",   "Integer", "String", "Data",   "Combo",  "StrList", "Icon",    "Real",
      "Color",  "Script",  "Stream", "Bitmap", "Wave",   "Array",   "ComboEx", "Font",
      "Matrix", "Jpeg",    "Menu",   "Code",   "Object", "Type",    "Break"};
  const auto index = static_cast<std::size_t>(kind);
  return index < kNames.size() ? kNames[index] : std::string_view{};
}

void TData::Chain(TData value) {
  TData* last = this;
  while (last->next) last = last->next.get();
  last->next = std::make_shared<TData>(std::move(value));
}

long double RoundHalfEven(long double value) {
  if (!std::isfinite(value)) return value;
  const long double floor = std::floor(value);
  const long double fraction = value - floor;  // exact for an 80-bit value
  if (fraction > 0.5L) return floor + 1.0L;
  if (fraction < 0.5L) return floor;
  return std::fmod(floor, 2.0L) == 0.0L ? floor : floor + 1.0L;
}

double TextToReal(std::string_view text) {
  if (text.empty()) return 0.0;
  // The extended value nearest to one tenth: the weight of each further decimal place.
  static const long double kTenth = 1.0L / 10.0L;
  const bool negative = text.front() == '-';
  double result = 0.0;
  double weight = 1.0;
  bool pointSeen = false;
  for (std::size_t i = negative ? 1 : 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '.') {
      if (pointSeen) break;
      pointSeen = true;
    } else if (IsDigit(c)) {
      const int digit = c - '0';
      // An overflowed mantissa stays infinite and a vanished weight adds nothing, so those
      // steps are skipped: arithmetic on infinities and denormals is slow on the x87 unit,
      // and a pasted run of thousands of digits must not take milliseconds per read.
      if (!pointSeen) {
        if (!std::isinf(result)) {
          result = static_cast<double>(static_cast<long double>(result) * 10.0L + digit);
        }
      } else if (weight != 0.0 && !std::isinf(result)) {
        weight = static_cast<double>(static_cast<long double>(weight) * kTenth);
        result = static_cast<double>(static_cast<long double>(result) +
                                     static_cast<long double>(digit) * weight);
      }
    } else if (c == 'e' || c == 'E') {
      const std::int64_t exponent = TextToInteger(text.substr(i + 1));
      const long double scaled = PowerOfTen(exponent) * static_cast<long double>(result);
      // 0 times an overflowed power (or an overflowed mantissa times an underflowed power)
      // would be NaN; such a text stands for a number too small to show, so it reads as 0.
      result = std::isnan(scaled) ? 0.0 : static_cast<double>(scaled);
      break;
    }
    // Any other character (comma, blank, "+", letters) is skipped.
  }
  return negative ? -result : result;
}

std::int32_t TextToInteger(std::string_view text) {
  std::size_t i = 0;
  bool negative = false;
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
    negative = text[0] == '-';
    i = 1;
  }
  std::uint32_t value = 0;  // wraps modulo 2^32 by design
  for (; i < text.size() && IsDigit(text[i]); ++i) {
    value = value * 10U + static_cast<std::uint32_t>(text[i] - '0');
  }
  if (negative) value = 0U - value;
  return static_cast<std::int32_t>(value);
}

std::string IntegerToText(std::int32_t value) {
  return std::to_string(value);
}

std::string RealToText(long double value) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
  if (value == 0.0L) return "0";

  const bool negative = value < 0.0L;
  long double x = negative ? -value : value;
  int n = 15;  // digits before the point once x holds fifteen significant digits
  bool scaledUp = false;
  while (x < 5e12L) {
    x *= 10.0L;
    --n;
    scaledUp = true;
  }
  if (!scaledUp) {
    // Every finite extended value is in range after some 4,940 steps. Should an infinity get
    // past the test above (an emulator that computes long double as double does that), the
    // bound ends the loop instead of dividing forever.
    constexpr int kMaxScalingSteps = 6000;
    for (int steps = 0; x >= 1e13L; ++steps) {
      if (steps == kMaxScalingSteps) return negative ? "-INF" : "INF";
      x /= 10.0L;
      ++n;
    }
  }
  long double rounded = RoundHalfEven(x);
  while (rounded < 1e14L) {
    x *= 10.0L;
    --n;
    rounded = RoundHalfEven(x);
  }
  // A rounding that carries into a sixteenth digit gives the next power of ten.
  if (rounded >= 1e15L) {
    rounded = 1e14L;
    ++n;
  }
  std::string digits = std::to_string(static_cast<std::uint64_t>(rounded));  // fifteen digits

  std::string result;
  if (n >= 15) {
    result = digits + std::string(static_cast<std::size_t>(n - 15), '0');
  } else {
    if (n > 0) {
      result = digits.substr(0, static_cast<std::size_t>(n)) + "." +
               digits.substr(static_cast<std::size_t>(n));
    } else {
      result = "0." + std::string(static_cast<std::size_t>(-n), '0') + digits;
    }
    while (result.back() == '0') result.pop_back();
    if (result.back() == '.') result.pop_back();
  }
  return negative ? "-" + result : result;
}

std::int32_t ValueToInteger(const TData& value) {
  switch (value.kind) {
    case Kind::Integer:
      return value.integer;
    case Kind::String:
      return TextToInteger(value.text);
    case Kind::Real: {
      // Outside the 32-bit range the element pack defines nothing; saturate instead of
      // overflowing, and read NaN as 0.
      const long double r = RoundHalfEven(value.real);
      if (std::isnan(r)) return 0;
      if (r >= 2147483647.0L) return std::numeric_limits<std::int32_t>::max();
      if (r <= -2147483648.0L) return std::numeric_limits<std::int32_t>::min();
      return static_cast<std::int32_t>(r);
    }
    default:
      return 0;
  }
}

double ValueToReal(const TData& value) {
  switch (value.kind) {
    case Kind::Integer:
      return static_cast<double>(value.integer);
    case Kind::String:
      return TextToReal(value.text);
    case Kind::Real:
      return value.real;
    default:
      return 0.0;
  }
}

std::string ValueToText(const TData& value) {
  switch (value.kind) {
    case Kind::Integer:
      return IntegerToText(value.integer);
    case Kind::String:
      return value.text;
    case Kind::Real:
      return RealToText(value.real);
    default:
      return {};
  }
}

std::int32_t ValueToIndex(const TData& value) {
  switch (value.kind) {
    case Kind::Integer:
    case Kind::Real:
      return ValueToInteger(value);
    case Kind::String: {
      if (value.text.empty()) return -1;
      const std::int32_t index = TextToInteger(value.text);
      return (index != 0 || value.text.front() == '0') ? index : -1;
    }
    default:
      return -1;
  }
}

namespace {

// The three-step rule shared by every InputAs reader: pull when connected (unless the
// source answers Break); else the default when set, or when there is no incoming value;
// else the incoming value, which is consumed.
template <typename Convert, typename Fallback>
auto ReadInput(TData& incoming, const DataInput& input, bool defaultSet, Fallback fallback,
               Convert convert) {
  if (input.connected()) {
    TData pulled = input.Pull();
    if (!pulled.IsBreak()) return convert(pulled);
  }
  if (defaultSet || incoming.IsNull()) return fallback();
  auto result = convert(incoming);
  if (incoming.next) {
    TData following = *incoming.next;  // copy first: assigning releases the chain's head
    incoming = std::move(following);
  } else {
    incoming = TData{};
  }
  return result;
}

}  // namespace

std::int32_t InputAsInteger(TData& incoming, const DataInput& input, std::int32_t fallback) {
  return ReadInput(
      incoming, input, fallback != 0, [&] { return fallback; },
      [](const TData& v) { return ValueToInteger(v); });
}

double InputAsReal(TData& incoming, const DataInput& input, double fallback) {
  return ReadInput(
      incoming, input, fallback != 0.0, [&] { return fallback; },
      [](const TData& v) { return ValueToReal(v); });
}

std::string InputAsText(TData& incoming, const DataInput& input, const std::string& fallback) {
  return ReadInput(
      incoming, input, !fallback.empty(), [&] { return fallback; },
      [](const TData& v) { return ValueToText(v); });
}

TData InputAsValue(TData& incoming, const DataInput& input, const std::optional<TData>& fallback) {
  const bool defaultSet = fallback.has_value() && !fallback->IsNull();
  return ReadInput(
      incoming, input, defaultSet, [&] { return fallback.has_value() ? *fallback : TData{}; },
      [](const TData& v) { return v.Single(); });
}

std::string LowerAscii(std::string_view text) {
  std::string lowered(text);
  for (char& c : lowered) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lowered;
}

}  // namespace gascalc
