// The parts' equivalent area: each part's plan grown by its own extension width, round at
// its convex corners, joined with the others; the enclosing line is the outer boundary of
// what that gives, so a courtyard the grown parts close round counts within it. Where the
// widths differ, the union takes at every point of the perimeter the largest of them.

#include "calc/strike_count_geometry.h"

#include <exception>
#include <utility>

namespace strike_count {

std::variant<Enclosure, calc::Fault> EnclosedArea(const std::vector<Part> &parts) {
    using namespace geometry;
    namespace buffer = bg::strategy::buffer;
    const calc::Fault refused =
        calc::BoxFault(Input::Parts, "建筑物各部分的平面无法计算等效面积，请检查各部分的坐标！");
    try {
        Polygons joined;
        for (const Part &part : parts) {
            Polygons grown;
            // A join's arc is a chord polygon inside its circle: with this many points a
            // turn, the area it leaves out is below a millionth of the circle's.
            bg::buffer(PolygonOf(part.outline), grown,
                       buffer::distance_symmetric<double>(ExtensionWidth(part.H)),
                       buffer::side_straight(), buffer::join_round(kCirclePoints),
                       buffer::end_round(kCirclePoints), buffer::point_circle(kCirclePoints));
            Polygons merged;
            bg::union_(joined, grown, merged);
            joined = std::move(merged);
        }
        Enclosure out;
        double largest = 0;
        for (const Polygon &piece : joined) {
            Polygon filled;
            filled.outer() = piece.outer();
            const double area = bg::area(filled);
            out.area += area;
            if (area > largest) {
                largest = area;
                out.outline.clear();
                for (const Point &p : piece.outer())
                    out.outline.push_back({p.x(), p.y()});
            }
        }
        if (!(out.area > 0))
            return refused;
        return out;
    } catch (const std::exception &) {
        return refused;
    }
}

} // namespace strike_count
