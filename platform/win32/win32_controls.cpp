#include "platform/win32/win32_controls.h"

#include "platform/keep_on_screen.h"
#include "platform/win32/win32_application.h"
#include "platform/win32/win32_picture.h"

// After windows.h, which they need.
#include <commctrl.h>
#include <uxtheme.h>
#include <vssym32.h>
#include <windowsx.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace win32 {

namespace {

// The form's timer that tells it it has been drawn.
constexpr UINT_PTR kNamingTimer = 1;

bool focusable(HWND window) {
    return window && IsWindowVisible(window) && IsWindowEnabled(window);
}

bool hasClass(HWND window, const wchar_t *className) {
    wchar_t name[32] = {};
    GetClassNameW(window, name, 32);
    return lstrcmpiW(name, className) == 0;
}

bool isMultiLineEdit(HWND window) {
    return window && hasClass(window, WC_EDITW) &&
           (GetWindowLongPtrW(window, GWL_STYLE) & ES_MULTILINE);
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

// --- the form ---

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
            sequence_.push_back(window);
    }
}

void FormPeer::Show() {
    // Placed once, with all that was set while it was hidden.
    showing_ = true;
    Place(std::exchange(pendingPlace_, 0));
    showing_ = false;
    ShowWindow(Handle(), SW_SHOW);
    UpdateWindow(Handle());
    // A timer's message comes once nothing else, painting included, waits.
    SetTimer(Handle(), kNamingTimer, 0, nullptr);
    if (!IsChild(Handle(), GetFocus()))
        FocusFirst();
}

void FormPeer::FocusFirst() {
    for (Window *window : sequence_) {
        if (focusable(window->HandleIfMade())) {
            SetFocus(window->HandleIfMade());
            return;
        }
    }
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
    case VK_ESCAPE:
        // A multi-line edit box told by the dialog manager that it is in a dialog posts
        // WM_CLOSE to its parent on Esc, which would destroy the page it stands on.
        return isMultiLineEdit(GetFocus());
    default:
        // A letter with Ctrl alone, before the control with the focus turns it into a
        // character (Ctrl+P is DC4 to an edit box). Where the program leaves the key
        // alone, the box has it as ever: Ctrl+C, Ctrl+V, Ctrl+A.
        if (control && !shift && message.wParam >= 'A' && message.wParam <= 'Z' && onShortCut_)
            return onShortCut_(static_cast<char>(message.wParam));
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
        HWND candidate = sequence_[static_cast<size_t>(index)]->HandleIfMade();
        if (candidate && (candidate == focus || IsChild(candidate, focus)))
            current = index;
    }
    if (current < 0)
        current = backwards ? 0 : count - 1;
    for (std::ptrdiff_t step = 1; step <= count; ++step) {
        const std::ptrdiff_t index =
            ((current + (backwards ? -step : step)) % count + count) % count;
        HWND next = sequence_[static_cast<size_t>(index)]->HandleIfMade();
        if (!focusable(next))
            continue;
        SetFocus(next);
        // As the dialog manager does: an edit box reached with Tab has its text selected,
        // so typing replaces it.
        // A multi-line box keeps its caret, so that a key typed does not replace every line.
        if (!isMultiLineEdit(next) && (SendMessageW(next, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL))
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
    if (!focus || !IsChild(Handle(), focus) || !hasClass(focus, WC_BUTTONW) ||
        !IsWindowEnabled(focus))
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
    // A hidden form is placed when it is shown, once: a top-level window's every move
    // is a round trip to the window system.
    if (!IsWindowVisible(Handle()) && !showing_) {
        pendingPlace_ |= flags;
        return;
    }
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
        const TRect kept = KeepOnScreen({frame.left, frame.top, frame.right, frame.bottom},
                                        {work.left, work.top, work.right, work.bottom});
        OffsetRect(&frame, kept.Left - frame.left, kept.Top - frame.top);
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
    case WM_TIMER:
        if (wParam != kNamingTimer)
            break;
        KillTimer(Handle(), kNamingTimer);
        NameWindows();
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

ContainerPeer::ContainerPeer(const backend::ControlPeer &parent,
                             const backend::ControlState &state, bool hidden) {
    CreateChild(parent, state, kContainerClass, WS_CLIPCHILDREN, WS_EX_CONTROLPARENT, hidden);
}

TabSheetPeer::TabSheetPeer(PageControlPeer &pages, const backend::CaptionedState &state)
    : ContainerPeer(pages, state, true) {
    pages.AddPage(*this, state.caption);
}

void TabSheetPeer::PaintBackground(HDC dc, const RECT &rect) const {
    HWND pageControl = GetParent(Handle());
    HTHEME theme = pageControl ? OpenThemeData(pageControl, L"TAB") : nullptr;
    if (!theme) {
        ContainerPeer::PaintBackground(dc, rect);
        return;
    }
    CloseThemeData(theme);
    const HDC body = ThemedBody(pageControl);
    if (!body) {
        DrawBody(dc, rect);
        return;
    }
    BitBlt(dc, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, body, rect.left,
           rect.top, SRCCOPY);
}

TabSheetPeer::~TabSheetPeer() {
    ForgetBody();
}

void TabSheetPeer::ApplyBounds() {
    if (auto *pageControl = dynamic_cast<PageControlPeer *>(ParentWindow()))
        pageControl->LayoutPages();
}

void TabSheetPeer::Made() {
    ApplyBounds();
}

LRESULT TabSheetPeer::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_THEMECHANGED || (message == WM_SHOWWINDOW && !wParam))
        ForgetBody();
    return ContainerPeer::HandleMessage(message, wParam, lParam);
}

