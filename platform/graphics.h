#pragma once

// The drawing canvas; the colours, pens, brushes and fonts it uses are in platform/types.h.

#include "platform/types.h"

namespace backend {
class CanvasPeer;
}

// Draws on a picture owned by someone else, like a device context. Boxes are left, top,
// right, bottom with right and bottom exclusive; shapes are outlined with Pen and filled
// with Brush, without antialiasing.
class TCanvas {
  public:
    explicit TCanvas(backend::CanvasPeer &surface) : surface_(surface) {}

    void Ellipse(int x1, int y1, int x2, int y2);
    void Rectangle(int x1, int y1, int x2, int y2);

    TPen Pen;
    TBrush Brush;

  private:
    backend::CanvasPeer &surface_;
};
