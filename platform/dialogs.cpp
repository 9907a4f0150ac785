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
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.')
        text += '.';
    ShowModalBox(DialogTitle(), text, TMsgDlgType::mtError);
}
