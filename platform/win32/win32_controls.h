#pragma once

// The peers of the Win32 backend's controls: the form, the page control and its pages, the
// group box, the label, the edit box, the multi-line box, the push button, and the image
// with its canvas.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/win32/win32_window.h"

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
    void SetOnShortCut(std::function<bool(char key)> onShortCut) override {
        onShortCut_ = std::move(onShortCut);
    }
    void Show() override;
    bool TakesTabFocus() const override { return false; }

    COLORREF BackgroundColor() const override { return ResolveColor(color_); }
    UINT AnnouncedDpi() const override { return announcedDpi_; }

    // Closing the main form ends the event loop.
    void SetMain(bool main) { main_ = main; }
    // The keys the dialog manager would get wrong for this form, before it sees them: Tab
    // and Shift+Tab follow the tab sequence and show focus cues from then on; Ctrl+Tab and
    // Ctrl+Shift+Tab switch pages; Enter presses the button that has the focus; a letter
    // with Ctrl goes to the short-cut handler, which answers. False for other input.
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
    std::function<bool(char)> onShortCut_;
    // The controls, whose windows may not all be made yet.
    std::vector<Window *> sequence_;
    // What a hidden form is to be placed with when it is shown (SetWindowPos's flags).
    UINT pendingPlace_ = 0;
    bool showing_ = false;
};

// A page of a page control, or any plain control that holds others. The dialog manager
// looks into it for the controls Tab can reach (WS_EX_CONTROLPARENT).
class ContainerPeer : public WindowPeer<backend::ControlPeer> {
  public:
    ContainerPeer(const backend::ControlPeer &parent, const backend::ControlState &state,
                  bool hidden = false);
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
    void PaintBackground(HDC dc, const RECT &rect) const override;

    // Made as the last page of pages, hidden: the page control shows the active page and
    // hides the others.
    TabSheetPeer(PageControlPeer &pages, const backend::CaptionedState &state);
    ~TabSheetPeer() override;

  protected:
    void ApplyBounds() override;
    void Made() override;

    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

  private:
    // What the kept body was drawn for.
    struct BodyKey {
        SIZE size;
        POINT place;
        unsigned generation;
        bool operator==(const BodyKey &other) const;
    };

    void DrawBody(HDC dc, const RECT &rect) const;

    // A memory device context holding the body as it is now, or null if none could be
    // made.
    HDC ThemedBody(HWND pageControl) const;

    void ForgetBody() const;

    mutable HDC body_ = nullptr;
    mutable HBITMAP bodyBitmap_ = nullptr;
    mutable HGDIOBJ previousBitmap_ = nullptr;
    mutable BodyKey bodyKey_{};
};

class PageControlPeer final : public WindowPeer<backend::PageControlPeer> {
  public:
    PageControlPeer(const backend::ControlPeer &parent, const backend::PageControlState &state);

    // Adds page, made in this control, as the last tab.
    void AddPage(Window &page, const std::string &caption);
    void SetPageCaption(int index, const std::string &caption) override;
    int ActivePageIndex() const;
    void SetActivePageIndex(int index) override;

    // The pages fill the area inside the tabs' frame, which depends on the font and dpi.
    void LayoutPages();

    bool Reflect(UINT message, WPARAM, LPARAM lParam, LRESULT &result) override;

  protected:
    void ApplyBounds() override;
    void ApplyFont() override;

  private:
    void ShowActivePage();

    std::vector<Window *> pages_;
    std::function<void(int)> onPageChanged_;
};

// Draws its own frame and caption: with visual styles Windows would ignore the caption's
// colour, which the layout sets.
class GroupBoxPeer final : public WindowPeer<backend::GroupBoxPeer> {
  public:
    GroupBoxPeer(const backend::ControlPeer &parent, const backend::CaptionedState &state);

    void SetCaption(const std::string &caption) override;

    // Transparent: the page shows through, around the frame and behind its controls.
    void PaintBackground(HDC dc, const RECT &rect) const override;

  protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

  private:
    void Paint(HDC dc);

    std::wstring caption_;
};

// Drawn by its parent, as the parent's background shows through it: a window of its own for
// each label would cost its making and a painting of its own, and Windows draws it beneath
// the controls it runs under all the same.
class LabelPeer final : public WindowPeer<backend::LabelPeer> {
  public:
    LabelPeer(const backend::ControlPeer &parent, const backend::LabelState &state);

    void SetCaption(const std::string &caption) override;
    // The label is no window for a screen reader to find beside its control: the control
    // is given the label's text as its name.
    void SetFocusControl(backend::ControlPeer *control) override;
    void SetWordWrap(bool wrap) override;
    bool TakesTabFocus() const override { return false; }
    bool Windowless() const override { return true; }
    void DrawWindowless(HDC dc, const RECT &place) const override;

  protected:
    void ApplyFont() override;

  private:
    void NameFocusControl();

    std::wstring caption_;
    Window *focusControl_ = nullptr;
    bool wordWrap_ = false;
};

