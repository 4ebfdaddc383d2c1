// The number/text conversions that decide what the user sees, the conversions between the
// kinds of a TData, and reading a data input with a default.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "values/link.h"
#include "values/tdata.h"

namespace gascalc {

// The digits shown rest on intermediates in the 80-bit extended type (a 64-bit mantissa), as
// g++ and clang give on x86-64, MinGW-w64 included; a compiler whose long double is double
// (MSVC) or 128-bit would show other digits.
static_assert(std::numeric_limits<long double>::digits == 64,
              "long double must be the 80-bit extended type");

// Typed and stored number text to a double: digits and one "." only, every other character
// skipped, "-" only as the first character, an exponent after "e"/"E". Intermediates are
// 80-bit extended, stored back to double after each step.
double TextToReal(std::string_view text);
// Optional sign, then digits up to the first non-digit; wraps modulo 2^32; never fails.
std::int32_t TextToInteger(std::string_view text);
// Fifteen significant digits in plain positional notation, never an exponent.
// Non-finite values show as "INF", "-INF" and "NAN".
std::string RealToText(long double value);
std::string IntegerToText(std::int32_t value);

std::int32_t ValueToInteger(const TData& value);
double ValueToReal(const TData& value);
std::string ValueToText(const TData& value);
// Item position named by a value; -1 when the value names none.
std::int32_t ValueToIndex(const TData& value);

// Reading through a data input with a default. `incoming` is the value the reader's event
// input was fired with; an unconnected input with no set default consumes it (it becomes the
// value chained after it, or NULL).
std::int32_t InputAsInteger(TData& incoming, const DataInput& input, std::int32_t fallback);
double InputAsReal(TData& incoming, const DataInput& input, double fallback);
std::string InputAsText(TData& incoming, const DataInput& input, const std::string& fallback);
TData InputAsValue(TData& incoming, const DataInput& input,
                   const std::optional<TData>& fallback = std::nullopt);

// Lowers ASCII A-Z only; every other byte (Cyrillic letters included) is kept.
std::string LowerAscii(std::string_view text);

// Round half to even of an extended value (the current rounding mode is never consulted).
long double RoundHalfEven(long double value);

}  // namespace gascalc
