#include "platform/win32/win32_window.h"

#include "platform/program_font.h"
#include "platform/win32/win32_application.h"

// After windows.h, which it needs.
#include <oleacc.h>

#include <exception>
#include <map>
#include <stdexcept>
#include <tuple>
#include <unordered_map>
#include <utility>

namespace win32 {

namespace {

UINT systemDpi() {
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? static_cast<UINT>(dpi) : 96;
}

} // namespace

std::wstring Widen(const std::string &text) {
    if (text.empty())
        return {};
    const int size =
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
    return wide;
}

std::string Narrow(const std::wstring &text) {
    if (text.empty())
        return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), narrow.data(), size,
                        nullptr, nullptr);
    return narrow;
}

COLORREF ResolveColor(TColor color) {
    if (color & clSystemColor)
        return GetSysColor(static_cast<int>(color & 0xFF));
    return static_cast<COLORREF>(color & 0xFFFFFF);
}

UINT WindowDpi(HWND window) {
    if (!window)
        return systemDpi();
    if (const Window *root = Window::FromHandle(GetAncestor(window, GA_ROOT))) {
        if (const UINT dpi = root->AnnouncedDpi())
            return dpi;
    }
    const State *state = CurrentState();
    if (!state)
        return systemDpi();
    if (const auto function = state->getDpiForWindow) {
        if (const UINT dpi = function(window))
            return dpi;
    } else if (const auto function = state->getDpiForMonitor) {
        // MDT_EFFECTIVE_DPI: the dpi the user's scale setting gives the monitor.
        constexpr int effectiveDpi = 0;
        UINT dpiX = 0, dpiY = 0;
        if (SUCCEEDED(function(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), effectiveDpi,
                               &dpiX, &dpiY)) &&
            dpiY)
            return dpiY;
    }
    return systemDpi();
}

HFONT FontFor(const TFont &font, UINT dpi) {
    const FontKey key{font.Name, font.Height, font.Style, dpi};
    State *state = CurrentState();
    if (!state)
        return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    auto &cache = state->fonts;
    if (const auto found = cache.find(key); found != cache.end())
        return found->second;

    LOGFONTW description{};
    // As in the layout: a negative height is the characters' height without the leading.
    description.lfHeight = Scale(font.Height, dpi);
    description.lfWeight = (font.Style & fsBold) ? FW_BOLD : FW_NORMAL;
    description.lfItalic = (font.Style & fsItalic) ? TRUE : FALSE;
    description.lfUnderline = (font.Style & fsUnderline) ? TRUE : FALSE;
    description.lfStrikeOut = (font.Style & fsStrikeOut) ? TRUE : FALSE;
    description.lfCharSet = DEFAULT_CHARSET;
    description.lfQuality = CLEARTYPE_QUALITY;
    // The layout names the font its texts were designed with; the program carries its own
    // font for it, so the Chinese texts look alike on every Windows.
    std::wstring face = Widen(font.Name);
    if (font.Name == kLayoutFontName) {
        face = state->userInterfaceFamily;
        // No family to name: Windows' font mapping picks one that has Chinese characters.
        if (face.empty())
            description.lfCharSet = GB2312_CHARSET;
    }
    lstrcpynW(description.lfFaceName, face.c_str(), LF_FACESIZE);

    HFONT handle = CreateFontIndirectW(&description);
    if (!handle)
        handle = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    cache.emplace(key, handle);
    return handle;
}

void ReleaseFonts() {
    if (State *state = CurrentState()) {
        for (const auto &[key, handle] : state->fonts)
            DeleteObject(handle);
        state->fonts.clear();
    }
}

void SetAccessibleNameOf(HWND window, const std::wstring &name) {
    State *state = CurrentState();
    if (!state)
        return;
    if (!state->namingStarted) {
        state->pendingNames.emplace_back(window, name);
        return;
    }
    IAccPropServices *&services = state->accessibilityServices;
    if (!services &&
        FAILED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER,
                                IID_IAccPropServices, reinterpret_cast<void **>(&services)))) {
        services = nullptr;
        return;
    }
    services->SetHwndPropStr(window, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                             PROPID_ACC_NAME, name.c_str());
}

