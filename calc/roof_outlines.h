#pragma once

// The roof's answer as outlines rather than cells, for a drawing: at each surface's height
// the boundary of the protected zone, and on each surface the boundary of its unprotected
// part.
//
// Both are traced by marching squares on a lattice of points kRoofCells along the longer
// side of the zone's extent: each point is settled by the grid's bounds (CoverageAt from
// below, CoverageAbove from above) where they can settle it and by the exact margin where
// they cannot, and each crossing of an outline with a lattice edge is found on the edge by
// halving with the exact margin, so that an outline is within a small part of a cell of the
// true one wherever it crosses the lattice; between crossings it is a chord. A part of the
// zone or of an unprotected area narrower than a lattice step may fall between the points
// and be missed. Outlines are closed and do not cross; a point is within an area when an odd
// number of its outlines surround it (an island of protection in an unprotected part is an
// outline within an outline).

#include <variant>
#include <vector>

#include "calc/roof.h"

namespace roof {

using Ring = std::vector<Vertex>; // closed: the last vertex joins the first

struct ZoneOutline {
    double h = 0;
    std::vector<Ring> rings;
};

struct Outlines {
    // Where the zone was traced: PlanExtent and as far beyond as any conductor protects at
    // the lowest surface, so that the zone is cut off by the extent's border only where it
    // reaches farther (a wire above hr that keeps spheres from the ground beneath it).
    Extent extent;
    std::vector<ZoneOutline> zones;             // one a surface height, lowest first
    std::vector<std::vector<Ring>> unprotected; // one for each of Result::surfaces
};

// The fault is CoverageAt's, where it refuses the arrangement over the extent.
std::variant<Outlines, rolling_sphere::Fault> TraceOutlines(const Result &result);

} // namespace roof
