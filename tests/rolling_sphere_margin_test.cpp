#include "calc/rolling_sphere.h"
#include "calc/rolling_sphere_margin.h"
#include "tests/arrangements.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

namespace rolling_sphere {

// Failures print the arrangement as code that builds it again.
void PrintTo(const Arrangement &a, std::ostream *out) {
    *out << "Arrangement{" << a.hr << ", {";
    for (const Conductor &c : a.conductors) {
        if (const auto *rod = std::get_if<Rod>(&c))
            *out << "Rod{" << rod->x << ", " << rod->y << ", " << rod->h << "}, ";
        else {
            const auto &w = std::get<Wire>(c);
            *out << "Wire{" << w.x1 << ", " << w.y1 << ", " << w.x2 << ", " << w.y2 << ", " << w.h
                 << "}, ";
        }
    }
    *out << "}}";
}

} // namespace rolling_sphere

namespace {

using namespace rolling_sphere;

std::string Printed(const Arrangement &a) {
    std::ostringstream out;
    out.precision(17);
    PrintTo(a, &out);
    return out.str();
}

// ---- The plain way
//
// For rods of any height and wires no higher than hr, every admissible centre can rise
// straight up, so the centres above a plan point are all those from one lowest height up,
// and the margin is the distance to the nearest point of that surface, less hr. Here it is
// searched for along rays from the point's foot, each ray sampled densely and every dip
// refined by golden section, then the rays' best compared and the best dips among them
// refined by golden section in the angle. Along a ray a ridge or a valley where two
// conductors' spheres meet is only a kink, which golden section does not mind; the nearest
// point along each ray, as the angle turns, moves smoothly along such a valley.

double LowestCentre(const Arrangement &a, double x, double y) {
    const double hr = a.hr;
    double z = hr;
    for (const Conductor &c : a.conductors) {
        double d = 0, h = 0;
        if (const auto *rod = std::get_if<Rod>(&c)) {
            d = std::hypot(x - rod->x, y - rod->y);
            h = rod->h;
        } else {
            const auto &w = std::get<Wire>(c);
            const double ux = w.x2 - w.x1, uy = w.y2 - w.y1;
            const double t =
                std::clamp(((x - w.x1) * ux + (y - w.y1) * uy) / (ux * ux + uy * uy), 0.0, 1.0);
            d = std::hypot(x - w.x1 - t * ux, y - w.y1 - t * uy);
            h = w.h;
        }
        // At d = hr exactly a centre at hr touches the conductor, which it may.
        if (d < hr)
            z = std::max(z, h + std::sqrt(hr * hr - d * d));
    }
    return z;
}

// The plain way looks this far beyond hr in plan; a margin it finds at kFar or more says
// only that the true one is no less.
constexpr double kFar = 3;

// The smallest value f takes in [lo, hi] where f falls and then rises there, kinks and a
// jump up allowed, and the best of all it was asked for.
template <class F> double GoldenSection(const F &f, double lo, double hi, double tolerance) {
    const double g = (std::sqrt(5.0) - 1) / 2;
    double a = lo, b = hi;
    double c = b - g * (b - a), d = a + g * (b - a);
    double fc = f(c), fd = f(d);
    double best = std::min({f(lo), f(hi), fc, fd});
    while (b - a > tolerance) {
        if (fc <= fd) {
            b = d, d = c, fd = fc;
            c = b - g * (b - a), fc = f(c);
            best = std::min(best, fc);
        } else {
            a = c, c = d, fc = fd;
            d = a + g * (b - a), fd = f(d);
            best = std::min(best, fd);
        }
    }
    return best;
}

// Every sample lower than the one before and no higher than the one after, in order of
// their value; cyclic where the samples go round.
std::vector<std::size_t> Dips(const std::vector<double> &v, bool cyclic) {
    std::vector<std::size_t> dips;
    const std::size_t n = v.size();
    const double none = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < n; ++i) {
        const double before = i > 0 ? v[i - 1] : cyclic ? v[n - 1] : none;
        const double after = i + 1 < n ? v[i + 1] : cyclic ? v[0] : none;
        if (v[i] < before && v[i] <= after)
            dips.push_back(i);
    }
    std::sort(dips.begin(), dips.end(), [&](std::size_t a, std::size_t b) { return v[a] < v[b]; });
    return dips;
}

