#include "calc/two_rod.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <tuple>
#include <utility>

namespace two_rod {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string_view trimBlanks(std::string_view text) {
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// The number a trimmed text holds, or nothing when it is not one. Both "." and the user's
// own separator are taken: a German user may still copy a value with a point from a drawing.
std::optional<double> readNumber(std::string_view text, std::string_view separator) {
    // Rewritten in the one form from_chars reads the same everywhere: "0.5" for ".5" and
    // "5" for "5.", the separator as '.'.
    std::string plain;
    plain.reserve(text.size() + 1);
    bool haveSeparator = false, haveDigit = false;
    [[maybe_unused]] bool nonZeroBeforeSeparator = false;
    for (std::size_t i = 0; i < text.size();) {
        if (isDigit(text[i])) {
            haveDigit = true;
            nonZeroBeforeSeparator |= !haveSeparator && text[i] != '0';
            plain += text[i++];
            continue;
        }
        std::size_t width = 0;
        if (text[i] == '.')
            width = 1;
        else if (!separator.empty() && text.substr(i).starts_with(separator))
            width = separator.size();
        if (width == 0 || haveSeparator)
            return std::nullopt;
        haveSeparator = true;
        if (plain.empty())
            plain += '0';
        plain += '.';
        i += width;
    }
    if (!haveDigit)
        return std::nullopt;
    if (plain.back() == '.')
        plain.pop_back();

    double value = 0;
#if defined(__cpp_lib_to_chars)
    const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    if (error == std::errc::result_out_of_range)
        // Every digit was read: the number only lies beyond what a double holds, past the
        // largest input or so close to 0 that it counts as 0.
        return nonZeroBeforeSeparator ? std::numeric_limits<double>::infinity() : 0.0;
    if (error != std::errc{} || end != plain.data() + plain.size())
        return std::nullopt;
#else
    // The libc++ of emscripten's browser builds has no floating-point from_chars; its C
    // library's locale is always "C", so strtod reads the '.' written above.
    value = std::strtod(plain.c_str(), nullptr);
#endif
    return value;
}

std::string quoted(Input input) {
    return "“" + std::string(InputLabel(input)) + "”";
}

// The first fault of one input's text, or nothing when it holds a usable value.
std::optional<InputError> checkInput(Input input, std::string_view text,
                                     const TFormatSettings &settings, double &value) {
    const std::string_view trimmed = trimBlanks(text);
    if (trimmed.empty())
        return InputError{input, quoted(input) + "不能为空！", {}, std::string::npos};

    const std::optional<double> number = readNumber(trimmed, settings.DecimalSeparator);
    if (!number) {
        std::string message = quoted(input) + "中的“";
        const std::size_t offset = message.size();
        message += text;
        message += "”不是有效的数值，请输入数字，可带一个小数点！";
        return InputError{input, std::move(message), std::string(text), offset};
    }

    value = *number;
    if (input == Input::SurfaceHeight) {
        // No text reaches this while no sign is read; kept so that a form with a sign
        // could never let a surface below the ground through.
        if (value < 0)
            return InputError{input, quoted(input) + "不能小于0！", {}, std::string::npos};
    } else if (value <= 0) {
        return InputError{input, quoted(input) + "必须大于0！", {}, std::string::npos};
    }
    if (value > kLargestInput)
        return InputError{input,
                          quoted(input) + "超出范围：应不大于" + FloatToStr(kLargestInput) +
                              "（米）！",
                          {},
                          std::string::npos};
    return std::nullopt;
}

// How far from its centre's vertical a sphere of radius hr resting on the ground reaches at
// height h: a rod's ground radius when h is its tip, k when h is hx.
double sphereSection(double h, double hr) {
    return std::sqrt(h * (2 * hr - h));
}

// A value as it is put into a formula: a negative one in brackets, so that "20.00 − (-65.63)"
// does not read as a typing slip.
std::string operand(double value, const TFormatSettings &settings) {
    std::string text = FormatLength(value, settings);
    return text.starts_with('-') ? "(" + text + ")" : text;
}

std::string metres(std::optional<double> value, const TFormatSettings &settings) {
    return value ? FormatLength(value, settings) + " m" : FormatLength(value, settings);
}

} // namespace

std::string_view InputLabel(Input input) {
    switch (input) {
    case Input::SphereRadius:
        return "滚球半径 hr";
    case Input::Rod1Height:
        return "针高 h1";
    case Input::Rod2Height:
        return "针高 h2";
    case Input::Distance:
        return "两针间距 D";
    case Input::SurfaceHeight:
        return "保护面高度 hx";
    }
    return {};
}

std::variant<Inputs, InputError> ParseInputs(const std::array<std::string_view, kInputCount> &texts,
                                             const TFormatSettings &settings) {
    Inputs inputs;
    const std::array<double *, kInputCount> targets{&inputs.hr, &inputs.h1, &inputs.h2, &inputs.D,
                                                    &inputs.hx};
    for (std::size_t i = 0; i < kInputCount; ++i)
        if (auto error = checkInput(static_cast<Input>(i), texts[i], settings, *targets[i]))
            return std::move(*error);
    return inputs;
}

Result Calculate(const Inputs &inputs) {
    Result r;
    r.inputs = inputs;
    const double hr = inputs.hr, hx = inputs.hx, D = inputs.D;
    r.rod1Capped = inputs.h1 > hr;
    r.rod2Capped = inputs.h2 > hr;
    r.h1 = r.rod1Capped ? hr : inputs.h1;
    r.h2 = r.rod2Capped ? hr : inputs.h2;
    r.r01 = sphereSection(r.h1, hr);
    r.r02 = sphereSection(r.h2, hr);

    if (hx < hr)
        r.k = sphereSection(hx, hr);
    if (r.k && hx < r.h1)
        r.rx1 = r.r01 - *r.k;
    if (r.k && hx < r.h2)
        r.rx2 = r.r02 - *r.k;

    if (D >= r.r01 + r.r02) {
        r.kind = Case::Separate;
        return r;
    }

    // D1 is where the two ground circles' common chord CE crosses the line between the rods.
    // For equal rods it is the midpoint; said so, rather than left to the rounding of D²/2D.
    const double a1 = hr - r.h1, a2 = hr - r.h2;
    const double d1 = r.h1 == r.h2 ? D / 2 : (a2 * a2 - a1 * a1 + D * D) / (2 * D);
    r.D1 = d1;
    r.D2 = D - d1;
    if (d1 <= 0 || d1 >= D) {
        r.kind = Case::Outside;
        return r;
    }

    r.kind = Case::Joint;
    // r01² from the heights rather than from the rounded root; when the circles barely
    // touch, rounding may still leave the difference a hair below 0, which is 0.
    r.b0 = std::sqrt(std::max(0.0, r.h1 * (2 * hr - r.h1) - d1 * d1));
    r.h0 = std::max(0.0, hr - std::sqrt(a1 * a1 + d1 * d1));
    if (r.k && hx < *r.h0)
        r.bx = *r.b0 - *r.k;
    return r;
}

std::string FormatLength(std::optional<double> metres, const TFormatSettings &settings) {
    if (!metres)
        return "—";
    // Enough for the widest double in fixed notation: 309 digits, sign, point, 2 decimals.
    std::array<char, 400> buffer{};
#if defined(__cpp_lib_to_chars)
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), *metres,
                                            std::chars_format::fixed, 2);
    (void)error;
    std::string text(buffer.data(), end);
