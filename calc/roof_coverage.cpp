// Which part of each surface is protected, cell by cell and to the area itself.
//
// A block of cells, from up to 32 a side down to one, is settled first by the grid's margins
// if it can be: its bound from below (CoverageAt) settles a protected block, its bound from
// above (CoverageAbove) an unprotected one. Otherwise the exact point margin
// (rolling_sphere_margin.h) is asked at the block's corners and middle: the squared
// distance to the nearest centre less the squared position is concave (a least of functions
// linear in the point), so inside a block it never falls below the corners' least by more
// than the block's half diagonal squared, which settles a protected block; and the nearest
// centre found for the block's middle is within reach of every point of the block if it is
// within reach of its corners, which settles an unprotected one. Only the blocks the zone's
// edge crosses are cut again. A single cell not settled either way counts as holding an
// unprotected point (its points are then within micrometres of the threshold), and its
// protected part is the corners' margins interpolated across it: the margin bends over
// metres, a cell is centimetres. The first blocks are answered on every core at once.

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <map>
#include <optional>

#include "calc/parallel.h"
#include "calc/rolling_sphere_margin.h"
#include "calc/roof.h"
#include "calc/sphere_section.h"

namespace roof {

namespace {

using rolling_sphere::kProtectedMargin;

constexpr double kInfinity = std::numeric_limits<double>::infinity();

constexpr int kInterpolated = 8; // points a side where a cell's protected part is counted

double PolygonArea(const std::vector<Vertex> &outline) {
    double twice = 0;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const Vertex &a = outline[i], &b = outline[(i + 1) % outline.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return 0.5 * std::fabs(twice);
}

// The polygon's area inside the rectangle: clipped against each side in turn, which is
// right for any simple polygon since the rectangle is convex.
double AreaIn(const std::vector<Vertex> &outline, double x0, double y0, double x1, double y1) {
    std::vector<Vertex> poly = outline, next;
    const auto clip = [&](auto inside, auto cross) {
        next.clear();
        for (std::size_t i = 0; i < poly.size(); ++i) {
            const Vertex &a = poly[i], &b = poly[(i + 1) % poly.size()];
            const bool ina = inside(a), inb = inside(b);
            if (ina)
                next.push_back(a);
            if (ina != inb)
                next.push_back(cross(a, b));
        }
        poly.swap(next);
    };
    const auto atX = [](double x) {
        return [x](const Vertex &a, const Vertex &b) {
            return Vertex{x, a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x)};
        };
    };
    const auto atY = [](double y) {
        return [y](const Vertex &a, const Vertex &b) {
            return Vertex{a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y), y};
        };
    };
    clip([&](const Vertex &v) { return v.x >= x0; }, atX(x0));
    if (!poly.empty())
        clip([&](const Vertex &v) { return v.x <= x1; }, atX(x1));
    if (!poly.empty())
        clip([&](const Vertex &v) { return v.y >= y0; }, atY(y0));
    if (!poly.empty())
        clip([&](const Vertex &v) { return v.y <= y1; }, atY(y1));
    return poly.size() < 3 ? 0 : PolygonArea(poly);
}

rolling_sphere::Plan GridFor(const std::vector<Vertex> &outline, int cells) {
    double x0 = outline[0].x, y0 = outline[0].y, x1 = x0, y1 = y0;
    for (const Vertex &v : outline) {
        x0 = std::min(x0, v.x), y0 = std::min(y0, v.y);
        x1 = std::max(x1, v.x), y1 = std::max(y1, v.y);
    }
    const double longer = std::max(x1 - x0, y1 - y0);
    const auto cellsAlong = [&](double side) {
        return std::clamp(static_cast<int>(std::lround(cells * side / longer)), 1, cells);
    };
    return {x0, y0, x1, y1, cellsAlong(x1 - x0), cellsAlong(y1 - y0)};
}

// How much of each cell the polygon covers, 0 to 1: by the cell's centre where no edge
// passes through the cell, by clipping where one does.
std::vector<double> Shares(const std::vector<Vertex> &outline, const rolling_sphere::Plan &grid) {
    const std::size_t columns = static_cast<std::size_t>(grid.columns);
    const double w = (grid.x1 - grid.x0) / grid.columns, h = (grid.y1 - grid.y0) / grid.rows;
    std::vector<double> shares(columns * static_cast<std::size_t>(grid.rows), 0);
    const std::size_t n = outline.size();
    // Along each row's centre line, the edges' crossings pair up into the inside stretches.
    std::vector<double> crossings;
    for (int r = 0; r < grid.rows; ++r) {
        const double y = grid.y0 + (r + 0.5) * h;
        crossings.clear();
        for (std::size_t i = 0; i < n; ++i) {
            const Vertex &a = outline[i], &b = outline[(i + 1) % n];
            if ((a.y <= y) != (b.y <= y))
                crossings.push_back(a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y));
        }
        std::sort(crossings.begin(), crossings.end());
        for (std::size_t k = 0; k + 1 < crossings.size(); k += 2)
            for (int c = 0; c < grid.columns; ++c) {
                const double x = grid.x0 + (c + 0.5) * w;
                if (x >= crossings[k] && x < crossings[k + 1])
                    shares[static_cast<std::size_t>(r) * columns + static_cast<std::size_t>(c)] = 1;
            }
    }
    // The cells an edge passes through, walked in steps shorter than a cell.
    std::vector<char> edge(shares.size(), 0);
    for (std::size_t i = 0; i < n; ++i) {
        const Vertex &a = outline[i], &b = outline[(i + 1) % n];
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        const int steps = static_cast<int>(std::ceil(4 * length / std::min(w, h))) + 1;
        for (int k = 0; k <= steps; ++k) {
            const double t = static_cast<double>(k) / steps;
            const int c = std::clamp(static_cast<int>((a.x + t * (b.x - a.x) - grid.x0) / w), 0,
                                     grid.columns - 1);
            const int r = std::clamp(static_cast<int>((a.y + t * (b.y - a.y) - grid.y0) / h), 0,
                                     grid.rows - 1);
            edge[static_cast<std::size_t>(r) * columns + static_cast<std::size_t>(c)] = 1;
        }
    }
    for (int r = 0; r < grid.rows; ++r)
        for (int c = 0; c < grid.columns; ++c) {
            const std::size_t k =
                static_cast<std::size_t>(r) * columns + static_cast<std::size_t>(c);
            if (!edge[k])
                continue;
            const double x = grid.x0 + c * w, y = grid.y0 + r * h;
            shares[k] = std::clamp(AreaIn(outline, x, y, x + w, y + h) / (w * h), 0.0, 1.0);
        }
    return shares;
}

