// The roof page's answer for the benchmarks' roof (50 conductors) on its own, exactly: the
// share, the verdict and every cell, timed the same way natively and in the browser's build
// (under node): the median of 7 runs after one that warms up, in milliseconds, on stdout.
//   roof_timing [hx]    (bench::kSurfaceHeight without; at 12 m the zone's edge winds among
//                        the conductors, and the exact margin is asked all along it)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <variant>
#include <vector>

#include "bench/bench_roof.h"
#include "calc/roof.h"

int main(int argc, char **argv) {
    const double hx = argc > 1 ? std::atof(argv[1]) : bench::kSurfaceHeight;
    roof::Inputs inputs{45, 60, 40, hx, {}, {}};
    int line = 0;
    for (const rolling_sphere::Conductor &c : bench::Roof().conductors)
        inputs.conductors.push_back({c, ++line});
    std::vector<double> times;
    for (int run = 0; run < 8; ++run) {
        const auto start = std::chrono::steady_clock::now();
        const auto outcome = roof::Calculate(inputs);
        const std::chrono::duration<double, std::milli> took =
            std::chrono::steady_clock::now() - start;
        if (!std::holds_alternative<roof::Result>(outcome)) {
            std::fprintf(stderr, "roof_timing: the roof was refused\n");
            return 1;
        }
        if (run > 0)
            times.push_back(took.count());
    }
    std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
    std::printf("%.2f\n", times[times.size() / 2]);
    return 0;
}
