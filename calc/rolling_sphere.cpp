#include "calc/rolling_sphere.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <span>
#include <utility>

#include "calc/rolling_sphere_geometry.h"
#include "calc/rolling_sphere_margin.h"
#include "calc/rolling_sphere_search.h"
#include "sysutils/sysutils.h"

namespace rolling_sphere {

namespace {

using geometry::Band;
using geometry::kInfinity;

std::string Number(double value) {
    return FloatToStr(value);
}

// Every coordinate and height a number within kLargestCoordinate, every height above 0,
// every wire of some length.
bool ConductorComputable(const Conductor &conductor) {
    const auto within = [](double value) {
        return std::isfinite(value) && std::fabs(value) <= kLargestCoordinate;
    };
    if (const auto *rod = std::get_if<Rod>(&conductor))
        return within(rod->x) && within(rod->y) && within(rod->h) && rod->h > 0;
    const auto &wire = std::get<Wire>(conductor);
    return within(wire.x1) && within(wire.y1) && within(wire.x2) && within(wire.y2) &&
           within(wire.h) && wire.h > 0 && (wire.x1 != wire.x2 || wire.y1 != wire.y2);
}

std::optional<Fault> HeightFault(double hr, double hx) {
    const std::string name = "“保护面高度 hx”";
    if (!std::isfinite(hx))
        return calc::FaultOf(name + "不是有效的数值！");
    if (hx < 0)
        return calc::FaultOf(name + "不能小于0！");
    if (hx >= hr)
        return calc::FaultOf(name + "必须小于滚球半径 hr（" + Number(hr) + "米）！");
    return std::nullopt;
}

// ---- The grid of sphere centres

// Admissible centres sampled on a grid of plan points, each column the heights a centre
// may take there: the unbounded interval from top up, and any below it (under a wire) that
// a sphere can reach from outside. Each sample is the column that some point of its grid
// cell allows (the conductors' reach shrunk by half the cell's diagonal), so the grid never
// closes a way that is open, and the lowest centre anywhere in a cell is never below the
// cell's sample.
struct CentreField {
    double ox = 0, oy = 0; // plan position of node (0, 0)
    double sx = 0, sy = 0; // spacing
    int nx = 0, ny = 0;
    std::vector<double> top;          // per node, row by row
    std::vector<std::uint32_t> first; // per node, where its lower intervals start in lower;
                                      // empty when there are none anywhere
    std::vector<Band> lower;
    std::vector<char> reached; // per lower interval

    std::size_t Node(int i, int j) const {
        return static_cast<std::size_t>(j) * static_cast<std::size_t>(nx) +
               static_cast<std::size_t>(i);
    }
    // Columns measured at their node alone, not for all of its cell: for a bound from above.
    bool atNodes = false;
    double Slack() const { return atNodes ? 0 : 0.5 * std::hypot(sx, sy); }

    // The lowest centre a sphere can reach above node n.
    double Lowest(std::size_t n) const {
        if (!first.empty())
            for (std::uint32_t k = first[n]; k < first[n + 1]; ++k)
                if (reached[k])
                    return lower[k].lo;
        return top[n];
    }