// The outline as a rectangle parallel to the axes: every cell of its grid wholly inside.
bool IsGridRectangle(const std::vector<Vertex> &outline, const rolling_sphere::Plan &grid) {
    if (outline.size() != 4)
        return false;
    return std::all_of(outline.begin(), outline.end(), [&](const Vertex &v) {
        return (v.x == grid.x0 || v.x == grid.x1) && (v.y == grid.y0 || v.y == grid.y1);
    });
}

// The protected part of a cell from the margins at its corners, less the threshold
// (m00 at (x0, y0), m10 at (x1, y0) …), interpolated across it.
double ProtectedPart(double m00, double m10, double m01, double m11) {
    if (std::min({m00, m10, m01, m11}) >= 0)
        return 1;
    if (std::max({m00, m10, m01, m11}) < 0)
        return 0;
    int count = 0;
    for (int j = 0; j < kInterpolated; ++j)
        for (int i = 0; i < kInterpolated; ++i) {
            const double u = (i + 0.5) / kInterpolated, v = (j + 0.5) / kInterpolated;
            const double m = (1 - v) * ((1 - u) * m00 + u * m10) + v * ((1 - u) * m01 + u * m11);
            count += m >= 0 ? 1 : 0;
        }
    return static_cast<double>(count) / (kInterpolated * kInterpolated);
}

