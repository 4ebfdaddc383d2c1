// Fuzz target for the number text conversions TextToReal and RealToText. Checks, beyond the
// absence of crashes, hangs and sanitizer reports:
//   - TextToReal of any text never gives NaN;
//   - RealToText of a finite value has no exponent, at most fifteen significant digits, the
//     sign of the value, and is a complete number for the numeric field;
//   - for a finite normal value, reading its text back lands within a relative 1e-12.
//
// Input: the whole input is read as a number text; its first 8 bytes are also taken as the
// bits of a double and its first 10 bytes as the bits of an 80-bit extended value.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "values/conversions.h"
#include "values/edit_field.h"

namespace {

void Check(bool condition, const char* what, const std::string& detail) {
  if (condition) return;
  std::fprintf(stderr, "check failed: %s [%s]\n", what, detail.c_str());
  std::abort();
}

// Above this the fifteen-digit text rounds past the largest double and reads back as
// infinity: 1.79769313486231|5e308 rounds up to ...232e308.
constexpr double kLargestRoundTrip = 1.797693134862315e308;

void CheckText(long double value) {
  const std::string text = gascalc::RealToText(value);
  if (std::isnan(value)) {
    Check(text == "NAN", "NaN shows as NAN", text);
    return;
  }
  if (std::isinf(value)) {
    Check(text == (value > 0 ? "INF" : "-INF"), "infinity shows as INF", text);
    return;
  }
  Check(!text.empty(), "text not empty", text);
  Check(text.find_first_of("eE") == std::string::npos, "no exponent", text);
  // Every number the program shows is a double; an extended value outside the doubles (far
  // beyond their range, or far below their smallest) writes more digits than a field holds.
  const bool isDouble = static_cast<long double>(static_cast<double>(value)) == value;
  Check(!isDouble || gascalc::IsCompleteNumber(text), "complete number", text);
  Check((text.front() == '-') == (value < 0), "sign kept", text);
  const std::size_t first = text.find_first_of("123456789");
  if (first == std::string::npos) {
    Check(text == "0" && value == 0, "only zero shows as 0", text);
    return;
  }
  const std::size_t last = text.find_last_of("123456789");
  int significant = 0;
  for (std::size_t i = first; i <= last; ++i) significant += text[i] != '.';
  Check(significant <= 15, "at most fifteen significant digits", text);
  const bool hasPoint = text.find('.') != std::string::npos;
  Check(!hasPoint || text.back() != '0', "no trailing zero after the point", text);
}

void CheckRoundTrip(double x) {
  if (!std::isnormal(x) || std::fabs(x) >= kLargestRoundTrip) return;
  const std::string text = gascalc::RealToText(x);
  const double back = gascalc::TextToReal(text);
  const double relative = std::fabs(back - x) / std::fabs(x);
  Check(relative <= 1e-12, "read back within 1e-12", text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const double read = gascalc::TextToReal(text);
  Check(!std::isnan(read), "TextToReal never gives NaN", std::string(text.substr(0, 64)));
  CheckText(read);
  CheckRoundTrip(read);

  if (size >= sizeof(double)) {
    double bits = 0;
    std::memcpy(&bits, data, sizeof bits);
    CheckText(bits);
    CheckRoundTrip(bits);
  }
  if (size >= 10) {
    long double extended = 0;
    std::memcpy(&extended, data, 10);  // the 80 bits of an x87 extended value
    // Encodings the x87 unit rejects (pseudo-denormals, unnormals) behave as NaN.
    CheckText(extended);
  }
  return 0;
}
