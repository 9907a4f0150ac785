#include "platform/web/web_picture.h"

#include <emscripten.h>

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
// Module.lrcReadPicture, which must agree with this; a kind is the index of the command's
// type in display::Command:
//   0 box:   ellipse (1) or rectangle (0), x1, y1, x2, y2, pen colour, pen width, brush colour
//   1 line:  colour, width, n, then n points as x, y
//   2 fill:  colour, n, then n points as x, y
//   3 text:  align (left, centre, right), baseline (top, middle, alphabetic), x, y,
//            size in pixels, bold, italic, colour, text start, text length, CSS font
//            family start, family length
//   4 cells: x1, y1, x2, y2, columns, rows, n, then the palette's n colours, cells start,
//            cells length (columns × rows, each an index into the palette)

EM_JS(void, lrc_make_canvas, (int image), {
    var canvas = Module.lrcElements[image];
    // Blank, the drawing is no picture of anything: a screen reader passes it by until
    // something is drawn, and only then hears its name (lrc_set_element_label keeps it).
    canvas.lrcName = "";
    canvas.lrcShowName = function() {
        var drawn = canvas.lrcPicture !== null && canvas.lrcPicture.length > 0;
        canvas.setAttribute('role', drawn ? 'img' : 'presentation');
        if (drawn && canvas.lrcName) canvas.setAttribute('aria-label', canvas.lrcName);
        else canvas.removeAttribute('aria-label');
    };
    canvas.lrcPicture = null;
    canvas.lrcShowName();
    // The picture in device pixels: drawn again only when it is replaced or the screen's
    // ratio changes (a window moved to another screen, a zoom).
    // Shown smaller than the layout has it (a phone's column narrower than the sketch), it
    // is drawn at that size: as many device pixels as it covers, none wasted or stretched.
    canvas.lrcRender = function() {
        var picture = canvas.lrcPicture;
        if (!picture) return;
        var ratio = window.devicePixelRatio || 1;
        var layoutWidth = parseFloat(canvas.style.width);
        var shown = canvas.offsetWidth || layoutWidth;
        var scale = ratio * (layoutWidth ? shown / layoutWidth : 1);
        var width = Math.round(canvas.offsetWidth * ratio) || Math.round(parseInt(canvas.style.width) * ratio);
        var height = Math.round(canvas.offsetHeight * ratio) || Math.round(parseInt(canvas.style.height) * ratio);
        canvas.lrcRatio = ratio;
        canvas.lrcShown = shown;
        canvas.width = width;
        canvas.height = height;
        var fonts = Module.lrcDrawPicture(canvas.getContext('2d'), picture, scale, width, height);
        // A text drawn before its face is in came out in a fallback: once it is in, the
        // same picture again, once.
        if (fonts.length && !picture.lrcFontsAwaited) {
            picture.lrcFontsAwaited = true;
            Promise.all(fonts).then(function() {
                if (canvas.lrcPicture === picture) canvas.lrcRender();
            }, function() {});
        }
    };
    var rendered = function() {
        if (canvas.lrcPicture && (canvas.lrcRatio !== (window.devicePixelRatio || 1) ||
                                  (canvas.offsetWidth && canvas.lrcShown !== canvas.offsetWidth)))
            canvas.lrcRender();
    };
    window.addEventListener('resize', rendered);
    // A new size comes after the layout that a resize brings (a phone turned).
    if (window.ResizeObserver) new ResizeObserver(rendered).observe(canvas);
    // Kept on the canvas: a query that nothing refers to may be collected, and its
    // listener with it.
    var watchRatio = function() {
        if (!window.matchMedia) return;
        var query = window.matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)');
        query.addEventListener('change', function() { rendered(); watchRatio(); }, {once: true});
        canvas.lrcRatioQuery = query;
    };
    watchRatio();
});

