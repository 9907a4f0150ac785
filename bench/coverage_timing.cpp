// The coverage of the benchmarks' roof on a 512 × 512 grid, timed the same way natively and
// in the browser's build (under node): the median of 15 runs after one that warms up, in
// milliseconds, on stdout. scripts/bench prints the two and their ratio.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <variant>
#include <vector>

#include "bench/bench_roof.h"

int main() {
    const rolling_sphere::Arrangement roof = bench::Roof();
    const rolling_sphere::Plan plan = bench::RoofPlan(512);
    std::vector<double> times;
    for (int run = 0; run < 16; ++run) {
        const auto start = std::chrono::steady_clock::now();
        const auto outcome = rolling_sphere::CoverageAt(roof, bench::kSurfaceHeight, plan);
        const std::chrono::duration<double, std::milli> took =
            std::chrono::steady_clock::now() - start;
        if (!std::holds_alternative<rolling_sphere::Coverage>(outcome)) {
            std::fprintf(stderr, "coverage_timing: the roof was refused\n");
            return 1;
        }
        if (run > 0)
            times.push_back(took.count());
    }
    std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
    std::printf("%.2f\n", times[times.size() / 2]);
    return 0;
}
