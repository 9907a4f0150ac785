#include "ui/two_rod_sketch.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "platform/text_metrics.h"

namespace {

constexpr double kMargin = 14;        // left and right of the drawing
constexpr double kCaptionHeight = 18; // above each view, for its caption
constexpr double kViewGap = 10;       // between the plan and the elevation
constexpr double kBelowGround = 22;   // for D under the ground line

constexpr TColor kZoneColor = clBlue;
constexpr TColor kRodColor = clMaroon;
constexpr TColor kSurfaceColor = clGreen;

// A label keeps this far from the point it labels and from the other labels and the rods,
// and this far beyond a line's half width from every line.
constexpr double kLabelGap = 2;
constexpr double kLineRoom = 1;
// How far a label may move out from the point it labels, nearest first; past the first,
// a leader joins them.
constexpr double kLeaderLengths[] = {0, 8, 16, 26, 38, 52};

double degrees(double radians) {
    return radians * 180 / std::numbers::pi;
}

// The angle of the direction from one point to another, y up, in degrees, in [-180, 180):
// a point level with a centre at its left is at -180, so that an arc from it down to the
// bottom of its circle turns the short way.
double direction(TPointF from, TPointF to) {
    const double angle = degrees(std::atan2(to.Y - from.Y, to.X - from.X));
    return angle >= 180 ? angle - 360 : angle;
}

TPointF along(TPointF from, TPointF unit, double length) {
    return {from.X + unit.X * length, from.Y + unit.Y * length};
}

TRectF inflated(const TRectF &box, double by) {
    return {box.Left - by, box.Top - by, box.Right + by, box.Bottom + by};
}

double overlapArea(const TRectF &a, const TRectF &b) {
    const double width = std::min(a.Right, b.Right) - std::max(a.Left, b.Left);
    const double height = std::min(a.Bottom, b.Bottom) - std::max(a.Top, b.Top);
    return width > 0 && height > 0 ? width * height : 0;
}

// Whether the segment from p to q meets the box, its edges included (Liang and Barsky's
// clipping: the part of the segment inside each of the box's four half-planes).
bool meets(TPointF p, TPointF q, const TRectF &box) {
    double enter = 0, leave = 1;
    const auto clip = [&](double towards, double room) {
        if (towards == 0)
            return room >= 0;
        const double t = room / towards;
        if (towards < 0)
            enter = std::max(enter, t);
        else
            leave = std::min(leave, t);
        return enter <= leave;
    };
    const double dx = q.X - p.X, dy = q.Y - p.Y;
    return clip(-dx, p.X - box.Left) && clip(dx, box.Right - p.X) && clip(-dy, p.Y - box.Top) &&
           clip(dy, box.Bottom - p.Y);
}

// A line drawn on the picture, which no label may cross.
struct Stroke {
    std::vector<TPointF> points;
    double halfWidth = 0.5;
    TRectF bounds; // of the points

    Stroke(std::vector<TPointF> line, int width) : points(std::move(line)), halfWidth(width / 2.0) {
        bounds = {points.front().X, points.front().Y, points.front().X, points.front().Y};
        for (const TPointF &p : points)
            bounds = {std::min(bounds.Left, p.X), std::min(bounds.Top, p.Y),
                      std::max(bounds.Right, p.X), std::max(bounds.Bottom, p.Y)};
    }

    // How many of its segments cross the box, grown by the line's half width and room.
    int crossings(const TRectF &box, double room) const {
        const TRectF reach = inflated(box, halfWidth + room);
        if (bounds.Right < reach.Left || reach.Right < bounds.Left || bounds.Bottom < reach.Top ||
            reach.Bottom < bounds.Top)
            return 0;
        int count = 0;
        for (std::size_t i = 1; i < points.size(); ++i)
            count += meets(points[i - 1], points[i], reach);
        return count;
    }
};

// A place for a label: beside the point `at` of what it labels, on the side the unit
// vector `toward` points to on the picture, moved out along it with a leader where
// `leader` allows. `measure` is the line the label gives the length of, drawn with it
// where the label's place decides where it goes; empty where it is drawn already.
struct Spot {
    TPointF at;
    TPointF toward;
    std::vector<TPointF> measure;
    bool leader = true;
};

// A label put at a spot: its text as drawn, the box that covers it, and the leader that
// joins it to the spot (none where it sits right beside it).
struct Placement {
    const Spot *spot = nullptr;
    std::vector<TPointF> leader;
    display::Text text;
    TRectF box;
};

// Metres, x along the rods from rod 1 and y up, to the picture's pixels of one view.
struct View {
    double left;    // pixel x of the smallest x in metres
    double xMin;    // metres
    double originY; // pixel y of y = 0
    double scale;   // pixels per metre