// An edit control, of one line or of several, which tells the layer each change of its
// text; read-only. The user can still focus, select and copy a read-only box; Windows
// then asks for the colours of a static control, and the box shows the button face.
template <class Interface> class TextBoxPeer : public WindowPeer<Interface> {
  public:
    void SetText(const std::string &text) override;
    void SetReadOnly(bool readOnly) override;

    bool Reflect(UINT message, WPARAM wParam, LPARAM, LRESULT &result) override;

  protected:
    // The window's own style besides WS_TABSTOP and ES_LEFT; Windows' line breaks where
    // the box holds several lines.
    TextBoxPeer(const backend::ControlPeer &parent, const backend::TextBoxState &state, DWORD style,
                bool windowsLineBreaks);

  private:
    std::wstring systemText(const std::string &text) const;

    bool windowsLineBreaks_;
    std::function<void(const std::string &)> onTextChanged_;
};

class EditPeer final : public TextBoxPeer<backend::EditPeer> {
  public:
    EditPeer(const backend::ControlPeer &parent, const backend::TextBoxState &state);
};

// A multi-line edit control. Windows gives and takes its lines separated by "\r\n"; the
// form's own Tab handling moves the focus out of it, and Esc, which such a box would turn
// into closing its parent, does nothing.
class MemoPeer final : public TextBoxPeer<backend::MemoPeer> {
  public:
    MemoPeer(const backend::ControlPeer &parent, const backend::TextBoxState &state);

  protected:
    void Made() override;
};

// Drawn by the program (owner-draw) so that its caption takes the layout's colour, which
// a themed push button would ignore; the face is still the theme's.
class ButtonPeer final : public WindowPeer<backend::ButtonPeer> {
  public:
    ButtonPeer(const backend::ControlPeer &parent, const backend::ButtonState &state);

    void SetCaption(const std::string &caption) override;

    bool Reflect(UINT message, WPARAM wParam, LPARAM lParam, LRESULT &result) override;

  protected:
    void Made() override;

  private:
    void Draw(const DRAWITEMSTRUCT &item);

    std::wstring caption_;
    std::function<void()> onClick_;
};

// A drop-down list (COMBOBOX with CBS_DROPDOWNLIST) that the program draws, each entry at
// its own height (CBS_OWNERDRAWVARIABLE): the closed box shows the selected entry's short
// form, which the window keeps as the entry's string for type-ahead and screen readers; the
// open list shows each entry's whole text, wrapped within the list. The list is at least as
// wide as the box and as wide as the longest text on one line where that fits within
// kWidestList pixels at 96 dpi and the monitor; it is as tall as its entries, up to
// kTallestList pixels, and scrolls beyond.
class ComboBoxPeer final : public WindowPeer<backend::ComboBoxPeer> {
  public:
    ComboBoxPeer(const backend::ControlPeer &parent, const backend::ComboBoxState &state);

    void SetItems(const std::vector<TComboItem> &items) override;
    int ItemIndex() const;
    void SetItemIndex(int index) override;

    bool Reflect(UINT message, WPARAM wParam, LPARAM lParam, LRESULT &result) override;

    static constexpr int kWidestList = 600;
    static constexpr int kTallestList = 400;

  protected:
    void Made() override;
    void ApplyBounds() override;
    void ApplyFont() override;
    int WindowHeight(UINT dpi) const override;

  private:
    struct Entry {
        std::wstring shortForm, whole;
    };
    // Gives the window its entries anew, measured at the list's width for the dpi, with
    // the entry at selected selected.
    void Fill(int selected);
    int ListWidth(UINT dpi) const;
    // The height of the entry's whole text wrapped within a list of listWidth, in dc with
    // the box's font selected.
    int EntryHeight(HDC dc, const Entry &entry, int listWidth, UINT dpi) const;
    void Draw(const DRAWITEMSTRUCT &item) const;
    // Tells the program of a choice made, once the list is closed.
    void ReportChoice();

    std::vector<Entry> entries_;
    // The selection last reported or set, the one the window is made with: Windows tells
    // of each entry passed in the open list, and of a choice of the same entry.
    int chosen_ = -1;
    std::function<void(int)> onChosen_;
};

// The image control and its canvas. The image keeps the display list it was last given,
// and only that one, and draws it (win32_picture.h) into a bitmap of its size at the
// window's dpi: at a higher dpi the list is drawn again at that scale rather than the
// bitmap stretched, so the picture stays sharp.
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
    ImagePeer(const backend::ControlPeer &parent, const backend::ImageState &state);
    ~ImagePeer() override;

    backend::CanvasPeer &Canvas() override;
    bool TakesTabFocus() const override { return false; }

    void SetPicture(const display::List &picture);

  protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void ApplyFont() override {}
    void ApplyDpi() override;

  private:
    void Paint(HDC dc);
    void Render(UINT dpi);
    void ReleaseBitmap();

    std::unique_ptr<CanvasPeer> canvas_;
    display::List picture_;
    int pictureWidth_ = 0, pictureHeight_ = 0;
    HBITMAP bitmap_ = nullptr;
    UINT bitmapDpi_ = 0;
    std::function<void(TMouseButton, int, int)> onMouseDown_;
};

// The window a modal box or dialog belongs to: the active form, else the main form, and
// none while neither shows (win32_message_box.cpp says why a box needs one).
HWND ModalOwner();

} // namespace win32
