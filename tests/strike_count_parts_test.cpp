// The expected strikes of a building among neighbours and of a building of several parts:
// Ae by each rule, worked out by hand apart from the code; the parts' lines and their faults.

#include "calc/strike_count.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace {

using namespace strike_count;

constexpr double kPi = std::numbers::pi;

// The exam paper's building: D = √(54 × 146) = √7884.
const Inputs kExam{42, 18, 54, 76};
const double kExamD = std::sqrt(7884.0);

Choices around(Surroundings s) {
    return {Correction::Usual, Use::Ordinary, s};
}

// ---- Among neighbours

struct AroundRow {
    const char *name;
    Inputs in;
    Surroundings around;
    double Ae; // km², by hand
    const char *shown;
};

class StrikeAround : public testing::TestWithParam<AroundRow> {};

TEST_P(StrikeAround, ReducesAeByTheRuleChosen) {
    const AroundRow &row = GetParam();
    const Result r = Calculate(row.in, around(row.around));
    EXPECT_NEAR(r.Ae, row.Ae, 1e-12 * row.Ae);
    EXPECT_EQ(TextsOf(r).Ae, row.shown);
    EXPECT_NEAR(r.N, 0.1 * row.in.Td * row.Ae, 1e-12);
}

Inputs withLengths(Inputs in, double lower, double taller) {
    in.lower = lower;
    in.taller = taller;
    return in;
}

INSTANTIATE_TEST_SUITE_P(
    Rules, StrikeAround,
    testing::Values(
        AroundRow{"Alone", kExam, Surroundings::None, 0.03617934346350502, "0.036179"},
        // [756 + 60·D + π·7884/4] × 10⁻⁶: 0.01228 km².
        AroundRow{"LowerOnEverySide", kExam, Surroundings::AllLowerOrEqual,
                  (756 + 60 * kExamD + kPi * 7884 / 4) * 1e-6, "0.012276"},
        AroundRow{"TallerOnEverySide", kExam, Surroundings::AllTaller, 756e-6, "0.000756"},
        // A lower building along the 42 m side and a taller one along an 18 m side:
        // 0.036179 − (D/2 × 42 + D × 18) × 10⁻⁶.
        AroundRow{"SomeSides", withLengths(kExam, 42, 18), Surroundings::Some,
                  0.03617934346350502 - (kExamD / 2 * 42 + kExamD * 18) * 1e-6, "0.032716"},
        AroundRow{"SomeSidesNoneGiven", kExam, Surroundings::Some, 0.03617934346350502,
                  "0.036179"},
        // From 100 m, D is H: 60 × 40 × 150 with 100 m of lower buildings beside it.
        AroundRow{"TallSomeSides", withLengths({60, 40, 150, 40}, 100, 0), Surroundings::Some,
                  (2400 + 2 * 100 * 150 + kPi * 150 * 150 - 75 * 100) * 1e-6, "0.095586"},
        AroundRow{"TallLowerOnEverySide", {60, 40, 150, 40}, Surroundings::AllLowerOrEqual,
                  (2400 + 100 * 150 + kPi * 150 * 150 / 4) * 1e-6, "0.035071"}),
    [](const auto &info) { return std::string(info.param.name); });

// ---- Parts

Inputs ofParts(const char *lines) {
    const auto parts = ParseParts(lines);
    if (const auto *fault = std::get_if<InputError>(&parts))
        ADD_FAILURE() << fault->message;
    Inputs in;
    in.Td = 40;
    if (const auto *read = std::get_if<std::vector<Part>>(&parts))
        in.parts = *read;
    return in;
}

struct PartsRow {
    const char *name;
    const char *lines;
    double Ae; // km², by hand
};

class StrikeParts : public testing::TestWithParam<PartsRow> {};

