#include "platform/graphics.h"

#include "platform/backend.h"

void TCanvas::Ellipse(int x1, int y1, int x2, int y2) {
    surface_.Ellipse(x1, y1, x2, y2, Pen, Brush);
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2) {
    surface_.Rectangle(x1, y1, x2, y2, Pen, Brush);
}
