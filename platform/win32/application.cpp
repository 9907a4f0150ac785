// The application: start-up, the event loop, message boxes and the user's regional
// settings.

#include "sysutils/resources.h"
#include "platform/win32/form.h"
#include "platform/win32/window.h"

// After windows.h, which they need.
#include <commctrl.h>
#include <objbase.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace win32 {
namespace {

// The program's own font, compiled into the program, for this process only.
std::vector<HANDLE> &loadedFonts() {
    static std::vector<HANDLE> handles;
    return handles;
}

void loadProgramFont() {
    bool loaded = true;
    for (const char *face : {"LRCFONT_REGULAR", "LRCFONT_BOLD"}) {
        const auto bytes = FindProgramResource(face);
        DWORD count = 0;
        // Windows takes a copy; the bytes need not be writable or stay.
        HANDLE font = bytes ? AddFontMemResourceEx(const_cast<char *>(bytes->data()),
                                                   static_cast<DWORD>(bytes->size()), nullptr,
                                                   &count)
                            : nullptr;
        if (font)
            loadedFonts().push_back(font);
        else
            loaded = false;
    }
    // The layout names a Windows font that has no Chinese characters; the program's own
    // stands for it, so the texts look alike on Chinese and other Windows. Should Windows
    // refuse it, a font of Windows' own with Chinese characters does, and a developer
    // watching the debug output learns why the texts look different.
    const std::string family =
        ChooseUserInterfaceFamily(loaded, LRC_FONT_FAMILY, &FontFamilyInstalled);
    if (family != LRC_FONT_FAMILY) {
        const std::string report =
            "lightning-rod-calculator: the program's own font " LRC_FONT_FAMILY
            " could not be loaded; the texts are shown in " +
            (family.empty() ? std::string("the font Windows maps to") : family) + "\n";
        OutputDebugStringW(Widen(report).c_str());
    }
    SetUserInterfaceFamily(Widen(family));
}

bool &started() {
    static bool value = false;
    return value;
}

bool &comStarted() {
    static bool value = false;
    return value;
}

} // namespace

} // namespace win32

namespace backend {

void StartApplication(const std::string &, EventDispatch dispatch) {
    using namespace win32;
    if (started())
        return;
    SetEventDispatch(dispatch);
    // COM, for the accessibility services that name controls for screen readers.
    comStarted() = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_TAB_CLASSES};
    InitCommonControlsEx(&controls);
    RegisterWindowClasses();
    loadProgramFont();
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
    win32::MainFormHandle() = form.Handle();
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        HWND root = GetAncestor(message.hwnd, GA_ROOT);
        auto *target = dynamic_cast<win32::FormPeer *>(win32::Window::FromHandle(root));
        const bool handled =
            target && (target->HandleKeyboard(message) || IsDialogMessageW(root, &message));
        if (!handled) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        win32::DispatchKeptException();
    }
    win32::MainFormHandle() = nullptr;
}

void StopApplication() {
    using namespace win32;
    if (!started())
        return;
    started() = false;
    if (HWND parking = ParkingWindow())
        DestroyWindow(parking);
    ReleaseFonts();
    ReleaseAccessibilityServices();
    for (HANDLE font : loadedFonts())
        RemoveFontMemResourceEx(font);
    loadedFonts().clear();
    if (comStarted())
        CoUninitialize();
    comStarted() = false;
}

std::string DecimalSeparator() {
    wchar_t separator[8] = {};
    if (GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, separator, 8) <= 1)
        return ".";
    return win32::Narrow(separator);
}

void ShowBox(const std::string &caption, const std::string &text, TMsgDlgType type) {
    // Owned by the window it blocks: Windows disables that window while the box is open,
    // enables it again before the box goes, and so gives it back the activation, and the
    // focus to the control that had it. Without an owner, task-modal boxes enable the
    // program's windows only after the box has gone, when Windows has already activated
    // some other program's window. Windows centres the box on the owner's monitor.
    HWND owner = GetActiveWindow();
    if (!dynamic_cast<win32::FormPeer *>(win32::Window::FromHandle(owner)))
        owner = win32::MainFormHandle();
    if (owner && !IsWindowVisible(owner))
        owner = nullptr;
    UINT style = MB_OK | MB_TASKMODAL | MB_SETFOREGROUND;
    if (type == TMsgDlgType::mtError)
        style |= MB_ICONERROR;
    MessageBoxW(owner, win32::Widen(text).c_str(), win32::Widen(caption).c_str(), style);
}

} // namespace backend