// The round joins are chords of their circles: 3600 points a turn leave out well under a
// millionth of Ae, far inside the 4 significant figures asked.
TEST_P(StrikeParts, EncloseTheLargestWidthAtEveryPoint) {
    const PartsRow &row = GetParam();
    const auto computed = Compute(ofParts(row.lines));
    ASSERT_TRUE(std::holds_alternative<Result>(computed))
        << std::get<calc::Fault>(computed).message;
    const Result &r = std::get<Result>(computed);
    EXPECT_NEAR(r.Ae, row.Ae, 2e-6 * row.Ae);
    EXPECT_LE(r.Ae, row.Ae * (1 + 1e-12)) << "a chord polygon lies within its circle";
    EXPECT_FALSE(r.enclosure.outline.empty());
}

// L-shaped: 100 × 20 and 20 × 80 at 10 m, D = √1900. Grown: the plan, a band D wide along
// the perimeter (400 m), a quarter disc at each of the five convex corners, less the square
// D × D that the two bands at the inner corner both count.
const double kLD = std::sqrt(1900.0);
const double kL = (3600 + 400 * kLD + 5 * kPi * 1900 / 4 - 1900) * 1e-6;
// A 300 m square ring of 10 m walls at 10 m: the courtyard lies within the enclosing line,
// which is the outer square's.
const double kRing = (90000 + 1200 * kLD + kPi * 1900) * 1e-6;

