#include "calc/roof.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace {

using rolling_sphere::Rod;
using rolling_sphere::Wire;

std::vector<roof::ConductorLine> parsed(std::string_view text) {
    auto read = roof::ParseConductors(text);
    if (const auto *error = std::get_if<roof::InputError>(&read))
        ADD_FAILURE() << error->message;
    return std::get<std::vector<roof::ConductorLine>>(std::move(read));
}

roof::InputError refused(std::string_view text) {
    auto read = roof::ParseConductors(text);
    if (!std::holds_alternative<roof::InputError>(read)) {
        ADD_FAILURE() << "took " << text;
        return {};
    }
    return std::get<roof::InputError>(std::move(read));
}

// ---- "接闪器", line by line

// Blank lines and blanks around a line are passed over, but the lines keep their numbers;
// tabs and commas, full-width ones too, separate numbers as a spreadsheet's cells paste.
TEST(RoofConductors, TheFormsOfOneLineMeanTheSame) {
    const auto lines = parsed("针 0 0 15\n\n  线，1，2，3.5，4，20　\r\n针\t1\t2．5\t16\n针,1 ,2,3");
    ASSERT_EQ(lines.size(), 4u);
    const std::vector<int> numbers{lines[0].line, lines[1].line, lines[2].line, lines[3].line};
    EXPECT_EQ(numbers, (std::vector<int>{1, 3, 4, 5}));
    const auto &wire = std::get<Wire>(lines[1].conductor);
    EXPECT_EQ((std::vector<double>{wire.x1, wire.y1, wire.x2, wire.y2, wire.h}),
              (std::vector<double>{1, 2, 3.5, 4, 20}));
    const auto &rod = std::get<Rod>(lines[2].conductor);
    EXPECT_EQ((std::vector<double>{rod.x, rod.y, rod.h}), (std::vector<double>{1, 2.5, 16}));
    const auto &last = std::get<Rod>(lines[3].conductor);
    EXPECT_EQ((std::vector<double>{last.x, last.y, last.h}), (std::vector<double>{1, 2, 3}));
}

struct BadLine {
    const char *name;
    std::string text;
    std::string message;
    std::string quoted; // the line the message quotes, or nothing
};

// The line a message names ("第 3 行"), or 0 where it names none: the line its fault must give.
int lineNamed(const std::string &message) {
    const std::size_t at = message.find("第 ");
    return at == std::string::npos || message.find(" 行", at) == std::string::npos
               ? 0
               : std::stoi(message.substr(at + std::string_view("第 ").size()));
}

class RoofBadLines : public testing::TestWithParam<BadLine> {};

