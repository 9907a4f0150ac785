#include "ui/two_rod_sketch.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr double kMargin = 14;       // left and right of the drawing
constexpr double kCaptionHeight = 18; // above each view, for its caption
constexpr double kViewGap = 10;       // between the plan and the elevation
constexpr double kBelowGround = 22;   // for D under the ground line

constexpr TColor kZoneColor = clBlue;
constexpr TColor kRodColor = clMaroon;
constexpr TColor kSurfaceColor = clGreen;

double degrees(double radians) {
    return radians * 180 / std::numbers::pi;
}

// The angle of the direction from one point to another, y up, in degrees, in (-270, 90]:
// a point level with a centre at its left is at -180, so that an arc from it down to the
// bottom of its circle turns the short way.
double direction(TPointF from, TPointF to) {
    const double angle = degrees(std::atan2(to.Y - from.Y, to.X - from.X));
    return angle > 90 ? angle - 360 : angle;
}

// Metres, x along the rods from rod 1 and y up, to the picture's pixels of one view.
struct View {
    double left;  // pixel x of the smallest x in metres
    double xMin;  // metres
    double originY; // pixel y of y = 0
    double scale; // pixels per metre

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
        const double available =
            height_ - 2 * kCaptionHeight - kViewGap - kBelowGround - 4;
        const double scale = std::min((width_ - 2 * kMargin) / (xMax - xMin),
                                      available / (2 * r0 + top));
        if (!(scale > 0) || !std::isfinite(scale))
            return;
        const double left = (width_ - (xMax - xMin) * scale) / 2;
        const View plan{left, xMin, kCaptionHeight + r0 * scale, scale};
        const double elevationTop = kCaptionHeight + 2 * r0 * scale + kViewGap + kCaptionHeight;
        const View elevation{left, xMin, elevationTop + top * scale, scale};

