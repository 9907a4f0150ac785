#include "calc/roof.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace {

// The roof of every row: hr 60 m, hx 10 m.
constexpr double kHr = 60, kHx = 10;

// A surface as the rows write it: height, line, outline.
struct Surface {
    double h = 0;
    int line = 0;
    std::vector<std::pair<double, double>> outline;
    bool operator==(const Surface &) const = default;
};

void PrintTo(const Surface &s, std::ostream *out) {
    *out << "line " << s.line << ", h " << s.h << ":";
    for (const auto &[x, y] : s.outline)
        *out << " (" << x << ", " << y << ")";
}

std::variant<std::vector<Surface>, roof::InputError> read(std::string_view text) {
    auto read = roof::ParseSurfaces(text, kHr, kHx);
    if (auto *error = std::get_if<roof::InputError>(&read))
        return std::move(*error);
    std::vector<Surface> out;
    for (const roof::SurfaceLine &line : std::get<std::vector<roof::SurfaceLine>>(read)) {
        Surface s{line.h, line.line, {}};
        for (const roof::Vertex &v : line.outline)
            s.outline.emplace_back(v.x, v.y);
        out.push_back(std::move(s));
    }
    return out;
}

std::vector<Surface> parsed(std::string_view text) {
    auto surfaces = read(text);
    if (const auto *error = std::get_if<roof::InputError>(&surfaces)) {
        ADD_FAILURE() << error->message;
        return {};
    }
    return std::get<std::vector<Surface>>(std::move(surfaces));
}

roof::InputError refused(std::string_view text) {
    auto surfaces = read(text);
    if (!std::holds_alternative<roof::InputError>(surfaces)) {
        ADD_FAILURE() << "took " << text;
        return {};
    }
    return std::get<roof::InputError>(std::move(surfaces));
}

// ---- Lines the box takes

struct GoodLines {
    const char *name;
    std::string text;
    std::vector<Surface> surfaces;
};

class RoofSurfaces : public testing::TestWithParam<GoodLines> {};

TEST_P(RoofSurfaces, ReadAsTyped) {
    EXPECT_EQ(parsed(GetParam().text), GetParam().surfaces);
}

// A long edge on the line y = x and a vertex a unit in the last place of 12 off it, above
// (the outline is simple) or below (it crosses the edge): rounded arithmetic takes either
// for a vertex on the edge.
const std::string kSliver = "面 5 0.5 0.5 24 24 0 24 ";

INSTANTIATE_TEST_SUITE_P(
    Lines, RoofSurfaces,
    testing::Values(
        GoodLines{"Empty", "", {}}, GoodLines{"OnlyBlankLines", " \n\t\r\n　\n", {}},
        // Counter-clockwise from the lowest x and y, whichever corners are given.
        GoodLines{"RectangleFromTopRightAndBottomLeft",
                  "面 5 10 8 2 3",
                  {{5, 1, {{2, 3}, {10, 3}, {10, 8}, {2, 8}}}}},
        GoodLines{"RectangleFromTopLeftAndBottomRight",
                  "面 5 2 8 10 3",
                  {{5, 1, {{2, 3}, {10, 3}, {10, 8}, {2, 8}}}}},
        GoodLines{"RectangleOnTheGroundBelowTheRoof",
                  "面 0 -4 -4 -1 -2",
                  {{0, 1, {{-4, -4}, {-1, -4}, {-1, -2}, {-4, -2}}}}},
        // A polygon keeps its order, clockwise too, and four vertices are no rectangle.
        GoodLines{"PolygonClockwise",
                  "面 12.5 0 0 0 10 10 10 12 0",
                  {{12.5, 1, {{0, 0}, {0, 10}, {10, 10}, {12, 0}}}}},
        // Not convex, and a vertex straight on between its neighbours.
        GoodLines{"PolygonNotConvex",
                  "面 4 0 0 5 0 10 0 10 10 5 2 0 10",
                  {{4, 1, {{0, 0}, {5, 0}, {10, 0}, {10, 10}, {5, 2}, {0, 10}}}}},
        GoodLines{"FullWidthCommasAndPoint",
                  "面，7．5，0，0，4．5，4",
                  {{7.5, 1, {{0, 0}, {4.5, 0}, {4.5, 4}, {0, 4}}}}},
        GoodLines{"TabsBlankLinesAndCrLfKeepTheLineNumbers",
                  "\r\n面\t1\t0\t0\t3\t3\r\n\r\n  面 2 0 0 1 0 0 1　\n\n面,3,1,1,2,2",
                  {{1, 2, {{0, 0}, {3, 0}, {3, 3}, {0, 3}}},
                   {2, 4, {{0, 0}, {1, 0}, {0, 1}}},
                   {3, 6, {{1, 1}, {2, 1}, {2, 2}, {1, 2}}}}},
        GoodLines{
            "AVertexJustOffALongEdge",
            kSliver + "12.000000000000002 12.000000000000004",
            {{5, 1, {{0.5, 0.5}, {24, 24}, {0, 24}, {12.000000000000002, 12.000000000000004}}}}}),
    [](const testing::TestParamInfo<GoodLines> &info) { return info.param.name; });

