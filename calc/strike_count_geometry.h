#pragma once

// The plan geometry of a building's parts, in Boost.Geometry's terms: what the parts' reading
// (strike_count_parts.cpp) checks and the area (strike_count_area.cpp) grows and joins. Only
// those two include this.

#include <vector>

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point_xy.hpp>

#include "calc/strike_count.h"

namespace strike_count::geometry {

namespace bg = boost::geometry;
using Point = bg::model::d2::point_xy<double>;
using Polygon = bg::model::polygon<Point>; // clockwise and closed, as bg::correct leaves it
using Polygons = bg::model::multi_polygon<Polygon>;

// The outline as a polygon, turned and closed as the library wants it, whichever way and
// however it was typed.
inline Polygon PolygonOf(const std::vector<Vertex> &outline) {
    Polygon polygon;
    for (const Vertex &v : outline)
        bg::append(polygon.outer(), Point(v.x, v.y));
    bg::correct(polygon);
    return polygon;
}

} // namespace strike_count::geometry