void NameWindows() {
    State *state = CurrentState();
    if (!state || state->namingStarted)
        return;
    state->namingStarted = true;
    // COM, for the accessibility services.
    state->comStarted = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    for (const auto &[window, name] : std::exchange(state->pendingNames, {}))
        if (IsWindow(window))
            SetAccessibleNameOf(window, name);
}

void ReleaseAccessibilityServices() {
    State *state = CurrentState();
    if (state && state->accessibilityServices) {
        state->accessibilityServices->Release();
        state->accessibilityServices = nullptr;
    }
}

void KeepException(std::exception_ptr exception) {
    State *state = CurrentState();
    if (state && !state->keptException)
        state->keptException = std::move(exception);
}

void DispatchKeptException() {
    State *state = CurrentState();
    if (!state)
        return;
    auto exception = std::exchange(state->keptException, nullptr);
    if (exception && state->dispatch)
        state->dispatch([&] { std::rethrow_exception(exception); });
}

HWND MainFormHandle() {
    const State *state = CurrentState();
    return state ? state->mainForm : nullptr;
}

unsigned AppearanceGeneration() {
    const State *state = CurrentState();
    return state ? state->appearanceGeneration : 0;
}

void CountAppearanceChange() {
    if (State *state = CurrentState())
        ++state->appearanceGeneration;
}

HWND MessageWindow() {
    const State *state = CurrentState();
    return state ? state->messageWindow : nullptr;
}

namespace {

const struct {
    const wchar_t *name;
    UINT style;
} kWindowClasses[] = {
    {kFormClass, CS_DBLCLKS},
    {kContainerClass, 0},
    {kGroupBoxClass, CS_HREDRAW | CS_VREDRAW},
    {kImageClass, 0},
};

} // namespace

void RegisterWindowClasses() {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    for (const auto &description : kWindowClasses) {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.style = description.style;
        windowClass.lpfnWndProc = &Window::WindowProc;
        windowClass.hInstance = instance;
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        windowClass.lpszClassName = description.name;
        RegisterClassExW(&windowClass);
    }
}

void UnregisterWindowClasses() {
    for (const auto &description : kWindowClasses)
        UnregisterClassW(description.name, GetModuleHandleW(nullptr));
}

Window::~Window() {
    // The layer lets children go before their parent.
    if (parent_ && std::erase(parent_->windowless_, this))
        Invalidate(TRUE);
    if (hwnd_) {
        if (State *state = CurrentState())
            state->windows.erase(hwnd_);
        if (IsWindow(hwnd_))
            DestroyWindow(hwnd_);
    }
}

Window *Window::FromHandle(HWND hwnd) {
    const State *state = CurrentState();
    if (!state)
        return nullptr;
    const auto found = state->windows.find(hwnd);
    return found == state->windows.end() ? nullptr : found->second;
}

void Window::Attach(HWND hwnd) {
    hwnd_ = hwnd;
    State *state = CurrentState();
    if (hwnd && state)
        state->windows[hwnd] = this;
}

void Window::keep(const backend::ControlPeer &parent, const backend::ControlState &state) {
    parent_ = &const_cast<Window &>(dynamic_cast<const Window &>(parent));
    left_ = state.left;
    top_ = state.top;
    width_ = state.width;
    height_ = state.height;
    font_ = state.font;
    enabled_ = state.enabled;
    accessibleName_ = Widen(state.accessibleName);
}