// verdictOnly: stop at the first unprotected cell, all that allProtected then says. The fault
// is CoverageAt's, where it refuses the arrangement.
std::variant<SurfaceResult, rolling_sphere::Fault>
Cover(const rolling_sphere::Arrangement &arrangement, const SurfaceLine &surface,
      const rolling_sphere::exact::MarginSolver &solver, int cells = kRoofCells,
      bool verdictOnly = false) {
    const double hr = arrangement.hr;
    SurfaceResult result;
    result.surface = surface;
    result.area = PolygonArea(surface.outline);
    result.grid = GridFor(surface.outline, cells);
    const rolling_sphere::Plan &grid = result.grid;
    // The grid's margins, never above the truth, settle most protected blocks at once.
    auto computed = rolling_sphere::CoverageAt(arrangement, surface.h, grid);
    if (auto *fault = std::get_if<rolling_sphere::Fault>(&computed))
        return std::move(*fault);
    const rolling_sphere::Coverage &coverage = std::get<rolling_sphere::Coverage>(computed);
    // Its bound from above settles most unprotected ones: worked out where some cell is not
    // settled protected from below, which is where a block asks for it. Here, before the
    // threads: the grid keeps its scratch per thread, and a thread's own would be left to
    // the runtime to free as the thread ends, which MinGW's does not do safely.
    std::optional<std::variant<rolling_sphere::Coverage, rolling_sphere::Fault>> above;
    const auto upper = [&](int c, int r) {
        const auto *bound = above ? std::get_if<rolling_sphere::Coverage>(&*above) : nullptr;
        return bound ? bound->Margin(c, r) : kInfinity;
    };
    const std::size_t columns = static_cast<std::size_t>(grid.columns);
    const std::size_t count = columns * static_cast<std::size_t>(grid.rows);
    const std::vector<double> shares = IsGridRectangle(surface.outline, grid)
                                           ? std::vector<double>(count, 1.0)
                                           : Shares(surface.outline, grid);
    const double w = result.CellWidth(), h = result.CellHeight();
    const double threshold = hr + kProtectedMargin; // the distance a protected point keeps
    // Sums of the shares from the grid's corner, for a block's in constant time.
    const std::size_t wide = columns + 1;
    std::vector<double> sums(wide * (static_cast<std::size_t>(grid.rows) + 1), 0);
    for (int r = 0; r < grid.rows; ++r)
        for (int c = 0; c < grid.columns; ++c)
            sums[static_cast<std::size_t>(r + 1) * wide + static_cast<std::size_t>(c + 1)] =
                shares[static_cast<std::size_t>(r) * columns + static_cast<std::size_t>(c)] +
                sums[static_cast<std::size_t>(r) * wide + static_cast<std::size_t>(c + 1)] +
                sums[static_cast<std::size_t>(r + 1) * wide + static_cast<std::size_t>(c)] -
                sums[static_cast<std::size_t>(r) * wide + static_cast<std::size_t>(c)];
    const auto shareOf = [&](int c0, int r0, int c1, int r1) {
        const auto at = [&](int c, int r) {
            return sums[static_cast<std::size_t>(r) * wide + static_cast<std::size_t>(c)];
        };
        return at(c1, r1) - at(c0, r1) - at(c1, r0) + at(c0, r0);
    };
    for (std::size_t k = 0; k < count && !above; ++k)
        if (shares[k] > 0 &&
            coverage.Margin(static_cast<int>(k % columns), static_cast<int>(k / columns)) -
                    coverage.HalfDiagonal() <
                kProtectedMargin)
            above = rolling_sphere::CoverageAbove(arrangement, surface.h, grid);
    // The blocks first looked at: up to 32 cells a side, but no more than about 2 m across,
    // so that margins beyond the cap, which settles any block (its squared half diagonal is
    // less than 2hr times the cap), can be answered as the cap, asked no further.
    const int topBlock = std::clamp(static_cast<int>(2.0 / std::hypot(w, h)), 1, 32);
    const double cap = 0.5 * std::hypot(topBlock * w, topBlock * h) + 0.01;
    // Each of the first blocks is answered on its own, on any thread, the same way whichever
    // runs it: the margins at its corners, each asked once, the nearest centre last found
    // (the blocks inside are walked so that each point asked about is close to the one
    // before, whose centre then starts its search), and its protected area.
    struct Work {
        int c0 = 0, r0 = 0;
        std::vector<double> corners; // (topBlock + 1)², from (c0, r0)
        std::optional<rolling_sphere::exact::Vec3> last;
        double protectedArea = 0;
    };
    const auto marginAt = [&](Work &work, double x, double y, rolling_sphere::exact::Vec3 &seen) {
        const double margin = solver.At(x, y, seen, cap, work.last ? &*work.last : nullptr);
        if (margin < cap)
            work.last = seen;
        return margin;
    };
    const std::size_t side = static_cast<std::size_t>(topBlock) + 1;
    // The distance to the nearest centre at a grid corner.
    const auto corner = [&](Work &work, int c, int r) {
        double &d = work.corners[static_cast<std::size_t>(r - work.r0) * side +
                                 static_cast<std::size_t>(c - work.c0)];
        rolling_sphere::exact::Vec3 seen;
        if (std::isnan(d))
            d = hr + marginAt(work, grid.x0 + c * w, grid.y0 + r * h, seen);
        return d;
    };

    result.cells.assign(count, CellState::Outside);
    std::atomic<bool> anyUnprotected = false;
    const auto fill = [&](int c0, int r0, int c1, int r1, CellState state) {
        for (int r = r0; r < r1; ++r)
            for (int c = c0; c < c1; ++c) {
                const std::size_t k =
                    static_cast<std::size_t>(r) * columns + static_cast<std::size_t>(c);
                if (shares[k] > 0)
                    result.cells[k] = state;
            }
    };
    // A block of cells [c0, c1) × [r0, r1): settled whole where its corners show it, else
    // looked at in quarters, down to single cells.
    const auto block = [&](const auto &self, Work &work, int c0, int r0, int c1, int r1) -> void {
        const double share = shareOf(c0, r0, c1, r1);
        if (share <= 0 || (verdictOnly && anyUnprotected))
            return;
        const auto inside = [&](int c, int r) {
            return shares[static_cast<std::size_t>(r) * columns + static_cast<std::size_t>(c)] > 0;
        };
        double least = kInfinity, most = -kInfinity;
        for (int r = r0; r < r1; ++r)
            for (int c = c0; c < c1; ++c)
                if (inside(c, r))
                    least = std::min(least, coverage.Margin(c, r));
        if (least - coverage.HalfDiagonal() >= kProtectedMargin) {
            fill(c0, r0, c1, r1, CellState::Protected);
            work.protectedArea += share * w * h;
            return;
        }
        for (int r = r0; r < r1; ++r)
            for (int c = c0; c < c1; ++c)
                if (inside(c, r))
                    most = std::max(most, upper(c, r));
        if (most + coverage.HalfDiagonal() < kProtectedMargin) {
            fill(c0, r0, c1, r1, CellState::Unprotected);
            anyUnprotected = true;
            return;
        }
        const double x0 = grid.x0 + c0 * w, y0 = grid.y0 + r0 * h;
        const double x1 = grid.x0 + c1 * w, y1 = grid.y0 + r1 * h;
        const std::array<double, 4> d{corner(work, c0, r0), corner(work, c1, r0),
                                      corner(work, c0, r1), corner(work, c1, r1)};
        // The squared distance to the nearest centre, less the squared length of the
        // point, is concave in the point (a least of functions linear in it), so it lies
        // above its interpolation between the corners: no point of the block is nearer to
        // a centre than this.
        const double half2 = 0.25 * ((x1 - x0) * (x1 - x0) + (y1 - y0) * (y1 - y0));
        const double nearest = *std::min_element(d.begin(), d.end());
        if (nearest * nearest - half2 >= threshold * threshold) {
            fill(c0, r0, c1, r1, CellState::Protected);
            work.protectedArea += share * w * h;
            return;
        }
        // The centre's nearest centre is within reach of every corner, so of every point.
        rolling_sphere::exact::Vec3 seen;
        const double xm = 0.5 * (x0 + x1), ym = 0.5 * (y0 + y1);
        // A middle farther than the cap from every centre has none to offer.
        double farthest = marginAt(work, xm, ym, seen) < cap ? 0 : kInfinity;
        for (const double cx : {x0, x1})
            for (const double cy : {y0, y1})
                farthest = std::max(
                    farthest, std::hypot(std::hypot(seen.x - cx, seen.y - cy), seen.z - surface.h));
        if (farthest < threshold) {
            fill(c0, r0, c1, r1, CellState::Unprotected);
            anyUnprotected = true;
            return;
        }
        if (c1 - c0 == 1 && r1 - r0 == 1) {
            // Not shown protected: a point within a few micrometres of the threshold, or one
            // beyond it, counted as unprotected.
            fill(c0, r0, c1, r1, CellState::Unprotected);
            anyUnprotected = true;
            const double part = ProtectedPart(d[0] - threshold, d[1] - threshold, d[2] - threshold,
                                              d[3] - threshold);
            work.protectedArea += part * share * w * h;
            return;
        }
        const int cm = c1 - c0 > 1 ? (c0 + c1) / 2 : c1, rm = r1 - r0 > 1 ? (r0 + r1) / 2 : r1;
        self(self, work, c0, r0, cm, rm);
        if (cm < c1)
            self(self, work, cm, r0, c1, rm);
        if (rm < r1) {
            self(self, work, c0, rm, cm, r1);
            if (cm < c1)
                self(self, work, cm, rm, c1, r1);
        }
    };
    // Blocks write only their own cells. Their areas are added in their order, so that the
    // sum does not depend on the threads.
    const int across = (grid.columns + topBlock - 1) / topBlock;
    const int down = (grid.rows + topBlock - 1) / topBlock;
    std::vector<double> areas(static_cast<std::size_t>(across) * static_cast<std::size_t>(down));
    ParallelFor(areas.size(), [&](std::size_t k) {
        if (verdictOnly && anyUnprotected)
            return;
        Work work;
        work.c0 = static_cast<int>(k % static_cast<std::size_t>(across)) * topBlock;
        work.r0 = static_cast<int>(k / static_cast<std::size_t>(across)) * topBlock;
        work.corners.assign(side * side, std::numeric_limits<double>::quiet_NaN());
        block(block, work, work.c0, work.r0, std::min(work.c0 + topBlock, grid.columns),
              std::min(work.r0 + topBlock, grid.rows));
        areas[k] = work.protectedArea;
    });
    for (const double area : areas)
        result.protectedArea += area;

    // The cells' shares add up to the polygon's area only to rounding.
    result.protectedArea = std::min(result.protectedArea, result.area);
    result.allProtected = !anyUnprotected;
    if (result.allProtected)
        result.protectedArea = result.area;
    return result;
}

