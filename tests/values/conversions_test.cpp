// Number text conversions and the conversions between the kinds of a value.
#include "values/conversions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace gascalc {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr std::int32_t kIntMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kIntMin = std::numeric_limits<std::int32_t>::min();

double Nearest(const char* text) {
  return std::strtod(text, nullptr);
}

TEST(TextToReal, ReadsTypedAndStoredTexts) {
  struct Case {
    std::string text;
    double expected;
  };
  const Case cases[] = {
      {"", 0.0},
      {"0", 0.0},
      {"1,2", 12.0},  // a comma is never a decimal separator
      {"1 000", 1000.0},
      {"+7", 7.0},  // "+" is skipped like any stray character
      {"-7", -7.0},
      {"--7", -7.0},  // only the first "-" is a sign
      {"7-", 7.0},
      {"2.5E2", 250.0},
      {"2.5e2", 250.0},
      {"-1.5e3", -1500.0},
      {"1.2.3", Nearest("1.2")},  // a second point stops the scan
      {"12abc", 12.0},
      {"abc", 0.0},
      {"5.", 5.0},
      {".5", 0.5},
      {"1e 5", 1.0},  // the exponent is read as an integer and stops at the blank
      {"1e+3", 1000.0},
      {"1e3x9", 1000.0},       // nothing after the exponent counts
      {"1e4294967297", 10.0},  // the exponent wraps modulo 2^32 to 1
      {"Д3", 3.0},             // a Cyrillic letter is skipped
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("text '" + c.text + "'");
    EXPECT_EQ(TextToReal(c.text), c.expected);
  }
}

