// The application: start-up, the event loop, message boxes and the user's regional
// settings.

#include "platform/resources.h"
#include "platform/win32/form.h"
#include "platform/win32/window.h"

// After windows.h, which they need.
#include <commctrl.h>
#include <objbase.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace win32 {
namespace {

// The program's own font, compiled into the program, for this process only.
std::vector<HANDLE> &loadedFonts() {
    static std::vector<HANDLE> handles;
    return handles;
}

void loadProgramFont() {
    for (const char *face : {"LRCFONT_REGULAR", "LRCFONT_BOLD"}) {
        const auto bytes = FindProgramResource(face);
        if (!bytes)
            continue;
        DWORD count = 0;
        // Windows takes a copy; the bytes need not be writable or stay.
        if (HANDLE font = AddFontMemResourceEx(const_cast<char *>(bytes->data()),
                                               static_cast<DWORD>(bytes->size()), nullptr, &count))
            loadedFonts().push_back(font);
    }
    // The layout names a Windows font that has no Chinese characters; the program's own
    // stands for it, so the texts look alike on Chinese and other Windows. Without it
    // (which the build always provides) Windows' font mapping picks a font.
    if (!loadedFonts().empty())
        SetUserInterfaceFamily(Widen(LRC_FONT_FAMILY));
}

// Windows' message box grows with its text without bound. One whose text would make it
// taller or wider than the screen shows the text in a scrolling, read-only view instead of
// its label, sized so that the box keeps within three quarters of the screen's work area;
// all of the text can still be read. A box that fits is left as Windows laid it out.
struct BoxFitting {
    HHOOK hook = nullptr;
    std::wstring text;
};

BoxFitting &boxFitting() {
    static BoxFitting fitting;
    return fitting;
}

bool isButton(HWND child) {
    wchar_t name[16] = {};
    GetClassNameW(child, name, 16);
    return lstrcmpiW(name, L"Button") == 0;
}

bool isTextLabel(HWND child) {
    wchar_t name[16] = {};
    GetClassNameW(child, name, 16);
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(child, GWL_STYLE));
    return lstrcmpiW(name, L"Static") == 0 && (style & SS_TYPEMASK) != SS_ICON;
}

RECT childRect(HWND box, HWND child) {
    RECT rect;
    GetWindowRect(child, &rect);
    MapWindowPoints(nullptr, box, reinterpret_cast<POINT *>(&rect), 2);
    return rect;
}

