#include "platform/web/web_modal.h"

#include <emscripten.h>

#include <utility>

#include "platform/web/web_application.h"

namespace web_backend {

int AwaitModal(std::function<void(int answer)> closed) {
    State *state = CurrentState();
    if (!state)
        return 0;
    const int modal = ++state->lastModal;
    state->modals.emplace(modal, std::move(closed));
    return modal;
}

} // namespace web_backend

// Called by the page once the modal with this number has closed (js/modals.js). A number
// the program no longer waits for does nothing: each runs once.
extern "C" EMSCRIPTEN_KEEPALIVE void lrc_modal_closed(int modal, int answer) {
    web_backend::State *state = web_backend::CurrentState();
    if (!state)
        return;
    const auto found = state->modals.find(modal);
    if (found == state->modals.end())
        return;
    // Taken out first: the continuation may show the next modal.
    const std::function<void(int)> closed = std::move(found->second);
    state->modals.erase(found);
    if (closed)
        closed(answer);
}