bool TabSheetPeer::BodyKey::operator==(const BodyKey &other) const {
    return size.cx == other.size.cx && size.cy == other.size.cy && place.x == other.place.x &&
           place.y == other.place.y && generation == other.generation;
}

void TabSheetPeer::DrawBody(HDC dc, const RECT &rect) const {
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, rect.left, rect.top, rect.right, rect.bottom);
    // The whole client area rather than rect, which Wine's uxtheme would place at the
    // wrong offset; the clip keeps the painting to rect.
    DrawThemeParentBackground(Handle(), dc, nullptr);
    RestoreDC(dc, saved);
}

HDC TabSheetPeer::ThemedBody(HWND pageControl) const {
    RECT client;
    GetClientRect(Handle(), &client);
    POINT place{0, 0};
    MapWindowPoints(Handle(), pageControl, &place, 1);
    const BodyKey key{{client.right, client.bottom}, place, AppearanceGeneration()};
    if (body_ && key == bodyKey_)
        return body_;
    ForgetBody();
    if (client.right <= 0 || client.bottom <= 0)
        return nullptr;
    HDC screen = GetDC(Handle());
    body_ = CreateCompatibleDC(screen);
    bodyBitmap_ = body_ ? CreateCompatibleBitmap(screen, client.right, client.bottom) : nullptr;
    ReleaseDC(Handle(), screen);
    if (!bodyBitmap_) {
        ForgetBody();
        return nullptr;
    }
    previousBitmap_ = SelectObject(body_, bodyBitmap_);
    DrawThemeParentBackground(Handle(), body_, nullptr);
    bodyKey_ = key;
    return body_;
}

void TabSheetPeer::ForgetBody() const {
    if (body_) {
        if (previousBitmap_)
            SelectObject(body_, previousBitmap_);
        DeleteDC(body_);
    }
    if (bodyBitmap_)
        DeleteObject(bodyBitmap_);
    body_ = nullptr;
    bodyBitmap_ = nullptr;
    previousBitmap_ = nullptr;
}

PageControlPeer::PageControlPeer(const backend::ControlPeer &parent,
                                 const backend::PageControlState &state)
    : onPageChanged_(state.onPageChanged) {
    CreateChild(parent, state, WC_TABCONTROLW, WS_TABSTOP | WS_CLIPCHILDREN);
}

void PageControlPeer::AddPage(Window &page, const std::string &caption) {
    std::wstring text = Widen(caption);
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = text.data();
    const int index = static_cast<int>(pages_.size());
    pages_.push_back(&page);
    SendMessageW(Handle(), TCM_INSERTITEMW, index, reinterpret_cast<LPARAM>(&item));
    LayoutPages();
    ShowActivePage();
}

void PageControlPeer::SetPageCaption(int index, const std::string &caption) {
    if (index < 0 || index >= static_cast<int>(pages_.size()))
        return;
    std::wstring text = Widen(caption);
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = text.data();
    SendMessageW(Handle(), TCM_SETITEMW, index, reinterpret_cast<LPARAM>(&item));
    LayoutPages();
}