#else
    const int length = std::snprintf(buffer.data(), buffer.size(), "%.2f", *metres);
    std::string text(buffer.data(), length > 0 ? static_cast<std::size_t>(length) : 0);
#endif
    // A rounding error just below 0 is 0, not a negative length.
    if (text == "-0.00")
        text.erase(0, 1);
    if (const auto point = text.find('.'); point != std::string::npos)
        text.replace(point, 1, settings.DecimalSeparator);
    return text;
}

std::string CaseNote(const Result &r) {
    // Worded to fit two lines of the result group in every combination (60 characters at
    // most): the case, then what hx leaves without protection, then the rods taken as hr.
    std::string note;
    switch (r.kind) {
    case Case::Joint:
        note = "两针联合保护（D < r01 + r02）。";
        break;
    case Case::Separate:
        note = "D ≥ r01 + r02，各按单支避雷针计算，无 h0、b0、bx。";
        break;
    case Case::Outside:
        note = "CE 线不在两针之间，按较高针计（偏于安全），无 h0、b0、bx。";
        break;
    }

    const bool joint = r.kind == Case::Joint;
    if (!r.k) {
        note += "hx ≥ hr，无保护。";
    } else if (!r.rx1 && !r.rx2) {
        note += joint ? "hx ≥ h1、h2，无 rx1、rx2、bx。" : "hx ≥ h1、h2，无 rx1、rx2。";
    } else if (!r.rx1) {
        note += joint ? "hx ≥ h1，无 rx1、bx。" : "hx ≥ h1，无 rx1。";
    } else if (!r.rx2) {
        note += joint ? "hx ≥ h2，无 rx2、bx。" : "hx ≥ h2，无 rx2。";
    } else if (joint && !r.bx) {
        note += "hx ≥ h0，两针间不连续，无 bx。";
    }

    if (r.rod1Capped && r.rod2Capped)
        note += "h1、h2 按 hr 计。";
    else if (r.rod1Capped)
        note += "h1 按 hr 计。";
    else if (r.rod2Capped)
        note += "h2 按 hr 计。";
    return note;
}

