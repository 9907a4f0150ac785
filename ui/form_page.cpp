#include "ui/form_page.h"

#include "platform/clipboard.h"

namespace {

constexpr const char *kCopyBookCaption = "复制计算书";
constexpr const char *kBookCopiedCaption = "计算书已复制";

} // namespace

void FormPage::CopyBook(TButton &button, const std::string &book) {
    // Before anything is waited for: a browser allows the clipboard only while the click
    // is being handled.
    if (Clipboard()->SetAsText(book))
        button.SetCaption(kBookCopiedCaption);
    else
        ShowErrorMessage("无法写入剪贴板，计算书未复制！");
}

void FormPage::ShowFault(const calc::Fault &fault) {
    ShowErrorMessage(QuoteUserText(fault.message, fault.textOffset, fault.text));
}

void FormPage::ShowResultIsNew(TButton &copyButton) {
    copyButton.SetCaption(kCopyBookCaption);
}