void Window::CreateChild(const backend::ControlPeer &parent, const backend::ControlState &state,
                         const wchar_t *className, DWORD style, DWORD exStyle, bool hidden) {
    keep(parent, state);
    HWND parentWindow = parent_->ClientHandle();
    State *current = CurrentState();
    const int id = current ? current->nextControlId++ : 0;
    const UINT dpi = WindowDpi(parentWindow);
    style |= WS_CHILD | WS_CLIPSIBLINGS | (hidden ? 0 : WS_VISIBLE) | (enabled_ ? 0 : WS_DISABLED);
    // Where it stays: common controls send their notifications to the parent they were
    // made in, and a window moved to another parent, or placed after it is made, costs
    // messages and a redraw.
    HWND hwnd = CreateWindowExW(exStyle, className, L"", style, Scale(left_, dpi), Scale(top_, dpi),
                                Scale(width_, dpi), WindowHeight(dpi), parentWindow,
                                reinterpret_cast<HMENU>(INT_PTR{id}), GetModuleHandleW(nullptr),
                                this);
    // As for the form: a control that could not be made (no memory, no more window
    // handles) stops what needed it rather than leaving a peer with no window.
    if (!hwnd)
        throw std::runtime_error("cannot create a control's window");
    Attach(hwnd);
    ApplyFont();
    if (!accessibleName_.empty())
        SetAccessibleNameOf(hwnd, accessibleName_);
    Made();
}

void Window::PlaceWithoutWindow(const backend::ControlPeer &parent,
                                const backend::ControlState &state) {
    keep(parent, state);
    parent_->windowless_.push_back(this);
    Invalidate(TRUE);
}

void Window::SetAccessibleName(const std::wstring &name) {
    accessibleName_ = name;
    if (hwnd_)
        SetAccessibleNameOf(hwnd_, name);
}

void Window::SetWindowEnabled(bool enabled) {
    enabled_ = enabled;
    if (Windowless())
        Invalidate(TRUE);
    else
        EnableWindow(hwnd_, enabled ? TRUE : FALSE);
}

DWORD Window::Style() const {
    return hwnd_ ? static_cast<DWORD>(GetWindowLongPtrW(hwnd_, GWL_STYLE)) : 0;
}

void Window::Invalidate(BOOL erase) const {
    if (hwnd_) {
        InvalidateRect(hwnd_, nullptr, erase);
    } else if (Windowless() && parent_ && parent_->hwnd_) {
        // Where it was drawn last, and where it is to be drawn now.
        InvalidateRect(parent_->ClientHandle(), &drawnAt_, erase);
        drawnAt_ = PlaceInParent();
        InvalidateRect(parent_->ClientHandle(), &drawnAt_, erase);
    }
}

RECT Window::PlaceInParent() const {
    const UINT dpi = Dpi();
    const int left = Scale(left_, dpi), top = Scale(top_, dpi);
    return {left, top, left + Scale(width_, dpi), top + Scale(height_, dpi)};
}

void Window::DrawWindowlessChildren(HDC dc, const RECT &rect) const {
    for (const Window *child : windowless_) {
        RECT place = child->PlaceInParent(), overlap;
        if (IntersectRect(&overlap, &place, &rect))
            child->DrawWindowless(dc, place);
    }
}

UINT Window::Dpi() const {
    if (hwnd_)
        return WindowDpi(hwnd_);
    return parent_ ? parent_->Dpi() : WindowDpi(nullptr);
}

void Window::SetLogicalBounds(int left, int top, int width, int height) {
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    ApplyBounds();
}

void Window::SetLogicalFont(const TFont &font) {
    font_ = font;
    ApplyFont();
}

void Window::ApplyDpi() {
    ApplyBounds();
    ApplyFont();
}

void Window::ApplyBounds() {
    // A windowless control is drawn anew where it now stands; a window is moved, and while
    // it is being made it is made at its bounds.
    if (Windowless())
        Invalidate(TRUE);
    if (!hwnd_)
        return;
    const UINT dpi = Dpi();
    SetWindowPos(hwnd_, nullptr, Scale(left_, dpi), Scale(top_, dpi), Scale(width_, dpi),
                 WindowHeight(dpi), SWP_NOZORDER | SWP_NOACTIVATE);
}

void Window::ApplyFont() {
    // A window gets its font as it is made, and none before. It may be given the same font
    // again (its parent's changed, or the dpi did not): an edit box measures
    // its text again for each, so only a different font is sent. The colour may have
    // changed all the same.
    if (!hwnd_)
        return;
    const HFONT font = FontFor(font_, Dpi());
    if (font != appliedFont_) {
        SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
        appliedFont_ = font;
    }
    InvalidateRect(hwnd_, nullptr, TRUE);
}

