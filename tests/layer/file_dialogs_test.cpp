// The file dialogs on the recording backend, through a page's handlers as a user drives
// them (tests/layer/files_page.h): what the dialog is asked to offer, the name the user
// gives and the default extension, saving and opening again, cancelling, and each fault a
// file can have, after which the page's box is as it was.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/recording/recording_backend.h"
#include "tests/layer/files_page.h"

namespace {

// What the dialog's continuation was given, once; nullopt where it has not run (or ran
// more than once, which the test reports).
std::optional<std::optional<TChosenFile>> executed(auto &dialog) {
    // The outer optional tells whether the continuation ran, the inner one whether a file was
    // chosen. A cancelled dialog therefore gives a set outer value holding an empty inner one, and
    // callers test "given && *given" before they read the file.
    std::optional<std::optional<TChosenFile>> given;
    int runs = 0;
    // The locals captured by reference are read straight after Execute, so the dialog has to be
    // answered before that call returns.
    dialog.Execute([&](const std::optional<TChosenFile> &file) {
        given = file;
        ++runs;
    });
    EXPECT_EQ(runs, 1) << "the continuation runs once";
    return runs == 1 ? given : std::nullopt;
}

// One filter text, with descriptions and patterns alternating between '|' signs, and the kinds it
// must be parsed into.
struct FilterRow {
    const char *name;
    std::string filter;
    std::vector<backend::FileFilter> kinds;
};

class FileFilter : public testing::TestWithParam<FilterRow> {};

TEST_P(FileFilter, GivesTheKindsInOrder) {
    EXPECT_EQ(ParseFileFilter(GetParam().filter), GetParam().kinds);
}

// In the second row the patterns are split at semicolons, the spaces round "*.json" are dropped
// and the empty piece between ";;" gives no pattern, which leaves three. In the fourth row "空" is
// followed by an empty pattern part, so the whole kind goes and the next pair is still read
// correctly.
INSTANTIATE_TEST_SUITE_P(
    Filters, FileFilter,
    testing::Values(
        FilterRow{"TwoKinds", FilesPage::kFilter,
                  {{"计算文件 (*.lrc.json)", {"*.lrc.json"}}, {"所有文件 (*.*)", {"*.*"}}}},
        FilterRow{"PatternsOfOneKindBySemicolons", "文本|*.txt; *.json ;;*.csv",
                  {{"文本", {"*.txt", "*.json", "*.csv"}}}},
        FilterRow{"ADescriptionWithoutPatternsIsLeftOut", "计算文件|*.lrc.json|所有文件",
                  {{"计算文件", {"*.lrc.json"}}}},
        FilterRow{"KindsWithoutPatternsAreLeftOut", "空||计算文件|*.lrc.json",
                  {{"计算文件", {"*.lrc.json"}}}},
        FilterRow{"Nothing", "", {}}),
    [](const auto &info) { return std::string(info.param.name); });

// Shows a page whose Save and Open buttons run the dialogs. The recording backend's state is
// shared by all tests, so it is reset both before and after each one.
class FileDialogs : public testing::Test {
  protected:
    // The reset has to come before Show, or it would clear what the backend recorded of this page.
    void SetUp() override {
        recording::Reset();
        page.Show();
    }
    void TearDown() override { recording::Reset(); }

    // The answer is queued before the click, because the click runs the page's handler and the
    // dialog takes its answer there. nullopt stands for the user cancelling.
    void save(std::optional<std::string> answer) {
        recording::AnswerFileDialog(std::move(answer));
        recording::Click(FindComponentAs<TButton>(page, "Save")->Peer());
    }
    void open(std::optional<std::string> answer) {
        recording::AnswerFileDialog(std::move(answer));
        recording::Click(FindComponentAs<TButton>(page, "Open")->Peer());
    }