// How far a conductor of height h protects at hx beside itself, in plan; 0 where it does not
// reach hx. Only to size the view, so that the zone beyond the roof shows.
double Reach(double h, double hr, double hx) {
    return rolling_sphere::ProtectedRadius(h, hr, hx);
}

} // namespace

Extent PlanExtent(const Inputs &in) {
    Extent e{0, 0, in.L, in.W};
    const auto take = [&](double x, double y) {
        e.x0 = std::min(e.x0, x), e.y0 = std::min(e.y0, y);
        e.x1 = std::max(e.x1, x), e.y1 = std::max(e.y1, y);
    };
    for (const SurfaceLine &s : in.surfaces)
        for (const Vertex &v : s.outline)
            take(v.x, v.y);
    double farthest = 0;
    for (const ConductorLine &line : in.conductors) {
        if (const auto *rod = std::get_if<rolling_sphere::Rod>(&line.conductor)) {
            take(rod->x, rod->y);
            farthest = std::max(farthest, Reach(rod->h, in.hr, in.hx));
        } else {
            const auto &wire = std::get<rolling_sphere::Wire>(line.conductor);
            take(wire.x1, wire.y1);
            take(wire.x2, wire.y2);
            farthest = std::max(farthest, Reach(wire.h, in.hr, in.hx));
        }
    }
    const double size = std::max(e.x1 - e.x0, e.y1 - e.y0);
    const double pad = std::clamp(farthest, 0.05 * size, 0.25 * size);
    return {e.x0 - pad, e.y0 - pad, e.x1 + pad, e.y1 + pad};
}

