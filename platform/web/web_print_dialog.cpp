// The web backend's printing: the browser's own print of a part of the page kept for it
// (.lrc-print, which the style sheet shows in print alone, app/web/style.css.in), on A4.
// The pages are made by js/printed_pages.js: their texts as text, in the program's own
// web font, their figures drawn at 300 dpi by the screen's painter. The print itself waits
// for the faces to be in, and the program hears of it once the browser's print has
// returned (js/modals.js).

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

    Module.lrcMakePrintPart = function() { return Module.lrcPrintPart(lists, width, height); };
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
