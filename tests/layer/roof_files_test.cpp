/*
 * Drives the roof page's save, open and DXF export through the recording backend, with its
 * in-memory files standing in for the disk. Each test fills the six boxes by index, queues the
 * file dialog's answer, and only then clicks, since the click is what uses that answer. Results
 * are read back from the peers' captions, the recorded message boxes and the stored file contents.
 * The share box showing "—" serves throughout as the sign that nothing has been computed yet.
 */
#include <array>
#include <string>
#include <vector>

#include "recorded_window.h"
#include "ui/roof_page.h"

// The roof page's files, on every build: an arrangement saved and opened again gives back
// every box as it was typed; a file that cannot be used gets a box naming it and changes
// nothing; the DXF is written only for inputs that compute, where the user says.

namespace {

class RoofFiles : public RecordedWindow {
  protected:
    RoofPage &page() { return form->Page<RoofPage>(); }
    // The base set-up must run first, as it makes the form that page() reads; showing the sheet
    // then makes the controls the tests type into.
    void SetUp() override {
        RecordedWindow::SetUp();
        showPage(page().Sheet);
    }

    // This order is the contract between enter(), texts() and the literals in the tests: hr, L, W,
    // hx, rods, surfaces. Changing it here alone would put texts in the wrong boxes.
    std::array<TWinControl *, 6> boxes() {
        return {page().SphereRadiusEdit, page().LengthEdit,     page().WidthEdit,
                page().SurfaceHeightEdit, page().ConductorsMemo, page().SurfacesMemo};
    }
    void enter(const std::array<std::string, 6> &texts) {
        for (std::size_t i = 0; i < texts.size(); ++i)
            recording::Type(boxes()[i]->Peer(), texts[i]);
    }
    // Takes the raw captions, not parsed values, so a comparison also catches a changed space,
    // blank line or full-width digit.
    std::array<std::string, 6> texts() {
        std::array<std::string, 6> out;
        for (std::size_t i = 0; i < out.size(); ++i)
            out[i] = recording::PeerOf(boxes()[i]->Peer()).caption;
        return out;
    }
};

// Chinese, full-width digits, tabs and blank lines, as a spreadsheet's paste leaves them.
const std::array<std::string, 6> kTyped{
    "６０", "30.0", "20", "10",
    "针\t0\t0\t15\n\n针 30，0，15\n针 30 20 15\n针 0 20 15",
    "面 14 12 8 18 12\n面 4 30 0 40 0 40 10 35 15 30 10"};

TEST_F(RoofFiles, SavedAndOpenedAgainEveryBoxIsAsTyped) {
    enter(kTyped);
    // The answer has no extension; the dialog's default one completes it, so "三号楼 屋面" is stored as
    // "三号楼 屋面.lrc.json".
    recording::AnswerFileDialog("/设计 图纸/三号楼 屋面");
    EXPECT_TRUE(click(page().SaveButton).empty());
    ASSERT_EQ(recording::FileDialogs().size(), 1u);
    EXPECT_TRUE(recording::FileDialogs()[0].save);
    EXPECT_EQ(recording::FileDialogs()[0].options.defaultExt, "lrc.json");
    const std::string name = "/设计 图纸/三号楼 屋面.lrc.json";
    // Looked up with count(), because indexing the map would create the entry being tested for.
    ASSERT_EQ(recording::Files().count(name), 1u);
    EXPECT_TRUE(recording::Files()[name].starts_with(
        "{\n  \"format\": \"lightning-rod-calculator/roof\",\n  \"version\": 1,\n"));
    // Saving computes nothing.
    EXPECT_EQ(page().ShareEdit->Text(), "—");

    // Every box gets a text different from the saved one, so a box that opening failed to fill
    // would show up in the comparison.
    enter({"45", "1", "1", "0", "针 0 0 5", ""});
    recording::AnswerFileDialog(name);
    EXPECT_TRUE(click(page().OpenButton).empty());
    EXPECT_EQ(texts(), kTyped);
    // Opened, the arrangement is computed.
    EXPECT_EQ(page().ShareEdit->Text(), "96.7%");
}

// As in the browser, where the file arrives after the press's handler has returned.
TEST_F(RoofFiles, TheArrangementIsReadAndComputedOnceTheOpenDialogHasClosed) {
    enter(kTyped);
    const std::string name = "三号楼.lrc.json";
    recording::AnswerFileDialog(name);
    EXPECT_TRUE(click(page().SaveButton).empty());
    enter({"45", "1", "1", "0", "针 0 0 5", ""});
    const std::array<std::string, 6> before = texts();

    // From here the click returns with the dialog still open, and CloseModal() delivers the
    // answer.
    recording::HoldModals(true);
    recording::AnswerFileDialog(name);
    EXPECT_TRUE(click(page().OpenButton).empty());
    EXPECT_EQ(texts(), before) << "nothing read while the dialog is open";
    EXPECT_EQ(page().ShareEdit->Text(), "—");
    ASSERT_TRUE(recording::CloseModal());
    EXPECT_EQ(texts(), kTyped);
    EXPECT_EQ(page().ShareEdit->Text(), "96.7%");
    EXPECT_TRUE(recording::Boxes().empty());
}

// The box for a file it cannot use comes once the dialog has closed, not before.
TEST_F(RoofFiles, AFileFaultIsShownOnceTheOpenDialogHasClosed) {
    recording::HoldModals(true);
    recording::AnswerFileDialog("缺.lrc.json");
    EXPECT_TRUE(click(page().OpenButton).empty());
    ASSERT_TRUE(recording::CloseModal());
    // Read from the whole record, not from click()'s result: the box appears during CloseModal(),
    // after click() has returned.
    ASSERT_EQ(recording::Boxes().size(), 1u);
    EXPECT_TRUE(recording::Boxes()[0].text.starts_with("无法打开“缺.lrc.json”："))
        << recording::Boxes()[0].text;
}

TEST_F(RoofFiles, AFileThatCannotBeUsedIsNamedAndChangesNothing) {
    enter(kTyped);
    struct Case {
        const char *name;
        std::string content;
        std::string message;
    };
    // Left without its closing brace, which each case adds after its own fields.
    const std::string ours = "{\"format\": \"lightning-rod-calculator/roof\", ";
    // Each case fails a different check. The third has hr but no L, so L is the text reported
    // missing; in the fourth, byte C6 needs a continuation byte and C1 is not one; the last is
    // 1,048,577 bytes, one over the limit.
    const std::vector<Case> cases{
        {"笔记.lrc.json", "三号楼的屋面", "无法打开“笔记.lrc.json”：这不是本程序保存的屋面布置文件。"},
        {"新.lrc.json", ours + "\"version\": 2}",
         "无法打开“新.lrc.json”：文件由更新版本的程序保存（版本 2），本程序只能打开版本 1 的文件。"},
        {"缺.lrc.json", ours + "\"version\": 1, \"滚球半径 hr\": \"60\"}",
         "无法打开“缺.lrc.json”：文件中缺少“屋面长 L”的文本。"},
        {"gbk.lrc.json", "{\"\xC6\xC1\": 1}",
         "无法打开“gbk.lrc.json”：文件不是 UTF-8 编码的文本，不是本程序保存的屋面布置。"},
        {"大.lrc.json", std::string(1024 * 1024 + 1, ' '),
         "无法打开“大.lrc.json”：文件大于 1 MB，不是本程序保存的屋面布置。"},
    };
    for (const Case &c : cases) {
        recording::Files()[c.name] = c.content;
        recording::AnswerFileDialog(c.name);
        const std::vector<recording::Box> shown = click(page().OpenButton);
        ASSERT_EQ(shown.size(), 1u) << c.name;
        EXPECT_EQ(shown[0].text, c.message);
        EXPECT_EQ(shown[0].type, TMsgDlgType::mtError);
        EXPECT_EQ(texts(), kTyped) << c.name;
    }
    // One the system cannot find, and a cancelled dialog, which says nothing.
    recording::AnswerFileDialog("/没有/旧.lrc.json");
    // The message names only the last part of the path, "旧.lrc.json"; the reason after the colon
    // is not compared.
    const std::vector<recording::Box> missing = click(page().OpenButton);
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_TRUE(missing[0].text.starts_with("无法打开“旧.lrc.json”：")) << missing[0].text;
    recording::AnswerFileDialog(std::nullopt);
    EXPECT_TRUE(click(page().OpenButton).empty());
    EXPECT_EQ(texts(), kTyped);
    // Still "—" after all the failed and cancelled openings, so none of them set off a
    // calculation.
    EXPECT_EQ(page().ShareEdit->Text(), "—");
}

TEST_F(RoofFiles, TheDrawingIsWrittenOnlyForInputsThatCompute) {
    enter({"60", "", "20", "13", "针 0 0 15\n针 30 0 15\n针 30 20 15\n针 0 20 15", ""});
    const std::vector<recording::Box> fault = click(page().ExportDxfButton);
    ASSERT_EQ(fault.size(), 1u);
    EXPECT_EQ(fault[0].text, "“屋面长 L”不能为空！");
    // The inputs are checked before the user is asked for a place: with L empty, no dialog was
    // recorded.
    EXPECT_TRUE(recording::FileDialogs().empty());

    recording::Type(page().LengthEdit->Peer(), "30");
    recording::AnswerFileDialog("三号楼");
    EXPECT_TRUE(click(page().ExportDxfButton).empty());
    // Exporting also shows the result on the page, without a press of the calculate button.
    EXPECT_EQ(page().ShareEdit->Text(), "50.2%");
    const std::string &dxf = recording::Files()["三号楼.dxf"];
    EXPECT_TRUE(dxf.starts_with("0\nSECTION\n")) << dxf.substr(0, 40);
    EXPECT_NE(dxf.find("AC1024"), std::string::npos);
    EXPECT_NE(dxf.find("保护范围"), std::string::npos);

    recording::RefuseFileWrites(true);
    recording::AnswerFileDialog("/只读/三号楼.dxf");
    const std::vector<recording::Box> refused = click(page().ExportDxfButton);
    // Lifted before the assertions, as a failing ASSERT leaves the test at once and would skip it.
    recording::RefuseFileWrites(false);
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_TRUE(refused[0].text.starts_with("无法保存“三号楼.dxf”：")) << refused[0].text;
    EXPECT_EQ(recording::Files().count("/只读/三号楼.dxf"), 0u);
}

} // namespace
