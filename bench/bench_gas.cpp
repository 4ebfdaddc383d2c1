// The gas's properties as every "Расчет" computes them: both methods, Zc and the five points
// of the unit (the working point and the corners of the operating range).
#include <benchmark/benchmark.h>

#include "gas/compressibility.h"

namespace gascalc {
namespace {

void BM_GasProperties(benchmark::State& state) {
  const gas::Gas gas{0.687, 0.6, 1.2};
  // The defaults' working point, then the corners of their operating range.
  const double points[][2] = {{0.6, -10}, {0.1, -10}, {0.1, 10}, {0.6, -10}, {0.6, 10}};
  for (auto _ : state) {
    for (gas::Method method : {gas::Method::Nx19, gas::Method::Gerg91}) {
      const std::optional<double> zc = gas::StandardCompressibility(method, gas);
      for (const auto& point : points) {
        benchmark::DoNotOptimize(gas::AtPoint(method, gas, zc, point[0], point[1]));
      }
    }
  }
}
BENCHMARK(BM_GasProperties);

}  // namespace
}  // namespace gascalc
