#pragma once

// Numerical searches of the rolling-sphere method's point computations: the smallest value
// of a function of a plan point, and where a quantity changes sign along a line. Internal to
// the module.
//
// The functions searched are built of spheres and tubes meeting at creases, and their
// minima usually sit on a crease or a corner (a sphere leaning on two tips and the ground),
// where derivatives do not exist: so the search uses no derivative, only ever finer grids
// about the best points of a coarse one.

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

namespace rolling_sphere::search {

// Heights and distances closer than this are the same: far below what the results show,
// far above what double rounding leaves over the module's limits.
inline constexpr double kHeightTolerance = 1e-6;

// The smallest value of f(x, y) over the square of half-side half about (cx, cy). A coarse
// grid finds the basins; the best few, kept apart so that one basin does not take them
// all, are then narrowed by grids each a third of the last one's step, to about 1e-7 of
// the square's size.
template <typename F> double SmallestNear(F &&f, double cx, double cy, double half) {
    constexpr int kCoarse = 48;   // steps a side, each way from the centre
    constexpr int kBasins = 6;    // best coarse points refined
    constexpr int kFine = 3;      // steps each way in a refining grid
    constexpr int kRefinings = 12; // thirds: 3^-12 of a coarse step
    const double step = half / kCoarse;
    struct Sample {
        double value;
        int i, j;
    };
    std::vector<Sample> samples;
    samples.reserve((2 * kCoarse + 1) * (2 * kCoarse + 1));
    for (int j = -kCoarse; j <= kCoarse; ++j)
        for (int i = -kCoarse; i <= kCoarse; ++i)
            samples.push_back({f(cx + i * step, cy + j * step), i, j});
    std::sort(samples.begin(), samples.end(),
              [](const Sample &a, const Sample &b) { return a.value < b.value; });

    std::vector<Sample> basins;
    for (const Sample &s : samples) {
        const bool apart = std::all_of(basins.begin(), basins.end(), [&](const Sample &b) {
            return std::max(std::abs(b.i - s.i), std::abs(b.j - s.j)) > 2;
        });
        if (apart)
            basins.push_back(s);
        if (basins.size() == kBasins)
            break;
    }

    double best = samples.front().value;
    for (const Sample &basin : basins) {
        double x = cx + basin.i * step, y = cy + basin.j * step, value = basin.value;
        double s = step;
        for (int level = 0; level < kRefinings; ++level) {
            // The minimum lies within one step of the best point: a grid of kFine steps of
            // a third of that each way covers it.
            s /= kFine;
            double bx = x, by = y;
            for (int j = -kFine; j <= kFine; ++j)
                for (int i = -kFine; i <= kFine; ++i) {
                    const double px = x + i * s, py = y + j * s;
                    const double v = f(px, py);
                    if (v < value)
                        value = v, bx = px, by = py;
                }
            x = bx, y = by;
        }
        best = std::min(best, value);
    }
    return best;
}

// Where along [a, b] a condition stops holding: inside(a) holds, inside(b) does not; the
// boundary between them to kHeightTolerance, by bisection (the conditions searched change
// only once between the ends given).
template <typename Inside> double Boundary(Inside &&inside, double a, double b) {
    for (int i = 0; i < 200 && std::fabs(b - a) > kHeightTolerance / 4; ++i) {
        const double mid = 0.5 * (a + b);
        (inside(mid) ? a : b) = mid;
    }
    return 0.5 * (a + b);
}

} // namespace rolling_sphere::search