TEST_P(RoofBadLines, NameTheLineAndQuoteIt) {
    const BadLine &row = GetParam();
    const roof::InputError error = refused(row.text);
    EXPECT_EQ(error.box, calc::BoxOf(roof::Input::Conductors));
    EXPECT_EQ(error.line, lineNamed(row.message));
    EXPECT_EQ(error.message, row.message);
    EXPECT_EQ(error.text, row.quoted);
    if (!row.quoted.empty()) {
        EXPECT_EQ(error.message.substr(error.textOffset, row.quoted.size()), row.quoted);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, RoofBadLines,
    testing::Values(
        BadLine{"NeitherRodNorWire", "针 0 0 15\n杆 1 2 3",
                "“接闪器”第 2 行“杆 1 2 3”既不是针也不是线：针写作“针 x y h”，线写作“线 x1 y1 x2 y2 h”！",
                "杆 1 2 3"},
        BadLine{"TooFewNumbers", "针 1 2", "“接闪器”第 1 行“针 1 2”：针应有 3 个数（x y h），这里有 2 个！",
                "针 1 2"},
        // A comma separates numbers, so a decimal comma makes one too many.
        BadLine{"DecimalComma", "\n针 1,5 2 3",
                "“接闪器”第 2 行“针 1,5 2 3”：针应有 3 个数（x y h），这里有 4 个！", "针 1,5 2 3"},
        BadLine{"WireShort", "线 0 0 10 0",
                "“接闪器”第 1 行“线 0 0 10 0”：线应有 5 个数（x1 y1 x2 y2 h），这里有 4 个！",
                "线 0 0 10 0"},
        BadLine{"NotANumber", "针 1 a 3",
                "“接闪器”第 1 行“针 1 a 3”中的 y 不是有效的数值，请输入数字，小数点用“.”！",
                "针 1 a 3"},
        BadLine{"Exponent", "针 1 2 3e1",
                "“接闪器”第 1 行“针 1 2 3e1”中的 h 不是有效的数值，请输入数字，小数点用“.”！",
                "针 1 2 3e1"},
        BadLine{"HeightZero", "线 0 0 5 0 0", "“接闪器”第 1 行“线 0 0 5 0 0”中的 h 必须大于0！",
                "线 0 0 5 0 0"},
        BadLine{"FarOff", "针 -10000.5 0 5",
                "“接闪器”第 1 行“针 -10000.5 0 5”中的 x 超出范围：应在 -10000 到 10000 之间（米）！",
                "针 -10000.5 0 5"},
        BadLine{"TooHigh", "针 0 0 10001",
                "“接闪器”第 1 行“针 0 0 10001”中的 h 超出范围：应不大于10000（米）！",
                "针 0 0 10001"},
        BadLine{"WireOfNoLength", "线 3 4 3 4 20",
                "“接闪器”第 1 行“线 3 4 3 4 20”：线的两端重合，线须有长度！", "线 3 4 3 4 20"},
        BadLine{"Nothing", " \n\t\n",
                "“接闪器”中没有接闪器：请至少输入一支针（针 x y h）或一条线（线 x1 y1 x2 y2 h）！", ""}),
    [](const testing::TestParamInfo<BadLine> &info) { return info.param.name; });

TEST(RoofConductors, AsManyAsTheComputationTakes) {
    std::string text;
    for (std::size_t i = 0; i < rolling_sphere::kMostConductors; ++i)
        text += "针 " + std::to_string(i) + " 0 10\n";
    EXPECT_EQ(parsed(text).size(), rolling_sphere::kMostConductors);
    EXPECT_EQ(refused(text + "针 0 1 10").message, "“接闪器”中的接闪器多于 500 个！");
}

TEST(RoofInputs, BoxesTopToBottomAndHxBelowHr) {
    const auto fault = [](std::array<std::string_view, roof::kInputCount> texts) {
        auto read = roof::ParseInputs(texts);
        return std::holds_alternative<roof::InputError>(read) ? std::get<roof::InputError>(read)
                                                              : calc::FaultOf("(taken)");
    };
    EXPECT_EQ(fault({"60", "", "20", "10", "杆"}).message, "“屋面长 L”不能为空！");
    EXPECT_EQ(fault({"60", "30", "20", "60", "杆"}).message,
              "“保护面高度 hx”必须小于“滚球半径 hr”！");
    EXPECT_EQ(fault({"60", "30", "20", "60", "杆"}).box, calc::BoxOf(roof::Input::SurfaceHeight));
    EXPECT_EQ(fault({"1001", "30", "20", "10", "针 0 0 5"}).message,
              "“滚球半径 hr”超出范围：应不大于1000（米）！");
    EXPECT_EQ(fault({"60", "30", "20", "10", "杆"}).box, calc::BoxOf(roof::Input::Conductors));
    // The user's decimal comma in the boxes of one number, not in "接闪器".
    TFormatSettings comma{","};
    auto read = roof::ParseInputs({"60", "30,5", "20", "10", "针 0 0 15.5"}, comma);
    ASSERT_TRUE(std::holds_alternative<roof::Inputs>(read));
    EXPECT_EQ(std::get<roof::Inputs>(read).L, 30.5);
}

// ---- The roof's answer

roof::Result calculated(double hr, double L, double W, double hx,
                        std::vector<rolling_sphere::Conductor> conductors) {
    roof::Inputs inputs{hr, L, W, hx, {}, {}};
    int line = 0;
    for (const auto &c : conductors)
        inputs.conductors.push_back({c, ++line});
    auto result = roof::Calculate(inputs);
    if (const auto *fault = std::get_if<rolling_sphere::Fault>(&result))
        ADD_FAILURE() << fault->message;
    return std::get<roof::Result>(std::move(result));
}

TEST(RoofResult, OneRodTallEnoughProtectsAll) {
    // At the ground a rod as high as hr protects a circle of hr: the roof's corners are
    // 7.1 m from it.
    const roof::Result r = calculated(60, 10, 10, 0, {Rod{5, 5, 60}});
    EXPECT_TRUE(r.AllProtected());
    const roof::ResultTexts texts = roof::TextsOf(r);
    EXPECT_EQ(texts.share, "100.0%");
    EXPECT_EQ(texts.unprotectedArea, "0.00");
    EXPECT_EQ(texts.verdict, "屋面全部受保护。");
}

TEST(RoofResult, ARodBelowTheSurfaceProtectsNothing) {
    const roof::Result r = calculated(60, 30, 20, 12, {Rod{15, 10, 10}});
    const roof::ResultTexts texts = roof::TextsOf(r, TFormatSettings{","});
    EXPECT_EQ(texts.share, "0,0%");
    EXPECT_EQ(texts.unprotectedArea, "600,00");
    EXPECT_EQ(texts.verdict, "屋面有未受保护的部位（图中红色）。");
}

// Two rods at the ends of a long, narrow roof: the narrowest part of their joint zone is
// 2bx wide, midway (D.0.2). A roof a hair narrower is protected; a hair wider is not, and
// only along its long edges about the middle, where its share stays above 99 % but never
// reads 100 %.
TEST(RoofResult, TwoRodsAtTheEndsOfALongRoofGiveTheGapOfTheClause) {
    const double hr = 60, h = 20, D = 40, hx = 5;
    const std::vector<rolling_sphere::NamedValue> named =
        rolling_sphere::NamedValues({hr, {Rod{0, 0, h}, Rod{D, 0, h}}}, hx);
    const auto bx = std::find_if(named.begin(), named.end(), [](const auto &v) {
        return v.quantity == rolling_sphere::Quantity::bx && v.clause == "D.0.2";
    });
    ASSERT_NE(bx, named.end());
    ASSERT_TRUE(bx->closedForm && bx->exact);
    EXPECT_NEAR(*bx->closedForm, *bx->exact, 0.01);

    for (const double half : {*bx->exact - 0.02, *bx->exact + 0.02}) {
        const roof::Result r = calculated(hr, D, 2 * half, hx, {Rod{0, half, h}, Rod{D, half, h}});
        EXPECT_EQ(r.AllProtected(), half < *bx->exact) << half;
        if (r.AllProtected())
            continue;
        // Where the roof is unprotected: its long edges, about the middle only.
        const roof::SurfaceResult &s = r.surfaces.front();
        for (int row = 0; row < s.grid.rows; ++row)
            for (int column = 0; column < s.grid.columns; ++column)
                if (s.Cell(column, row) == roof::CellState::Unprotected) {
                    EXPECT_NEAR((column + 0.5) * s.CellWidth(), D / 2, D / 4);
                    EXPECT_GT(std::abs((row + 0.5) * s.CellHeight() - half), half - 0.1);
                }
        EXPECT_GT(r.unprotectedArea, 0);
        EXPECT_GE(r.ProtectedPermille(), 990u);
        EXPECT_LT(r.ProtectedPermille(), 1000u);
        EXPECT_EQ(roof::TextsOf(r).verdict, "屋面有未受保护的部位（图中红色）。");
    }
}

// The protected share is the protected area itself: against values worked out apart from
// this program (to better than 0.01 point, with a point protected at a margin of 0; ours
// asks 1 mm, which on the first roof, where spheres sweep nearly flat over it, is 0.05
// point of roof).
struct ShareRow {
    const char *name;
    double hr, L, W, hx;
    std::vector<rolling_sphere::Conductor> conductors;
    double percent;
};

TEST(RoofResult, TheShareIsTheProtectedArea) {
    const auto corners = [](double L, double W, double h) {
        return std::vector<rolling_sphere::Conductor>{Rod{0, 0, h}, Rod{L, 0, h}, Rod{0, W, h},
                                                      Rod{L, W, h}};
    };
    const std::vector<ShareRow> rows{
        {"the README's roof", 60, 30, 20, 13, corners(30, 20, 15), 50.3},
        {"four low rods under a small sphere", 30, 30, 20, 10, corners(30, 20, 13), 21.4},
        {"rods at both ends", 45, 40, 12, 10, {Rod{0, 6, 14}, Rod{40, 6, 14}}, 16.3},
        {"a ridge wire", 45, 36, 14, 10, {Wire{0, 7, 36, 7, 13}}, 47.9},
        {"a long roof's corners", 60, 80, 10, 14, corners(80, 10, 30), 65.1},
    };
    for (const ShareRow &row : rows) {
        const roof::Result r = calculated(row.hr, row.L, row.W, row.hx, row.conductors);
        EXPECT_NEAR(100 * r.protectedArea / r.area, row.percent, 0.1) << row.name;
        EXPECT_NEAR(r.unprotectedArea, r.area * (1 - row.percent / 100), 0.001 * r.area)
            << row.name;
        EXPECT_FALSE(r.AllProtected()) << row.name;
    }
}

// Other surfaces: a cooling tower's top on the roof, and a lower wing beside it as a
// polygon, each counted with its own area.
TEST(RoofResult, OtherSurfacesAreAnsweredEachForItself) {
    const auto corners = std::vector<rolling_sphere::Conductor>{
        Rod{0, 0, 15}, Rod{30, 0, 15}, Rod{0, 20, 15}, Rod{30, 20, 15}};
    const auto withSurfaces = [](roof::Inputs inputs, std::vector<roof::SurfaceLine> surfaces) {
        inputs.surfaces = std::move(surfaces);
        auto result = roof::Calculate(inputs);
        return std::get<roof::Result>(std::move(result));
    };
    roof::Inputs inputs{60, 30, 20, 10, {}, {}};
    int line = 0;
    for (const auto &c : corners)
        inputs.conductors.push_back({c, ++line});
    const roof::SurfaceLine tower{14, {{12, 8}, {18, 8}, {18, 12}, {12, 12}}, 1};
    const roof::SurfaceLine wing{4, {{30, 0}, {40, 0}, {40, 10}, {35, 15}, {30, 10}}, 2};

    // Under the corner rods alone the tower's top, 4 m above the roof, is open to spheres.
    const roof::Result open = withSurfaces(inputs, {tower, wing});
    ASSERT_EQ(open.surfaces.size(), 3u);
    EXPECT_FALSE(open.surfaces[1].allProtected);
    EXPECT_DOUBLE_EQ(open.surfaces[1].area, 24);
    EXPECT_DOUBLE_EQ(open.surfaces[2].area, 125);
    EXPECT_DOUBLE_EQ(open.area, 600 + 24 + 125);
    EXPECT_NEAR(open.protectedArea, open.surfaces[0].protectedArea +
                                        open.surfaces[1].protectedArea +
                                        open.surfaces[2].protectedArea, 1e-9);
    // The wing's cells outside its outline hold nothing.
    const roof::SurfaceResult &w = open.surfaces[2];
    EXPECT_EQ(w.Cell(w.grid.columns - 1, w.grid.rows - 1), roof::CellState::Outside);
    EXPECT_NE(w.Cell(0, 0), roof::CellState::Outside);

    // A rod of 20 m on the tower's middle: at 14 m it reaches 6.2 m, past the tower's
    // corners (3.6 m off).
    inputs.conductors.push_back({Rod{15, 10, 20}, ++line});
    const roof::Result covered = withSurfaces(inputs, {tower});
    EXPECT_TRUE(covered.surfaces[1].allProtected);
    EXPECT_DOUBLE_EQ(covered.surfaces[1].protectedArea, 24);
    const std::string book = roof::CalculationBook(covered);
    EXPECT_NE(book.find("面1：高度 14.00 m"), std::string::npos) << book;
}

TEST(RoofResult, TheShareIsRoundedDownAndNever100WhileAPointIsUnprotected) {
    roof::Result r;
    r.area = 1000;
    r.protectedArea = 999.5;
    EXPECT_EQ(roof::TextsOf(r).share, "99.9%");
    r.protectedArea = 999.9999;
    EXPECT_EQ(roof::TextsOf(r).share, "99.9%");
    EXPECT_EQ(roof::TextsOf(r).verdict, "屋面有未受保护的部位（图中红色）。");
    r.allProtected = true;
    r.protectedArea = r.area;
    EXPECT_EQ(roof::TextsOf(r).share, "100.0%");
}

// ---- A click on the plan

TEST(RoofClick, AddsARodToATenthOfAMetreAtTheLastRodsHeight) {
    EXPECT_EQ(roof::RodLine(12.34, 5.06, 15), "针 12.3 5.1 15");
    EXPECT_EQ(roof::RodLine(-0.04, 29.96, 12.5), "针 0 30 12.5");
    EXPECT_EQ(roof::RodLine(-3.25, 0.05, 7), "针 -3.3 0.1 7");
    // A height as small as the box takes is written as it reads it, never as "1e-05".
    EXPECT_EQ(roof::RodLine(1, 2, 0.00001), "针 1 2 0.00001");
    EXPECT_EQ(roof::RodLine(1, 2, 0.000015), "针 1 2 0.000015");
    const auto read = roof::ParseConductors(roof::RodLine(1, 2, 0.000015));
    ASSERT_TRUE(std::holds_alternative<std::vector<roof::ConductorLine>>(read));
    EXPECT_EQ(std::get<rolling_sphere::Rod>(std::get<std::vector<roof::ConductorLine>>(read)[0].conductor).h,
              0.000015);

    roof::Inputs inputs{60, 30, 20, 10, {}, {}};
    EXPECT_EQ(roof::NewRodHeight(inputs), 15);
    inputs.conductors = {{Rod{0, 0, 18}, 1}, {Rod{1, 0, 22.5}, 2}, {Wire{0, 0, 5, 0, 30}, 3}};
    EXPECT_EQ(roof::NewRodHeight(inputs), 22.5);
    inputs.conductors = {{Wire{0, 0, 5, 0, 30}, 1}};
    EXPECT_EQ(roof::NewRodHeight(inputs), 15);
}

// ---- The book

bool has(const std::string &book, const std::string &text) {
    return book.find(text) != std::string::npos;
}

TEST(RoofBook, NamesEveryConductorAndEveryClauseBesideTheMethod) {
    // Four rods in a long rectangle, where D.0.4 claims more than the method gives, a wire
    // above 2hr, and a rod below hx.
    const roof::Result r = calculated(60, 80, 10, 5,
                                      {Rod{0, 0, 30}, Rod{80, 0, 30}, Rod{80, 10, 30},
                                       Rod{0, 10, 30}, Wire{0, -20, 80, -20, 130}, Rod{-30, -30, 4}});
    const std::string book = roof::CalculationBook(r);
    for (const char *text : {
             "一、计算依据", "二、已知条件", "三、计算过程", "四、计算结果",
             "屋面长 L = 80.00 m，屋面宽 W = 10.00 m",
             "第 1 行：针，位于 (0.00, 0.00)，针尖高 h = 30.00 m",
             "第 5 行：线，从 (0.00, -20.00) 到 (80.00, -20.00)，最低点高 h = 130.00 m（h ≥ 2hr = "
             "120.00 m，此线自身不保护任何部位）",
             "第 6 行的针：按 D.0.1，rx = 无；按滚球法精确计算，rx = 无。",
             "第 1、2 行的两针（D = 80.00 m）：按 D.0.2，b0 = ",
             "第 1、2、3、4 行的四针（矩形布置）：按 D.0.4，h0 = 14.44 m；按滚球法精确计算，h0 = "
             "13.70 m。",
             "注意：此处 D.0.4 的 h0 大于滚球法的精确值",
             "没有相距小于 2r0、之间无别的线的两根等高平行线。",
             "（5）屋面及其他保护面整体",
             "不是网格近似；受保护比例按面积计算",
             "屋面：高度 ",
             "整个面受保护的最高高度为 ",
         })
        EXPECT_TRUE(has(book, text)) << text << "\n" << book;
    const roof::ResultTexts texts = roof::TextsOf(r);
    EXPECT_TRUE(has(book, "屋面受保护比例：" + texts.share));
    EXPECT_TRUE(has(book, "未受保护面积：" + texts.unprotectedArea + " m²"));
    EXPECT_TRUE(has(book, "结论：" + texts.verdict));
}

} // namespace