    TPointF at(TPointF metres) const {
        return {left + (metres.X - xMin) * scale, originY - metres.Y * scale};
    }
    TPointF at(double x, double y) const { return at(TPointF{x, y}); }
};

class Sketch {
  public:
    Sketch(TCanvas &canvas, int width, int height, const two_rod::Result &result,
           const TFormatSettings &settings)
        : canvas_(canvas), width_(width), height_(height), r_(result), settings_(settings) {}

    void draw() {
        const double d = r_.inputs.D;
        const double r0 = std::max(r_.r01, r_.r02);
        // Either rod's ground circle may reach past the other's, where one rod is much the
        // taller.
        const double xMin = std::min(-r_.r01, d - r_.r02);
        const double xMax = std::max(d + r_.r02, r_.r01);
        // The elevation reaches the rods' tips as used; a rod taller than hr stands higher
        // but counts only to hr, and the note says so.
        const double top = std::max({r_.h1, r_.h2, std::min(r_.inputs.hx, r_.inputs.hr)});
        const double available = height_ - 2 * kCaptionHeight - kViewGap - kBelowGround - 4;
        const double scale =
            std::min((width_ - 2 * kMargin) / (xMax - xMin), available / (2 * r0 + top));
        if (!(scale > 0) || !std::isfinite(scale))
            return;
        const double left = (width_ - (xMax - xMin) * scale) / 2;
        const View plan{left, xMin, kCaptionHeight + r0 * scale, scale};
        const double elevationTop = kCaptionHeight + 2 * r0 * scale + kViewGap + kCaptionHeight;
        const View elevation{left, xMin, elevationTop + top * scale, scale};

        canvas_.Font = TFont{"MS Sans Serif", -12, 0, clBlack};
        caption({4, 2}, "平面（hx = " + length(r_.inputs.hx) + "）");
        caption({4, elevationTop - kCaptionHeight + 2}, "立面（过两针）");
        drawPlan(plan, xMax);
        drawElevation(elevation, xMin, xMax);
        // The labels once every line is drawn, so that each finds a place clear of them
        // all; those with the fewest places to go first.
        const TPointF rod1 = plan.at(0, 0), rod2 = plan.at(d, 0);
        for (const TPointF rod : {rod1, rod2})
            taken_.push_back(inflated({rod.X, rod.Y, rod.X, rod.Y}, kRodDot));
        labelElevation(elevation, xMin, xMax);
        labelPlan(plan);
        dot(rod1, kRodDot, kRodColor);
        dot(rod2, kRodDot, kRodColor);
    }

  private:
    static constexpr double kRodDot = 3; // radius of a rod in the plan

    std::string length(double metres) const { return two_rod::FormatLength(metres, settings_); }

    void pen(TColor color, int width, TPenStyle style = psSolid) {
        canvas_.Pen = TPen{color, width, style};
    }

    // Draws the line in the pen and keeps the labels off it.
    void stroke(const std::vector<TPointF> &points) {
        if (points.size() < 2)
            return;
        canvas_.Polyline(points);
        strokes_.emplace_back(points, std::max(1, canvas_.Pen.Width));
    }

    void circle(const View &view, TPointF centre, double radius) {
        stroke(ArcPoints(view.at(centre), radius * view.scale, 0, 360));
    }

    void dot(TPointF at, double radius, TColor color) {
        canvas_.Brush.Color = color;
        canvas_.Polygon(ArcPoints(at, radius, 0, 360));
    }

    // A view's caption at its top-left corner: on its baseline, which every backend
    // places alike.
    void caption(TPointF topLeft, const std::string &text) {
        const display::Text placed{display::Text::Left, display::Text::Bottom,
                                   {topLeft.X, topLeft.Y + LineMetrics(canvas_.Font).Ascent},
                                   text, canvas_.Font};
        canvas_.TextOut(placed.at, placed.text, placed.align, placed.baseline);
        taken_.push_back(TextBox(placed));
    }

