#pragma once

// The rolling-sphere method for any arrangement of rods and wires, computed exactly rather
// than by the closed forms of GB 50057-2010, Appendix D, which cover only one rod (D.0.1),
// two rods (D.0.2, D.0.3), four equal rods in a rectangle (D.0.4) and one or two wires
// (D.0.5, D.0.6). Real roofs carry more, and there the method itself is the only answer.
//
// The method: a sphere of radius hr comes down from above and rolls over the ground and the
// conductors. A centre is admissible where the sphere stands clear of the ground and of every
// conductor and can get there from far away without passing through one. A point is
// protected when no admissible centre is closer to it than hr.
//
// Computable says whether an arrangement is one the computations take: a page reads its
// boxes so that it is, and says in its own words which line breaks it. CoverageAt answers for a
// whole plan rectangle at one height, on a grid, in time linear in its cells (for the drawing and
// the roof's verdict); ProtectedHeight answers for one plan point at every height (for elevations);
// NamedValues gives the quantities the clauses name, each beside the value the method gives for the
// same conductors, so that a book can say where a clause overstates the protection. No result
// depends on an earlier call; CoverageAt keeps its largest working buffers for the next call on its
// thread.
//
// The grid and the point computations are in rolling_sphere.cpp, the named values in
// rolling_sphere_named.cpp, the geometry they share in rolling_sphere_geometry.h.

#include <cstddef>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "calc/fault.h"

namespace rolling_sphere {

// A vertical rod from the ground to its tip at (x, y, h), in metres.
struct Rod {
    double x = 0, y = 0, h = 0;
};

// A horizontal wire at height h from (x1, y1) to (x2, y2), in metres; h is its lowest point,
// sag included.
struct Wire {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, h = 0;
};

// Rods and wires in the order the user gave them: messages and named values count them in
// this order, from 1, so that a page can point at the line that holds one.
using Conductor = std::variant<Rod, Wire>;

struct Arrangement {
    double hr = 0; // the rolling sphere's radius
    std::vector<Conductor> conductors;
};

// Limits: beyond them a grid or a root would lose its digits or its time.
inline constexpr double kLargestCoordinate = 10000; // |x|, |y| and h, in metres
inline constexpr double kLargestRadius = 1000;      // hr, in metres
inline constexpr std::size_t kMostConductors = 500;
inline constexpr int kMostCells = 4096; // a plan's columns or rows
// A plan's cells in all: with the centres measured around them, a few dozen bytes each,
// which a browser's memory must hold too.
inline constexpr std::size_t kMostCellsInAll = std::size_t{1} << 21;

// What cannot be computed (calc/fault.h): a quantity of the plan, or the arrangement as a
// whole. It names no box: the computation knows none.
using Fault = calc::Fault;

// Whether every computation here takes the arrangement: hr a number above 0 and at most
// kLargestRadius, 1 to kMostConductors conductors, each coordinate and height a number within
// kLargestCoordinate, each height above 0, each wire of some length. It is the precondition
// of CoverageAt and CoverageAbove; Margin, ProtectedHeight and NamedValues answer nothing
// where it fails. A wire at h ≥ 2hr is computable: it protects nothing on its own, but it
// still keeps spheres out of its own tube, so it stays in the computation.
bool Computable(const Arrangement &arrangement);

// A plan rectangle from (x0, y0) to (x1, y1) cut into columns × rows equal cells. Each
// cell is answered for at its centre.
struct Plan {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int columns = 0, rows = 0;
};

// The protection at one height over a plan, cell by cell.
struct Coverage {
    Plan plan;
    double hx = 0;
    double cellWidth = 0, cellHeight = 0;
    // Row by row from y0 upwards, each row from x0 rightwards: columns × rows values. The
    // distance from the cell's centre to the nearest admissible centre, less hr: positive
    // where protected. The grid of centres it is measured on errs by up to half its own
    // cell's diagonal, centreSlack; that is already taken off here, so each value is at
    // most the true margin, and below it by no more than a few centreSlack. The centres are
    // spaced no finer than the cells and about as many, so that the work grows with the
    // cells alone: where the plan is small beside the reach around it, centreSlack is more
    // than the cells' HalfDiagonal. Values are no larger than largestMargin: centres farther
    // off are not looked at, since they cannot decide whether any cell is protected.
    std::vector<double> margins;
    double largestMargin = 0;
    double centreSlack = 0;

