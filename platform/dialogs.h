#pragma once

// The program's modal boxes. Their caption is the application's title, which the
// application passes here whenever it changes (SetBoxCaption), so that the boxes need
// nothing of the application.

#include <functional>
#include <string>

#include "platform/types.h"
#include "sysutils/sysutils.h"

// What runs once a box is dismissed: on the desktop before the call that showed it returns,
// in the browser later, once the handler that showed it has returned. Work that must wait
// for the user goes here, never after the call. Empty where nothing waits for the box, as
// where it is the last thing its handler does.
using TBoxClosed = std::function<void()>;

// A modal box with the given caption, text, icon and a single "OK" button; closed runs once
// the user dismisses it. Whose it is and where it stands: backend::ShowBox.
void ShowModalBox(const std::string &caption, const std::string &text, TMsgDlgType type,
                  const TBoxClosed &closed = {});

// The caption of the boxes below from now on.
void SetBoxCaption(const std::string &caption);

// The plain message dialog: no icon.
void ShowMessage(const std::string &message, const TBoxClosed &closed = {});

// The error box for a message of the program's own: the message as it stands, the error
// icon and an OK button.
void ShowErrorMessage(const std::string &message, const TBoxClosed &closed = {});

// The error box for an exception: the message with a full stop added when its last
// character sorts after '.', the error icon and an OK button.
// User text that the message of an EConvertError quotes is shown as its first
// kQuotedCharacters characters at most, then "…", so that a pasted text cannot make the box
// larger than the screen; and isolated where it could reorder the rest of the message
// (IsolateUserText).
void ShowExceptionBox(const Exception &e, const TBoxClosed &closed = {});

inline constexpr std::size_t kQuotedCharacters = 40;

// The message as a box shows it when it quotes the user's text input at offset: the text
// shortened to kQuotedCharacters characters and isolated, as the error box does for an
// exception. An offset outside the message, or text that is not there, leaves it as it is.
std::string QuoteUserText(const std::string &message, std::size_t offset,
                          const std::string &input);

// The text of the error box for e.
std::string ExceptionBoxText(const Exception &e);
