#include <algorithm>
#include <string>
#include <variant>
#include <vector>

#include "recorded_window.h"
#include "ui/roof_page.h"
#include "ui/strike_count_page.h"

// The roof page's commands, on every build: the boxes and the lines of "接闪器" and "其他保护面"
// typed, the results (the verdict a read-only box of its own) and the plan, the error box
// naming its box and line, a click on the plan adding a rod, the book on the clipboard, and a
// press costing the same however many came before.

namespace {

class Roof : public RecordedWindow {
  protected:
    RoofPage &page() { return form->Page<RoofPage>(); }
    void SetUp() override {
        RecordedWindow::SetUp();
        showPage(page().Sheet);
    }

    // hr, L, W, hx, then "接闪器" and, where given, "其他保护面".
    void enter(const std::vector<std::string> &texts) {
        const std::array<TEdit *, 4> boxes{page().SphereRadiusEdit, page().LengthEdit,
                                           page().WidthEdit, page().SurfaceHeightEdit};
        for (std::size_t i = 0; i < boxes.size(); ++i)
            type(boxes[i], texts[i]);
        recording::Type(page().ConductorsMemo->Peer(), texts[4]);
        if (texts.size() > 5)
            recording::Type(page().SurfacesMemo->Peer(), texts[5]);
    }

    std::vector<std::string> outputs() {
        return {page().ShareEdit->Text(), page().UnprotectedEdit->Text(),
                page().VerdictEdit->Text()};
    }

    // Whether the layout had the label of this name and caption name the control for screen
    // readers.
    bool names(const char *labelName, const std::string &caption, TWinControl *control) {
        auto *label = dynamic_cast<TLabel *>(form->FindComponent(labelName));
        if (!label || label->Caption() != caption)
            return false;
        const recording::Peer &from = recording::PeerOf(label->Peer()),
                              &to = recording::PeerOf(control->Peer());
        const std::string call = from.kind + "#" + std::to_string(from.number) +
                                 " SetFocusControl " + to.kind + "#" + std::to_string(to.number);
        return std::find(recording::Calls().begin(), recording::Calls().end(), call) !=
               recording::Calls().end();
    }

    const display::List &plan() { return recording::PeerOf(page().Plan->Peer()).picture; }

