#include "platform/win32/win32_program_font.h"

#include "platform/program_font.h"
#include "platform/win32/win32_application.h"
#include "platform/win32/win32_window.h"
#include "sysutils/resources.h"

namespace win32 {

namespace {

// A named CALLBACK, not a lambda, for the __stdcall that 32-bit Windows calls it with.
int CALLBACK familyFound(const LOGFONTW *, const TEXTMETRICW *, DWORD, LPARAM found) {
    *reinterpret_cast<bool *>(found) = true;
    return 0;
}

} // namespace

void LoadProgramFont() {
    State *state = CurrentState();
    if (!state)
        return;
    bool loaded = true;
    for (const char *face : kProgramFontFaces) {
        const auto bytes = FindProgramResource(face);
        DWORD count = 0;
        // Windows takes a copy; the bytes need not be writable or stay.
        HANDLE font = bytes
                          ? AddFontMemResourceEx(const_cast<char *>(bytes->data()),
                                                 static_cast<DWORD>(bytes->size()), nullptr, &count)
                          : nullptr;
        if (font)
            state->programFontFaces.push_back(font);
        else
            loaded = false;
    }
    // The layout names a Windows font that has no Chinese characters; the program's own
    // stands for it, so the texts look alike on Chinese and other Windows. Should Windows
    // refuse it, a font of Windows' own with Chinese characters does, and a developer
    // watching the debug output learns why the texts look different.
    const std::string own(kProgramFontFamily);
    const std::string family = ChooseUserInterfaceFamily(loaded, own, &FontFamilyInstalled);
    if (family != own) {
        const std::string report =
            state->programName + ": the program's own font " + own +
            " could not be loaded; the texts are shown in " +
            (family.empty() ? std::string("the font Windows maps to") : family) + "\n";
        OutputDebugStringW(Widen(report).c_str());
    }
    state->userInterfaceFamily = Widen(family);
}

void UnloadProgramFont() {
    State *state = CurrentState();
    if (!state)
        return;
    for (HANDLE face : state->programFontFaces)
        RemoveFontMemResourceEx(face);
    state->programFontFaces.clear();
}

std::string ChooseUserInterfaceFamily(bool ownFontLoaded, const std::string &ownFamily,
                                      const std::function<bool(const std::string &)> &installed) {
    // Fonts a program adds from memory are its own and Windows does not list them: that
    // Windows took them is all there is to know.
    if (ownFontLoaded)
        return ownFamily;
    for (const char *family : kChineseFallbackFamilies) {
        if (installed(family))
            return family;
    }
    return {};
}

bool FontFamilyInstalled(const std::string &family) {
    LOGFONTW wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    const std::wstring name = Widen(family);
    if (name.empty() || name.size() >= LF_FACESIZE)
        return false;
    lstrcpynW(wanted.lfFaceName, name.c_str(), LF_FACESIZE);
    HDC screen = GetDC(nullptr);
    bool found = false;
    EnumFontFamiliesExW(screen, &wanted, familyFound, reinterpret_cast<LPARAM>(&found), 0);
    ReleaseDC(nullptr, screen);
    return found;
}

} // namespace win32
