// What the page and the calculation book say about a Result. Every number printed here is
// one the calculation kept (Result's quantities and Steps); nothing is worked out again.

#include "calc/two_rod.h"

#include "calc/measure_text.h"

#include <array>
#include <charconv>
#include <tuple>
#include <utility>

namespace two_rod {

namespace {

// A value as it is put into a formula: a negative one in brackets, so that "20.00 − (-65.63)"
// does not read as a typing slip.
std::string operand(double value, const TFormatSettings &settings) {
    std::string text = measure::Length(value, settings);
    return text.starts_with('-') ? "(" + text + ")" : text;
}

std::string metres(std::optional<double> value, const TFormatSettings &settings) {
    return value ? measure::Length(value, settings) + " m" : measure::Length(value, settings);
}

// step.substituted with each "{i}" replaced by operand i.
std::string substitute(const Step &step, const TFormatSettings &settings) {
    const std::string_view pattern = step.substituted;
    std::string text;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const std::size_t close = pattern[i] == '{' ? pattern.find('}', i) : std::string_view::npos;
        std::size_t index = step.operands.size();
        if (close != std::string_view::npos)
            std::from_chars(pattern.data() + i + 1, pattern.data() + close, index);
        if (index < step.operands.size()) {
            text += operand(step.operands[index], settings);
            i = close;
        } else {
            text += pattern[i];
        }
    }
    return text;
}

// "name = formula = the formula with its numbers = value m", or nothing where the quantity
// was not worked out.
std::string worked(const Result &r, Quantity quantity, const TFormatSettings &settings) {
    const Step *step = r.StepOf(quantity);
    if (!step)
        return {};
    std::string text = step->name.empty() ? "" : std::string(step->name) + " = ";
    return text + std::string(step->formula) + " = " + substitute(*step, settings) + " = " +
           metres(step->value, settings);
}

} // namespace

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
        return text + (metres ? measure::Length(metres, settings) + " 米" : "无");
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

book::Book BookOf(const Result &r, const TFormatSettings &settings) {
    const auto f = [&](double value) { return measure::Length(value, settings); };
    const auto m = [&](std::optional<double> value) { return metres(value, settings); };
    const auto w = [&](Quantity quantity) { return worked(r, quantity, settings); };
    const Inputs &in = r.inputs;
    const std::string hr = f(in.hr), h1 = f(r.h1), h2 = f(r.h2), D = f(in.D), hx = f(in.hx);
    book::Book out;
    auto line = [&](std::string text) { out.line(std::move(text)); };

    out.title("双支避雷针保护范围计算书");
    out.heading("一、计算依据");
    line("《建筑物防雷设计规范》GB 50057-2010 附录 D，滚球法。");
    line(r.h1 == r.h2 ? "两支等高避雷针，按 D.0.2 计算。" : "两支不等高避雷针，按 D.0.3 计算。");

    out.heading("二、已知条件");
    line("滚球半径 hr = " + hr + " m");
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

    out.heading("三、计算过程");
    out.subheading("（1）滚球在保护面高度处的截面半径 k");
    if (r.k)
        line(w(Quantity::k));
    else
        line("hx = " + hx + " m ≥ hr = " + hr +
             " m，滚球在 hx 高度处无截面，hx 高度上无保护范围，不计算 k、rx1、rx2、bx。");

    out.subheading("（2）各针的地面保护半径");
    line(w(Quantity::r01));
    line(w(Quantity::r02));

    if (r.k) {
        out.subheading("（3）各针在保护面高度上的保护半径");
        const std::array<std::tuple<Quantity, bool, std::string, const char *>, 2> rods{
            {{Quantity::rx1, r.rx1.has_value(), h1, "1"},
             {Quantity::rx2, r.rx2.has_value(), h2, "2"}}};
        for (const auto &[quantity, protects, h, name] : rods) {
            if (protects)
                line(w(quantity));
            else
                line("hx = " + hx + " m ≥ h" + name + " = " + h + " m，针" + name +
                     "在 hx 高度上无保护范围，不计算 rx" + name + "。");
        }
    }

    out.subheading(std::string(r.k ? "（4）" : "（3）") + "两针间的保护范围");
    if (r.kind == Case::Separate) {
        line(w(Quantity::RadiiSum) + " ≤ D = " + D +
             " m，两针各按单支避雷针计算，不计算 D1、D2、b0、h0、bx。");
    } else {
        line(w(Quantity::RadiiSum) + " > D = " + D + " m，两针的地面保护圆相交。");
        line(w(Quantity::D1));
        line(w(Quantity::D2));
    }
    if (r.kind == Case::Outside) {
        line(std::string(r.D1 && *r.D1 <= 0 ? "D1 ≤ 0" : "D1 ≥ D") +
             "，CE 线不在两针之间，不作联合计算，按较高针的保护范围考虑（偏于安全），"
             "不计算 b0、h0、bx。");
    } else if (r.kind == Case::Joint) {
        line("0 < D1 < D，CE 线在两针之间，两针联合保护。");
        line(w(Quantity::b0));
        line(w(Quantity::h0));
        if (r.bx)
            line(w(Quantity::bx));
        else if (r.k)
            line("hx = " + hx + " m ≥ h0 = " + m(r.h0) +
                 "，两针间在 hx 高度上保护范围不连续，不计算 bx。");
    }

    out.heading("四、计算结果");
    line("保护半径 rx1 = " + m(r.rx1));
    line("保护半径 rx2 = " + m(r.rx2));
    line("最低保护高度 h0 = " + m(r.h0));
    line("地面最小保护宽度 b0 = " + m(r.b0));
    line("保护面最小保护宽度 bx = " + m(r.bx));
    line("说明：" + CaseNote(r));
    out.figure();
    return out;
}

std::string CalculationBook(const Result &result, const TFormatSettings &settings) {
    return book::PlainText(BookOf(result, settings));
}

} // namespace two_rod