double PlainMargin(const Arrangement &a, double px, double py, double hx) {
    const double reach = a.hr + kFar;
    const auto distance = [&](double qx, double qy) {
        return std::hypot(qx - px, qy - py, LowestCentre(a, qx, qy) - hx);
    };
    const auto alongRay = [&](double angle) {
        const double ux = std::cos(angle), uy = std::sin(angle);
        const auto at = [&](double rho) { return distance(px + rho * ux, py + rho * uy); };
        const std::size_t steps = static_cast<std::size_t>(std::ceil(reach / 0.05));
        const double step = reach / static_cast<double>(steps);
        std::vector<double> v(steps + 1);
        for (std::size_t i = 0; i <= steps; ++i)
            v[i] = at(static_cast<double>(i) * step);
        double best = *std::min_element(v.begin(), v.end());
        for (const std::size_t i : Dips(v, false))
            best = std::min(best, GoldenSection(at, std::max(0.0, (i - 1.0) * step),
                                                std::min(reach, (i + 1.0) * step), 1e-9));
        return best;
    };
    const std::size_t rays = 1024;
    const double turn = 2 * std::numbers::pi / rays;
    std::vector<double> v(rays);
    for (std::size_t j = 0; j < rays; ++j)
        v[j] = alongRay(static_cast<double>(j) * turn);
    double best = *std::min_element(v.begin(), v.end());
    const std::vector<std::size_t> dips = Dips(v, true);
    for (std::size_t k = 0; k < std::min<std::size_t>(dips.size(), 8); ++k) {
        const double angle = static_cast<double>(dips[k]) * turn;
        best = std::min(best, GoldenSection(alongRay, angle - turn, angle + turn, 1e-10));
    }
    return best - a.hr;
}

double Section(double h, double hr) {
    return std::sqrt(h * (2 * hr - h));
}

using arrangements::rectangle;
using arrangements::rods;

// ---- Known answers: where the margin crosses 0 along a line

// From (x, y, hx), protected, along (dx, dy, dz) the margin crosses 0 at distance at and is
// negative beyond. Each is a closed form that is exact for its construction.
struct CrossingRow {
    const char *name;
    Arrangement arrangement;
    double x, y, hx;
    double dx, dy, dz;
    double at;
    // The arrangement is one the plain way covers: no wire above hr.
    bool plain = true;
};

void PrintTo(const CrossingRow &row, std::ostream *out) {
    *out << row.name;
}

class Crossing : public testing::TestWithParam<CrossingRow> {};

TEST_P(Crossing, IsWhereTheClosedFormSays) {
    const CrossingRow &row = GetParam();
    const auto margin = [&](double t) {
        const auto m =
            Margin(row.arrangement, row.x + t * row.dx, row.y + t * row.dy, row.hx + t * row.dz);
        EXPECT_TRUE(m) << t;
        return m.value_or(std::numeric_limits<double>::quiet_NaN());
    };
    // Beyond, but below hr.
    double in = 0, out = 1.5 * row.at;
    if (row.dz > 0)
        out = std::min(out, 0.99 * (row.arrangement.hr - row.hx) / row.dz);
    ASSERT_GT(margin(in), 0);
    // On the ground a sphere that reaches the point touches it there: 0, not below.
    ASSERT_LE(margin(out), 0);
    while (out - in > 1e-6) {
        const double mid = 0.5 * (in + out);
        (margin(mid) > 0 ? in : out) = mid;
    }
    EXPECT_NEAR(in, row.at, 0.01);
    EXPECT_GE(margin(0.5 * row.at), kProtectedMargin);
    EXPECT_LE(margin(row.at + 0.02), 0);
    // The test's own yardstick agrees, so that the random comparisons below can trust it.
    if (row.plain) {
        EXPECT_NEAR(PlainMargin(row.arrangement, row.x + row.at * row.dx, row.y + row.at * row.dy,
                                row.hx + row.at * row.dz),
                    0, 1e-4);
    }
}

const Arrangement kTwoRods = rods(60, {{0, 0, 40}, {64.42, 0, 40}});
const Arrangement kOneWire{60, {Wire{0, 0, 200, 0, 20}}};

