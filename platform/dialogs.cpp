#include "platform/dialogs.h"

#include "platform/application.h"
#include "platform/backend.h"

void ShowModalBox(const std::string &caption, const std::string &text, TMsgDlgType type) {
    backend::ShowBox(caption, text, type);
}

void ShowMessage(const std::string &message) {
    ShowModalBox(Application->Title(), message, TMsgDlgType::mtCustom);
}

void ShowErrorMessage(const std::string &message) {
    ShowModalBox(Application->Title(), message, TMsgDlgType::mtError);
}

std::string ExceptionBoxText(const Exception &e) {
    std::string text = e.Message;
    const auto *convert = dynamic_cast<const EConvertError *>(&e);
    const std::size_t offset = convert ? convert->InputOffset : std::string::npos;
    if (offset <= text.size() && convert->Input.size() <= text.size() - offset) {
        const std::string quoted = AbbreviateText(convert->Input, kQuotedCharacters);
        text.replace(offset, convert->Input.size(), quoted);
        text = IsolateUserText(text, offset, quoted.size());
    }
    // Decided on the message itself: the isolation may end the shown text with a mark.
    if (!e.Message.empty() && static_cast<unsigned char>(e.Message.back()) > '.')
        text += '.';
    return text;
}

void ShowExceptionBox(const Exception &e) {
    ShowModalBox(Application->Title(), ExceptionBoxText(e), TMsgDlgType::mtError);
}
