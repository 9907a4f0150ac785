// The system's clipboard through the page. A browser lets a page write it only while the
// user's click is still being handled: the button's handler is called from the click
// (ccall, asynchronously), and what it does before it first waits for anything still
// runs inside that click, so everything here happens at once, synchronously.

#include <string>

#include "platform/backend.h"

// The page's side (js/clipboard.js): whether the text was written, or may yet be.
extern "C" int lrc_set_clipboard_text(const char *utf8, int length);

namespace backend {

bool SetClipboardText(const std::string &text) {
    return lrc_set_clipboard_text(text.data(), static_cast<int>(text.size())) != 0;
}

} // namespace backend