// Decimal places are weighted by repeated multiplication with the extended tenth, each
// step stored back to double: some texts land one unit in the last place above the nearest
// double, others on it.
TEST(TextToReal, DecimalFractionsLandWhereTheExtendedTenthPutsThem) {
  struct Case {
    const char* text;
    bool oneAboveNearest;
  };
  const Case cases[] = {
      {"0.21", true}, {"273.15", true}, {"0.0001", false}, {"1.2", false}, {"0.1005", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const double nearest = Nearest(c.text);
    const double expected = c.oneAboveNearest ? std::nextafter(nearest, kInf) : nearest;
    EXPECT_EQ(TextToReal(c.text), expected);
  }
}

// The type is 80-bit at compile time (conversions.h); this checks that the processor also
// rounds to 64 mantissa bits at run time, which a start-up that sets the x87 unit to double
// precision (as some Windows runtimes do) would silently undo.
TEST(ExtendedType, RoundsToSixtyFourMantissaBitsAtRunTime) {
  volatile long double one = 1.0L;
  volatile long double tiny = std::ldexp(1.0L, -63);  // the last bit a 64-bit mantissa keeps
  const long double sum = one + tiny;
  EXPECT_EQ(sum - one, tiny);
  volatile long double tooTiny = std::ldexp(1.0L, -64);  // half of it: ties to even, lost
  const long double rounded = one + tooTiny;
  EXPECT_EQ(rounded, one);
}

TEST(TextToReal, ExponentOutOfRangeGivesInfinityOrZeroNeverNaN) {
  const std::string manyNines(400, '9');
  struct Case {
    std::string text;
    double expected;
  };
  const Case cases[] = {
      {"1e400", kInf},
      {"-1e400", -kInf},
      {"1e2147483647", kInf},
      {"1e-400", 0.0},
      {"1e-2147483648", 0.0},
      {"0e99999", 0.0},  // zero times an overflowed power
      {"-0e99999", 0.0},
      {manyNines, kInf},             // the mantissa alone overflows
      {manyNines + "e-99999", 0.0},  // an overflowed mantissa times an underflowed power
      {manyNines + "e-2147483648", 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("text '" + c.text.substr(0, 20) + "' of length " + std::to_string(c.text.size()));
    const double value = TextToReal(c.text);
    EXPECT_FALSE(std::isnan(value));
    EXPECT_EQ(value, c.expected);
  }
}

TEST(RealToText, ShowsFifteenSignificantDigitsWithoutExponent) {
  struct Case {
    long double value;
    std::string expected;
  };
  const Case cases[] = {
      {0.0L, "0"},
      {-0.0L, "0"},
      {1.0 / 3.0, "0." + std::string(15, '3')},
      {2.0 / 3.0, "0." + std::string(14, '6') + "7"},
      {100.0, "100"},
      {1e20, "1" + std::string(20, '0')},
      {1e-5, "0.00001"},
      {-2.5, "-2.5"},
      {1000.0 / 7.0, "142.857142857143"},  // 142.857142857142|857... rounds up
      // 1234567890123456789 is held as 1234567890123456768: fifteen digits, rounded.
      {1234567890123456789.0, "1234567890123460000"},
      {0.5, "0.5"},
      {1.0, "1"},
      {1e14, "100000000000000"},
      {1e15, "1000000000000000"},
      {123456789012.345678, "123456789012.346"},
      {-0.001, "-0.001"},
      {7e12, "7000000000000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("expected " + c.expected);
    EXPECT_EQ(RealToText(c.value), c.expected);
  }
}

TEST(RealToText, ShowsTheReadValueOfATypedNumberAsTyped) {
  for (const char* text : {"0.21", "273.15", "0.0001", "1.2", "0.1005", "101.325"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(RealToText(TextToReal(text)), text);
  }
}

// A fifteen-digit rounding that carries past the last digit shows the next power of ten.
TEST(RealToText, CarryIntoSixteenthDigitGivesNextPowerOfTen) {
  struct Case {
    double value;
    std::string expected;
  };
  const Case cases[] = {
      {std::nextafter(1.0, 0.0), "1"},
      {0.9999999999999999, "1"},
      {-std::nextafter(1.0, 0.0), "-1"},
      {std::nextafter(10.0, 0.0), "10"},
      {std::nextafter(1e-3, 0.0), "0.001"},
      // The double nearest to 1e23 lies below it; so does the one before that.
      {1e23, "1" + std::string(23, '0')},
      {std::nextafter(1e23, 0.0), "1" + std::string(23, '0')},
      {999999999999999.9, "1000000000000000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("expected " + c.expected);
    EXPECT_EQ(RealToText(c.value), c.expected);
  }
}

TEST(RealToText, NonFiniteValuesTerminateWithAWord) {
  EXPECT_EQ(RealToText(std::numeric_limits<long double>::infinity()), "INF");
  EXPECT_EQ(RealToText(-std::numeric_limits<long double>::infinity()), "-INF");
  EXPECT_EQ(RealToText(std::numeric_limits<long double>::quiet_NaN()), "NAN");
  EXPECT_EQ(RealToText(kInf), "INF");
}

TEST(RealToText, ExtremeFiniteValuesKeepPositionalNotation) {
  const std::string largest = RealToText(std::numeric_limits<double>::max());
  EXPECT_EQ(largest, "179769313486232" + std::string(294, '0'));
  const std::string smallest = RealToText(std::numeric_limits<double>::denorm_min());
  EXPECT_EQ(smallest, "0." + std::string(323, '0') + "494065645841247");
}

TEST(TextToInteger, ReadsSignAndLeadingDigitsOnly) {
  struct Case {
    std::string text;
    std::int32_t expected;
  };
  const Case cases[] = {
      {"", 0},
      {"12", 12},
      {" 12", 0},  // no blanks are skipped
      {"12abc", 12},
      {"1 2", 1},
      {"-12", -12},
      {"+12", 12},
      {"--1", 0},
      {"+", 0},
      {"-", 0},
      {"2147483647", kIntMax},
      {"2147483648", kIntMin},  // wraps modulo 2^32
      {"4294967297", 1},
      {"-2147483648", kIntMin},
      {"-4294967295", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("text '" + c.text + "'");
    EXPECT_EQ(TextToInteger(c.text), c.expected);
  }
}

TEST(IntegerToText, WritesDecimalDigitsWithMinus) {
  EXPECT_EQ(IntegerToText(0), "0");
  EXPECT_EQ(IntegerToText(7), "7");
  EXPECT_EQ(IntegerToText(-7), "-7");
  EXPECT_EQ(IntegerToText(kIntMax), "2147483647");
  EXPECT_EQ(IntegerToText(kIntMin), "-2147483648");
}

TData ArrayValue() {
  TData value;
  value.kind = Kind::Array;
  value.integer = 5;
  return value;
}

// A NULL record that carries an integer and a text, as a failed formula result does.
TData MarkedNull() {
  TData value;
  value.integer = 3;
  value.text = "failed";
  return value;
}

TEST(ValueConversions, EveryKindConvertsWithoutFailing) {
  struct Case {
    const char* name;
    TData value;
    std::int32_t integer;
    double real;
    std::string text;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Case cases[] = {
      {"integer", TData::Int(-42), -42, -42.0, "-42"},
      {"string", TData::Str("12.5abc"), 12, 12.5, "12.5abc"},
      {"string with comma", TData::Str("1,5"), 1, 15.0, "1,5"},
      {"real", TData::Real(0.5), 0, 0.5, "0.5"},
      {"real tie down to even", TData::Real(2.5), 2, 2.5, "2.5"},
      {"real tie up to even", TData::Real(3.5), 4, 3.5, "3.5"},
      {"negative real tie", TData::Real(-2.5), -2, -2.5, "-2.5"},
      {"real rounds up", TData::Real(2.6), 3, 2.6, "2.6"},
      {"real above 32 bits", TData::Real(1e10), kIntMax, 1e10, "10000000000"},
      {"real below 32 bits", TData::Real(-1e10), kIntMin, -1e10, "-10000000000"},
      {"null", TData::Null(), 0, 0.0, ""},
      {"null with text", MarkedNull(), 0, 0.0, ""},
      {"break", TData::Break(), 0, 0.0, ""},
      {"array", ArrayValue(), 0, 0.0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ValueToInteger(c.value), c.integer);
    EXPECT_EQ(ValueToReal(c.value), c.real);
    EXPECT_EQ(ValueToText(c.value), c.text);
  }
  EXPECT_EQ(ValueToInteger(TData::Real(nan)), 0);
  EXPECT_EQ(ValueToText(TData::Real(kInf)), "INF");
}

TEST(ValueToIndex, NamesAnItemOrNone) {
  struct Case {
    const char* name;
    TData value;
    std::int32_t expected;
  };
  const Case cases[] = {
      {"integer", TData::Int(3), 3},
      {"negative integer as is", TData::Int(-5), -5},
      {"real tie to even", TData::Real(2.5), 2},
      {"real rounds", TData::Real(3.7), 4},
      {"number text", TData::Str("7"), 7},
      {"number text with tail", TData::Str("7x"), 7},
      {"negative number text", TData::Str("-3"), -3},
      {"zero text", TData::Str("0"), 0},
      {"zero text with tail", TData::Str("0abc"), 0},
      {"empty text", TData::Str(""), -1},
      {"word", TData::Str("abc"), -1},
      {"leading blank", TData::Str(" 7"), -1},
      {"minus zero", TData::Str("-0"), -1},  // zero, and the text does not begin with "0"
      {"null", TData::Null(), -1},
      {"break", TData::Break(), -1},
      {"array", ArrayValue(), -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ValueToIndex(c.value), c.expected);
  }
}

TEST(KindName, FollowsTheKindTable) {
  EXPECT_EQ(KindName(Kind::Null), "NULL");
  EXPECT_EQ(KindName(Kind::Real), "Real");
  EXPECT_EQ(KindName(Kind::Array), "Array");
  EXPECT_EQ(KindName(Kind::Matrix), "Matrix");
  EXPECT_EQ(KindName(Kind::Break), "Break");
}

}  // namespace
}  // namespace gascalc