        canvas_.Font = TFont{"MS Sans Serif", -12, 0, clBlack};
        canvas_.TextOut({4, 2}, "平面（hx = " + length(r_.inputs.hx) + "）");
        canvas_.TextOut({4, elevationTop - kCaptionHeight + 2}, "立面（过两针）");
        drawPlan(plan, xMax);
        drawElevation(elevation, xMin, xMax);
    }

  private:
    std::string length(double metres) const {
        return two_rod::FormatLength(metres, settings_);
    }

    void pen(TColor color, int width, TPenStyle style = psSolid) {
        canvas_.Pen = TPen{color, width, style};
    }

    void circle(const View &view, TPointF centre, double radius) {
        canvas_.Polyline(
            ArcPoints(view.at(centre), radius * view.scale, 0, 360));
    }

    void dot(TPointF at, double radius, TColor color) {
        canvas_.Brush.Color = color;
        canvas_.Polygon(ArcPoints(at, radius, 0, 360));
    }

    void label(TPointF at, const std::string &text, TColor color,
               display::Text::Align align = display::Text::Left,
               display::Text::Baseline baseline = display::Text::Bottom) {
        canvas_.Font.Color = color;
        canvas_.TextOut(at, text, align, baseline);
    }

    // The outline of what both rods protect at hx when they protect jointly: each rod's
    // circle of rx on its far side, joined by arcs of radius k about C and E, the points
    // where the ground circles meet. Each arc of k touches both circles of rx, since C lies
    // r0 from each rod and r0 = rx + k.
    std::vector<TPointF> jointOutline(const View &view) const {
        const double d = r_.inputs.D, d1 = *r_.D1, b0 = *r_.b0, k = *r_.k;
        const TPointF a{0, 0}, b{d, 0}, c{d1, b0}, e{d1, -b0};
        // Angles in (-180, 180] here: every arc of the outline is given its turn explicitly.
        const auto direction = [](TPointF from, TPointF to) {
            return degrees(std::atan2(to.Y - from.Y, to.X - from.X));
        };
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
        canvas_.Line(view.at(view.xMin, 0), view.at(xMax, 0));
        // What each rod protects on the ground.
        pen(clBlack, 1, psDash);
        circle(view, {0, 0}, r_.r01);
        circle(view, {d, 0}, r_.r02);

        pen(kZoneColor, 2);
        if (r_.bx) {
            std::vector<TPointF> outline = jointOutline(view);
            outline.push_back(outline.front());
            canvas_.Polyline(outline);
            // bx, the narrowest half-width between the rods, at CE.
            const double d1 = *r_.D1;
            pen(kZoneColor, 1);
            canvas_.Line(view.at(d1, 0), view.at(d1, -*r_.bx));
            label(view.at(d1, -*r_.bx / 2), " bx=" + length(*r_.bx), kZoneColor,
                  display::Text::Left, display::Text::Middle);
        } else {
            if (r_.rx1)
                circle(view, {0, 0}, *r_.rx1);
            if (r_.rx2)
                circle(view, {d, 0}, *r_.rx2);
        }
        // rx1 up and to the left of rod 1, rx2 up and to the right of rod 2.
        const double diagonal = std::numbers::sqrt2 / 2;
        pen(kZoneColor, 1);
        if (r_.rx1) {
            const TPointF end = view.at(-*r_.rx1 * diagonal, *r_.rx1 * diagonal);
            canvas_.Line(view.at(0, 0), end);
            label(end, "rx1=" + length(*r_.rx1), kZoneColor, display::Text::Right);
        }
        if (r_.rx2) {
            const TPointF end = view.at(d + *r_.rx2 * diagonal, *r_.rx2 * diagonal);
            canvas_.Line(view.at(d, 0), end);
            label(end, "rx2=" + length(*r_.rx2), kZoneColor, display::Text::Left);
        }
        dot(view.at(0, 0), 3, kRodColor);
        dot(view.at(d, 0), 3, kRodColor);
    }

    // The single-rod boundary on one side of a rod: the arc of radius hr about the point
    // at height hr and r0 to that side, from the rod's tip down to the ground.
    void singleArc(const View &view, double rodX, double height, double r0, int side) {
        const TPointF centre{rodX + side * r0, r_.inputs.hr};
        const double start = direction(centre, {rodX, height});
        canvas_.Polyline(
            ArcPoints(view.at(centre), r_.inputs.hr * view.scale, start, -90 - start));
    }

    void drawElevation(const View &view, double xMin, double xMax) {
        const double d = r_.inputs.D, hr = r_.inputs.hr, hx = r_.inputs.hx;
        pen(clBlack, 1);
        canvas_.Line(view.at(xMin, 0), view.at(xMax, 0));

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
            canvas_.Polyline(ArcPoints(view.at(centre), radius * view.scale, start, end - start));
            pen(kZoneColor, 1);
            canvas_.Line(view.at(*r_.D1, 0), view.at(*r_.D1, *r_.h0));
            label(view.at(*r_.D1, *r_.h0 / 2), " h0=" + length(*r_.h0), kZoneColor,
                  display::Text::Left, display::Text::Middle);
        } else {
            singleArc(view, 0, r_.h1, r_.r01, +1);
            singleArc(view, d, r_.h2, r_.r02, -1);
        }

        if (hx <= std::max(r_.h1, r_.h2)) {
            pen(kSurfaceColor, 1, psDash);
            canvas_.Line(view.at(xMin, hx), view.at(xMax, hx));
            label(view.at(xMax, hx), "hx", kSurfaceColor, display::Text::Right);
        }

        pen(kRodColor, 3);
        canvas_.Line(view.at(0, 0), view.at(0, r_.h1));
        canvas_.Line(view.at(d, 0), view.at(d, r_.h2));

        // D under the ground, between the rods.
        const double below = 8;
        TPointF from = view.at(0, 0), to = view.at(d, 0);
        from.Y += below;
        to.Y += below;
        pen(clBlack, 1);
        canvas_.Line(from, to);
        canvas_.Line({from.X, from.Y - 4}, {from.X, from.Y + 4});
        canvas_.Line({to.X, to.Y - 4}, {to.X, to.Y + 4});
        label({(from.X + to.X) / 2, from.Y + 2}, "D=" + length(d), clBlack,
              display::Text::Center, display::Text::Top);
    }

    TCanvas &canvas_;
    int width_, height_;
    const two_rod::Result &r_;
    const TFormatSettings &settings_;
};

} // namespace

void DrawTwoRodSketch(TCanvas &canvas, int width, int height, const two_rod::Result &result,
                      const TFormatSettings &settings) {
    canvas.BeginUpdate();
    canvas.Clear();
    Sketch(canvas, width, height, result, settings).draw();
    canvas.EndUpdate();
}