INSTANTIATE_TEST_SUITE_P(
    KnownAnswers, Crossing,
    testing::Values(
        // rx = √(h(2hr − h)) − √(hx(2hr − hx)).
        CrossingRow{"OneRodOutwards", rods(60, {{0, 0, 40}}), 0, 0, 15, 1, 0, 0,
                    Section(40, 60) - Section(15, 60)},
        CrossingRow{"OneRodOnTheGround", rods(30, {{5, -5, 20}}), 5, -5, 0, -0.6, 0.8, 0,
                    Section(20, 30)},
        CrossingRow{"OneRodOfHr", rods(30, {{0, 0, 30}}), 0, 0, 10, 0, 1, 0, 30 - Section(10, 30)},
        // Above hr a rod counts as hr: a sphere on the ground touches its shaft.
        CrossingRow{"OneRodAboveHr", rods(60, {{0, 0, 100}}), 0, 0, 10, 0.6, 0.8, 0,
                    60 - Section(10, 60)},
        CrossingRow{"RodsAtOnePoint", rods(60, {{0, 0, 20}, {0, 0, 40}, {0, 0, 30}}), 0, 0, 15, -1,
                    0, 0, Section(40, 60) - Section(15, 60)},
        // The same beside a wire, across its middle: bx.
        CrossingRow{"AcrossAWire", kOneWire, 100, 0, 5, 0, 1, 0, Section(20, 60) - Section(5, 60)},
        CrossingRow{"AcrossAWireAtHr", Arrangement{60, {Wire{0, 0, 200, 0, 60}}}, 100, 0, 30, 0, -1,
                    0, 60 - Section(30, 60)},
        CrossingRow{"AcrossASlantWire", Arrangement{45, {Wire{0, 0, 120, 90, 25}}}, 60, 45, 10,
                    -0.6, 0.8, 0, Section(25, 45) - Section(10, 45)},
        // Two rods: on CE, bx = √(r0² − (D/2)²) − √(hx(2hr − hx)), and midway up to
        // h0 = hr − √((hr − h)² + (D/2)²); for unequal rods, at D1 from the first, up to
        // hr − √((hr − h1)² + D1²).
        CrossingRow{"TwoRodsAlongCE", kTwoRods, 32.21, 0, 15, 0, 1, 0,
                    std::sqrt(40.0 * 80 - 32.21 * 32.21) - Section(15, 60)},
        CrossingRow{"TwoRodsMidwayUp", kTwoRods, 32.21, 0, 10, 0, 0, 1,
                    60 - std::hypot(20, 32.21) - 10},
        CrossingRow{"UnequalRodsUp", rods(60, {{0, 0, 30}, {50, 0, 20}}), 32, 0, 5, 0, 0, 1,
                    60 - std::hypot(30, 32) - 5},
        // Four rods of hr on a square: the sphere on all four tips reaches down to
        // √(hr² − (D3/2)²) + h − hr at the centre.
        CrossingRow{"SquareCentreUp", rectangle(30, 30, 29, 29), 14.5, 14.5, 5, 0, 0, 1,
                    std::sqrt(900 - 2 * 14.5 * 14.5) - 5},
        // On a long rectangle the lowest sphere is not the one on all four tips but one on
        // the ground beside a long side, on two tips b0 = √(r0² − (L/2)²) out: it reaches
        // the centre, W/2 beyond, at hr − √(hr² − (b0 + W/2)²) = 13.70.
        CrossingRow{"LongRectangleCentreUp", rectangle(60, 30, 80, 10), 40, 5, 5, 0, 0, 1,
                    60 - std::sqrt(3600 - std::pow(std::sqrt(30.0 * 90 - 1600) + 5, 2)) - 5},
        // Two wires at one height D apart: h0 = √(hr² − (D/2)²) + h − hr midway.
        CrossingRow{"BetweenTwoWiresUp",
                    Arrangement{60, {Wire{-150, 0, 150, 0, 30}, Wire{150, 40, -150, 40, 30}}}, 0,
                    20, 5, 0, 0, 1, std::sqrt(3600.0 - 400) + 30 - 60 - 5},
        // A wire above hr: beside it bx as for a wire below, and beneath it spheres on the
        // ground reach up to 2hr − h.
        CrossingRow{"AcrossAWireAboveHr", Arrangement{60, {Wire{0, 0, 300, 0, 80}}}, 150, 0, 10, 0,
                    1, 0, Section(80, 60) - Section(10, 60), false},
        CrossingRow{"BeneathAWireAboveHrUp", Arrangement{60, {Wire{0, 0, 300, 0, 80}}}, 150, 0, 30,
                    0, 0, 1, 10, false}),
    [](const testing::TestParamInfo<CrossingRow> &info) { return info.param.name; });

