#pragma once

// The drawing canvas; the colours, pens, brushes and fonts it uses are in platform/types.h,
// the picture it records in platform/display_list.h.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/display_list.h"
#include "platform/types.h"

namespace backend {
class CanvasPeer;
}

// Draws on a picture owned by someone else, like a device context. It records what is
// drawn as a display list and hands the list to the image, which keeps it and shows it;
// Clear starts a new picture, so a picture drawn anew costs the same however often it is
// drawn.
//
// Boxes are left, top, right, bottom with right and bottom exclusive; Ellipse and
// Rectangle are outlined with Pen and filled with Brush, without smoothing. Lines, arcs
// and polylines take Pen (its colour, width and style); polygons are filled with Brush;
// text is written in Font. Points are the picture's pixels and may lie between them.
class TCanvas {
  public:
    // show is given the picture each time it changes.
    explicit TCanvas(std::function<void(const display::List &)> show) : show_(std::move(show)) {}
    // Shows each picture on the surface.
    explicit TCanvas(backend::CanvasPeer &surface);

    void Ellipse(int x1, int y1, int x2, int y2);
    void Rectangle(int x1, int y1, int x2, int y2);

    void Line(TPointF from, TPointF to);
    void Polyline(const std::vector<TPointF> &points);
    // An arc of the circle about centre; see ArcPoints for the angles.
    void Arc(TPointF centre, double radius, double startDegrees, double sweepDegrees);
    // The closed polygon through the points, filled with Brush, without an outline.
    void Polygon(const std::vector<TPointF> &points);
    // One line of text anchored at the point, as display::Text places it.
    void TextOut(TPointF at, const std::string &text,
                 display::Text::Align align = display::Text::Left,
                 display::Text::Baseline baseline = display::Text::Top);

    // The raster of cells (display::Cells) stretched over the box; nothing where the box is
    // empty, a dimension is below 1, the cells are not columns × rows, the palette has
    // none or more than 256 colours, or an index is outside it.
    void StretchCells(int x1, int y1, int x2, int y2, int columns, int rows,
                      std::vector<TColor> palette, std::vector<std::uint8_t> cells);

    // An empty, white picture.
    void Clear();

    // Between BeginUpdate and the EndUpdate that matches it, drawing is recorded but not
    // shown; EndUpdate shows the result at once. The image is drawn again only when the
    // picture differs from the one it shows.
    void BeginUpdate() { ++updating_; }
    void EndUpdate();

    const display::List &Picture() const { return picture_; }
    // The picture as last shown: what the image shows.
    const display::List &Shown() const { return shown_; }

    TPen Pen;
    TBrush Brush;
    TFont Font;

  private:
    void add(display::Command command);
    void show();

    std::function<void(const display::List &)> show_;
    display::List picture_;
    display::List shown_;
    int updating_ = 0;
};

// The points of an arc of the circle about centre with the radius, from startDegrees
// through sweepDegrees: 0 degrees points right, 90 up, and a positive sweep turns
// anticlockwise as seen on the screen. Both end points are exact; between them no chord is
// longer than two pixels.
std::vector<TPointF> ArcPoints(TPointF centre, double radius, double startDegrees,
                               double sweepDegrees);

// The pieces of a polyline that a dashed pen of this width draws: kDashOn widths drawn,
// kDashOff left out, the pattern running on along the whole polyline, from its start.
std::vector<std::vector<TPointF>> DashPieces(const std::vector<TPointF> &points, int penWidth);