    FilesPage page{nullptr};
};

// Both dialogs are cancelled, which is enough here: the backend records what a dialog was asked to
// offer whatever the answer.
TEST_F(FileDialogs, OfferWhatThePageAsks) {
    save(std::nullopt);
    open(std::nullopt);
    const auto &shown = recording::FileDialogs();
    ASSERT_EQ(shown.size(), 2u);
    const std::vector<backend::FileFilter> kinds{{"计算文件 (*.lrc.json)", {"*.lrc.json"}},
                                                 {"所有文件 (*.*)", {"*.*"}}};
    EXPECT_TRUE(shown[0].save);
    EXPECT_EQ(shown[0].options.title, "保存");
    EXPECT_EQ(shown[0].options.filters, kinds);
    EXPECT_EQ(shown[0].options.defaultExt, "lrc.json");
    // Only saving suggests a name; the open dialog below starts with an empty one.
    EXPECT_EQ(shown[0].options.fileName, "屋面.lrc.json");
    EXPECT_FALSE(shown[1].save);
    EXPECT_EQ(shown[1].options.title, "打开");
    EXPECT_EQ(shown[1].options.filters, kinds);
    EXPECT_EQ(shown[1].options.fileName, "");
    EXPECT_TRUE(recording::Boxes().empty());
}

// The leading dot is removed before the extension reaches the backend, and exactly one dot joins
// it to the name, so "方案" does not become "方案..lrc.json". No fixture is used, so the test does its
// own resets.
TEST(FileDialog, TakesTheDefaultExtensionGivenWithItsDot) {
    recording::Reset();
    TSaveDialog dialog;
    dialog.DefaultExt = ".lrc.json";
    recording::AnswerFileDialog("方案");
    const auto given = executed(dialog);
    ASSERT_TRUE(given && *given);
    EXPECT_EQ(recording::FileDialogs().back().options.defaultExt, "lrc.json");
    EXPECT_EQ((*given)->FileName, "方案.lrc.json");
    recording::Reset();
}

// One answer to the save dialog, the outcome the page reports and the file expected afterwards.
struct SaveRow {
    const char *name;
    std::optional<std::string> answer;
    std::string outcome;
    std::optional<std::string> written; // the file's name, where one is written
};

class SavingAs : public FileDialogs, public testing::WithParamInterface<SaveRow> {};

TEST_P(SavingAs, WritesTheBoxUnderTheNameTheUserGives) {
    const SaveRow &row = GetParam();
    save(row.answer);
    EXPECT_EQ(page.outcome(), row.outcome);
    if (row.written) {
        ASSERT_EQ(recording::Files().count(*row.written), 1u);
        EXPECT_EQ(recording::Files().at(*row.written), FilesPage::kStartText);
    }
    // The count also catches a second file, for instance one written under the name before its
    // extension was added.
    EXPECT_EQ(recording::Files().size(), row.written ? 1u : 0u);
}

// An extension is looked for only after the last '/' or '\\'. In "C:\\设计.2024\\方案" the dot belongs
// to the folder, so ".lrc.json" is added, while "方案.json" has a dot in the name itself and is kept
// as it is.
INSTANTIATE_TEST_SUITE_P(
    Answers, SavingAs,
    testing::Values(
        SaveRow{"TheSuggestedName", "屋面.lrc.json", "saved 屋面.lrc.json", "屋面.lrc.json"},
        SaveRow{"ANameWithoutExtensionGetsTheDefault", "/home/王工/设计 图纸/方案 一",
                "saved /home/王工/设计 图纸/方案 一.lrc.json",
                "/home/王工/设计 图纸/方案 一.lrc.json"},
        SaveRow{"ADotInTheFolderIsNoExtension", "C:\\设计.2024\\方案",
                "saved C:\\设计.2024\\方案.lrc.json", "C:\\设计.2024\\方案.lrc.json"},
        SaveRow{"AnotherExtensionIsKept", "D:\\设计 室\\方案.json", "saved D:\\设计 室\\方案.json",
                "D:\\设计 室\\方案.json"},
        SaveRow{"Cancelled", std::nullopt, "cancelled", std::nullopt}),
    [](const auto &info) { return std::string(info.param.name); });

// The text mixes tabs, blank lines, trailing spaces, full-width digits and a final newline, which
// trimming or converting would change. The box is overwritten between saving and opening, so the
// last check can pass only if the file was really read. The name is saved without an extension and
// opened with the default one.
TEST_F(FileDialogs, OpeningWhatWasSavedGivesEveryCharacterBack) {
    const std::string text = "针\t0,0，15\n\n线 0 0 30 0 20\t\n  \n１２．５ «»\n";
    page.content()->SetText(text);
    save("/tmp/设计 室/屋面 方案");
    page.content()->SetText("别的");
    open("/tmp/设计 室/屋面 方案.lrc.json");
    EXPECT_EQ(page.outcome(), "opened /tmp/设计 室/屋面 方案.lrc.json");
    EXPECT_EQ(page.content()->Text(), text);
}

// One answer to the open dialog, with the size of the one file that exists and the outcome the
// page reports.
struct OpenRow {
    const char *name;
    std::optional<std::string> answer;
    std::size_t size; // of the file "方案.lrc.json", of 'x's; none for 0
    std::string outcome;
};

class Opening : public FileDialogs, public testing::WithParamInterface<OpenRow> {};

// Where nothing is read, the box is as it was.
TEST_P(Opening, ReadsAFileUpToItsLimitAndNamesWhatIsWrong) {
    const OpenRow &row = GetParam();
    // A small limit set before the dialog opens lets the rows test the boundary with short files.
    page.maxSize = 1000;
    if (row.size)
        recording::Files()["方案.lrc.json"] = std::string(row.size, 'x');
    open(row.answer);
    EXPECT_EQ(page.outcome(), row.outcome);
    // The expected box follows from the row's outcome: the file's 'x's after "opened", the page's
    // start text after anything else.
    const bool read = row.outcome.starts_with("opened");
    EXPECT_EQ(page.content()->Text(), read ? std::string(row.size, 'x') : FilesPage::kStartText);
}

// The limit is inclusive: 1000 bytes are read and 1001 refused. In the row "Missing" a file does
// exist, but under another name than the one answered.
INSTANTIATE_TEST_SUITE_P(
    Files, Opening,
    testing::Values(
        OpenRow{"AtTheLimit", "方案.lrc.json", 1000, "opened 方案.lrc.json"},
        OpenRow{"ByteAboveTheLimit", "方案.lrc.json", 1001, "too large 方案.lrc.json"},
        OpenRow{"Missing", "另一个.lrc.json", 10,
                "cannot read 另一个.lrc.json: The system cannot find the file specified."},
        OpenRow{"Cancelled", std::nullopt, 10, "cancelled"}),
    [](const auto &info) { return std::string(info.param.name); });

// The file holds old text beforehand, so the test would notice if a refused write had emptied or
// replaced it.
TEST_F(FileDialogs, AFileTheSystemCannotWriteIsSaidSoAndTheOldOneStays) {
    recording::Files()["方案.lrc.json"] = "旧的";
    recording::RefuseFileWrites(true);
    save("方案.lrc.json");
    EXPECT_EQ(page.outcome(), "cannot write 方案.lrc.json: Access is denied.");
    EXPECT_EQ(recording::Files().at("方案.lrc.json"), "旧的");
}

// Runs one dialog three times with two queued answers, taken in order. With a limit of 1 byte,
// "xx" is too large and comes back with empty content, and "y" then fits, so the first fault must
// not carry over into the second choice.
TEST_F(FileDialogs, EachChoiceOfOneDialogHasItsOwnOutcome) {
    TOpenDialog dialog;
    dialog.MaxSize = 1;
    recording::Files()["a"] = "xx";
    recording::Files()["b"] = "y";
    for (const char *name : {"a", "b"})
        recording::AnswerFileDialog(name);
    auto given = executed(dialog);
    ASSERT_TRUE(given && *given);
    EXPECT_EQ((*given)->Fault, TFileFault::TooLarge);
    EXPECT_EQ((*given)->Content, "");
    given = executed(dialog);
    ASSERT_TRUE(given && *given);
    EXPECT_EQ((*given)->Fault, TFileFault::None);
    EXPECT_EQ((*given)->Content, "y");
    given = executed(dialog);
    ASSERT_TRUE(given);
    EXPECT_FALSE(*given) << "no answer left: cancelled";
    EXPECT_EQ(dialog.FileName, "") << "the dialog's offer is the page's, left as it was";
}

} // namespace
