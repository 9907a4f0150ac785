#pragma once

// A modal of the page (a box, the file picker, the print) completes later, once the page
// says it has closed: the program has returned to the browser's loop by then, and nothing
// waits on the stack.

#include <functional>

namespace web_backend {

// Keeps closed until the page calls lrc_modal_closed with the number returned, which the
// modal's JavaScript is given; closed then runs once, with the page's answer.
int AwaitModal(std::function<void(int answer)> closed);

} // namespace web_backend
