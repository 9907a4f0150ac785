#include "platform/dialogs.h"

#include "platform/backend.h"
#include "platform/events.h"

void ShowModalBox(const std::string &caption, const std::string &text, TMsgDlgType type,
                  const TBoxClosed &closed) {
    // Through the dispatch, as an event: in the browser the handler that showed the box has
    // returned, and a fault of the continuation still reaches the error box.
    backend::ShowBox(caption, text, type,
                     closed ? [closed] { DispatchEvent(closed); } : TBoxClosed());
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

void ShowMessage(const std::string &message, const TBoxClosed &closed) {
    ShowModalBox(boxCaption(), message, TMsgDlgType::mtCustom, closed);
}

void ShowErrorMessage(const std::string &message, const TBoxClosed &closed) {
    ShowModalBox(boxCaption(), message, TMsgDlgType::mtError, closed);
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

void ShowExceptionBox(const Exception &e, const TBoxClosed &closed) {
    ShowModalBox(boxCaption(), ExceptionBoxText(e), TMsgDlgType::mtError, closed);
}
