#pragma once

// The program's own font (platform/program_font.h) on Windows.

#include <functional>
#include <string>

namespace win32 {

// Registers the embedded faces for this process and chooses the family that stands for the
// layout's font; should Windows refuse them, says so in the debugger's output. Needs the
// backend's state; UnloadProgramFont undoes it.
void LoadProgramFont();
void UnloadProgramFont();

// Which family stands for the layout's font: the program's own when Windows took it, else
// one with Chinese characters that Windows ships, in the order given; empty when none of
// them is there, which leaves the choice to Windows' font mapping. installed tells whether
// Windows knows a family.
std::string ChooseUserInterfaceFamily(bool ownFontLoaded, const std::string &ownFamily,
                                      const std::function<bool(const std::string &)> &installed);
// The families Windows ships with Chinese characters, best first.
inline constexpr const char *kChineseFallbackFamilies[] = {"Microsoft YaHei UI", "SimSun"};
// Whether a font family is known to Windows, for this process (its own fonts included).
bool FontFamilyInstalled(const std::string &family);

} // namespace win32