    // Whether a sphere can reach heights [lo, hi] at node n, that is whether they overlap
    // an interval of n the flood reached.
    bool Reaches(std::size_t n, double lo, double hi) const {
        if (hi >= top[n])
            return true;
        if (!first.empty())
            for (std::uint32_t k = first[n]; k < first[n + 1]; ++k)
                if (reached[k] && lo <= lower[k].hi && lower[k].lo <= hi)
                    return true;
        return false;
    }
};

// The nodes of one row, [first, last], whose plan distance to x can be below reach.
bool RowSpan(double centre, double halfWidth, double ox, double sx, int nx, int &from, int &to) {
    const double a = std::ceil((centre - halfWidth - ox) / sx);
    const double b = std::floor((centre + halfWidth - ox) / sx);
    if (!(a <= b) || b < 0 || a > nx - 1)
        return false;
    from = static_cast<int>(std::max(a, 0.0));
    to = static_cast<int>(std::min(b, static_cast<double>(nx - 1)));
    return true;
}

// queue is scratch.
void Flood(CentreField &field, std::vector<std::uint32_t> &queue) {
    if (field.lower.empty())
        return;
    field.reached.assign(field.lower.size(), 0);
    queue.clear();
    const auto neighbours = [&](int i, int j, auto &&visit) {
        const std::array<std::pair<int, int>, 4> steps{{{-1, 0}, {1, 0}, {0, -1}, {0, 1}}};
        for (const auto &[di, dj] : steps) {
            const int a = i + di, b = j + dj;
            if (a >= 0 && a < field.nx && b >= 0 && b < field.ny)
                visit(field.Node(a, b));
        }
    };
    // From far away: every interval at the edge of the grid (what lies beyond is not
    // looked at, so it counts as open), and every one that meets a neighbour's unbounded
    // interval, which the sky reaches.
    for (int j = 0; j < field.ny; ++j)
        for (int i = 0; i < field.nx; ++i) {
            const std::size_t n = field.Node(i, j);
            const bool edge = i == 0 || j == 0 || i == field.nx - 1 || j == field.ny - 1;
            for (std::uint32_t k = field.first[n]; k < field.first[n + 1]; ++k) {
                bool open = edge;
                if (!open)
                    neighbours(i, j, [&](std::size_t m) {
                        open = open || field.lower[k].hi >= field.top[m];
                    });
                if (open) {
                    field.reached[k] = 1;
                    queue.push_back(k);
                }
            }
        }
    // Each interval knows its node only through first: find it by bisection.
    while (!queue.empty()) {
        const std::uint32_t k = queue.back();
        queue.pop_back();
        const auto at = std::upper_bound(field.first.begin(), field.first.end(), k);
        const auto n = static_cast<std::size_t>(at - field.first.begin() - 1);
        const int i = static_cast<int>(n % static_cast<std::size_t>(field.nx));
        const int j = static_cast<int>(n / static_cast<std::size_t>(field.nx));
        const Band band = field.lower[k];
        neighbours(i, j, [&](std::size_t m) {
            for (std::uint32_t l = field.first[m]; l < field.first[m + 1]; ++l)
                if (!field.reached[l] && band.lo <= field.lower[l].hi &&
                    field.lower[l].lo <= band.hi) {
                    field.reached[l] = 1;
                    queue.push_back(l);
                }
        });
    }
}

// A conductor that only ever raises the lowest admissible centre: a rod, or a wire no higher
// than hr, whose tube reaches down to the ground's reach or below it, so that no sphere
// passes under it. Either is a segment in plan (a rod's of length 0) and a height.
struct Raiser {
    double x = 0, y = 0;   // one end
    double dx = 0, dy = 0; // to the other end
    double inverse = 0;    // 1 / (dx² + dy²), 0 for a rod
    double h = 0;

