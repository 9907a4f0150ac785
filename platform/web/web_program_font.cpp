#include "platform/web/web_program_font.h"

#include <emscripten.h>

EM_JS(void, lrc_load_program_font, (const char *family), {
    if (!document.fonts) return;
    var name = '"' + UTF8ToString(family) + '"';
    ['400', '700'].forEach(function(weight) {
        document.fonts.load(weight + ' 16px ' + name).catch(function() {});
    });
});

namespace web_backend {

std::string CssFontFamily(const std::string &) {
    // Whatever the layout names, as on the desktop, where every face it names is replaced
    // by the program's own.
    return "\"" LRC_FONT_FAMILY "\", sans-serif";
}

void LoadProgramFont() {
    lrc_load_program_font(LRC_FONT_FAMILY);
}

} // namespace web_backend