// ---- Lines it does not take

struct BadLine {
    const char *name;
    std::string text;
    std::string message;
    std::string quoted;
};

// The line a message names ("第 3 行"), or 0 where it names none: the line its fault must give.
int lineNamed(const std::string &message) {
    const std::size_t at = message.find("第 ");
    return at == std::string::npos || message.find(" 行", at) == std::string::npos
               ? 0
               : std::stoi(message.substr(at + std::string_view("第 ").size()));
}

class RoofBadSurfaces : public testing::TestWithParam<BadLine> {};

TEST_P(RoofBadSurfaces, NameTheLineAndQuoteIt) {
    const BadLine &row = GetParam();
    const roof::InputError error = refused(row.text);
    EXPECT_EQ(error.box, calc::BoxOf(roof::Input::Surfaces));
    EXPECT_EQ(error.line, lineNamed(row.message));
    EXPECT_EQ(error.message, row.message);
    EXPECT_EQ(error.text, row.quoted);
    ASSERT_LE(error.textOffset, error.message.size());
    EXPECT_EQ(error.message.substr(error.textOffset, row.quoted.size()), row.quoted);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, RoofBadSurfaces,
    testing::Values(
        BadLine{"NotASurface", "面 1 0 0 2 2\n\n针 1 2 3",
                "“其他保护面”第 3 行“针 1 2 3”不是面：矩形写作“面 h x1 y1 x2 y2”，多边形写作“面 h "
                "x1 y1 x2 y2 x3 y3 …”！",
                "针 1 2 3"},
        BadLine{
            "TooFewNumbers", "面 5 0 0 4",
            "“其他保护面”第 1 行“面 5 0 0 4”：面至少应有 5 个数（h x1 y1 x2 y2），这里有 4 个！",
            "面 5 0 0 4"},
        BadLine{"OddCoordinates", "面 5 0 0 4 4 4",
                "“其他保护面”第 1 行“面 5 0 0 4 4 4”：h 之后的坐标应成对（每个顶点 x y），这里有 5 "
                "个坐标！",
                "面 5 0 0 4 4 4"},
        // A comma separates numbers, so a decimal comma makes one too many.
        BadLine{"DecimalComma", "面 5 0 0 4,5 4",
                "“其他保护面”第 1 行“面 5 0 0 4,5 4”：h 之后的坐标应成对（每个顶点 x y），这里有 5 "
                "个坐标！",
                "面 5 0 0 4,5 4"},
        BadLine{"NotANumber", "面 5 0 0 4 4 a 1",
                "“其他保护面”第 1 行“面 5 0 0 4 4 a 1”中的 x3 "
                "不是有效的数值，请输入数字，小数点用“.”！",
                "面 5 0 0 4 4 a 1"},
        BadLine{
            "HeightNotANumber", "面 五 0 0 4 4",
            "“其他保护面”第 1 行“面 五 0 0 4 4”中的 h 不是有效的数值，请输入数字，小数点用“.”！",
            "面 五 0 0 4 4"},
        BadLine{"HeightBelowTheGround", "面 -0.5 0 0 4 4",
                "“其他保护面”第 1 行“面 -0.5 0 0 4 4”中的 h 不能小于0！", "面 -0.5 0 0 4 4"},
        BadLine{"HeightOfTheSphere", "面 60 0 0 4 4",
                "“其他保护面”第 1 行“面 60 0 0 4 4”中的 h 必须小于“滚球半径 hr”（hr = 60 米）！",
                "面 60 0 0 4 4"},
        BadLine{"FarOff", "面 5 0 0 4 -10000.5",
                "“其他保护面”第 1 行“面 5 0 0 4 -10000.5”中的 y2 超出范围：应在 -10000 到 10000 "
                "之间（米）！",
                "面 5 0 0 4 -10000.5"},
        BadLine{"RectangleOfNoWidth", "面 5 3 0 3 4",
                "“其他保护面”第 1 行“面 5 3 0 3 4”：矩形两个角点的 x 或 y 相同，面没有面积！",
                "面 5 3 0 3 4"},
        BadLine{"PolygonOnALine", "面 5 0 0 1 1 3 3 2 2",
                "“其他保护面”第 1 行“面 5 0 0 1 1 3 3 2 2”：各顶点在一条直线上，面没有面积！",
                "面 5 0 0 1 1 3 3 2 2"},
        BadLine{"RepeatedVertex", "面 5 0 0 4 0 4 0 0 4",
                "“其他保护面”第 1 行“面 5 0 0 4 0 4 0 0 4”：第 2、3 个顶点重合，请删去重复的顶点！",
                "面 5 0 0 4 0 4 0 0 4"},
        BadLine{"ClosedByRepeatingTheFirstVertex", "面 5 0 0 4 0 4 4 0 0",
                "“其他保护面”第 1 行“面 5 0 0 4 0 4 4 0 0”：最后一个顶点与第一个顶点重合，面自动闭"
                "合，不必重复第一个顶点！",
                "面 5 0 0 4 0 4 4 0 0"},
        BadLine{"BowTie", "面 5 0 0 4 4 4 0 0 4",
                "“其他保护面”第 1 行“面 5 0 0 4 4 4 0 0 4”：第 1、2 个顶点之间的边与第 3、4 "
                "个顶点之间的边相交或相接，面的边不能交叉、相接或重叠，请沿面的周边依次输入顶点！",
                "面 5 0 0 4 4 4 0 0 4"},
        // A vertex on an edge that does not end there, and two non-neighbouring edges
        // meeting only at a shared vertex.
        BadLine{
            "VertexOnAnEdge", "面 5 0 0 10 0 10 10 5 0 0 10",
            "“其他保护面”第 1 行“面 5 0 0 10 0 10 10 5 0 0 10”：第 1、2 个顶点之间的边与第 3、4 "
            "个顶点之间的边相交或相接，面的边不能交叉、相接或重叠，请沿面的周边依次输入顶点！",
            "面 5 0 0 10 0 10 10 5 0 0 10"},
        BadLine{
            "TwoTrianglesAtOneVertex", "面 5 0 0 2 0 1 1 2 2 0 2 1 1",
            "“其他保护面”第 1 行“面 5 0 0 2 0 1 1 2 2 0 2 1 1”：第 2、3 个顶点之间的边与第 5、6 "
            "个顶点之间的边相交或相接，面的边不能交叉、相接或重叠，请沿面的周边依次输入顶点！",
            "面 5 0 0 2 0 1 1 2 2 0 2 1 1"},
        // Neighbouring edges overlap where the outline turns back on its own line, here
        // between the last vertex and the first.
        BadLine{"TurnsBackOverItself", "面 5 0 0 4 0 4 4 0 4 0 6",
                "“其他保护面”第 1 行“面 5 0 0 4 0 4 4 0 4 0 6”：第 4、5 个顶点之间的边与第 5、1 "
                "个顶点之间的边重叠，面的边不能交叉、相接或重叠，请沿面的周边依次输入顶点！",
                "面 5 0 0 4 0 4 4 0 4 0 6"},
        BadLine{
            "AVertexJustAcrossALongEdge", kSliver + "11.999999999999998 11.999999999999996",
            "“其他保护面”第 1 行“" + kSliver +
                "11.999999999999998 11.999999999999996”：第 1、2 个顶点之间的边与第 3、4 "
                "个顶点之间的边相交或相接，面的边不能交叉、相接或重叠，请沿面的周边依次输入顶点！",
            kSliver + "11.999999999999998 11.999999999999996"}),
    [](const testing::TestParamInfo<BadLine> &info) { return info.param.name; });