int PageControlPeer::ActivePageIndex() const {
    return static_cast<int>(SendMessageW(Handle(), TCM_GETCURSEL, 0, 0));
}

void PageControlPeer::SetActivePageIndex(int index) {
    SendMessageW(Handle(), TCM_SETCURSEL, index, 0);
    ShowActivePage();
}

void PageControlPeer::LayoutPages() {
    RECT area;
    GetClientRect(Handle(), &area);
    SendMessageW(Handle(), TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
    // Asked again whenever a page, a caption, the font or the bounds change: a page
    // already in place is left alone rather than moved onto itself.
    for (Window *page : pages_) {
        RECT now;
        GetWindowRect(page->Handle(), &now);
        MapWindowPoints(nullptr, Handle(), reinterpret_cast<POINT *>(&now), 2);
        if (EqualRect(&now, &area))
            continue;
        SetWindowPos(page->Handle(), nullptr, area.left, area.top, area.right - area.left,
                     area.bottom - area.top, SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

bool PageControlPeer::Reflect(UINT message, WPARAM, LPARAM lParam, LRESULT &result) {
    if (message != WM_NOTIFY)
        return false;
    const auto *header = reinterpret_cast<const NMHDR *>(lParam);
    if (header->code == TCN_SELCHANGE) {
        // The layer makes the page's controls the first time, before it comes in sight.
        if (onPageChanged_)
            onPageChanged_(ActivePageIndex());
        ShowActivePage();
        result = 0;
        return true;
    }
    return false;
}

void PageControlPeer::ApplyBounds() {
    Window::ApplyBounds();
    LayoutPages();
}

void PageControlPeer::ApplyFont() {
    Window::ApplyFont();
    LayoutPages();
}

void PageControlPeer::ShowActivePage() {
    const int active = ActivePageIndex();
    for (int index = 0; index < static_cast<int>(pages_.size()); ++index) {
        HWND page = pages_[static_cast<size_t>(index)]->Handle();
        // A page going out of sight takes the focus with it; it stays in the form.
        if (index != active && IsChild(page, GetFocus()))
            SetFocus(Handle());
        ShowWindow(page, index == active ? SW_SHOWNA : SW_HIDE);
    }
}

// --- the group box ---

GroupBoxPeer::GroupBoxPeer(const backend::ControlPeer &parent, const backend::CaptionedState &state)
    : caption_(Widen(state.caption)) {
    CreateChild(parent, state, kGroupBoxClass, WS_CLIPCHILDREN, WS_EX_CONTROLPARENT);
}

void GroupBoxPeer::SetCaption(const std::string &caption) {
    caption_ = Widen(caption);
    Invalidate(TRUE);
}

void GroupBoxPeer::PaintBackground(HDC dc, const RECT &rect) const {
    PaintParentBackground(Handle(), dc, rect);
}

LRESULT GroupBoxPeer::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(Handle(), &paint);
        Paint(dc);
        DrawWindowlessChildren(dc, paint.rcPaint);
        EndPaint(Handle(), &paint);
        return 0;
    }
    return Window::HandleMessage(message, wParam, lParam);
}

void GroupBoxPeer::Paint(HDC dc) {
    RECT client;
    GetClientRect(Handle(), &client);
    PaintBackground(dc, client);

    const UINT dpi = Dpi();
    HFONT font = FontFor(Font(), dpi);
    const HGDIOBJ previous = SelectObject(dc, font);
    SIZE extent{0, 0};
    GetTextExtentPoint32W(dc, caption_.c_str(), static_cast<int>(caption_.size()), &extent);
    TEXTMETRICW metrics;
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, previous);

    // The frame's top edge runs through the middle of the caption.
    RECT frame = client;
    frame.top = metrics.tmHeight / 2;
    if (HTHEME theme = OpenThemeData(Handle(), L"BUTTON")) {
        DrawThemeBackground(theme, dc, BP_GROUPBOX, GBS_NORMAL, &frame, nullptr);
        CloseThemeData(theme);
    } else {
        DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
    }
    if (caption_.empty())
        return;
    const int gap = Scale(2, dpi);
    RECT text{Scale(8, dpi), 0, Scale(8, dpi) + extent.cx, metrics.tmHeight};
    RECT behind{text.left - gap, 0, text.right + gap, metrics.tmHeight};
    PaintBackground(dc, behind);
    const COLORREF color =
        IsWindowEnabled(Handle()) ? ResolveColor(Font().Color) : GetSysColor(COLOR_GRAYTEXT);
    DrawTextIn(dc, caption_, text, font, color, DT_LEFT | DT_TOP | DT_SINGLELINE);
}

// --- the label ---

LabelPeer::LabelPeer(const backend::ControlPeer &parent, const backend::LabelState &state)
    : caption_(Widen(state.caption)), wordWrap_(state.wordWrap) {
    PlaceWithoutWindow(parent, state);
}

void LabelPeer::SetCaption(const std::string &caption) {
    caption_ = Widen(caption);
    Invalidate(TRUE);
    NameFocusControl();
}

void LabelPeer::SetFocusControl(backend::ControlPeer *control) {
    focusControl_ = control ? dynamic_cast<Window *>(control) : nullptr;
    NameFocusControl();
}

void LabelPeer::SetWordWrap(bool wrap) {
    wordWrap_ = wrap;
    Invalidate(TRUE);
}

void LabelPeer::DrawWindowless(HDC dc, const RECT &place) const {
    // DrawText breaks Chinese text between characters, as Windows' line breaking allows
    // there, and other text at spaces; it keeps to place.
    const UINT lines = wordWrap_ ? DT_WORDBREAK : DT_SINGLELINE;
    const COLORREF color =
        WindowEnabled() ? ResolveColor(Font().Color) : GetSysColor(COLOR_GRAYTEXT);
    DrawTextIn(dc, caption_, place, FontFor(Font(), Dpi()), color,
               DT_LEFT | DT_TOP | DT_EXPANDTABS | lines);
}

void LabelPeer::ApplyFont() {
    Invalidate(TRUE);
}

void LabelPeer::NameFocusControl() {
    if (focusControl_)
        focusControl_->SetAccessibleName(caption_);
}

// --- the edit box ---

namespace {

// The colours an edit control asks its parent for: the layout's text colour, on the
// window's white, or on the button face for a read-only box, which asks as a static
// control does.
bool editColors(UINT message, WPARAM wParam, const TFont &font, LRESULT &result) {
    if (message != WM_CTLCOLOREDIT && message != WM_CTLCOLORSTATIC)
        return false;
    const HDC dc = reinterpret_cast<HDC>(wParam);
    const int background = message == WM_CTLCOLORSTATIC ? COLOR_BTNFACE : COLOR_WINDOW;
    SetTextColor(dc, ResolveColor(font.Color));
    SetBkColor(dc, GetSysColor(background));
    result = reinterpret_cast<LRESULT>(GetSysColorBrush(background));
    return true;
}

// The text with each "\n" as Windows' "\r\n"; the layer gives no other line break.
std::wstring withWindowsLineBreaks(const std::string &text) {
    const std::wstring wide = Widen(text);
    std::wstring out;
    out.reserve(wide.size() + wide.size() / 8);
    for (wchar_t c : wide) {
        if (c == L'\n')
            out += L'\r';
        out += c;
    }
    return out;
}

} // namespace

template <class Interface>
TextBoxPeer<Interface>::TextBoxPeer(const backend::ControlPeer &parent,
                                    const backend::TextBoxState &state, DWORD style,
                                    bool windowsLineBreaks)
    : windowsLineBreaks_(windowsLineBreaks) {
    this->CreateChild(parent, state, WC_EDITW,
                      WS_TABSTOP | ES_LEFT | style | (state.readOnly ? ES_READONLY : 0),
                      WS_EX_CLIENTEDGE);
    // A new box shows the start of its text, the caret before it. Told of changes only
    // from now: the layer has the text it was made with.
    SetWindowTextW(this->Handle(), systemText(state.text).c_str());
    onTextChanged_ = state.onTextChanged;
}

template <class Interface> std::wstring TextBoxPeer<Interface>::systemText(const std::string &text) const {
    return windowsLineBreaks_ ? withWindowsLineBreaks(text) : Widen(text);
}

template <class Interface> void TextBoxPeer<Interface>::SetText(const std::string &text) {
    const HWND hwnd = this->Handle();
    SetWindowTextW(hwnd, systemText(text).c_str());
    SendMessageW(hwnd, EM_SETSEL, 0, 0);
    SendMessageW(hwnd, EM_SCROLLCARET, 0, 0);
}

template <class Interface> void TextBoxPeer<Interface>::SetReadOnly(bool readOnly) {
    SendMessageW(this->Handle(), EM_SETREADONLY, readOnly ? TRUE : FALSE, 0);
}

template <class Interface>
bool TextBoxPeer<Interface>::Reflect(UINT message, WPARAM wParam, LPARAM, LRESULT &result) {
    if (message == WM_COMMAND && HIWORD(wParam) == EN_CHANGE) {
        // The user's change or the program's: the layer's text is then the box's.
        if (onTextChanged_) {
            const HWND hwnd = this->Handle();
            const int length = GetWindowTextLengthW(hwnd);
            std::wstring text(static_cast<size_t>(length) + 1, L'\0');
            text.resize(static_cast<size_t>(GetWindowTextW(hwnd, text.data(), length + 1)));
            onTextChanged_(Narrow(text));
        }
        result = 0;
        return true;
    }
    return editColors(message, wParam, this->Font(), result);
}

template class TextBoxPeer<backend::EditPeer>;
template class TextBoxPeer<backend::MemoPeer>;

EditPeer::EditPeer(const backend::ControlPeer &parent, const backend::TextBoxState &state)
    : TextBoxPeer(parent, state, ES_AUTOHSCROLL, false) {}

// --- the multi-line box ---

MemoPeer::MemoPeer(const backend::ControlPeer &parent, const backend::TextBoxState &state)
    : TextBoxPeer(parent, state, WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN,
                  true) {}

void MemoPeer::Made() {
    // A row pasted from a spreadsheet keeps its tabs: stops about four characters apart (16
    // dialog units), not Windows' 32, keep a row of numbers on one line.
    int stop = 16;
    SendMessageW(Handle(), EM_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&stop));
}

