#include <benchmark/benchmark.h>

#include "bench/bench_roof.h"
#include "calc/single_rod.h"

#include <variant>

namespace {

void calculate(benchmark::State &state, const char *rx, const char *hx, const char *hr,
               const char *building) {
    single_rod::Quantities quantities;
    for (auto _ : state) {
        SingleRodOutcome outcome = calculateSingleRod(quantities, rx, hx, hr, building);
        benchmark::DoNotOptimize(outcome);
    }
}

void BM_Result(benchmark::State &state) {
    calculate(state, "10", "5", "60", "20");
}
void BM_Rejection(benchmark::State &state) {
    calculate(state, "30", "5", "60", "20");
}
void BM_ConversionFailure(benchmark::State &state) {
    calculate(state, "10", "5", "abc", "20");
}

void BM_StrToInt(benchmark::State &state) {
    const char *texts[] = {"60", "  -2147483648", "$FFFFFFFF", "0x3c"};
    for (auto _ : state)
        for (const char *text : texts)
            benchmark::DoNotOptimize(StrToInt(text));
    state.SetItemsProcessed(state.iterations() * 4);
}

void coverage(benchmark::State &state, int cells) {
    const auto arrangement = bench::Roof();
    const rolling_sphere::Plan plan = bench::RoofPlan(cells);
    for (auto _ : state) {
        auto outcome = rolling_sphere::CoverageAt(arrangement, bench::kSurfaceHeight, plan);
        benchmark::DoNotOptimize(outcome);
    }
    state.SetItemsProcessed(state.iterations() * cells * cells);
    // Seconds per cell (printed as "…n" for nanoseconds), to compare the sizes: the work
    // should grow with the cells alone.
    state.counters["per_cell"] = benchmark::Counter(
        static_cast<double>(cells) * cells,
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_Coverage512With50Conductors(benchmark::State &state) {
    coverage(state, 512);
}
void BM_CoveragePerCell(benchmark::State &state) {
    coverage(state, static_cast<int>(state.range(0)));
}

BENCHMARK(BM_Result);
BENCHMARK(BM_Rejection);
BENCHMARK(BM_ConversionFailure);
BENCHMARK(BM_StrToInt);
BENCHMARK(BM_Coverage512With50Conductors)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CoveragePerCell)->Arg(128)->Arg(256)->Arg(512)->Arg(1024)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