    double Distance(double px, double py) const {
        px -= x, py -= y;
        const double t = std::min(std::max((px * dx + py * dy) * inverse, 0.0), 1.0);
        const double ex = px - t * dx, ey = py - t * dy;
        return std::sqrt(ex * ex + ey * ey);
    }
};

// The centres are computed in tiles of this many nodes a side. Over one tile most
// conductors are beaten everywhere by a nearer or higher one, which bounds computed at the
// tile's centre show at once; only the rest are computed node by node.
constexpr int kTile = 16;

// The floor of every node: hr, raised by every rod and low wire within reach.
void RaiseFloors(CentreField &field, std::span<const Raiser> raisers, double hr) {
    const double slack = field.Slack();
    // The lowest centre a conductor allows at plan distance d, with the grid's slack taken
    // off its reach; below hr where it does not reach, which never raises a floor.
    const auto height = [&](const Raiser &r, double d) {
        const double far = d + slack;
        return far < hr ? r.h + std::sqrt((hr - far) * (hr + far)) : -kInfinity;
    };
    std::vector<const Raiser *> kept;
    std::vector<double> xs(kTile);
    for (int j0 = 0; j0 < field.ny; j0 += kTile)
        for (int i0 = 0; i0 < field.nx; i0 += kTile) {
            const int w = std::min(kTile, field.nx - i0), hgt = std::min(kTile, field.ny - j0);
            const double cx = field.ox + (i0 + 0.5 * (w - 1)) * field.sx;
            const double cy = field.oy + (j0 + 0.5 * (hgt - 1)) * field.sy;
            const double half = 0.5 * std::hypot((w - 1) * field.sx, (hgt - 1) * field.sy);
            // Over the tile each conductor allows at least its height at the far corner and
            // at most that at the near one; one whose most is below another's least, or below
            // hr, decides no node here.
            double least = hr;
            kept.clear();
            for (const Raiser &r : raisers) {
                const double d = r.Distance(cx, cy);
                if (height(r, std::max(0.0, d - half)) <= hr)
                    continue;
                least = std::max(least, height(r, d + half));
                kept.push_back(&r);
            }
            // Strictly below: the conductor that gave least is kept, whatever the rounding.
            std::erase_if(kept, [&](const Raiser *r) {
                return height(*r, std::max(0.0, r->Distance(cx, cy) - half)) < least;
            });
            for (int i = 0; i < w; ++i)
                xs[static_cast<std::size_t>(i)] = field.ox + (i0 + i) * field.sx;
            for (const Raiser *r : kept)
                for (int j = j0; j < j0 + hgt; ++j) {
                    double *row = field.top.data() + field.Node(i0, j);
                    const double py = field.oy + j * field.sy - r->y;
                    const double dx = r->dx, dy = r->dy, inverse = r->inverse, h = r->h;
                    // Written so that it vectorises: no branch, no call.
                    for (int i = 0; i < w; ++i) {
                        const double px = xs[static_cast<std::size_t>(i)] - r->x;
                        const double t = std::min(std::max((px * dx + py * dy) * inverse, 0.0), 1.0);
                        const double ex = px - t * dx, ey = py - t * dy;
                        const double far = std::sqrt(ex * ex + ey * ey) + slack;
                        const double room = (hr - far) * (hr + far);
                        const double z = h + std::sqrt(std::max(room, 0.0));
                        row[i] = room > 0 && z > row[i] ? z : row[i];
                    }
                }
        }
}

// The lower intervals all nodes together may hold. Wires above hr stacked one over another
// split each column many times; beyond this the grid is refused rather than let grow.
constexpr std::size_t kMostLowerIntervals = std::size_t{1} << 20;

// The admissible centres on a grid of ny rows of nx nodes from (ox, oy), spaced sx and sy,
// into field, whatever it held before (only its vectors' capacity is used again); false
// where wires above hr split the columns into more intervals than the grid may hold.
// queue is scratch.
bool BuildField(const Arrangement &arrangement, double ox, double oy, double sx, double sy,
                int nx, int ny, CentreField &field, std::vector<std::uint32_t> &queue) {
    field.ox = ox, field.oy = oy, field.sx = sx, field.sy = sy, field.nx = nx, field.ny = ny;
    const double hr = arrangement.hr, slack = field.Slack();
    field.top.assign(static_cast<std::size_t>(nx) * static_cast<std::size_t>(ny), hr);
    field.first.clear();
    field.lower.clear();
    field.reached.clear();

    std::vector<Raiser> raisers;
    std::vector<Wire> high; // wires above hr: a sphere may pass beneath
    for (const Conductor &c : arrangement.conductors) {
        if (const auto *rod = std::get_if<Rod>(&c)) {
            raisers.push_back({rod->x, rod->y, 0, 0, 0, rod->h});
        } else if (const auto &wire = std::get<Wire>(c); wire.h > hr) {
            high.push_back(wire);
        } else {
            const double dx = wire.x2 - wire.x1, dy = wire.y2 - wire.y1;
            raisers.push_back({wire.x1, wire.y1, dx, dy, 1 / (dx * dx + dy * dy), wire.h});
        }
    }
    RaiseFloors(field, raisers, hr);
    if (high.empty())
        return true;

    // A high wire's tube forbids a band of heights. Where the band reaches down to the
    // column's floor it only raises the floor; where it starts above, a sphere may stand
    // beneath it, and the column splits. Raising first and splitting after, in order of
    // height, gives the intervals a sort of all bands would.
    field.first.assign(field.top.size() + 1, 0);
    const double reach = hr - slack; // a conductor reaches the centres within this in plan
    std::vector<std::pair<int, Band>> split; // one row's splitting bands, by node
    for (int j = 0; j < ny; ++j) {
        const double y = oy + j * sy;
        double *row = field.top.data() + field.Node(0, j);
        split.clear();
        for (const Wire &wire : high) {
            const double low = std::min(wire.y1, wire.y2), top = std::max(wire.y1, wire.y2);
            if (y <= low - reach || y >= top + reach)
                continue;
            const double left = std::min(wire.x1, wire.x2), right = std::max(wire.x1, wire.x2);
            int from = 0, to = 0;
            if (!RowSpan(0.5 * (left + right), 0.5 * (right - left) + reach, ox, sx, nx, from,
                         to))
                continue;
            for (int i = from; i <= to; ++i) {
                double out = 0;
                if (!geometry::Reach(hr, geometry::PlanDistance(wire, ox + i * sx, y), slack, out))
                    continue;
                const Band band{wire.h - out, wire.h + out};
                if (band.lo <= row[i])
                    row[i] = std::max(row[i], band.hi);
                else
                    split.push_back({i, band});
            }
        }
        std::sort(split.begin(), split.end(), [](const auto &a, const auto &b) {
            return a.first != b.first ? a.first < b.first : a.second.lo < b.second.lo;
        });
        std::size_t k = 0;
        for (int i = 0; i < nx; ++i) {
            const std::size_t n = field.Node(i, j);
            field.first[n] = static_cast<std::uint32_t>(field.lower.size());
            double at = row[i];
            for (; k < split.size() && split[k].first == i; ++k) {
                const Band band = split[k].second;
                if (band.hi <= at)
                    continue;
                if (band.lo > at) {
                    if (field.lower.size() == kMostLowerIntervals)
                        return false;
                    field.lower.push_back({at, band.lo});
                }
                at = band.hi;
            }
            row[i] = at;
        }
    }
    field.first.back() = static_cast<std::uint32_t>(field.lower.size());
    Flood(field, queue);
    return true;
}

// ---- The distance transform

// The lower envelope of the parabolas (x − k·spacing)² + f[k·stride], k < n, read at the
// sorted positions at[m] (Felzenszwalb and Huttenlocher, "Distance Transforms of Sampled
// Functions"): out[m·outStride]. v and z are scratch.
void LowerEnvelope(const double *f, std::size_t stride, int n, double spacing,
                   std::span<const double> at, double *out, std::size_t outStride,
                   std::vector<int> &v, std::vector<double> &z) {
    v.resize(static_cast<std::size_t>(n));
    z.resize(static_cast<std::size_t>(n) + 1);
    const auto value = [&](int k) { return f[static_cast<std::size_t>(k) * stride]; };
    const auto lifted = [&](int k) {
        const double p = k * spacing;
        return value(k) + p * p;
    };
    // A column without any centre (+∞) is nobody's nearest: it takes no part. The first
    // parabola's region starts at −∞, so the search for where q's parabola takes over
    // stops at the first at the latest; the bound on top holds where arithmetic on huge
    // values would make s no number.
    int top = -1;
    for (int q = 0; q < n; ++q) {
        if (!(value(q) < kInfinity))
            continue;
        const double lq = lifted(q);
        double s = -kInfinity;
        while (top >= 0) {
            const int r = v[static_cast<std::size_t>(top)];
            s = (lq - lifted(r)) / (2 * spacing * (q - r));
            if (s > z[static_cast<std::size_t>(top)])
                break;
            --top;
        }
        ++top;
        v[static_cast<std::size_t>(top)] = q;
        z[static_cast<std::size_t>(top)] = top == 0 ? -kInfinity : s;
        z[static_cast<std::size_t>(top) + 1] = kInfinity;
    }
    if (top < 0) {
        for (std::size_t m = 0; m < at.size(); ++m)
            out[m * outStride] = kInfinity;
        return;
    }
    int k = 0;
    for (std::size_t m = 0; m < at.size(); ++m) {
        while (z[static_cast<std::size_t>(k) + 1] < at[m])
            ++k;
        const int r = v[static_cast<std::size_t>(k)];
        const double d = at[m] - r * spacing;
        out[m * outStride] = d * d + value(r);
    }
}

// The grid of centres is spaced on its own, not cell by cell: around a small roof it
// reaches out a long way, and centres there as fine as the cells would outnumber them
// several times. It holds about as many nodes as the plan has cells (at least
// kFewestCentres, so that small plans are measured finely), squares where it can, never
// finer than the cells. What a coarser grid costs is margin: each is taken down by half its
// node's diagonal, never raised.
constexpr double kCentresPerCell = 1.0;
constexpr double kFewestCentres = 65536;

struct Axis {
    double origin = 0, spacing = 0;
    int nodes = 0;
    double reachOut = 0; // from the outermost cell point to the edge of the last node's cell
};

// Nodes spaced spacing apart on one axis, centred on the plan's [low, high] (so that a
// mirrored plan gets mirrored nodes) and covering ext beyond each side.
Axis NodesFor(double low, double high, int cells, double ext, double spacing) {
    Axis axis;
    axis.spacing = spacing;
    axis.nodes = static_cast<int>(std::ceil((high - low + 2 * ext) / spacing)) + 1;
    axis.origin = 0.5 * (low + high) - 0.5 * (axis.nodes - 1) * spacing;
    const double cell = (high - low) / cells;
    const double first = low + 0.5 * cell, last = high - 0.5 * cell;
    axis.reachOut = std::min(first - (axis.origin - 0.5 * axis.spacing),
                             axis.origin + (axis.nodes - 0.5) * axis.spacing - last);
    return axis;
}

// The spacings of the centres for a plan of the given cells, reaching ext beyond it.
std::pair<double, double> CentreSpacing(const Plan &plan, double cellWidth, double cellHeight,
                                        double ext) {
    const double cells = static_cast<double>(plan.columns) * plan.rows;
    const double budget = std::max(kCentresPerCell * cells, kFewestCentres);
    const double width = plan.x1 - plan.x0 + 2 * ext, height = plan.y1 - plan.y0 + 2 * ext;
    // Below a micrometre nothing is measured any better, and a spacing of 0 measures nothing.
    constexpr double kFinest = 1e-6;
    const double square = std::max(std::sqrt(width * height / budget), kFinest);
    double sx = std::max(cellWidth, square), sy = std::max(cellHeight, square);
    // An axis held at its cells' width leaves the other more nodes.
    if (sx > square)
        sy = std::max({cellHeight, width * height / (budget * sx), kFinest});
    else if (sy > square)
        sx = std::max({cellWidth, width * height / (budget * sy), kFinest});
    // Rounding each axis up to whole nodes adds a few; whatever the shapes, no more than
    // twice the budget.
    while ((std::ceil(width / sx) + 1) * (std::ceil(height / sy) + 1) > 2 * budget)
        sx *= 1.25, sy *= 1.25;
    return {sx, sy};
}

// CoverageAt's large buffers, kept from one call to the next on each thread. A plan needs
// several megabytes of them; freed, the C library hands such blocks back to the system, and
// the next call then takes a page fault on every fresh page, which costs more than the work
// done on it. Only capacity carries over, never values: each call sizes and fills all it
// reads, so no result depends on the calls before it.
struct Scratch {
    CentreField field;
    std::vector<std::uint32_t> queue;
    // The table between the distance transform's two passes, or the one row it copies
    // aside; v and z are its own scratch.
    std::vector<double> between;
    std::vector<int> v;
    std::vector<double> z;