// --- the button ---

ButtonPeer::ButtonPeer(const backend::ControlPeer &parent, const backend::ButtonState &state)
    : caption_(Widen(state.caption)), onClick_(state.onClick) {
    CreateChild(parent, state, WC_BUTTONW, WS_TABSTOP | BS_OWNERDRAW);
}

void ButtonPeer::SetCaption(const std::string &caption) {
    caption_ = Widen(caption);
    SetWindowTextW(Handle(), caption_.c_str());
    Invalidate(TRUE);
}

void ButtonPeer::Made() {
    if (!caption_.empty())
        SetWindowTextW(Handle(), caption_.c_str());
}

bool ButtonPeer::Reflect(UINT message, WPARAM wParam, LPARAM lParam, LRESULT &result) {
    if (message == WM_COMMAND) {
        // An owner-drawn button reports the second click of a double click as such;
        // for the user it is one more press.
        // Whoever sends it, a disabled button is not pressed.
        const UINT code = HIWORD(wParam);
        if ((code == BN_CLICKED || code == BN_DOUBLECLICKED) && onClick_ &&
            IsWindowEnabled(Handle()))
            onClick_();
        result = 0;
        return true;
    }
    if (message == WM_DRAWITEM) {
        Draw(*reinterpret_cast<const DRAWITEMSTRUCT *>(lParam));
        result = TRUE;
        return true;
    }
    return false;
}

