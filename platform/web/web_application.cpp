// The web backend's application: its state, the page's events into the program, the
// event loop that the browser runs, and the user's number format.

#include <emscripten.h>

#include <string>

#include "platform/application.h"
#include "platform/backend.h"
#include "platform/web/web_application.h"
#include "platform/web/web_program_font.h"
#include "platform/web/web_window.h"

namespace {

web_backend::State *state = nullptr;

} // namespace

// The browser's language decides, as the system's regional settings do on the desktop.
// Asking the browser costs a number formatter, which on a first use takes about as long as
// drawing the whole window: it is asked only when a number is first read or written, that
// is, in the first press, and the answer is kept. A pointer or a key going down in the page
// asks ahead of the press, while the user is still on the way to it.
EM_JS(void, lrc_ask_decimal_separator_ahead, (), {
    Module.lrcDecimalSeparator = function() {
        if (Module.lrcSeparator === undefined) {
            var separator = '.';
            try {
                var parts = new Intl.NumberFormat().formatToParts(1.5);
                parts.forEach(function(part) { if (part.type === 'decimal') separator = part.value; });
            } catch (error) {
            }
            Module.lrcSeparator = separator;
        }
        return Module.lrcSeparator;
    };
    var ask = function() {
        document.removeEventListener('pointerdown', ask, true);
        document.removeEventListener('keydown', ask, true);
        Module.lrcDecimalSeparator();
    };
    document.addEventListener('pointerdown', ask, true);
    document.addEventListener('keydown', ask, true);
});

EM_JS(char *, lrc_decimal_separator, (int *length), {
    var separator = Module.lrcDecimalSeparator();
    var size = lengthBytesUTF8(separator);
    var buffer = _malloc(size + 1);
    stringToUTF8(separator, buffer, size + 1);
    HEAP32[length >> 2] = size;
    return buffer;
});

namespace {

bool separatorAsked = false;

// Before the first handler runs: the numbers it reads and writes are in the user's format.
void AskDecimalSeparator() {
    if (separatorAsked)
        return;
    separatorAsked = true;
    int length = 0;
    char *separator = lrc_decimal_separator(&length);
    FormatSettings.DecimalSeparator = web_backend::TakeString(separator, length);
}

} // namespace

// Called by the page for a press of the button with this handle (web_controls.cpp).
extern "C" EMSCRIPTEN_KEEPALIVE void lrc_press(int button) {
    if (!state)
        return;
    const auto found = state->pressHandlers.find(button);
    if (found == state->pressHandlers.end() || !found->second)
        return;
    AskDecimalSeparator();
    // A copy: the handler may replace itself or its button while it runs.
    const std::function<void()> handler = found->second;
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
    separatorAsked = false;
    web_backend::LoadProgramFont();
    lrc_ask_decimal_separator_ahead();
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

// The point until the first press, which asks the browser (AskDecimalSeparator): nothing
// reads or writes a number before a handler runs.
std::string DecimalSeparator() {
    return ".";
}

} // namespace backend
