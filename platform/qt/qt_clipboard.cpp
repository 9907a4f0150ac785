#include <QClipboard>
#include <QGuiApplication>

#include "platform/backend.h"
#include "platform/qt/qt_window.h"

namespace backend {

bool SetClipboardText(const std::string &text) {
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return false;
    // On X11 the text stays offered for as long as the program runs; where the system has
    // a selection too, the book goes only to the clipboard, as a copy command's would.
    clipboard->setText(qt_backend::toQ(text), QClipboard::Clipboard);
    return true;
}

} // namespace backend
