// The quantities GB 50057-2010, Appendix D names, by its closed forms and by the method
// itself for the same conductors on their own. On their own, because a clause describes a
// construction: the comparison says whether the clause is right about that construction.
// What the other conductors add is the coverage's to show (it never takes protection away).
//
// The method's values are searched for on the geometry (rolling_sphere_search.h), each the
// way the clause defines its quantity: h0 as the lowest point above its plan point that a
// sphere reaches, b0 as where along CE a sphere first reaches the ground, rx and bx as where
// along their line a point at hx stops being protected.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <span>
#include <tuple>

#include "calc/rolling_sphere.h"
#include "calc/rolling_sphere_geometry.h"
#include "calc/rolling_sphere_search.h"
#include "calc/sphere_section.h"
#include "calc/two_rod.h"

namespace rolling_sphere {

namespace {

using search::kHeightTolerance;

// A clause's value above the method's by this much shows in two decimals.
constexpr double kVisible = 0.005;

// The lowest centre above a plan point, for a construction of rods and at most two wires,
// which enclose nothing: every admissible centre is reachable.
struct Construction {
    std::vector<Conductor> conductors;
    double hr = 0;

    double Lowest(double x, double y) const {
        return geometry::LowestCentre(conductors, hr, x, y);
    }

    // The lowest point above (x, y) that a sphere reaches, 0 where one touches the ground.
    double LowestReached(double x, double y) const {
        const double lowest = search::SmallestNear(
            [&](double qx, double qy) {
                const double rho2 = (qx - x) * (qx - x) + (qy - y) * (qy - y);
                return Lowest(qx, qy) - std::sqrt(std::max(0.0, hr * hr - rho2));
            },
            x, y, hr);
        return std::max(0.0, lowest);
    }

