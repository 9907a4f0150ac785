#pragma once

// What the grid, the point computations and the named values of the rolling-sphere method
// share: where a sphere's centre may stand above one plan point. Internal to the module.

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>
#include <vector>

#include "calc/rolling_sphere.h"

namespace rolling_sphere::geometry {

inline constexpr double kInfinity = std::numeric_limits<double>::infinity();

// A range of centre heights: open where a conductor forbids it, closed where centres are
// admissible.
struct Band {
    double lo = 0, hi = 0;
};

// Plan distance from (x, y) to a wire's plan segment.
inline double PlanDistance(const Wire &w, double x, double y) {
    const double dx = w.x2 - w.x1, dy = w.y2 - w.y1;
    const double px = x - w.x1, py = y - w.y1;
    const double t = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return std::hypot(px - t * dx, py - t * dy);
}

inline double PlanDistance(const Rod &r, double x, double y) {
    return std::hypot(x - r.x, y - r.y);
}

// How far above or below a conductor's height a centre at plan distance d must stay:
// √(hr² − d²), or none beyond hr. slack is added to d: with the width of a grid cell, the
// band is the one every point of the cell allows, so that a grid never misses a narrow way
// down.
inline bool Reach(double hr, double d, double slack, double &out) {
    const double far = d + slack;
    if (far >= hr)
        return false;
    out = std::sqrt((hr - far) * (hr + far));
    return true;
}

// The admissible centre heights above one plan point: [floor, ∞) less the wires' open
// bands. A rod forbids everything below h + √(hr² − d²) (its shaft reaches the ground), so
// rods only raise the floor; a wire forbids a band around its own height, under which a
// sphere may pass.
struct Column {
    double floor = 0;
    std::vector<Band> wireBands;

    // Admissible intervals below the unbounded one, lowest first, and where that one starts.
    double Split(std::vector<Band> &below) {
        below.clear();
        std::sort(wireBands.begin(), wireBands.end(),
                  [](const Band &a, const Band &b) { return a.lo < b.lo; });
        double at = floor;
        for (const Band &band : wireBands) {
            if (band.hi <= at)
                continue;
            if (band.lo > at)
                below.push_back({at, band.lo});
            at = band.hi;
        }
        return at;
    }
};

inline void Add(Column &column, const Conductor &conductor, double hr, double x, double y,
                double slack) {
    double reach = 0;
    if (const auto *rod = std::get_if<Rod>(&conductor)) {
        if (Reach(hr, PlanDistance(*rod, x, y), slack, reach))
            column.floor = std::max(column.floor, rod->h + reach);
    } else {
        const auto &wire = std::get<Wire>(conductor);
        if (Reach(hr, PlanDistance(wire, x, y), slack, reach))
            column.wireBands.push_back({wire.h - reach, wire.h + reach});
    }
}

inline Column ColumnAt(std::span<const Conductor> conductors, double hr, double x, double y,
                       double slack = 0) {
    Column column{hr, {}};
    for (const Conductor &c : conductors)
        Add(column, c, hr, x, y, slack);
    return column;
}

// The lowest admissible centre above (x, y), every centre taken as reachable: true for rods
// alone, and for one or two wires, which enclose nothing.
inline double LowestCentre(std::span<const Conductor> conductors, double hr, double x,
                           double y) {
    Column column = ColumnAt(conductors, hr, x, y);
    std::sort(column.wireBands.begin(), column.wireBands.end(),
              [](const Band &a, const Band &b) { return a.lo < b.lo; });
    double at = column.floor;
    for (const Band &band : column.wireBands) {
        if (band.lo > at)
            return at;
        at = std::max(at, band.hi);
    }
    return at;
}

} // namespace rolling_sphere::geometry
