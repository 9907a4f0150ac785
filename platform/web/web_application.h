#pragma once

// The web backend's state while the program runs: made by StartApplication, gone with
// StopApplication. (The page's elements themselves live on the JavaScript side, in
// Module.lrcElements, by handle.)

#include <functional>
#include <map>

#include "platform/backend.h"

namespace web_backend {

struct State {
    backend::EventDispatch dispatch = nullptr;
    // What each button on the page runs when it is pressed, and each list when the user
    // picks another entry, by the control's handle.
    std::map<int, std::function<void()>> handlers;
    // What each image runs when a pointer goes down on it, by the image's handle.
    std::map<int, std::function<void(TMouseButton, int, int)>> mouseDownHandlers;
    // What runs once each modal the page shows has closed, by the modal's number
    // (web_modal.h), and the number last given.
    std::map<int, std::function<void(int answer)>> modals;
    int lastModal = 0;
};

// Null before StartApplication and after StopApplication.
State *CurrentState();

} // namespace web_backend
