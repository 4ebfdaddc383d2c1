#include "values/conversions.h"

#include <gtest/gtest.h>

namespace gascalc {
namespace {

TEST(TextToReal, ReadsPlainDecimal) { EXPECT_EQ(TextToReal("2.5"), 2.5); }

}  // namespace
}  // namespace gascalc
