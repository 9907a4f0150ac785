// The Win32 backend's clipboard.

#include "platform/backend.h"
#include "platform/win32/win32_window.h"

#include <cstring>

namespace {

// Windows' text on the clipboard ends its lines in CR LF; Notepad and older programs show
// a bare LF as nothing at all.
std::wstring withWindowsLineEnds(const std::wstring &text) {
    std::wstring result;
    result.reserve(text.size() + text.size() / 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'\n' && (i == 0 || text[i - 1] != L'\r'))
            result += L'\r';
        result += text[i];
    }
    return result;
}

// Another program (a clipboard manager, a remote desktop) may hold the clipboard open for
// a moment; it is asked a few times before the copy is given up.
bool openClipboard(HWND owner) {
    constexpr int kTries = 5;
    for (int attempt = 0; attempt < kTries; ++attempt) {
        if (OpenClipboard(owner))
            return true;
        Sleep(20);
    }
    return false;
}

} // namespace

namespace backend {

bool SetClipboardText(const std::string &text) {
    const std::wstring wide = withWindowsLineEnds(win32::Widen(text));
    const std::size_t bytes = (wide.size() + 1) * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (!memory)
        return false;
    if (void *target = GlobalLock(memory)) {
        std::memcpy(target, wide.c_str(), bytes);
        GlobalUnlock(memory);
    } else {
        GlobalFree(memory);
        return false;
    }
    // The clipboard's owner is a window of the program: opened without one, Windows would
    // empty the clipboard to no owner and then refuse the text. The main form while the
    // program runs, else the program's message-only window.
    HWND owner = win32::MainFormHandle();
    if (!owner)
        owner = win32::MessageWindow();
    if (!openClipboard(owner)) {
        GlobalFree(memory);
        return false;
    }
    EmptyClipboard();
    // Once SetClipboardData has it, the memory is the clipboard's.
    const bool placed = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
    CloseClipboard();
    if (!placed)
        GlobalFree(memory);
    return placed;
}

} // namespace backend
