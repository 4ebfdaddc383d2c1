// Batches: one CSV row read, calculated from the defaults and written, measured over a table
// of rows of varied inputs (a row per iteration).
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

#include "cli/batch.h"

namespace {

std::string Table(int rows) {
  std::string table = "flow.design_flow,pressure.gas_pressure,temperature.gas_temperature\r\n";
  for (int row = 0; row < rows; ++row) {
    table += std::to_string(10 + row % 500) + "," + std::to_string(0.1 + (row % 7) * 0.05) + "," +
             std::to_string(-20 + row % 60) + "\r\n";
  }
  return table;
}

void BM_BatchRow(benchmark::State& state) {
  constexpr int kRows = 1000;
  const std::string table = Table(kRows);
  for (auto _ : state) {
    std::istringstream in(table);
    std::ostringstream out;
    std::ostringstream errors;
    benchmark::DoNotOptimize(gascalc::cli::RunBatch(in, "bench.csv", out, errors));
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_BatchRow)->Unit(benchmark::kMillisecond);

}  // namespace
