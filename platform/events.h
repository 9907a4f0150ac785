#pragma once

#include <functional>

#include "sysutils/sysutils.h"

// Runs an event handler on behalf of the event loop: an exception it throws is shown in
// the error box, never passed on into the window system.
// Before the first handler runs, it reads the user's number format into FormatSettings.
void DispatchEvent(const std::function<void()> &handler);

// The user's number format, read from the window system's settings before the first event
// is handled.
extern TFormatSettings FormatSettings;
