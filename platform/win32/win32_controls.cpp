#include "platform/win32/win32_controls.h"

#include "platform/win32/win32_application.h"

#include <algorithm>

namespace win32 {

namespace {

bool focusable(HWND window) {
    return IsWindowVisible(window) && IsWindowEnabled(window);
}

bool hasClass(HWND window, const wchar_t *className) {
    wchar_t name[32] = {};
    GetClassNameW(window, name, 32);
    return lstrcmpiW(name, className) == 0;
}

// Windows' callbacks are named functions rather than lambdas: on 32-bit Windows they are
// __stdcall (CALLBACK), which a lambda's conversion to a function pointer does not give.
BOOL CALLBACK findVisibleTabs(HWND child, LPARAM found) {
    if (!hasClass(child, WC_TABCONTROLW) || !IsWindowVisible(child))
        return TRUE;
    *reinterpret_cast<HWND *>(found) = child;
    return FALSE;
}

BOOL CALLBACK applyDpi(HWND child, LPARAM) {
    if (Window *window = Window::FromHandle(child))
        window->ApplyDpi();
    return TRUE;
}

} // namespace

FormPeer::FormPeer() {
    CreateWindowExW(WS_EX_CONTROLPARENT | WS_EX_APPWINDOW, kFormClass, L"",
                    WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT, CW_USEDEFAULT,
                    CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, GetModuleHandleW(nullptr),
                    static_cast<Window *>(this));
    if (!Handle()) {
        // Without its window the form could do nothing; say so as the layer expects.
        throw std::runtime_error("cannot create a window");
    }
}

FormPeer::~FormPeer() {
    if (bigIcon_)
        DestroyIcon(bigIcon_);
    if (smallIcon_)
        DestroyIcon(smallIcon_);
}

void FormPeer::SetCaption(const std::string &caption) {
    SetWindowTextW(Handle(), Widen(caption).c_str());
}

void FormPeer::SetClientSize(int width, int height) {
    width_ = width;
    height_ = height;
    clientSized_ = true;
    ApplyBounds();
}

void FormPeer::SetPosition(int left, int top) {
    left_ = left;
    top_ = top;
    ApplyBounds();
}

void FormPeer::SetBorder(TFormBorderStyle style, TBorderIcons icons) {
    LONG_PTR windowStyle = GetWindowLongPtrW(Handle(), GWL_STYLE);
    windowStyle &= ~(WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME);
    windowStyle |= WS_CAPTION;
    if (icons & biSystemMenu) {
        windowStyle |= WS_SYSMENU;
        if (icons & biMinimize)
            windowStyle |= WS_MINIMIZEBOX;
        if ((icons & biMaximize) && style == TFormBorderStyle::bsSizeable)
            windowStyle |= WS_MAXIMIZEBOX;
    }
    if (style == TFormBorderStyle::bsSizeable)
        windowStyle |= WS_THICKFRAME;
    SetWindowLongPtrW(Handle(), GWL_STYLE, windowStyle);
    // The new frame and the size it gives the window in one move.
    Place(SWP_FRAMECHANGED);
}

void FormPeer::SetColor(TColor color) {
    color_ = color;
    InvalidateRect(Handle(), nullptr, TRUE);
}

void FormPeer::SetIcon(const std::string &resourceName) {
    icon_ = Widen(resourceName);
    ApplyIcon();
}

void FormPeer::ApplyIcon() {
    if (icon_.empty())
        return;
    const UINT dpi = Dpi();
    const auto load = [&](int size) {
        return static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), icon_.c_str(), IMAGE_ICON,
                                             Scale(size, dpi), Scale(size, dpi), LR_DEFAULTCOLOR));
    };
    HICON big = load(32);
    HICON small = load(16);
    // A name the program does not carry leaves the window's icon as it was.
    if (!big || !small) {
        if (big)
            DestroyIcon(big);
        if (small)
            DestroyIcon(small);
        return;
    }
    SendMessageW(Handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
    SendMessageW(Handle(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
    if (bigIcon_)
        DestroyIcon(bigIcon_);
    if (smallIcon_)
        DestroyIcon(smallIcon_);
    bigIcon_ = big;
    smallIcon_ = small;
}

void FormPeer::SetTabSequence(const std::vector<backend::ControlPeer *> &sequence) {
    sequence_.clear();
    for (backend::ControlPeer *control : sequence) {
        if (auto *window = dynamic_cast<Window *>(control))
            sequence_.push_back(window->Handle());
    }
}

void FormPeer::Show() {
    ApplyBounds();
    ShowWindow(Handle(), SW_SHOW);
    UpdateWindow(Handle());
    if (!IsChild(Handle(), GetFocus()))
        FocusFirst();
}

void FormPeer::FocusFirst() {
    const auto first = std::find_if(sequence_.begin(), sequence_.end(), focusable);
    if (first != sequence_.end())
        SetFocus(*first);
}

bool FormPeer::HandleKeyboard(const MSG &message) {
    if (message.message != WM_KEYDOWN || GetKeyState(VK_MENU) < 0)
        return false;
    if (message.hwnd != Handle() && !IsChild(Handle(), message.hwnd))
        return false;
    const bool control = GetKeyState(VK_CONTROL) < 0;
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    switch (message.wParam) {
    case VK_TAB:
        // As the dialog manager does once the keyboard is in use: from now on the focused
        // control shows that it has the focus, whatever Windows' setting for hiding it.
        SendMessageW(Handle(), WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
        return control ? SwitchPage(shift) : MoveFocus(shift);
    case VK_RETURN:
        return !control && PressFocusedButton();
    default:
        return false;
    }
}

bool FormPeer::MoveFocus(bool backwards) {
    if (sequence_.empty())
        return false;
    const auto count = static_cast<std::ptrdiff_t>(sequence_.size());
    HWND focus = GetFocus();
    std::ptrdiff_t current = -1;
    for (std::ptrdiff_t index = 0; index < count; ++index) {
        HWND candidate = sequence_[static_cast<size_t>(index)];
        if (candidate == focus || IsChild(candidate, focus))
            current = index;
    }
    if (current < 0)
        current = backwards ? 0 : count - 1;
    for (std::ptrdiff_t step = 1; step <= count; ++step) {
        const std::ptrdiff_t index =
            ((current + (backwards ? -step : step)) % count + count) % count;
        HWND next = sequence_[static_cast<size_t>(index)];
        if (!focusable(next))
            continue;
        SetFocus(next);
        // As the dialog manager does: an edit box reached with Tab has its text selected,
        // so typing replaces it.
        if (SendMessageW(next, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)
            SendMessageW(next, EM_SETSEL, 0, -1);
        break;
    }
    return true;
}

bool FormPeer::SwitchPage(bool backwards) {
    // The page control that holds the focus, else the form's first one.
    HWND tabs = nullptr;
    for (HWND window = GetFocus(); window && window != Handle() && !tabs;
         window = GetParent(window)) {
        if (hasClass(window, WC_TABCONTROLW))
            tabs = window;
    }
    if (!tabs) {
        EnumChildWindows(Handle(), findVisibleTabs, reinterpret_cast<LPARAM>(&tabs));
    }
    if (!tabs)
        return false;
    const auto count = static_cast<int>(SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0));
    if (count < 2)
        return true;
    const auto current = static_cast<int>(SendMessageW(tabs, TCM_GETCURSEL, 0, 0));
    const int next = ((current + (backwards ? -1 : 1)) % count + count) % count;
    // Told as a click on the tab tells it, so the page control shows the page it selects.
    NMHDR header{tabs, static_cast<UINT_PTR>(GetDlgCtrlID(tabs)), TCN_SELCHANGING};
    if (SendMessageW(GetParent(tabs), WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header)))
        return true;
    SendMessageW(tabs, TCM_SETCURSEL, static_cast<WPARAM>(next), 0);
    header.code = TCN_SELCHANGE;
    SendMessageW(GetParent(tabs), WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
    return true;
}

bool FormPeer::PressFocusedButton() {
    HWND focus = GetFocus();
    if (!focus || !IsChild(Handle(), focus) || !hasClass(focus, WC_BUTTONW))
        return false;
    const auto type = GetWindowLongPtrW(focus, GWL_STYLE) & BS_TYPEMASK;
    if (type != BS_PUSHBUTTON && type != BS_DEFPUSHBUTTON && type != BS_OWNERDRAW)
        return false;
    // What the dialog manager sends for Enter on a focused push button; it does not know
    // an owner-drawn button as one.
    SendMessageW(Handle(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(focus), BN_CLICKED),
                 reinterpret_cast<LPARAM>(focus));
    return true;
}

SIZE FormPeer::FrameSize(UINT dpi) const {
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(Handle(), GWL_STYLE));
    const auto exStyle = static_cast<DWORD>(GetWindowLongPtrW(Handle(), GWL_EXSTYLE));
    RECT frame{0, 0, Scale(width_, dpi), Scale(height_, dpi)};
    if (clientSized_) {
        const State *state = CurrentState();
        if (const auto adjust = state ? state->adjustWindowRectExForDpi : nullptr)
            adjust(&frame, style, FALSE, exStyle, dpi);
        else
            AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    }
    return {frame.right - frame.left, frame.bottom - frame.top};
}

void FormPeer::ApplyBounds() {
    Place(0);
}

void FormPeer::Place(UINT flags) {
    const UINT dpi = Dpi();
    const SIZE size = FrameSize(dpi);
    RECT frame{Scale(left_, dpi), Scale(top_, dpi), 0, 0};
    frame.right = frame.left + size.cx;
    frame.bottom = frame.top + size.cy;
    // Scaled up, the designed position may push the window past the screen's edge: it
    // moves back in so that the whole window shows, where the screen is large enough.
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (GetMonitorInfoW(MonitorFromRect(&frame, MONITOR_DEFAULTTONEAREST), &monitor)) {
        const RECT &work = monitor.rcWork;
        const LONG dx = std::max(work.left - frame.left, std::min(0L, work.right - frame.right));
        const LONG dy = std::max(work.top - frame.top, std::min(0L, work.bottom - frame.bottom));
        OffsetRect(&frame, dx, dy);
    }
    SetWindowPos(Handle(), nullptr, frame.left, frame.top, size.cx, size.cy,
                 SWP_NOZORDER | SWP_NOACTIVATE | flags);
}

LRESULT FormPeer::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CLOSE:
        ShowWindow(Handle(), SW_HIDE);
        if (main_)
            PostQuitMessage(0);
        return 0;
    case WM_COMMAND:
        // IDOK and IDCANCEL from Enter and Esc (lParam is null): nothing to press.
        if (lParam == 0)
            return 0;
        break;
    case WM_ACTIVATE:
        // Coming back to the window brings the focus back to where it was.
        if (LOWORD(wParam) == WA_INACTIVE) {
            HWND focus = GetFocus();
            if (IsChild(Handle(), focus))
                lastFocus_ = focus;
        } else if (lastFocus_ && IsWindow(lastFocus_) && IsChild(Handle(), lastFocus_)) {
            SetFocus(lastFocus_);
        }
        return 0;
    case WM_DPICHANGED: {
        // The window stays where Windows suggests, at the size of its client area at the
        // new dpi; every control applies its bounds and font at the new dpi, children
        // after their parents, so that a page control lays out its pages at the new size.
        // The controls take the dpi the form was told here (WindowDpi), so that all of
        // them follow this message alike, whatever else Windows answers meanwhile.
        const auto *suggested = reinterpret_cast<const RECT *>(lParam);
        announcedDpi_ = HIWORD(wParam);
        CountAppearanceChange();
        const SIZE size = FrameSize(announcedDpi_);
        SetWindowPos(Handle(), nullptr, suggested->left, suggested->top, size.cx, size.cy,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        ApplyIcon();
        EnumChildWindows(Handle(), applyDpi, 0);
        RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
        return 0;
    }
    case WM_SYSCOLORCHANGE:
    case WM_THEMECHANGED:
        CountAppearanceChange();
        RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
        break;
    default:
        break;
    }
    return Window::HandleMessage(message, wParam, lParam);
}

// --- the page control ---

void TabSheetPeer::ApplyBounds() {
    if (auto *pageControl = dynamic_cast<PageControlPeer *>(FromHandle(GetParent(Handle()))))
        pageControl->LayoutPages();
}

// --- the image ---

void CanvasPeer::Ellipse(int x1, int y1, int x2, int y2, const TPen &pen, const TBrush &brush) {
    image_.Add({Shape::Ellipse, x1, y1, x2, y2, pen, brush});
}

void CanvasPeer::Rectangle(int x1, int y1, int x2, int y2, const TPen &pen, const TBrush &brush) {
    image_.Add({Shape::Rectangle, x1, y1, x2, y2, pen, brush});
}

} // namespace win32
