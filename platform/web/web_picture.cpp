#include "platform/web/web_picture.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/overloaded.h"
#include "platform/web/web_program_font.h"

// The list as it crosses into the page: each command is its kind, then its numbers; a
// text's strings and a raster's cells are a start and a length in bytes of the byte buffer,
// so that a text may hold any byte, a NUL too, and a raster of thousands of cells costs a
// byte each, not a number. Colours are 0x00BBGGRR. The page reads it back in
// lrcReadPicture (js/picture.js), which must agree with this; a kind is the index of the
// command's type in display::Command:
//   0 box:   ellipse (1) or rectangle (0), x1, y1, x2, y2, pen colour, pen width, brush colour
//   1 line:  colour, width, n, then n points as x, y
//   2 fill:  colour, n, then n points as x, y
//   3 text:  align (left, centre, right), baseline (top, middle, alphabetic), x, y,
//            size in pixels, bold, italic, colour, text start, text length, CSS font
//            family start, family length
//   4 cells: x1, y1, x2, y2, columns, rows, n, then the palette's n colours, cells start,
//            cells length (columns × rows, each an index into the palette)

// The page's side (js/picture.js).
extern "C" {
void lrc_define_picture_drawing();
void lrc_make_canvas(int image);
void lrc_show_picture(int image, const double *numbers, int count, const char *texts,
                      int textsLength);
}

namespace web_backend {

namespace {

// The kinds as lrcReadPicture numbers them. A command added to display::Command, or
// the commands reordered, stops the build here until the encoder and the reader are taught.
enum Kind { kBox = 0, kLine = 1, kFill = 2, kText = 3, kCells = 4, kKinds };

// The index of a type among a variant's alternatives.
template <typename Alternative, typename Variant> constexpr std::size_t kIndexIn = 0;
template <typename Alternative, typename... Alternatives>
constexpr std::size_t kIndexIn<Alternative, std::variant<Alternatives...>> = [] {
    constexpr bool matches[] = {std::is_same_v<Alternative, Alternatives>...};
    std::size_t index = 0;
    while (index < sizeof...(Alternatives) && !matches[index])
        ++index;
    return index;
}();

static_assert(std::variant_size_v<display::Command> == kKinds,
              "a command EncodePicture and lrcReadPicture do not know");
static_assert(kIndexIn<display::Box, display::Command> == kBox);
static_assert(kIndexIn<display::Line, display::Command> == kLine);
static_assert(kIndexIn<display::Fill, display::Command> == kFill);
static_assert(kIndexIn<display::Text, display::Command> == kText);
static_assert(kIndexIn<display::Cells, display::Command> == kCells);

} // namespace

void EncodedPicture::add(std::initializer_list<double> values) {
    numbers.insert(numbers.end(), values);
}
void EncodedPicture::addColor(TColor color) {
    numbers.push_back(ColorToRGB(color));
}
void EncodedPicture::addPoints(const std::vector<TPointF> &points) {
    numbers.push_back(static_cast<double>(points.size()));
    for (const TPointF &point : points)
        add({point.X, point.Y});
}
void EncodedPicture::addText(const std::string &text) {
    add({static_cast<double>(texts.size()), static_cast<double>(text.size())});
    texts += text;
}
void EncodedPicture::addBytes(const std::vector<std::uint8_t> &bytes) {
    add({static_cast<double>(texts.size()), static_cast<double>(bytes.size())});
    texts.append(bytes.begin(), bytes.end());
}

void EncodePicture(EncodedPicture &encoded, const display::List &picture) {
    for (const display::Command &command : picture) {
        std::visit(
            Overloaded{
                [&](const display::Box &box) {
                    encoded.add({kBox, box.kind == display::Box::Ellipse ? 1.0 : 0.0,
                                 double(box.x1), double(box.y1), double(box.x2),
                                 double(box.y2)});
                    encoded.addColor(box.pen.Color);
                    encoded.add({double(box.pen.Width)});
                    encoded.addColor(box.brush.Color);
                },
                [&](const display::Line &line) {
                    encoded.add({kLine});
                    encoded.addColor(line.color);
                    encoded.add({double(line.width)});
                    encoded.addPoints(line.points);
                },
                [&](const display::Fill &fill) {
                    encoded.add({kFill});
                    encoded.addColor(fill.color);
                    encoded.addPoints(fill.points);
                },
                [&](const display::Text &text) {
                    // A negative height is the em height in pixels, the canvas's font size,
                    // as it is for the controls (SetElementFont).
                    const int pixels = std::abs(text.font.Height);
                    encoded.add({kText, double(text.align), double(text.baseline), text.at.X,
                                 text.at.Y, double(pixels),
                                 (text.font.Style & fsBold) ? 1.0 : 0.0,
                                 (text.font.Style & fsItalic) ? 1.0 : 0.0});
                    encoded.addColor(text.font.Color);
                    encoded.addText(text.text);
                    encoded.addText(CssFontFamily(text.font.Name));
                },
                [&](const display::Cells &cells) {
                    encoded.add({kCells, double(cells.x1), double(cells.y1), double(cells.x2),
                                 double(cells.y2), double(cells.columns), double(cells.rows),
                                 double(cells.palette.size())});
                    for (const TColor color : cells.palette)
                        encoded.addColor(color);
                    encoded.addBytes(cells.cells);
                },
            },
            command);
    }
}

void DefinePictureDrawing() {
    lrc_define_picture_drawing();
}

void MakeCanvas(int canvas) {
    lrc_define_picture_drawing();
    lrc_make_canvas(canvas);
}

void ShowPicture(int canvas, const display::List &picture) {
    EncodedPicture encoded;
    EncodePicture(encoded, picture);
    lrc_show_picture(canvas, encoded.numbers.data(), static_cast<int>(encoded.numbers.size()),
                     encoded.texts.data(), static_cast<int>(encoded.texts.size()));
}

} // namespace web_backend