// ---- Edge cases, in closed form

struct PointRow {
    const char *name;
    Arrangement arrangement;
    double x, y, hx;
    double margin;
};

void PrintTo(const PointRow &row, std::ostream *out) {
    *out << row.name;
}

class Point : public testing::TestWithParam<PointRow> {};

TEST_P(Point, HasTheMarginOfItsGeometry) {
    const PointRow &row = GetParam();
    const auto margin = Margin(row.arrangement, row.x, row.y, row.hx);
    ASSERT_TRUE(margin);
    EXPECT_NEAR(*margin, row.margin, 1e-5);
    EXPECT_EQ(*margin >= kProtectedMargin, row.margin >= kProtectedMargin) << *margin;
}

const Arrangement kLowRod = rods(60, {{0, 0, 40}});
const Arrangement kHighRod = rods(60, {{0, 0, 100}});

INSTANTIATE_TEST_SUITE_P(
    EdgeCases, Point,
    testing::Values(
        // Far from everything a sphere stands on the ground over the point: it touches the
        // ground there, which leaves it unprotected.
        PointRow{"OnTheGroundFarFromEverything", kLowRod, 500, 0, 0, 0},
        PointRow{"AboveTheGroundFarFromEverything", kLowRod, 500, 0, 25, -25},
        // Under a tip the nearest centres stand on the ground r0 = √(h(2hr − h)) away.
        PointRow{"AtTheFootOfARod", kLowRod, 0, 0, 0, std::hypot(Section(40, 60), 60) - 60},
        PointRow{"UnderARodTip", kLowRod, 0, 0, 20, std::hypot(Section(40, 60), 40) - 60},
        // At the tip every sphere resting on it touches it.
        PointRow{"AtARodTip", kLowRod, 0, 0, 40, 0},
        PointRow{"UnderATipAboveHr", kHighRod, 0, 0, 30, std::hypot(60, 30) - 60},
        // On the shaft's wall circle a sphere on the ground stands right over the point.
        PointRow{"OnTheWallCircleOnTheGround", kHighRod, 60, 0, 0, 0},
        PointRow{"OnTheWallCircleAbove", kHighRod, 0, -60, 20, -20},
        // Just inside it the nearest centre is the one on the wall circle.
        PointRow{"InsideTheWallCircle", kHighRod, 59.5, 0, 20, std::hypot(0.5, 40) - 60},
        // On a wire every sphere resting on it touches it.
        PointRow{"OnAWire", kOneWire, 50, 0, 20, 0}),
    [](const testing::TestParamInfo<PointRow> &info) { return info.param.name; });

// ---- Refused

struct RefusedRow {
    const char *name;
    Arrangement arrangement;
    double x, y, hx;
};

void PrintTo(const RefusedRow &row, std::ostream *out) {
    *out << row.name;
}

class Refused : public testing::TestWithParam<RefusedRow> {};

