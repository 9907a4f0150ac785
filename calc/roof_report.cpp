// What the page and the calculation book say about a roof's Result. The roof's numbers are
// the ones the page shows; the book works out the clauses' named values, and the distances
// between rods, itself.

#include "calc/roof.h"

#include <cmath>
#include <utility>

#include "calc/measure_text.h"

namespace roof {

namespace {

using rolling_sphere::NamedValue;
using rolling_sphere::Quantity;

std::string length(double metres, const TFormatSettings &settings) {
    return measure::Length(metres, settings);
}

std::string metres(std::optional<double> value, const TFormatSettings &settings) {
    return value ? measure::Length(value, settings) + " m" : "无";
}

std::string_view nameOf(Quantity quantity) {
    switch (quantity) {
    case Quantity::rx:
        return "rx";
    case Quantity::bx:
        return "bx";
    case Quantity::b0:
        return "b0";
    case Quantity::h0:
        return "h0";
    }
    return "";
}

// "第 1、2 行" for the conductors' lines.
std::string linesOf(const Inputs &inputs, const std::vector<std::size_t> &conductors) {
    std::string text = "第 ";
    for (std::size_t i = 0; i < conductors.size(); ++i) {
        if (i > 0)
            text += "、";
        text += std::to_string(inputs.conductors[conductors[i]].line);
    }
    return text + " 行";
}

std::string point(double x, double y, const TFormatSettings &settings) {
    // Appended rather than "(" + …: GCC 12 warns of an overlap that cannot happen there.
    std::string text = "(";
    text += length(x, settings);
    text += ", ";
    text += length(y, settings);
    return text + ")";
}

std::string describe(const ConductorLine &line, double hr, const TFormatSettings &settings) {
    std::string text = "第 " + std::to_string(line.line) + " 行：";
    if (const auto *rod = std::get_if<rolling_sphere::Rod>(&line.conductor))
        return text + "针，位于 " + point(rod->x, rod->y, settings) + "，针尖高 h = " +
               length(rod->h, settings) + " m";
    const auto &wire = std::get<rolling_sphere::Wire>(line.conductor);
    text += "线，从 " + point(wire.x1, wire.y1, settings) + " 到 " +
            point(wire.x2, wire.y2, settings) + "，最低点高 h = " + length(wire.h, settings) + " m";
    if (wire.h >= 2 * hr)
        text += "（h ≥ 2hr = " + length(2 * hr, settings) + " m，此线自身不保护任何部位）";
    return text;
}

// The named values of one construction (the same conductors and clause), on one line each
// for the clause and for the method, and a line where the clause claims more.
struct Group {
    std::string clause;
    std::vector<std::size_t> conductors;
    std::vector<const NamedValue *> values;
};

std::vector<Group> groups(const std::vector<NamedValue> &named) {
    std::vector<Group> out;
    for (const NamedValue &value : named) {
        if (out.empty() || out.back().clause != value.clause ||
            out.back().conductors != value.conductors)
            out.push_back({value.clause, value.conductors, {}});
        out.back().values.push_back(&value);
    }
    return out;
}

std::string subject(const Group &group, const Inputs &inputs, const TFormatSettings &settings) {
    const std::string lines = linesOf(inputs, group.conductors);
    if (group.conductors.size() == 1)
        return lines + std::string(std::holds_alternative<rolling_sphere::Rod>(
                                       inputs.conductors[group.conductors[0]].conductor)
                                       ? "的针"
                                       : "的线");
    if (group.clause == "D.0.6")
        return lines + "的两根平行线";
    if (group.conductors.size() == 2) {
        const auto &a = std::get<rolling_sphere::Rod>(inputs.conductors[group.conductors[0]].conductor);
        const auto &b = std::get<rolling_sphere::Rod>(inputs.conductors[group.conductors[1]].conductor);
        return lines + "的两针（D = " + length(std::hypot(b.x - a.x, b.y - a.y), settings) + " m）";
    }
    return lines + "的四针（矩形布置）";
}

std::string values(const Group &group, bool exact, const TFormatSettings &settings) {
    std::string text;
    for (const NamedValue *value : group.values) {
        if (!text.empty())
            text += "，";
        text += std::string(nameOf(value->quantity)) + " = " +
                metres(exact ? value->exact : value->closedForm, settings);
    }
    return text;
}

// Surfaces are numbered as the plan numbers them: "面1" is the first line of "其他保护面".
std::size_t surfaceNumber(const Result &result, const SurfaceLine &surface) {
    std::size_t number = 0;
    for (const SurfaceResult &each : result.surfaces) {
        if (each.surface.line != 0)
            ++number;
        if (&each.surface == &surface)
            break;
    }
    return number;
}

// "整个面受保护的最高高度为 13.70 m（高出该面 0.70 m）".
std::string protectedUpTo(const Inputs &in, const SurfaceLine &surface,
                          const TFormatSettings &settings) {
    const std::optional<double> highest = HighestWhollyProtected(in.Arrangement(), surface);
    if (!highest)
        return "地面高度上该面已有未受保护的部位";
    if (*highest >= in.hr)
        return "直至 hr 的高度上该面全部受保护";
    const double above = *highest - surface.h;
    return "整个面受保护的最高高度为 " + length(*highest, settings) + " m（" +
           (above >= 0 ? "高出该面 " + length(above, settings)
                       : "低于该面 " + length(-above, settings)) +
           " m）";
}

} // namespace

ResultTexts TextsOf(const Result &result, const TFormatSettings &settings) {
    const std::size_t permille = result.ProtectedPermille();
    ResultTexts texts;
    texts.share = std::to_string(permille / 10) + settings.DecimalSeparator +
                  std::to_string(permille % 10) + "%";
    texts.unprotectedArea = measure::Area(result.unprotectedArea, settings);
    texts.verdict = result.AllProtected() ? "屋面全部受保护。" : "屋面有未受保护的部位（图中红色）。";
    return texts;
}

book::Book BookOf(const Result &result, const TFormatSettings &settings) {
    const Inputs &in = result.inputs;
    const auto f = [&](double value) { return length(value, settings); };
    book::Book out;
    auto line = [&](std::string text) { out.line(std::move(text)); };

    out.title("多支避雷针与避雷线保护范围计算书");
    out.heading("一、计算依据");
    line("《建筑物防雷设计规范》GB 50057-2010 附录 D，滚球法：单支针按 D.0.1，两支针按 D.0.2"
         "（等高）或 D.0.3（不等高），矩形布置的四支等高针按 D.0.4，单根线按 D.0.5，两根等高"
         "平行线按 D.0.6。");
    line("条文未涵盖的布置，以及屋面整体是否受保护，按滚球法本身计算：滚球从上方落下，在地面"
         "和接闪器上滚动，球体接触不到的部位即受保护。");

    out.heading("二、已知条件");
    line("滚球半径 hr = " + f(in.hr) + " m");
    line("屋面长 L = " + f(in.L) + " m，屋面宽 W = " + f(in.W) + " m，平面上从 (0, 0) 到 " +
         point(in.L, in.W, settings));
    line("保护面高度 hx = " + f(in.hx) + " m");
    line("接闪器共 " + std::to_string(in.conductors.size()) + " 个（坐标、高度单位为 m）：");
    for (const ConductorLine &conductor : in.conductors)
        line(describe(conductor, in.hr, settings));

    out.heading("三、计算过程");
    // groups() points into named, which must outlive it.
    const std::vector<NamedValue> named = rolling_sphere::NamedValues(in.Arrangement(), in.hx);
    const std::vector<Group> all = groups(named);
    struct Section {
        const char *title;
        bool (*holds)(const Group &);
        const char *none;
    };
    const Section sections[] = {
        {"各接闪器在保护面高度上的保护范围（D.0.1、D.0.5）",
         [](const Group &g) { return g.conductors.size() == 1; }, nullptr},
        {"联合保护的两针（D.0.2、D.0.3）",
         [](const Group &g) { return g.clause == "D.0.2" || g.clause == "D.0.3"; },
         "没有地面保护范围相交、联合保护的两针。"},
        {"矩形布置的四支等高针（D.0.4）", [](const Group &g) { return g.clause == "D.0.4"; },
         "没有对角线小于 2r0 的矩形布置的四支等高针。"},
        {"两根等高平行线（D.0.6）", [](const Group &g) { return g.clause == "D.0.6"; },
         "没有相距小于 2r0、之间无别的线的两根等高平行线。"},
    };
    int step = 0;
    for (const Section &section : sections) {
        out.subheading("（" + std::to_string(++step) + "）" + section.title);
        bool any = false;
        for (const Group &group : all) {
            if (!section.holds(group))
                continue;
            any = true;
            line(subject(group, in, settings) + "：按 " + group.clause + "，" +
                 values(group, false, settings) + "；按滚球法精确计算，" +
                 values(group, true, settings) + "。");
            for (const NamedValue *value : group.values)
                if (value->overstates)
                    line("　注意：此处 " + group.clause + " 的 " + std::string(nameOf(value->quantity)) +
                         " 大于滚球法的精确值，条文高估了保护范围，应以精确值为准。");
        }
        if (!any && section.none)
            line(section.none);
    }
    out.subheading("（" + std::to_string(++step) + "）屋面及其他保护面整体");
    line("在每个保护面的高度上，按滚球法求面上各点到滚球可达的最近球心的距离，减去 hr 为该点"
         "的保护余量；余量不小于 1 mm 的点受保护，滚球接触到的点不受保护。余量在滚球可达区域"
         "边界的面、棱和角上精确求得（平面 z = hr、针顶和线端的球面、线周围的圆柱面、高于 hr "
         "的针杆周围的竖直圆柱面），不是网格近似；受保护比例按面积计算，误差小于 0.1 个百分点。"
         "若有高于 hr 的避雷线，滚球能否进入其下方的空间按网格逐格判断（网格从不堵住真实的通路），"
         "该处结果精确到网格的分辨率，并偏于安全。");
    for (const SurfaceResult &surface : result.surfaces) {
        const SurfaceLine &s = surface.surface;
        std::string outline;
        for (const Vertex &v : s.outline)
            outline += (outline.empty() ? "" : "、") + point(v.x, v.y, settings);
        const std::size_t permille =
            Permille(surface.protectedArea, surface.area, surface.allProtected);
        line(std::string(s.line == 0 ? "屋面" : "面" + std::to_string(surfaceNumber(result, s))) +
             "：高度 " + f(s.h) + " m，顶点 " + outline + "；面积 " + f(surface.area) +
             " m²，受保护比例 " + std::to_string(permille / 10) + settings.DecimalSeparator +
             std::to_string(permille % 10) + "%，未受保护面积 " +
             f(surface.allProtected ? 0.0 : std::max(0.0, surface.area - surface.protectedArea)) +
             " m²；" + protectedUpTo(in, s, settings) + "。");
    }

    const ResultTexts texts = TextsOf(result, settings);
    out.heading("四、计算结果");
    line("屋面受保护比例：" + texts.share + "（向下取整）");
    line("未受保护面积：" + texts.unprotectedArea + " m²");
    line("结论：" + texts.verdict);
    out.figure();
    return out;
}

std::string CalculationBook(const Result &result, const TFormatSettings &settings) {
    return book::PlainText(BookOf(result, settings));
}

} // namespace roof
