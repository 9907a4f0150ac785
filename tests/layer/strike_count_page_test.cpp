/*
 * Drives the strike-count page through a recording window and reads back what the user would see.
 * Typed texts and list choices go in through enter() or parts(), a click on a button returns the
 * message boxes it raised, and outputs() and planTexts() read the result boxes and the drawn plan.
 * Steps within a test build on one another, since the page keeps its texts, choices and results
 * between clicks. Expected numbers are written out in the rows, except for the clipboard book,
 * which is compared with the calculation module's own.
 */
#include <algorithm>
#include <string>
#include <variant>
#include <vector>

#include "recorded_window.h"
#include "ui/strike_count_page.h"
#include "ui/two_rod_page.h"

// The expected-strikes page's commands, on every build: the texts typed and the lists'
// choices, the result boxes, the error box naming its box, the book on the clipboard, the
// radius found given to the other pages; the neighbours' list and lengths, the parts' box
// and their plan.

namespace {

class Strikes : public RecordedWindow {
  protected:
    // Looked up through form at each call, so it may be used only once the base class has done its
    // SetUp.
    StrikeCountPage &page() { return form->Page<StrikeCountPage>(); }
    void SetUp() override {
        RecordedWindow::SetUp();
        showPage(page().Sheet);
    }

    // L, W, H, Td; then k's and the use's places in their lists, as the user picks them.
    void enter(const std::vector<const char *> &texts, int k = 0, int use = 1) {
        // Types into as many boxes as there are texts, so four leave the two neighbour lengths as
        // they were and six fill those too. There may be no more texts than InputEdits() has
        // boxes.
        for (std::size_t i = 0; i < texts.size(); ++i)
            type(page().InputEdits()[i], texts[i]);
        // Both lists are chosen again on every call: leaving out k and use puts them back to
        // places 0 and 1, whatever an earlier call picked.
        recording::Choose(page().CorrectionCombo->Peer(), k);
        recording::Choose(page().UseCombo->Peer(), use);
    }

    void parts(const char *lines) { recording::Type(page().PartsMemo->Peer(), lines); }

    // Every text the plan shows.
    std::vector<std::string> planTexts() {
        // Reads the commands recorded for the plan and keeps the texts in drawing order. An empty
        // answer means that no text was drawn, not that no line was.
        std::vector<std::string> texts;
        for (const display::Command &command : recording::PeerOf(page().Plan->Peer()).picture)
            if (const auto *text = std::get_if<display::Text>(&command))
                texts.push_back(text->text);
        return texts;
    }

