// The roof page's answer for the benchmarks' roof (50 conductors) on its own, exactly: the
// share, the verdict and every cell, timed the same way natively and in the browser's build
// (under node): the median of 7 runs after one that warms up, in milliseconds, on stdout.
//   roof_timing [hx]    (bench::kSurfaceHeight without; at 12 m the zone's edge winds among
//                        the conductors, and the exact margin is asked all along it)

#include <cstdio>
#include <cstdlib>
#include <variant>

#include "bench/bench_roof.h"
#include "calc/roof.h"

int main(int argc, char **argv) {
    const double hx = argc > 1 ? std::atof(argv[1]) : bench::kSurfaceHeight;
    roof::Inputs inputs{45, 60, 40, hx, {}, {}};
    int line = 0;
    for (const rolling_sphere::Conductor &c : bench::Roof().conductors)
        inputs.conductors.push_back({c, ++line});
    const auto median = bench::MedianMilliseconds(
        7, [&] { return std::holds_alternative<roof::Result>(roof::Calculate(inputs)); });
    if (!median) {
        std::fprintf(stderr, "roof_timing: the roof was refused\n");
        return 1;
    }
    std::printf("%.2f\n", *median);
    return 0;
}
