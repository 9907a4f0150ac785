#pragma once

// What every control of the Win32 backend shares: one window (HWND) per peer, which the
// backend's table of windows leads back to its Window; bounds and fonts kept at 96 dpi and applied
// at the window's current dpi, so a change of monitor or scale re-applies them; parents that pass
// the notifications a child sends them (WM_COMMAND, WM_NOTIFY, WM_CTLCOLOR*, WM_DRAWITEM) back to
// that child.
//
// A control's window is made in its parent's, where it stays for life, when its peer is
// made: the layer makes a peer only once its control is to be seen, with the whole of its
// state, so that CreateWindowExW makes it where and as it stays, visible, with nothing to
// move or draw again. A form's window is made with its peer, hidden until it is shown.
//
// Texts are UTF-8 everywhere else; Widen and Narrow are the only conversions.

#include <windows.h>

#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/types.h"

namespace win32 {

std::wstring Widen(const std::string &text);
std::string Narrow(const std::wstring &text);

COLORREF ResolveColor(TColor color);

// The backend's window classes, registered by StartApplication.
inline constexpr wchar_t kFormClass[] = L"LrcForm";
inline constexpr wchar_t kContainerClass[] = L"LrcContainer";
inline constexpr wchar_t kGroupBoxClass[] = L"LrcGroupBox";
inline constexpr wchar_t kImageClass[] = L"LrcImage";
void RegisterWindowClasses();
void UnregisterWindowClasses();

// The program's message-only window, made by StartApplication; null before.
HWND MessageWindow();

// The dpi the window is shown at (96 when nothing scales), and a length at 96 dpi scaled
// to it. The dpi that Windows last announced to the window's top-level window comes
// first, so that a form and its controls scale together as soon as the form is told;
// then what Windows knows of the window, or of its monitor, or of the whole system.
UINT WindowDpi(HWND window);
inline int Scale(int length, UINT dpi) {
    return MulDiv(length, static_cast<int>(dpi), 96);
}

// A font of the layout at the dpi given; the handle stays valid until StopApplication.
HFONT FontFor(const TFont &font, UINT dpi);
void ReleaseFonts();

// What a screen reader calls the window (Windows' dynamic annotation); no effect where
// Windows' accessibility services are missing. Until NameWindows, the name is kept.
void SetAccessibleNameOf(HWND window, const std::wstring &name);
// Gives the windows the names kept so far, and any later one at once. A form calls it once
// it has been drawn: COM and the accessibility services take a while to start, and no one
// can read a window that is not there yet.
void NameWindows();
// Lets go of the services SetAccessibleNameOf keeps, before COM is shut down.
void ReleaseAccessibilityServices();

// An exception thrown by an event handler is carried past the window procedure (which
// must not unwind through Windows) and handed to the layer's dispatch by the event loop,
// which shows it and goes on.
void KeepException(std::exception_ptr exception);
void DispatchKeptException();

// The main form's window while the event loop runs, else null.
HWND MainFormHandle();

// Counts the changes of colours, theme and dpi that a form has been told of, so that
// anything drawn once and kept knows to draw itself again.
unsigned AppearanceGeneration();
void CountAppearanceChange();

class Window {
  public:
    virtual ~Window();
    Window(const Window &) = delete;
    Window &operator=(const Window &) = delete;

    HWND Handle() const { return hwnd_; }
    // Null for a control without a window of its own.
    HWND HandleIfMade() const { return hwnd_; }
    static Window *FromHandle(HWND hwnd);
    // The window this control's window is made in; null for a top-level window.
    Window *ParentWindow() const { return parent_; }

    // The window that this control's children are placed in.
    virtual HWND ClientHandle() const { return Handle(); }

    void SetLogicalBounds(int left, int top, int width, int height);
    void SetLogicalFont(const TFont &font);
    // What a screen reader calls the window.
    void SetAccessibleName(const std::wstring &name);
    const std::wstring &AccessibleName() const { return accessibleName_; }
    // A disabled window is greyed, gets no input and is unavailable to screen readers. A
    // windowless control is drawn greyed.
    void SetWindowEnabled(bool enabled);
    bool WindowEnabled() const { return enabled_; }
    DWORD Style() const;

