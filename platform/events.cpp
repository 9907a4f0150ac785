#include "platform/events.h"

#include <exception>

#include "platform/dialogs.h"
#include "sysutils/sysutils.h"

void DispatchEvent(const std::function<void()> &handler) {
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
