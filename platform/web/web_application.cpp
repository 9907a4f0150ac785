// The web backend's application: its state, the page's events into the program, the
// event loop that the browser runs, and the user's number format.

#include <emscripten.h>

#include <functional>
#include <string>

#include "platform/backend.h"
#include "platform/web/web_application.h"
#include "platform/web/web_program_font.h"
#include "platform/web/web_window.h"

namespace {

web_backend::State *state = nullptr;

} // namespace

// The browser's language decides, as the system's regional settings do on the desktop
// (js/application.js): a string of the page's, its length put at length, for TakeString.
extern "C" char *lrc_decimal_separator(int *length);

// Called by the page for a press of the button with this handle, or a choice in the list
// (web_controls.cpp).
extern "C" EMSCRIPTEN_KEEPALIVE void lrc_press(int control) {
    if (!state)
        return;
    const auto found = state->handlers.find(control);
    if (found == state->handlers.end() || !found->second)
        return;
    // A copy: the handler may replace itself or its button while it runs.
    const std::function<void()> handler = found->second;
    state->dispatch(handler);
}

// Called by the page for a pointer going down on the image with this handle: the button
// (TMouseButton) and the point in the picture's pixels (web_controls.cpp).
extern "C" EMSCRIPTEN_KEEPALIVE void lrc_mouse_down(int image, int button, int x, int y) {
    if (!state || button < mbLeft || button > mbMiddle)
        return;
    const auto found = state->mouseDownHandlers.find(image);
    if (found == state->mouseDownHandlers.end() || !found->second)
        return;
    // A copy: the handler may replace itself or its image while it runs.
    const std::function<void()> handler = [onMouseDown = found->second,
                                           button = static_cast<TMouseButton>(button), x, y] {
        onMouseDown(button, x, y);
    };
    state->dispatch(handler);
}

namespace web_backend {

State *CurrentState() {
    return state;
}

} // namespace web_backend

namespace backend {

// The page is the display, always there: nothing to refuse.
void StartApplication(const std::string &, EventDispatch dispatch) {
    if (state)
        return;
    state = new web_backend::State;
    state->dispatch = dispatch;
    web_backend::LoadProgramFont();
}

// The browser's tab shows the document's title, which the window's caption sets.
void SetApplicationTitle(const std::string &) {}

// The browser runs the events: main ends here and leaves the program running, its window
// on the page, until the page is closed. Nothing after this call runs.
void RunEventLoop(FormPeer &) {
    emscripten_exit_with_live_runtime();
}

void StopApplication() {
    delete state;
    state = nullptr;
}

std::string DecimalSeparator() {
    int length = 0;
    char *separator = lrc_decimal_separator(&length);
    return web_backend::TakeString(separator, length);
}

} // namespace backend
