#pragma once

// A page that calculates: "计算" reads its boxes into a result and shows it, "复制计算书" does
// the same and puts the calculation book on the clipboard, "打印计算书" (or Ctrl+P) prints
// it. That sequence is written here, once; a page fills in only what is its own: how its
// boxes are read and calculated (compute), how a result is shown (show), and its book
// (bookText, printedBook). A fault is shown by FormPage::ShowFault, the same on every page.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "calc/fault.h"
#include "platform/printing.h"
#include "ui/form_page.h"

template <typename Result> class CalculationPage : public FormPage {
  public:
    TButton *CalculateButton;
    TButton *CopyBookButton;
    TButton *PrintBookButton;

    void CalculateClick(TObject *) { calculate(); }
    void CopyBookClick(TObject *) {
        if (const std::optional<Result> result = calculate())
            CopyBook(*CopyBookButton, bookText(*result));
    }
    void PrintBookClick(TObject *) {
        if (const std::optional<Result> result = calculate())
            PrintDocument(printedBook(*result));
    }
    bool PrintBookKey() override {
        PrintBookClick(PrintBookButton);
        return true;
    }

  protected:
    // The names the page's sheet gives its three buttons.
    struct ButtonNames {
        std::string_view calculate, copyBook, printBook;
    };
    CalculationPage(TTabSheet &sheet, ButtonNames names)
        : FormPage(sheet), CalculateButton(Control<TButton>(names.calculate)),
          CopyBookButton(Control<TButton>(names.copyBook)),
          PrintBookButton(Control<TButton>(names.printBook)) {
        CalculateButton->OnClick = [this](TObject *sender) { CalculateClick(sender); };
        CopyBookButton->OnClick = [this](TObject *sender) { CopyBookClick(sender); };
        PrintBookButton->OnClick = [this](TObject *sender) { PrintBookClick(sender); };
    }

    // The page's boxes read and calculated, or the first fault.
    virtual std::variant<Result, calc::Fault> compute() = 0;
    // Puts a new result into the page's result boxes and its figure.
    virtual void show(const Result &result) = 0;
    // The book as the clipboard takes it, and as the printer does.
    virtual std::string bookText(const Result &result) const = 0;
    virtual TPrintDocument printedBook(const Result &result) const = 0;

    // The boxes' result, shown; or nothing, once the fault's box is shown.
    std::optional<Result> calculate() {
        auto computed = compute();
        if (const auto *fault = std::get_if<calc::Fault>(&computed)) {
            ShowFault(*fault);
            return std::nullopt;
        }
        Result &result = std::get<Result>(computed);
        ShowResultIsNew(*CopyBookButton);
        show(result);
        return std::optional<Result>(std::move(result));
    }
};
