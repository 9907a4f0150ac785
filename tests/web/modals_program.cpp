// Every modal of the layer in the browser, for modals_test.mjs, each with work after it in
// its continuation: "信息" and "错误" show a box, "保存…" downloads, "打开…" opens the
// picker, "打印" prints, and once each has closed "结果" says so ("信息 closed", "saved
// NAME", "opened NAME: TEXT", "cancelled", "printed"). "故障" throws, for the event
// dispatch's error box; "计数" counts its presses in "次数", to show the page still
// answers.

#include <optional>
#include <string>

#include "platform/application.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/file_dialogs.h"
#include "platform/printing.h"
#include "tests/layer/print_book.h"

class ModalsPage : public TForm {
  public:
    explicit ModalsPage(TComponent *owner) : TForm(owner) {
        SetCaption("Modals");
        SetClientSize(560, 120);
        int left = 10;
        const auto button = [&](const char *caption, std::function<void()> click) {
            auto *made = new TButton(this, *this);
            made->SetBounds(left, 10, 70, 28);
            made->SetCaption(caption);
            made->OnClick = [click = std::move(click)](TObject *) { click(); };
            left += 76;
        };
        button("信息", [this] { ShowMessage("一条信息", [this] { said("信息 closed"); }); });
        button("错误", [this] { ShowErrorMessage("一个错误", [this] { said("错误 closed"); }); });
        button("故障", [] { throw Exception("Broken"); });
        button("保存…", [this] {
            TSaveDialog save;
            save.FileName = "方案.lrc.json";
            save.Content = "保存的文字";
            save.Execute([this](const std::optional<TChosenFile> &file) {
                said(file ? "saved " + file->FileName : "cancelled");
            });
        });
        button("打开…", [this] {
            TOpenDialog open;
            open.Filter = "计算文件 (*.lrc.json)|*.lrc.json";
            open.Execute([this](const std::optional<TChosenFile> &file) {
                said(file ? "opened " + file->FileName + ": " + file->Content : "cancelled");
            });
        });
        button("打印", [this] {
            PrintDocument(print_book::book(),
                          [this](bool printed) { said(printed ? "printed" : "not printed"); });
        });
        button("计数", [this] { count_->SetText(std::to_string(++presses_)); });
        outcome_ = box(50, "结果");
        count_ = box(80, "次数");
    }

  private:
    TEdit *box(int top, const char *name) {
        auto *made = new TEdit(this, *this);
        made->SetBounds(10, top, 540, 24);
        made->SetAccessibleName(name);
        made->SetReadOnly(true);
        return made;
    }
    void said(const std::string &text) { outcome_->SetText(text); }

    TEdit *outcome_;
    TEdit *count_;
    int presses_ = 0;
};

int main() {
    try {
        Application->Initialize();
        Application->SetTitle("避雷针计算");
        ModalsPage *page = nullptr;
        Application->CreateForm(page);
        Application->Run();
    } catch (const Exception &e) {
        Application->ShowException(e);
    }
    return 0;
}
