#pragma once

// The test layout "Files" (test_layouts.json) with the handlers a page that saves and
// opens a file of its own would have, as the layer's and each backend's tests of the file
// dialogs drive it: "保存…" saves the multi-line box "Content" through a TSaveDialog,
// "打开…" puts the text of the file a TOpenDialog opens into it, and the read-only box
// "Outcome" says what happened: "saved NAME", "opened NAME", "cancelled", or a fault
// ("too large NAME", "cannot read NAME: REASON", "cannot write NAME: REASON").
// What follows a dialog is in its continuation, as in a page.

#include <string>

#include "platform/file_dialogs.h"
#include "platform/memo.h"
#include "tests/layer/test_layouts.h"

class FilesPage : public TForm {
  public:
    static constexpr const char *kFilter = "计算文件 (*.lrc.json)|*.lrc.json|所有文件 (*.*)|*.*";
    static constexpr const char *kSuggested = "屋面.lrc.json";
    // What the box holds at first: Chinese, full-width signs, tabs and a blank line.
    static constexpr const char *kStartText = "针 0 0 15\n针\t３０，0\t15\n\n线 0 0 30 0 20";

    explicit FilesPage(TComponent *owner) : TForm(owner) {
        ReadTestLayout(*this, "Files");
        content_ = FindComponentAs<TMemo>(*this, "Content");
        outcome_ = FindComponentAs<TEdit>(*this, "Outcome");
        FindComponentAs<TButton>(*this, "Save")->OnClick = [this](TObject *sender) {
            SaveClick(sender);
        };
        FindComponentAs<TButton>(*this, "Open")->OnClick = [this](TObject *sender) {
            OpenClick(sender);
        };
    }

    TMemo *content() const { return content_; }
    std::string outcome() const { return outcome_->Text(); }
    // Files larger than this are not opened.
    std::size_t maxSize = TOpenDialog::kDefaultMaxSize;

  private:
    void SaveClick(TObject *) {
        TSaveDialog save;
        save.Title = "保存";
        save.Filter = kFilter;
        save.DefaultExt = "lrc.json";
        save.FileName = kSuggested;
        save.Content = content_->Text();
        save.Execute([this](const std::optional<TChosenFile> &file) {
            if (!file)
                return outcome_->SetText("cancelled");
            outcome_->SetText(said(*file, "saved"));
        });
    }
    void OpenClick(TObject *) {
        TOpenDialog open;
        open.Title = "打开";
        open.Filter = kFilter;
        open.DefaultExt = "lrc.json";
        open.MaxSize = maxSize;
        open.Execute([this](const std::optional<TChosenFile> &file) {
            if (!file)
                return outcome_->SetText("cancelled");
            if (file->Fault == TFileFault::None)
                content_->SetText(file->Content);
            outcome_->SetText(said(*file, "opened"));
        });
    }
    static std::string said(const TChosenFile &file, const char *done) {
        switch (file.Fault) {
        case TFileFault::None: return done + (" " + file.FileName);
        case TFileFault::TooLarge: return "too large " + file.FileName;
        case TFileFault::CannotRead: return "cannot read " + file.FileName + ": " + file.FaultReason;
        case TFileFault::CannotWrite: return "cannot write " + file.FileName + ": " + file.FaultReason;
        }
        return "?";
    }

    TMemo *content_;
    TEdit *outcome_;
};
