#include "ui/strike_count_plan.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "ui/scale_bar.h"

namespace {

constexpr double kMargin = 8;      // around the drawing
constexpr double kFooter = 20;     // below it, for the scale bar and the legend
constexpr double kLongestBar = 80; // pixels
constexpr TColor kPartColor = 0x801010;      // dark blue
constexpr TColor kEnclosureColor = 0x2B39D9; // the roof plan's red

TFont font(int height) {
    return TFont{"MS Sans Serif", height, 0u, clBlack};
}

struct View {
    double left, bottom, x0, y0, scale;
    TPointF at(const strike_count::Vertex &v) const {
        return {left + (v.x - x0) * scale, bottom - (v.y - y0) * scale};
    }
};

// The outline closed, without the points that fall within half a pixel of the last kept:
// the enclosing line's arcs hold thousands.
std::vector<TPointF> closed(const std::vector<strike_count::Vertex> &outline, const View &view) {
    std::vector<TPointF> points;
    for (const strike_count::Vertex &v : outline) {
        const TPointF p = view.at(v);
        if (points.empty() || std::hypot(p.X - points.back().X, p.Y - points.back().Y) >= 0.5)
            points.push_back(p);
    }
    if (!points.empty())
        points.push_back(points.front());
    return points;
}

} // namespace

void DrawStrikePlan(TCanvas &canvas, int width, int height, const strike_count::Result &result,
                    const TFormatSettings &settings) {
    canvas.BeginUpdate();
    canvas.Clear();
    const std::vector<strike_count::Part> &parts = result.inputs.parts;
    const std::vector<strike_count::Vertex> &enclosure = result.enclosure.outline;
    if (parts.empty() || enclosure.empty()) {
        canvas.EndUpdate();
        return;
    }
    double x0 = enclosure[0].x, x1 = x0, y0 = enclosure[0].y, y1 = y0;
    for (const strike_count::Vertex &v : enclosure)
        x0 = std::min(x0, v.x), x1 = std::max(x1, v.x), y0 = std::min(y0, v.y),
        y1 = std::max(y1, v.y);
    const double areaWidth = width - 2 * kMargin, areaHeight = height - 2 * kMargin - kFooter;
    const double scale = std::min(areaWidth / (x1 - x0), areaHeight / (y1 - y0));
    const double left = kMargin + (areaWidth - (x1 - x0) * scale) / 2;
    const double bottom = kMargin + (areaHeight + (y1 - y0) * scale) / 2;
    const View view{left, bottom, x0, y0, scale};

    canvas.Pen = TPen{kEnclosureColor, 1, psDash};
    canvas.Polyline(closed(enclosure, view));
    canvas.Font = font(-11);
    canvas.Font.Color = kPartColor;
    for (const strike_count::Part &part : parts) {
        canvas.Pen = TPen{kPartColor, 1, psSolid};
        const std::vector<TPointF> points = closed(part.outline, view);
        canvas.Polyline(points);
        // The height at the vertices' mean.
        TPointF middle{0, 0};
        for (const strike_count::Vertex &v : part.outline) {
            const TPointF p = view.at(v);
            middle.X += p.X / static_cast<double>(part.outline.size());
            middle.Y += p.Y / static_cast<double>(part.outline.size());
        }
        canvas.TextOut(middle, FloatToStr(part.H, settings) + " m", display::Text::Center,
                       display::Text::Middle);
    }

    // The legend on the left, the scale bar on the right.
    const double baseline = height - kMargin;
    canvas.Font = font(-11);
    canvas.Pen = TPen{kEnclosureColor, 1, psDash};
    canvas.Line({kMargin, baseline - 6}, {kMargin + 20, baseline - 6});
    canvas.TextOut({kMargin + 24, baseline}, "等效面积边界", display::Text::Left,
                   display::Text::Bottom);
    DrawScaleBar(canvas, width - kMargin, baseline, scale, kLongestBar, clBlack, settings);
    canvas.EndUpdate();
}

std::string StrikePlanDescription(const strike_count::Result &result,
                                  const TFormatSettings &settings) {
    const std::vector<strike_count::Part> &parts = result.inputs.parts;
    if (parts.empty())
        return kStrikePlanName;
    std::string heights;
    for (const strike_count::Part &part : parts)
        heights += (heights.empty() ? "" : "、") + FloatToStr(part.H, settings);
    return std::string(kStrikePlanName) + "：" + std::to_string(parts.size()) + " 个部分，高 " +
           heights + " 米，等效面积 Ae " + strike_count::TextsOf(result, settings).Ae + " km²";
}
