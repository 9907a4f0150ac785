#pragma once

// The second page's sketch, drawn to scale: above, the plan at the height of the protected
// surface (each rod's circle of rx, the joint section between them bounded by arcs of
// radius sqrt(hx(2hr - hx)) about C and E, the ground circles dashed); below, the elevation
// through both rods (the ground, the rods, the upper edge between them about O' at height
// hr, the single-rod arcs outside, hx dashed), with D, rx1, rx2, bx, h0 and hx written
// beside what they measure, each inside the picture and clear of the lines and of one
// another (ui/label_layout.h).

#include "calc/two_rod.h"
#include "platform/graphics.h"
#include "sysutils/sysutils.h"

// What the drawing area is called before anything is drawn on it.
inline constexpr const char *kSketchName = "双支避雷针保护范围示意图";

// Replaces the canvas's picture with the sketch of result, fitted into width x height.
void DrawTwoRodSketch(TCanvas &canvas, int width, int height, const two_rod::Result &result,
                      const TFormatSettings &settings);
