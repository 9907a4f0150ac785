#pragma once

// The system's clipboard, for the program's texts.

#include <string>

class TClipboard {
  public:
    // Puts the text on the clipboard as plain Unicode text. False where the system refused
    // it. In a browser, only while a click is being handled, before anything is waited for.
    bool SetAsText(const std::string &text);
};

TClipboard *Clipboard();
