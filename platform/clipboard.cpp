#include "platform/clipboard.h"

#include "platform/backend.h"

bool TClipboard::SetAsText(const std::string &text) {
    return backend::SetClipboardText(text);
}

TClipboard *Clipboard() {
    static TClipboard clipboard; // holds nothing of the window system's
    return &clipboard;
}
