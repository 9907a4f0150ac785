#pragma once

// A key pressed where the focus is, as the event loop hands it to the form before the
// dialog manager sees it, with the modifier keys given held down and let go afterwards.

#include <windows.h>

#include <initializer_list>

#include "platform/win32/win32_controls.h"

inline bool PressOnForm(win32::FormPeer &form, WPARAM key, std::initializer_list<int> held = {}) {
    BYTE keys[256] = {};
    for (int modifier : held)
        keys[modifier] = 0x80;
    SetKeyboardState(keys);
    const MSG message{GetFocus(), WM_KEYDOWN, key, 0, 0, {}};
    const bool handled = form.HandleKeyboard(message);
    for (int modifier : held)
        keys[modifier] = 0;
    SetKeyboardState(keys);
    return handled;
}