    std::size_t Bytes() const {
        const auto bytes = [](const auto &vector) {
            return vector.capacity() * sizeof(vector[0]);
        };
        return bytes(field.top) + bytes(field.first) + bytes(field.lower) +
               bytes(field.reached) + bytes(queue) + bytes(between) + bytes(v) + bytes(z);
    }
};

// Beyond this the buffers are let go after the call: one huge plan should not hold its
// memory for the rest of the program's life.
constexpr std::size_t kMostScratchKept = std::size_t{64} << 20;

// The thread's scratch for one call, trimmed as the call ends, however it ends.
class ScratchLease {
  public:
    ScratchLease() = default;
    ScratchLease(const ScratchLease &) = delete;
    ScratchLease &operator=(const ScratchLease &) = delete;
    ~ScratchLease() {
        if (scratch_.Bytes() > kMostScratchKept)
            scratch_ = Scratch{};
    }
    Scratch &operator*() const { return scratch_; }

  private:
    static Scratch &Kept() {
        thread_local Scratch scratch;
        return scratch;
    }
    Scratch &scratch_ = Kept();
};

} // namespace

bool Computable(const Arrangement &arrangement) {
    const double hr = arrangement.hr;
    return std::isfinite(hr) && hr > 0 && hr <= kLargestRadius && !arrangement.conductors.empty() &&
           arrangement.conductors.size() <= kMostConductors &&
           std::all_of(arrangement.conductors.begin(), arrangement.conductors.end(),
                       ConductorComputable);
}

double Coverage::HalfDiagonal() const {
    return 0.5 * std::hypot(cellWidth, cellHeight);
}

std::optional<Fault> CheckCoverage(const Arrangement &arrangement, double hx, const Plan &plan) {
    if (auto fault = HeightFault(arrangement.hr, hx))
        return fault;
    for (const double corner : {plan.x0, plan.y0, plan.x1, plan.y1})
        if (!std::isfinite(corner) || std::fabs(corner) > kLargestCoordinate)
            return calc::FaultOf("计算范围的角点超出范围：应在 ±" + Number(kLargestCoordinate) +
                                 "（米）以内！");
    if (!(plan.x1 > plan.x0) || !(plan.y1 > plan.y0))
        return calc::FaultOf("计算范围的长和宽必须大于0！");
    if (plan.columns < 1 || plan.rows < 1 || plan.columns > kMostCells || plan.rows > kMostCells)
        return calc::FaultOf("计算范围的格数应在 1 到 " + std::to_string(kMostCells) + " 之间！");
    const auto cells = static_cast<std::size_t>(plan.columns) * static_cast<std::size_t>(plan.rows);
    if (cells > kMostCellsInAll)
        return calc::FaultOf("计算范围的格数过多：共 " + std::to_string(cells) + " 格，最多 " +
                             std::to_string(kMostCellsInAll) + " 格！");
    return std::nullopt;
}

namespace {

// CoverageAt, or with above its bound from above: each margin the distance to the lowest
// centre of the unbounded interval at some node, measured at the node itself, which is an
// admissible centre a sphere reaches from the sky, so that the margin is at least the true one.
std::variant<Coverage, Fault> Cover(const Arrangement &arrangement, double hx, const Plan &plan,
                                    bool above);

} // namespace

std::variant<Coverage, Fault> CoverageAt(const Arrangement &arrangement, double hx,
                                         const Plan &plan) {
    return Cover(arrangement, hx, plan, false);
}

std::variant<Coverage, Fault> CoverageAbove(const Arrangement &arrangement, double hx,
                                            const Plan &plan) {
    return Cover(arrangement, hx, plan, true);
}

namespace {

std::variant<Coverage, Fault> Cover(const Arrangement &arrangement, double hx, const Plan &plan,
                                    bool above) {
    // Each conductor has been read, and refused, by the page's own words; what reaches here
    // is computable.
    assert(Computable(arrangement));
    if (auto fault = CheckCoverage(arrangement, hx, plan))
        return std::move(*fault);
    const double hr = arrangement.hr;
    Coverage coverage;
    coverage.plan = plan;
    coverage.hx = hx;
    coverage.cellWidth = (plan.x1 - plan.x0) / plan.columns;
    coverage.cellHeight = (plan.y1 - plan.y0) / plan.rows;

    // A centre decides a cell only within √(hx(2hr − hx)) of it in plan: farther off it is
    // more than hr away even at its lowest, hr. The nodes reach a few cells beyond, so that
    // a margin up to two cell diagonals is measured rather than cut off.
    const double wanted = hr + 4 * coverage.HalfDiagonal();
    const double ext = std::sqrt((wanted - (hr - hx)) * (wanted + (hr - hx)));
    const auto [sx, sy] = CentreSpacing(plan, coverage.cellWidth, coverage.cellHeight, ext);
    const Axis ax = NodesFor(plan.x0, plan.x1, plan.columns, ext, sx);
    const Axis ay = NodesFor(plan.y0, plan.y1, plan.rows, ext, sy);
    const ScratchLease lease;
    Scratch &scratch = *lease;
    CentreField &field = scratch.field;
    field.atNodes = above;
    if (!BuildField(arrangement, ax.origin, ay.origin, ax.spacing, ay.spacing, ax.nodes,
                    ay.nodes, field, scratch.queue))
        return calc::FaultOf("高于滚球半径的避雷线上下层叠过多，无法计算！");

    // The squared distance from a point at hx to the lowest reachable centre of a column
    // is its plan distance squared plus this; every centre is at least hr > hx high.
    std::vector<double> &lifted = field.top;
    for (std::size_t n = 0; n < lifted.size(); ++n) {
        const double rise = (above ? field.top[n] : field.Lowest(n)) - hx;
        lifted[n] = rise * rise;
    }

    std::vector<double> xs(static_cast<std::size_t>(plan.columns));
    std::vector<double> ys(static_cast<std::size_t>(plan.rows));
    for (int c = 0; c < plan.columns; ++c)
        xs[static_cast<std::size_t>(c)] = coverage.X(c) - ax.origin;
    for (int r = 0; r < plan.rows; ++r)
        ys[static_cast<std::size_t>(r)] = coverage.Y(r) - ay.origin;

    // Two passes, each along one axis; the table between them holds either every plan
    // column for every node row or every plan row for every node column. Where it can, the
    // first is written over the nodes; otherwise the smaller is taken: the product of the
    // two is cells × nodes, so it is never more than the mean of the two, whatever the
    // plan's shape.
    const auto nx = static_cast<std::size_t>(ax.nodes), ny = static_cast<std::size_t>(ay.nodes);
    const std::size_t columns = xs.size(), rows = ys.size();
    std::vector<int> &v = scratch.v;
    std::vector<double> &z = scratch.z;
    coverage.margins.resize(columns * rows);
    if (columns <= nx) {
        // Along x for each row of nodes, each written over the nodes' own values (row j's
        // plan columns end before row j + 1's nodes begin): fresh memory is costly, page by
        // page, and the nodes' is no longer needed.
        std::vector<double> &row = scratch.between;
        row.resize(nx);
        for (std::size_t j = 0; j < ny; ++j) {
            std::copy_n(lifted.data() + j * nx, nx, row.data());
            LowerEnvelope(row.data(), 1, ax.nodes, ax.spacing, xs, lifted.data() + j * columns, 1,
                          v, z);
        }
        for (std::size_t c = 0; c < columns; ++c)
            LowerEnvelope(lifted.data() + c, columns, ay.nodes, ay.spacing, ys,
                          coverage.margins.data() + c, columns, v, z);
    } else if (columns * ny <= rows * nx) {
        // Along x for each row of nodes, into a table by plan column then node row, so that
        // the pass along y reads it in order.
        // Every entry is written before it is read, so stale values need no clearing.
        std::vector<double> &across = scratch.between;
        across.resize(columns * ny);
        for (std::size_t j = 0; j < ny; ++j)
            LowerEnvelope(lifted.data() + j * nx, 1, ax.nodes, ax.spacing, xs,
                          across.data() + j, ny, v, z);
        for (std::size_t c = 0; c < columns; ++c)
            LowerEnvelope(across.data() + c * ny, 1, ay.nodes, ay.spacing, ys,
                          coverage.margins.data() + c, columns, v, z);
    } else {
        std::vector<double> &along = scratch.between;
        along.resize(rows * nx);
        for (std::size_t i = 0; i < nx; ++i)
            LowerEnvelope(lifted.data() + i, nx, ay.nodes, ay.spacing, ys, along.data() + i, nx,
                          v, z);
        for (std::size_t r = 0; r < rows; ++r)
            LowerEnvelope(along.data() + r * nx, 1, ax.nodes, ax.spacing, xs,
                          coverage.margins.data() + r * columns, 1, v, z);
    }

    // A centre beyond the nodes is at least this far from every cell point.
    const double beyond = std::min(ax.reachOut, ay.reachOut);
    const double farthest = std::hypot(beyond, hr - hx);
    coverage.largestMargin = farthest - hr;
    coverage.centreSlack = field.Slack();
    for (double &m : coverage.margins)
        m = above ? std::sqrt(m) - hr
                  : std::min(std::sqrt(m) - coverage.centreSlack, farthest) - hr;
    return coverage;
}

} // namespace

// ---- Which spaces beneath high wires a sphere reaches

struct exact::Reachability::Field {
    CentreField field;
};

exact::Reachability::Reachability(std::unique_ptr<Field> field) : field_(std::move(field)) {}
exact::Reachability::~Reachability() = default;

namespace {

// The fill over the plan rectangle [x0, x1] × [y0, y1] and margin around it, kMostNodes a
// side at most; none where no wire is above hr or the fill cannot be held.
std::unique_ptr<exact::Reachability::Field> FillOver(const Arrangement &arrangement, double x0,
                                                     double y0, double x1, double y1,
                                                     double margin, int mostNodes) {
    const bool high = std::any_of(arrangement.conductors.begin(), arrangement.conductors.end(),
                                  [&](const Conductor &c) {
                                      const auto *wire = std::get_if<Wire>(&c);
                                      return wire && wire->h > arrangement.hr;
                                  });
    if (!high)
        return nullptr;
    const double spacing = std::max(x1 - x0 + 2 * margin, y1 - y0 + 2 * margin) / (mostNodes - 1);
    const int nx = static_cast<int>(std::ceil((x1 - x0 + 2 * margin) / spacing)) + 1;
    const int ny = static_cast<int>(std::ceil((y1 - y0 + 2 * margin) / spacing)) + 1;
    auto field = std::make_unique<exact::Reachability::Field>();
    std::vector<std::uint32_t> queue;
    if (!BuildField(arrangement, x0 - margin, y0 - margin, spacing, spacing, nx, ny, field->field,
                    queue))
        return nullptr;
    return field;
}

} // namespace

std::shared_ptr<const exact::Reachability> exact::Reachability::Of(const Arrangement &arrangement,
                                                                   double x, double y) {
    // As the protected height's grid about a point.
    auto field = FillOver(arrangement, x, y, x, y, 3 * arrangement.hr, 193);
    return field ? std::shared_ptr<const Reachability>(new Reachability(std::move(field)))
                 : nullptr;
}

std::shared_ptr<const exact::Reachability> exact::Reachability::Of(const Arrangement &arrangement) {
    const double hr = arrangement.hr;
    double x0 = kInfinity, y0 = kInfinity, x1 = -kInfinity, y1 = -kInfinity;
    bool high = false;
    for (const Conductor &c : arrangement.conductors) {
        const auto take = [&](double x, double y) {
            x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
        };
        if (const auto *rod = std::get_if<Rod>(&c)) {
            take(rod->x, rod->y);
        } else {
            const auto &wire = std::get<Wire>(c);
            take(wire.x1, wire.y1), take(wire.x2, wire.y2);
            high = high || wire.h > hr;
        }
    }
    if (!high)
        return nullptr;
    // About as fine as the protected height's grid about a point, over the whole arrangement.
    auto field = FillOver(arrangement, x0, y0, x1, y1, 3 * hr, 401);
    return field ? std::shared_ptr<const Reachability>(new Reachability(std::move(field)))
                 : nullptr;
}

bool exact::Reachability::Reaches(double x, double y, double z) const {
    const CentreField &f = field_->field;
    const double i = std::round((x - f.ox) / f.sx), j = std::round((y - f.oy) / f.sy);
    // Beyond the grid every way counts as open, as at its edge.
    if (!(i >= 0 && j >= 0 && i < f.nx && j < f.ny))
        return true;
    return f.Reaches(f.Node(static_cast<int>(i), static_cast<int>(j)), z, z);
}

// ---- One plan point

std::optional<double> ProtectedHeight(const Arrangement &arrangement, double x, double y) {
    if (!Computable(arrangement) || !std::isfinite(x) || !std::isfinite(y) ||
        std::fabs(x) > kLargestCoordinate || std::fabs(y) > kLargestCoordinate)
        return std::nullopt;
    const double hr = arrangement.hr;
    // Only centres within hr of the point in plan can reach down to it, and only conductors
    // within hr of those centres shape them.
    std::vector<Conductor> near;
    bool wires = false;
    for (const Conductor &c : arrangement.conductors) {
        const double d = std::visit([&](const auto &k) { return geometry::PlanDistance(k, x, y); },
                                    c);
        if (d < 2 * hr) {
            near.push_back(c);
            // Only a wire above hr lets a sphere under it.
            const auto *wire = std::get_if<Wire>(&c);
            wires = wires || (wire && wire->h > hr);
        }
    }

    // Without a wire above hr, protection only grows downwards (every centre can rise), so
    // the height is where the exact margin turns to 0: found by halving, each step one
    // margin, where it lies below hr, the only heights that margin answers for.
    if (!wires) {
        const Arrangement local{hr, near};
        const auto margin = [&](double h) {
            // Only its sign is asked: beyond a centimetre the search may stop.
            return exact::MarginSolver(local, h, nullptr).At(x, y, 0.01);
        };
        if (!(margin(0) > search::kHeightTolerance))
            return std::nullopt;
        double lo = 0, hi = hr * (1 - 1e-12);
        if (!(margin(hi) > 0))
            for (int i = 0; i < 200 && hi - lo > search::kHeightTolerance / 4; ++i) {
                const double mid = 0.5 * (lo + hi);
                (margin(mid) > 0 ? lo : hi) = mid;
            }
        if (hi < hr * (1 - 1e-12))
            return 0.5 * (lo + hi);
    }

    // Under wires, whether a sphere can get into a space is answered by a grid about the
    // point, as for the coverage; the grid's edge counts as open.
    std::optional<CentreField> field;
    if (wires) {
        constexpr int kNodes = 193;
        const double half = 3 * hr, spacing = 2 * half / (kNodes - 1);
        std::vector<std::uint32_t> queue;
        // Wires stacked too deep to be told apart: no height rather than one not computed.
        if (!BuildField({hr, near}, x - half, y - half, spacing, spacing, kNodes, kNodes,
                        field.emplace(), queue))
            return std::nullopt;
    }
    std::vector<Band> below;
    const auto lowestReachable = [&](double qx, double qy) {
        geometry::Column column = geometry::ColumnAt(near, hr, qx, qy);
        const double top = column.Split(below);
        if (below.empty() || !field)
            return top;
        const auto i = std::clamp(static_cast<int>(std::lround((qx - field->ox) / field->sx)), 0,
                                  field->nx - 1);
        const auto j = std::clamp(static_cast<int>(std::lround((qy - field->oy) / field->sy)), 0,
                                  field->ny - 1);
        for (const Band &band : below)
            if (field->Reaches(field->Node(i, j), band.lo, band.hi))
                return band.lo;
        return top;
    };
    // The lowest point above (x, y) of any sphere a centre can reach.
    const double lowest = search::SmallestNear(
        [&](double qx, double qy) {
            const double rho2 = (qx - x) * (qx - x) + (qy - y) * (qy - y);
            return lowestReachable(qx, qy) - std::sqrt(std::max(0.0, hr * hr - rho2));
        },
        x, y, hr);
    if (!(lowest > search::kHeightTolerance))
        return std::nullopt;
    return lowest;
}

} // namespace rolling_sphere