    // The text set beside the spot, out along it by leader: on the side it points to,
    // kLabelGap from the point, and centred on the point across an axis it runs nearly
    // along. Anchored on its baseline and on the side nearest the point, so that it stays
    // there whatever width a backend sets it in.
    Placement place(const Spot &spot, double leader, const std::string &text) const {
        constexpr double kSideways = 0.38; // sin 22.5°: nearer a diagonal than an axis
        const TPointF from = along(spot.at, spot.toward, leader);
        const TLineMetrics line = LineMetrics(canvas_.Font);
        const double height = line.Ascent + line.Descent;
        display::Text placed{display::Text::Center, display::Text::Bottom, from, text,
                             canvas_.Font};
        if (spot.toward.X > kSideways) {
            placed.align = display::Text::Left;
            placed.at.X += kLabelGap;
        } else if (spot.toward.X < -kSideways) {
            placed.align = display::Text::Right;
            placed.at.X -= kLabelGap;
        }
        double top = from.Y - height / 2;
        if (spot.toward.Y > kSideways)
            top = from.Y + kLabelGap;
        else if (spot.toward.Y < -kSideways)
            top = from.Y - kLabelGap - height;
        placed.at.Y = top + line.Ascent;
        Placement placement{&spot, {}, placed, TextBox(placed)};
        if (leader > 0)
            placement.leader = {spot.at, from};
        return placement;
    }

    // The text with its box's top-left corner there, joined to the spot by a leader that
    // ends kLabelGap short of the box, anchored on the side nearest the spot.
    Placement placeFree(const Spot &spot, TPointF topLeft, double width,
                        const std::string &text) const {
        const TLineMetrics line = LineMetrics(canvas_.Font);
        display::Text placed{display::Text::Center, display::Text::Bottom,
                             {topLeft.X + width / 2, topLeft.Y + line.Ascent}, text,
                             canvas_.Font};
        if (topLeft.X > spot.at.X) {
            placed.align = display::Text::Left;
            placed.at.X = topLeft.X;
        } else if (topLeft.X + width < spot.at.X) {
            placed.align = display::Text::Right;
            placed.at.X = topLeft.X + width;
        }
        Placement placement{&spot, {}, placed, TextBox(placed)};
        const TRectF &box = placement.box;
        const TPointF nearest{std::clamp(spot.at.X, box.Left, box.Right),
                              std::clamp(spot.at.Y, box.Top, box.Bottom)};
        const double distance = std::hypot(nearest.X - spot.at.X, nearest.Y - spot.at.Y);
        if (distance > kLabelGap) {
            const TPointF unit{(nearest.X - spot.at.X) / distance,
                               (nearest.Y - spot.at.Y) / distance};
            placement.leader = {spot.at, along(spot.at, unit, distance - kLabelGap)};
        }
        return placement;
    }

    bool inside(const TRectF &box) const {
        return box.Left >= 0 && box.Top >= 0 && box.Right <= width_ && box.Bottom <= height_;
    }

    // The same label moved the least that puts it inside the picture, where it fits.
    Placement keptInside(Placement placement) const {
        const TRectF &box = placement.box;
        const double dx = box.Left < 0 ? -box.Left : std::min(0.0, width_ - box.Right);
        const double dy = box.Top < 0 ? -box.Top : std::min(0.0, height_ - box.Bottom);
        placement.text.at = {placement.text.at.X + dx, placement.text.at.Y + dy};
        placement.box = TextBox(placement.text);
        return placement;
    }

    // How badly the label would read there: 0 where it is clear of every line (its own
    // measure and leader too) and of the other labels and the rods, and neither its measure
    // nor its leader crosses another label; more the more it is crossed or covered.
    double fault(const Placement &placement) const {
        double fault = 0;
        const auto crossings = [&](const Stroke &line) {
            fault += line.crossings(placement.box, kLineRoom);
            for (const TRectF &other : taken_)
                fault += line.crossings(other, 0);
        };
        for (const Stroke &line : strokes_)
            fault += line.crossings(placement.box, kLineRoom);
        if (placement.spot->measure.size() >= 2)
            crossings(Stroke(placement.spot->measure, 1));
        if (placement.leader.size() >= 2)
            crossings(Stroke(placement.leader, 1));
        for (const TRectF &other : taken_)
            fault += overlapArea(inflated(placement.box, kLabelGap), other);
        return fault;
    }

