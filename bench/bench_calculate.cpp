// The cost of building the whole schema, of one whole Calculate sequence through it, of
// sweeping the relative error page over the operating range, of the conclusion page and of
// one column of a comparison.
#include <benchmark/benchmark.h>

#include "report/assessment.h"
#include "report/comparison.h"
#include "report/sweep.h"
#include "sheets/assessment_sheet.h"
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

// A snapshot of a calculated root taken, and put back: what each budget run and each search
// of the conclusion starts from.
void BM_SnapshotTake(benchmark::State& state) {
  SchemaRoot root;
  root.Start();
  root.Calculate();
  for (auto _ : state) {
    const SchemaRoot::Snapshot snapshot = root.TakeSnapshot();
    benchmark::DoNotOptimize(snapshot.elements.size());
  }
}
BENCHMARK(BM_SnapshotTake);

void BM_SnapshotRestore(benchmark::State& state) {
  SchemaRoot root;
  root.Start();
  root.Calculate();
  const SchemaRoot::Snapshot snapshot = root.TakeSnapshot();
  for (auto _ : state) {
    root.RestoreSnapshot(snapshot);
    benchmark::DoNotOptimize(root.errorLimit().row(7).text().data());
  }
}
BENCHMARK(BM_SnapshotRestore);

// What the plot window computes when all three variables are drawn: 501 points each over the
// default operating range, one Calculate a point.
void BM_Sweep(benchmark::State& state) {
  SchemaRoot root;
  root.Start();
  const std::vector<InputEntry> inputs = ReadInputSet(root);
  for (auto _ : state) {
    for (SweepVariable variable :
         {SweepVariable::Flow, SweepVariable::Pressure, SweepVariable::Temperature}) {
      const SweepRange range = *OperatingRange(inputs, variable);
      const Sweep sweep = RunSweep(inputs, {variable, range.from, range.to, 501});
      benchmark::DoNotOptimize(sweep.points.back().relative.back().data());
    }
  }
  state.counters["points"] = benchmark::Counter(3.0 * 501 * static_cast<double>(state.iterations()),
                                                benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Sweep)->Unit(benchmark::kMillisecond);

// What every "Расчет" adds for the conclusion page: the verdict at the working point and at
// the edge, the budgets of five groups and the required accuracy of eight inputs, searched on
// a calculator of its own. With a limit of 2.5 every search brackets and halves.
void BM_Assessment(benchmark::State& state) {
  SchemaRoot root;
  root.Start();
  root.assessment().permittedError().UserEdit("2.5", 3);
  const std::vector<InputEntry> inputs = ReadInputSet(root);
  for (auto _ : state) {
    const Assessment assessment = Assess(inputs);
    benchmark::DoNotOptimize(assessment.required.back().largest);
  }
}
BENCHMARK(BM_Assessment)->Unit(benchmark::kMillisecond);

// One column of the comparison window and of --compare: the set typed into a calculator of its
// own, calculated, its report read and its verdict and budget assessed.
void BM_CompareColumn(benchmark::State& state) {
  SchemaRoot root;
  root.Start();
  root.assessment().permittedError().UserEdit("2.5", 3);
  const std::vector<InputEntry> inputs = ReadInputSet(root);
  for (auto _ : state) {
    const ComparisonColumn column = CalculateColumn("bench", inputs);
    benchmark::DoNotOptimize(column.report->assessment.overall);
  }
}
BENCHMARK(BM_CompareColumn)->Unit(benchmark::kMillisecond);

// Reading a pasted run of 5,000 digits, with and without a point.
void BM_TextToRealLongDigits(benchmark::State& state) {
  std::string text(5000, '7');
  if (state.range(0) != 0) text[10] = '.';
  for (auto _ : state) benchmark::DoNotOptimize(TextToReal(text));
}
BENCHMARK(BM_TextToRealLongDigits)->Arg(0)->Arg(1);

}  // namespace
}  // namespace gascalc
