#pragma once

// Whether a whole roof is protected at one height by any rods and wires, and where it is not:
// the page for a roof and its calculation book.
//
// The page's texts go in (ParseInputs): four boxes of numbers and the "接闪器" box, one
// conductor a line ("针 x y h", "线 x1 y1 x2 y2 h"). Either the first text that is not usable
// comes out, as a message naming its box (and for "接闪器" its line), or the inputs.
// Calculate answers for the roof and every other surface exactly: a grid
// (rolling_sphere::CoverageAt) settles the cells it is sure of, and the point margin
// (rolling_sphere::Margin) the cells along the zone's edge, so that the share counts the
// protected area itself and a surface is called protected only when every point of it is.
// TextsOf and CalculationBook write them out; the book gives the clauses' named values beside
// the method's too. The reading is in roof.cpp and roof_surfaces.cpp, the cells in
// roof_coverage.cpp, the texts and the book in roof_report.cpp. Nothing here keeps state.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "calc/book.h"
#include "calc/fault.h"
#include "calc/quantity_input.h"
#include "calc/rolling_sphere.h"
#include "sysutils/sysutils.h"

namespace roof {

// The page's boxes, top to bottom; the first four hold one number each.
enum class Input { SphereRadius, Length, Width, SurfaceHeight, Conductors, Surfaces };
inline constexpr std::size_t kNumberCount = 4;
inline constexpr std::size_t kInputCount = 6;

// What names each box on the page and in messages: "滚球半径 hr", "屋面长 L", "屋面宽 W",
// "保护面高度 hx", "接闪器", "其他保护面".
std::string_view InputLabel(Input input);

// The largest roof side, hr and hx the boxes take, in metres.
inline constexpr double kLargestRoofSide = 1000;

// A conductor and the line of "接闪器" that holds it, counted from 1 as the box shows them
// (blank lines count, so that the number finds the line).
struct ConductorLine {
    rolling_sphere::Conductor conductor;
    int line = 0;
};

// A plan point, in metres.
struct Vertex {
    double x = 0, y = 0;
};

// A surface to protect: a simple polygon (no two edges crossing, some area) at height h, its
// vertices in the order given, and the line of "其他保护面" that holds it, counted as for
// "接闪器"; line 0 is the roof itself, the rectangle L × W at hx.
struct SurfaceLine {
    double h = 0;
    std::vector<Vertex> outline;
    int line = 0;
};

// The most "其他保护面" takes: surfaces, vertices in all, and different heights.
inline constexpr std::size_t kMostSurfaces = 100;
inline constexpr std::size_t kMostSurfaceVertices = 1000;
inline constexpr std::size_t kMostSurfaceHeights = 20;

struct Inputs {
    double hr = 0, L = 0, W = 0, hx = 0;
    std::vector<ConductorLine> conductors;
    std::vector<SurfaceLine> surfaces; // "其他保护面", in its order; the roof is not among them

    rolling_sphere::Arrangement Arrangement() const;
};

// A box's text the calculation cannot take (calc/fault.h), its box an Input; for "接闪器"
// and "其他保护面" it gives the line too.
using InputError = calc::Fault;

// The lines of "接闪器" read: blank lines are passed over; numbers are separated by blanks,
// tabs, commas or full-width commas, and "." or "．" is the decimal point whatever the
// user's settings, since a comma separates. The first faulty line's message names its number
// and quotes it (textOffset into the message, text the line as typed): a line neither "针"
// nor "线", too few or too many numbers, one that is not a number, a coordinate beyond
// rolling_sphere::kLargestCoordinate, a height of 0 or less or beyond it, a wire of no
// length. Then no conductor at all, or more than rolling_sphere::kMostConductors.
std::variant<std::vector<ConductorLine>, InputError> ParseConductors(std::string_view text);

// The lines of "其他保护面" read, one surface a line: "面 h x1 y1 x2 y2" the rectangle with
// those opposite corners, "面 h x1 y1 x2 y2 x3 y3 …" the polygon through three or more
// vertices, at height h. Separators, decimal points, blank lines and line numbers as in
// "接闪器"; an empty box is no fault. The first faulty line's message names its number and
// quotes it: a line that is not "面", fewer than five numbers or an odd number of
// coordinates, a polygon whose edges cross or that has no area, a height below 0 or not
// below hr, a coordinate beyond ±rolling_sphere::kLargestCoordinate; then more than
// kMostSurfaces surfaces, kMostSurfaceVertices vertices in all or kMostSurfaceHeights
// different heights (the roof's hx counted among them).
std::variant<std::vector<SurfaceLine>, InputError> ParseSurfaces(std::string_view text, double hr,
                                                                  double hx);

// The boxes top to bottom: hr, L and W above 0, hx 0 or more, each at most kLargestRoofSide
// (hr at most rolling_sphere::kLargestRadius), hx below hr; then "接闪器", then "其他保护面".
std::variant<Inputs, InputError>
ParseInputs(const std::array<std::string_view, kInputCount> &texts,
            const TFormatSettings &settings = TFormatSettings{});

// Each surface's grid: kRoofCells on the longer side of its bounding box, as many on the
// other as keep cells square.
inline constexpr int kRoofCells = 800;

// What a surface's cell holds, as the plan colours it.
enum class CellState : std::uint8_t {
    Outside,     // no part of the surface
    Protected,   // every surface point of the cell protected
    Unprotected, // at least one surface point of the cell unprotected
};

// One surface answered for.
struct SurfaceResult {
    SurfaceLine surface;       // the roof is line 0, its rectangle from (0, 0) to (L, W)
    rolling_sphere::Plan grid; // over the surface's bounding box
    std::vector<CellState> cells; // row by row from the grid's y0 upwards, as in Coverage
    double area = 0;          // m², of the polygon
    double protectedArea = 0; // m², the protected points' area, exact to a small part of a
                              // cell along the zone's edge
    bool allProtected = false; // certain: no surface point unprotected