INSTANTIATE_TEST_SUITE_P(
    Plans, StrikeParts,
    testing::Values(
        PartsRow{"OneRectangleIsTheClosedForm", "部分 54 0 0 42 18", 0.03617934346350502},
        PartsRow{"TwoHalvesOfOneHeightAreTheRectangle", "部分 54 0 0 21 18\n部分 54 21 0 42 18",
                 0.03617934346350502},
        PartsRow{"AnLShapedPolygon", "部分 10 0 0 100 0 100 20 20 20 20 100 0 100", kL},
        PartsRow{"AnLShapeOfTwoRectangles", "部分 10 0 0 100 20\n部分 10 0 20 20 100", kL},
        PartsRow{"TheSameLTurnedTheOtherWay", "部分 10 0 100 20 100 20 20 100 20 100 0 0 0", kL},
        // 120 m tower on a 24 m podium 60 × 40: every point the podium's D = √(24 × 176)
        // reaches lies within 120 m of the tower, whose own closed form is Ae.
        PartsRow{"ATowerOnAPodium", "部分 24 0 0 60 40\n部分 120 20 10 40 30",
                 (400 + 80 * 120 + kPi * 120 * 120) * 1e-6},
        PartsRow{"ARingAroundACourtyard",
                 "部分 10 0 0 300 10\n部分 10 0 290 300 300\n部分 10 0 10 10 290\n"
                 "部分 10 290 10 300 290",
                 kRing}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(StrikePartsRules, EachPartHasItsWidthAndTheNeighboursAreNotApplied) {
    Inputs in = ofParts("部分 24 0 0 60 40\n部分 120 20 10 40 30");
    const Result alone = Calculate(in);
    const Result amongTaller = Calculate(in, around(Surroundings::AllTaller));
    EXPECT_EQ(alone.Ae, amongTaller.Ae);
    EXPECT_FALSE(NeighboursApplied(amongTaller));
    ASSERT_EQ(alone.widths.size(), 2u);
    EXPECT_NEAR(alone.widths[0].D, std::sqrt(24.0 * 176), 1e-12);
    EXPECT_EQ(alone.widths[1].D, 120);
}

// ---- Reading the boxes

using Texts = std::array<std::string_view, kInputCount>;

TEST(StrikeBoxes, PartsStandForLWAndHAndTheLengthsAreReadOnlyForSomeNeighbours) {
    // With parts, L, W and H may be anything; without some neighbours, the lengths too.
    const auto parsed = ParseInputs(Texts{"", "x", "0", "40", "abc", "-1", "部分 10 0 0 10 10"});
    ASSERT_TRUE(std::holds_alternative<Inputs>(parsed)) << std::get<InputError>(parsed).message;
    EXPECT_EQ(std::get<Inputs>(parsed).parts.size(), 1u);
    // With parts, the neighbours' lengths are not read even where some are chosen.
    EXPECT_TRUE(std::holds_alternative<Inputs>(
        ParseInputs(Texts{"", "", "", "40", "abc", "", "部分 10 0 0 10 10"}, {},
                    Surroundings::Some)));

    const auto some = ParseInputs(Texts{"42", "18", "54", "76", "４２", "18", ""}, {},
                                  Surroundings::Some);
    ASSERT_TRUE(std::holds_alternative<Inputs>(some));
    EXPECT_EQ(std::get<Inputs>(some).lower, 42);
    EXPECT_EQ(std::get<Inputs>(some).taller, 18);
}

struct BoxFaultRow {
    const char *name;
    Texts texts;
    Input input;
    const char *message;
};

class StrikeBoxFaults : public testing::TestWithParam<BoxFaultRow> {};

TEST_P(StrikeBoxFaults, NameTheirBox) {
    const BoxFaultRow &row = GetParam();
    const auto parsed = ParseInputs(row.texts, {}, Surroundings::Some);
    ASSERT_TRUE(std::holds_alternative<InputError>(parsed));
    const InputError &error = std::get<InputError>(parsed);
    EXPECT_EQ(error.box, calc::BoxOf(row.input));
    EXPECT_EQ(error.message, row.message);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, StrikeBoxFaults,
    testing::Values(
        BoxFaultRow{"NegativeLength",
                    {"42", "18", "54", "76", "-1", "0", ""},
                    Input::LowerLength,
                    "“较低建筑物平行边长”不能小于0！"},
        BoxFaultRow{"LengthNotANumber",
                    {"42", "18", "54", "76", "0", "1８米", ""},
                    Input::TallerLength,
                    "“较高建筑物平行边长”中的“1８米”不是有效的数值，请输入数字，可带一个小数点！"},
        BoxFaultRow{"LengthsBeyondThePerimeter",
                    {"42", "18", "54", "76", "100", "20.5", ""},
                    Input::TallerLength,
                    "“较低建筑物平行边长”与“较高建筑物平行边长”之和不能大于建筑物的周长 "
                    "2(L + W) = 120 米！"},
        // The boxes above the parts first, then the parts.
        BoxFaultRow{"DaysBeforeParts",
                    {"", "", "", "400", "", "", "部分 0 0 0 1 1"},
                    Input::ThunderstormDays,
                    "“年平均雷暴日 Td”超出范围：应不大于365（天）！"},
        BoxFaultRow{"PartAfterTheBoxes",
                    {"", "", "", "40", "", "", "部分 0 0 0 1 1"},
                    Input::Parts,
                    "“建筑物各部分”第 1 行“部分 0 0 0 1 1”中的 H 必须大于0！"}),
    [](const auto &info) { return std::string(info.param.name); });

struct LineFaultRow {
    const char *name;
    std::string lines;
    const char *message;
};

// The line a message names ("第 3 行"), or 0 where it names none: the line its fault must give.
int lineNamed(const std::string &message) {
    const std::size_t at = message.find("第 ");
    return at == std::string::npos || message.find(" 行", at) == std::string::npos
               ? 0
               : std::stoi(message.substr(at + std::string_view("第 ").size()));
}

class StrikePartFaults : public testing::TestWithParam<LineFaultRow> {};

TEST_P(StrikePartFaults, NameTheLineAndQuoteIt) {
    const LineFaultRow &row = GetParam();
    const auto parsed = ParseParts(row.lines);
    ASSERT_TRUE(std::holds_alternative<InputError>(parsed));
    const InputError &error = std::get<InputError>(parsed);
    EXPECT_EQ(error.message, row.message);
    EXPECT_EQ(error.box, calc::BoxOf(Input::Parts));
    EXPECT_EQ(error.line, lineNamed(row.message));
    EXPECT_EQ(error.message.substr(error.textOffset, error.text.size()), error.text);
}

std::string manyParts(int count) {
    std::string lines;
    for (int i = 0; i < count; ++i)
        lines += "部分 10 " + std::to_string(i) + " 0 " + std::to_string(i + 1) + " 1\n";
    return lines;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, StrikePartFaults,
    testing::Values(
        LineFaultRow{"NotAPart", "\n针 10 0 0 1 1",
                     "“建筑物各部分”第 2 行“针 10 0 0 1 1”不是部分：矩形写作“部分 H x1 y1 x2 "
                     "y2”，多边形写作“部分 H x1 y1 x2 y2 x3 y3 …”！"},
        LineFaultRow{"TooFewNumbers", "部分 10 0 0 1",
                     "“建筑物各部分”第 1 行“部分 10 0 0 1”：部分至少应有 5 个数（H x1 y1 x2 "
                     "y2），这里有 4 个！"},
        LineFaultRow{"OddCoordinates", "部分 10，0，0，1，1，2",
                     "“建筑物各部分”第 1 行“部分 10，0，0，1，1，2”：H 之后的坐标应成对（每个顶点 "
                     "x y），这里有 5 个坐标！"},
        LineFaultRow{"NegativeHeight", "部分 -3 0 0 1 1",
                     "“建筑物各部分”第 1 行“部分 -3 0 0 1 1”中的 H 必须大于0！"},
        LineFaultRow{"TooHigh", "部分 1000.5 0 0 1 1",
                     "“建筑物各部分”第 1 行“部分 1000.5 0 0 1 1”中的 H 超出范围：应不大于1000（米）！"},
        LineFaultRow{"NotANumber", "部分 10 0 0 1o 1",
                     "“建筑物各部分”第 1 行“部分 10 0 0 1o 1”中的 x2 不是有效的数值，请输入数字，"
                     "小数点用“.”！"},
        LineFaultRow{"BeyondTheCoordinates", "部分 10 0 0 1 10000.5",
                     "“建筑物各部分”第 1 行“部分 10 0 0 1 10000.5”中的 y2 超出范围：应在 -10000 到 "
                     "10000 之间（米）！"},
        LineFaultRow{"FlatRectangle", "部分 10 0 5 8 5",
                     "“建筑物各部分”第 1 行“部分 10 0 5 8 5”：矩形两个角点的 x 或 y 相同，部分没有"
                     "面积！"},
        LineFaultRow{"EdgesCross", "部分 10 0 0 10 10 10 0 0 10",
                     "“建筑物各部分”第 1 行“部分 10 0 0 10 10 10 0 0 10”：部分的边交叉、相接或重叠，"
                     "请沿部分的周边依次输入顶点！"},
        LineFaultRow{"OnALine", "部分 10 0 0 5 5 10 10",
                     "“建筑物各部分”第 1 行“部分 10 0 0 5 5 10 10”：各顶点在一条直线上，部分没有"
                     "面积！"},
        LineFaultRow{"ApartFromTheOthers", "部分 10 0 0 10 10\n部分 10 10 10 20 20\n\n部分 10 30 0 40 10",
                     "“建筑物各部分”第 4 行“部分 10 30 0 40 10”与其他部分既不相接也不重叠：一栋"
                     "建筑物的各部分应连成一片，不相连的建筑物请分别计算！"},
        LineFaultRow{"TooMany", manyParts(51),
                     "“建筑物各部分”第 51 行“部分 10 50 0 51 1”：建筑物各部分不能多于 50 个！"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(StrikePartsLines, AnEmptyBoxHasNoPartsAndACornerJoinsTwo) {
    const auto empty = ParseParts(" \n\t\n");
    ASSERT_TRUE(std::holds_alternative<std::vector<Part>>(empty));
    EXPECT_TRUE(std::get<std::vector<Part>>(empty).empty());
    const auto cornered = ParseParts("部分 10 0 0 10 10\r\n部分 12.5 10 10 20 20");
    ASSERT_TRUE(std::holds_alternative<std::vector<Part>>(cornered));
    const std::vector<Part> &parts = std::get<std::vector<Part>>(cornered);
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[1].H, 12.5);
    EXPECT_EQ(parts[1].line, 2);
}

} // namespace
