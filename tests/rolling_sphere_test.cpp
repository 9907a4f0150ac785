#include "calc/rolling_sphere.h"
#include "tests/arrangements.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <variant>
#include <vector>

namespace {

using namespace rolling_sphere;

// Values the standard and its worked examples print, to two decimals.
constexpr double kPrinted = 0.01;

using arrangements::rectangle;
using arrangements::rods;

// Four wires at h around a side × side square, each stopping gap short of the corners.
Arrangement square_of_wires(double hr, double h, double side, double gap, int wires = 4) {
    const double a = gap / 2, b = side - gap / 2;
    const std::vector<Wire> all{{a, 0, b, 0, h}, {side, a, side, b, h}, {b, side, a, side, h},
                                {0, b, 0, a, h}};
    Arrangement arrangement{hr, {}};
    for (int i = 0; i < wires; ++i)
        arrangement.conductors.push_back(all[static_cast<std::size_t>(i)]);
    return arrangement;
}

Coverage cover(const Arrangement &a, double hx, const Plan &plan) {
    auto outcome = CoverageAt(a, hx, plan);
    if (const auto *fault = std::get_if<Fault>(&outcome))
        ADD_FAILURE() << fault->message;
    return std::get<Coverage>(std::move(outcome));
}

// ---- Named values against the closed forms

struct NamedRow {
    const char *name;
    Arrangement arrangement;
    double hx;
    Quantity quantity;
    const char *clause;
    std::optional<double> closedForm, exact;
    bool overstates = false;
};

class Named : public testing::TestWithParam<NamedRow> {};

TEST_P(Named, ClosedFormBesideExact) {
    const NamedRow &row = GetParam();
    const auto values = NamedValues(row.arrangement, row.hx);
    const auto found = std::find_if(values.begin(), values.end(), [&](const NamedValue &v) {
        return v.quantity == row.quantity && v.clause == row.clause;
    });
    ASSERT_NE(found, values.end());
    ASSERT_EQ(found->closedForm.has_value(), row.closedForm.has_value());
    ASSERT_EQ(found->exact.has_value(), row.exact.has_value());
    if (row.closedForm) {
        EXPECT_NEAR(*found->closedForm, *row.closedForm, kPrinted / 2);
    }
    if (row.exact) {
        EXPECT_NEAR(*found->exact, *row.exact, kPrinted / 2);
    }
    EXPECT_EQ(found->overstates, row.overstates);
}

const Arrangement kTwoRods = rods(60, {{0, 0, 40}, {64.42, 0, 40}});

INSTANTIATE_TEST_SUITE_P(
    Clauses, Named,
    testing::Values(
        NamedRow{"TwoRods_rx", kTwoRods, 15, Quantity::rx, "D.0.1", 16.88, 16.88},
        NamedRow{"TwoRods_bx", kTwoRods, 15, Quantity::bx, "D.0.2", 6.82, 6.82},
        NamedRow{"TwoRods_h0", kTwoRods, 15, Quantity::h0, "D.0.2", 22.09, 22.09},
        // b0 = √(r0² − (D/2)²), r0 = √(40 × 80).
        NamedRow{"TwoRods_b0", kTwoRods, 15, Quantity::b0, "D.0.2", 46.50, 46.50},
        // Unequal rods: D1 = ((hr − h2)² − (hr − h1)² + D²) / 2D = 32,
        // h0 = hr − √((hr − h1)² + D1²) = 16.14.
        NamedRow{"UnequalRods_h0", rods(60, {{0, 0, 30}, {50, 0, 20}}), 5, Quantity::h0,
                 "D.0.3", 16.14, 16.14},
        NamedRow{"SquareSide29_h0", rectangle(30, 30, 29, 29), 5, Quantity::h0, "D.0.4", 21.90,
                 21.90},
        // Beside a long side a sphere on the ground leans on two tips and reaches the
        // centre lower than the one on all four.
        NamedRow{"LongRectangle_h0", rectangle(60, 30, 80, 10), 5, Quantity::h0, "D.0.4",
                 14.44, 13.70, true},
        // Above hr a rod counts as hr: rx = hr − √(hx(2hr − hx)).
        NamedRow{"RodAboveHr_rx", rods(60, {{0, 0, 100}}), 10, Quantity::rx, "D.0.1", 26.83,
                 26.83},
        NamedRow{"RodBelowHx_rx", rods(60, {{0, 0, 10}}), 12, Quantity::rx, "D.0.1",
                 std::nullopt, std::nullopt},
        // bx = √(h(2hr − h)) − √(hx(2hr − hx)).
        NamedRow{"WireLow_bx", Arrangement{60, {Wire{0, 0, 200, 0, 20}}}, 5, Quantity::bx,
                 "D.0.5", 20.74, 20.74},
        NamedRow{"WireAboveHr_bx", Arrangement{60, {Wire{0, 0, 300, 0, 80}}}, 10, Quantity::bx,
                 "D.0.5", 23.40, 23.40},
        NamedRow{"WireAboveHr_h0", Arrangement{60, {Wire{0, 0, 300, 0, 80}}}, 10, Quantity::h0,
                 "D.0.5", 40.0, 40.0},
        // Beneath a wire above hr nothing at hx ≥ 2hr − h is protected.
        NamedRow{"WireAboveHrAboveH0_bx", Arrangement{60, {Wire{0, 0, 300, 0, 80}}}, 45,
                 Quantity::bx, "D.0.5", std::nullopt, std::nullopt},
        NamedRow{"WireAt2hr_bx", Arrangement{60, {Wire{0, 0, 300, 0, 120}}}, 0, Quantity::bx,
                 "D.0.5", std::nullopt, std::nullopt},
        // h0 = √(hr² − (D/2)²) + h − hr, the two given in opposite directions.
        NamedRow{"TwoWires_h0", Arrangement{60, {Wire{0, 0, 300, 0, 30}, Wire{300, 40, 0, 40, 30}}},
                 5, Quantity::h0, "D.0.6", 26.57, 26.57}),
    [](const testing::TestParamInfo<NamedRow> &info) { return info.param.name; });

TEST(Named, PairsAndRectanglesOnlyOfNeighbours) {
    // A 3 × 2 lattice at 10 m: its seven sides are pairs, its diagonals and the pair across
    // the middle rod are not; the two unit squares are rectangles, the 20 × 10 one is not.
    const auto values = NamedValues(
        rods(60, {{0, 0, 30}, {10, 0, 30}, {20, 0, 30}, {0, 10, 30}, {10, 10, 30}, {20, 10, 30}}),
        5);
    const auto count = [&](Quantity q, const char *clause) {
        return std::count_if(values.begin(), values.end(), [&](const NamedValue &v) {
            return v.quantity == q && v.clause == clause;
        });
    };
    EXPECT_EQ(count(Quantity::rx, "D.0.1"), 6);
    EXPECT_EQ(count(Quantity::h0, "D.0.2"), 7);
    EXPECT_EQ(count(Quantity::h0, "D.0.4"), 2);
}

TEST(Named, WirePairsOnlyParallelLevelAndSideBySide) {
    const auto pairs = [](std::vector<Wire> wires) {
        Arrangement a{60, {}};
        for (const Wire &w : wires)
            a.conductors.push_back(w);
        std::vector<std::vector<std::size_t>> found;
        for (const NamedValue &v : NamedValues(a, 5))
            if (v.clause == "D.0.6")
                found.push_back(v.conductors);
        return found;
    };
    using Pairs = std::vector<std::vector<std::size_t>>;
    // Three in a row: the outer two have the middle one between them.
    EXPECT_EQ(pairs({{0, 0, 100, 0, 30}, {0, 20, 100, 20, 30}, {0, 40, 100, 40, 30}}),
              (Pairs{{0, 1}, {1, 2}}));
    EXPECT_EQ(pairs({{0, 0, 100, 0, 30}, {0, 20, 100, 20, 31}}), Pairs{}); // heights differ
    EXPECT_EQ(pairs({{0, 0, 100, 0, 30}, {0, 20, 100, 25, 30}}), Pairs{}); // not parallel
    EXPECT_EQ(pairs({{0, 0, 100, 0, 30}, {150, 20, 250, 20, 30}}), Pairs{}); // end to end
    EXPECT_EQ(pairs({{0, 0, 100, 0, 30}, {0, 120, 100, 120, 30}}), Pairs{}); // out of reach
}

TEST(Named, RefusesWhatCheckRefusesAndHxAtHr) {
    EXPECT_TRUE(NamedValues(Arrangement{60, {}}, 5).empty());
    EXPECT_TRUE(NamedValues(kTwoRods, 60).empty());
    EXPECT_TRUE(NamedValues(kTwoRods, std::nan("")).empty());
}

// ---- The protected height at a point

struct HeightRow {
    const char *name;
    Arrangement arrangement;
    double x, y;
    std::optional<double> height;
};

class Height : public testing::TestWithParam<HeightRow> {};

TEST_P(Height, MatchesTheGeometry) {
    const HeightRow &row = GetParam();
    const auto height = ProtectedHeight(row.arrangement, row.x, row.y);
    ASSERT_EQ(height.has_value(), row.height.has_value()) << (height ? *height : -1.0);
    if (row.height) {
        EXPECT_NEAR(*height, *row.height, kPrinted / 2);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Points, Height,
    testing::Values(
        HeightRow{"TwoRodsMidway", kTwoRods, 32.21, 0, 22.09},
        HeightRow{"SquareCentre", rectangle(30, 30, 29, 29), 14.5, 14.5, 21.90},
        HeightRow{"LongRectangleCentre", rectangle(60, 30, 80, 10), 40, 5, 13.70},
        // A rod above hr is a rod of hr: a sphere on the ground touches its shaft, and 30 m
        // from it reaches down to hr − √(hr² − (hr − 30)²).
        HeightRow{"RodAboveHr", rods(60, {{0, 0, 100}}), 30, 0, 8.04},
        HeightRow{"RodAtItsFoot", rods(60, {{0, 0, 40}}), 0, 0, 40},
        // Rods at one point: the highest is the one that counts.
        HeightRow{"RodsAtOnePoint", rods(60, {{0, 0, 20}, {0, 0, 40}, {0, 0, 30}}), 30, 0,
                  60 - std::sqrt(60.0 * 60 - std::pow(std::sqrt(40.0 * 80) - 30, 2))},
        HeightRow{"FarFromEverything", rods(60, {{0, 0, 40}}), 200, 0, std::nullopt},
        // A sphere on the ground beside a wire above hr reaches under it from 2hr − h.
        HeightRow{"UnderWireAboveHr", Arrangement{60, {Wire{-150, 0, 150, 0, 80}}}, 0, 0, 40},
        // At 2hr and above the sphere rolls on the ground beneath it.
        HeightRow{"UnderWireAt2hr", Arrangement{60, {Wire{-150, 0, 150, 0, 125}}}, 0, 0,
                  std::nullopt},
        // Two wires holding a sphere: h0 = √(hr² − (D/2)²) + h − hr.
        HeightRow{"BetweenTwoWires",
                  Arrangement{60, {Wire{-150, 0, 150, 0, 30}, Wire{-150, 40, 150, 40, 30}}}, 0,
                  20, std::sqrt(3600.0 - 400) + 30 - 60},
        // A sphere rolling beneath a high wire to a rod under it leans on the rod's tip:
        // above the rod's foot it comes no lower than the tip.
        HeightRow{"RodUnderHighWire",
                  Arrangement{30, {Wire{-100, 0, 100, 0, 70}, Rod{0, 0, 20}}}, 0, 0, 20},
        // No sphere gets into the space the four wires enclose, so above the middle only
        // one coming from above over the wires reaches down: to 50 + √(30² − 25²) − 30.
        HeightRow{"InsideWirePocket", square_of_wires(30, 50, 50, 2), 25, 25,
                  50 + std::sqrt(900.0 - 625) - 30},
        // With one side open the sphere rolls in on the ground.
        HeightRow{"InsideOpenWireSquare", square_of_wires(30, 50, 50, 2, 3), 25, 25,
                  std::nullopt}),
    [](const testing::TestParamInfo<HeightRow> &info) { return info.param.name; });

// ---- The coverage grid

// Along CE between the two rods, at hx, the grid's verdict changes where bx says: cells
// unprotected outside, and certainly protected inside once the margin has grown past what
// the grid leaves open (it grows by about k/hr of the distance inside the edge). A strip
// this narrow has its centres spaced wider than its cells.
TEST(Coverage, TwoRodsGapMatchesBx) {
    const double bx = 6.82;
    const Plan plan{32.21 - 0.1, -15, 32.21 + 0.1, 15, 2, 300};
    const Coverage c = cover(kTwoRods, 15, plan);
    for (int r = 0; r < plan.rows; ++r) {
        const double off = std::fabs(c.Y(r));
        if (off < bx - 0.5 - 2 * c.centreSlack) {
            EXPECT_TRUE(c.CertainlyProtected(0, r)) << c.Y(r);
        }
        if (off > bx + kPrinted) {
            EXPECT_LT(c.Margin(0, r), 0) << c.Y(r);
        }
    }
}

TEST(Coverage, SingleRodCircleIsRx) {
    const double rx = std::sqrt(40.0 * 80) - std::sqrt(15.0 * 105);
    const Plan plan{-30, -30, 30, 30, 120, 120};
    const Coverage c = cover(rods(60, {{0, 0, 40}}), 15, plan);
    for (int r = 0; r < plan.rows; ++r)
        for (int col = 0; col < plan.columns; ++col) {
            const double d = std::hypot(c.X(col), c.Y(r));
            if (d < rx - 2) {
                EXPECT_TRUE(c.CertainlyProtected(col, r)) << d;
            }
            // Inside, the margin is 0 on the circle and changes no faster than the point
            // moves: never more than the way to the circle.
            if (d < rx) {
                EXPECT_LE(c.Margin(col, r), rx - d + 1e-9) << d;
            } else {
                EXPECT_LT(c.Margin(col, r), 0) << d;
            }
        }
}

TEST(Coverage, WirePocketIsProtectedOnlyWhenClosed) {
    const Plan middle{24, 24, 26, 26, 4, 4};
    const Coverage closed = cover(square_of_wires(30, 50, 50, 2), 20, middle);
    const Coverage open = cover(square_of_wires(30, 50, 50, 2, 3), 20, middle);
    for (int r = 0; r < middle.rows; ++r)
        for (int col = 0; col < middle.columns; ++col) {
            EXPECT_TRUE(closed.CertainlyProtected(col, r));
            EXPECT_LT(open.Margin(col, r), 0);
        }
}

TEST(Coverage, WireAt2hrAloneProtectsNothing) {
    const Plan plan{-10, -10, 10, 10, 20, 20};
    const Coverage wire = cover(Arrangement{60, {Wire{-100, 0, 100, 0, 130}}}, 5, plan);
    EXPECT_TRUE(std::all_of(wire.margins.begin(), wire.margins.end(),
                            [](double m) { return m < 0; }));
}

// The plain way: every centre of a fine grid, its lowest height from every conductor, and
// the nearest to each cell's point. Rods of any height and wires no higher than hr, under
// which no sphere passes, so that every admissible centre is reachable.
double slowMargin(const Arrangement &a, double hx, double px, double py, double step) {
    const double hr = a.hr, reach = std::sqrt(hx * (2 * hr - hx)) + 2 * step;
    double nearest = std::numeric_limits<double>::infinity();
    for (double qy = py - reach; qy <= py + reach; qy += step)
        for (double qx = px - reach; qx <= px + reach; qx += step) {
            double z = hr;
            for (const Conductor &c : a.conductors) {
                double d = 0, h = 0;
                if (const auto *rod = std::get_if<Rod>(&c)) {
                    d = std::hypot(qx - rod->x, qy - rod->y);
                    h = rod->h;
                } else {
                    const auto &w = std::get<Wire>(c);
                    const double ux = w.x2 - w.x1, uy = w.y2 - w.y1;
                    const double t = std::clamp(
                        ((qx - w.x1) * ux + (qy - w.y1) * uy) / (ux * ux + uy * uy), 0.0, 1.0);
                    d = std::hypot(qx - w.x1 - t * ux, qy - w.y1 - t * uy);
                    h = w.h;
                }
                if (d < hr)
                    z = std::max(z, h + std::sqrt(hr * hr - d * d));
            }
            nearest = std::min(nearest, std::hypot(qx - px, qy - py, z - hx));
        }
    return nearest - hr;
}

TEST(Coverage, RandomArrangementsAgreeWithThePlainWay) {
    std::mt19937 random(31);
    std::uniform_real_distribution<double> unit(0, 1);
    for (int trial = 0; trial < 8; ++trial) {
        Arrangement a{20 + 40 * unit(random), {}};
        const int count = 1 + trial % 4;
        for (int i = 0; i < count; ++i) {
            if (i == 3 && trial % 2)
                a.conductors.push_back(Wire{40 * unit(random), 40 * unit(random),
                                            40 * unit(random), 40 * unit(random),
                                            a.hr * (0.2 + 0.8 * unit(random))});
            else
                a.conductors.push_back(
                    Rod{40 * unit(random), 40 * unit(random), a.hr * (0.2 + 1.2 * unit(random))});
        }
        const double hx = a.hr * 0.6 * unit(random);
        const Plan plan{0, 0, 40, 40, 200, 200};
        const Coverage c = cover(a, hx, plan);
        double worst = 0;
        for (int sample = 0; sample < 48; ++sample) {
            const int col = static_cast<int>(unit(random) * plan.columns);
            const int r = static_cast<int>(unit(random) * plan.rows);
            const double slow = slowMargin(a, hx, c.X(col), c.Y(r), 0.25);
            const double fast = c.Margin(col, r);
            // Never more protection than the plain way finds.
            EXPECT_LE(fast, slow + 1e-9) << "trial " << trial << " at " << c.X(col) << ", "
                                         << c.Y(r);
            worst = std::max(worst, std::min(slow, c.largestMargin) - fast);
        }
        // Less by at most what the grid gives away on purpose: half a centre cell's
        // diagonal taken off, up to as much again from each conductor's reach shrunk by it,
        // as much for the cell's point against its neighbours'; and the plain way's own
        // step overstates it.
        EXPECT_LE(worst, 2 * c.centreSlack + 2 * c.HalfDiagonal() + 0.25 * std::sqrt(0.5))
            << "trial " << trial;
    }
}

// ---- Properties

Arrangement randomArrangement(std::mt19937 &random, int count) {
    std::uniform_real_distribution<double> unit(0, 1);
    Arrangement a{30 + 30 * unit(random), {}};
    for (int i = 0; i < count; ++i) {
        if (i % 3 == 2)
            a.conductors.push_back(Wire{30 * unit(random), 30 * unit(random), 30 * unit(random),
                                        30 * unit(random), a.hr * 2.2 * unit(random) + 1});
        else
            a.conductors.push_back(
                Rod{30 * unit(random), 30 * unit(random), a.hr * 1.5 * unit(random) + 1});
    }
    return a;
}

TEST(Properties, AddingAConductorNeverShrinksProtection) {
    std::mt19937 random(7);
    const Plan plan{-5, -5, 35, 35, 40, 40};
    for (int trial = 0; trial < 6; ++trial) {
        Arrangement a = randomArrangement(random, 2 + trial);
        const double hx = 0.7 * a.hr * (trial / 6.0);
        const Coverage before = cover(a, hx, plan);
        Arrangement more = a;
        more.conductors.push_back(randomArrangement(random, 3).conductors[trial % 3]);
        const Coverage after = cover(more, hx, plan);
        for (std::size_t k = 0; k < before.margins.size(); ++k)
            ASSERT_GE(after.margins[k], before.margins[k] - 1e-9) << "trial " << trial;
        const auto hb = ProtectedHeight(a, 15, 15), ha = ProtectedHeight(more, 15, 15);
        if (hb) {
            EXPECT_TRUE(ha && *ha >= *hb - 1e-4) << "trial " << trial;
        }
    }
}

Conductor mirrored(const Conductor &c) {
    if (const auto *rod = std::get_if<Rod>(&c))
        return Rod{-rod->x, rod->y, rod->h};
    const auto &w = std::get<Wire>(c);
    return Wire{-w.x1, w.y1, -w.x2, w.y2, w.h};
}

Conductor scaled(const Conductor &c, double k) {
    if (const auto *rod = std::get_if<Rod>(&c))
        return Rod{k * rod->x, k * rod->y, k * rod->h};
    const auto &w = std::get<Wire>(c);
    return Wire{k * w.x1, k * w.y1, k * w.x2, k * w.y2, k * w.h};
}

TEST(Properties, MirroringMirrorsTheCoverage) {
    std::mt19937 random(11);
    for (int trial = 0; trial < 4; ++trial) {
        const Arrangement a = randomArrangement(random, 3 + trial);
        Arrangement m{a.hr, {}};
        for (const Conductor &c : a.conductors)
            m.conductors.push_back(mirrored(c));
        const Plan plan{0, 0, 30, 30, 30, 30}, flipped{-30, 0, 0, 30, 30, 30};
        const double hx = 0.3 * a.hr;
        const Coverage c = cover(a, hx, plan), cm = cover(m, hx, flipped);
        for (int r = 0; r < plan.rows; ++r)
            for (int col = 0; col < plan.columns; ++col)
                ASSERT_NEAR(c.Margin(col, r), cm.Margin(plan.columns - 1 - col, r), 1e-6)
                    << "trial " << trial;
    }
}

TEST(Properties, ScalingEveryLengthScalesTheResults) {
    std::mt19937 random(13);
    for (int trial = 0; trial < 4; ++trial) {
        const Arrangement a = randomArrangement(random, 3 + trial);
        const double k = trial % 2 ? 2.5 : 0.4;
        Arrangement s{k * a.hr, {}};
        for (const Conductor &c : a.conductors)
            s.conductors.push_back(scaled(c, k));
        const double hx = 0.4 * a.hr;
        const Plan plan{0, 0, 30, 30, 24, 24}, big{0, 0, 30 * k, 30 * k, 24, 24};
        const Coverage c = cover(a, hx, plan), cs = cover(s, k * hx, big);
        for (std::size_t i = 0; i < c.margins.size(); ++i)
            ASSERT_NEAR(cs.margins[i], k * c.margins[i], 1e-6 * k * a.hr) << "trial " << trial;
        const auto h = ProtectedHeight(a, 12, 17), hs = ProtectedHeight(s, 12 * k, 17 * k);
        ASSERT_EQ(h.has_value(), hs.has_value());
        if (h) {
            EXPECT_NEAR(*hs, k * *h, 1e-3 * k);
        }
    }
}

// ---- Bad input

// An arrangement no computation takes: the page refuses each of these in its own words
// before any computation, so the computations only answer nothing for them.
struct RefusedRow {
    const char *name;
    Arrangement arrangement;
};

class NotComputable : public testing::TestWithParam<RefusedRow> {};

TEST_P(NotComputable, GivesNothing) {
    const RefusedRow &row = GetParam();
    EXPECT_FALSE(Computable(row.arrangement));
    EXPECT_FALSE(Margin(row.arrangement, 0, 0, 0));
    EXPECT_FALSE(ProtectedHeight(row.arrangement, 0, 0));
    EXPECT_TRUE(NamedValues(row.arrangement, 0).empty());
}

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

Arrangement many(std::size_t count) {
    Arrangement a{60, {}};
    for (std::size_t i = 0; i < count; ++i)
        a.conductors.push_back(Rod{static_cast<double>(i), 0, 10});
    return a;
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, NotComputable,
    testing::Values(
        RefusedRow{"NoConductors", Arrangement{60, {}}},
        RefusedRow{"TooMany", many(501)},
        RefusedRow{"HrZero", rods(0, {{0, 0, 10}})},
        RefusedRow{"HrNaN", rods(kNaN, {{0, 0, 10}})},
        RefusedRow{"HrTooLarge", rods(1000.5, {{0, 0, 10}})},
        RefusedRow{"RodHeightZero", rods(60, {{0, 0, 10}, {5, 0, 10}, {9, 9, 0}})},
        RefusedRow{"RodHeightNegative", rods(60, {{0, 0, -1}})},
        RefusedRow{"RodXInfinite", rods(60, {{kInf, 0, 10}})},
        RefusedRow{"RodYBeyond", rods(60, {{0, -10000.5, 10}})},
        RefusedRow{"RodTooHigh", rods(60, {{0, 0, 10001}})},
        RefusedRow{"WireZeroLength", Arrangement{60, {Rod{0, 0, 10}, Wire{3, 4, 3, 4, 20}}}},
        RefusedRow{"WireHeightNaN", Arrangement{60, {Wire{0, 0, 10, 0, kNaN}}}},
        RefusedRow{"WireEndBeyond", Arrangement{60, {Wire{0, 0, 20000, 0, 10}}}}),
    [](const testing::TestParamInfo<RefusedRow> &info) { return info.param.name; });

TEST(NotComputable, AWireAbove2hrIsComputable) {
    EXPECT_TRUE(Computable(Arrangement{60, {Wire{0, 0, 10, 0, 500}}}));
    EXPECT_TRUE(Computable(many(500)));
}

struct PlanFaultRow {
    const char *name;
    double hx;
    Plan plan;
    std::string message;
};

class PlanFaults : public testing::TestWithParam<PlanFaultRow> {};

TEST_P(PlanFaults, NameTheQuantity) {
    const PlanFaultRow &row = GetParam();
    const auto outcome = CoverageAt(kTwoRods, row.hx, row.plan);
    ASSERT_TRUE(std::holds_alternative<Fault>(outcome));
    EXPECT_EQ(std::get<Fault>(outcome).message, row.message);
    EXPECT_FALSE(std::get<Fault>(outcome).box);
}

const Plan kPlan{0, 0, 10, 10, 10, 10};

INSTANTIATE_TEST_SUITE_P(
    Inputs, PlanFaults,
    testing::Values(
        PlanFaultRow{"HxAtHr", 60, kPlan, "“保护面高度 hx”必须小于滚球半径 hr（60米）！"},
        PlanFaultRow{"HxNegative", -1, kPlan, "“保护面高度 hx”不能小于0！"},
        PlanFaultRow{"HxNaN", kNaN, kPlan, "“保护面高度 hx”不是有效的数值！"},
        PlanFaultRow{"Empty", 5, {0, 0, 0, 10, 10, 10}, "计算范围的长和宽必须大于0！"},
        PlanFaultRow{"Reversed", 5, {10, 0, 0, 10, 10, 10}, "计算范围的长和宽必须大于0！"},
        PlanFaultRow{"CornerNaN", 5, {0, kNaN, 10, 10, 10, 10},
                     "计算范围的角点超出范围：应在 ±10000（米）以内！"},
        PlanFaultRow{"NoCells", 5, {0, 0, 10, 10, 0, 10}, "计算范围的格数应在 1 到 4096 之间！"},
        PlanFaultRow{"TooManyCells", 5, {0, 0, 10, 10, 10, 4097},
                     "计算范围的格数应在 1 到 4096 之间！"},
        // Each side allowed, but not both: refused before anything is allocated.
        PlanFaultRow{"TooManyCellsInAll", 5, {0, 0, 10, 10, 4096, 4096},
                     "计算范围的格数过多：共 16777216 格，最多 2097152 格！"}),
    [](const testing::TestParamInfo<PlanFaultRow> &info) { return info.param.name; });

// The largest inputs still give a picture, with every value a number.
TEST(Coverage, ExtremesStayFinite) {
    const Arrangement wide{1000, {Rod{-10000, -10000, 10000}, Wire{-10000, 10000, 10000, -10000, 1}}};
    const Coverage c = cover(wide, 999.99, {-10000, -10000, 10000, 10000, 64, 64});
    EXPECT_TRUE(std::all_of(c.margins.begin(), c.margins.end(),
                            [](double m) { return std::isfinite(m); }));
    const Coverage tiny = cover(rods(1000, {{0, 0, 0.001}}), 0, {0, 0, 0.01, 0.01, 4096, 1});
    EXPECT_TRUE(std::all_of(tiny.margins.begin(), tiny.margins.end(),
                            [](double m) { return std::isfinite(m); }));
}

} // namespace
