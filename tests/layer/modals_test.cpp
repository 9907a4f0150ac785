// The modals of the layer complete through their continuations: on the desktop before the
// call that showed them returns, in the browser (modals held open on the recording backend)
// only once they have closed; either way once, with the answer, after the modal. A fault of
// a continuation reaches the error box, as a handler's does.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/dialogs.h"
#include "platform/file_dialogs.h"
#include "platform/printing.h"
#include "platform/recording/recording_backend.h"

namespace {

// What the continuations did, in order.
std::vector<std::string> &done() {
    static std::vector<std::string> log;
    return log;
}

std::string said(const std::optional<TChosenFile> &file) {
    if (!file)
        return "cancelled";
    return file->FileName + (file->Content.empty() ? "" : " " + file->Content);
}

struct ModalRow {
    const char *name;
    std::function<void()> answer; // how the user will answer, given before it is shown
    std::function<void()> show;   // shows the modal, its continuation logging its answer
    std::string after;            // what the continuation logs
};

void saveAs() {
    TSaveDialog save;
    save.DefaultExt = "lrc.json";
    save.Content = "{}";
    save.Execute([](const std::optional<TChosenFile> &file) { done().push_back(said(file)); });
}

void openFile() {
    TOpenDialog open;
    open.Execute([](const std::optional<TChosenFile> &file) { done().push_back(said(file)); });
}

void print() {
    PrintDocument({"计算书", {}, "2027-01-03"},
                  [](bool printed) { done().push_back(printed ? "printed" : "not printed"); });
}

const ModalRow kModals[] = {
    {"MessageBox", [] {}, [] { ShowMessage("信息", [] { done().push_back("closed"); }); },
     "closed"},
    {"ErrorBox", [] {}, [] { ShowErrorMessage("错误", [] { done().push_back("closed"); }); },
     "closed"},
    {"ExceptionBox", [] {},
     [] { ShowExceptionBox(Exception("Bad"), [] { done().push_back("closed"); }); }, "closed"},
    {"Save", [] { recording::AnswerFileDialog("方案"); }, [] { saveAs(); }, "方案.lrc.json"},
    {"SaveCancelled", [] { recording::AnswerFileDialog(std::nullopt); }, [] { saveAs(); },
     "cancelled"},
    {"Open",
     [] {
         recording::Files()["旧"] = "针 0 0 15";
         recording::AnswerFileDialog("旧");
     },
     openFile, "旧 针 0 0 15"},
    {"OpenCancelled", [] { recording::AnswerFileDialog(std::nullopt); }, openFile, "cancelled"},
    {"Print", [] {}, print, "printed"},
    {"PrintCancelled", [] { recording::AnswerPrintDialog(std::nullopt); }, print, "not printed"},
};

class Modal : public testing::TestWithParam<ModalRow> {
  protected:
    void SetUp() override {
        recording::Reset();
        done().clear();
        GetParam().answer();
    }
    void TearDown() override {
        recording::Reset();
        done().clear();
    }
};

TEST_P(Modal, OnTheDesktopItsContinuationRunsOnceBeforeTheCallReturns) {
    GetParam().show();
    EXPECT_EQ(done(), std::vector<std::string>{GetParam().after});
    EXPECT_FALSE(recording::CloseModal()) << "nothing left open";
    EXPECT_EQ(done().size(), 1u);
}

TEST_P(Modal, HeldOpenItsContinuationWaitsUntilItCloses) {
    recording::HoldModals(true);
    GetParam().show();
    done().push_back("returned");
    EXPECT_EQ(recording::OpenModals(), 1u);
    EXPECT_EQ(done(), std::vector<std::string>{"returned"}) << "nothing ran before it closed";
    ASSERT_TRUE(recording::CloseModal());
    EXPECT_EQ(done(), (std::vector<std::string>{"returned", GetParam().after}));
    EXPECT_FALSE(recording::CloseModal());
    EXPECT_EQ(done().size(), 2u) << "once";
}

INSTANTIATE_TEST_SUITE_P(Modals, Modal, testing::ValuesIn(kModals),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(ModalContinuation, ItsFaultGetsTheErrorBoxOnceTheModalHasClosed) {
    recording::Reset();
    recording::HoldModals(true);
    ShowMessage("先", [] { throw Exception("Bad"); });
    ASSERT_EQ(recording::Boxes().size(), 1u);
    ASSERT_TRUE(recording::CloseModal());
    ASSERT_EQ(recording::Boxes().size(), 2u);
    EXPECT_EQ(recording::Boxes()[1].text, "Bad.");
    EXPECT_EQ(recording::Boxes()[1].type, TMsgDlgType::mtError);
    recording::Reset();
}

TEST(ModalContinuation, ABoxWithoutOneClosesAndNothingFollows) {
    recording::Reset();
    recording::HoldModals(true);
    ShowErrorMessage("错误");
    ASSERT_TRUE(recording::CloseModal());
    EXPECT_EQ(recording::Boxes().size(), 1u);
    recording::Reset();
}

} // namespace
