// The web backend's printing: the browser's own print of a part of the page kept for it
// (.lrc-print, which the style sheet shows in print alone, app/web/style.css.in), on A4.
// Each page's texts are the page's text, set in the program's own web font where the
// layer placed them, so that a PDF the browser saves keeps them as text; what else the
// page draws (a figure) is a canvas drawn for print at 300 dpi by the painter of the
// screen's pictures (web_picture.cpp). The print itself waits for the faces to be in, and
// the program hears of it once the browser's print has returned (js/modals.js).

#include <emscripten.h>

#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/web/web_modal.h"
#include "platform/web/web_picture.h"

// In js/modals.js: prints the part that Module.lrcMakePrintPart makes, then says so to the
// modal's continuation.
extern "C" void lrc_print_pages(const char *name, int nameLength, int modal);

// The pages from their encoding (web_picture.h), page n's numbers from starts[n] to
// starts[n + 1], read out of the program's memory now, before the print waits for
// anything; Module.lrcMakePrintPart makes the print part of them, once the faces are in.
EM_JS(void, lrc_print,
            (const double *numbers, int count, const char *texts,
             int textsLength, const int *starts, int pages, double width, double height),
            {
    var all = HEAPF64.slice(numbers >> 3, (numbers >> 3) + count);
    var bytes = HEAPU8.slice(texts, texts + textsLength);
    var bounds = Array.from(HEAP32.subarray(starts >> 2, (starts >> 2) + pages + 1));
    var lists = [];
    for (var p = 0; p < pages; ++p) lists.push(Module.lrcReadPicture(all.subarray(bounds[p], bounds[p + 1]), bytes));

    Module.lrcMakePrintPart = function() {
    var part = document.createElement('div');
    part.className = 'lrc-print';
    var DPI = 300;
    var ratio = DPI / 96;
    var measure = document.createElement('canvas').getContext('2d');
    // A text's place from its anchor, on the line the font sets: its span is one em tall
    // (line-height 1), its glyphs in the middle of the font's line.
    var placeText = function(page, command) {
        var font = (command.italic ? 'italic ' : "") + (command.bold ? '700 ' : '400 ') +
                   command.pixels + 'px ' + command.family;
        measure.font = font;
        var metrics = measure.measureText(command.text);
        var ascent = metrics.fontBoundingBoxAscent, descent = metrics.fontBoundingBoxDescent;
        var baseline = command.y;
        if (command.baseline === 0) baseline += ascent;
        else if (command.baseline === 1) baseline += (ascent - descent) / 2;
        var span = document.createElement('span');
        span.textContent = command.text;
        span.style.font = font;
        span.style.lineHeight = '1';
        span.style.color = 'rgb(' + (command.color & 0xFF) + ',' + ((command.color >> 8) & 0xFF) + ',' +
                           ((command.color >> 16) & 0xFF) + ')';
        span.style.left = command.x + 'px';
        span.style.top = (baseline - (command.pixels - ascent - descent) / 2 - ascent) + 'px';
        span.style.transform = ["", 'translateX(-50%)', 'translateX(-100%)'][command.align] || "";
        page.appendChild(span);
    };
    // Where the page draws what is not text: the box that holds all of it, a pixel beyond.
    var extent = function(drawn) {
        var box = null;
        var take = function(x1, y1, x2, y2, reach) {
            if (!box) box = {x1: Infinity, y1: Infinity, x2: -Infinity, y2: -Infinity};
            box.x1 = Math.min(box.x1, x1 - reach);
            box.y1 = Math.min(box.y1, y1 - reach);
            box.x2 = Math.max(box.x2, x2 + reach);
            box.y2 = Math.max(box.y2, y2 + reach);
        };
        drawn.forEach(function(command) {
            if (command.kind === 0 || command.kind === 4) take(command.x1, command.y1, command.x2, command.y2, 0);
            else for (var i = 0; i + 1 < command.points.length; i += 2)
                take(command.points[i], command.points[i + 1], command.points[i], command.points[i + 1],
                     (command.width || 0) / 2 + 1);
        });
        return box && {x1: Math.max(0, Math.floor(box.x1)), y1: Math.max(0, Math.floor(box.y1)),
                       x2: Math.min(width, Math.ceil(box.x2)), y2: Math.min(height, Math.ceil(box.y2))};
    };
    // The commands moved by (-dx, -dy): the painter draws from the canvas's corner.
    var moved = function(command, dx, dy) {
        var copy = Object.assign({}, command);
        if (command.kind === 0 || command.kind === 4) {
            copy.x1 -= dx; copy.x2 -= dx; copy.y1 -= dy; copy.y2 -= dy;
        } else {
            copy.points = command.points.map(function(value, i) { return value - (i % 2 ? dy : dx); });
        }
        return copy;
    };
    lists.forEach(function(list) {
        var page = document.createElement('div');
        page.className = 'lrc-print-page';
        var drawn = list.filter(function(command) { return command.kind !== 3; });
        var box = extent(drawn);
        if (box && box.x2 > box.x1 && box.y2 > box.y1) {
            var canvas = document.createElement('canvas');
            canvas.width = Math.round((box.x2 - box.x1) * ratio);
            canvas.height = Math.round((box.y2 - box.y1) * ratio);
            canvas.style.left = box.x1 + 'px';
            canvas.style.top = box.y1 + 'px';
            canvas.style.width = (box.x2 - box.x1) + 'px';
            canvas.style.height = (box.y2 - box.y1) + 'px';
            Module.lrcDrawPicture(canvas.getContext('2d'),
                                  drawn.map(function(command) { return moved(command, box.x1, box.y1); }),
                                  ratio, canvas.width, canvas.height);
            page.appendChild(canvas);
        }
        list.forEach(function(command) { if (command.kind === 3) placeText(page, command); });
        part.appendChild(page);
    });
    return part;
    };
});

EM_JS(void, lrc_set_print_family, (const char *family, int length), {
    Module.lrcPrintFamily = new TextDecoder().decode(HEAPU8.subarray(family, family + length));
});

namespace backend {

void Print(const PrintRequest &request, const std::function<void(bool printed)> &done) {
    web_backend::DefinePictureDrawing();
    const PrintPaper a4;
    const std::vector<display::List> pages = request.layOut(a4);
    web_backend::EncodedPicture encoded;
    std::vector<int> starts;
    for (const display::List &page : pages) {
        starts.push_back(static_cast<int>(encoded.numbers.size()));
        web_backend::EncodePicture(encoded, page);
    }
    starts.push_back(static_cast<int>(encoded.numbers.size()));
    const std::string family = "\"" LRC_FONT_FAMILY "\"";
    lrc_set_print_family(family.data(), static_cast<int>(family.size()));
    lrc_print(encoded.numbers.data(), static_cast<int>(encoded.numbers.size()),
              encoded.texts.data(), static_cast<int>(encoded.texts.size()), starts.data(),
              static_cast<int>(pages.size()), a4.width * 96 / 25.4, a4.height * 96 / 25.4);
    // The browser does not say whether its print was printed or cancelled.
    lrc_print_pages(request.name.data(), static_cast<int>(request.name.size()),
                    web_backend::AwaitModal([done](int) {
                        if (done)
                            done(true);
                    }));
}

} // namespace backend
