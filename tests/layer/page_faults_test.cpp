#include <string>
#include <string_view>
#include <vector>

#include "recorded_window.h"
#include "ui/roof_page.h"
#include "ui/strike_count_page.h"
#include "ui/two_rod_page.h"

// Every page after the first shows a calculation's fault the one way: the error box names
// the box at fault, and the line for a box of one item a line, and quotes what was typed.
// One row for each box of each page, so that a fault that loses its box, its line or its
// text on the way shows.

namespace {

enum class PageOf { TwoRods, Strikes, Roof };

struct FaultRow {
    const char *name;
    PageOf page;
    // Every box of the page in the order of its calculation's Input, the faulty one among
    // them; the strikes page with its neighbours chosen where given lengths.
    std::vector<std::string> texts;
    std::string label;  // what the box's message must name it
    int line;           // the line it must name, or 0
    std::string quoted; // the text it must quote, or nothing
};

class PageFaults : public RecordedWindow, public testing::WithParamInterface<FaultRow> {
  protected:
    // Types the texts into the page's boxes and clicks its "计算": the boxes that came up.
    std::vector<recording::Box> calculate(const FaultRow &row) {
        std::vector<TControl *> boxes;
        TButton *button = nullptr;
        switch (row.page) {
        case PageOf::TwoRods: {
            TwoRodPage &page = form->Page<TwoRodPage>();
            showPage(page.Sheet);
            for (TEdit *edit : page.InputEdits())
                boxes.push_back(edit);
            button = page.CalculateButton;
            break;
        }
        case PageOf::Strikes: {
            StrikeCountPage &page = form->Page<StrikeCountPage>();
            showPage(page.Sheet);
            for (TEdit *edit : page.InputEdits())
                boxes.push_back(edit);
            boxes.push_back(page.PartsMemo);
            if (!row.texts[4].empty())
                recording::Choose(page.SurroundingsCombo->Peer(), 1);
            button = page.CalculateButton;
            break;
        }
        case PageOf::Roof: {
            RoofPage &page = form->Page<RoofPage>();
            showPage(page.Sheet);
            boxes = {page.SphereRadiusEdit,  page.LengthEdit,     page.WidthEdit,
                     page.SurfaceHeightEdit, page.ConductorsMemo, page.SurfacesMemo};
            button = page.CalculateButton;
            break;
        }
        }
        EXPECT_EQ(boxes.size(), row.texts.size()) << "one text a box";
        for (std::size_t i = 0; i < boxes.size() && i < row.texts.size(); ++i)
            recording::Type(boxes[i]->Peer(), row.texts[i]);
        return click(button);
    }
};

TEST_P(PageFaults, TheErrorBoxNamesTheBoxTheLineAndTheText) {
    const FaultRow &row = GetParam();
    const std::vector<recording::Box> boxes = calculate(row);
    ASSERT_EQ(boxes.size(), 1u);
    const std::string &text = boxes[0].text;
    EXPECT_EQ(boxes[0].type, TMsgDlgType::mtError);
    EXPECT_TRUE(text.starts_with("“" + row.label + "”")) << text;
    const std::string line = "第 " + std::to_string(row.line) + " 行";
    EXPECT_EQ(text.find("行“") != std::string::npos, row.line != 0) << text;
    if (row.line != 0) {
        EXPECT_NE(text.find(line), std::string::npos) << text;
    }
    if (!row.quoted.empty()) {
        EXPECT_NE(text.find("“" + row.quoted), std::string::npos) << text;
    }
}

using S = std::vector<std::string>;
const char *const kRod = "针 0 0 15";

INSTANTIATE_TEST_SUITE_P(
    EveryBox, PageFaults,
    testing::Values(
        FaultRow{"TwoRodsHr", PageOf::TwoRods, S{"6o", "20", "20", "30", "5"}, "滚球半径 hr", 0,
                 "6o"},
        FaultRow{"TwoRodsH1", PageOf::TwoRods, S{"60", "", "20", "30", "5"}, "针高 h1", 0, ""},
        FaultRow{"TwoRodsH2", PageOf::TwoRods, S{"60", "20", "2 0", "30", "5"}, "针高 h2", 0,
                 "2 0"},
        FaultRow{"TwoRodsD", PageOf::TwoRods, S{"60", "20", "20", "0", "5"}, "两针间距 D", 0, ""},
        FaultRow{"TwoRodsHx", PageOf::TwoRods, S{"60", "20", "20", "30", "hx"}, "保护面高度 hx", 0,
                 "hx"},
        FaultRow{"StrikesL", PageOf::Strikes, S{"4２m", "18", "54", "76", "", "", ""}, "建筑物长 L",
                 0, "4２m"},
        FaultRow{"StrikesW", PageOf::Strikes, S{"42", "", "54", "76", "", "", ""}, "建筑物宽 W", 0,
                 ""},
        FaultRow{"StrikesH", PageOf::Strikes, S{"42", "18", "1001", "76", "", "", ""}, "建筑物高 H",
                 0, ""},
        FaultRow{"StrikesTd", PageOf::Strikes, S{"42", "18", "54", "七十", "", "", ""},
                 "年平均雷暴日 Td", 0, "七十"},
        FaultRow{"StrikesLower", PageOf::Strikes, S{"42", "18", "54", "76", "-1", "0", ""},
                 "较低建筑物平行边长", 0, ""},
        FaultRow{"StrikesTaller", PageOf::Strikes, S{"42", "18", "54", "76", "10", "x", ""},
                 "较高建筑物平行边长", 0, "x"},
        FaultRow{"StrikesParts", PageOf::Strikes,
                 S{"", "", "", "76", "", "", "部分 20 0 0 10 10\n\n部分 h 0 0 5 5"}, "建筑物各部分",
                 3, "部分 h 0 0 5 5"},
        FaultRow{"RoofHr", PageOf::Roof, S{"", "30", "20", "10", kRod, ""}, "滚球半径 hr", 0, ""},
        FaultRow{"RoofL", PageOf::Roof, S{"60", "3O", "20", "10", kRod, ""}, "屋面长 L", 0, "3O"},
        FaultRow{"RoofW", PageOf::Roof, S{"60", "30", "0", "10", kRod, ""}, "屋面宽 W", 0, ""},
        FaultRow{"RoofHx", PageOf::Roof, S{"60", "30", "20", "60", kRod, ""}, "保护面高度 hx", 0,
                 ""},
        FaultRow{"RoofConductors", PageOf::Roof,
                 S{"60", "30", "20", "10", "针 0 0 15\n杆 1 2 3", ""}, "接闪器", 2, "杆 1 2 3"},
        FaultRow{"RoofNoConductor", PageOf::Roof, S{"60", "30", "20", "10", "\n\n", ""}, "接闪器",
                 0, ""},
        FaultRow{"RoofSurfaces", PageOf::Roof,
                 S{"60", "30", "20", "10", kRod, "面 5 0 0 1 1\n\n\n面 5 x 1 2 2"}, "其他保护面", 4,
                 "面 5 x 1 2 2"}),
    [](const testing::TestParamInfo<FaultRow> &info) { return std::string(info.param.name); });

} // namespace
