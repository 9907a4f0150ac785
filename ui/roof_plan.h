#pragma once

// The roof page's plan: the protection as one raster of cells (on each surface, at its own
// height, protected or not, the higher surface over the lower; beyond them, the zone at hx in
// a lighter tint), every surface's outline (the others numbered "面1" …), each conductor
// numbered as its line of "接闪器", a legend and a scale bar. Everything is drawn from the
// result, nothing computed again: a surface's cells are coloured from its own, so that a red
// cell shows wherever the result counts an unprotected point, and none where it calls the
// surface protected.

#include <string>

#include "calc/roof.h"
#include "platform/graphics.h"
#include "sysutils/sysutils.h"

// How the plan maps the roof's metres (x right, y up from the roof's corner (0, 0)) to the
// picture's pixels (y down), and back.
struct PlanView {
    double left = 0, bottom = 0; // the pixel of plan point (x0, y0)
    double x0 = 0, y0 = 0;       // metres
    double scale = 1;            // pixels per metre

    TPointF ToPicture(double x, double y) const {
        return {left + (x - x0) * scale, bottom - (y - y0) * scale};
    }
    // The plan point under the picture's pixel (px, py), at the pixel's centre.
    TPointF ToPlan(int px, int py) const {
        return {x0 + (px + 0.5 - left) / scale, y0 + (bottom - (py + 0.5)) / scale};
    }
};

// What the drawing area is called before anything is drawn on it.
inline constexpr const char *kRoofPlanName = "屋面保护范围平面图";

// Replaces the canvas's picture with the plan of result, fitted into width × height, and
// gives the mapping it drew with. Where the view's coverage cannot be computed, the plan
// shows the roof and the conductors without it.
PlanView DrawRoofPlan(TCanvas &canvas, int width, int height, const roof::Result &result,
                      const TFormatSettings &settings);

// What a screen reader says of the plan: the roof, how many other surfaces, the share
// protected and the verdict.
std::string RoofPlanDescription(const roof::Result &result, const TFormatSettings &settings);
