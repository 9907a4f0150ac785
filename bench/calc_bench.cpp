#include <benchmark/benchmark.h>

#include "calc/single_rod.h"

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

BENCHMARK(BM_Result);
BENCHMARK(BM_Rejection);
BENCHMARK(BM_ConversionFailure);
BENCHMARK(BM_StrToInt);

} // namespace

BENCHMARK_MAIN();