std::optional<double> HighestWhollyProtected(const rolling_sphere::Arrangement &arrangement,
                                             const SurfaceLine &surface) {
    if (!rolling_sphere::Computable(arrangement))
        return std::nullopt;
    const double hr = arrangement.hr;
    const auto reach = rolling_sphere::exact::Reachability::Of(arrangement);
    const auto wholly = [&](double h) {
        const rolling_sphere::exact::MarginSolver solver(arrangement, h, reach);
        SurfaceLine raised = surface;
        raised.h = h;
        const auto covered = Cover(arrangement, raised, solver, kCoarseCells, true);
        const auto *done = std::get_if<SurfaceResult>(&covered);
        return done && done->allProtected;
    };
    if (!wholly(0))
        return std::nullopt;
    double lo = 0, hi = hr * (1 - 1e-9);
    if (wholly(hi))
        return hr;
    while (hi - lo > 0.001) {
        const double mid = 0.5 * (lo + hi);
        (wholly(mid) ? lo : hi) = mid;
    }
    return lo;
}

std::size_t Permille(double protectedArea, double area, bool allProtected) {
    if (allProtected)
        return 1000;
    if (!(area > 0))
        return 0;
    const double permille = std::floor(1000 * protectedArea / area);
    return static_cast<std::size_t>(std::clamp(permille, 0.0, 999.0));
}

