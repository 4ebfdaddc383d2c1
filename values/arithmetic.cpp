/*
 * Applies the element's operation to operand a, and also to b for Subtract and RoundToMultiple.
 * Each operand is read through InputAsReal, where a connected input wins, then a nonzero default,
 * then the incoming value. On success the result is stored, the failed mark is cleared and result
 * fires. A zero multiple stores the kept error result, marks the element failed and fires error
 * with NULL.
 */
#include "values/arithmetic.h"

#include <cmath>

#include "values/conversions.h"

namespace gascalc {

void ArithmeticElement::Calculate(TData& incoming) {
  const double a = InputAsReal(incoming, first, firstDefault_);
  double r = 0.0;
  bool ok = true;
  switch (op_) {
    case ArithmeticOp::Subtract: {
      const double b = InputAsReal(incoming, second, secondDefault_);
      r = a - b;
      break;
    }
    case ArithmeticOp::AbsoluteValue:
      r = std::fabs(a);
      break;
    case ArithmeticOp::RoundToMultiple: {
      const double b = InputAsReal(incoming, second, secondDefault_);
      if (b == 0.0) {
        ok = false;
        break;
      }
      // The quotient is formed in extended precision: 0.125 / 0.01 lies just below 12.5 there.
      const long double quotient = static_cast<long double>(a) / static_cast<long double>(b);
      // With a = 0.125 and b = 0.01 the quotient rounds half to even to 12, so r is 0.12.
      r = static_cast<double>(static_cast<long double>(b) * RoundHalfEven(quotient));
      break;
    }
  }
  if (!ok) {
    stored_ = errorResult_;
    failed_ = true;
    error.Fire(TData::Null());
    return;
  }
  stored_ = r;
  failed_ = false;
  result.Fire(TData::Real(r));
}

}  // namespace gascalc
