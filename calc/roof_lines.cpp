#include "calc/roof_lines.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace roof::lines {

namespace {

// Between numbers: what a spreadsheet's cells paste as, and what a user types.
constexpr std::array<std::string_view, 5> kSeparators{" ", "\t", "\u3000", ",", "\uFF0C"};

std::size_t separatorAt(std::string_view text) {
    for (const std::string_view separator : kSeparators)
        if (text.starts_with(separator))
            return separator.size();
    return 0;
}

std::string_view withoutBlanks(std::string_view text) {
    static constexpr std::array<std::string_view, 3> kBlanks{" ", "\t", "\u3000"};
    const auto blankAt = [](std::string_view rest, bool front) -> std::size_t {
        for (const std::string_view blank : kBlanks)
            if (front ? rest.starts_with(blank) : rest.ends_with(blank))
                return blank.size();
        return 0;
    };
    while (const std::size_t width = blankAt(text, true))
        text.remove_prefix(width);
    while (const std::size_t width = blankAt(text, false))
        text.remove_suffix(width);
    return text;
}

} // namespace

std::optional<Line> Lines::Next() {
    while (!done_) {
        ++number_;
        const std::size_t end = rest_.find_first_of("\r\n");
        const std::string_view line = withoutBlanks(rest_.substr(0, end));
        if (end == std::string_view::npos)
            done_ = true;
        else // "\r\n" is one line break.
            rest_.remove_prefix(rest_.compare(end, 2, "\r\n") == 0 ? end + 2 : end + 1);
        if (!line.empty())
            return Line{line, number_};
    }
    return std::nullopt;
}

std::vector<std::string_view> Fields(std::string_view text) {
    std::vector<std::string_view> out;
    while (!text.empty()) {
        if (const std::size_t width = separatorAt(text)) {
            text.remove_prefix(width);
            continue;
        }
        std::size_t end = 0;
        while (end < text.size() && separatorAt(text.substr(end)) == 0)
            ++end;
        out.push_back(text.substr(0, end));
        text.remove_prefix(end);
    }
    return out;
}

std::optional<double> Number(std::string_view field) {
    static const TFormatSettings pointOnly{"."};
    return quantity_input::ReadNumber(field, pointOnly);
}

calc::Fault LineFault(std::size_t box, std::string_view label, int number, std::string_view line,
                      std::string_view what) {
    return calc::QuotingFault(box, number,
                              "“" + std::string(label) + "”第 " + std::to_string(number) + " 行“",
                              line, "”" + std::string(what));
}

InputError LineError(Input box, int number, std::string_view line, std::string_view what) {
    return LineFault(calc::BoxOf(box), InputLabel(box), number, line, what);
}

std::string NotANumber(std::string_view name) {
    return "中的 " + std::string(name) + " 不是有效的数值，请输入数字，小数点用“.”！";
}

std::string CoordinateBeyond(std::string_view name) {
    const std::string largest = FloatToStr(rolling_sphere::kLargestCoordinate);
    return "中的 " + std::string(name) + " 超出范围：应在 -" + largest + " 到 " + largest +
           " 之间（米）！";
}

std::variant<OutlineLine, std::string> ReadOutline(std::string_view line, const OutlineRule &rule) {
    const std::string name(rule.name), height(rule.height);
    if (!line.starts_with(rule.name))
        return "不是" + name + "：矩形写作“" + name + " " + height + " x1 y1 x2 y2”，多边形写作“" +
               name + " " + height + " x1 y1 x2 y2 x3 y3 …”！";
    const std::vector<std::string_view> numbers = Fields(line.substr(rule.name.size()));
    if (numbers.size() < 5)
        return "：" + name + "至少应有 5 个数（" + height + " x1 y1 x2 y2），这里有 " +
               std::to_string(numbers.size()) + " 个！";
    if (numbers.size() % 2 == 0)
        return "：" + height + " 之后的坐标应成对（每个顶点 x y），这里有 " +
               std::to_string(numbers.size() - 1) + " 个坐标！";
    // The i'th number's name, as the format writes it: h, x1, y1, x2, y2, …
    const auto nameOf = [&height](std::size_t i) {
        return i == 0 ? height : (i % 2 == 1 ? "x" : "y") + std::to_string((i + 1) / 2);
    };
    std::vector<double> values;
    values.reserve(numbers.size());
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        const std::optional<double> value = Number(numbers[i]);
        if (!value)
            return NotANumber(nameOf(i));
        if (i == 0)
            if (std::optional<std::string> fault = rule.heightFault(*value))
                return std::move(*fault);
        if (i > 0 && !(std::abs(*value) <= rolling_sphere::kLargestCoordinate))
            return CoordinateBeyond(nameOf(i));
        values.push_back(*value);
    }
    OutlineLine read{values[0], {}, values.size() == 5};
    if (read.rectangle) {
        const double x0 = std::min(values[1], values[3]), x1 = std::max(values[1], values[3]);
        const double y0 = std::min(values[2], values[4]), y1 = std::max(values[2], values[4]);
        if (x0 == x1 || y0 == y1)
            return "：矩形两个角点的 x 或 y 相同，" + name + "没有面积！";
        read.outline = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
        return read;
    }
    for (std::size_t i = 1; i + 1 < values.size(); i += 2)
        read.outline.push_back({values[i], values[i + 1]});
    return read;
}

} // namespace roof::lines