std::size_t Result::ProtectedPermille() const {
    return Permille(protectedArea, area, allProtected);
}

std::variant<Result, calc::Fault> Calculate(const Inputs &inputs) {
    const rolling_sphere::Arrangement arrangement = inputs.Arrangement();
    Result result;
    result.inputs = inputs;
    const Extent e = PlanExtent(inputs);
    const std::vector<Vertex> view{{e.x0, e.y0}, {e.x1, e.y1}};
    auto zone = rolling_sphere::CoverageAt(arrangement, inputs.hx, GridFor(view, kRoofCells));
    if (auto *fault = std::get_if<rolling_sphere::Fault>(&zone))
        return std::move(*fault);
    result.zone = std::get<rolling_sphere::Coverage>(std::move(zone));
    std::vector<SurfaceLine> surfaces{
        {inputs.hx, {{0, 0}, {inputs.L, 0}, {inputs.L, inputs.W}, {0, inputs.W}}, 0}};
    surfaces.insert(surfaces.end(), inputs.surfaces.begin(), inputs.surfaces.end());
    // One solver a height: the surfaces at one height share it, and all of them the fill.
    const auto reach = rolling_sphere::exact::Reachability::Of(arrangement);
    std::map<double, rolling_sphere::exact::MarginSolver> solvers;
    result.allProtected = true;
    for (const SurfaceLine &surface : surfaces) {
        auto solver = solvers.try_emplace(surface.h, arrangement, surface.h, reach).first;
        auto covered = Cover(arrangement, surface, solver->second);
        if (auto *fault = std::get_if<rolling_sphere::Fault>(&covered))
            return std::move(*fault);
        const SurfaceResult &done =
            result.surfaces.emplace_back(std::get<SurfaceResult>(std::move(covered)));
        result.area += done.area;
        result.protectedArea += done.protectedArea;
        result.allProtected = result.allProtected && done.allProtected;
    }
    result.unprotectedArea = std::max(0.0, result.area - result.protectedArea);
    if (result.allProtected)
        result.unprotectedArea = 0;
    return result;
}

} // namespace roof
