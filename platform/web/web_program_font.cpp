#include "platform/web/web_program_font.h"

#include <emscripten.h>

#include <string>

#include "platform/program_font.h"

EM_JS(void, lrc_load_program_font, (const char *family), {
    if (!document.fonts) return;
    var name = '"' + UTF8ToString(family) + '"';
    ['400', '700'].forEach(function(weight) {
        document.fonts.load(weight + ' 16px ' + name).catch(function() {});
    });
});

namespace web_backend {

std::string CssFontFamily(const std::string &layoutName) {
    const std::string family = "\"" + std::string(kProgramFontFamily) + "\"";
    // Any other name is the device's to find, the program's own font standing in for the
    // characters it lacks.
    if (!layoutName.empty() && layoutName != kLayoutFontName)
        return "\"" + layoutName + "\", " + family + ", sans-serif";
    return family + ", sans-serif";
}

void LoadProgramFont() {
    lrc_load_program_font(std::string(kProgramFontFamily).c_str());
}

} // namespace web_backend
