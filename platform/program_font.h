#pragma once

// The program's own font: Noto Sans CJK SC cut down at build time to the characters of the
// program's texts (fonts/) and embedded in the program. Every backend draws the layout's
// font with it, so that the window looks the same on every machine, with or without a CJK
// font installed. A backend may include this header.

#include <string_view>

// The family the embedded faces are registered under; the build names it.
inline constexpr std::string_view kProgramFontFamily = LRC_FONT_FAMILY;

// The font the layout names for its texts, which the program's own font stands in for.
inline constexpr std::string_view kLayoutFontName = "MS Sans Serif";

// The names the embedded faces are stored under (FindProgramResource): Regular, then Bold.
inline constexpr const char *kProgramFontFaces[] = {"LRCFONT_REGULAR", "LRCFONT_BOLD"};
