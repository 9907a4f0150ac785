#include "calc/roof.h"

#include "calc/roof_lines.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace roof {

namespace {

// ---- Which way three plan points turn, exactly
//
// Whether an outline crosses itself is decided on signs of orientations, and a sign taken
// from rounded arithmetic calls a vertex that lies on an edge on one side or the other, so
// that a surface that touches itself gets through. A library would give exact predicates
// (CGAL, Boost.Geometry), but they come with Boost, which the Windows (MinGW) and browser
// (emscripten) builds do not get here. Nor are the usual floating-point tricks (two-sum,
// two-product) exact on every toolchain: the 32-bit Windows build computes on the x87,
// whose excess precision breaks them. So: a rounded determinant with an error bound, which
// settles nearly every case, and where it cannot, the determinant summed in integers.

// An unsigned integer wide enough for any sum of products of two doubles, as 32-bit limbs
// from the lowest. The span from the smallest subnormal to the largest double is about 2100
// bits, 4200 for a product, and a few more for the carries of six terms.
constexpr std::size_t kLimbs = 140;
using Wide = std::array<std::uint32_t, kLimbs>;

// |d| as mantissa · 2^exponent, mantissa below 2^53 (frexp and ldexp only move the exponent,
// so this is exact on every toolchain).
struct Split {
    std::uint64_t mantissa = 0;
    int exponent = 0;
};

Split split(double d) {
    int exponent = 0;
    const double fraction = std::frexp(std::abs(d), &exponent);
    return {static_cast<std::uint64_t>(std::ldexp(fraction, 53)), exponent - 53};
}

// value · 2^shift added to sum.
void addShifted(Wide &sum, const std::array<std::uint32_t, 4> &value, int shift) {
    const auto first = static_cast<std::size_t>(shift / 32);
    const int bits = shift % 32;
    std::uint64_t carry = 0;
    for (std::size_t i = 0; (i < value.size() || carry != 0) && first + i < kLimbs; ++i) {
        const std::uint64_t part = i < value.size() ? std::uint64_t{value[i]} << bits : 0;
        const std::uint64_t total = std::uint64_t{sum[first + i]} + (part & 0xFFFFFFFFu) + carry;
        sum[first + i] = static_cast<std::uint32_t>(total);
        carry = (total >> 32) + (part >> 32);
    }
}

// The product of two mantissas below 2^53, in four limbs.
std::array<std::uint32_t, 4> product(std::uint64_t a, std::uint64_t b) {
    const std::uint64_t a0 = a & 0xFFFFFFFFu, a1 = a >> 32, b0 = b & 0xFFFFFFFFu, b1 = b >> 32;
    const std::uint64_t low = a0 * b0, middle1 = a0 * b1, middle2 = a1 * b0, high = a1 * b1;
    std::array<std::uint32_t, 4> out{};
    std::uint64_t t = low;
    out[0] = static_cast<std::uint32_t>(t);
    t = (t >> 32) + (middle1 & 0xFFFFFFFFu) + (middle2 & 0xFFFFFFFFu);
    out[1] = static_cast<std::uint32_t>(t);
    t = (t >> 32) + (middle1 >> 32) + (middle2 >> 32) + (high & 0xFFFFFFFFu);
    out[2] = static_cast<std::uint32_t>(t);
    t = (t >> 32) + (high >> 32);
    out[3] = static_cast<std::uint32_t>(t);
    return out;
}

// The sign of a1·b1 − a2·b2 + a3·b3 − a4·b4 + a5·b5 − a6·b6, exactly, for finite doubles.
int exactSign(const std::array<std::pair<double, double>, 6> &terms) {
    std::array<Split, 6> a{}, b{};
    std::array<bool, 6> positive{};
    int lowest = 0;
    bool any = false;
    for (std::size_t i = 0; i < terms.size(); ++i) {
        a[i] = split(terms[i].first);
        b[i] = split(terms[i].second);
        positive[i] = ((terms[i].first < 0) != (terms[i].second < 0)) == (i % 2 == 1);
        if (a[i].mantissa == 0 || b[i].mantissa == 0)
            continue;
        const int exponent = a[i].exponent + b[i].exponent;
        lowest = any ? std::min(lowest, exponent) : exponent;
        any = true;
    }
    Wide plus{}, minus{};
    for (std::size_t i = 0; i < terms.size(); ++i)
        if (a[i].mantissa != 0 && b[i].mantissa != 0)
            addShifted(positive[i] ? plus : minus, product(a[i].mantissa, b[i].mantissa),
                       a[i].exponent + b[i].exponent - lowest);
    for (std::size_t i = kLimbs; i-- > 0;)
        if (plus[i] != minus[i])
            return plus[i] > minus[i] ? 1 : -1;
    return 0;
}

// +1 where a → b → c turns left (counter-clockwise), −1 right, 0 where the three are on a line.
int orientation(Vertex a, Vertex b, Vertex c) {
    // The determinant rounded, and a bound of its error a little wider than the rounding of
    // its five operations can make (on the x87 too), plus a floor for products that fall
    // below the normal doubles.
    const double left = (a.x - c.x) * (b.y - c.y);
    const double right = (a.y - c.y) * (b.x - c.x);
    const double rounded = left - right;
    const double bound = 0x1p-50 * (std::abs(left) + std::abs(right)) + 0x1p-1000;
    if (rounded > bound)
        return 1;
    if (rounded < -bound)
        return -1;
    // (bx − ax)(cy − ay) − (by − ay)(cx − ax), multiplied out.
    return exactSign({{{a.x, b.y}, {a.y, b.x}, {b.x, c.y}, {b.y, c.x}, {c.x, a.y}, {c.y, a.x}}});
}

bool operator==(Vertex a, Vertex b) {
    return a.x == b.x && a.y == b.y;
}

// Whether the closed segments pq and rs have a point in common.
bool meet(Vertex p, Vertex q, Vertex r, Vertex s) {
    // Apart in plan: most pairs of edges of a long outline, settled by comparisons.
    if (std::max(p.x, q.x) < std::min(r.x, s.x) || std::max(r.x, s.x) < std::min(p.x, q.x) ||
        std::max(p.y, q.y) < std::min(r.y, s.y) || std::max(r.y, s.y) < std::min(p.y, q.y))
        return false;
    const int sp = orientation(r, s, p), sq = orientation(r, s, q);
    if (sp != 0 && sp == sq)
        return false;
    const int sr = orientation(p, q, r), ss = orientation(p, q, s);
    // On one line the boxes' overlap is the segments'.
    return sr == 0 || sr != ss;
}

// Whether at b, on a line with a and c and apart from both, the outline a → b → c turns
// back over itself.
bool turnsBack(Vertex a, Vertex b, Vertex c) {
    if (a.x != b.x)
        return (a.x < b.x) == (c.x < b.x);
    return (a.y < b.y) == (c.y < b.y);
}

// ---- The lines of "其他保护面"

constexpr std::string_view kSurface = "面";

InputError lineError(int number, std::string_view line, std::string_view what) {
    return lines::LineError(Input::Surfaces, number, line, what);
}

// "第 2、3 个顶点之间的边", numbering the vertices from 1.
std::string edge(std::size_t from, std::size_t count) {
    return "第 " + std::to_string(from + 1) + "、" + std::to_string((from + 1) % count + 1) +
           " 个顶点之间的边";
}

// What is wrong with an outline of three or more vertices, or nothing.
std::optional<std::string> outlineFault(const std::vector<Vertex> &outline) {
    const std::size_t n = outline.size();
    for (std::size_t i = 0; i < n; ++i)
        if (outline[i] == outline[(i + 1) % n])
            return i + 1 == n ? std::string("：最后一个顶点与第一个顶点重合，面自动闭合，"
                                            "不必重复第一个顶点！")
                              : "：第 " + std::to_string(i + 1) + "、" + std::to_string(i + 2) +
                                    " 个顶点重合，请删去重复的顶点！";
    if (std::all_of(outline.begin(), outline.end(),
                    [&](Vertex v) { return orientation(outline[0], outline[1], v) == 0; }))
        return "：各顶点在一条直线上，面没有面积！";
    const std::string advice = "，面的边不能交叉、相接或重叠，请沿面的周边依次输入顶点！";
    for (std::size_t i = 0; i < n; ++i) {
        const Vertex a = outline[i], b = outline[(i + 1) % n], c = outline[(i + 2) % n];
        if (orientation(a, b, c) == 0 && turnsBack(a, b, c))
            return "：" + edge(i, n) + "与" + edge((i + 1) % n, n) + "重叠" + advice;
    }
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j + 1 == n)
                continue; // the last edge and the first share the first vertex
            if (meet(outline[i], outline[i + 1], outline[j], outline[(j + 1) % n]))
                return "：" + edge(i, n) + "与" + edge(j, n) + "相交或相接" + advice;
        }
    return std::nullopt;
}

