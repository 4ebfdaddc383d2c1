// The arithmetic element: rounding to a multiple, subtraction, absolute value, failure.
#include "values/arithmetic.h"

#include <gtest/gtest.h>

#include <vector>

namespace gascalc {
namespace {

// An element with recorders on both of its event outputs.
class ArithmeticTest : public ::testing::Test {
 protected:
  void Watch(ArithmeticElement& element) {
    element.result.Connect([this](TData& value) { results.push_back(value); });
    element.error.Connect([this](TData& value) { errors.push_back(value); });
  }
  std::vector<TData> results;
  std::vector<TData> errors;
};

TEST_F(ArithmeticTest, RoundsToMultipleTiesToEvenOnExtendedQuotient) {
  struct Case {
    double a;
    double b;
    double expected;
  };
  const Case cases[] = {
      {2.346, 0.01, 2.35},
      {-2.346, 0.01, -2.35},
      // 0.125 / 0.01 lies just below 12.5 in extended precision.
      {0.125, 0.01, 0.12},
      // In double precision 0.015 / 0.01 would round to exactly 1.5 and then to 2.
      {0.015, 0.01, 0.01},
      {2.5, 1.0, 2.0},
      {3.5, 1.0, 4.0},
      {-2.5, 1.0, -2.0},
      {7.0, 5.0, 5.0},
      {0.0, 0.01, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << " to a multiple of " << c.b);
    ArithmeticElement element(ArithmeticOp::RoundToMultiple, 0.0, c.b);
    Watch(element);
    results.clear();
    element.Calculate(TData::Real(c.a));
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].kind, Kind::Real);
    EXPECT_EQ(results[0].real, c.expected);
    EXPECT_EQ(element.Result().real, c.expected);
  }
}

TEST_F(ArithmeticTest, RoundToZeroMultipleFailsUntilNextSuccess) {
  ArithmeticElement element(ArithmeticOp::RoundToMultiple, 0.0, 0.0);
  Watch(element);
  element.Calculate(TData::Real(1.0));  // b is the default 0 once a took the incoming value
  EXPECT_TRUE(results.empty());
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_TRUE(errors[0].IsNull());
  EXPECT_TRUE(element.Result().IsNull());
  EXPECT_TRUE(element.failed());
  EXPECT_TRUE(element.Result().IsNull());  // stays NULL on every read

  TData operands = TData::Real(2.346);
  operands.Chain(TData::Real(0.01));
  element.Calculate(operands);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].real, 2.35);
  EXPECT_FALSE(element.failed());
  EXPECT_EQ(element.Result().kind, Kind::Real);
  EXPECT_EQ(element.Result().real, 2.35);
  EXPECT_EQ(errors.size(), 1u);
}

TEST_F(ArithmeticTest, SubtractAndAbsoluteValue) {
  struct Case {
    ArithmeticOp op;
    TData incoming;
    double expected;
  };
  TData chained = TData::Real(10.0);
  chained.Chain(TData::Real(4.0));
  const Case cases[] = {
      {ArithmeticOp::Subtract, TData::Real(25.5), 5.5},  // second operand default 20
      {ArithmeticOp::Subtract, TData::Real(-5.0), -25.0},
      {ArithmeticOp::AbsoluteValue, TData::Real(-3.25), 3.25},
      {ArithmeticOp::AbsoluteValue, TData::Real(3.25), 3.25},
      {ArithmeticOp::AbsoluteValue, TData::Str("-1,5"), 15.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    ArithmeticElement element(c.op, 0.0, 20.0);
    Watch(element);
    results.clear();
    TData incoming = c.incoming;
    element.Calculate(incoming);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].real, c.expected);
    EXPECT_EQ(element.Result().real, c.expected);
  }
  ArithmeticElement difference(ArithmeticOp::Subtract);
  difference.Calculate(chained);  // first and second operand from one chained value
  EXPECT_EQ(difference.Result().real, 6.0);
}

TEST_F(ArithmeticTest, OperandsComeFromConnectedInputs) {
  ArithmeticElement element(ArithmeticOp::Subtract, 1.0, 20.0);
  element.first.Connect([](TData& out) { out = TData::Str("12.5"); });
  element.second.Connect([](TData& out) { out = TData::Real(2.5); });
  element.Calculate(TData::Real(100.0));
  EXPECT_EQ(element.Result().real, 10.0);

  // A temperature deviation: subtract 20 from the pulled value, then take the magnitude.
  ArithmeticElement deviation(ArithmeticOp::Subtract, 0.0, 20.0);
  deviation.first.Connect([](TData& out) { out = TData::Real(-40.0); });
  ArithmeticElement magnitude(ArithmeticOp::AbsoluteValue);
  magnitude.first.Connect([&](TData& out) { out = deviation.Result(); });
  deviation.result.Connect([&](TData& value) { magnitude.Calculate(value); });
  deviation.Calculate(TData::Null());
  EXPECT_EQ(magnitude.Result().real, 60.0);
}

}  // namespace
}  // namespace gascalc
