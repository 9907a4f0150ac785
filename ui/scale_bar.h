#pragma once

// The scale bar under a plan drawn to scale: a round length, 1, 2 or 5 times a power of ten
// metres, no longer than longest pixels, as a line with its ends turned up and its length
// written above it in the canvas's font.

#include "platform/graphics.h"
#include "sysutils/sysutils.h"

// scale in pixels a metre; the bar ends at right, its line 4 pixels above baseline, where
// the legend beside it stands on the same baseline.
void DrawScaleBar(TCanvas &canvas, double right, double baseline, double scale, double longest,
                  TColor color, const TFormatSettings &settings);
