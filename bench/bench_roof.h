#pragma once

// The roof the coverage benchmarks measure, the same in every build: a 60 × 40 m roof with
// 50 conductors, a lattice of 40 rods and 10 wires across it, at hr 45 m (class II) and hx
// 10 m, the kind of roof the coverage page redraws as the user types. Its small jitter comes
// from a generator written out here, since the standard library's distributions give other
// numbers in each library, and the browser's build must measure the very same roof.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "calc/rolling_sphere.h"

namespace bench {

inline constexpr double kSurfaceHeight = 10;

inline rolling_sphere::Arrangement Roof() {
    std::uint32_t state = 50;
    // Between -1 and 1 (Numerical Recipes' linear congruential generator).
    const auto jitter = [&state] {
        state = state * 1664525u + 1013904223u;
        return static_cast<double>(state) / 2147483648.0 - 1;
    };
    rolling_sphere::Arrangement a{45, {}};
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 5; ++j) {
            const double x = i * 60.0 / 7 + jitter(), y = j * 10.0 + jitter();
            a.conductors.push_back(rolling_sphere::Rod{x, y, 14 + 3 * jitter()});
        }
    for (int k = 0; k < 10; ++k) {
        const double y2 = k * 4.0 + jitter();
        a.conductors.push_back(rolling_sphere::Wire{0, k * 4.0, 60, y2, 12 + 2 * jitter()});
    }
    return a;
}

inline rolling_sphere::Plan RoofPlan(int cells) {
    return {0, 0, 60, 40, cells, cells};
}

// The median time of `runs` calls of `once` after one that warms the caches, in
// milliseconds; nothing when a call reports that the roof was refused.
template <typename Once> std::optional<double> MedianMilliseconds(int runs, Once once) {
    std::vector<double> times;
    for (int run = 0; run <= runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        if (!once())
            return std::nullopt;
        const std::chrono::duration<double, std::milli> took =
            std::chrono::steady_clock::now() - start;
        if (run > 0)
            times.push_back(took.count());
    }
    std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
    return times[times.size() / 2];
}

} // namespace bench
