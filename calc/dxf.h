#pragma once

// A drawing written as an ASCII DXF of version R2010 (AC1024), the oldest that every CAD
// program still in use reads and the first whose text is UTF-8 whatever the code page.
// Debian packages no C++ DXF library that writes R2010 and builds for Windows and the
// browser as well (dxflib stops at R2000, dime at R14), so the few entities a plan needs are
// written here: closed and open polylines with an elevation, lines, points, circles and
// single-line text, on named layers with their colours, in one text style.
//
// Besides the entities the file holds what an R2010 reader expects to find: the header's
// version, units and handle seed; the tables (viewport, line types, layers, text styles,
// views, coordinate systems, applications, dimension style, block records); the model and
// paper space blocks; the root dictionary with its groups and layouts. Every object has a
// handle and names its owner. Nothing here formats a number for the user: coordinates are
// written to the micrometre, with "." whatever the locale.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dxf {

struct Point {
    double x = 0, y = 0;
};

// A layer: its name (any UTF-8 text without line breaks), its AutoCAD colour index, which
// every reader knows, and the same colour as 0xRRGGBB, which newer readers show instead
// (none for index 7, which is black on white and white on black).
struct Layer {
    std::string name;
    int colourIndex = 7;
    std::optional<std::uint32_t> rgb;
};

// Where a text's insertion point is on it.
enum class Align { BaseLeft, MiddleCentre };

class Drawing {
  public:
    // The text style every text uses, by name, and its TrueType font file; the layers the
    // entities go on ("0" is always there, and is where nothing else goes).
    Drawing(std::string textStyle, std::string fontFile, std::vector<Layer> layers,
            int insertionUnits);

    // layer is an index into the layers given. Texts lose any line break they hold.
    void Polyline(std::size_t layer, const std::vector<Point> &points, double elevation,
                  bool closed);
    void Line(std::size_t layer, double x1, double y1, double z1, double x2, double y2, double z2);
    void PointAt(std::size_t layer, double x, double y, double z);
    void Circle(std::size_t layer, double x, double y, double z, double radius);
    void Text(std::size_t layer, double x, double y, double z, double height, std::string_view text,
              Align align = Align::BaseLeft);

    // The whole file, LF line ends.
    std::string Write() const;

  private:
    struct Group {
        int code;
        std::string value;
    };
    struct Entity {
        std::string type;
        std::size_t layer;
        std::vector<Group> groups; // after the layer
    };
    std::string textStyle_, fontFile_;
    std::vector<Layer> layers_;
    int units_;
    std::vector<Entity> entities_;
    double xMin_ = 0, yMin_ = 0, zMin_ = 0, xMax_ = 0, yMax_ = 0, zMax_ = 0;
    bool empty_ = true;

    void take(double x, double y, double z);
};

// A number as a DXF group holds it: to the micrometre, never "-0", always with a point.
std::string Number(double value);

} // namespace dxf
