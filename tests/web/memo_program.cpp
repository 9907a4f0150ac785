// The layer's test layout "Notes" in the browser, for memo_test.mjs: a page with a box, the
// multi-line box "接闪器", a button and the read-only multi-line box "计算书", and a second
// page, not shown at first, with another multi-line box. The button writes into "计算书" what
// the program reads: the number of lines of each multi-line box and their text.

#include <string>

#include "platform/application.h"
#include "platform/memo.h"
#include "tests/layer/test_layouts.h"

class NotesPage : public TForm {
  public:
    explicit NotesPage(TComponent *owner) : TForm(owner) {
        ReadTestLayout(*this, "Notes");
        conductors_ = FindComponentAs<TMemo>(*this, "Conductors");
        later_ = FindComponentAs<TMemo>(*this, "Later");
        book_ = FindComponentAs<TMemo>(*this, "Book");
        FindComponentAs<TButton>(*this, "Calculate")->OnClick = [this](TObject *sender) {
            CalculateClick(sender);
        };
    }

  private:
    void CalculateClick(TObject *) {
        book_->SetText(std::to_string(conductors_->Lines().size()) + " lines\n" +
                       conductors_->Text() + "\n" + std::to_string(later_->Lines().size()) +
                       " later\n" + later_->Text());
    }

    TMemo *conductors_;
    TMemo *later_;
    TMemo *book_;
};

int main() {
    try {
        Application->Initialize();
        Application->SetTitle("避雷针计算");
        NotesPage *page = nullptr;
        Application->CreateForm(page);
        Application->Run();
    } catch (const Exception &e) {
        Application->ShowException(e);
    }
    return 0;
}
