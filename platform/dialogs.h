#pragma once

#include <string>

enum class TMsgDlgType { mtCustom, mtError };

// A modal box over every window of the program, centred on the screen, with the given
// caption, text, icon and a single "OK" button. Returns when the user dismisses it. A text
// too long for the screen scrolls inside the box, which always fits the screen.
void ShowModalBox(const std::string &caption, const std::string &text, TMsgDlgType type);

// The plain message dialog: the application's title as caption, no icon.
void ShowMessage(const std::string &message);
