// The message box and the error box: a modal dialog of the page (js/modals.js). The
// program does not wait for it: what follows the box runs once the page says it has closed.

#include "platform/backend.h"
#include "platform/web/web_modal.h"
#include "platform/web/web_program_font.h"

// Shows the box, named by its caption, described by its text, and returns; the texts come
// with their lengths, so that a NUL quoted from an input is shown.
extern "C" void lrc_show_box(const char *caption, int captionLength, const char *text,
                             int textLength, int error, const char *family, int pixels, int modal);

namespace backend {

void ShowBox(const std::string &caption, const std::string &text, TMsgDlgType type,
             const std::function<void()> &closed) {
    lrc_show_box(caption.data(), static_cast<int>(caption.size()), text.data(),
                 static_cast<int>(text.size()), type == TMsgDlgType::mtError,
                 web_backend::CssFontFamily("").c_str(), web_backend::kMessageFontPixels,
                 web_backend::AwaitModal([closed](int) {
                     if (closed)
                         closed();
                 }));
}

} // namespace backend
