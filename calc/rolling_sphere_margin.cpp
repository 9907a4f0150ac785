#include "calc/rolling_sphere_margin.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <limits>
#include <mutex>
#include <numbers>
#include <optional>
#include <variant>

namespace rolling_sphere {

namespace exact {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
// A point this close to a boundary counts as on it: far below what any result shows, far
// above what double rounding leaves over the module's limits.
constexpr double kOnBoundary = 1e-9;
// Points along an edge before its admissible arcs are narrowed.
constexpr int kSamples = 64;
// Points along an edge whose distance to P may have several minima (where a tube meets a
// sphere or another tube): enough that an admissible stretch or a narrow loop of the edge
// is not stepped over.
constexpr int kEdgeSamples = 256;
// Points round the loop where a sphere meets a tube: its admissible stretches next to a
// corner with a third surface can be as short as a long edge's.
constexpr int kLoopSamples = kEdgeSamples;
// Bisections and golden-section steps: each well below a micrometre of any edge here.
constexpr int kNarrowings = 44;

Vec3 operator+(Vec3 a, Vec3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
Vec3 operator-(Vec3 a, Vec3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
Vec3 operator*(double k, Vec3 a) {
    return {k * a.x, k * a.y, k * a.z};
}
double Dot(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
double Norm(Vec3 a) {
    return std::sqrt(Dot(a, a));
}
Vec3 Cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
Vec3 Unit(Vec3 a) {
    return (1 / Norm(a)) * a;
}

constexpr Vec3 kUp{0, 0, 1};

// The surfaces the admissible region's boundary is made of, each with how near the point
// can be to it at best: no point of an edge on it is nearer.
struct Sphere {
    Vec3 c;
    double nearest = 0;
    bool kept = true; // may bound an edge or corner within reach (MarginSolver::Envelope)
};
struct HorizontalTube { // about a wire's whole line; its ends are spheres of their own
    Vec3 a, u, n;       // a point of the axis, along it, across it (horizontal)
    double length = 0;  // of the wire, from a along u
    double nearest = 0;
    bool kept = true;
};
struct VerticalTube { // about a rod higher than hr
    double x = 0, y = 0, h = 0;
    double nearest = 0;
};

// A circle or a line where a surface meets the plane z = hr, in plan.
struct Section {
    bool circle = true;
    double x = 0, y = 0;   // circle: centre; line: where the wire's stretch starts
    double r = 0;          // circle: radius; line: the stretch's length
    double ux = 0, uy = 0; // line: direction, unit

    // The point of the circle, or of the line's stretch, nearest to (px, py).
    std::pair<double, double> Nearest(double px, double py) const {
        if (circle) {
            const double dx = px - x, dy = py - y, d = std::hypot(dx, dy);
            return d > 0 ? std::pair{x + r * dx / d, y + r * dy / d} : std::pair{x + r, y};
        }
        const double t = std::clamp((px - x) * ux + (py - y) * uy, 0.0, r);
        return {x + t * ux, y + t * uy};
    }
};

// The search about one point P.
class Search {
  public:
    Search(double hr, Vec3 p, double best) : hr_(hr), p_(p), best_(best) {}

    std::vector<const Tube *> tubes;
    double Best() const { return best_; }
    const Vec3 &Nearest() const { return nearest_; }

    // Neighbouring points along an edge are mostly refused by the same tube: the tube that
    // refused the last one is asked first.
    bool Admissible(const Vec3 &x) {
        if (x.z < hr_ - kOnBoundary)
            return false;
        for (std::size_t i = 0; i < tubes.size(); ++i)
            if (tubes[i]->Distance(x) < hr_ - kOnBoundary) {
                std::swap(tubes[i], tubes[0]);
                return false;
            }
        return !reach || reach->Reaches(x.x, x.y, x.z);
    }
    const Reachability *reach = nullptr;

    // The distance to x where x is admissible, +∞ where it is not; the nearest so far kept.
    double Try(const Vec3 &x) {
        if (!Admissible(x))
            return kInfinity;
        const double d = Norm(x - p_);
        if (d < best_)
            best_ = d, nearest_ = x;
        return d;
    }
    double Try(const std::optional<Vec3> &x) { return x ? Try(*x) : kInfinity; }

    // Along an edge given as point(s), s from `from` to `to` (closed: the whole edge, s in
    // [0, 1], point(0) being point(1)), none where the edge does not reach: every admissible
    // arc's nearest point, and its ends. Where an arc ends because the edge itself does,
    // fold(s) is told: there the edge turns back into its other branch.
    template <int kEdgeSamples = kEdgeSamples, typename Point, typename Fold>
    void Along(Point &&point, bool closed, double from, double to, Fold &&fold) {
        const int n = closed ? kEdgeSamples : kEdgeSamples + 1;
        const auto at = [&](int i) { return from + (to - from) * i / kEdgeSamples; };
        std::array<double, kEdgeSamples + 1> d{};
        std::array<std::optional<Vec3>, kEdgeSamples + 1> xs{};
        for (int i = 0; i < n; ++i)
            xs[static_cast<std::size_t>(i)] = point(at(i));
        // Admissibility, the costly part, is asked only of samples near enough to matter:
        // one farther than the nearest point so far by more than the chords to its
        // neighbours has nothing nearer beside it, and counts as refused.
        const auto chord = [&](int i, int j) {
            if (closed)
                j = (j + n) % n;
            if (j < 0 || j >= n)
                return 0.0;
            const auto &a = xs[static_cast<std::size_t>(i)], &b = xs[static_cast<std::size_t>(j)];
            return a && b ? Norm(*a - *b) : kInfinity;
        };
        for (int i = 0; i < n; ++i) {
            const auto &x = xs[static_cast<std::size_t>(i)];
            d[static_cast<std::size_t>(i)] =
                x && Norm(*x - p_) - std::max(chord(i, i - 1), chord(i, i + 1)) < best_
                    ? Try(*x)
                    : kInfinity;
        }
        // Between neighbouring samples the distance changes by no more than the chord
        // between them (or than the step to where the edge ends): a stretch whose ends are
        // farther than the nearest point so far by more cannot hold a nearer one.
        const auto hopeless = [&](int i, int j) {
            if (closed)
                j = (j + n) % n;
            const auto &a = xs[static_cast<std::size_t>(i)], &b = xs[static_cast<std::size_t>(j)];
            if (!a || !b)
                return false;
            return Norm(*a - p_) - Norm(*a - *b) >= best_;
        };
        const auto value = [&](int i) {
            if (closed)
                i = (i + n) % n;
            else if (i < 0 || i >= n)
                return kInfinity;
            return d[static_cast<std::size_t>(i)];
        };
        const auto param = [&](int i) { return at(i); }; // may leave [0, 1] on a closed edge
        const auto wrapped = [&](double s) { return closed ? s - std::floor(s) : s; };
        for (int i = 0; i < n; ++i) {
            const double here = value(i);
            if (!(here < kInfinity))
                continue;
            for (const int j : {i - 1, i + 1}) {
                if (!closed && (j < 0 || j >= n))
                    continue;
                if (value(j) < kInfinity || hopeless(i, j))
                    continue;
                // An arc's end: where admissible turns to not, between i and j.
                double in = param(i), out = param(j);
                for (int k = 0; k < kNarrowings; ++k) {
                    const double mid = 0.5 * (in + out);
                    (Try(point(wrapped(mid))) < kInfinity ? in : out) = mid;
                }
                if (!point(wrapped(out)))
                    fold(in);
            }
            const bool lowest = here <= value(i - 1) && here <= value(i + 1);
            const bool near =
                (!closed && (i == 0 || i == n - 1)) || !hopeless(i, i - 1) || !hopeless(i, i + 1);
            if (lowest && near) {
                // A local minimum within one sample each way: golden section, admissible
                // points only counted.
                constexpr double kRatio = 0.6180339887498949;
                double lo = param(i - 1), hi = param(i + 1);
                if (!closed)
                    lo = std::max(lo, from), hi = std::min(hi, to);
                const auto f = [&](double s) {
                    const auto x = point(wrapped(s));
                    if (!x)
                        return kInfinity;
                    const double dist = Norm(*x - p_);
                    if (dist < best_)
                        Try(*x);
                    return dist;
                };
                double a = hi - kRatio * (hi - lo), b = lo + kRatio * (hi - lo);
                double fa = f(a), fb = f(b);
                for (int k = 0; k < kNarrowings; ++k) {
                    if (fa < fb) {
                        hi = b, b = a, fb = fa;
                        a = hi - kRatio * (hi - lo);
                        fa = f(a);
                    } else {
                        lo = a, a = b, fa = fb;
                        b = lo + kRatio * (hi - lo);
                        fb = f(b);
                    }
                }
            }
        }
    }

    // Along an edge on which the distance to P has one minimum, at s0, and grows from it
    // both ways up to one maximum (a circle, a line): the minimum where it is admissible;
    // otherwise the nearest point of the admissible arcs is the end of an arc, the first
    // one met walking from s0 either way. Where every arc's ends are corners answered in
    // closed form already (endsKnown), the minimum is all that is left to try.
    template <typename Point>
    void Unimodal(Point &&point, bool closed, double s0, bool endsKnown = false) {
        if (Try(point(s0)) < kInfinity || endsKnown)
            return;
        constexpr int kSteps = kSamples / 2; // half of a closed edge each way
        for (const double way : {-1.0, 1.0}) {
            double in = s0; // not admissible
            for (int k = 1; k <= (closed ? kSteps : kSamples); ++k) {
                double s = s0 + way * k / kSamples;
                if (!closed && (s < 0 || s > 1)) {
                    s = std::clamp(s, 0.0, 1.0);
                    if (s == in)
                        break;
                }
                const auto x = point(closed ? s - std::floor(s) : s);
                const bool admissible = x && Admissible(*x);
                // Farther on, the distance only grows.
                if (!admissible && x && Norm(*x - p_) >= best_)
                    break;
                if (admissible) {
                    double out = s; // admissible
                    for (int n = 0; n < kNarrowings; ++n) {
                        const double mid = 0.5 * (in + out);
                        const auto m = point(closed ? mid - std::floor(mid) : mid);
                        (m && Admissible(*m) ? out : in) = mid;
                    }
                    Try(point(closed ? out - std::floor(out) : out));
                    break;
                }
                in = s;
                if (!closed && (s == 0 || s == 1))
                    break;
            }
        }
    }

  private:
    double hr_;
    Vec3 p_;
    double best_;
    Vec3 nearest_{};
};

// How near p can be to the part of a sphere of radius r about c at or above z = r, the only
// part that can bound admissible centres: the radial point where it is that high, else the
// rim where the sphere meets the plane.
double NearestOnCap(Vec3 c, Vec3 p, double r) {
    const Vec3 v = p - c;
    const double len = Norm(v);
    if (len < 1e-12 || c.z + r * v.z / len >= r)
        return std::fabs(len - r);
    const double dz = r - c.z;
    if (std::fabs(dz) >= r)
        return kInfinity; // no part that high
    const double rim = std::sqrt(r * r - dz * dz);
    return std::hypot(std::hypot(p.x - c.x, p.y - c.y) - rim, r - p.z);
}

// The same for the tube of radius r about a wire's whole segment (from a, along u, length),
// its round ends left to their spheres: beyond the segment's ends only the distance along
// it adds.
double NearestOnUpperTube(Vec3 a, Vec3 u, Vec3 n, double length, Vec3 p, double r) {
    const Vec3 w = p - a;
    const double t = Dot(w, u);
    const double beyond = t < 0 ? -t : t > length ? t - length : 0;
    const double across = Dot(w, n), up = w.z;
    const double len = std::hypot(across, up);
    double section = 0;
    if (len > 1e-12 && a.z + r * up / len >= r) {
        section = std::fabs(len - r);
    } else {
        const double dz = r - a.z;
        if (std::fabs(dz) >= r)
            return kInfinity;
        const double rim = std::sqrt(r * r - dz * dz);
        section = std::hypot(std::fabs(across) - rim, dz - up);
    }
    return std::hypot(beyond, section);
}

// The parameter in [0, 1) of the point of the circle about centre in the plane of e1, e2
// nearest to p (OnCircle's parameter).
double NearestOnCircle(Vec3 centre, Vec3 e1, Vec3 e2, Vec3 p) {
    const Vec3 w = p - centre;
    const double t = std::atan2(Dot(w, e2), Dot(w, e1)) / (2 * std::numbers::pi);
    return t - std::floor(t);
}

// An orthonormal pair across the unit vector e.
std::pair<Vec3, Vec3> Across(Vec3 e) {
    const Vec3 other = std::fabs(e.z) < 0.9 ? kUp : Vec3{1, 0, 0};
    const Vec3 e1 = Unit(Cross(e, other));
    return {e1, Cross(e, e1)};
}

// cos and sin of s turns. An edge is sampled at whole steps of 1/kEdgeSamples turn, which
// come from a table: sampling is most of a margin's cost.
std::pair<double, double> CosSinTurn(double s) {
    static const auto table = [] {
        std::array<std::pair<double, double>, kEdgeSamples + 1> t{};
        for (int i = 0; i <= kEdgeSamples; ++i) {
            const double a = 2 * std::numbers::pi * i / kEdgeSamples;
            t[static_cast<std::size_t>(i)] = {std::cos(a), std::sin(a)};
        }
        return t;
    }();
    const double step = s * kEdgeSamples;
    if (step >= 0 && step <= kEdgeSamples && step == std::floor(step))
        return table[static_cast<std::size_t>(step)];
    const double t = 2 * std::numbers::pi * s;
    return {std::cos(t), std::sin(t)};
}

Vec3 OnCircle(Vec3 centre, Vec3 e1, Vec3 e2, double r, double s) {
    const auto [c, sn] = CosSinTurn(s);
    return centre + (r * c) * e1 + (r * sn) * e2;
}

// Where two sections cross, in plan: none, one or two points.
int Cross(const Section &a, const Section &b, std::array<std::pair<double, double>, 2> &out) {
    if (a.circle && b.circle) {
        const double dx = b.x - a.x, dy = b.y - a.y, d = std::hypot(dx, dy);
        if (d < kOnBoundary || d > a.r + b.r || d < std::fabs(a.r - b.r))
            return 0;
        const double along = (d * d + a.r * a.r - b.r * b.r) / (2 * d);
        const double off = std::sqrt(std::max(0.0, a.r * a.r - along * along));
        const double mx = a.x + along * dx / d, my = a.y + along * dy / d;
        out[0] = {mx - off * dy / d, my + off * dx / d};
        out[1] = {mx + off * dy / d, my - off * dx / d};
        return 2;
    }
    if (!a.circle && !b.circle) {
        const double det = a.ux * b.uy - a.uy * b.ux;
        if (std::fabs(det) < 1e-12)
            return 0;
        const double t = ((b.x - a.x) * b.uy - (b.y - a.y) * b.ux) / det;
        out[0] = {a.x + t * a.ux, a.y + t * a.uy};
        return 1;
    }
    const Section &c = a.circle ? a : b, &l = a.circle ? b : a;
    const double px = l.x - c.x, py = l.y - c.y;
    const double along = -(px * l.ux + py * l.uy);
    const double cx = px + along * l.ux, cy = py + along * l.uy;
    const double off2 = c.r * c.r - (cx * cx + cy * cy);
    if (off2 < 0)
        return 0;
    const double off = std::sqrt(off2);
    out[0] = {l.x + (along - off) * l.ux, l.y + (along - off) * l.uy};
    out[1] = {l.x + (along + off) * l.ux, l.y + (along + off) * l.uy};
    return 2;
}

// The plan distance from (px, py) to the segment from a to b (a point where they are one).
double PlanDistance(double px, double py, double ax, double ay, double bx, double by) {
    const double dx = bx - ax, dy = by - ay, length2 = dx * dx + dy * dy;
    const double t =
        length2 > 0 ? std::clamp(((px - ax) * dx + (py - ay) * dy) / length2, 0.0, 1.0) : 0.0;
    return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

// The plan distances from the segment a–b to the nearest and the farthest point of the
// rectangle [x0, x1] × [y0, y1]. The farthest is at a corner, the distance to a segment being
// convex; the nearest is 0 where the segment enters the rectangle (Liang–Barsky), else at an
// end of the segment or a corner of the rectangle.
std::pair<double, double> PlanDistances(double ax, double ay, double bx, double by, double x0,
                                        double y0, double x1, double y1) {
    double farthest = 0;
    for (const double cx : {x0, x1})
        for (const double cy : {y0, y1})
            farthest = std::max(farthest, PlanDistance(cx, cy, ax, ay, bx, by));
    double t0 = 0, t1 = 1;
    const auto clip = [&](double p, double q) {
        if (p == 0)
            return q >= 0;
        const double t = q / p;
        if (p < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        return t0 <= t1;
    };
    const double dx = bx - ax, dy = by - ay;
    if (clip(-dx, ax - x0) && clip(dx, x1 - ax) && clip(-dy, ay - y0) && clip(dy, y1 - ay))
        return {0, farthest};
    const auto toRectangle = [&](double px, double py) {
        return std::hypot(px - std::clamp(px, x0, x1), py - std::clamp(py, y0, y1));
    };
    double nearest = std::min(toRectangle(ax, ay), toRectangle(bx, by));
    for (const double cx : {x0, x1})
        for (const double cy : {y0, y1})
            nearest = std::min(nearest, PlanDistance(cx, cy, ax, ay, bx, by));
    return {nearest, farthest};
}

// Arrangements of fewer tubes are answered fast enough without the envelope; and it costs as
// much as some dozens of margins to make, so a solver makes it only once asked this often.
constexpr std::size_t kEnvelopeTubes = 8;
constexpr int kEnvelopeAfter = 32;

} // namespace

// Where every conductor is at or below hr, the admissible region is what lies above the plane
// z = hr and above every tube's top, z_k + √(hr² − d²) at a plan distance d < hr from
// conductor k: its boundary over a plan point is the highest of these there. So a tube whose
// top lies below another's over a whole cell bounds no part of the region over that cell.
// For each cell of a plan grid the envelope keeps the tubes that may be highest somewhere in
// it, and a height the boundary never goes below there. An edge or corner of the boundary
// lies over a cell where each of its surfaces' tubes is kept, and is as far from the point
// asked about as that cell at that height at least: one whose tubes are kept together over
// no cell within reach of the nearest centre found cannot hold a nearer one.
struct MarginSolver::Envelope {
    double x0 = 0, y0 = 0, cell = 0;
    int columns = 0, rows = 0;
    std::vector<double> lowest;       // a cell's boundary is nowhere lower
    std::vector<std::uint32_t> first; // a cell's tubes: members[first[k]] … members[first[k + 1]]
    std::vector<std::uint32_t> members;
};

struct MarginSolver::Lazy {
    std::atomic<int> asked = 0;
    std::atomic<const Envelope *> made = nullptr;
    std::mutex making;
    std::unique_ptr<Envelope> envelope;
};

namespace {

std::unique_ptr<MarginSolver::Envelope> BuildEnvelope(const std::vector<Tube> &tubes, double hr) {
    auto e = std::make_unique<MarginSolver::Envelope>();
    double x0 = kInfinity, y0 = kInfinity, x1 = -kInfinity, y1 = -kInfinity;
    for (const Tube &t : tubes)
        for (const Vec3 &v : {t.a, t.b}) {
            x0 = std::min(x0, v.x), y0 = std::min(y0, v.y);
            x1 = std::max(x1, v.x), y1 = std::max(y1, v.y);
        }
    // Beyond hr from every conductor no tube reaches: the plane alone bounds the region.
    x0 -= hr, y0 -= hr, x1 += hr, y1 += hr;
    e->cell = std::max(hr / 32, std::max(x1 - x0, y1 - y0) / 256);
    e->x0 = x0, e->y0 = y0;
    e->columns = std::max(1, static_cast<int>(std::ceil((x1 - x0) / e->cell)));
    e->rows = std::max(1, static_cast<int>(std::ceil((y1 - y0) / e->cell)));
    const std::size_t cells = static_cast<std::size_t>(e->columns) * static_cast<std::size_t>(e->rows);
    e->lowest.resize(cells);
    e->first.reserve(cells + 1);
    std::vector<std::pair<std::uint32_t, double>> highest; // a tube, its top's most over the cell
    for (int r = 0; r < e->rows; ++r)
        for (int c = 0; c < e->columns; ++c) {
            const double cx0 = x0 + c * e->cell, cy0 = y0 + r * e->cell;
            double lowest = hr;
            highest.clear();
            for (std::size_t k = 0; k < tubes.size(); ++k) {
                const Tube &t = tubes[k];
                const auto [nearest, farthest] =
                    PlanDistances(t.a.x, t.a.y, t.b.x, t.b.y, cx0, cy0, cx0 + e->cell, cy0 + e->cell);
                if (nearest >= hr)
                    continue;
                const double z = std::max(t.a.z, t.b.z);
                if (farthest < hr)
                    lowest = std::max(lowest, z + std::sqrt(hr * hr - farthest * farthest));
                highest.push_back({static_cast<std::uint32_t>(k),
                                   z + std::sqrt(hr * hr - nearest * nearest)});
            }
            e->lowest[static_cast<std::size_t>(r) * static_cast<std::size_t>(e->columns) +
                      static_cast<std::size_t>(c)] = lowest;
            e->first.push_back(static_cast<std::uint32_t>(e->members.size()));
            for (const auto &[k, most] : highest)
                if (most >= lowest - kOnBoundary)
                    e->members.push_back(k);
        }
    e->first.push_back(static_cast<std::uint32_t>(e->members.size()));
    return e;
}

} // namespace

const MarginSolver::Envelope *MarginSolver::EnvelopeOrNull() const {
    if (!envelope_ || envelope_->asked.fetch_add(1, std::memory_order_relaxed) < kEnvelopeAfter)
        return nullptr;
    if (const Envelope *made = envelope_->made.load(std::memory_order_acquire))
        return made;
    const std::lock_guard<std::mutex> making(envelope_->making);
    if (!envelope_->envelope) {
        envelope_->envelope = BuildEnvelope(tubes_, hr_);
        envelope_->made.store(envelope_->envelope.get(), std::memory_order_release);
    }
    return envelope_->envelope.get();
}

double Tube::Distance(const Vec3 &p) const {
    const Vec3 w = p - a;
    const double t = std::clamp(Dot(w, u), 0.0, length);
    return Norm(w - t * u);
}

MarginSolver::MarginSolver(const Arrangement &arrangement, double hx,
                           std::shared_ptr<const Reachability> reach)
    : hr_(arrangement.hr), hx_(hx), reach_(std::move(reach)) {
    for (const Conductor &c : arrangement.conductors) {
        Tube t;
        if (const auto *rod = std::get_if<Rod>(&c)) {
            t.a = {rod->x, rod->y, 0};
            t.b = {rod->x, rod->y, rod->h};
            t.vertical = true;
        } else {
            const auto &w = std::get<Wire>(c);
            t.a = {w.x1, w.y1, w.h};
            t.b = {w.x2, w.y2, w.h};
        }
        t.length = Norm(t.b - t.a);
        t.u = t.length > 0 ? (1 / t.length) * (t.b - t.a) : Vec3{};
        tubes_.push_back(t);
    }
    // Above hr a rod's shaft or a wire bounds the region from the side or from below too.
    const bool low = std::all_of(tubes_.begin(), tubes_.end(), [&](const Tube &t) {
        return std::max(t.a.z, t.b.z) <= hr_;
    });
    if (low && !reach_ && tubes_.size() >= kEnvelopeTubes)
        envelope_ = std::make_shared<Lazy>();
}

double MarginSolver::At(double x, double y, double cap) const {
    Vec3 nearest;
    return At(x, y, nearest, cap);
}

double MarginSolver::At(double x, double y, Vec3 &nearest, double cap, const Vec3 *hint) const {
    const double hr = hr_;
    const Vec3 p{x, y, hx_};
    // Straight up, above every tube: an admissible point, whatever else is.
    double top = hr;
    for (const Tube &t : tubes_)
        top = std::max(top, std::max(t.a.z, t.b.z) + hr * (1 + 1e-9) + kOnBoundary);
    Search search(hr, p, std::min(top - hx_, cap < 1e299 ? hr + cap : kInfinity));
    search.reach = reach_.get();
    search.Try(Vec3{x, y, top});
    if (hint)
        search.Try(*hint);
    // The tubes that can matter here, in their order: Admissible reorders search's own.
    std::vector<const Tube *> local;
    for (const Tube &t : tubes_)
        if (t.Distance(p) < hr + search.Best())
            local.push_back(&t);
    search.tubes = local;

    // Faces: the plane, and each tube's nearest point.
    search.Try(Vec3{x, y, hr});
    for (const Tube *t : local) {
        const Vec3 w = p - t->a;
        const Vec3 c = t->a + std::clamp(Dot(w, t->u), 0.0, t->length) * t->u;
        const Vec3 v = p - c;
        const double len = Norm(v);
        search.Try(c + (len > 1e-12 ? hr / len : hr) * (len > 1e-12 ? v : kUp));
    }

    // The tubes kept over some cell within reach of the nearest centre found: only their
    // surfaces can meet in an edge or corner nearer than it.
    std::vector<char> kept(tubes_.size(), 1);
    if (const Envelope *e = EnvelopeOrNull()) {
        std::fill(kept.begin(), kept.end(), 0);
        const double best = search.Best(), below = hr - hx_;
        const double reach = best * best - below * below;
        if (reach > 0) {
            const double radius = std::sqrt(reach);
            const auto range = [&](double at, double origin, int count) {
                const auto index = [&](double v) {
                    return static_cast<int>(
                        std::clamp(std::floor((v - origin) / e->cell), -1.0, double(count)));
                };
                return std::pair{std::max(0, index(at - radius)),
                                 std::min(count - 1, index(at + radius))};
            };
            const auto [c0, c1] = range(x, e->x0, e->columns);
            const auto [r0, r1] = range(y, e->y0, e->rows);
            for (int r = r0; r <= r1; ++r)
                for (int c = c0; c <= c1; ++c) {
                    const double cx = e->x0 + c * e->cell, cy = e->y0 + r * e->cell;
                    const double dx = std::max({0.0, cx - x, x - cx - e->cell});
                    const double dy = std::max({0.0, cy - y, y - cy - e->cell});
                    const std::size_t k = static_cast<std::size_t>(r) *
                                              static_cast<std::size_t>(e->columns) +
                                          static_cast<std::size_t>(c);
                    const double up = e->lowest[k] - hx_;
                    if (up * up + dx * dx + dy * dy > best * best + kOnBoundary)
                        continue;
                    for (std::uint32_t m = e->first[k]; m < e->first[k + 1]; ++m)
                        kept[e->members[m]] = 1;
                }
        }
    }
    const auto keptTube = [&](const Tube *t) {
        return kept[static_cast<std::size_t>(t - tubes_.data())] != 0;
    };

    // The surfaces, each taken once.
    std::vector<Sphere> spheres;
    std::vector<HorizontalTube> wires;
    std::vector<VerticalTube> shafts;
    const auto addSphere = [&](Vec3 c, bool keep) {
        for (Sphere &s : spheres)
            if (Norm(s.c - c) < kOnBoundary) {
                s.kept = s.kept || keep;
                return;
            }
        spheres.push_back({c, NearestOnCap(c, p, hr), keep});
    };
    for (const Tube *t : local) {
        const bool keep = keptTube(t);
        if (t->vertical) {
            addSphere(t->b, keep);
            if (t->b.z > hr)
                shafts.push_back({t->b.x, t->b.y, t->b.z,
                                  std::hypot(std::hypot(x - t->b.x, y - t->b.y) - hr, hr - hx_)});
            continue;
        }
        addSphere(t->a, keep);
        addSphere(t->b, keep);
        HorizontalTube w{t->a, t->u, Vec3{-t->u.y, t->u.x, 0}, t->length, 0, keep};
        w.nearest = NearestOnUpperTube(w.a, w.u, w.n, w.length, p, hr);
        wires.push_back(w);
    }
    const double plane = hr - hx_;
    const auto worth = [&](double a, double b) { return std::max(a, b) < search.Best(); };

    // Corners on the plane, in closed form: where the surfaces' sections cross.
    std::vector<std::pair<Section, double>> sections;
    for (const Sphere &s : spheres)
        if (std::fabs(hr - s.c.z) < hr)
            sections.push_back(
                {{true, s.c.x, s.c.y, std::sqrt(hr * hr - (hr - s.c.z) * (hr - s.c.z)), 0, 0},
                 s.nearest});
    for (const VerticalTube &v : shafts)
        sections.push_back({{true, v.x, v.y, hr, 0, 0}, v.nearest});
    for (const HorizontalTube &w : wires) {
        const double dz = hr - w.a.z;
        if (std::fabs(dz) >= hr)
            continue;
        const double off = std::sqrt(hr * hr - dz * dz);
        for (const double side : {-off, off})
            sections.push_back(
                {{false, w.a.x + side * w.n.x, w.a.y + side * w.n.y, w.length, w.u.x, w.u.y},
                 w.nearest});
    }
    std::array<std::pair<double, double>, 2> crossings{};
    for (std::size_t i = 0; i < sections.size(); ++i)
        for (std::size_t j = i + 1; j < sections.size(); ++j) {
            if (!worth(std::max(plane, sections[i].second), sections[j].second))
                continue;
            const int count = Cross(sections[i].first, sections[j].first, crossings);
            for (int k = 0; k < count; ++k) {
                const auto [cx, cy] = crossings[static_cast<std::size_t>(k)];
                search.Try(Vec3{cx, cy, hr});
            }
        }

    // The sections served every corner on the plane; edges and the other corners need only
    // the surfaces kept.
    const bool spheresOnly = wires.empty() && shafts.empty(); // whether tubes cut the circles
    std::erase_if(spheres, [](const Sphere &s) { return !s.kept; });
    std::erase_if(wires, [](const HorizontalTube &w) { return !w.kept; });

    // Corners of three spheres, in closed form. Each lies on the circle where two of them
    // meet, so no nearer to P than that circle.
    const std::size_t count = spheres.size();
    std::vector<double> circle(count * count, kInfinity);
    for (std::size_t i = 0; i < count; ++i)
        for (std::size_t j = i + 1; j < count; ++j) {
            const Vec3 c1 = spheres[i].c, c2 = spheres[j].c;
            const double d = Norm(c2 - c1);
            if (d < kOnBoundary || d >= 2 * hr)
                continue;
            const Vec3 e = (1 / d) * (c2 - c1), w = p - 0.5 * (c1 + c2);
            const double off = Dot(w, e), flat = Norm(w - off * e);
            circle[i * count + j] = std::hypot(off, flat - std::sqrt(hr * hr - 0.25 * d * d));
        }
    for (std::size_t i = 0; i < count; ++i)
        for (std::size_t j = i + 1; j < count; ++j) {
            if (!(circle[i * count + j] < search.Best()))
                continue;
            for (std::size_t k = j + 1; k < count; ++k) {
                if (!(std::max(circle[i * count + k], circle[j * count + k]) < search.Best()))
                    continue;
                const Vec3 a = spheres[i].c, b = spheres[j].c - a, c = spheres[k].c - a;
                const Vec3 normal = Cross(b, c);
                const double nn = Dot(normal, normal);
                if (nn < 1e-18)
                    continue;
                // The circumcentre of the three centres, then up and down its normal.
                const Vec3 o =
                    (1 / (2 * nn)) * (Dot(b, b) * Cross(c, normal) + Dot(c, c) * Cross(normal, b));
                const double rest = hr * hr - Dot(o, o);
                if (rest < 0)
                    continue;
                const Vec3 off = (std::sqrt(rest / nn)) * normal;
                search.Try(a + o + off);
                search.Try(a + o - off);
            }
        }

    // Edges, nearest surfaces first is not needed: each is skipped once the nearest point
    // found is nearer than either of its surfaces. An edge between two spheres ends where the
    // plane or a third sphere crosses it, a corner tried above, unless tubes are about.
    const double r = hr;
    // Edges on the plane: each section's nearest point, all that is left to try once its
    // ends, where other sections cross it, are tried.
    for (const auto &[section, nearest] : sections)
        if (worth(plane, nearest)) {
            const auto [qx, qy] = section.Nearest(x, y);
            search.Try(Vec3{qx, qy, hr});
        }
    for (std::size_t i = 0; i < spheres.size(); ++i)
        for (std::size_t j = i + 1; j < spheres.size(); ++j) {
            // The circle's nearest point to P, as a bound: farther than the nearest point
            // found, it cannot hold a nearer one.
            if (!(circle[i * count + j] < search.Best()))
                continue;
            const Sphere &s1 = spheres[i], &s2 = spheres[j];
            const double d = Norm(s2.c - s1.c);
            const Vec3 e = (1 / d) * (s2.c - s1.c);
            const std::pair<Vec3, Vec3> across = Across(e);
            const Vec3 e1 = across.first, e2 = across.second;
            const Vec3 m = 0.5 * (s1.c + s2.c);
            const double rho = std::sqrt(r * r - 0.25 * d * d);
            const double nearest = NearestOnCircle(m, e1, e2, p);
            // Below the plane, the circle's nearest point leaves only the arc above it, whose
            // admissible stretches' nearest points are their ends: on the plane, or where a
            // third sphere cuts in, corners tried already, unless tubes are about.
            if (spheresOnly && OnCircle(m, e1, e2, rho, nearest).z < hr - kOnBoundary)
                continue;
            search.Unimodal(
                [&](double t) { return std::optional<Vec3>(OnCircle(m, e1, e2, rho, t)); }, true,
                nearest, spheresOnly);
        }
    // An edge of two branches, one for each sign of a square root, which join where the root
    // is 0: an arc that ends there goes on along the other branch, looked at closely there
    // since it may be far shorter than a sample's step.
    const auto branches = [&](auto &&branch) {
        for (const double sign : {-1.0, 1.0}) {
            const auto other = [&](double t) { return branch(t, -sign); };
            search.Along([&](double t) { return branch(t, sign); }, true, 0.0, 1.0,
                         [&](double fold) {
                             constexpr double kNear = 2.0 / kEdgeSamples;
                             search.Along(other, false, fold - kNear, fold + kNear, [](double) {});
                         });
        }
    };
    // Where a sphere meets a tube of the same radius about an axis e from its centre: in
    // the tube's own terms (angle about the axis from the sphere's side, offset along it)
    // a loop, within alpha = acos(e / 2r) of that side and smax = √(e(2r − e)) of the
    // sphere's place along the axis, offset² = 2re cos(angle) − e². Walked once round, with
    // psi: offset = smax sin psi, and the angle whose cosine the loop then asks for, on the
    // side cos psi gives, so that the loop has no end. No point of it is nearer to P than
    // the patch of the tube it lies on: angles within alpha, offsets within smax.
    struct Loop {
        double e = 0, alpha = 0, smax = 0;
        bool Meets(double radius, double offset) {
            e = offset;
            if (!(e > kOnBoundary && e < 2 * radius))
                return false;
            alpha = std::acos(e / (2 * radius));
            smax = std::sqrt(e * (2 * radius - e));
            return true;
        }
        // The angle from the sphere's side, as its cosine and sine, and the offset along the
        // axis at psi (0 to 1).
        struct Place {
            double cos = 1, sin = 0, offset = 0;
            // The point's direction from the axis, given the side's.
            std::pair<double, double> From(double sideCos, double sideSin) const {
                return {sideCos * cos - sideSin * sin, sideSin * cos + sideCos * sin};
            }
        };
        Place At(double radius, double psi) const {
            const auto [ct, st] = CosSinTurn(psi);
            const double offset = smax * st;
            const double c = std::clamp((offset * offset + e * e) / (2 * radius * e), -1.0, 1.0);
            const double sine = std::sqrt(1 - c * c);
            return {c, ct >= 0 ? sine : -sine, offset};
        }
        // How near a point at angle `angle` from the sphere's side, radius rho from the axis
        // and `along` from the sphere's place on it can be to the loop's patch, given how far
        // along lies beyond the stretch the patch may use.
        double Nearest(double radius, double angle, double rho, double beyond) const {
            angle = std::remainder(angle, 2 * std::numbers::pi);
            const double to = std::clamp(angle, -alpha, alpha);
            const double dx = rho * std::cos(angle) - radius * std::cos(to);
            const double dy = rho * std::sin(angle) - radius * std::sin(to);
            return std::hypot(std::hypot(dx, dy), beyond);
        }
    };
    for (const Sphere &s : spheres) {
        for (const HorizontalTube &w : wires) {
            const Vec3 off = s.c - w.a;
            const double along = Dot(off, w.u), across = Dot(off, w.n);
            Loop loop;
            // A sphere about a point of the axis (the wire's own end, a wire going on in line)
            // only touches the tube, where the surface runs on smoothly: no edge.
            if (!worth(s.nearest, w.nearest) || !loop.Meets(r, std::hypot(across, off.z)))
                continue;
            // Only along the wire is the tube a surface of its.
            const double from = std::max(0.0, along - loop.smax);
            const double to = std::min(w.length, along + loop.smax);
            if (from > to)
                continue;
            const double side = std::atan2(off.z, across);
            const double sideCos = std::cos(side), sideSin = std::sin(side);
            // Wholly below the plane: nothing of it is admissible. Its highest point is at the
            // angle nearest straight up.
            const double up =
                std::clamp(std::remainder(std::numbers::pi / 2 - side, 2 * std::numbers::pi),
                           -loop.alpha, loop.alpha);
            if (w.a.z + r * std::sin(side + up) < hr - kOnBoundary)
                continue;
            const Vec3 fromP = p - w.a;
            const double pa = Dot(fromP, w.u), pn = Dot(fromP, w.n);
            const double beyond = pa < from ? from - pa : pa > to ? pa - to : 0;
            if (loop.Nearest(r, std::atan2(fromP.z, pn) - side, std::hypot(pn, fromP.z), beyond) >=
                search.Best())
                continue;
            search.Along<kLoopSamples>(
                [&](double psi) {
                    const auto place = loop.At(r, psi);
                    const auto [c, sn] = place.From(sideCos, sideSin);
                    return std::optional<Vec3>(w.a + (along + place.offset) * w.u +
                                               (r * c) * w.n + (r * sn) * kUp);
                },
                true, 0.0, 1.0, [](double) {});
        }
        for (const VerticalTube &v : shafts) {
            const double dx = s.c.x - v.x, dy = s.c.y - v.y;
            Loop loop;
            // The rod's own tip, or a sphere above or below it: a smooth join, as above.
            if (!worth(s.nearest, v.nearest) || !loop.Meets(r, std::hypot(dx, dy)))
                continue;
            if (s.c.z + loop.smax < hr - kOnBoundary)
                continue; // wholly below the plane
            const double side = std::atan2(dy, dx);
            const double sideCos = std::cos(side), sideSin = std::sin(side);
            const double beyond = std::max(0.0, std::fabs(hx_ - s.c.z) - loop.smax);
            if (loop.Nearest(r, std::atan2(y - v.y, x - v.x) - side, std::hypot(x - v.x, y - v.y),
                             beyond) >= search.Best())
                continue;
            search.Along<kLoopSamples>(
                [&](double psi) {
                    const auto place = loop.At(r, psi);
                    const auto [c, sn] = place.From(sideCos, sideSin);
                    return std::optional<Vec3>(Vec3{v.x + r * c, v.y + r * sn,
                                                    s.c.z + place.offset});
                },
                true, 0.0, 1.0, [](double) {});
        }
    }
    for (std::size_t i = 0; i < wires.size(); ++i) {
        const HorizontalTube &w1 = wires[i];
        for (std::size_t j = i + 1; j < wires.size(); ++j) {
            const HorizontalTube &w2 = wires[j];
            if (!worth(w1.nearest, w2.nearest))
                continue;
            const double sine = w1.u.x * w2.u.y - w1.u.y * w2.u.x;
            if (std::fabs(sine) < 1e-9) {
                // Side by side: their cross-sections' circles meet in lines along both.
                const double off = Dot(w2.a - w1.a, w1.n), dz = w2.a.z - w1.a.z;
                const double d = std::hypot(off, dz);
                if (d < kOnBoundary || d >= 2 * r)
                    continue;
                const double half = std::sqrt(r * r - 0.25 * d * d);
                const double t2a = Dot(w2.a - w1.a, w1.u), t2b = t2a + Dot(w2.u, w1.u) * w2.length;
                const double from = std::min({0.0, t2a, t2b}), to = std::max({w1.length, t2a, t2b});
                for (const double sign : {-1.0, 1.0}) {
                    const double across = 0.5 * off + sign * half * (-dz / d);
                    const double up = 0.5 * dz + sign * half * (off / d);
                    search.Along(
                        [&](double t) {
                            return std::optional<Vec3>(w1.a + (from + t * (to - from)) * w1.u +
                                                       across * w1.n + up * kUp);
                        },
                        false, 0.0, 1.0, [](double) {});
                }
                continue;
            }
            const double un = Dot(w1.u, w2.n), nn = Dot(w1.n, w2.n);
            branches([&](double t, double sign) -> std::optional<Vec3> {
                const Vec3 rim = OnCircle({}, w1.n, kUp, r, t);
                const double z = w1.a.z + rim.z;
                const double rest = r * r - (z - w2.a.z) * (z - w2.a.z);
                if (rest < 0)
                    return std::nullopt;
                const double k = Dot(w1.a - w2.a, w2.n) + Dot(rim, w1.n) * nn;
                const double along = (sign * std::sqrt(rest) - k) / un;
                return w1.a + along * w1.u + rim;
            });
        }
        for (const VerticalTube &v : shafts) {
            if (!worth(w1.nearest, v.nearest))
                continue;
            branches([&](double t, double sign) -> std::optional<Vec3> {
                const Vec3 q = OnCircle({v.x, v.y, 0}, {1, 0, 0}, {0, 1, 0}, r, t);
                const double s = Dot(q - w1.a, w1.n);
                const double rest = r * r - s * s;
                if (rest < 0)
                    return std::nullopt;
                return Vec3{q.x, q.y, w1.a.z + sign * std::sqrt(rest)};
            });
        }
    }
    std::array<std::pair<double, double>, 2> feet{};
    for (std::size_t i = 0; i < shafts.size(); ++i)
        for (std::size_t j = i + 1; j < shafts.size(); ++j) {
            const VerticalTube &v1 = shafts[i], &v2 = shafts[j];
            if (!worth(v1.nearest, v2.nearest))
                continue;
            const int count =
                Cross(Section{true, v1.x, v1.y, r, 0, 0}, Section{true, v2.x, v2.y, r, 0, 0}, feet);
            const double high = std::max(v1.h, v2.h) + r;
            for (int k = 0; k < count; ++k) {
                const double fx = feet[static_cast<std::size_t>(k)].first;
                const double fy = feet[static_cast<std::size_t>(k)].second;
                search.Unimodal(
                    [&](double t) {
                        return std::optional<Vec3>(Vec3{fx, fy, hr + t * (high - hr)});
                    },
                    false, 0.0);
            }
        }
    nearest = search.Nearest();
    return search.Best() - hr;
}

} // namespace exact

std::optional<double> Margin(const Arrangement &arrangement, double x, double y, double hx) {
    if (!Computable(arrangement) || !std::isfinite(hx) || hx < 0 || hx >= arrangement.hr ||
        !std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > kLargestCoordinate ||
        std::fabs(y) > kLargestCoordinate)
        return std::nullopt;
    return exact::MarginSolver(arrangement, hx, exact::Reachability::Of(arrangement, x, y))
        .At(x, y);
}

} // namespace rolling_sphere