// ---- How much the box takes

// "面 h …" with count vertices: a sawtooth over a straight base, never crossing itself.
std::string sawtooth(int h, int count) {
    const int teeth = count - 3; // the base's two ends, then teeth + 1 points along the top
    std::string line = "面 " + std::to_string(h) + " 0 0 " + std::to_string(teeth) + " 0";
    for (int x = teeth; x >= 0; --x)
        line += " " + std::to_string(x) + " " + std::to_string(1 + x % 2);
    return line + "\n";
}

TEST(RoofSurfaceLimits, TheLinePastALimitIsNamed) {
    std::string surfaces;
    for (std::size_t i = 0; i < roof::kMostSurfaces; ++i)
        surfaces += "面 5 0 0 " + std::to_string(i + 1) + " 1\n";
    EXPECT_EQ(parsed(surfaces).size(), roof::kMostSurfaces);
    const roof::InputError tooMany = refused(surfaces + "\n面 5 0 0 1 1");
    EXPECT_EQ(tooMany.message, "“其他保护面”第 102 行“面 5 0 0 1 1”：其他保护面不能多于 100 个！");
    EXPECT_EQ(tooMany.text, "面 5 0 0 1 1");

    std::string vertices;
    for (int i = 0; i < 10; ++i)
        vertices += sawtooth(5, 100);
    EXPECT_EQ(parsed(vertices).size(), 10u);
    const std::string last = sawtooth(5, 4);
    const roof::InputError tooManyVertices = refused(vertices + last);
    EXPECT_EQ(tooManyVertices.message,
              "“其他保护面”第 11 行“" + last.substr(0, last.size() - 1) +
                  "”：各面的顶点合计不能多于 1000 个（矩形算 4 个），到这一行共有 1004 个！");

    // hx is one of the 20; a height given twice is one.
    std::string heights = "面 10 0 0 1 1\n";
    for (int h = 11; h < 30; ++h)
        heights += "面 " + std::to_string(h) + " 0 0 1 1\n面 " + std::to_string(h) + " 0 0 2 2\n";
    EXPECT_EQ(parsed(heights).size(), 39u);
    EXPECT_EQ(refused(heights + "面 30 0 0 1 1").message,
              "“其他保护面”第 40 行“面 30 0 0 1 1”：各面的高度连同“保护面高度 hx”不能多于 20 种！");
}

