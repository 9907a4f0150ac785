// The lines of "建筑物各部分": one part of the building a line, read as the roof page reads
// its boxes (calc/roof_lines.h), each outline checked by the geometry library that grows it.

#include "calc/strike_count_geometry.h"

#include "calc/roof_lines.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>
#include <string>
#include <utility>

namespace strike_count {

namespace {

namespace lines = roof::lines;

constexpr std::string_view kPart = "部分";

// "“建筑物各部分”第 3 行“<line>”<what>".
InputError lineError(int number, std::string_view line, std::string_view what) {
    return lines::LineFault(calc::BoxOf(Input::Parts), InputLabel(Input::Parts), number, line,
                            what);
}

// The name of the i'th number of a line, as the format writes it: H, x1, y1, x2, y2, …
std::string nameOf(std::size_t i) {
    return i == 0 ? "H" : (i % 2 == 1 ? "x" : "y") + std::to_string((i + 1) / 2);
}

// What is wrong with a polygon's outline, as the library finds it, or nothing. Repeated
// vertices are no fault: they add no edge.
std::optional<std::string> outlineFault(const std::vector<Vertex> &outline) {
    namespace bg = geometry::bg;
    // On one line: the library calls that a spike, but the user has typed no outline at all.
    const Vertex first = outline[0];
    const auto other = std::find_if(outline.begin(), outline.end(), [&](Vertex v) {
        return v.x != first.x || v.y != first.y;
    });
    if (other == outline.end() || std::all_of(outline.begin(), outline.end(), [&](Vertex v) {
            return (other->x - first.x) * (v.y - first.y) == (other->y - first.y) * (v.x - first.x);
        }))
        return "：各顶点在一条直线上，部分没有面积！";
    bg::validity_failure_type failure = bg::no_failure;
    if (bg::is_valid(geometry::PolygonOf(outline), failure))
        return std::nullopt;
    switch (failure) {
    case bg::failure_few_points:
    case bg::failure_wrong_topological_dimension:
        return "：各顶点在一条直线上，部分没有面积！";
    case bg::failure_invalid_coordinate:
        return "：坐标不是有限的数值！";
    default:
        return "：部分的边交叉、相接或重叠，请沿部分的周边依次输入顶点！";
    }
}

// One line that holds something: its part, or what is wrong with it.
std::variant<Part, InputError> readLine(int number, std::string_view line) {
    if (!line.starts_with(kPart))
        return lineError(number, line,
                         "不是部分：矩形写作“部分 H x1 y1 x2 y2”，多边形写作“部分 H x1 y1 x2 y2 "
                         "x3 y3 …”！");
    const std::vector<std::string_view> numbers = lines::Fields(line.substr(kPart.size()));
    if (numbers.size() < 5)
        return lineError(number, line,
                         "：部分至少应有 5 个数（H x1 y1 x2 y2），这里有 " +
                             std::to_string(numbers.size()) + " 个！");
    if (numbers.size() % 2 == 0)
        return lineError(number, line,
                         "：H 之后的坐标应成对（每个顶点 x y），这里有 " +
                             std::to_string(numbers.size() - 1) + " 个坐标！");
    std::vector<double> values;
    values.reserve(numbers.size());
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        const std::optional<double> value = lines::Number(numbers[i]);
        if (!value)
            return lineError(number, line, lines::NotANumber(nameOf(i)));
        if (i == 0 && !(*value > 0))
            return lineError(number, line, "中的 H 必须大于0！");
        if (i == 0 && *value > kLargestHeight)
            return lineError(number, line,
                             "中的 H 超出范围：应不大于" + FloatToStr(kLargestHeight) + "（米）！");
        if (i > 0 && !(std::abs(*value) <= kLargestCoordinate))
            return lineError(number, line, lines::CoordinateBeyond(nameOf(i)));
        values.push_back(*value);
    }
    Part part{values[0], {}, number, values.size() == 5};
    if (part.rectangle) {
        const double x0 = std::min(values[1], values[3]), x1 = std::max(values[1], values[3]);
        const double y0 = std::min(values[2], values[4]), y1 = std::max(values[2], values[4]);
        if (x0 == x1 || y0 == y1)
            return lineError(number, line, "：矩形两个角点的 x 或 y 相同，部分没有面积！");
        part.outline = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
        return part;
    }
    for (std::size_t i = 1; i + 1 < values.size(); i += 2)
        part.outline.push_back({values[i], values[i + 1]});
    return part;
}

// The first part, in their order, that no chain of touching or overlapping parts links to
// the first; or nothing where they are one plan.
std::optional<std::size_t> apart(const std::vector<Part> &parts) {
    std::vector<geometry::Polygon> plans;
    for (const Part &part : parts)
        plans.push_back(geometry::PolygonOf(part.outline));
    std::vector<bool> reached(parts.size(), false);
    std::vector<std::size_t> next{0};
    reached[0] = true;
    while (!next.empty()) {
        const std::size_t at = next.back();
        next.pop_back();
        for (std::size_t other = 0; other < parts.size(); ++other)
            if (!reached[other] && geometry::bg::intersects(plans[at], plans[other])) {
                reached[other] = true;
                next.push_back(other);
            }
    }
    for (std::size_t i = 0; i < parts.size(); ++i)
        if (!reached[i])
            return i;
    return std::nullopt;
}

} // namespace

std::variant<std::vector<Part>, InputError> ParseParts(std::string_view text) {
    std::vector<Part> parts;
    std::vector<std::string_view> texts; // each part's line, for a message about it
    std::size_t vertices = 0;
    lines::Lines box(text);
    while (const std::optional<lines::Line> line = box.Next()) {
        if (parts.size() == kMostParts)
            return lineError(line->number, line->text,
                             "：建筑物各部分不能多于 " + std::to_string(kMostParts) + " 个！");
        auto read = readLine(line->number, line->text);
        if (auto *error = std::get_if<InputError>(&read))
            return std::move(*error);
        Part &part = std::get<Part>(read);
        vertices += part.outline.size();
        if (vertices > kMostPartVertices)
            return lineError(line->number, line->text,
                             "：各部分的顶点合计不能多于 " + std::to_string(kMostPartVertices) +
                                 " 个（矩形算 4 个），到这一行共有 " + std::to_string(vertices) +
                                 " 个！");
        // A rectangle's outline always passes; a polygon's is tested after the limit on
        // vertices, which bounds the test's work.
        if (!part.rectangle)
            if (const std::optional<std::string> fault = outlineFault(part.outline))
                return lineError(line->number, line->text, *fault);
        parts.push_back(std::move(part));
        texts.push_back(line->text);
    }
    if (!parts.empty())
        if (const std::optional<std::size_t> loose = apart(parts))
            return lineError(parts[*loose].line, texts[*loose],
                             "与其他部分既不相接也不重叠：一栋建筑物的各部分应连成一片，"
                             "不相连的建筑物请分别计算！");
    return parts;
}

} // namespace strike_count
