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
    const lines::OutlineRule rule{kPart, "H", [](double h) -> std::optional<std::string> {
                                      if (!(h > 0))
                                          return "中的 H 必须大于0！";
                                      if (h > kLargestHeight)
                                          return "中的 H 超出范围：应不大于" +
                                                 FloatToStr(kLargestHeight) + "（米）！";
                                      return std::nullopt;
                                  }};
    auto read = lines::ReadOutline(line, rule);
    if (const auto *what = std::get_if<std::string>(&read))
        return lineError(number, line, *what);
    const auto &outline = std::get<roof::lines::OutlineLine>(read);
    Part part{outline.height, {}, number, outline.rectangle};
    for (const roof::Vertex &v : outline.outline)
        part.outline.push_back({v.x, v.y});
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