std::string SketchDescription(const Result &r, const TFormatSettings &settings) {
    auto value = [&](std::string_view name, std::optional<double> metres) {
        std::string text = "，" + std::string(name) + " ";
        return text + (metres ? FormatLength(metres, settings) + " 米" : "无");
    };
    std::string text = "双支避雷针保护范围示意图：";
    switch (r.kind) {
    case Case::Joint:
        text += "两针联合保护";
        break;
    case Case::Separate:
        text += "两针各按单支避雷针计算";
        break;
    case Case::Outside:
        text += "CE 线不在两针之间，按较高针计";
        break;
    }
    text += value("rx1", r.rx1) + value("rx2", r.rx2);
    if (r.kind == Case::Joint)
        text += value("h0", r.h0) + value("bx", r.bx);
    return text;
}

std::string CalculationBook(const Result &r, const TFormatSettings &settings) {
    const auto f = [&](double value) { return FormatLength(value, settings); };
    const auto m = [&](std::optional<double> value) { return metres(value, settings); };
    const Inputs &in = r.inputs;
    const std::string hr = f(in.hr), h1 = f(r.h1), h2 = f(r.h2), D = f(in.D), hx = f(in.hx);
    const bool equal = r.h1 == r.h2;
    std::string book;
    auto line = [&](const std::string &text) { book += text + "\n"; };

    line("双支避雷针保护范围计算书");
    line("");
    line("一、计算依据");
    line("《建筑物防雷设计规范》GB 50057-2010 附录 D，滚球法。");
    line(equal ? "两支等高避雷针，按 D.0.2 计算。" : "两支不等高避雷针，按 D.0.3 计算。");
    line("");

    line("二、已知条件");
    line("滚球半径 hr = " + f(in.hr) + " m");
    line("针高 h1 = " + f(in.h1) + " m");
    line("针高 h2 = " + f(in.h2) + " m");
    line("两针间距 D = " + D + " m");
    line("保护面高度 hx = " + hx + " m");
    const std::array<std::pair<bool, const char *>, 2> capping{
        {{r.rod1Capped, "1"}, {r.rod2Capped, "2"}}};
    for (const auto &[capped, name] : capping)
        if (capped)
            line(std::string("针") + name + "高于滚球半径（h" + name +
                 " > hr），按 D.0.1 第 2 款取 h" + name + " = hr = " + hr + " m。");
    line("计算用针高：h1 = " + h1 + " m，h2 = " + h2 + " m");
    line("");

    line("三、计算过程");
    line("（1）滚球在保护面高度处的截面半径 k");
    if (r.k)
        line("k = √(hx(2hr − hx)) = √(" + hx + " × (2 × " + hr + " − " + hx + ")) = " + m(r.k));
    else
        line("hx = " + hx + " m ≥ hr = " + hr +
             " m，滚球在 hx 高度处无截面，hx 高度上无保护范围，不计算 k、rx1、rx2、bx。");

    line("（2）各针的地面保护半径");
    line("r01 = √(h1(2hr − h1)) = √(" + h1 + " × (2 × " + hr + " − " + h1 + ")) = " + m(r.r01));
    line("r02 = √(h2(2hr − h2)) = √(" + h2 + " × (2 × " + hr + " − " + h2 + ")) = " + m(r.r02));

    if (r.k) {
        line("（3）各针在保护面高度上的保护半径");
        const std::array<std::tuple<std::optional<double>, double, std::string, const char *>, 2>
            rods{{{r.rx1, r.r01, h1, "1"}, {r.rx2, r.r02, h2, "2"}}};
        for (const auto &[rx, r0, h, name] : rods) {
            if (rx)
                line(std::string("rx") + name + " = r0" + name + " − k = " + f(r0) + " − " +
                     f(*r.k) + " = " + m(rx));
            else
                line("hx = " + hx + " m ≥ h" + name + " = " + h + " m，针" + name +
                     "在 hx 高度上无保护范围，不计算 rx" + name + "。");
        }
    }

    line(std::string(r.k ? "（4）" : "（3）") + "两针间的保护范围");
    const std::string sum =
        "r01 + r02 = " + f(r.r01) + " + " + f(r.r02) + " = " + f(r.r01 + r.r02) + " m";
    if (r.kind == Case::Separate) {
        line(sum + " ≤ D = " + D + " m，两针各按单支避雷针计算，不计算 D1、D2、b0、h0、bx。");
    } else {
        line(sum + " > D = " + D + " m，两针的地面保护圆相交。");
        if (equal)
            line("D1 = D / 2 = " + D + " / 2 = " + m(r.D1));
        else
            line("D1 = ((hr − h2)² − (hr − h1)² + D²) / (2D) = ((" + hr + " − " + h2 + ")² − (" +
                 hr + " − " + h1 + ")² + " + D + "²) / (2 × " + D + ") = " + m(r.D1));
        line("D2 = D − D1 = " + D + " − " + operand(*r.D1, settings) + " = " + m(r.D2));
    }
    if (r.kind == Case::Outside) {
        line(std::string(*r.D1 <= 0 ? "D1 ≤ 0" : "D1 ≥ D") +
             "，CE 线不在两针之间，不作联合计算，按较高针的保护范围考虑（偏于安全），"
             "不计算 b0、h0、bx。");
    } else if (r.kind == Case::Joint) {
        line("0 < D1 < D，CE 线在两针之间，两针联合保护。");
        line("b0 = √(r01² − D1²) = √(" + f(r.r01) + "² − " + f(*r.D1) + "²) = " + m(r.b0));
        line("h0 = hr − √((hr − h1)² + D1²) = " + hr + " − √((" + hr + " − " + h1 + ")² + " +
             f(*r.D1) + "²) = " + m(r.h0));
        if (r.bx)
            line("bx = b0 − k = " + f(*r.b0) + " − " + f(*r.k) + " = " + m(r.bx));
        else if (r.k)
            line("hx = " + hx + " m ≥ h0 = " + f(*r.h0) +
                 " m，两针间在 hx 高度上保护范围不连续，不计算 bx。");
    }
    line("");

    line("四、计算结果");
    line("保护半径 rx1 = " + m(r.rx1));
    line("保护半径 rx2 = " + m(r.rx2));
    line("最低保护高度 h0 = " + m(r.h0));
    line("地面最小保护宽度 b0 = " + m(r.b0));
    line("保护面最小保护宽度 bx = " + m(r.bx));
    line("说明：" + CaseNote(r));
    return book;
}

} // namespace two_rod
