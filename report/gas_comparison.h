// The gas's rows of the comparison of variants: K at the working point and the three flows at
// standard conditions by each column's chosen method.
#pragma once

#include <vector>

#include "report/comparison.h"

namespace gascalc {

// Appends a heading and the four rows, one cell a column (empty for a refused one, "—" where
// no method is chosen or it gives no value).
void AppendGasRows(const std::vector<ComparisonColumn>& columns, ComparisonTable& table);

}  // namespace gascalc
