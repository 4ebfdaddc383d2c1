/*
 * Converts the incoming value with ValueToIndex, then fires only the selected output, with an
 * empty value.
 */
#include "schema/elements.h"

#include "values/conversions.h"

namespace gascalc {

void IndexRouter::Route(const TData& incoming) const {
  const int index = ValueToIndex(incoming);
  if (index < 0 || index >= outputCount()) return;
  outputs_[static_cast<std::size_t>(index)].Fire(TData{});
}

}  // namespace gascalc