    // Where the label is clear of everything inside the picture, as near as may be to one
    // of the spots that allow a leader, on a grid of a few pixels; none where it fits
    // nowhere.
    std::optional<Placement> nearestClear(const std::string &text,
                                          const std::vector<Spot> &spots) const {
        constexpr double kStep = 3;
        const TLineMetrics line = LineMetrics(canvas_.Font);
        const double width = WholePixelTextWidth(canvas_.Font, text);
        const double height = line.Ascent + line.Descent;
        struct Corner {
            double distance;
            const Spot *spot;
            TPointF topLeft;
        };
        std::vector<Corner> corners;
        for (double top = 0; top + height <= height_; top += kStep)
            for (double left = 0; left + width <= width_; left += kStep) {
                Corner nearest{std::numeric_limits<double>::infinity(), nullptr, {left, top}};
                for (const Spot &spot : spots) {
                    if (!spot.leader)
                        continue;
                    const double dx = std::max({left - spot.at.X, 0.0, spot.at.X - left - width});
                    const double dy = std::max({top - spot.at.Y, 0.0, spot.at.Y - top - height});
                    if (const double distance = std::hypot(dx, dy); distance < nearest.distance)
                        nearest = {distance, &spot, {left, top}};
                }
                if (nearest.spot)
                    corners.push_back(nearest);
            }
        std::stable_sort(corners.begin(), corners.end(), [](const Corner &a, const Corner &b) {
            return a.distance < b.distance;
        });
        for (const Corner &corner : corners) {
            const Placement placement = placeFree(*corner.spot, corner.topLeft, width, text);
            if (inside(placement.box) && fault(placement) == 0)
                return placement;
        }
        return std::nullopt;
    }

    // Writes the label at the first of the spots, nearest first, where it is inside the
    // picture and clear of everything (fault 0); else at the nearest place clear of
    // everything, with a leader; where there is none, where it is least in the way, kept
    // inside the picture. Draws the spot's measure and the leader with it.
    void label(const std::string &text, TColor color, const std::vector<Spot> &spots) {
        std::vector<Placement> tried;
        for (const double leader : kLeaderLengths)
            for (const Spot &spot : spots) {
                if (leader > 0 && !spot.leader)
                    continue;
                const Placement placement = place(spot, leader, text);
                if (inside(placement.box) && fault(placement) == 0)
                    return put(placement, color);
                tried.push_back(keptInside(placement));
            }
        if (const auto placement = nearestClear(text, spots))
            return put(*placement, color);
        if (tried.empty())
            return;
        const auto faults = [&](const Placement &a, const Placement &b) {
            return fault(a) < fault(b);
        };
        put(*std::min_element(tried.begin(), tried.end(), faults), color);
    }

    void put(const Placement &placement, TColor color) {
        pen(color, 1);
        stroke(placement.spot->measure);
        stroke(placement.leader);
        canvas_.Font.Color = color;
        const display::Text &text = placement.text;
        canvas_.TextOut(text.at, text.text, text.align, text.baseline);
        taken_.push_back(placement.box);
    }

    // The outline of what both rods protect at hx when they protect jointly: each rod's
    // circle of rx on its far side, joined by arcs of radius k about C and E, the points
    // where the ground circles meet. Each arc of k touches both circles of rx, since C lies
    // r0 from each rod and r0 = rx + k.
    std::vector<TPointF> jointOutline(const View &view) const {
        const double d = r_.inputs.D, d1 = *r_.D1, b0 = *r_.b0, k = *r_.k;
        const TPointF a{0, 0}, b{d, 0}, c{d1, b0}, e{d1, -b0};
        const double towardsC = direction(a, c); // from rod 1
        const double fromBToC = direction(b, c); // from rod 2
        std::vector<TPointF> outline;
        const auto add = [&](TPointF centre, double radius, double start, double sweep) {
            for (const TPointF &p : ArcPoints(view.at(centre), radius * view.scale, start, sweep))
                outline.push_back(p);
        };
        add(a, *r_.rx1, towardsC, 360 - 2 * towardsC);
        const double eToA = direction(e, a), eToB = direction(e, b);
        add(e, k, eToA, eToB - eToA);
        add(b, *r_.rx2, -fromBToC, 2 * fromBToC);
        const double cToB = direction(c, b), cToA = direction(c, a);
        add(c, k, cToB, cToA - cToB);
        return outline;
    }

    void drawPlan(const View &view, double xMax) {
        const double d = r_.inputs.D;
        // The axis through the rods.
        pen(clBlack, 1);
        stroke({view.at(view.xMin, 0), view.at(xMax, 0)});
        // What each rod protects on the ground.
        pen(clBlack, 1, psDash);
        circle(view, {0, 0}, r_.r01);
        circle(view, {d, 0}, r_.r02);

        pen(kZoneColor, 2);
        if (r_.bx) {
            std::vector<TPointF> outline = jointOutline(view);
            outline.push_back(outline.front());
            stroke(outline);
        } else {
            if (r_.rx1)
                circle(view, {0, 0}, *r_.rx1);
            if (r_.rx2)
                circle(view, {d, 0}, *r_.rx2);
        }
    }