// One line that holds something: its surface, or what is wrong with it.
std::variant<SurfaceLine, InputError> readLine(int number, std::string_view line, double hr) {
    const lines::OutlineRule rule{kSurface, "h", [hr](double h) -> std::optional<std::string> {
                                      if (h < 0)
                                          return "中的 h 不能小于0！";
                                      if (!(h < hr))
                                          return "中的 h 必须小于“滚球半径 hr”（hr = " +
                                                 FloatToStr(hr) + " 米）！";
                                      return std::nullopt;
                                  }};
    auto read = lines::ReadOutline(line, rule);
    if (const auto *what = std::get_if<std::string>(&read))
        return lineError(number, line, *what);
    auto &outline = std::get<lines::OutlineLine>(read);
    return SurfaceLine{outline.height, std::move(outline.outline), number};
}

} // namespace

std::variant<std::vector<SurfaceLine>, InputError> ParseSurfaces(std::string_view text, double hr,
                                                                 double hx) {
    std::vector<SurfaceLine> surfaces;
    std::size_t vertices = 0;
    std::vector<double> heights{hx};
    lines::Lines box(text);
    while (const std::optional<lines::Line> line = box.Next()) {
        if (surfaces.size() == kMostSurfaces)
            return lineError(line->number, line->text,
                             "：其他保护面不能多于 " + std::to_string(kMostSurfaces) + " 个！");
        auto read = readLine(line->number, line->text, hr);
        if (auto *error = std::get_if<InputError>(&read))
            return std::move(*error);
        SurfaceLine &surface = std::get<SurfaceLine>(read);
        vertices += surface.outline.size();
        if (vertices > kMostSurfaceVertices)
            return lineError(line->number, line->text,
                             "：各面的顶点合计不能多于 " + std::to_string(kMostSurfaceVertices) +
                                 " 个（矩形算 4 个），到这一行共有 " + std::to_string(vertices) +
                                 " 个！");
        if (std::find(heights.begin(), heights.end(), surface.h) == heights.end()) {
            heights.push_back(surface.h);
            if (heights.size() > kMostSurfaceHeights)
                return lineError(line->number, line->text,
                                 "：各面的高度连同“保护面高度 hx”不能多于 " +
                                     std::to_string(kMostSurfaceHeights) + " 种！");
        }
        // A rectangle's outline always passes; a polygon's is tested here, after the limit
        // on vertices that bounds its test of every pair of edges.
        if (const std::optional<std::string> fault = outlineFault(surface.outline))
            return lineError(line->number, line->text, *fault);
        surfaces.push_back(std::move(surface));
    }
    return surfaces;
}

} // namespace roof