    CellState Cell(int column, int row) const {
        return cells[static_cast<std::size_t>(row) * static_cast<std::size_t>(grid.columns) +
                     static_cast<std::size_t>(column)];
    }
    double CellWidth() const { return (grid.x1 - grid.x0) / grid.columns; }
    double CellHeight() const { return (grid.y1 - grid.y0) / grid.rows; }
};

// The plan's view of an arrangement: every surface and conductor, with room around them
// for the zone beyond the roof (as far as the farthest conductor reaches at hx, but never so
// far that the roof becomes a speck).
struct Extent {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};
Extent PlanExtent(const Inputs &inputs);

struct Result {
    Inputs inputs;
    // The protection at hx over PlanExtent, kRoofCells along its longer side: the zone the
    // plan shades beyond the surfaces (a cell's margin ≥ 0 is within it; a grid's lower
    // bound, which is all a shade needs).
    rolling_sphere::Coverage zone;
    std::vector<SurfaceResult> surfaces; // the roof first, then "其他保护面" in its order
    double area = 0, protectedArea = 0;  // m², all surfaces together
    double unprotectedArea = 0;          // area less protectedArea
    bool allProtected = false;           // every surface wholly protected, for certain

    bool AllProtected() const { return allProtected; }
    // The protected share in tenths of a percent, rounded down; never 1000 where a point is
    // unprotected, however small its part.
    std::size_t ProtectedPermille() const;
};

// The share in tenths of a percent of protectedArea in area, rounded down, at most 999
// unless all is protected.
std::size_t Permille(double protectedArea, double area, bool allProtected);

// The roof answered for, inputs as ParseInputs gives them (so that each conductor is one the
// computation takes); or the computation's fault where it refuses the arrangement (wires
// stacked too deep to hold in memory). The clauses' named values are left to the book: their
// roots take longer than the whole grid.
std::variant<Result, calc::Fault> Calculate(const Inputs &inputs);

// The highest height to which every point of the surface's outline, raised or lowered, is
// protected, to 1 mm: none where a point of it is unprotected even on the ground, hr where
// all of it is protected up to hr. Each height is answered for certain on a grid of
// kCoarseCells along its longer side; protection only grows downwards, whatever a sphere
// reaches it reaches from above, so halving finds it.
inline constexpr int kCoarseCells = 64;
std::optional<double> HighestWhollyProtected(const rolling_sphere::Arrangement &arrangement,
                                             const SurfaceLine &surface);

// What the result boxes show: "87.5%", "12.34" (m²), and the verdict, "屋面全部受保护。" or
// "屋面有未受保护的部位（图中红色）。".
struct ResultTexts {
    std::string share, unprotectedArea, verdict;
};
ResultTexts TextsOf(const Result &result, const TFormatSettings &settings = TFormatSettings{});

// The book, with each clause's values beside the method's (rolling_sphere::NamedValues),
// the plan after its results.
book::Book BookOf(const Result &result, const TFormatSettings &settings = TFormatSettings{});
// The book as plain text, as the clipboard takes it (book::PlainText).
std::string CalculationBook(const Result &result,
                            const TFormatSettings &settings = TFormatSettings{});

// The line that a click on the plan at (x, y) adds: "针 x y h", x and y to 0.1 m, h as it
// would be typed ("15", "12.5"), "." the decimal point as the box takes it.
std::string RodLine(double x, double y, double h);

// The height of a rod added by a click: the last rod's among the conductors, or hx + 5.
double NewRodHeight(const Inputs &inputs);

} // namespace roof