    // Where rx of a rod may be written: at the end of a radius drawn from the rod in one of
    // the directions (degrees, y up, in order of preference) that reach the drawn part of
    // its circle, |angle| at least `least` and at most `most`, the label out beyond the
    // circle; or beside the middle of such a radius, inside the circle.
    static std::vector<Spot> radiusSpots(const View &view, TPointF rod, double radius,
                                         std::initializer_list<double> angles, double least,
                                         double most) {
        std::vector<Spot> ends, besides;
        const TPointF centre = view.at(rod);
        for (const double angle : angles) {
            if (std::abs(angle) < least || std::abs(angle) > most)
                continue;
            const double radians = angle * std::numbers::pi / 180;
            const TPointF out{std::cos(radians), -std::sin(radians)};
            const TPointF end = along(centre, out, radius * view.scale);
            ends.push_back({end, out, {centre, end}});
            const TPointF middle = along(centre, out, radius * view.scale / 2);
            for (const TPointF side : {TPointF{out.Y, -out.X}, TPointF{-out.Y, out.X}})
                besides.push_back({middle, side, {centre, end}, false});
        }
        ends.insert(ends.end(), besides.begin(), besides.end());
        return ends;
    }

    void labelPlan(const View &view) {
        const double d = r_.inputs.D;
        // bx, the narrowest half-width between the rods, at CE, below the axis or above it
        // (the zone is symmetric): beside its middle, else out beyond its end.
        if (r_.bx) {
            const double d1 = *r_.D1;
            const TPointF base = view.at(d1, 0);
            std::vector<Spot> middles, ends;
            for (const double side : {-1.0, 1.0}) {
                const TPointF end = view.at(d1, side * *r_.bx);
                const TPointF middle{base.X, (base.Y + end.Y) / 2};
                const double out = -side; // on the picture, y grows downward
                for (const double x : {1.0, -1.0})
                    middles.push_back({middle, {x, 0}, {base, end}});
                for (const TPointF toward : {TPointF{0, out}, TPointF{0.7071, out * 0.7071},
                                             TPointF{-0.7071, out * 0.7071}})
                    ends.push_back({end, toward, {base, end}});
            }
            middles.insert(middles.end(), ends.begin(), ends.end());
            label("bx=" + length(*r_.bx), kZoneColor, middles);
        }
        // rx1 away from rod 2, up and to the left first; rx2 likewise to the right. Where
        // the rods protect jointly, only the part of each circle beyond C and E is drawn.
        double least1 = 0, most2 = 180;
        if (r_.bx) {
            least1 = direction({0, 0}, {*r_.D1, *r_.b0});
            most2 = direction({d, 0}, {*r_.D1, *r_.b0});
        }
        if (r_.rx1)
            label("rx1=" + length(*r_.rx1), kZoneColor,
                  radiusSpots(view, {0, 0}, *r_.rx1, {135, -135, 180, 90, -90, 45, -45, 0},
                              least1, 180));
        if (r_.rx2)
            label("rx2=" + length(*r_.rx2), kZoneColor,
                  radiusSpots(view, {d, 0}, *r_.rx2, {45, -45, 0, 90, -90, 135, -135, 180}, 0,
                              most2));
    }

    // The single-rod boundary on one side of a rod: the arc of radius hr about the point
    // at height hr and r0 to that side, from the rod's tip down to the ground.
    void singleArc(const View &view, double rodX, double height, double r0, int side) {
        const TPointF centre{rodX + side * r0, r_.inputs.hr};
        const double start = direction(centre, {rodX, height});
        stroke(ArcPoints(view.at(centre), r_.inputs.hr * view.scale, start, -90 - start));
    }

