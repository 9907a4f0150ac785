#include "platform/dialogs.h"

#include "platform/backend.h"

void ShowModalBox(const std::string &caption, const std::string &text, TMsgDlgType type) {
    backend::ShowBox(caption, text, type);
}

namespace {

std::string &boxCaption() {
    static std::string caption;
    return caption;
}

} // namespace

void SetBoxCaption(const std::string &caption) {
    boxCaption() = caption;
}

void ShowMessage(const std::string &message) {
    ShowModalBox(boxCaption(), message, TMsgDlgType::mtCustom);
}

void ShowErrorMessage(const std::string &message) {
    ShowModalBox(boxCaption(), message, TMsgDlgType::mtError);
}

std::string QuoteUserText(const std::string &message, std::size_t offset,
                          const std::string &input) {
    if (offset > message.size() || input.size() > message.size() - offset ||
        message.compare(offset, input.size(), input) != 0)
        return message;
    std::string text = message;
    const std::string quoted = AbbreviateText(input, kQuotedCharacters);
    text.replace(offset, input.size(), quoted);
    return IsolateUserText(text, offset, quoted.size());
}

std::string ExceptionBoxText(const Exception &e) {
    const auto *convert = dynamic_cast<const EConvertError *>(&e);
    std::string text = convert ? QuoteUserText(e.Message, convert->InputOffset, convert->Input)
                               : e.Message;
    // Decided on the message itself: the isolation may end the shown text with a mark.
    if (!e.Message.empty() && static_cast<unsigned char>(e.Message.back()) > '.')
        text += '.';
    return text;
}

void ShowExceptionBox(const Exception &e) {
    ShowModalBox(boxCaption(), ExceptionBoxText(e), TMsgDlgType::mtError);
}