    double Margin(int column, int row) const {
        return margins[static_cast<std::size_t>(row) * static_cast<std::size_t>(plan.columns) +
                       static_cast<std::size_t>(column)];
    }
    // The plan point a cell is answered for.
    double X(int column) const { return plan.x0 + (column + 0.5) * cellWidth; }
    double Y(int row) const { return plan.y0 + (row + 0.5) * cellHeight; }
    double HalfDiagonal() const;
    // Every point of the cell, not only its centre, is protected: a margin changes by no
    // more than the distance moved, so the margin less half the diagonal must stay ≥ 0.
    bool CertainlyProtected(int column, int row) const {
        return Margin(column, row) - HalfDiagonal() >= 0;
    }
};

// The plan's fault, or none, for a Computable arrangement: corners not numbers or beyond
// kLargestCoordinate, x1 ≤ x0 or y1 ≤ y0, columns or rows outside 1 … kMostCells or more than
// kMostCellsInAll cells, hx not a number, below 0, or not below hr (at hr and above, the grid's way
// of measuring does not hold; ProtectedHeight does).
std::optional<Fault> CheckCoverage(const Arrangement &arrangement, double hx, const Plan &plan);

// The coverage at height hx over plan, for a Computable arrangement; or the first fault of
// CheckCoverage, or a fault where wires above hr are stacked so deep over one another that the
// columns' intervals would not fit in memory.
std::variant<Coverage, Fault> CoverageAt(const Arrangement &arrangement, double hx,
                                         const Plan &plan);

// The margin of the point (x, y) at height hx: its distance to the nearest admissible
// centre, less hr; a point is protected where this is at least kProtectedMargin. Computed on
// the geometry itself, not on a grid: the nearest centre lies on a face, an edge or a corner
// of the admissible region's boundary (the plane z = hr, spheres about rod tips and wire
// ends, tubes about wires, the shafts of rods above hr), and each is searched in closed form
// or along its one-dimensional edge. Exact to about 1e-6 m for rods and for wires no higher
// than hr. Where a wire above hr lets spheres under it, which spaces they reach is the
// grid's fill's answer, so that the margin there is exact up to the fill's resolution and
// never above the truth. None for an arrangement that is not Computable, an hx that is not a
// number, below 0 or not below hr, or a point beyond kLargestCoordinate.
std::optional<double> Margin(const Arrangement &arrangement, double x, double y, double hx);

// A point is protected when every admissible centre is farther than hr from it by this much.
inline constexpr double kProtectedMargin = 0.001;

// CoverageAt's bound from above: each margin at least the true one (the distance to a
// centre that is admissible and reached from the sky, measured on a grid of them), so that a
// cell whose margin plus half its diagonal is below kProtectedMargin is unprotected
// throughout. largestMargin and centreSlack say nothing here.
std::variant<Coverage, Fault> CoverageAbove(const Arrangement &arrangement, double hx,
                                            const Plan &plan);

// The height below which every point above (x, y) is protected, in metres, or none where a
// sphere touches the ground there. Above it there may be more protected heights (just
// under a wire, say); this is the one that reaches up from the ground. Exact to about a
// micrometre below hr, where no wire above hr is near (found on the exact margin), and to
// about a millimetre elsewhere; none also for an arrangement that is not Computable or a point
// beyond its limits.
std::optional<double> ProtectedHeight(const Arrangement &arrangement, double x, double y);

// The quantities GB 50057-2010, Appendix D names.
enum class Quantity {
    rx, // a rod's protected radius at hx (D.0.1)
    bx, // a wire's, or a pair of rods', half-width at hx beside the wire or on CE (D.0.5,
        // D.0.2, D.0.3)
    b0, // a pair of rods' half-width on the ground on CE (D.0.2, D.0.3)
    h0, // the lowest height protected between conductors: a pair of rods on CE, four rods
        // at the rectangle's centre (D.0.4), beneath a wire higher than hr (D.0.5), between
        // two parallel wires at one height (D.0.6)
};

// One named quantity: the clause's closed form and the method's value for the same
// conductors on their own, each in metres, or none where it does not apply (a rod below
// hx has no rx; a wire at h ≥ 2hr protects nothing on its own). The method's value is
// found by root finding on the geometry itself, not on a grid.
struct NamedValue {
    Quantity quantity = Quantity::rx;
    std::string clause;                  // "D.0.1" …
    std::vector<std::size_t> conductors; // 0-based, as in Arrangement
    std::optional<double> closedForm, exact;
    // The clause's value is above the method's by more than can be seen in two decimals:
    // the clause claims protection the method does not give.
    bool overstates = false;
};

// Every rod's rx and every wire's bx at hx (and h0 beneath a wire higher than hr); for each
// pair of rods that protect jointly (two_rod::Case::Joint) b0, h0 and bx; for each rectangle
// of four rods of equal height whose diagonal is shorter than 2r0, h0 at its centre; for
// each pair of parallel wires at one height side by side within 2r0, with no wire between
// them, h0 midway between them. In that order, each in the order of the conductors. Empty
// for an arrangement that is not Computable, or an hx that is not a number, below 0 or not
// below hr.
std::vector<NamedValue> NamedValues(const Arrangement &arrangement, double hx);

} // namespace rolling_sphere
