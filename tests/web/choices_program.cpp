// The layer's test layout "Choices" in the browser, for choices_test.mjs: a page with a
// drop-down list, a button, a button the layout disables, a box that says what happened,
// and six long tabs. Choosing the last entry brings a message box, which blocks the page
// until it is closed as a button's box does.

#include "platform/application.h"
#include "platform/combo_box.h"
#include "tests/layer/test_layouts.h"

class ChoicesPage : public TForm {
  public:
    explicit ChoicesPage(TComponent *owner) : TForm(owner) {
        ReadTestLayout(*this, "Choices");
        list_ = FindComponentAs<TComboBox>(*this, "Correction");
        outcome_ = FindComponentAs<TEdit>(*this, "Outcome");
        list_->OnChange = [this](TObject *sender) { CorrectionChange(sender); };
        FindComponentAs<TButton>(*this, "Calculate")->OnClick = [this](TObject *sender) {
            CalculateClick(sender);
        };
        FindComponentAs<TButton>(*this, "CopyBook")->OnClick = [this](TObject *sender) {
            CopyBookClick(sender);
        };
    }

  private:
    void CorrectionChange(TObject *) {
        ++changes_;
        say();
        if (list_->ItemIndex() + 1 == static_cast<int>(list_->Items().size()))
            ShowMessage(list_->Text());
    }
    void CalculateClick(TObject *) {
        ++presses_;
        say();
    }
    void CopyBookClick(TObject *) {
        ++disabledPresses_;
        say();
    }
    void say() {
        outcome_->SetText("changes " + std::to_string(changes_) + ", presses " +
                          std::to_string(presses_) + ", disabled presses " +
                          std::to_string(disabledPresses_));
    }

    TComboBox *list_;
    TEdit *outcome_;
    int changes_ = 0, presses_ = 0, disabledPresses_ = 0;
};

int main() {
    try {
        Application->Initialize();
        Application->SetTitle("避雷针计算");
        ChoicesPage *page = nullptr;
        Application->CreateForm(page);
        Application->Run();
    } catch (const Exception &e) {
        Application->ShowException(e);
    }
    return 0;
}
