#pragma once

// The peers of the Win32 backend's controls: the form, the page control and its pages, the
// group box, the label, the edit box, the push button, and the image with its canvas.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/win32/win32_window.h"

// After windows.h, which they need.
#include <commctrl.h>
#include <uxtheme.h>
#include <vssym32.h>

namespace win32 {

// A top-level window. Tab and Shift+Tab follow the sequence the layer gives; Enter on a
// push button presses it; elsewhere Enter and Esc, which the dialog manager turns into
// IDOK and IDCANCEL, do nothing.
class FormPeer final : public WindowPeer<backend::FormPeer> {
  public:
    FormPeer();
    ~FormPeer() override;

    void SetCaption(const std::string &caption) override;
    void SetClientSize(int width, int height) override;
    void SetPosition(int left, int top) override;
    void SetBorder(TFormBorderStyle style, TBorderIcons icons) override;
    void SetColor(TColor color) override;
    void SetIcon(const std::string &resourceName) override;
    void SetTabSequence(const std::vector<backend::ControlPeer *> &sequence) override;
    void Show() override;
    bool TakesTabFocus() const override { return false; }

    COLORREF BackgroundColor() const override { return ResolveColor(color_); }
    UINT AnnouncedDpi() const override { return announcedDpi_; }

    // Closing the main form ends the event loop.
    void SetMain(bool main) { main_ = main; }
    // The keys the dialog manager would get wrong for this form, before it sees them: Tab
    // and Shift+Tab follow the tab sequence and show focus cues from then on; Ctrl+Tab and
    // Ctrl+Shift+Tab switch pages; Enter presses the button that has the focus. False for
    // other input.
    bool HandleKeyboard(const MSG &message);

  protected:
    void ApplyBounds() override;
    // Moves and sizes the window to its bounds at its dpi, with SetWindowPos's flags.
    void Place(UINT flags);
    void ApplyFont() override {}
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

  private:
    SIZE FrameSize(UINT dpi) const;
    void ApplyIcon();
    void FocusFirst();
    bool MoveFocus(bool backwards);
    bool SwitchPage(bool backwards);
    bool PressFocusedButton();

    TColor color_ = clBtnFace;
    std::wstring icon_;
    HICON bigIcon_ = nullptr;
    HICON smallIcon_ = nullptr;
    bool clientSized_ = false;
    UINT announcedDpi_ = 0;
    bool main_ = false;
    HWND lastFocus_ = nullptr;
    std::vector<HWND> sequence_;
};

// A page of a page control, or any plain control that holds others. The dialog manager
// looks into it for the controls Tab can reach (WS_EX_CONTROLPARENT).
class ContainerPeer : public WindowPeer<backend::ControlPeer> {
  public:
    ContainerPeer() { CreateChild(kContainerClass, WS_CLIPCHILDREN, WS_EX_CONTROLPARENT); }
};

class PageControlPeer;

// Its bounds are the page control's display area, not its own.
class TabSheetPeer final : public ContainerPeer {
  public:
    // With visual styles the theme draws the page control's body, white or textured on
    // Windows 10 and 11, and the page shows that body rather than a grey panel inside
    // it; its labels and group boxes are transparent over it. The page control paints
    // it, so the pixels are the theme's whatever its texture. Without a theme (the
    // classic look) the page is the colour of buttons' faces, as the page control is.
    //
    // The page control draws its whole self each time, tabs and all, and every
    // transparent control on the page asks for the body behind it: the body is drawn
    // once into a bitmap and copied from there, until the page's size or place, the
    // theme, the colours or the dpi change, or the page is hidden.
    void PaintBackground(HDC dc, const RECT &rect) const override {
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
        BitBlt(dc, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, body,
               rect.left, rect.top, SRCCOPY);
    }

    ~TabSheetPeer() override { ForgetBody(); }

