#pragma once

#include <functional>

// Runs an event handler on behalf of the event loop: an exception it throws is shown in
// the error box, never passed on into the window system.
void DispatchEvent(const std::function<void()> &handler);
