#include "calc/sphere_section.h"

#include <algorithm>
#include <cmath>

namespace rolling_sphere {

double SectionRadius(double h, double hr) {
    return std::sqrt(h * (2 * hr - h));
}

double ProtectedRadius(double h, double hr, double hx) {
    const double used = std::min(h, hr);
    if (used <= hx)
        return 0;
    return SectionRadius(used, hr) - SectionRadius(hx, hr);
}

} // namespace rolling_sphere