  protected:
    void ApplyBounds() override;

    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_THEMECHANGED || (message == WM_SHOWWINDOW && !wParam))
            ForgetBody();
        return ContainerPeer::HandleMessage(message, wParam, lParam);
    }

  private:
    // What the kept body was drawn for.
    struct BodyKey {
        SIZE size;
        POINT place;
        unsigned generation;
        bool operator==(const BodyKey &other) const {
            return size.cx == other.size.cx && size.cy == other.size.cy &&
                   place.x == other.place.x && place.y == other.place.y &&
                   generation == other.generation;
        }
    };

    void DrawBody(HDC dc, const RECT &rect) const {
        const int saved = SaveDC(dc);
        IntersectClipRect(dc, rect.left, rect.top, rect.right, rect.bottom);
        // The whole client area rather than rect, which Wine's uxtheme would place at the
        // wrong offset; the clip keeps the painting to rect.
        DrawThemeParentBackground(Handle(), dc, nullptr);
        RestoreDC(dc, saved);
    }

    // A memory device context holding the body as it is now, or null if none could be
    // made.
    HDC ThemedBody(HWND pageControl) const {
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

    void ForgetBody() const {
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

    mutable HDC body_ = nullptr;
    mutable HBITMAP bodyBitmap_ = nullptr;
    mutable HGDIOBJ previousBitmap_ = nullptr;
    mutable BodyKey bodyKey_{};
};

class PageControlPeer final : public WindowPeer<backend::PageControlPeer> {
  public:
    PageControlPeer() { CreateChild(WC_TABCONTROLW, WS_TABSTOP | WS_CLIPCHILDREN); }

    void AddPage(backend::ControlPeer &page, const std::string &caption) override {
        auto &window = dynamic_cast<Window &>(page);
        std::wstring text = Widen(caption);
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = text.data();
        const int index = static_cast<int>(pages_.size());
        pages_.push_back(&window);
        SendMessageW(Handle(), TCM_INSERTITEMW, index, reinterpret_cast<LPARAM>(&item));
        SetParent(window.Handle(), Handle());
        window.ApplyDpi();
        LayoutPages();
        ShowActivePage();
    }

    void SetPageCaption(int index, const std::string &caption) override {
        if (index < 0 || index >= static_cast<int>(pages_.size()))
            return;
        std::wstring text = Widen(caption);
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = text.data();
        SendMessageW(Handle(), TCM_SETITEMW, index, reinterpret_cast<LPARAM>(&item));
        LayoutPages();
    }

    int ActivePageIndex() const override {
        return static_cast<int>(SendMessageW(Handle(), TCM_GETCURSEL, 0, 0));
    }

    void SetActivePageIndex(int index) override {
        SendMessageW(Handle(), TCM_SETCURSEL, index, 0);
        ShowActivePage();
    }

    // The pages fill the area inside the tabs' frame, which depends on the font and dpi.
    void LayoutPages() {
        RECT area;
        GetClientRect(Handle(), &area);
        SendMessageW(Handle(), TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
        for (Window *page : pages_) {
            SetWindowPos(page->Handle(), nullptr, area.left, area.top, area.right - area.left,
                         area.bottom - area.top, SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }

    bool Reflect(UINT message, WPARAM, LPARAM lParam, LRESULT &result) override {
        if (message != WM_NOTIFY)
            return false;
        const auto *header = reinterpret_cast<const NMHDR *>(lParam);
        if (header->code == TCN_SELCHANGE) {
            ShowActivePage();
            result = 0;
            return true;
        }
        return false;
    }

  protected:
    void ApplyBounds() override {
        Window::ApplyBounds();
        LayoutPages();
    }
    void ApplyFont() override {
        Window::ApplyFont();
        LayoutPages();
    }

  private:
    void ShowActivePage() {
        const int active = ActivePageIndex();
        for (int index = 0; index < static_cast<int>(pages_.size()); ++index) {
            HWND page = pages_[static_cast<size_t>(index)]->Handle();
            // A page going out of sight takes the focus with it; it stays in the form.
            if (index != active && IsChild(page, GetFocus()))
                SetFocus(Handle());
            ShowWindow(page, index == active ? SW_SHOWNA : SW_HIDE);
        }
    }

    std::vector<Window *> pages_;
};

// Draws its own frame and caption: with visual styles Windows would ignore the caption's
// colour, which the layout sets.
class GroupBoxPeer final : public WindowPeer<backend::GroupBoxPeer> {
  public:
    GroupBoxPeer() { CreateChild(kGroupBoxClass, WS_CLIPCHILDREN, WS_EX_CONTROLPARENT); }

    void SetCaption(const std::string &caption) override {
        caption_ = Widen(caption);
        InvalidateRect(Handle(), nullptr, TRUE);
    }

    // Transparent: the page shows through, around the frame and behind its controls.
    void PaintBackground(HDC dc, const RECT &rect) const override {
        PaintParentBackground(Handle(), dc, rect);
    }

  protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_PAINT) {
            PAINTSTRUCT paint;
            HDC dc = BeginPaint(Handle(), &paint);
            Paint(dc);
            EndPaint(Handle(), &paint);
            return 0;
        }
        return Window::HandleMessage(message, wParam, lParam);
    }

  private:
    void Paint(HDC dc) {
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
        DrawTextIn(dc, caption_, text, font, ResolveColor(Font().Color),
                   DT_LEFT | DT_TOP | DT_SINGLELINE);
    }

    std::wstring caption_;
};

class LabelPeer final : public WindowPeer<backend::LabelPeer> {
  public:
    LabelPeer() { CreateChild(kLabelClass, 0); }

    void SetCaption(const std::string &caption) override {
        caption_ = Widen(caption);
        SetWindowTextW(Handle(), caption_.c_str());
        InvalidateRect(Handle(), nullptr, TRUE);
        NameFocusControl();
    }
    // The label lies beneath its control rather than before it, so Windows would not
    // take the label's text as the control's name by itself: it is given explicitly.
    void SetFocusControl(backend::ControlPeer *control) override {
        focusControl_ = control ? dynamic_cast<Window *>(control) : nullptr;
        NameFocusControl();
    }
    void SetWordWrap(bool wrap) override {
        wordWrap_ = wrap;
        InvalidateRect(Handle(), nullptr, TRUE);
    }
    bool TakesTabFocus() const override { return false; }
    bool BelowSiblings() const override { return true; }

  protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
        case WM_NCHITTEST:
            return HTTRANSPARENT;
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT: {
            PAINTSTRUCT paint;
            HDC dc = BeginPaint(Handle(), &paint);
            RECT client;
            GetClientRect(Handle(), &client);
            PaintParentBackground(Handle(), dc, client);
            // DrawText breaks Chinese text between characters, as Windows' line breaking
            // allows there, and other text at spaces.
            const UINT lines = wordWrap_ ? DT_WORDBREAK : DT_SINGLELINE;
            DrawTextIn(dc, caption_, client, FontFor(Font(), Dpi()), ResolveColor(Font().Color),
                       DT_LEFT | DT_TOP | DT_EXPANDTABS | lines);
            EndPaint(Handle(), &paint);
            return 0;
        }
        default:
            return Window::HandleMessage(message, wParam, lParam);
        }
    }
    void ApplyFont() override { InvalidateRect(Handle(), nullptr, TRUE); }

  private:
    void NameFocusControl() {
        if (focusControl_)
            SetAccessibleNameOf(focusControl_->Handle(), caption_);
    }

    std::wstring caption_;
    Window *focusControl_ = nullptr;
    bool wordWrap_ = false;
};

