// The Win32 backend's application: start-up, the event loop and the user's regional
// settings.

#include "platform/win32/win32_application.h"

#include "platform/win32/win32_controls.h"
#include "platform/win32/win32_program_font.h"
#include "platform/win32/win32_window.h"

// After windows.h, which they need.
#include <commctrl.h>
#include <objbase.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace win32 {

namespace {

State *state = nullptr;

template <typename Function> Function procedure(HMODULE module, const char *name) {
    return module
               ? reinterpret_cast<Function>(reinterpret_cast<void *>(GetProcAddress(module, name)))
               : nullptr;
}

} // namespace

State *CurrentState() {
    return state;
}

} // namespace win32

namespace backend {

void StartApplication(const std::string &programName, EventDispatch dispatch) {
    using namespace win32;
    if (state)
        return;
    state = new State;
    state->programName = programName;
    state->dispatch = dispatch;
    const HMODULE user32 = GetModuleHandleW(L"user32.dll");
    state->getDpiForWindow = procedure<GetDpiForWindowFn>(user32, "GetDpiForWindow");
    state->adjustWindowRectExForDpi = procedure<AdjustForDpiFn>(user32, "AdjustWindowRectExForDpi");
    if (!state->getDpiForWindow) {
        state->shcore = LoadLibraryW(L"shcore.dll");
        state->getDpiForMonitor = procedure<GetDpiForMonitorFn>(state->shcore, "GetDpiForMonitor");
    }
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_TAB_CLASSES};
    InitCommonControlsEx(&controls);
    RegisterWindowClasses();
    LoadProgramFont();
    // Made first, it also tells whether there is a desktop to make windows on at all.
    state->messageWindow =
        CreateWindowExW(0, kContainerClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                        GetModuleHandleW(nullptr), nullptr);
    if (!state->messageWindow) {
        std::fputs("cannot create a window: no desktop to show it on\n", stderr);
        std::exit(1);
    }
}

void SetApplicationTitle(const std::string &) {
    // The taskbar button shows the main form's caption, which is the title here.
}

void RunEventLoop(FormPeer &mainForm) {
    win32::State *state = win32::CurrentState();
    if (!state)
        return;
    auto &form = dynamic_cast<win32::FormPeer &>(mainForm);
    form.SetMain(true);
    state->mainForm = form.Handle();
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
    state->mainForm = nullptr;
}

void StopApplication() {
    using namespace win32;
    if (!state)
        return;
    // The windows go while the state that leads back to their peers is still there.
    if (state->messageWindow && IsWindow(state->messageWindow))
        DestroyWindow(state->messageWindow);
    ReleaseFonts();
    ReleaseAccessibilityServices();
    UnloadProgramFont();
    UnregisterWindowClasses();
    if (state->comStarted)
        CoUninitialize();
    if (state->shcore)
        FreeLibrary(state->shcore);
    delete state;
    state = nullptr;
}

std::string DecimalSeparator() {
    wchar_t separator[8] = {};
    if (GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, separator, 8) <= 1)
        return ".";
    return win32::Narrow(separator);
}

} // namespace backend