    // In the order Ng, Ae, N, class, hr, which the rows' expected outputs follow; index 4 is
    // therefore the radius.
    std::vector<std::string> outputs() {
        return {page().GroundDensityEdit->Text(), page().AreaEdit->Text(),
                page().StrikesEdit->Text(), page().ClassEdit->Text(), page().RadiusEdit->Text()};
    }
};

TEST_F(Strikes, StartsWithNothingComputedAndTheUsualChoices) {
    EXPECT_EQ(outputs(), (std::vector<std::string>(5, "—")));
    EXPECT_EQ(page().CorrectionCombo->Text(), "1（一般情况）");
    EXPECT_EQ(page().UseCombo->Text(), "住宅、办公楼等一般性建筑物");
    EXPECT_EQ(page().CorrectionCombo->Items().size(), 4u);
    // Without a result there is no radius to hand on, so the button starts disabled.
    EXPECT_FALSE(page().UseRadiusButton->Enabled());
    EXPECT_NE(page().NoteLabel->Caption().find("按年预计雷击次数判定"), std::string::npos);
}

// One building and what the page must show for it. The name becomes part of the test's name, so it
// has to be unique and made of letters, digits and underscores.
struct StrikeRow {
    const char *name;
    std::vector<const char *> inputs; // L, W, H, Td
    int k, use;                       // places in the lists
    std::vector<std::string> outputs; // Ng, Ae, N, the class, hr
};

// Strikes is already a fixture, so the parameter comes in through WithParamInterface;
// TestWithParam would bring a second testing::Test base.
class StrikeResults : public Strikes, public testing::WithParamInterface<StrikeRow> {};

// Worked by hand; the first is an examination paper's.
TEST_P(StrikeResults, AreShownAndTheRadiusIsOfferedOnlyWhereThereIsOne) {
    const StrikeRow &row = GetParam();
    enter(row.inputs, row.k, row.use);
    EXPECT_TRUE(click(page().CalculateButton).empty());
    EXPECT_EQ(outputs(), row.outputs);
    // A dash in the radius box must go with a disabled button, and a number with an enabled one.
    EXPECT_EQ(page().UseRadiusButton->Enabled(), row.outputs[4] != "—");
}

// ExaminationPaper: 7.60 × 0.036179 × 1 = 0.2750. ByALake takes place 1 of the first list, a
// factor of 1.5: 4.00 × 0.008784 × 1.5 = 0.0527; its length is typed in full-width digits.
// TallOnAHilltop has the area 60 × 30 + 2 × 120 × (60 + 30) + π × 120² = 68639 m², and place 3
// doubles N to 0.4805. The two small buildings share N = 0.0351 and differ in use alone, which
// decides between no class and the third.
INSTANTIATE_TEST_SUITE_P(
    Cases, StrikeResults,
    testing::Values(
        StrikeRow{"ExaminationPaper", {"42", "18", "54", "76"}, 0, 1,
                  {"7.60", "0.036179", "0.2750", "第二类", "45"}},
        StrikeRow{"SmallOrdinaryBuilding", {"20", "10", "10", "40"}, 0, 1,
                  {"4.00", "0.008784", "0.0351", "按 N 不属第二、三类", "—"}},
        StrikeRow{"SmallImportantBuilding", {"20", "10", "10", "40"}, 0, 0,
                  {"4.00", "0.008784", "0.0351", "第三类", "60"}},
        StrikeRow{"ByALake", {"２０", "10", "10", "40"}, 1, 1,
                  {"4.00", "0.008784", "0.0527", "第三类", "60"}},
        StrikeRow{"TallOnAHilltop", {"60", "30", "120", "35"}, 3, 1,
                  {"3.50", "0.068639", "0.4805", "第二类", "45"}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(Strikes, AFaultNamesItsBoxAndLeavesTheResults) {
    enter({"42", "18", "54", "76"});
    click(page().CalculateButton);
    // A valid calculation comes first, so there are real results for a fault to leave alone.
    const std::vector<std::string> before = outputs();
    for (const auto &[texts, message] :
         std::initializer_list<std::pair<std::vector<const char *>, std::string>>{
             {{"42", "", "54", "76"}, "“建筑物宽 W”不能为空！"},
             {{"42", "18", "5４m", "76"},
              "“建筑物高 H”中的“5４m”不是有效的数值，请输入数字，可带一个小数点！"},
             {{"0", "18", "54", "76"}, "“建筑物长 L”必须大于0！"},
             {{"42", "18", "54", "366"}, "“年平均雷暴日 Td”超出范围：应不大于365（天）！"}}) {
        // Each row has a single faulty box, so the message can name just that one. The bad text is
        // quoted as typed, with its full-width digit.
        enter(texts);
        const std::vector<recording::Box> boxes = click(page().CalculateButton);
        ASSERT_EQ(boxes.size(), 1u) << message;
        EXPECT_EQ(boxes[0].text, message);
        EXPECT_EQ(boxes[0].type, TMsgDlgType::mtError);
        EXPECT_EQ(outputs(), before);
        // The earlier radius of 45 is still shown, so it may still be handed on.
        EXPECT_TRUE(page().UseRadiusButton->Enabled());
    }
}

TEST_F(Strikes, TheBookOfTheChoicesMadeGoesToTheClipboard) {
    enter({"42", "18", "54", "76"}, 1, 0);
    // Calculate has not been pressed: the copy button works from the inputs by itself.
    EXPECT_TRUE(click(page().CopyBookButton).empty());
    // Places 1 and 0 in the lists must arrive as DampGround and ImportantOrCrowded; a list put in
    // another order would change the book and fail here.
    const strike_count::Result expected = strike_count::Calculate(
        {42, 18, 54, 76}, {strike_count::Correction::DampGround, strike_count::Use::ImportantOrCrowded});
    EXPECT_EQ(recording::ClipboardText(), strike_count::CalculationBook(expected));
    EXPECT_EQ(page().CopyBookButton->Caption(), "计算书已复制");
    // The inputs are unchanged, yet a new calculation takes back the sign that the book was
    // copied.
    click(page().CalculateButton);
    EXPECT_EQ(page().CopyBookButton->Caption(), "复制计算书");
}

TEST_F(Strikes, TheNeighboursLengthsTakeInputOnlyWhereSomeNeighboursAreChosen) {
    EXPECT_EQ(page().SurroundingsCombo->Text(), "不计周边建筑物");
    EXPECT_FALSE(page().LowerLengthEdit->Enabled());
    struct Row {
        int choice;
        const char *lower, *taller;
        bool lengths;
        const char *Ae;
    };
    // Choice 3 leaves just the plan, 42 × 18 = 756 m² or 0.000756 km². Choice 0 comes last to show
    // that the full area returns. With choice 2 the lower length is given "abc" and still no error
    // box appears, because the lengths do not count there.
    for (const Row &row : {Row{1, "42", "18", true, "0.032716"},
                           Row{2, "abc", "", false, "0.012276"},
                           Row{3, "", "", false, "0.000756"}, Row{0, "", "", false, "0.036179"}}) {
        recording::Choose(page().SurroundingsCombo->Peer(), row.choice);
        EXPECT_EQ(page().LowerLengthEdit->Enabled(), row.lengths) << row.choice;
        EXPECT_EQ(page().TallerLengthEdit->Enabled(), row.lengths) << row.choice;
        enter({"42", "18", "54", "76", row.lower, row.taller});
        EXPECT_TRUE(click(page().CalculateButton).empty()) << row.choice;
        EXPECT_EQ(page().AreaEdit->Text(), row.Ae);
    }
    // 100 + 30 = 130 metres is more than the perimeter of 2 × (42 + 18) = 120.
    recording::Choose(page().SurroundingsCombo->Peer(), 1);
    enter({"42", "18", "54", "76", "100", "30"});
    const std::vector<recording::Box> boxes = click(page().CalculateButton);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "“较低建筑物平行边长”与“较高建筑物平行边长”之和不能大于建筑物的周长 "
                             "2(L + W) = 120 米！");
}

TEST_F(Strikes, PartsStandForTheBoxAndTheirPlanIsDrawn) {
    EXPECT_TRUE(planTexts().empty());
    // This choice would cut the area down to the plan. It is made first so that the area below
    // shows it has no effect while there are parts, and it is still in force at the end of the
    // test.
    recording::Choose(page().SurroundingsCombo->Peer(), 3);
    // L, W and H stay blank, which is no fault while the parts describe the building; Td is still
    // needed.
    enter({"", "", "", "76"});
    // A line gives the height, then two opposite corners. The tower is 20 by 20 metres and 120
    // high, so its area is 400 + 2 × 120 × 40 + π × 120² = 55239 m², or 0.055239 km².
    parts("部分 24 0 0 60 40\n部分 120 20 10 40 30");
    EXPECT_TRUE(click(page().CalculateButton).empty());
    // The tower's closed form: the podium lies within its reach.
    EXPECT_EQ(page().AreaEdit->Text(), "0.055239");
    EXPECT_FALSE(page().SurroundingsCombo->Enabled()) << "the neighbour rules are not applied";
    EXPECT_FALSE(page().LowerLengthEdit->Enabled());
    EXPECT_NE(page().NoteLabel->Caption().find("按建筑物各部分计算"), std::string::npos);
    const std::vector<std::string> texts = planTexts();
    for (const char *shown : {"24 m", "120 m", "等效面积边界"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), shown), texts.end()) << shown;
    EXPECT_EQ(recording::PeerOf(page().Plan->Peer()).accessibleName,
              "建筑物平面图：2 个部分，高 24、120 米，等效面积 Ae 0.055239 km²");

    // A faulty line names its line and leaves the results; emptied, the box gives the
    // building back to L, W and H and the neighbours' list back to the user.
    parts("部分 24 0 0 60 40\n\n部分 120 200 10 240 30");
    const std::vector<recording::Box> boxes = click(page().CalculateButton);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "“建筑物各部分”第 3 行“部分 120 200 10 240 30”与其他部分既不相接也不重叠："
                             "一栋建筑物的各部分应连成一片，不相连的建筑物请分别计算！");
    EXPECT_EQ(page().AreaEdit->Text(), "0.055239");
    parts("");
    enter({"42", "18", "54", "76"}, 0, 1);
    click(page().CalculateButton);
    // The neighbours' choice made at the start applies again: 42 × 18 = 756 m².
    EXPECT_EQ(page().AreaEdit->Text(), "0.000756");
    EXPECT_TRUE(page().SurroundingsCombo->Enabled());
    EXPECT_TRUE(planTexts().empty());
}

TEST_F(Strikes, TheRadiusFoundGoesIntoEveryPagesBox) {
    enter({"42", "18", "54", "76"});
    click(page().CalculateButton);
    EXPECT_TRUE(click(page().UseRadiusButton).empty());
    // Read from the first window's own box and from the two-rod page, neither of which this test
    // has typed into before.
    EXPECT_EQ(form->Edit3->Text(), "45");
    EXPECT_EQ(form->Page<TwoRodPage>().SphereRadiusEdit->Text(), "45");

    // With no class by N, there is no radius to give, and the button cannot be pressed.
    enter({"20", "10", "10", "40"});
    click(page().CalculateButton);
    EXPECT_FALSE(page().UseRadiusButton->Enabled());
    // A value other than the 45 passed on before, so that a press which still got through would
    // show.
    type(form->Edit3, "60");
    click(page().UseRadiusButton);
    EXPECT_EQ(form->Edit3->Text(), "60");
}

} // namespace