bool Window::Reflect(UINT, WPARAM, LPARAM, LRESULT &) {
    return false;
}

// Passes a notification that a control sent its parent back to the control's peer.
bool Window::ReflectToSender(UINT message, WPARAM wParam, LPARAM lParam, LRESULT &result) const {
    HWND from = nullptr;
    switch (message) {
    case WM_COMMAND:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
        from = reinterpret_cast<HWND>(lParam);
        break;
    case WM_NOTIFY:
        from = reinterpret_cast<const NMHDR *>(lParam)->hwndFrom;
        break;
    case WM_DRAWITEM:
        from = reinterpret_cast<const DRAWITEMSTRUCT *>(lParam)->hwndItem;
        break;
    case WM_MEASUREITEM:
        // Named by the control's identifier, not its window.
        from = GetDlgItem(
            hwnd_, static_cast<int>(reinterpret_cast<const MEASUREITEMSTRUCT *>(lParam)->CtlID));
        break;
    default:
        return false;
    }
    Window *child = from ? FromHandle(from) : nullptr;
    return child && child->Reflect(message, wParam, lParam, result);
}

LRESULT Window::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_ERASEBKGND) {
        RECT rect;
        GetClientRect(hwnd_, &rect);
        PaintBackground(reinterpret_cast<HDC>(wParam), rect);
        return 1;
    }
    if (message == WM_PAINT && !windowless_.empty()) {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(hwnd_, &paint);
        DrawWindowlessChildren(dc, paint.rcPaint);
        EndPaint(hwnd_, &paint);
        return 0;
    }
    LRESULT result = 0;
    if (ReflectToSender(message, wParam, lParam, result))
        return result;
    return DefWindowProcW(hwnd_, message, wParam, lParam);
}

LRESULT CALLBACK Window::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window *window = nullptr;
    if (message == WM_NCCREATE) {
        window = static_cast<Window *>(reinterpret_cast<CREATESTRUCTW *>(lParam)->lpCreateParams);
        if (window)
            window->Attach(hwnd);
    } else {
        window = FromHandle(hwnd);
    }
    if (message == WM_NCDESTROY) {
        if (State *state = CurrentState())
            state->windows.erase(hwnd);
    }
    try {
        if (!window)
            return DefWindowProcW(hwnd, message, wParam, lParam);
        return window->HandleMessage(message, wParam, lParam);
    } catch (...) {
        KeepException(std::current_exception());
        return 0;
    }
}

void Window::PaintBackground(HDC dc, const RECT &rect) const {
    SetDCBrushColor(dc, BackgroundColor());
    FillRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}

void PaintParentBackground(HWND hwnd, HDC dc, const RECT &rect) {
    HWND parent = GetParent(hwnd);
    const Window *window = parent ? Window::FromHandle(parent) : nullptr;
    if (!window) {
        SetDCBrushColor(dc, GetSysColor(COLOR_BTNFACE));
        FillRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
        return;
    }
    // The parent paints in its own coordinates, into the same pixels.
    POINT origin{0, 0};
    MapWindowPoints(hwnd, parent, &origin, 1);
    RECT there = rect;
    OffsetRect(&there, origin.x, origin.y);
    POINT previous;
    OffsetViewportOrgEx(dc, -origin.x, -origin.y, &previous);
    window->PaintBackground(dc, there);
    SetViewportOrgEx(dc, previous.x, previous.y, nullptr);
}

void DrawTextIn(HDC dc, const std::wstring &text, RECT rect, HFONT font, COLORREF color,
                UINT format) {
    const HGDIOBJ previous = SelectObject(dc, font);
    SetTextColor(dc, color);
    SetBkMode(dc, TRANSPARENT);
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect, format | DT_NOPREFIX);
    SelectObject(dc, previous);
}

} // namespace win32
