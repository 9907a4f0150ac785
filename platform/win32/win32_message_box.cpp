// The Win32 backend's message and error boxes.

#include "platform/backend.h"
#include "platform/win32/win32_controls.h"
#include "platform/win32/win32_window.h"

// A box or dialog is owned by the window it blocks: Windows disables that window while the
// box is open, enables it again before the box goes, and so gives it back the activation,
// and the focus to the control that had it. Without an owner, task-modal boxes enable the
// program's windows only after the box has gone, when Windows has already activated some
// other program's window. Windows centres the box on the owner's monitor.
HWND win32::ModalOwner() {
    HWND owner = GetActiveWindow();
    if (!dynamic_cast<win32::FormPeer *>(win32::Window::FromHandle(owner)))
        owner = win32::MainFormHandle();
    return owner && IsWindowVisible(owner) ? owner : nullptr;
}

namespace backend {

static void showBoxNow(const std::string &caption, const std::string &text, TMsgDlgType type) {
    HWND owner = win32::ModalOwner();
    UINT style = MB_OK | MB_TASKMODAL | MB_SETFOREGROUND;
    if (type == TMsgDlgType::mtError)
        style |= MB_ICONERROR;
    MessageBoxW(owner, win32::Widen(text).c_str(), win32::Widen(caption).c_str(), style);
}

// On the desktop the box's modal loop has returned by now: the continuation runs in the
// handler that showed it.
void ShowBox(const std::string &caption, const std::string &text, TMsgDlgType type,
             const std::function<void()> &closed) {
    showBoxNow(caption, text, type);
    if (closed)
        closed();
}

} // namespace backend
