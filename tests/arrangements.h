#pragma once

// Arrangements the rolling-sphere tests build again and again.

#include <vector>

#include "calc/rolling_sphere.h"

namespace arrangements {

inline rolling_sphere::Arrangement rods(double hr, std::vector<rolling_sphere::Rod> list) {
    rolling_sphere::Arrangement a{hr, {}};
    for (const rolling_sphere::Rod &r : list)
        a.conductors.push_back(r);
    return a;
}

// Four rods at the corners of a length × width rectangle with its corner at the origin.
inline rolling_sphere::Arrangement rectangle(double hr, double h, double length, double width) {
    return rods(hr, {{0, 0, h}, {length, 0, h}, {length, width, h}, {0, width, h}});
}

} // namespace arrangements