void fitBox(HWND box) {
    RECT frame;
    GetWindowRect(box, &frame);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (!GetMonitorInfoW(MonitorFromWindow(box, MONITOR_DEFAULTTONEAREST), &monitor))
        return;
    const RECT work = monitor.rcWork;
    const int frameWidth = frame.right - frame.left, frameHeight = frame.bottom - frame.top;
    if (frameWidth <= work.right - work.left && frameHeight <= work.bottom - work.top)
        return;

    HWND label = nullptr;
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (isTextLabel(child))
            label = child;
    }
    if (!label)
        return;
    const RECT place = childRect(box, label);
    const int labelWidth = place.right - place.left, labelHeight = place.bottom - place.top;
    // The box's height less the label's, from its parts: the window system may have cut
    // the box itself short (Wine stops at 32767 pixels).
    RECT nonClient{0, 0, 0, 0};
    AdjustWindowRectEx(&nonClient, static_cast<DWORD>(GetWindowLongPtrW(box, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrW(box, GWL_EXSTYLE)));
    // Below the label, the buttons (placed by a window system that may have cut them off
    // too), with the label's top margin above and below them.
    int buttons = 0;
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        const RECT rect = childRect(box, child);
        if (isButton(child))
            buttons = std::max(buttons, static_cast<int>(rect.bottom - rect.top));
    }
    const int margin = place.top;
    const int otherHeight = (nonClient.bottom - nonClient.top) + 3 * margin + buttons;
    const int limitWidth = (work.right - work.left) * 3 / 4;
    const int limitHeight = (work.bottom - work.top) * 3 / 4;
    const int width = std::max(1, std::min(labelWidth, limitWidth - (frameWidth - labelWidth)));
    const int height = std::max(1, std::min(labelHeight, limitHeight - otherHeight));

    // A read-only edit box shows the text with a scroll bar; Tab reaches it for reading by
    // keyboard, while Enter and Esc still go to the box's button.
    std::wstring text;
    for (wchar_t c : boxFitting().text) {
        if (c == L'\n' && (text.empty() || text.back() != L'\r'))
            text += L'\r';
        text += c;
    }
    // Wrapped at the view's width, as the label was; a text so long that wrapping it would
    // keep an edit box busy for seconds (Wine's) scrolls sideways instead.
    const DWORD wrapping = text.size() > 8192 ? WS_HSCROLL | ES_AUTOHSCROLL : 0;
    HWND view = CreateWindowExW(0, L"EDIT", L"",
                                WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | ES_MULTILINE |
                                    ES_READONLY | ES_AUTOVSCROLL | wrapping,
                                place.left, place.top, width, height, box, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
    if (!view)
        return;
    SendMessageW(view, WM_SETFONT, SendMessageW(label, WM_GETFONT, 0, 0), FALSE);
    // Past the edit box's default limit of 32767 characters the text would not go in.
    SendMessageW(view, EM_SETLIMITTEXT, 0, 0);
    SetWindowTextW(view, text.c_str());
    ShowWindow(label, SW_HIDE);

    // The buttons move up below the view, and stay centred across the narrower box; the
    // icon, which Windows centres on the label's height, goes to the top.
    const int dx = (width - labelWidth) / 2;
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (child == label || child == view)
            continue;
        const RECT rect = childRect(box, child);
        const LONG top = isButton(child) ? place.top + height + margin : place.top;
        const LONG left = isButton(child) ? rect.left + dx : rect.left;
        SetWindowPos(child, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    const int boxWidth = frameWidth + (width - labelWidth), boxHeight = otherHeight + height;
    SetWindowPos(box, nullptr, work.left + (work.right - work.left - boxWidth) / 2,
                 work.top + (work.bottom - work.top - boxHeight) / 2, boxWidth, boxHeight,
                 SWP_NOZORDER);
}

// Wine lays out a message box only after activating it, Windows before: the box is
// fitted once its own start-up is over, when its modal loop takes the message posted here.
UINT fitMessage() {
    static const UINT message = RegisterWindowMessageW(L"LrcFitMessageBox");
    return message;
}

LRESULT CALLBACK fitWhenLaidOut(HWND box, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                DWORD_PTR) {
    if (message == fitMessage()) {
        RemoveWindowSubclass(box, fitWhenLaidOut, id);
        fitBox(box);
        return 0;
    }
    if (message == WM_NCDESTROY)
        RemoveWindowSubclass(box, fitWhenLaidOut, id);
    return DefSubclassProc(box, message, wParam, lParam);
}

// The message box is the first dialog this thread activates after the hook is set.
LRESULT CALLBACK watchForBox(int code, WPARAM wParam, LPARAM lParam) {
    const LRESULT next = CallNextHookEx(nullptr, code, wParam, lParam);
    if (code == HCBT_ACTIVATE && boxFitting().hook) {
        const auto window = reinterpret_cast<HWND>(wParam);
        wchar_t name[16] = {};
        GetClassNameW(window, name, 16);
        if (lstrcmpW(name, L"#32770") == 0) {
            UnhookWindowsHookEx(std::exchange(boxFitting().hook, nullptr));
            if (SetWindowSubclass(window, fitWhenLaidOut, 1, 0))
                PostMessageW(window, fitMessage(), 0, 0);
        }
    }
    return next;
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

void FitNextBoxToScreen(const std::wstring &text) {
    BoxFitting &fitting = boxFitting();
    if (fitting.hook)
        UnhookWindowsHookEx(std::exchange(fitting.hook, nullptr));
    fitting.text = text;
    if (!text.empty())
        fitting.hook = SetWindowsHookExW(WH_CBT, watchForBox, nullptr, GetCurrentThreadId());
}

} // namespace win32

namespace backend {

void StartApplication(const std::string &) {
    using namespace win32;
    if (started())
        return;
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
    // No owner and task-modal: every window of the program waits, and Windows centres the
    // box on the screen and wraps a long text; a text too tall for the screen is fitted
    // when the box first shows.
    UINT style = MB_OK | MB_TASKMODAL | MB_SETFOREGROUND;
    if (type == TMsgDlgType::mtError)
        style |= MB_ICONERROR;
    std::wstring wide = win32::Widen(text);
    win32::FitNextBoxToScreen(wide);
    MessageBoxW(nullptr, wide.c_str(), win32::Widen(caption).c_str(), style);
    win32::FitNextBoxToScreen({});
}

} // namespace backend