void ButtonPeer::Draw(const DRAWITEMSTRUCT &item) {
    const bool pressed = item.itemState & ODS_SELECTED;
    const bool focused = item.itemState & ODS_FOCUS;
    const bool disabled = item.itemState & ODS_DISABLED;
    RECT rect = item.rcItem;
    PaintParentBackground(Handle(), item.hDC, rect);
    RECT content = rect;
    if (HTHEME theme = OpenThemeData(Handle(), L"BUTTON")) {
        const int state = disabled  ? PBS_DISABLED
                          : pressed ? PBS_PRESSED
                          : focused ? PBS_DEFAULTED
                                    : PBS_NORMAL;
        DrawThemeBackground(theme, item.hDC, BP_PUSHBUTTON, state, &rect, nullptr);
        GetThemeBackgroundContentRect(theme, item.hDC, BP_PUSHBUTTON, state, &rect, &content);
        CloseThemeData(theme);
    } else {
        DrawFrameControl(item.hDC, &rect, DFC_BUTTON,
                         DFCS_BUTTONPUSH | (pressed ? DFCS_PUSHED : 0));
        InflateRect(&content, -GetSystemMetrics(SM_CXEDGE), -GetSystemMetrics(SM_CYEDGE));
    }
    RECT text = content;
    if (pressed)
        OffsetRect(&text, 1, 1);
    const COLORREF color = disabled ? GetSysColor(COLOR_GRAYTEXT) : ResolveColor(Font().Color);
    DrawTextIn(item.hDC, caption_, text, FontFor(Font(), Dpi()), color,
               DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    if (focused && !(item.itemState & ODS_NOFOCUSRECT)) {
        RECT focus = content;
        InflateRect(&focus, -1, -1);
        DrawFocusRect(item.hDC, &focus);
    }
}

// --- the combo box ---

namespace {

// In pixels at 96 dpi: the gap between an entry's text and its edges; and how much of the
// list's width its frame, the texts' gaps and a scroll bar take, counted whether or not the
// list shows one, so that a text drawn where the list has more room is never cut.
constexpr int kTextInset = 3;
constexpr int kTextInsetY = 2;
constexpr int kListChrome = 2 * kTextInset + 4 + 20;

// The screen's device context with a font selected, for measuring texts.
class MeasuringContext {
  public:
    explicit MeasuringContext(HFONT font)
        : dc_(GetDC(nullptr)), previous_(SelectObject(dc_, font)) {}
    ~MeasuringContext() {
        SelectObject(dc_, previous_);
        ReleaseDC(nullptr, dc_);
    }
    MeasuringContext(const MeasuringContext &) = delete;
    MeasuringContext &operator=(const MeasuringContext &) = delete;
    HDC dc() const { return dc_; }

  private:
    HDC dc_;
    HGDIOBJ previous_;
};

} // namespace

ComboBoxPeer::ComboBoxPeer(const backend::ControlPeer &parent, const backend::ComboBoxState &state)
    : onChosen_(state.onChosen) {
    for (const TComboItem &item : state.items)
        entries_.push_back({Widen(item.Short), Widen(item.Whole)});
    chosen_ = state.itemIndex;
    CreateChild(parent, state, WC_COMBOBOXW,
                WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE |
                    CBS_HASSTRINGS | CBS_NOINTEGRALHEIGHT);
}

void ComboBoxPeer::SetItems(const std::vector<TComboItem> &items) {
    entries_.clear();
    for (const TComboItem &item : items)
        entries_.push_back({Widen(item.Short), Widen(item.Whole)});
    chosen_ = -1;
    // The open list's height follows its entries.
    Window::ApplyBounds();
    Fill(-1);
}

int ComboBoxPeer::ItemIndex() const {
    return static_cast<int>(SendMessageW(Handle(), CB_GETCURSEL, 0, 0));
}

void ComboBoxPeer::SetItemIndex(int index) {
    chosen_ = index;
    SendMessageW(Handle(), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void ComboBoxPeer::Made() {
    Fill(chosen_);
}

void ComboBoxPeer::ApplyBounds() {
    Window::ApplyBounds();
    Fill(ItemIndex());
}

void ComboBoxPeer::ApplyFont() {
    Window::ApplyFont();
    Fill(ItemIndex());
}

int ComboBoxPeer::ListWidth(UINT dpi) const {
    const int box = Scale(width_, dpi);
    int widest = std::max(box, Scale(kWidestList, dpi));
    HWND shownIn = HandleIfMade() ? HandleIfMade() : ParentWindow()->HandleIfMade();
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (GetMonitorInfoW(MonitorFromWindow(shownIn, MONITOR_DEFAULTTOPRIMARY), &monitor))
        widest = std::min<int>(widest, monitor.rcWork.right - monitor.rcWork.left);
    const MeasuringContext measuring(FontFor(Font(), dpi));
    int longest = 0;
    for (const Entry &entry : entries_) {
        SIZE extent{0, 0};
        GetTextExtentPoint32W(measuring.dc(), entry.whole.c_str(),
                              static_cast<int>(entry.whole.size()), &extent);
        longest = std::max<int>(longest, extent.cx);
    }
    return std::clamp(longest + Scale(kListChrome, dpi), std::min(box, widest), widest);
}

int ComboBoxPeer::EntryHeight(HDC dc, const Entry &entry, int listWidth, UINT dpi) const {
    RECT text{0, 0, std::max(1, listWidth - Scale(kListChrome, dpi)), 0};
    DrawTextW(dc, entry.whole.c_str(), static_cast<int>(entry.whole.size()), &text,
              DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    // A list box's entry is at most 255 pixels tall.
    return std::min(255, static_cast<int>(text.bottom - text.top) + 2 * Scale(kTextInsetY, dpi));
}

int ComboBoxPeer::WindowHeight(UINT dpi) const {
    const int listWidth = ListWidth(dpi);
    const MeasuringContext measuring(FontFor(Font(), dpi));
    int list = 2 * Scale(1, dpi);
    for (const Entry &entry : entries_)
        list += EntryHeight(measuring.dc(), entry, listWidth, dpi);
    return Scale(height_, dpi) + std::min(list, Scale(kTallestList, dpi));
}

void ComboBoxPeer::Fill(int selected) {
    HWND box = HandleIfMade();
    if (!box)
        return;
    const UINT dpi = Dpi();
    SendMessageW(box, WM_SETREDRAW, FALSE, 0);
    SendMessageW(box, CB_RESETCONTENT, 0, 0);
    SendMessageW(box, CB_SETDROPPEDWIDTH, static_cast<WPARAM>(ListWidth(dpi)), 0);
    // The closed box is as tall as the layout says: its frame, whatever Windows draws it
    // with, and the selection field within it. Wine's field is two pixels taller than it
    // is set to, so the field is set again by what the first setting missed.
    const int target = Scale(height_, dpi);
    auto field = static_cast<int>(SendMessageW(box, CB_GETITEMHEIGHT, WPARAM(-1), 0));
    for (int setting = 0; setting < 2; ++setting) {
        RECT closed;
        GetWindowRect(box, &closed);
        const int over = static_cast<int>(closed.bottom - closed.top) - target;
        if (over == 0)
            break;
        field = std::max(1, field - over);
        SendMessageW(box, CB_SETITEMHEIGHT, WPARAM(-1), field);
    }
    // Each entry is measured as it is added (WM_MEASUREITEM).
    for (const Entry &entry : entries_)
        SendMessageW(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.shortForm.c_str()));
    SendMessageW(box, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
    SendMessageW(box, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(box, nullptr, TRUE);
}

void ComboBoxPeer::ReportChoice() {
    // Windows tells of each entry the keys pass while the list is open; the choice is
    // what is selected once it closes.
    if (SendMessageW(Handle(), CB_GETDROPPEDSTATE, 0, 0))
        return;
    const int index = ItemIndex();
    if (index == chosen_)
        return;
    chosen_ = index;
    if (onChosen_)
        onChosen_(index);
}

bool ComboBoxPeer::Reflect(UINT message, WPARAM wParam, LPARAM lParam, LRESULT &result) {
    switch (message) {
    case WM_COMMAND:
        // In no order one can rely on, Windows' own documentation says.
        switch (HIWORD(wParam)) {
        case CBN_SELCHANGE:
        case CBN_SELENDOK:
        case CBN_CLOSEUP:
            ReportChoice();
            break;
        default:
            break;
        }
        result = 0;
        return true;
    case WM_MEASUREITEM: {
        auto &measure = *reinterpret_cast<MEASUREITEMSTRUCT *>(lParam);
        if (measure.itemID >= entries_.size())
            return false;
        const UINT dpi = Dpi();
        const MeasuringContext measuring(FontFor(Font(), dpi));
        measure.itemHeight = static_cast<UINT>(
            EntryHeight(measuring.dc(), entries_[measure.itemID], ListWidth(dpi), dpi));
        result = TRUE;
        return true;
    }
    case WM_DRAWITEM:
        Draw(*reinterpret_cast<const DRAWITEMSTRUCT *>(lParam));
        result = TRUE;
        return true;
    default:
        return false;
    }
}

void ComboBoxPeer::Draw(const DRAWITEMSTRUCT &item) const {
    const bool inBox = item.itemState & ODS_COMBOBOXEDIT;
    const bool selected = item.itemState & ODS_SELECTED;
    const bool disabled = item.itemState & ODS_DISABLED;
    FillRect(item.hDC, &item.rcItem,
             GetSysColorBrush(disabled   ? COLOR_BTNFACE
                              : selected ? COLOR_HIGHLIGHT
                                         : COLOR_WINDOW));
    if (item.itemID < entries_.size()) {
        const Entry &entry = entries_[item.itemID];
        const UINT dpi = Dpi();
        RECT text = item.rcItem;
        InflateRect(&text, -Scale(kTextInset, dpi), inBox ? 0 : -Scale(kTextInsetY, dpi));
        const COLORREF color = disabled   ? GetSysColor(COLOR_GRAYTEXT)
                               : selected ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                                          : ResolveColor(Font().Color);
        // The closed box's short form on one line; an entry's whole text in the list,
        // broken between words or Chinese characters.
        DrawTextIn(item.hDC, inBox ? entry.shortForm : entry.whole, text, FontFor(Font(), dpi),
                   color, inBox ? DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS : DT_WORDBREAK);
    }
    if ((item.itemState & ODS_FOCUS) && !(item.itemState & ODS_NOFOCUSRECT))
        DrawFocusRect(item.hDC, &item.rcItem);
}

// --- the image ---

void CanvasPeer::SetPicture(const display::List &picture) {
    image_.SetPicture(picture);
}

ImagePeer::ImagePeer(const backend::ControlPeer &parent, const backend::ImageState &state)
    : onMouseDown_(state.onMouseDown) {
    CreateChild(parent, state, kImageClass, 0);
    if (state.picture)
        Canvas().SetPicture(*state.picture);
}

ImagePeer::~ImagePeer() {
    ReleaseBitmap();
}

backend::CanvasPeer &ImagePeer::Canvas() {
    if (!canvas_) {
        pictureWidth_ = width_;
        pictureHeight_ = height_;
        canvas_ = std::make_unique<CanvasPeer>(*this);
        Invalidate(TRUE);
    }
    return *canvas_;
}

void ImagePeer::SetPicture(const display::List &picture) {
    picture_ = picture;
    // Drawn when next painted, once however many pictures come before that.
    ReleaseBitmap();
    Invalidate(FALSE);
}

void ImagePeer::ApplyDpi() {
    Window::ApplyDpi();
    ReleaseBitmap();
    Invalidate(TRUE);
}

namespace {

// The pixel of a picture at 96 dpi that a pixel of the window at dpi shows: the one whose
// span, scaled as the picture is drawn (Scale), holds it.
int unscale(int device, UINT dpi) {
    int length = static_cast<int>(std::floor(device * 96.0 / dpi));
    while (Scale(length + 1, dpi) <= device)
        ++length;
    while (Scale(length, dpi) > device)
        --length;
    return length;
}

} // namespace

LRESULT ImagePeer::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ERASEBKGND:
        return 1;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        // A touch or a pen's tap comes as the left button.
        if (onMouseDown_) {
            const TMouseButton button = message == WM_LBUTTONDOWN   ? mbLeft
                                        : message == WM_RBUTTONDOWN ? mbRight
                                                                    : mbMiddle;
            const UINT dpi = Dpi();
            // The handler may let the image go: nothing of it is touched after.
            auto handler = onMouseDown_;
            handler(button, unscale(GET_X_LPARAM(lParam), dpi),
                    unscale(GET_Y_LPARAM(lParam), dpi));
        }
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(Handle(), &paint);
        Paint(dc);
        EndPaint(Handle(), &paint);
        return 0;
    }
    default:
        return Window::HandleMessage(message, wParam, lParam);
    }
}

void ImagePeer::Paint(HDC dc) {
    RECT client;
    GetClientRect(Handle(), &client);
    if (!canvas_) {
        PaintParentBackground(Handle(), dc, client);
        return;
    }
    const UINT dpi = Dpi();
    if (!bitmap_ || bitmapDpi_ != dpi)
        Render(dpi);
    const int width = Scale(pictureWidth_, dpi);
    const int height = Scale(pictureHeight_, dpi);
    // Unscaled at the top-left; where the image is larger, its parent shows.
    HDC memory = CreateCompatibleDC(dc);
    const HGDIOBJ previous = SelectObject(memory, bitmap_);
    BitBlt(dc, 0, 0, width, height, memory, 0, 0, SRCCOPY);
    SelectObject(memory, previous);
    DeleteDC(memory);
    ExcludeClipRect(dc, 0, 0, width, height);
    PaintParentBackground(Handle(), dc, client);
}

void ImagePeer::Render(UINT dpi) {
    ReleaseBitmap();
    bitmap_ = RenderPicture(picture_, pictureWidth_, pictureHeight_, dpi);
    bitmapDpi_ = dpi;
}

void ImagePeer::ReleaseBitmap() {
    if (bitmap_)
        DeleteObject(bitmap_);
    bitmap_ = nullptr;
}

} // namespace win32