    // Whether the point (x, y, hx), hx < hr, is protected: no centre is closer than hr. Only
    // centres within √(hx(2hr − hx)) of it in plan can be.
    bool Protected(double x, double y, double hx) const {
        const double reach = std::sqrt(hx * (2 * hr - hx)) + 1e-3 * hr;
        const double nearest2 = search::SmallestNear(
            [&](double qx, double qy) {
                const double rise = Lowest(qx, qy) - hx;
                return (qx - x) * (qx - x) + (qy - y) * (qy - y) + rise * rise;
            },
            x, y, reach);
        return std::sqrt(nearest2) - hr > 1e-9 * hr;
    }
};

NamedValue Named(Quantity quantity, const char *clause, std::vector<std::size_t> conductors,
                 std::optional<double> closedForm, std::optional<double> exact) {
    NamedValue value{quantity, clause, std::move(conductors), closedForm, exact, false};
    value.overstates = closedForm && exact && *closedForm - *exact > kVisible;
    return value;
}

void RodValues(const Arrangement &arrangement, double hx, std::size_t i,
               std::vector<NamedValue> &out) {
    const double hr = arrangement.hr;
    const Rod rod = std::get<Rod>(arrangement.conductors[i]);
    const double used = std::min(rod.h, hr); // D.0.1, item 2
    std::optional<double> closed, exact;
    if (hx < used) {
        closed = ProtectedRadius(rod.h, hr, hx);
        const Construction alone{{rod}, hr};
        exact = search::Boundary(
            [&](double r) { return alone.Protected(rod.x + r, rod.y, hx); }, 0, hr);
    }
    out.push_back(Named(Quantity::rx, "D.0.1", {i}, closed, exact));
}

void WireValues(const Arrangement &arrangement, double hx, std::size_t i,
                std::vector<NamedValue> &out) {
    const double hr = arrangement.hr;
    const Wire wire = std::get<Wire>(arrangement.conductors[i]);
    const Construction alone{{wire}, hr};
    // Across the wire at its middle, where its ends are farthest.
    const double mx = 0.5 * (wire.x1 + wire.x2), my = 0.5 * (wire.y1 + wire.y2);
    const double length = std::hypot(wire.x2 - wire.x1, wire.y2 - wire.y1);
    const double nx = -(wire.y2 - wire.y1) / length, ny = (wire.x2 - wire.x1) / length;
    // Above hr a sphere on the ground beside the wire reaches under it between 2hr − h
    // and h; at 2hr and above, one passes beneath it on the ground.
    const double under = std::min(wire.h, 2 * hr - wire.h);
    std::optional<double> closed, exact;
    if (hx < under) {
        closed = SectionRadius(wire.h, hr) - SectionRadius(hx, hr);
        exact = search::Boundary(
            [&](double t) { return alone.Protected(mx + t * nx, my + t * ny, hx); }, 0, hr);
    }
    out.push_back(Named(Quantity::bx, "D.0.5", {i}, closed, exact));
    if (wire.h > hr && wire.h < 2 * hr)
        out.push_back(
            Named(Quantity::h0, "D.0.5", {i}, 2 * hr - wire.h, alone.LowestReached(mx, my)));
}

// Two wires at one height, parallel and side by side over some of their length, close
// enough that a sphere resting on both stays above the ground (D < 2√(h(2hr − h))): the
// sphere between them comes down to h0 = √(hr² − (D/2)²) + h − hr (D.0.6). Measured across
// the middle of the stretch they share. Wires at 2hr and above protect nothing on their own
// (D.0.5), so no pair of them is named either.
void WirePairValues(const Arrangement &arrangement, std::size_t i, std::size_t j,
                    std::vector<NamedValue> &out) {
    const double hr = arrangement.hr;
    const Wire a = std::get<Wire>(arrangement.conductors[i]);
    const Wire b = std::get<Wire>(arrangement.conductors[j]);
    if (std::fabs(a.h - b.h) > kHeightTolerance || a.h >= 2 * hr)
        return;
    const double length = std::hypot(a.x2 - a.x1, a.y2 - a.y1);
    const double ux = (a.x2 - a.x1) / length, uy = (a.y2 - a.y1) / length;
    const double bx = b.x2 - b.x1, by = b.y2 - b.y1;
    if (std::fabs(ux * by - uy * bx) > 1e-9 * std::hypot(bx, by)) // not parallel
        return;
    // b's ends along a and across it.
    const double s1 = (b.x1 - a.x1) * ux + (b.y1 - a.y1) * uy;
    const double s2 = (b.x2 - a.x1) * ux + (b.y2 - a.y1) * uy;
    const double across = (b.x1 - a.x1) * -uy + (b.y1 - a.y1) * ux;
    const double from = std::max(0.0, std::min(s1, s2)), to = std::min(length, std::max(s1, s2));
    const double D = std::fabs(across);
    if (to - from < kHeightTolerance || D < kHeightTolerance || D >= 2 * SectionRadius(a.h, hr))
        return;
    // A third wire between them, at any height, stands in the way: its own pairs are named.
    for (std::size_t k = 0; k < arrangement.conductors.size(); ++k) {
        const auto *c = std::get_if<Wire>(&arrangement.conductors[k]);
        if (!c || k == i || k == j)
            continue;
        const double mx = 0.5 * (c->x1 + c->x2) - a.x1, my = 0.5 * (c->y1 + c->y2) - a.y1;
        const double along = mx * ux + my * uy, off = mx * -uy + my * ux;
        if (along > from && along < to && off * across > 0 && std::fabs(off) < D)
            return;
    }
    const double closed = std::sqrt(hr * hr - 0.25 * D * D) + a.h - hr;
    const double mid = 0.5 * (from + to);
    const double x = a.x1 + mid * ux - 0.5 * across * uy, y = a.y1 + mid * uy + 0.5 * across * ux;
    const Construction pair{{a, b}, hr};
    out.push_back(Named(Quantity::h0, "D.0.6", {i, j}, closed, pair.LowestReached(x, y)));
}

double Distance(const Rod &a, const Rod &b) {
    return std::hypot(b.x - a.x, b.y - a.y);
}

// Pairs of rods the book takes together: those with no third rod in the closed disc on
// the segment between them as diameter. A third rod there stands between them, and its own
// pairs with each describe the ground better; on a lattice of rods this keeps the
// neighbours and drops the far pairs whose joint zone the near ones already cover.
bool Neighbours(std::span<const Rod> rods, std::size_t a, std::size_t b) {
    const double cx = 0.5 * (rods[a].x + rods[b].x), cy = 0.5 * (rods[a].y + rods[b].y);
    const double radius = 0.5 * Distance(rods[a], rods[b]);
    for (std::size_t k = 0; k < rods.size(); ++k)
        if (k != a && k != b && std::hypot(rods[k].x - cx, rods[k].y - cy) <= radius)
            return false;
    return true;
}

void PairValues(const Arrangement &arrangement, double hx, std::size_t i, std::size_t j,
                std::vector<NamedValue> &out) {
    const double hr = arrangement.hr;
    const Rod a = std::get<Rod>(arrangement.conductors[i]);
    const Rod b = std::get<Rod>(arrangement.conductors[j]);
    const double D = Distance(a, b);
    if (D < kHeightTolerance) // rods at one point: one rod, the higher
        return;
    const two_rod::Result r = two_rod::Calculate({hr, a.h, b.h, D, hx});
    if (r.kind != two_rod::Case::Joint)
        return;
    const char *clause = r.h1 == r.h2 ? "D.0.2" : "D.0.3";
    const Construction pair{{a, b}, hr};
    const double ux = (b.x - a.x) / D, uy = (b.y - a.y) / D;
    const double cx = a.x + *r.D1 * ux, cy = a.y + *r.D1 * uy; // where CE crosses AB
    const auto along = [&](double t) { return std::pair{cx - t * uy, cy + t * ux}; };

    const double far = std::max(r.r01, r.r02) + hr; // no cap reaches so far out
    const double b0 = search::Boundary(
        [&](double t) {
            const auto [x, y] = along(t);
            return pair.Lowest(x, y) > hr;
        },
        0, far);
    out.push_back(Named(Quantity::b0, clause, {i, j}, r.b0, b0));
    out.push_back(Named(Quantity::h0, clause, {i, j}, r.h0, pair.LowestReached(cx, cy)));
    if (r.bx) {
        const double bx = search::Boundary(
            [&](double t) {
                const auto [x, y] = along(t);
                return pair.Protected(x, y, hx);
            },
            0, b0 + hr);
        out.push_back(Named(Quantity::bx, clause, {i, j}, r.bx, bx));
    }
}

// Rectangles of four rods of equal height (above hr, hr: D.0.1, item 2), found by their
// diagonals: two segments with the same midpoint and length are a rectangle's. Only those
// with no other rod inside or on their sides: a bigger one is a sum of these, and its h0
// at the centre says less than theirs.
void RectangleValues(const Arrangement &arrangement, std::span<const std::size_t> ids,
                     std::vector<NamedValue> &out) {
    const double hr = arrangement.hr;
    std::vector<Rod> rods;
    for (const std::size_t id : ids)
        rods.push_back(std::get<Rod>(arrangement.conductors[id]));
    const auto used = [&](std::size_t k) { return std::min(rods[k].h, hr); };

    using Key = std::tuple<std::int64_t, std::int64_t, std::int64_t, double>;
    const auto micro = [](double v) { return static_cast<std::int64_t>(std::llround(v * 1e6)); };
    std::map<Key, std::vector<std::pair<std::size_t, std::size_t>>> diagonals;
    for (std::size_t a = 0; a < rods.size(); ++a)
        for (std::size_t b = a + 1; b < rods.size(); ++b) {
            const double D3 = Distance(rods[a], rods[b]);
            if (used(a) != used(b) || D3 < kHeightTolerance || D3 >= 2 * SectionRadius(used(a), hr))
                continue;
            diagonals[{micro(rods[a].x + rods[b].x), micro(rods[a].y + rods[b].y), micro(D3),
                       used(a)}]
                .push_back({a, b});
        }
    for (const auto &[key, pairs] : diagonals)
        for (std::size_t p = 0; p < pairs.size(); ++p)
            for (std::size_t q = p + 1; q < pairs.size(); ++q) {
                const auto [a, c] = pairs[p];
                const auto [b, d] = pairs[q];
                if (a == b || a == d || c == b || c == d)
                    continue;
                // Diagonals along one line: four rods in a row, no rectangle.
                const double cross = (rods[c].x - rods[a].x) * (rods[d].y - rods[b].y) -
                                     (rods[c].y - rods[a].y) * (rods[d].x - rods[b].x);
                const double D3 = Distance(rods[a], rods[c]);
                if (std::fabs(cross) < 1e-9 * D3 * D3)
                    continue;
                // Nothing inside or on the sides: the rectangle's corners in order a b c d.
                const std::array<std::size_t, 4> corner{a, b, c, d};
                bool empty = true;
                for (std::size_t k = 0; k < rods.size() && empty; ++k) {
                    if (std::find(corner.begin(), corner.end(), k) != corner.end())
                        continue;
                    bool inside = true;
                    for (std::size_t e = 0; e < 4; ++e) {
                        const Rod &p0 = rods[corner[e]], &p1 = rods[corner[(e + 1) % 4]];
                        const double side = (p1.x - p0.x) * (rods[k].y - p0.y) -
                                            (p1.y - p0.y) * (rods[k].x - p0.x);
                        const double turn = (p1.x - p0.x) * (rods[corner[(e + 2) % 4]].y - p0.y) -
                                            (p1.y - p0.y) * (rods[corner[(e + 2) % 4]].x - p0.x);
                        inside = inside && side * turn >= 0;
                    }
                    empty = !inside;
                }
                if (!empty)
                    continue;
                const double h = used(a);
                const double closed = std::sqrt(hr * hr - 0.25 * D3 * D3) + h - hr;
                const Construction four{{rods[a], rods[b], rods[c], rods[d]}, hr};
                const double cx = 0.5 * (rods[a].x + rods[c].x), cy = 0.5 * (rods[a].y + rods[c].y);
                std::vector<std::size_t> named{ids[a], ids[b], ids[c], ids[d]};
                std::sort(named.begin(), named.end());
                out.push_back(Named(Quantity::h0, "D.0.4", std::move(named), closed,
                                    four.LowestReached(cx, cy)));
            }
}

} // namespace

std::vector<NamedValue> NamedValues(const Arrangement &arrangement, double hx) {
    std::vector<NamedValue> out;
    if (!Computable(arrangement) || !std::isfinite(hx) || hx < 0 || hx >= arrangement.hr)
        return out;
    std::vector<std::size_t> rodIds;
    for (std::size_t i = 0; i < arrangement.conductors.size(); ++i) {
        if (std::holds_alternative<Rod>(arrangement.conductors[i])) {
            rodIds.push_back(i);
            RodValues(arrangement, hx, i, out);
        } else {
            WireValues(arrangement, hx, i, out);
        }
    }
    std::vector<Rod> rods;
    for (const std::size_t id : rodIds)
        rods.push_back(std::get<Rod>(arrangement.conductors[id]));
    for (std::size_t a = 0; a < rods.size(); ++a)
        for (std::size_t b = a + 1; b < rods.size(); ++b)
            if (Neighbours(rods, a, b))
                PairValues(arrangement, hx, rodIds[a], rodIds[b], out);
    RectangleValues(arrangement, rodIds, out);
    for (std::size_t i = 0; i < arrangement.conductors.size(); ++i)
        for (std::size_t j = i + 1; j < arrangement.conductors.size(); ++j)
            if (std::holds_alternative<Wire>(arrangement.conductors[i]) &&
                std::holds_alternative<Wire>(arrangement.conductors[j]))
                WirePairValues(arrangement, i, j, out);
    return out;
}

} // namespace rolling_sphere
