// The web backend's printing: the browser's own print of a part of the page kept for it
// (.lrc-print, which the style sheet shows in print alone, app/web/style.css.in), on A4.
// The pages are made by js/printed_pages.js: their texts as text, in the program's own
// web font, their figures drawn at 300 dpi by the screen's painter. The handler waits
// (Asyncify) for the faces to be in and for the browser's print to return, as for a box.

#include <emscripten.h>

#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/web/web_picture.h"

// The pages from their encoding (web_picture.h), page n's numbers from starts[n] to
// starts[n + 1], over the print part made anew; then the browser's print. Everything is
// read out of the program's memory before the first wait, which may let it move.
EM_ASYNC_JS(void, lrc_print,
            (const char *name, int nameLength, const double *numbers, int count, const char *texts,
             int textsLength, const int *starts, int pages, double width, double height),
            {
    var decoder = new TextDecoder();
    var title = decoder.decode(HEAPU8.subarray(name, name + nameLength));
    var all = HEAPF64.slice(numbers >> 3, (numbers >> 3) + count);
    var bytes = HEAPU8.slice(texts, texts + textsLength);
    var bounds = Array.from(HEAP32.subarray(starts >> 2, (starts >> 2) + pages + 1));
    var lists = [];
    for (var p = 0; p < pages; ++p) lists.push(Module.lrcReadPicture(all.subarray(bounds[p], bounds[p + 1]), bytes));

    if (document.fonts) {
        try {
            await Promise.all(["400", "700"].map(function(weight) {
                return document.fonts.load(weight + ' 16px ' + Module.lrcPrintFamily, '避雷针计算');
            }));
        } catch (error) {}
    }

    var old = document.querySelector('.lrc-print');
    if (old) old.remove();
    document.body.appendChild(Module.lrcPrintPart(lists, width, height));

    // The browser names a PDF it saves after the page's title.
    var before = document.title;
    document.title = title;
    try {
        window.print();
    } finally {
        document.title = before;
    }
    // Back to the browser's loop before the handler goes on, as after a box.
    await new Promise(function(resolve) { setTimeout(resolve, 0); });
});

EM_JS(void, lrc_set_print_family, (const char *family, int length), {
    Module.lrcPrintFamily = new TextDecoder().decode(HEAPU8.subarray(family, family + length));
});

namespace backend {

bool Print(const PrintRequest &request) {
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
    lrc_print(request.name.data(), static_cast<int>(request.name.size()), encoded.numbers.data(),
              static_cast<int>(encoded.numbers.size()), encoded.texts.data(),
              static_cast<int>(encoded.texts.size()), starts.data(), static_cast<int>(pages.size()),
              a4.width * 96 / 25.4, a4.height * 96 / 25.4);
    // The browser does not say whether its print was printed or cancelled.
    return true;
}

} // namespace backend