    const TFont &Font() const { return font_; }
    UINT Dpi() const;
    // For a top-level window: the dpi of Windows' last WM_DPICHANGED, 0 before any.
    virtual UINT AnnouncedDpi() const { return 0; }
    // Applies bounds and font at the window's dpi, as after a change of dpi.
    virtual void ApplyDpi();

    // A control without a window of its own, as a label is: its parent draws it, beneath
    // the parent's child windows wherever they overlap it.
    virtual bool Windowless() const { return false; }
    // Where a windowless control stands in its parent's client area, at the dpi.
    RECT PlaceInParent() const;

    // What the window shows where nothing is drawn; its children's background too.
    virtual COLORREF BackgroundColor() const { return GetSysColor(COLOR_BTNFACE); }
    // Paints that background into rect, in the window's client coordinates: by default
    // filled with BackgroundColor; a themed page shows the theme's texture instead, and
    // a control that is transparent shows its parent's.
    virtual void PaintBackground(HDC dc, const RECT &rect) const;

    // A notification this window sent its parent; true when handled, with the result.
    virtual bool Reflect(UINT message, WPARAM wParam, LPARAM lParam, LRESULT &result);

  protected:
    Window() = default;
    // Takes hwnd as this peer's window.
    void Attach(HWND hwnd);
    // Makes this control's window in parent's client area, of the class and style, with
    // the state every control has, shown unless hidden is set. The peer's own state is to
    // be kept before: Made gives it to the window.
    void CreateChild(const backend::ControlPeer &parent, const backend::ControlState &state,
                     const wchar_t *className, DWORD style, DWORD exStyle = 0,
                     bool hidden = false);
    // Places a windowless control in parent, which draws it.
    void PlaceWithoutWindow(const backend::ControlPeer &parent, const backend::ControlState &state);
    // Gives a window just made the peer's own state; the bounds, the font and the
    // accessible name are given already.
    virtual void Made() {}
    // Invalidates the window; for a windowless control, its place in its parent.
    void Invalidate(BOOL erase) const;
    // Draws a windowless control at place in its parent's device context, over the
    // parent's background.
    virtual void DrawWindowless(HDC, const RECT &) const {}
    // Draws the windowless children that stand in rect.
    void DrawWindowlessChildren(HDC dc, const RECT &rect) const;

    virtual void ApplyBounds();
    virtual void ApplyFont();
    // The height the window is made and placed with at the dpi: its bounds', but for a
    // drop-down list, whose window takes the height of its open list as well.
    virtual int WindowHeight(UINT dpi) const { return Scale(height_, dpi); }

    // The bounds at 96 dpi, relative to the parent's client area.
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    TFont font_;

    // Messages for the backend's own window classes; the default passes notifications
    // back to the child that sent them and leaves the rest to DefWindowProc.
    virtual LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    bool ReflectToSender(UINT message, WPARAM wParam, LPARAM lParam, LRESULT &result) const;
    friend void RegisterWindowClasses();

  private:
    void keep(const backend::ControlPeer &parent, const backend::ControlState &state);

    HWND hwnd_ = nullptr;
    HFONT appliedFont_ = nullptr;
    Window *parent_ = nullptr;
    bool enabled_ = true;
    std::wstring accessibleName_;
    // Windowless children, which this window draws; and where such a child was last drawn.
    std::vector<Window *> windowless_;
    mutable RECT drawnAt_{};
};

// A ControlPeer over a Window, so each control only adds what is its own.
template <class Interface> class WindowPeer : public Interface, public Window {
  public:
    void SetBounds(int left, int top, int width, int height) override {
        SetLogicalBounds(left, top, width, height);
    }
    void SetFont(const TFont &font) override { SetLogicalFont(font); }
    void SetAccessibleName(const std::string &name) override {
        Window::SetAccessibleName(Widen(name));
    }
    void SetEnabled(bool enabled) override { SetWindowEnabled(enabled); }
    bool TakesTabFocus() const override { return (Style() & WS_TABSTOP) != 0; }
};

// Fills rect, in the control's client coordinates, with the background that the
// control's parent shows there.
void PaintParentBackground(HWND hwnd, HDC dc, const RECT &rect);

// Draws text in the font and colour given, transparent, clipped to rect.
void DrawTextIn(HDC dc, const std::wstring &text, RECT rect, HFONT font, COLORREF color,
                UINT format);

} // namespace win32
