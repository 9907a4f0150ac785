// The coverage of the benchmarks' roof on a 512 × 512 grid, timed the same way natively and
// in the browser's build (under node): the median of 15 runs after one that warms up, in
// milliseconds, on stdout. scripts/bench prints the two and their ratio.

#include <cstdio>
#include <variant>

#include "bench/bench_roof.h"

int main() {
    const rolling_sphere::Arrangement roof = bench::Roof();
    const rolling_sphere::Plan plan = bench::RoofPlan(512);
    const auto median = bench::MedianMilliseconds(15, [&] {
        return std::holds_alternative<rolling_sphere::Coverage>(
            rolling_sphere::CoverageAt(roof, bench::kSurfaceHeight, plan));
    });
    if (!median) {
        std::fprintf(stderr, "coverage_timing: the roof was refused\n");
        return 1;
    }
    std::printf("%.2f\n", *median);
    return 0;
}
