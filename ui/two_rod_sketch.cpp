#include "ui/two_rod_sketch.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>
#include <string>
#include <vector>

#include "calc/measure_text.h"
#include "platform/text_metrics.h"
#include "ui/label_layout.h"

namespace {

constexpr double kMargin = 14;        // left and right of the drawing
constexpr double kCaptionHeight = 18; // above each view, for its caption
constexpr double kViewGap = 10;       // between the plan and the elevation
constexpr double kBelowGround = 22;   // for D under the ground line

constexpr TColor kZoneColor = clBlue;
constexpr TColor kRodColor = clMaroon;
constexpr TColor kSurfaceColor = clGreen;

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
            labels_.KeepUncovered(
                {rod.X - kRodDot, rod.Y - kRodDot, rod.X + kRodDot, rod.Y + kRodDot});
        labelElevation(elevation, xMin, xMax);
        labelPlan(plan);
        dot(rod1, kRodDot, kRodColor);
        dot(rod2, kRodDot, kRodColor);
    }

  private:
    static constexpr double kRodDot = 3; // radius of a rod in the plan

    std::string length(double metres) const { return measure::Length(metres, settings_); }

    void pen(TColor color, int width, TPenStyle style = psSolid) {
        canvas_.Pen = TPen{color, width, style};
    }

    // Draws the line in the pen and keeps the labels off it.
    void stroke(const std::vector<TPointF> &points) {
        canvas_.Polyline(points);
        labels_.AddLine(points, canvas_.Pen.Width);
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
        const display::Text placed{display::Text::Left,
                                   display::Text::Bottom,
                                   {topLeft.X, topLeft.Y + LineMetrics(canvas_.Font).Ascent},
                                   text,
                                   canvas_.Font};
        canvas_.TextOut(placed.at, placed.text, placed.align, placed.baseline);
        labels_.AddText(TextBox(placed));
    }

    // Writes the label where the layout puts it, with the line it measures and its leader.
    void label(const std::string &text, TColor color, const std::vector<LabelSpot> &spots) {
        canvas_.Font.Color = color;
        const auto placed = labels_.Place(text, canvas_.Font, spots);
        if (!placed)
            return;
        pen(color, 1);
        canvas_.Polyline(placed->measure);
        canvas_.Polyline(placed->leader);
        canvas_.TextOut(placed->text.at, placed->text.text, placed->text.align,
                        placed->text.baseline);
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
    static std::vector<LabelSpot> radiusSpots(const View &view, TPointF rod, double radius,
                                              std::initializer_list<double> angles, double least,
                                              double most) {
        std::vector<LabelSpot> ends, besides;
        const TPointF centre = view.at(rod);
        for (const double angle : angles) {
            if (std::abs(angle) < least || std::abs(angle) > most)
                continue;
            const double radians = angle * std::numbers::pi / 180;
            const TPointF out{std::cos(radians), -std::sin(radians)};
            const double length = radius * view.scale;
            const TPointF end{centre.X + out.X * length, centre.Y + out.Y * length};
            ends.push_back({end, out, {centre, end}});
            const TPointF middle{(centre.X + end.X) / 2, (centre.Y + end.Y) / 2};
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
            std::vector<LabelSpot> middles, ends;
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
                  radiusSpots(view, {0, 0}, *r_.rx1, {135, -135, 180, 90, -90, 45, -45, 0}, least1,
                              180));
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
            labels_.AddLine({view.at(xMin, hx), view.at(xMax, hx)}, 1);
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
               {to, {1, 0}, {}},
               {from, {-1, 0}, {}}});

        // h0 beside its line from the ground to the lowest point of the upper edge, else
        // above that point.
        if (r_.kind == two_rod::Case::Joint) {
            std::vector<LabelSpot> spots;
            const TPointF ground = view.at(*r_.D1, 0), lowest = view.at(*r_.D1, *r_.h0);
            for (const double part : {0.5, 0.25, 0.75})
                for (const double x : {1.0, -1.0})
                    spots.push_back(
                        {{ground.X, ground.Y + (lowest.Y - ground.Y) * part}, {x, 0}, {}});
            for (const TPointF toward :
                 {TPointF{0, -1}, TPointF{0.7071, -0.7071}, TPointF{-0.7071, -0.7071}})
                spots.push_back({lowest, toward, {}});
            label("h0=" + length(*r_.h0), kZoneColor, spots);
        }

        // hx at an end of its line, above it or below, else along it.
        if (hx <= std::max(r_.h1, r_.h2)) {
            const TPointF first = view.at(xMin, hx), last = view.at(xMax, hx);
            std::vector<LabelSpot> spots{{last, {-0.7071, -0.7071}, {}, false},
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
    LabelLayout labels_{static_cast<double>(width_), static_cast<double>(height_)};
};

} // namespace

void DrawTwoRodSketch(TCanvas &canvas, int width, int height, const two_rod::Result &result,
                      const TFormatSettings &settings) {
    canvas.BeginUpdate();
    canvas.Clear();
    Sketch(canvas, width, height, result, settings).draw();
    canvas.EndUpdate();
}
