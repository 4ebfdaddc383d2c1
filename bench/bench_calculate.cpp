// The cost of building the whole schema and of one whole Calculate sequence through it.
#include <benchmark/benchmark.h>

#include "sheets/error_limit_sheet.h"
#include "sheets/flow_sheet.h"
#include "sheets/schema_root.h"
#include "values/conversions.h"

namespace gascalc {
namespace {

void BM_CalculateSequence(benchmark::State& state) {
  SchemaRoot root;
  root.Start();
  for (auto _ : state) {
    root.Calculate();
    benchmark::DoNotOptimize(root.errorLimit().row(7).text().data());
  }
}
BENCHMARK(BM_CalculateSequence);

void BM_BuildSchema(benchmark::State& state) {
  for (auto _ : state) {
    SchemaRoot root;
    root.Start();
    benchmark::DoNotOptimize(&root);
  }
}
BENCHMARK(BM_BuildSchema);

// A key typed into the design flow: the field rule, the mirror and the design flow rule.
void BM_TypeDesignFlow(benchmark::State& state) {
  SchemaRoot root;
  root.Start();
  EditField& field = root.flow().designFlow();
  bool low = false;
  for (auto _ : state) {
    low = !low;
    field.UserEdit(low ? "30" : "300", low ? 2 : 3);
  }
}
BENCHMARK(BM_TypeDesignFlow);

// Reading a pasted run of 5,000 digits, with and without a point.
void BM_TextToRealLongDigits(benchmark::State& state) {
  std::string text(5000, '7');
  if (state.range(0) != 0) text[10] = '.';
  for (auto _ : state) benchmark::DoNotOptimize(TextToReal(text));
}
BENCHMARK(BM_TextToRealLongDigits)->Arg(0)->Arg(1);

}  // namespace
}  // namespace gascalc
