#include "calc/roof_outlines.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <set>

#include "calc/rolling_sphere_margin.h"

namespace roof {

namespace {

using rolling_sphere::kProtectedMargin;

constexpr int kHalvings = 14;        // a crossing to 1/16384 of a lattice step
constexpr double kStraight = 0.0005; // m: how far a dropped vertex may lie off its chord
constexpr double kCap = 0.01;        // m: margins above it are all the same to an outline

// How far a conductor of height h protects beside itself at hx, in plan, as
// roof_coverage.cpp sizes the plan: only to size the extent.
double Reach(double h, double hr, double hx) {
    const double capped = std::min(h, hr);
    if (capped <= hx)
        return 0;
    return std::sqrt(capped * (2 * hr - capped)) - std::sqrt(hx * (2 * hr - hx));
}

Extent ZoneExtent(const Inputs &in, double lowest) {
    Extent e = PlanExtent(in);
    const auto take = [&](double x, double y, double reach) {
        e.x0 = std::min(e.x0, x - reach), e.y0 = std::min(e.y0, y - reach);
        e.x1 = std::max(e.x1, x + reach), e.y1 = std::max(e.y1, y + reach);
    };
    for (const ConductorLine &line : in.conductors) {
        if (const auto *rod = std::get_if<rolling_sphere::Rod>(&line.conductor)) {
            take(rod->x, rod->y, 1.02 * Reach(rod->h, in.hr, lowest));
        } else {
            const auto &wire = std::get<rolling_sphere::Wire>(line.conductor);
            const double reach = 1.02 * Reach(wire.h, in.hr, lowest);
            take(wire.x1, wire.y1, reach);
            take(wire.x2, wire.y2, reach);
        }
    }
    return e;
}

rolling_sphere::Plan GridOver(const Extent &e) {
    const double longer = std::max(e.x1 - e.x0, e.y1 - e.y0);
    const auto cellsAlong = [&](double side) {
        return std::clamp(static_cast<int>(std::lround(kRoofCells * side / longer)), 1, kRoofCells);
    };
    return {e.x0, e.y0, e.x1, e.y1, cellsAlong(e.x1 - e.x0), cellsAlong(e.y1 - e.y0)};
}

bool InPolygon(const std::vector<Vertex> &outline, Vertex p) {
    bool in = false;
    for (std::size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
        const Vertex &a = outline[i], &b = outline[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (b.x - a.x) * (p.y - a.y) / (b.y - a.y))
            in = !in;
    }
    return in;
}

// The point between in (within the area) and out (not) where the area ends, by halving.
Vertex Halve(Vertex in, Vertex out, const std::function<bool(Vertex)> &within) {
    for (int k = 0; k < kHalvings; ++k) {
        const Vertex middle{0.5 * (in.x + out.x), 0.5 * (in.y + out.y)};
        (within(middle) ? in : out) = middle;
    }
    return {0.5 * (in.x + out.x), 0.5 * (in.y + out.y)};
}

// A lattice of nx × ny points (i, j) at at(i, j); points beyond it are outside the area.
struct Lattice {
    int nx = 0, ny = 0;
    std::function<Vertex(int, int)> at; // linear in i and j, beyond the lattice too
    std::function<bool(int, int)> inside;
    std::function<bool(Vertex)> within; // any point, for crossings and saddles
};

// Marching squares. Each crossed lattice edge is one vertex, each square a segment or two
// from edge to edge with the area on the left, so that every crossed edge begins one
// segment and ends one, and following them closes each outline. A square whose diagonal
// corners alone are inside is decided by its centre. An edge to a point beyond the lattice
// is crossed halfway: for a lattice of cell centres, on the border of the cells.
std::vector<Ring> Trace(const Lattice &lattice) {
    const int nx = lattice.nx, ny = lattice.ny;
    std::vector<char> classes(static_cast<std::size_t>(nx) * static_cast<std::size_t>(ny));
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i)
            classes[static_cast<std::size_t>(j) * static_cast<std::size_t>(nx) +
                    static_cast<std::size_t>(i)] = lattice.inside(i, j) ? 1 : 0;
    const auto in = [&](int i, int j) {
        return i >= 0 && j >= 0 && i < nx && j < ny &&
               classes[static_cast<std::size_t>(j) * static_cast<std::size_t>(nx) +
                       static_cast<std::size_t>(i)];
    };
    // An edge: from (i, j) to (i + 1, j) or to (i, j + 1).
    const auto key = [](bool vertical, int i, int j) {
        return (std::uint64_t{vertical} << 62) | (static_cast<std::uint64_t>(i + 1) << 31) |
               static_cast<std::uint64_t>(j + 1);
    };
    std::map<std::uint64_t, std::uint64_t> next;
    std::map<std::uint64_t, Vertex> crossings;
    const auto crossing = [&](bool vertical, int i, int j) {
        const std::uint64_t k = key(vertical, i, j);
        if (crossings.count(k))
            return;
        int ia = i, ja = j, ib = vertical ? i : i + 1, jb = vertical ? j + 1 : j;
        if (!in(ia, ja))
            std::swap(ia, ib), std::swap(ja, jb);
        const Vertex a = lattice.at(ia, ja), b = lattice.at(ib, jb);
        const bool beyond = ib < 0 || jb < 0 || ib >= nx || jb >= ny;
        crossings[k] =
            beyond ? Vertex{0.5 * (a.x + b.x), 0.5 * (a.y + b.y)} : Halve(a, b, lattice.within);
    };
    static constexpr std::array<std::array<double, 2>, 4> kCorner{{{0, 0}, {1, 0}, {1, 1}, {0, 1}}};
    static constexpr std::array<std::array<double, 2>, 4> kMiddle{
        {{0.5, 0}, {1, 0.5}, {0.5, 1}, {0, 0.5}}};
    for (int j = -1; j < ny; ++j)
        for (int i = -1; i < nx; ++i) {
            const std::array<bool, 4> corner{in(i, j), in(i + 1, j), in(i + 1, j + 1),
                                             in(i, j + 1)};
            // Edge e runs from corner e to corner e + 1.
            const std::array<std::uint64_t, 4> edges{key(false, i, j), key(true, i + 1, j),
                                                     key(false, i, j + 1), key(true, i, j)};
            const auto crossed = [&](int e) { return corner[e] != corner[(e + 1) % 4]; };
            const auto segment = [&](int a, int b, int reference) {
                const double cross =
                    (kMiddle[b][0] - kMiddle[a][0]) * (kCorner[reference][1] - kMiddle[a][1]) -
                    (kMiddle[b][1] - kMiddle[a][1]) * (kCorner[reference][0] - kMiddle[a][0]);
                if ((cross > 0) != corner[reference])
                    std::swap(a, b);
                next[edges[a]] = edges[b];
            };
            std::array<int, 4> cut{};
            int count = 0;
            for (int e = 0; e < 4; ++e)
                if (crossed(e))
                    cut[count++] = e;
            if (count == 0)
                continue;
            crossing(false, i, j), crossing(true, i + 1, j);
            crossing(false, i, j + 1), crossing(true, i, j);
            if (count == 2) {
                segment(cut[0], cut[1], 0);
                continue;
            }
            const Vertex a = lattice.at(i, j), b = lattice.at(i + 1, j + 1);
            const bool centre = lattice.within({0.5 * (a.x + b.x), 0.5 * (a.y + b.y)});
            if (centre == corner[0]) {
                segment(0, 1, 1); // the corners 1 and 3 cut off
                segment(2, 3, 3);
            } else {
                segment(3, 0, 0);
                segment(1, 2, 2);
            }
        }
    std::vector<Ring> rings;
    while (!next.empty()) {
        Ring ring;
        std::uint64_t at = next.begin()->first;
        for (auto step = next.find(at); step != next.end(); step = next.find(at)) {
            ring.push_back(crossings.at(at));
            at = step->second;
            next.erase(step);
        }
        if (ring.size() >= 3)
            rings.push_back(std::move(ring));
    }
    return rings;
}

double OffChord(Vertex p, Vertex a, Vertex b) {
    const double dx = b.x - a.x, dy = b.y - a.y, length = std::hypot(dx, dy);
    if (length == 0)
        return std::hypot(p.x - a.x, p.y - a.y);
    return std::fabs(dx * (p.y - a.y) - dy * (p.x - a.x)) / length;
}

// The ring with the vertices dropped that lie within kStraight of a chord between the ones
// kept: the runs along the extent's border and along a straight edge become one line.
Ring Simplified(const Ring &ring) {
    Ring kept{ring.front()};
    std::size_t anchor = 0;
    const std::size_t n = ring.size();
    for (std::size_t end = 2; end <= n; ++end) {
        const Vertex &b = ring[end % n];
        bool straight = true;
        for (std::size_t k = anchor + 1; k < end && straight; ++k)
            straight = OffChord(ring[k], ring[anchor], b) <= kStraight;
        if (!straight) {
            anchor = end - 1;
            kept.push_back(ring[anchor]);
        }
    }
    return kept.size() >= 3 ? kept : ring;
}

// A surface's vertex on the border of its unprotected part, put back into the ring that cut
// its corner: the square about it was crossed by one chord.
void PutBackCorner(std::vector<Ring> &rings, Vertex corner, double reach) {
    Ring *best = nullptr;
    std::size_t after = 0;
    double nearest = reach;
    for (Ring &ring : rings)
        for (std::size_t k = 0; k < ring.size(); ++k) {
            const Vertex &a = ring[k], &b = ring[(k + 1) % ring.size()];
            const double dx = b.x - a.x, dy = b.y - a.y, length2 = dx * dx + dy * dy;
            const double t =
                length2 > 0 ? std::clamp(((corner.x - a.x) * dx + (corner.y - a.y) * dy) / length2,
                                         0.0, 1.0)
                            : 0;
            const double d = std::hypot(a.x + t * dx - corner.x, a.y + t * dy - corner.y);
            if (d < nearest)
                nearest = d, best = &ring, after = k;
        }
    if (best)
        best->insert(best->begin() + static_cast<std::ptrdiff_t>(after + 1), corner);
}

} // namespace

