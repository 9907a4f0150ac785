#pragma once

// A picture as a list of drawing commands, recorded by TCanvas (platform/graphics.h) and
// handed whole to the backend, which draws it in one switch over the command kinds. What
// needs working out (an arc's points, a dash pattern) is worked out once, here in the
// layer, when the command is recorded: a backend only draws boxes, solid polylines,
// filled polygons and text. A backend may include this header.
//
// Coordinates are the picture's own pixels at 96 dpi, origin at its top-left corner, y
// growing downward; a backend that draws at a higher resolution scales them.

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "platform/types.h"

struct TPointF {
    double X = 0;
    double Y = 0;
    bool operator==(const TPointF &) const = default;
};

namespace display {

// An ellipse inscribed in the box, or the box itself, outlined with the pen and filled
// with the brush in one call, without smoothing. The box is left, top, right, bottom, with
// right and bottom exclusive; the outline, a whole number of device pixels wide, lies
// inside it. Pixel for pixel what a GDI Ellipse or Rectangle draws at 96 dpi.
struct Box {
    enum Kind { Ellipse, Rectangle } kind = Rectangle;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    TPen pen;
    TBrush brush;
    bool operator==(const Box &) const = default;
};

// Straight segments through the points, in the pen's colour and width (at least one
// device pixel), always solid: a dashed pen has already become one Line per dash. Ends
// and joins are round. Smoothing is the backend's choice.
struct Line {
    std::vector<TPointF> points;
    TColor color = clBlack;
    int width = 1;
    bool operator==(const Line &) const = default;
};

// The polygon through the points, closed, filled in the colour without an outline.
struct Fill {
    std::vector<TPointF> points;
    TColor color = clWhite;
    bool operator==(const Fill &) const = default;
};

// One line of text in the font (the layout's "MS Sans Serif" is the program's own font),
// placed by its anchor: the point at the text's left, centre or right, and its top,
// middle or baseline.
struct Text {
    enum Align { Left, Center, Right } align = Left;
    enum Baseline { Top, Middle, Bottom } baseline = Top;
    TPointF at;
    std::string text;
    TFont font;
    bool operator==(const Text &) const = default;
};

// A raster of cells, each an index into the palette, stretched over the box from (x1, y1) to
// (x2, y2), right and bottom exclusive, without smoothing: each cell a block of one colour,
// its edges sharp at any scale, so that a map of thousands of cells is one command. cells
// holds columns × rows indices, row by row from the top, each row from the left. The
// canvas records only a consistent raster (TCanvas::StretchCells), so every index names a
// colour of the palette, which has 1 to 256 of them.
struct Cells {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int columns = 0, rows = 0;
    std::vector<TColor> palette;
    std::vector<std::uint8_t> cells;
    bool operator==(const Cells &) const = default;
};

using Command = std::variant<Box, Line, Fill, Text, Cells>;

// Drawn in order over a white picture.
using List = std::vector<Command>;

// The dash pattern of psDash: on, off, in pen widths, repeated along the whole polyline.
inline constexpr double kDashOn = 6;
inline constexpr double kDashOff = 4;

} // namespace display
