#include "platform/web/web_program_font.h"

#include <string>

#include "platform/program_font.h"

// The page's side (js/program_font.js): the faces, bold first.
extern "C" void lrc_load_program_font(const char *family);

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