std::variant<Outlines, rolling_sphere::Fault> TraceOutlines(const Result &result) {
    const Inputs &in = result.inputs;
    const rolling_sphere::Arrangement arrangement = in.Arrangement();
    std::set<double> heights;
    for (const SurfaceResult &s : result.surfaces)
        heights.insert(s.surface.h);
    Outlines out;
    out.extent = ZoneExtent(in, heights.empty() ? in.hx : *heights.begin());
    const rolling_sphere::Plan plan = GridOver(out.extent);
    const auto reach = rolling_sphere::exact::Reachability::Of(arrangement);
    out.unprotected.resize(result.surfaces.size());
    for (const double h : heights) {
        const rolling_sphere::Plan &given = result.zone.plan;
        const bool same = h == result.zone.hx && given.x0 == plan.x0 && given.y0 == plan.y0 &&
                          given.x1 == plan.x1 && given.y1 == plan.y1 &&
                          given.columns == plan.columns && given.rows == plan.rows;
        std::variant<rolling_sphere::Coverage, rolling_sphere::Fault> computed;
        if (!same)
            computed = rolling_sphere::CoverageAt(arrangement, h, plan);
        if (auto *fault = std::get_if<rolling_sphere::Fault>(&computed))
            return std::move(*fault);
        const rolling_sphere::Coverage &below =
            same ? result.zone : std::get<rolling_sphere::Coverage>(computed);
        auto above = rolling_sphere::CoverageAbove(arrangement, h, plan);
        const auto *upper = std::get_if<rolling_sphere::Coverage>(&above);
        const rolling_sphere::exact::MarginSolver solver(arrangement, h, reach);
        const auto protectedAt = [&](Vertex p) {
            return solver.At(p.x, p.y, kCap) >= kProtectedMargin;
        };

        const int nx = plan.columns, ny = plan.rows;
        const auto at = [&](int i, int j) { return Vertex{below.X(i), below.Y(j)}; };
        std::vector<char> points(static_cast<std::size_t>(nx) * static_cast<std::size_t>(ny));
        const auto index = [&](int i, int j) {
            return static_cast<std::size_t>(j) * static_cast<std::size_t>(nx) +
                   static_cast<std::size_t>(i);
        };
        for (int j = 0; j < ny; ++j)
            for (int i = 0; i < nx; ++i)
                points[index(i, j)] = below.Margin(i, j) >= kProtectedMargin            ? 1
                                      : upper && upper->Margin(i, j) < kProtectedMargin ? 0
                                      : protectedAt(at(i, j))                           ? 1
                                                                                        : 0;
        ZoneOutline zone{h,
                         Trace({nx, ny, at, [&](int i, int j) { return points[index(i, j)] != 0; },
                                protectedAt})};
        for (Ring &ring : zone.rings)
            ring = Simplified(ring);
        out.zones.push_back(std::move(zone));

        // Each surface at this height: its points the zone leaves out, on the same lattice
        // about its bounding box.
        for (std::size_t s = 0; s < result.surfaces.size(); ++s) {
            const SurfaceLine &surface = result.surfaces[s].surface;
            if (surface.h != h || result.surfaces[s].allProtected)
                continue;
            const rolling_sphere::Plan &grid = result.surfaces[s].grid;
            const auto first = [](double from, double origin, double step, int count) {
                return std::clamp(static_cast<int>(std::floor((from - origin) / step)) - 1, 0,
                                  count - 1);
            };
            const int i0 = first(grid.x0, below.X(0), below.cellWidth, nx);
            const int j0 = first(grid.y0, below.Y(0), below.cellHeight, ny);
            const int i1 = std::min(first(grid.x1, below.X(0), below.cellWidth, nx) + 3, nx);
            const int j1 = std::min(first(grid.y1, below.Y(0), below.cellHeight, ny) + 3, ny);
            const auto within = [&](Vertex p) {
                return InPolygon(surface.outline, p) && !protectedAt(p);
            };
            Lattice part{i1 - i0, j1 - j0, [&](int i, int j) { return at(i0 + i, j0 + j); },
                         [&](int i, int j) {
                             return points[index(i0 + i, j0 + j)] == 0 &&
                                    InPolygon(surface.outline, at(i0 + i, j0 + j));
                         },
                         within};
            std::vector<Ring> rings = Trace(part);
            const double diagonal = std::hypot(below.cellWidth, below.cellHeight);
            for (const Vertex &corner : surface.outline)
                if (!protectedAt(corner))
                    PutBackCorner(rings, corner, diagonal);
            for (Ring &ring : rings)
                out.unprotected[s].push_back(Simplified(ring));
        }
    }
    return out;
}

} // namespace roof