TEST(RoofInputs, SurfacesAfterTheConductorsAgainstTheBoxesHr) {
    auto read = roof::ParseInputs({"45", "30", "20", "10", "针 0 0 15", "\n面 12 0 0 30 20"});
    ASSERT_TRUE(std::holds_alternative<roof::Inputs>(read));
    const std::vector<roof::SurfaceLine> &surfaces = std::get<roof::Inputs>(read).surfaces;
    ASSERT_EQ(surfaces.size(), 1u);
    EXPECT_EQ(surfaces[0].line, 2);

    read = roof::ParseInputs({"45", "30", "20", "10", "针 0 0 15", "面 45.5 0 0 30 20"});
    ASSERT_TRUE(std::holds_alternative<roof::InputError>(read));
    EXPECT_EQ(std::get<roof::InputError>(read).message,
              "“其他保护面”第 1 行“面 45.5 0 0 30 20”中的 h 必须小于“滚球半径 hr”（hr = 45 米）！");
    // "接闪器" first.
    read = roof::ParseInputs({"45", "30", "20", "10", "杆", "面 45.5 0 0 30 20"});
    ASSERT_TRUE(std::holds_alternative<roof::InputError>(read));
    EXPECT_EQ(std::get<roof::InputError>(read).box, calc::BoxOf(roof::Input::Conductors));
}

} // namespace
