#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "recorded_window.h"
#include "ui/two_rod_page.h"

// The second page's commands, on every build: the texts typed, the result boxes, the note,
// the error box naming its box, and the book on the clipboard. The desktop and browser
// suites add what only they can show (keys, focus, pixels, screen readers).

namespace {

class TwoRods : public RecordedWindow {
  protected:
    TwoRodPage &page() { return form->Page<TwoRodPage>(); }
    void SetUp() override {
        RecordedWindow::SetUp();
        showPage(page().Sheet);
    }

    void typeAll(const std::vector<const char *> &texts) {
        for (std::size_t i = 0; i < texts.size(); ++i)
            type(page().InputEdits()[i], texts[i]);
    }

    std::vector<std::string> outputs() {
        return {page().Rod1RadiusEdit->Text(), page().Rod2RadiusEdit->Text(),
                page().LowestHeightEdit->Text(), page().GroundWidthEdit->Text(),
                page().SurfaceWidthEdit->Text()};
    }
};

TEST_F(TwoRods, ThePageIsMadeFromItsOwnSheet) {
    EXPECT_EQ(&page().Sheet, form->TabSheet2);
    for (TControl *control : {static_cast<TControl *>(page().SphereRadiusEdit),
                              static_cast<TControl *>(page().CalculateButton),
                              static_cast<TControl *>(page().Sketch)}) {
        const TControl *sheet = control;
        while (sheet && sheet != form->TabSheet2)
            sheet = sheet->Parent();
        EXPECT_EQ(sheet, form->TabSheet2) << control->Name;
    }
}

// Each control's font as the layout gives it or its parent passes it on: the inputs in the
// window's text colour inside their maroon group, the results blue inside their green one.
TEST_F(TwoRods, EachControlHasItsGroupsOrItsOwnColour) {
    for (const auto &[control, colour] :
         std::initializer_list<std::pair<const TControl *, TColor>>{
             {page().SphereRadiusEdit, clWindowText},
             {page().SphereRadiusEdit->Parent(), clMaroon},
             {page().CalculateButton, clLime},
             {page().CopyBookButton, clWindowText},
             {page().Rod1RadiusEdit, clBlue},
             {page().Rod1RadiusEdit->Parent(), clGreen},
             {page().NoteLabel, clWindowText}}) {
        EXPECT_EQ(control->Font().Color, colour) << control->Name;
        EXPECT_EQ(recording::PeerOf(control->Peer()).font.Color, colour) << control->Name;
    }
}

// Nothing has been computed yet, so no result box shows a number.
TEST_F(TwoRods, ResultsStartAsADash) {
    EXPECT_EQ(outputs(), (std::vector<std::string>(5, "—")));
    EXPECT_EQ(page().NoteLabel->Caption(), "");
}

struct ResultRow {
    const char *name;
    std::vector<const char *> inputs; // hr, h1, h2, D, hx
    std::vector<std::string> outputs; // rx1, rx2, h0, b0, bx
    const char *noteHas;
};

class TwoRodResults : public TwoRods, public testing::WithParamInterface<ResultRow> {};

// Expected values from the formulas worked by hand and in a calculator, to two decimals.
TEST_P(TwoRodResults, AreShownInTheNamedBoxesWithTheNoteAndTheSketch) {
    const ResultRow &row = GetParam();
    typeAll(row.inputs);
    EXPECT_TRUE(click(page().CalculateButton).empty());
    EXPECT_EQ(outputs(), row.outputs);
    EXPECT_NE(page().NoteLabel->Caption().find(row.noteHas), std::string::npos)
        << page().NoteLabel->Caption();
    const recording::Peer &sketch = recording::PeerOf(page().Sketch->Peer());
    EXPECT_FALSE(sketch.picture.empty());
    EXPECT_TRUE(sketch.accessibleName.starts_with("双支避雷针保护范围示意图：")) << sketch.accessibleName;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TwoRodResults,
    testing::Values(
        ResultRow{"Joint",
                  {"60", "40", "40", "64.42", "15"},
                  {"16.88", "16.88", "22.09", "46.50", "6.82"},
                  "联合"},
        ResultRow{"JointWithBlanksAndUnequalHeights",
                  {" 45", "30 ", "20", "40", "5"},
                  {"21.81", "16.80", "15.85", "34.28", "13.66"},
                  "联合"},
        // As a Chinese input method types in full-width mode.
        ResultRow{"FullWidthDigits",
                  {"６０", "４０", "４０", "６４．４２", "１５"},
                  {"16.88", "16.88", "22.09", "46.50", "6.82"},
                  "联合"},
        ResultRow{"FarApart", {"60", "20", "20", "200", "5"}, {"20.74", "20.74", "—", "—", "—"},
                  "单支"},
        ResultRow{"LineCEOutsideTheRods",
                  {"60", "60", "5", "20", "0"},
                  {"60.00", "23.98", "—", "—", "—"},
                  "CE"},
        ResultRow{"RodAboveTheSphereRadius",
                  {"60", "70", "30", "50", "10"},
                  {"26.83", "18.80", "26.00", "49.44", "16.27"},
                  "hr"}),
    [](const auto &info) { return std::string(info.param.name); });

struct RejectedRow {
    const char *name;
    std::vector<const char *> inputs;
    const char *message;
};

class TwoRodRejected : public TwoRods, public testing::WithParamInterface<RejectedRow> {};

TEST_P(TwoRodRejected, InputsGetAnErrorBoxNamingTheirBoxAndLeaveTheResults) {
    const RejectedRow &row = GetParam();
    typeAll({"60", "40", "40", "64.42", "15"});
    click(page().CalculateButton);
    const std::vector<std::string> before = outputs();
    const std::string noteBefore = page().NoteLabel->Caption();
    const int picturesBefore = recording::PeerOf(page().Sketch->Peer()).pictureSets;

    typeAll(row.inputs);
    const std::vector<recording::Box> boxes = click(page().CalculateButton);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "避雷针计算");
    EXPECT_EQ(boxes[0].text, row.message);
    EXPECT_EQ(boxes[0].type, TMsgDlgType::mtError);
    EXPECT_EQ(outputs(), before);
    EXPECT_EQ(page().NoteLabel->Caption(), noteBefore);
    EXPECT_EQ(recording::PeerOf(page().Sketch->Peer()).pictureSets, picturesBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TwoRodRejected,
    testing::Values(
        RejectedRow{"NotANumber",
                    {"6O", "40", "40", "64.42", "15"},
                    "“滚球半径 hr”中的“6O”不是有效的数值，请输入数字，可带一个小数点！"},
        RejectedRow{"Empty", {"60", "", "40", "64.42", "15"}, "“针高 h1”不能为空！"},
        RejectedRow{"Zero", {"60", "40", "0", "64.42", "15"}, "“针高 h2”必须大于0！"},
        RejectedRow{"Negative", {"60", "40", "-5", "64.42", "15"}, "“针高 h2”必须大于0！"},
        RejectedRow{"SurfaceBelowTheGround",
                    {"60", "40", "40", "64.42", "-1"},
                    "“保护面高度 hx”不能小于0！"},
        RejectedRow{"BeyondTheRange",
                    {"60", "40", "40", "1000.01", "15"},
                    "“两针间距 D”超出范围：应不大于1000（米）！"},
        RejectedRow{"ALongPasteIsShortened",
                    {"60", "40", "40", "64.42",
                     "1234567890123456789012345678901234567890x1234567890"},
                    "“保护面高度 hx”中的“1234567890123456789012345678901234567890…”"
                    "不是有效的数值，请输入数字，可带一个小数点！"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(TwoRods, TheBookGoesToTheClipboardWithAQuietSign) {
    typeAll({"45", "10", "10", "9", "3.55"});
    EXPECT_TRUE(click(page().CopyBookButton).empty());
    EXPECT_EQ(recording::ClipboardText(),
              two_rod::CalculationBook(two_rod::Calculate({45, 10, 10, 9, 3.55})));
    EXPECT_EQ(page().CopyBookButton->Caption(), "计算书已复制");
    EXPECT_EQ(outputs()[4], "10.41");

    // A new result is not the one copied.
    click(page().CalculateButton);
    EXPECT_EQ(page().CopyBookButton->Caption(), "复制计算书");
}

TEST_F(TwoRods, ABookTheClipboardRefusesIsSaidSo) {
    recording::RefuseClipboard(true);
    typeAll({"45", "10", "10", "9", "3.55"});
    const std::vector<recording::Box> boxes = click(page().CopyBookButton);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "无法写入剪贴板，计算书未复制！");
    EXPECT_EQ(page().CopyBookButton->Caption(), "复制计算书");
    EXPECT_EQ(outputs()[4], "10.41");
}

TEST_F(TwoRods, AFaultyInputCopiesNoBook) {
    typeAll({"45", "10", "10", "9", "x"});
    ASSERT_EQ(click(page().CopyBookButton).size(), 1u);
    EXPECT_EQ(recording::ClipboardText(), "");
    EXPECT_EQ(page().CopyBookButton->Caption(), "复制计算书");
}

} // namespace