// The page's reader and painter of the lists, defined once, for the images' canvases and
// for the printed pages' (web_print_dialog.cpp).
EM_JS(void, lrc_define_picture_drawing, (), {
    if (Module.lrcDrawPicture) return;

    var css = function(colour) {
        return 'rgb(' + (colour & 0xFF) + ',' + ((colour >> 8) & 0xFF) + ',' + ((colour >> 16) & 0xFF) + ')';
    };
    var trace = function(context, points, ratio) {
        context.beginPath();
        context.moveTo(points[0] * ratio, points[1] * ratio);
        for (var i = 2; i + 1 < points.length; i += 2) context.lineTo(points[i] * ratio, points[i + 1] * ratio);
    };
    var ALIGN = ['left', 'center', 'right'];
    var BASELINE = ['top', 'middle', 'alphabetic'];

    // The list as the program encodes it (Encode, below): the numbers and the texts' bytes,
    // read into objects of the page's own. A kind it does not know means that the program
    // and this reader disagree: anything read past it would be garbage, so it stops there,
    // loudly.
    Module.lrcReadPicture = function(n, bytes) {
        var decoder = new TextDecoder();
        var text = function(at) { return decoder.decode(bytes.subarray(n[at], n[at] + n[at + 1])); };
        var picture = [];
        for (var i = 0; i < n.length;) {
            var kind = n[i];
            if (kind === 0) {
                picture.push({kind: 0, ellipse: n[i + 1] !== 0, x1: n[i + 2], y1: n[i + 3],
                              x2: n[i + 4], y2: n[i + 5], pen: n[i + 6], penWidth: n[i + 7],
                              brush: n[i + 8]});
                i += 9;
            } else if (kind === 1) {
                var end = i + 4 + 2 * n[i + 3];
                picture.push({kind: 1, color: n[i + 1], width: n[i + 2], points: n.slice(i + 4, end)});
                i = end;
            } else if (kind === 2) {
                var last = i + 3 + 2 * n[i + 2];
                picture.push({kind: 2, color: n[i + 1], points: n.slice(i + 3, last)});
                i = last;
            } else if (kind === 3) {
                picture.push({kind: 3, align: n[i + 1], baseline: n[i + 2], x: n[i + 3], y: n[i + 4],
                              pixels: n[i + 5], bold: n[i + 6] !== 0, italic: n[i + 7] !== 0,
                              color: n[i + 8], text: text(i + 9), family: text(i + 11)});
                i += 13;
            } else if (kind === 4) {
                var colours = i + 8 + n[i + 7];
                picture.push({kind: 4, x1: n[i + 1], y1: n[i + 2], x2: n[i + 3], y2: n[i + 4],
                              columns: n[i + 5], rows: n[i + 6], palette: n.slice(i + 8, colours),
                              cells: bytes.slice(n[colours], n[colours] + n[colours + 1])});
                i = colours + 2;
            } else {
                throw new Error('a display-list command of unknown kind ' + kind + ' at number ' + i);
            }
        }
        return picture;
    };

    // Over white, in order. Boxes are set pixel by pixel (lrcRasterise), a run of them in
    // one pass over the pixels; lines, fills and texts go through the 2D context, smoothed,
    // and rasters through it unsmoothed (lrcDrawCells).
    // Returns the loads of the faces that a text needed and that were not in yet.
    Module.lrcDrawPicture = function(context, picture, ratio, width, height) {
        var fonts = [];
        context.fillStyle = '#ffffff';
        context.fillRect(0, 0, width, height);
        for (var i = 0; i < picture.length;) {
            var command = picture[i];
            if (command.kind === 0) {
                var pixels;
                if (i === 0) {
                    pixels = context.createImageData(width, height);
                    pixels.data.fill(255);
                } else {
                    pixels = context.getImageData(0, 0, width, height);
                }
                for (; i < picture.length && picture[i].kind === 0; ++i)
                    Module.lrcRasterise(pixels, picture[i], ratio);
                context.putImageData(pixels, 0, 0);
                continue;
            }
            if (command.kind === 1) {
                trace(context, command.points, ratio);
                context.lineWidth = Math.max(1, Math.round(command.width * ratio));
                context.lineCap = 'round';
                context.lineJoin = 'round';
                context.strokeStyle = css(command.color);
                context.stroke();
            } else if (command.kind === 2) {
                trace(context, command.points, ratio);
                context.closePath();
                context.fillStyle = css(command.color);
                // Where a polygon crosses itself, what it encloses twice stays empty, as
                // in GDI's default fill mode and Qt's.
                context.fill('evenodd');
            } else if (command.kind === 3) {
                var font = (command.italic ? 'italic ' : "") + (command.bold ? '700 ' : '400 ') +
                           command.pixels * ratio + 'px ' + command.family;
                context.font = font;
                context.fillStyle = css(command.color);
                context.textAlign = ALIGN[command.align] || 'left';
                context.textBaseline = BASELINE[command.baseline] || 'top';
                context.fillText(command.text, command.x * ratio, command.y * ratio);
                if (document.fonts && !document.fonts.check(font, command.text))
                    fonts.push(document.fonts.load(font, command.text));
            } else if (command.kind === 4) {
                Module.lrcDrawCells(context, command, ratio);
            }
            ++i;
        }
        return fonts;
    };

    // A raster is made into an image of a pixel per cell once, kept with the command (the
    // picture's own, drawn again at each new ratio), and stretched over the box's device
    // pixels, its edges rounded as a box's are, by the nearest cell: each cell's edges as
    // sharp as the pixels allow.
    Module.lrcDrawCells = function(context, command, ratio) {
        if (!command.image) {
            var image = new ImageData(command.columns, command.rows);
            var data = image.data, cells = command.cells, palette = command.palette;
            for (var k = 0; k < cells.length; ++k) {
                var colour = palette[cells[k]], at = 4 * k;
                data[at] = colour & 0xFF;
                data[at + 1] = (colour >> 8) & 0xFF;
                data[at + 2] = (colour >> 16) & 0xFF;
                data[at + 3] = 255;
            }
            var source = typeof OffscreenCanvas !== 'undefined'
                             ? new OffscreenCanvas(command.columns, command.rows)
                             : Object.assign(document.createElement('canvas'),
                                             {width: command.columns, height: command.rows});
            source.getContext('2d').putImageData(image, 0, 0);
            command.image = source;
        }
        var device = function(length) { return Math.round(length * ratio); };
        var x1 = device(command.x1), y1 = device(command.y1);
        var x2 = device(command.x2), y2 = device(command.y2);
        if (x2 <= x1 || y2 <= y1) return;
        var smoothing = context.imageSmoothingEnabled;
        context.imageSmoothingEnabled = false;
        context.drawImage(command.image, 0, 0, command.columns, command.rows, x1, y1, x2 - x1, y2 - y1);
        context.imageSmoothingEnabled = smoothing;
    };

    // The 2D context smooths every edge it draws; a box is set pixel by pixel instead, as
    // on the desktop: its edges on whole device pixels, right and bottom exclusive, an
    // outline of a whole number of pixels inside the box, and only the pen's and the
    // brush's colours.
    Module.lrcRasterise = function(picture, shape, ratio) {
        var device = function(length) { return Math.round(length * ratio); };
        var pen = Math.max(1, Math.round(shape.penWidth * ratio));
        var x1 = device(shape.x1), y1 = device(shape.y1);
        var x2 = device(shape.x2), y2 = device(shape.y2);
        var cx = (x1 + x2) / 2, cy = (y1 + y2) / 2;
        var a = (x2 - x1) / 2, b = (y2 - y1) / 2;
        var ia = a - pen, ib = b - pen;
        var data = picture.data;
        for (var y = Math.max(0, y1); y < Math.min(picture.height, y2); ++y) {
            for (var x = Math.max(0, x1); x < Math.min(picture.width, x2); ++x) {
                var colour;
                if (shape.ellipse) {
                    var dx = x + 0.5 - cx, dy = y + 0.5 - cy;
                    if ((dx * dx) / (a * a) + (dy * dy) / (b * b) > 1) continue;
                    var inner = ia > 0 && ib > 0 && (dx * dx) / (ia * ia) + (dy * dy) / (ib * ib) <= 1;
                    colour = inner ? shape.brush : shape.pen;
                } else {
                    var edge = x < x1 + pen || x >= x2 - pen || y < y1 + pen || y >= y2 - pen;
                    colour = edge ? shape.pen : shape.brush;
                }
                var at = (y * picture.width + x) * 4;
                data[at] = colour & 0xFF;
                data[at + 1] = (colour >> 8) & 0xFF;
                data[at + 2] = (colour >> 16) & 0xFF;
                data[at + 3] = 255;
            }
        }
    };
});

// The list, read into the page's own objects (the program's memory may move once this
// returns), replaces the one the canvas kept, and is drawn.
EM_JS(void, lrc_show_picture,
      (int image, const double *numbers, int count, const char *texts, int textsLength), {
          var picture = Module.lrcReadPicture(HEAPF64.subarray(numbers >> 3, (numbers >> 3) + count),
                                              HEAPU8.subarray(texts, texts + textsLength));
          var canvas = Module.lrcElements[image];
          canvas.lrcPicture = picture;
          canvas.lrcShowName();
          canvas.lrcRender();
      });

namespace web_backend {

namespace {

// The kinds as Module.lrcReadPicture numbers them. A command added to display::Command, or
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
              "a command EncodePicture and Module.lrcReadPicture do not know");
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
