// The printed book in the browser, for print_test.mjs: "打印" prints the backends' test
// book (tests/layer/print_book.h) through the browser's print, and "结果" says so once
// the print has returned: "printed", or "cancelled".

#include "platform/application.h"
#include "platform/controls.h"
#include "platform/printing.h"
#include "tests/layer/print_book.h"

class PrintPage : public TForm {
  public:
    explicit PrintPage(TComponent *owner) : TForm(owner) {
        SetCaption("Print");
        SetClientSize(320, 120);
        auto *print = new TButton(this, *this);
        print->SetBounds(10, 10, 100, 28);
        print->SetCaption("打印");
        print->OnClick = [this](TObject *sender) { PrintClick(sender); };
        outcome_ = new TEdit(this, *this);
        outcome_->SetBounds(10, 50, 300, 24);
        outcome_->SetAccessibleName("结果");
        outcome_->SetReadOnly(true);
    }

  private:
    void PrintClick(TObject *) {
        PrintDocument(print_book::book(), [this](bool printed) {
            outcome_->SetText(printed ? "printed" : "cancelled");
        });
    }

    TEdit *outcome_;
};

int main() {
    try {
        Application->Initialize();
        Application->SetTitle("避雷针计算");
        PrintPage *page = nullptr;
        Application->CreateForm(page);
        Application->Run();
    } catch (const Exception &e) {
        Application->ShowException(e);
    }
    return 0;
}
