#include "platform/dialogs.h"

#include "platform/backend.h"

namespace {
std::string &title() {
    static std::string text;
    return text;
}
} // namespace

void SetDialogTitle(const std::string &title_) {
    title() = title_;
}

const std::string &DialogTitle() {
    return title();
}

void ShowModalBox(const std::string &caption, const std::string &text, TMsgDlgType type) {
    backend::ShowBox(caption, text, type);
}

void ShowMessage(const std::string &message) {
    ShowModalBox(DialogTitle(), message, TMsgDlgType::mtCustom);
}

void ShowExceptionBox(const Exception &e) {
    std::string text = e.Message;
    if (const auto *convert = dynamic_cast<const EConvertError *>(&e))
        if (convert->InputOffset != std::string::npos)
            text = IsolateUserText(e.Message, convert->InputOffset, convert->Input.size());
    // Decided on the message itself: the isolation may end the shown text with a mark.
    if (!e.Message.empty() && static_cast<unsigned char>(e.Message.back()) > '.')
        text += '.';
    ShowModalBox(DialogTitle(), text, TMsgDlgType::mtError);
}