class EditPeer final : public WindowPeer<backend::EditPeer> {
  public:
    EditPeer() { CreateChild(WC_EDITW, WS_TABSTOP | ES_AUTOHSCROLL | ES_LEFT, WS_EX_CLIENTEDGE); }

    std::string Text() const override {
        const int length = GetWindowTextLengthW(Handle());
        std::wstring text(static_cast<size_t>(length) + 1, L'\0');
        text.resize(static_cast<size_t>(GetWindowTextW(Handle(), text.data(), length + 1)));
        return Narrow(text);
    }

    void SetText(const std::string &text) override {
        SetWindowTextW(Handle(), Widen(text).c_str());
        SendMessageW(Handle(), EM_SETSEL, 0, 0);
        SendMessageW(Handle(), EM_SCROLLCARET, 0, 0);
    }

    // The user can still focus, select and copy; Windows then asks for the colours of a
    // static control, and the box shows the button face.
    void SetReadOnly(bool readOnly) override {
        SendMessageW(Handle(), EM_SETREADONLY, readOnly ? TRUE : FALSE, 0);
    }

    bool Reflect(UINT message, WPARAM wParam, LPARAM, LRESULT &result) override {
        if (message != WM_CTLCOLOREDIT && message != WM_CTLCOLORSTATIC)
            return false;
        const HDC dc = reinterpret_cast<HDC>(wParam);
        // A read-only box asks as a static control does.
        const int background = message == WM_CTLCOLORSTATIC ? COLOR_BTNFACE : COLOR_WINDOW;
        SetTextColor(dc, ResolveColor(Font().Color));
        SetBkColor(dc, GetSysColor(background));
        result = reinterpret_cast<LRESULT>(GetSysColorBrush(background));
        return true;
    }
};

