#include "calc/roof_lines.h"

#include <array>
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

} // namespace roof::lines
