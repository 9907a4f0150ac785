// The application: start-up, the event loop, message boxes and the user's regional
// settings.

#include "platform/win32/form.h"
#include "platform/win32/window.h"

// After windows.h, which they need.
#include <commctrl.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#ifndef LRC_FONT_FAMILY
#define LRC_FONT_FAMILY L""
#endif

namespace win32 {
namespace {

// The program's own fonts, compiled in as resources of type LRCFONT, and loaded for this
// process only.
std::vector<HANDLE> &loadedFonts() {
    static std::vector<HANDLE> handles;
    return handles;
}

BOOL CALLBACK loadFont(HMODULE module, LPCWSTR type, LPWSTR name, LONG_PTR) {
    HRSRC resource = FindResourceW(module, name, type);
    HGLOBAL data = resource ? LoadResource(module, resource) : nullptr;
    void *bytes = data ? LockResource(data) : nullptr;
    if (!bytes)
        return TRUE;
    DWORD count = 0;
    if (HANDLE font =
            AddFontMemResourceEx(bytes, SizeofResource(module, resource), nullptr, &count))
        loadedFonts().push_back(font);
    return TRUE;
}

bool &started() {
    static bool value = false;
    return value;
}

} // namespace
} // namespace win32

namespace backend {

void StartApplication(const std::string &) {
    using namespace win32;
    if (started())
        return;
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_TAB_CLASSES};
    InitCommonControlsEx(&controls);
    RegisterWindowClasses();
    EnumResourceNamesW(GetModuleHandleW(nullptr), L"LRCFONT", loadFont, 0);
    SetUserInterfaceFamily(LRC_FONT_FAMILY);
    if (!ParkingWindow()) {
        std::fputs("cannot create a window: no desktop to show it on\n", stderr);
        std::exit(1);
    }
    started() = true;
}

void SetApplicationTitle(const std::string &) {
    // The taskbar button shows the main form's caption, which is the title here.
}

void RunEventLoop(FormPeer &mainForm) {
    auto &form = dynamic_cast<win32::FormPeer &>(mainForm);
    form.SetMain(true);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        HWND root = GetAncestor(message.hwnd, GA_ROOT);
        auto *target = dynamic_cast<win32::FormPeer *>(win32::Window::FromHandle(root));
        const bool handled =
            target && (target->HandleTabKey(message) || IsDialogMessageW(root, &message));
        if (!handled) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        win32::RethrowKeptException();
    }
}

void StopApplication() {
    using namespace win32;
    if (!started())
        return;
    started() = false;
    if (HWND parking = ParkingWindow())
        DestroyWindow(parking);
    ReleaseFonts();
    for (HANDLE font : loadedFonts())
        RemoveFontMemResourceEx(font);
    loadedFonts().clear();
}

std::string DecimalSeparator() {
    wchar_t separator[8] = {};
    if (GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, separator, 8) <= 1)
        return ".";
    return win32::Narrow(separator);
}

void ShowBox(const std::string &caption, const std::string &text, TMsgDlgType type) {
    // No owner and task-modal: every window of the program waits, and Windows centres the
    // box on the screen, wraps a long text and keeps the box on the screen.
    UINT style = MB_OK | MB_TASKMODAL | MB_SETFOREGROUND;
    if (type == TMsgDlgType::mtError)
        style |= MB_ICONERROR;
    MessageBoxW(nullptr, win32::Widen(text).c_str(), win32::Widen(caption).c_str(), style);
}

} // namespace backend
