#pragma once

#include <vector>

#include "platform/win32/window.h"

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

} // namespace win32