TEST_P(Refused, GivesNoMargin) {
    const RefusedRow &row = GetParam();
    EXPECT_FALSE(Margin(row.arrangement, row.x, row.y, row.hx));
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(
    BadInput, Refused,
    testing::Values(
        RefusedRow{"NoConductors", Arrangement{60, {}}, 0, 0, 5},
        RefusedRow{"HrZero", rods(0, {{0, 0, 10}}), 0, 0, 0},
        RefusedRow{"RodOfNoHeight", rods(60, {{0, 0, 10}, {5, 0, 0}}), 0, 0, 5},
        RefusedRow{"WireOfNoLength", Arrangement{60, {Wire{3, 4, 3, 4, 20}}}, 3, 4, 5},
        RefusedRow{"HxAtHr", kLowRod, 10, 0, 60}, RefusedRow{"HxAboveHr", kLowRod, 10, 0, 75},
        RefusedRow{"HxBelowTheGround", kLowRod, 10, 0, -0.001},
        RefusedRow{"HxNaN", kLowRod, 10, 0, kNaN}, RefusedRow{"HxInfinite", kLowRod, 10, 0, kInf},
        RefusedRow{"XNaN", kLowRod, kNaN, 0, 5}, RefusedRow{"YInfinite", kLowRod, 0, -kInf, 5},
        RefusedRow{"XBeyondTheLimit", kLowRod, kLargestCoordinate + 0.5, 0, 5}),
    [](const testing::TestParamInfo<RefusedRow> &info) { return info.param.name; });

// ---- Small arrangements against the plain way

// Where the nearest centre sits on an edge where a wire's tube meets a sphere: another wire's
// end, or the tip of a rod above hr just past its wall circle. Every value the plain way
// gives is the distance to a centre it has found admissible, so a Margin above it has
// missed that centre.
struct PlainRow {
    const char *name;
    Arrangement arrangement;
    double x, y, hx;
};

void PrintTo(const PlainRow &row, std::ostream *out) {
    *out << row.name;
}

class Plain : public testing::TestWithParam<PlainRow> {};

TEST_P(Plain, AgreesWithThePlainWay) {
    const PlainRow &row = GetParam();
    const auto margin = Margin(row.arrangement, row.x, row.y, row.hx);
    ASSERT_TRUE(margin);
    const double plain = PlainMargin(row.arrangement, row.x, row.y, row.hx);
    ASSERT_LT(plain, kFar);
    EXPECT_NEAR(*margin, plain, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(
    Edges, Plain,
    testing::Values(
        // Over the wire, on the rod's wall circle: the wire's tube goes on past the wall,
        // above the tip, down to where it meets the tip's sphere, a few millimetres nearer
        // than the tube over the point: the point is just not protected.
        PlainRow{"WireTubeOverTheTipOfARodAboveHr",
                 Arrangement{30, {Wire{0, 0, 60, 0, 15}, Rod{30, 45, 40}}}, 30, 15, 10.975},
        PlainRow{"WireTubeMeetsAnotherWiresEnd",
                 Arrangement{47, {Wire{-2, 36, 12, -1, 25.7}, Wire{46, 11, 27, 40, 46}}}, -1, 25.5,
                 43.5},
        PlainRow{"RingOfThreeWiresOfTwoHeights",
                 Arrangement{32,
                             {Wire{31.2, 43, 2.7, 21.6, 11.9}, Wire{2.7, 21.6, 30.6, 6.2, 11.8},
                              Wire{30.6, 6.2, 31.2, 43, 29.3}}},
                 28, 18.8, 22.9},
        // The nearest centre on a stretch of a tube–sphere edge 0.0004 of its turn long,
        // just past where the edge's two branches join.
        PlainRow{"ANarrowBranchPastWhereATubeMeetsAWiresEnd",
                 Arrangement{44.870825023280894,
                             {Wire{27.000572989185741, 36.063719159722119, 8.0716903995348943,
                                   26.083542565937659, 27.96680254324718},
                              Wire{8.0716903995348943, 26.083542565937659, 16.113738815291189,
                                   8.7516975978192058, 11.143684876063141},
                              Wire{16.113738815291189, 8.7516975978192058, 33.921709496211804,
                                   16.688454746489715, 14.750785449464278},
                              Wire{33.921709496211804, 16.688454746489715, 27.000572989185741,
                                   36.063719159722119, 10.553473407482873},
                              Rod{27.000572989185741, 36.063719159722119, 24.145093315572716},
                              Rod{8.0716903995348943, 26.083542565937659, 19.299345222761552}}},
                 15.347748617288804, 12.213412849595095, 23.100188124677651}),
    [](const testing::TestParamInfo<PlainRow> &info) { return info.param.name; });

// ---- Random arrangements against the plain way

enum class Kind { rods, rodsAndWires, ringOfWires };

const char *KindName(Kind kind) {
    switch (kind) {
    case Kind::rods:
        return "Rods";
    case Kind::rodsAndWires:
        return "RodsAndWires";
    case Kind::ringOfWires:
        return "RingOfWires";
    }
    return "";
}

struct RandomRow {
    Kind kind;
    unsigned seed;
};

void PrintTo(const RandomRow &row, std::ostream *out) {
    *out << KindName(row.kind) << " from seed " << row.seed;
}

// Rods on both sides of hr, now and then exactly at it; wires no higher than hr, now and
// then exactly at it; a ring of wires closes on its own end points, with rods standing
// exactly on some of its corners.
Arrangement RandomArrangement(const RandomRow &row, std::mt19937 &random) {
    std::uniform_real_distribution<double> unit(0, 1);
    Arrangement a{20 + 40 * unit(random), {}};
    const double hr = a.hr;
    const auto rodHeight = [&] {
        return unit(random) < 0.15 ? hr : hr * (0.2 + 1.4 * unit(random));
    };
    const auto wireHeight = [&] {
        return unit(random) < 0.15 ? hr : hr * (0.2 + 0.8 * unit(random));
    };
    const int count = 1 + static_cast<int>(6 * unit(random));
    if (row.kind == Kind::ringOfWires) {
        const int corners = 3 + static_cast<int>(2 * unit(random));
        const double cx = 20, cy = 20, size = 8 + 25 * unit(random);
        const double start = 2 * std::numbers::pi * unit(random);
        const double h = wireHeight();
        std::vector<std::pair<double, double>> corner;
        for (int i = 0; i < corners; ++i) {
            const double angle = start + 2 * std::numbers::pi * (i + 0.3 * unit(random)) / corners;
            const double radius = size * (0.6 + 0.4 * unit(random));
            corner.emplace_back(cx + radius * std::cos(angle), cy + radius * std::sin(angle));
        }
        // One height all round, or each side its own.
        const bool level = unit(random) < 0.5;
        for (int i = 0; i < corners; ++i) {
            const auto [x1, y1] = corner[static_cast<std::size_t>(i)];
            const auto [x2, y2] = corner[static_cast<std::size_t>((i + 1) % corners)];
            a.conductors.push_back(Wire{x1, y1, x2, y2, level ? h : wireHeight()});
        }
        for (int i = 0; i < std::min(corners, 6 - corners); ++i)
            if (unit(random) < 0.7) {
                const auto [x, y] = corner[static_cast<std::size_t>(i)];
                a.conductors.push_back(Rod{x, y, unit(random) < 0.3 ? h : rodHeight()});
            }
        return a;
    }
    for (int i = 0; i < count; ++i) {
        if (row.kind == Kind::rodsAndWires && unit(random) < 0.5) {
            const double x = 40 * unit(random), y = 40 * unit(random);
            const double length = 5 + 40 * unit(random),
                         angle = 2 * std::numbers::pi * unit(random);
            a.conductors.push_back(Wire{x, y, x + length * std::cos(angle),
                                        y + length * std::sin(angle), wireHeight()});
            // Now and then a rod on one of its ends.
            if (i + 1 < count && unit(random) < 0.3) {
                a.conductors.push_back(Rod{x, y, rodHeight()});
                ++i;
            }
        } else {
            a.conductors.push_back(Rod{40 * unit(random), 40 * unit(random), rodHeight()});
        }
    }
    return a;
}

struct Sample {
    double x, y, hx;
};

// Most near a conductor, where the zones' edges are; some anywhere around it all.
std::vector<Sample> RandomSamples(const Arrangement &a, std::mt19937 &random) {
    std::uniform_real_distribution<double> unit(0, 1);
    std::vector<Sample> samples;
    for (int i = 0; i < 5; ++i) {
        double x = -10 + 60 * unit(random), y = -10 + 60 * unit(random);
        if (i < 3) {
            const Conductor &c = a.conductors[static_cast<std::size_t>(
                unit(random) * static_cast<double>(a.conductors.size()))];
            double cx = 0, cy = 0;
            if (const auto *rod = std::get_if<Rod>(&c)) {
                cx = rod->x, cy = rod->y;
            } else {
                const auto &w = std::get<Wire>(c);
                const double t = unit(random);
                cx = w.x1 + t * (w.x2 - w.x1), cy = w.y1 + t * (w.y2 - w.y1);
            }
            const double off = 0.8 * a.hr * unit(random);
            const double angle = 2 * std::numbers::pi * unit(random);
            x = cx + off * std::cos(angle), y = cy + off * std::sin(angle);
        }
        samples.push_back({x, y, a.hr * unit(random)});
    }
    return samples;
}

class RandomArrangements : public testing::TestWithParam<RandomRow> {};

TEST_P(RandomArrangements, AgreeWithThePlainWay) {
    std::mt19937 random(GetParam().seed);
    const Arrangement a = RandomArrangement(GetParam(), random);
    ASSERT_TRUE(Computable(a)) << Printed(a);
    // Named apart rather than bound: clang 14 lets no lambda capture a structured binding.
    for (const Sample &sample : RandomSamples(a, random)) {
        const double x = sample.x, y = sample.y, hx = sample.hx;
        const auto margin = Margin(a, x, y, hx);
        ASSERT_TRUE(margin) << Printed(a) << " at " << x << ", " << y << ", " << hx;
        const double plain = PlainMargin(a, x, y, hx);
        const auto where = [&] {
            std::ostringstream out;
            out.precision(17);
            out << Printed(a) << " at (" << x << ", " << y << ", " << hx << "): Margin " << *margin
                << ", the plain way " << plain;
            return out.str();
        };
        if (plain < kFar) {
            EXPECT_NEAR(*margin, plain, 1e-3) << where();
        } else {
            EXPECT_GE(*margin, kFar - 1e-3) << where();
        }
    }
}

std::vector<RandomRow> RandomRows() {
    std::vector<RandomRow> rows;
    for (unsigned i = 0; i < 36; ++i)
        rows.push_back({static_cast<Kind>(i % 3), 100 + i});
    return rows;
}

INSTANTIATE_TEST_SUITE_P(Seeded, RandomArrangements, testing::ValuesIn(RandomRows()),
                         [](const testing::TestParamInfo<RandomRow> &info) {
                             return std::string(KindName(info.param.kind)) + "Seed" +
                                    std::to_string(info.param.seed);
                         });

// ---- A solver asked often passes over the tubes that cannot bound the region near a point

struct OftenRow {
    const char *name;
    Arrangement arrangement;
    double hx;
};

void PrintTo(const OftenRow &row, std::ostream *out) {
    *out << row.name;
}

class AskedOften : public testing::TestWithParam<OftenRow> {};

// Rods in a lattice and wires across them, every one of them below hr, as on a large roof.
Arrangement Lattice(double hr, double rod, double wire) {
    Arrangement a{hr, {}};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 3; ++j)
            a.conductors.push_back(Rod{i * 10.0 + 0.3 * j, j * 9.0 + 0.2 * i, rod + 0.5 * (i - j)});
    for (int k = 0; k < 4; ++k)
        a.conductors.push_back(Wire{0, k * 6.0, 30, k * 6.0 + 1, wire + 0.3 * k});
    return a;
}

// Once a solver has been asked often enough to sort the tubes over a plan grid, each margin
// is the one a solver asked once gives, along a line across the lattice and past it.
TEST_P(AskedOften, AnswersAsASolverAskedOnce) {
    const OftenRow &row = GetParam();
    const Arrangement &a = row.arrangement;
    ASSERT_TRUE(Computable(a)) << Printed(a);
    const exact::MarginSolver solver(a, row.hx, nullptr);
    for (int k = 0; k <= 240; ++k) {
        const double x = -12 + 0.225 * k, y = 0.4 + 0.11 * k;
        const auto once = Margin(a, x, y, row.hx);
        ASSERT_TRUE(once);
        EXPECT_NEAR(solver.At(x, y), *once, 1e-9) << Printed(a) << " at " << x << ", " << y;
    }
    // And the plain way agrees where the margin is small, beneath the lattice's valleys.
    for (const double x : {4.1, 15.3, 26.7}) {
        const double plain = PlainMargin(a, x, 3.2, row.hx);
        if (plain < kFar) {
            EXPECT_NEAR(solver.At(x, 3.2), plain, 1e-3) << Printed(a) << " at " << x;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lattices, AskedOften,
    testing::Values(OftenRow{"RodsAboveLowWires", Lattice(45, 14, 12), 11},
                    OftenRow{"WiresAboveLowRods", Lattice(30, 8, 13), 9},
                    OftenRow{"AllNearlyAtHr", Lattice(20, 18.5, 19), 16}),
    [](const testing::TestParamInfo<OftenRow> &info) { return info.param.name; });

} // namespace
