#pragma once

// The program's modal boxes. Their caption is the dialog title, which the application
// sets to its own title.

#include <string>

#include "platform/sysutils.h"
#include "platform/types.h"

void SetDialogTitle(const std::string &title);
const std::string &DialogTitle();

// A modal box over every window of the program, centred on the screen, with the given
// caption, text, icon and a single "OK" button. Returns when the user dismisses it. A text
// too long for the screen scrolls inside the box, which always fits the screen.
void ShowModalBox(const std::string &caption, const std::string &text, TMsgDlgType type);

// The plain message dialog: the dialog title as caption, no icon.
void ShowMessage(const std::string &message);

// The error box for an exception: the dialog title as caption, the message with a full
// stop added when its last character sorts after '.', the error icon and an OK button.
// User text that the message of an EConvertError quotes is shown isolated
// (IsolateUserText), so that it cannot reorder the rest of the message.
void ShowExceptionBox(const Exception &e);