// Drawn by the program (owner-draw) so that its caption takes the layout's colour, which
// a themed push button would ignore; the face is still the theme's.
class ButtonPeer final : public WindowPeer<backend::ButtonPeer> {
  public:
    ButtonPeer() { CreateChild(WC_BUTTONW, WS_TABSTOP | BS_OWNERDRAW); }

    void SetCaption(const std::string &caption) override {
        caption_ = Widen(caption);
        SetWindowTextW(Handle(), caption_.c_str());
        InvalidateRect(Handle(), nullptr, TRUE);
    }
    void SetOnClick(std::function<void()> onClick) override { onClick_ = std::move(onClick); }

    bool Reflect(UINT message, WPARAM wParam, LPARAM lParam, LRESULT &result) override {
        if (message == WM_COMMAND) {
            // An owner-drawn button reports the second click of a double click as such;
            // for the user it is one more press.
            const UINT code = HIWORD(wParam);
            if ((code == BN_CLICKED || code == BN_DOUBLECLICKED) && onClick_)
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

  private:
    void Draw(const DRAWITEMSTRUCT &item) {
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

    std::wstring caption_;
    std::function<void()> onClick_;
};

// The image control and its canvas. The image keeps the display list it was last given,
// and only that one, and draws it into a bitmap of its size at the window's dpi: at 96 dpi
// its boxes are pixel for pixel what GDI draws; at a higher dpi the list is drawn again at
// that scale rather than the bitmap stretched, so the picture stays sharp.
class ImagePeer;

class CanvasPeer final : public backend::CanvasPeer {
  public:
    explicit CanvasPeer(ImagePeer &image) : image_(image) {}
    void SetPicture(const display::List &picture) override;

  private:
    ImagePeer &image_;
};

class ImagePeer final : public WindowPeer<backend::ImagePeer> {
  public:
    ImagePeer() { CreateChild(kImageClass, 0); }
    ~ImagePeer() override { ReleaseBitmap(); }

    backend::CanvasPeer &Canvas() override {
        if (!canvas_) {
            pictureWidth_ = width_;
            pictureHeight_ = height_;
            canvas_ = std::make_unique<CanvasPeer>(*this);
            InvalidateRect(Handle(), nullptr, TRUE);
        }
        return *canvas_;
    }
    bool HasPicture() const override { return canvas_ != nullptr; }
    bool TakesTabFocus() const override { return false; }

    void SetPicture(const display::List &picture) {
        picture_ = picture;
        // Drawn when next painted, once however many pictures come before that.
        ReleaseBitmap();
        InvalidateRect(Handle(), nullptr, FALSE);
    }

  protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void ApplyFont() override {}
    void ApplyDpi() override {
        Window::ApplyDpi();
        ReleaseBitmap();
        InvalidateRect(Handle(), nullptr, TRUE);
    }

  private:
    void Paint(HDC dc);
    void Render(UINT dpi);
    void ReleaseBitmap() {
        if (bitmap_)
            DeleteObject(bitmap_);
        bitmap_ = nullptr;
    }

    std::unique_ptr<CanvasPeer> canvas_;
    display::List picture_;
    int pictureWidth_ = 0, pictureHeight_ = 0;
    HBITMAP bitmap_ = nullptr;
    UINT bitmapDpi_ = 0;
};

} // namespace win32