    // The raster of the plan, and how many of its cells have each shade.
    std::vector<std::size_t> shades() {
        for (const display::Command &command : plan())
            if (const auto *cells = std::get_if<display::Cells>(&command)) {
                std::vector<std::size_t> count(cells->palette.size());
                for (const std::uint8_t cell : cells->cells)
                    ++count[cell];
                return count;
            }
        return {};
    }
};

TEST_F(Roof, StartsWithFourRodsAtTheCornersAndNothingComputed) {
    EXPECT_EQ(page().ConductorsMemo->Lines(),
              (std::vector<std::string>{"针 0 0 15", "针 30 0 15", "针 30 20 15", "针 0 20 15"}));
    EXPECT_EQ(page().SphereRadiusEdit->Text(), "60");
    EXPECT_EQ(page().SurfaceHeightEdit->Text(), "10");
    EXPECT_TRUE(page().SurfacesMemo->Lines().empty());
    EXPECT_FALSE(page().SurfacesMemo->ReadOnly());
    EXPECT_EQ(outputs(), (std::vector<std::string>{"—", "—", "—"}));
    EXPECT_TRUE(plan().empty());
    EXPECT_EQ(page().Sheet.Caption(), "屋面保护范围");
}

TEST_F(Roof, TheStartingRoofIsProtectedAndRaisingTheSurfaceShowsRed) {
    EXPECT_TRUE(click(page().CalculateButton).empty());
    EXPECT_EQ(outputs(), (std::vector<std::string>{"100.0%", "0.00", "屋面全部受保护。"}));
    EXPECT_EQ(recording::PeerOf(page().VerdictEdit->Peer()).font.Color, clGreen);
    // On the roof no red cell, around it the zone.
    std::vector<std::size_t> counts = shades();
    ASSERT_EQ(counts.size(), 4u);
    EXPECT_GT(counts[1], 0u);
    EXPECT_EQ(counts[2], 0u);
    EXPECT_GT(counts[3], 0u);

    type(page().SurfaceHeightEdit, "13");
    EXPECT_TRUE(click(page().CalculateButton).empty());
    const std::vector<std::string> shown = outputs();
    EXPECT_EQ(shown[2], "屋面有未受保护的部位（图中红色）。");
    // The plan's red, darkened to read as text.
    EXPECT_EQ(recording::PeerOf(page().VerdictEdit->Peer()).font.Color, TColor(0x0000C0));
    EXPECT_NE(shown[0], "100.0%");
    EXPECT_NE(shown[1], "0.00");
    counts = shades();
    EXPECT_GT(counts[2], 0u);
    EXPECT_NE(recording::PeerOf(page().Plan->Peer()).accessibleName.find("屋面有未受保护的部位"), std::string::npos);
}

TEST_F(Roof, AFaultNamesItsBoxOrLineAndLeavesTheResults) {
    click(page().CalculateButton);
    const std::vector<std::string> before = outputs();
    const std::size_t pictures = recording::PeerOf(page().Plan->Peer()).pictureSets;
    const std::vector<std::string> good{"60", "30", "20", "10", "针 0 0 15"};
    struct Case {
        std::size_t box;
        std::string text, message;
    };
    for (const Case &c : std::initializer_list<Case>{
             {1, "", "“屋面长 L”不能为空！"},
             {3, "60", "“保护面高度 hx”必须小于“滚球半径 hr”！"},
             {4, "针 0 0 15\n\n针 1 2 x", "“接闪器”第 3 行“针 1 2 x”中的 h 不是有效的数值，请输入数字，小数点用“.”！"},
             {4, "针 0 0 15\n避雷带 0 0 5 0 5", "“接闪器”第 2 行“避雷带 0 0 5 0 5”既不是针也不是线：针写作“针 x y h”，线写作“线 x1 y1 x2 y2 h”！"},
             {4, "", "“接闪器”中没有接闪器：请至少输入一支针（针 x y h）或一条线（线 x1 y1 x2 y2 h）！"},
         }) {
        std::vector<std::string> texts = good;
        texts[c.box] = c.text;
        enter(texts);
        for (TButton *button : {page().CalculateButton, page().CopyBookButton}) {
            const std::vector<recording::Box> boxes = click(button);
            ASSERT_EQ(boxes.size(), 1u) << c.message;
            EXPECT_EQ(boxes[0].text, c.message);
            EXPECT_EQ(boxes[0].type, TMsgDlgType::mtError);
        }
        EXPECT_EQ(outputs(), before);
        EXPECT_EQ(recording::PeerOf(page().Plan->Peer()).pictureSets, pictures);
    }
}

// The new box and the verdict's: each named by its label, as a screen reader finds it; the
// verdict a value the user can select and copy but not type over.
TEST_F(Roof, TheSurfacesBoxAndTheVerdictBoxAreNamedByTheirLabels) {
    EXPECT_TRUE(names("RoofConductorsLabel", "接闪器", page().ConductorsMemo));
    EXPECT_TRUE(names("RoofSurfacesLabel", "其他保护面", page().SurfacesMemo));
    EXPECT_TRUE(names("RoofVerdictLabel", "结论", page().VerdictEdit));
    EXPECT_TRUE(page().VerdictEdit->ReadOnly());
    click(page().CalculateButton);
    recording::Type(page().VerdictEdit->Peer(), "屋面全部受保护吗？");
    EXPECT_EQ(page().VerdictEdit->Text(), "屋面全部受保护。");
}

// What "其他保护面" holds is the sixth text the calculation reads: the page shows what
// roof::ParseInputs makes of it, its result or its fault, whichever the parser gives.
TEST_F(Roof, TheSurfacesBoxGoesToTheCalculation) {
    const std::vector<std::string> good{"60", "30", "20", "10", "针 0 0 15\n针 30 20 15"};
    for (const std::string surfaces : {"", "面 14 5 5 8 8", "面 14 5 5 8 8\n\n面 12 20 2 26 2 26 9",
                                       "避雷带 1 2 3"}) {
        std::vector<std::string> texts = good;
        texts.push_back(surfaces);
        enter(texts);
        const std::vector<recording::Box> boxes = click(page().CalculateButton);
        const auto parsed = roof::ParseInputs({"60", "30", "20", "10", good[4], surfaces});
        if (const auto *fault = std::get_if<roof::InputError>(&parsed)) {
            EXPECT_EQ(fault->box, calc::BoxOf(roof::Input::Surfaces)) << surfaces;
            ASSERT_EQ(boxes.size(), 1u) << surfaces;
            EXPECT_NE(boxes[0].text.find("其他保护面"), std::string::npos) << boxes[0].text;
            continue;
        }
        EXPECT_TRUE(boxes.empty()) << surfaces << ": " << (boxes.empty() ? "" : boxes[0].text);
        const auto computed = roof::Calculate(std::get<roof::Inputs>(parsed));
        const roof::ResultTexts expected = roof::TextsOf(std::get<roof::Result>(computed));
        EXPECT_EQ(outputs(), (std::vector<std::string>{expected.share, expected.unprotectedArea,
                                                       expected.verdict}))
            << surfaces;
        EXPECT_EQ(page().SurfacesMemo->Text(), surfaces);
    }
}

TEST_F(Roof, AWireTooHighToProtectIsNoError) {
    enter({"60", "30", "20", "10", "线 0 10 30 10 120"});
    EXPECT_TRUE(click(page().CalculateButton).empty());
    EXPECT_EQ(outputs(), (std::vector<std::string>{"0.0%", "600.00",
                                                   "屋面有未受保护的部位（图中红色）。"}));
}

TEST_F(Roof, AClickOnThePlanAddsARodThereAndComputesAgain) {
    // Before any result there is no plan to point at: the click draws it.
    recording::MouseDown(page().Plan->Peer(), mbLeft, 100, 100);
    EXPECT_EQ(page().ConductorsMemo->Lines().size(), 4u);
    EXPECT_EQ(outputs()[0], "100.0%");

    // The plan's middle pixel is near the roof's middle: it takes the roof's corner and the
    // opposite corner to where the rods are drawn, on the plan of the surface at 13 m (a new
    // height may fit the plan anew).
    type(page().SurfaceHeightEdit, "13");
    click(page().CalculateButton);
    const auto rodAt = [&](std::size_t index) {
        std::vector<TPointF> rods;
        for (const display::Command &command : plan())
            if (const auto *box = std::get_if<display::Box>(&command);
                box && box->kind == display::Box::Ellipse)
                rods.push_back({(box->x1 + box->x2 - 1) / 2.0, (box->y1 + box->y2 - 1) / 2.0});
        return rods.at(index);
    };
    const TPointF first = rodAt(0), third = rodAt(2);
    const int x = static_cast<int>((first.X + third.X) / 2), y = static_cast<int>((first.Y + third.Y) / 2);
    recording::MouseDown(page().Plan->Peer(), mbLeft, x, y);
    const std::vector<std::string> lines = page().ConductorsMemo->Lines();
    ASSERT_EQ(lines.size(), 5u);
    // "针 x y 15" with x and y within a pixel of the roof's middle (15, 10).
    double rx = 0, ry = 0, h = 0;
    ASSERT_EQ(std::sscanf(lines[4].c_str(), "针 %lf %lf %lf", &rx, &ry, &h), 3) << lines[4];
    EXPECT_NEAR(rx, 15, 0.2);
    EXPECT_NEAR(ry, 10, 0.2);
    EXPECT_EQ(h, 15);
    EXPECT_EQ(lines[4], roof::RodLine(rx, ry, 15));
    // The new rod is drawn, and the plan answers for it at once.
    EXPECT_NEAR(rodAt(4).X, x, 1);
    EXPECT_NEAR(rodAt(4).Y, y, 1);

    // Another button, or a click while a box is wrong, adds nothing.
    recording::MouseDown(page().Plan->Peer(), mbRight, x, y);
    EXPECT_EQ(page().ConductorsMemo->Lines().size(), 5u);
    type(page().LengthEdit, "abc");
    EXPECT_EQ(recording::Boxes().size(), 0u);
    recording::MouseDown(page().Plan->Peer(), mbLeft, x, y);
    EXPECT_EQ(page().ConductorsMemo->Lines().size(), 5u);
    ASSERT_EQ(recording::Boxes().size(), 1u);
    EXPECT_NE(recording::Boxes()[0].text.find("屋面长 L"), std::string::npos);
}

TEST_F(Roof, TheBookOfTheRoofShownGoesToTheClipboard) {
    enter({"60", "80", "10", "5", "针 0 0 30\n针 80 0 30\n针 80 10 30\n针 0 10 30"});
    EXPECT_TRUE(click(page().CopyBookButton).empty());
    const std::string &book = recording::ClipboardText();
    auto inputs = roof::ParseInputs({"60", "80", "10", "5", page().ConductorsMemo->Text()});
    auto expected = roof::Calculate(std::get<roof::Inputs>(inputs));
    EXPECT_EQ(book, roof::CalculationBook(std::get<roof::Result>(expected)));
    EXPECT_NE(book.find("注意：此处 D.0.4 的 h0 大于滚球法的精确值"), std::string::npos);
    EXPECT_EQ(page().CopyBookButton->Caption(), "计算书已复制");
    click(page().CalculateButton);
    EXPECT_EQ(page().CopyBookButton->Caption(), "复制计算书");
}

TEST_F(Roof, TheRadiusFoundOnTheStrikesPageComesHereToo) {
    StrikeCountPage &strikes = form->Page<StrikeCountPage>();
    showPage(strikes.Sheet);
    for (auto [box, text] : {std::pair{strikes.LengthEdit, "42"}, {strikes.WidthEdit, "18"},
                             {strikes.HeightEdit, "54"}, {strikes.ThunderDaysEdit, "76"}})
        type(box, text);
    click(strikes.CalculateButton);
    click(strikes.UseRadiusButton);
    EXPECT_EQ(page().SphereRadiusEdit->Text(), "45");
}

// However many presses came before, one leaves as many drawing commands and calls behind,
// and makes no peer.
TEST_F(Roof, EveryPressCostsTheSame) {
    std::vector<std::size_t> commands, calls;
    for (int press = 0; press < 4; ++press) {
        const std::size_t before = recording::Calls().size();
        click(page().CalculateButton);
        commands.push_back(plan().size());
        calls.push_back(recording::Calls().size() - before);
        for (std::size_t i = before; i < recording::Calls().size(); ++i)
            EXPECT_EQ(recording::Calls()[i].find(" Make"), std::string::npos)
                << recording::Calls()[i];
    }
    EXPECT_EQ(std::count(commands.begin(), commands.end(), commands[0]), 4);
    // The first press also changes what stays: the picture, the verdict's colour.
    EXPECT_EQ(calls[1], calls[2]);
    EXPECT_EQ(calls[2], calls[3]);
}

} // namespace