    void drawElevation(const View &view, double xMin, double xMax) {
        const double d = r_.inputs.D, hr = r_.inputs.hr, hx = r_.inputs.hx;
        pen(clBlack, 1);
        stroke({view.at(xMin, 0), view.at(xMax, 0)});

        pen(kZoneColor, 2);
        singleArc(view, 0, r_.h1, r_.r01, -1);
        singleArc(view, d, r_.h2, r_.r02, +1);
        if (r_.kind == two_rod::Case::Joint) {
            // The upper edge between the rods: about O' at height hr above CE, through both
            // tips; its lowest point is h0.
            const TPointF centre{*r_.D1, hr};
            const double radius = hr - *r_.h0;
            const double start = direction(centre, {0, r_.h1});
            const double end = direction(centre, {d, r_.h2});
            stroke(ArcPoints(view.at(centre), radius * view.scale, start, end - start));
            pen(kZoneColor, 1);
            stroke({view.at(*r_.D1, 0), view.at(*r_.D1, *r_.h0)});
        } else {
            singleArc(view, 0, r_.h1, r_.r01, +1);
            singleArc(view, d, r_.h2, r_.r02, -1);
        }

        if (hx <= std::max(r_.h1, r_.h2)) {
            pen(kSurfaceColor, 1, psDash);
            canvas_.Polyline({view.at(xMin, hx), view.at(xMax, hx)});
            // The whole line, gaps too, so that no label sits in a gap.
            strokes_.emplace_back(std::vector{view.at(xMin, hx), view.at(xMax, hx)}, 1);
        }

        pen(kRodColor, 3);
        stroke({view.at(0, 0), view.at(0, r_.h1)});
        stroke({view.at(d, 0), view.at(d, r_.h2)});

        // D under the ground, between the rods.
        TPointF from = view.at(0, 0), to = view.at(d, 0);
        from.Y += kDimensionBelow;
        to.Y += kDimensionBelow;
        pen(clBlack, 1);
        stroke({from, to});
        stroke({{from.X, from.Y - 4}, {from.X, from.Y + 4}});
        stroke({{to.X, to.Y - 4}, {to.X, to.Y + 4}});
    }

    void labelElevation(const View &view, double xMin, double xMax) {
        const double d = r_.inputs.D, hx = r_.inputs.hx;
        // D under its dimension line, else, where the rods stand closer than it is wide,
        // beside it.
        TPointF from = view.at(0, 0), to = view.at(d, 0);
        from.Y += kDimensionBelow;
        to.Y += kDimensionBelow;
        label("D=" + length(d), clBlack,
              {{{(from.X + to.X) / 2, from.Y}, {0, 1}, {}, false},
               {to, {1, 0}, {}, false},
               {from, {-1, 0}, {}, false}});

        // h0 beside its line from the ground to the lowest point of the upper edge, else
        // above that point.
        if (r_.kind == two_rod::Case::Joint) {
            std::vector<Spot> spots;
            const TPointF ground = view.at(*r_.D1, 0), lowest = view.at(*r_.D1, *r_.h0);
            for (const double part : {0.5, 0.25, 0.75})
                for (const double x : {1.0, -1.0})
                    spots.push_back(
                        {{ground.X, ground.Y + (lowest.Y - ground.Y) * part}, {x, 0}, {}});
            for (const TPointF toward : {TPointF{0, -1}, TPointF{0.7071, -0.7071},
                                         TPointF{-0.7071, -0.7071}})
                spots.push_back({lowest, toward, {}});
            label("h0=" + length(*r_.h0), kZoneColor, spots);
        }

        // hx at an end of its line, above it or below, else along it.
        if (hx <= std::max(r_.h1, r_.h2)) {
            const TPointF first = view.at(xMin, hx), last = view.at(xMax, hx);
            std::vector<Spot> spots{{last, {-0.7071, -0.7071}, {}, false},
                                    {last, {-0.7071, 0.7071}, {}, false},
                                    {first, {0.7071, -0.7071}, {}, false},
                                    {first, {0.7071, 0.7071}, {}, false}};
            for (const double part : {0.9, 0.1, 0.75, 0.25, 0.5})
                for (const double y : {-1.0, 1.0})
                    spots.push_back(
                        {{first.X + (last.X - first.X) * part, first.Y}, {0, y}, {}, true});
            label("hx", kSurfaceColor, spots);
        }
    }

    // The dimension line of D under the ground.
    static constexpr double kDimensionBelow = 10;

    TCanvas &canvas_;
    int width_, height_;
    const two_rod::Result &r_;
    const TFormatSettings &settings_;
    std::vector<Stroke> strokes_; // every line drawn so far
    std::vector<TRectF> taken_;   // the labels and captions so far, and the rods
};

} // namespace

void DrawTwoRodSketch(TCanvas &canvas, int width, int height, const two_rod::Result &result,
                      const TFormatSettings &settings) {
    canvas.BeginUpdate();
    canvas.Clear();
    Sketch(canvas, width, height, result, settings).draw();
    canvas.EndUpdate();
}
