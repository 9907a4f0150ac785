#pragma once

// The strikes page's plan of a building's parts: each part's outline with its height, the
// line that encloses Ae (the outer ends of the largest extension widths), to scale, with a
// scale bar. Drawn from the result alone; without parts, the picture is left blank.

#include <string>

#include "calc/strike_count.h"
#include "platform/graphics.h"
#include "sysutils/sysutils.h"

// What the drawing area is called before anything is drawn on it.
inline constexpr const char *kStrikePlanName = "建筑物平面图";

void DrawStrikePlan(TCanvas &canvas, int width, int height, const strike_count::Result &result,
                    const TFormatSettings &settings);

// What a screen reader says of the plan: how many parts, their heights, and Ae.
std::string StrikePlanDescription(const strike_count::Result &result,
                                  const TFormatSettings &settings);
