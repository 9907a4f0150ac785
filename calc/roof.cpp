#include "calc/roof.h"

#include "calc/roof_lines.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace roof {

namespace {

using quantity_input::Lower;

constexpr std::array<quantity_input::Rule, kNumberCount> kRules{{
    {"滚球半径 hr", Lower::AboveZero, rolling_sphere::kLargestRadius, "米"},
    {"屋面长 L", Lower::AboveZero, kLargestRoofSide, "米"},
    {"屋面宽 W", Lower::AboveZero, kLargestRoofSide, "米"},
    {"保护面高度 hx", Lower::ZeroOrMore, kLargestRoofSide, "米"},
}};
constexpr std::string_view kConductorsLabel = "接闪器";

constexpr std::string_view kRod = "针";
constexpr std::string_view kWire = "线";

InputError lineError(int number, std::string_view line, std::string_view what) {
    return lines::LineError(Input::Conductors, number, line, what);
}

InputError boxError(std::string what) {
    return calc::BoxFault(Input::Conductors, "“" + std::string(kConductorsLabel) + "”" + what);
}

// One line that holds something: its conductor, or what is wrong with it.
std::variant<rolling_sphere::Conductor, InputError> readLine(int number, std::string_view line) {
    const bool rod = line.starts_with(kRod);
    if (!rod && !line.starts_with(kWire))
        return lineError(number, line,
                         "既不是针也不是线：针写作“针 x y h”，线写作“线 x1 y1 x2 y2 h”！");
    static constexpr std::array<std::string_view, 3> kRodNames{"x", "y", "h"};
    static constexpr std::array<std::string_view, 5> kWireNames{"x1", "y1", "x2", "y2", "h"};
    const auto names = rod ? std::vector<std::string_view>(kRodNames.begin(), kRodNames.end())
                           : std::vector<std::string_view>(kWireNames.begin(), kWireNames.end());
    const std::vector<std::string_view> numbers = lines::Fields(line.substr(kRod.size()));
    if (numbers.size() != names.size()) {
        std::string expected = rod ? "针应有 3 个数（x y h）" : "线应有 5 个数（x1 y1 x2 y2 h）";
        return lineError(number, line,
                         "：" + expected + "，这里有 " + std::to_string(numbers.size()) + " 个！");
    }
    std::vector<double> values;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        const std::optional<double> value = lines::Number(numbers[i]);
        if (!value)
            return lineError(number, line, lines::NotANumber(names[i]));
        const bool height = i + 1 == numbers.size();
        if (height && *value <= 0)
            return lineError(number, line, "中的 h 必须大于0！");
        if (std::abs(*value) > rolling_sphere::kLargestCoordinate)
            return lineError(number, line,
                             height
                                 ? "中的 h 超出范围：应不大于" +
                                       FloatToStr(rolling_sphere::kLargestCoordinate) + "（米）！"
                                 : lines::CoordinateBeyond(names[i]));
        values.push_back(*value);
    }
    if (rod)
        return rolling_sphere::Rod{values[0], values[1], values[2]};
    if (values[0] == values[2] && values[1] == values[3])
        return lineError(number, line, "：线的两端重合，线须有长度！");
    return rolling_sphere::Wire{values[0], values[1], values[2], values[3], values[4]};
}

} // namespace

std::string_view InputLabel(Input input) {
    if (input == Input::Surfaces)
        return "其他保护面";
    return input == Input::Conductors ? kConductorsLabel : quantity_input::LabelOf(kRules, input);
}

rolling_sphere::Arrangement Inputs::Arrangement() const {
    rolling_sphere::Arrangement arrangement{hr, {}};
    arrangement.conductors.reserve(conductors.size());
    for (const ConductorLine &line : conductors)
        arrangement.conductors.push_back(line.conductor);
    return arrangement;
}

std::variant<std::vector<ConductorLine>, InputError> ParseConductors(std::string_view text) {
    std::vector<ConductorLine> conductors;
    lines::Lines box(text);
    while (const std::optional<lines::Line> line = box.Next()) {
        if (conductors.size() == rolling_sphere::kMostConductors)
            return boxError("中的接闪器多于 " + std::to_string(rolling_sphere::kMostConductors) +
                            " 个！");
        auto read = readLine(line->number, line->text);
        if (auto *error = std::get_if<InputError>(&read))
            return std::move(*error);
        conductors.push_back({std::get<rolling_sphere::Conductor>(read), line->number});
    }
    if (conductors.empty())
        return boxError("中没有接闪器：请至少输入一支针（针 x y h）或一条线（线 x1 y1 x2 y2 h）！");
    return conductors;
}

std::variant<Inputs, InputError> ParseInputs(const std::array<std::string_view, kInputCount> &texts,
                                             const TFormatSettings &settings) {
    std::array<std::string_view, kNumberCount> numberTexts{};
    std::copy_n(texts.begin(), kNumberCount, numberTexts.begin());
    auto read = quantity_input::ReadTable(kRules, numberTexts, settings);
    if (auto *fault = std::get_if<calc::Fault>(&read))
        return std::move(*fault);
    const auto &values = std::get<std::array<double, kNumberCount>>(read);
    Inputs inputs{values[0], values[1], values[2], values[3], {}, {}};
    if (inputs.hx >= inputs.hr)
        return calc::BoxFault(Input::SurfaceHeight, "“保护面高度 hx”必须小于“滚球半径 hr”！");
    auto conductors = ParseConductors(texts[kNumberCount]);
    if (auto *error = std::get_if<InputError>(&conductors))
        return std::move(*error);
    inputs.conductors = std::get<std::vector<ConductorLine>>(std::move(conductors));
    auto surfaces = ParseSurfaces(texts[kNumberCount + 1], inputs.hr, inputs.hx);
    if (auto *error = std::get_if<InputError>(&surfaces))
        return std::move(*error);
    inputs.surfaces = std::get<std::vector<SurfaceLine>>(std::move(surfaces));
    return inputs;
}

namespace {

// FloatToStr's digits without its exponent, which "接闪器" does not read: "1e-05" as
// "0.00001", "1.5e-05" as "0.000015". Heights are at most kLargestCoordinate, so only small
// ones have an exponent.
std::string PlainNumber(double value) {
    std::string text = FloatToStr(value);
    const std::size_t e = text.find('e');
    if (e == std::string::npos)
        return text;
    const int exponent = std::stoi(text.substr(e + 1));
    std::string digits = text.substr(0, e);
    const bool negative = digits.starts_with('-');
    if (negative)
        digits.erase(0, 1);
    digits.erase(std::remove(digits.begin(), digits.end(), '.'), digits.end());
    // digits is d.ddd × 10^exponent with exponent < 0 here.
    return (negative ? "-0." : "0.") + std::string(static_cast<std::size_t>(-exponent - 1), '0') +
           digits;
}

} // namespace

std::string RodLine(double x, double y, double h) {
    // FloatToStr writes "12.3" for the double nearest 12.3, and "12" for 12.
    const auto tenths = [](double value) {
        const double rounded = std::round(value * 10) / 10;
        return FloatToStr(rounded == 0 ? 0.0 : rounded);
    };
    return std::string(kRod) + " " + tenths(x) + " " + tenths(y) + " " + PlainNumber(h);
}

double NewRodHeight(const Inputs &inputs) {
    for (auto line = inputs.conductors.rbegin(); line != inputs.conductors.rend(); ++line)
        if (const auto *rod = std::get_if<rolling_sphere::Rod>(&line->conductor))
            return rod->h;
    return inputs.hx + 5;
}

} // namespace roof
