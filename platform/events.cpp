#include "platform/events.h"

#include <exception>

#include "platform/backend.h"
#include "platform/dialogs.h"

TFormatSettings FormatSettings;

namespace {

// The user's number format is asked of the window system just before the program handles
// its first event rather than while it starts: nothing the window shows at first needs
// it, and in a browser finding it takes about as long as drawing the window.
bool formatRead = false;

} // namespace

void DispatchEvent(const std::function<void()> &handler) {
    if (!formatRead) {
        formatRead = true;
        FormatSettings.DecimalSeparator = backend::DecimalSeparator();
    }
    try {
        handler();
    } catch (const Exception &e) {
        ShowExceptionBox(e);
    } catch (const std::exception &e) {
        ShowExceptionBox(Exception(e.what()));
    } catch (...) {
        ShowExceptionBox(Exception("Unknown exception"));
    }
}
