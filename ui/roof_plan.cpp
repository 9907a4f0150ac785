#include "ui/roof_plan.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <variant>
#include <vector>

#include "calc/measure_text.h"
#include "platform/text_metrics.h"
#include "ui/scale_bar.h"

namespace {

constexpr double kMargin = 8;      // around the drawing
constexpr double kFooter = 26;     // below it, for the legend and the scale bar
constexpr double kRodRadius = 4;   // pixels
constexpr double kLongestBar = 90; // pixels
constexpr int kCellsPerPixel = 2;

// The raster's palette: indices into kPalette.
enum Shade : std::uint8_t { kOpen, kRoofProtected, kRoofUnprotected, kZone };
// 0x00BBGGRR. Green and red differ in lightness as well as hue, so that a reader who tells
// them apart poorly still sees the red parts; the zone beyond the roof is a pale green.
constexpr std::array<TColor, 4> kPalette{0xFFFFFF, 0x7FC77F, 0x2B39D9, 0xD9EDD9};
constexpr TColor kConductorColor = 0x801010; // dark blue
constexpr TColor kOutlineColor = clBlack;

TFont font(int height, bool bold = false) {
    return TFont{"MS Sans Serif", height, bold ? static_cast<TFontStyles>(fsBold) : 0u, clBlack};
}

// Whether any of the surface's cells that overlap the plan rectangle holds an unprotected
// point, and whether any holds the surface at all.
struct Overlap {
    bool surface = false, unprotected = false;
};
Overlap overlap(const roof::SurfaceResult &s, double xa, double ya, double xb, double yb) {
    const rolling_sphere::Plan &g = s.grid;
    const double w = s.CellWidth(), h = s.CellHeight();
    xa = std::max(xa, g.x0), xb = std::min(xb, g.x1), ya = std::max(ya, g.y0), yb = std::min(yb, g.y1);
    Overlap out;
    if (!(xa < xb && ya < yb))
        return out;
    const auto first = [](double at, double cell, int count) {
        return std::clamp(static_cast<int>(std::floor(at / cell)), 0, count - 1);
    };
    const auto last = [](double at, double cell, int count) {
        return std::clamp(static_cast<int>(std::ceil(at / cell)) - 1, 0, count - 1);
    };
    const int c0 = first(xa - g.x0, w, g.columns), c1 = last(xb - g.x0, w, g.columns);
    const int r0 = first(ya - g.y0, h, g.rows), r1 = last(yb - g.y0, h, g.rows);
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c) {
            const roof::CellState state = s.Cell(c, r);
            out.surface = out.surface || state != roof::CellState::Outside;
            if (state == roof::CellState::Unprotected)
                return {true, true};
        }
    return out;
}

void drawCoverage(TCanvas &canvas, const PlanView &view, int left, int top, int width,
                  int height, const roof::Result &result) {
    const int columns = width * kCellsPerPixel, rows = height * kCellsPerPixel;
    const rolling_sphere::Coverage &zone = result.zone;
    const auto zoneCell = [](double at, double from, double cell, int count) {
        return std::clamp(static_cast<int>(std::floor((at - from) / cell)), 0, count - 1);
    };

    // The higher surface over the lower: drawn from the highest down, the first that holds
    // a pixel's cell colours it.
    std::vector<const roof::SurfaceResult *> order;
    for (const roof::SurfaceResult &s : result.surfaces)
        order.push_back(&s);
    std::stable_sort(order.begin(), order.end(), [](const auto *a, const auto *b) {
        return a->surface.h > b->surface.h;
    });

    std::vector<std::uint8_t> cells(static_cast<std::size_t>(columns) *
                                    static_cast<std::size_t>(rows));
    const double half = 0.5 / (view.scale * kCellsPerPixel);
    for (int row = 0; row < rows; ++row) {
        const double y = view.y0 + (rows - 1 - row + 0.5) * 2 * half;
        const int zoneRow = zoneCell(y, zone.plan.y0, zone.cellHeight, zone.plan.rows);
        for (int column = 0; column < columns; ++column) {
            const double x = view.x0 + (column + 0.5) * 2 * half;
            const int zoneColumn = zoneCell(x, zone.plan.x0, zone.cellWidth, zone.plan.columns);
            Shade shade = zone.Margin(zoneColumn, zoneRow) >= 0 ? kZone : kOpen;
            for (const roof::SurfaceResult *s : order) {
                const Overlap o = overlap(*s, x - half, y - half, x + half, y + half);
                if (o.surface) {
                    shade = o.unprotected ? kRoofUnprotected : kRoofProtected;
                    break;
                }
            }
            cells[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) +
                  static_cast<std::size_t>(column)] = shade;
        }
    }
    canvas.StretchCells(left, top, left + width, top + height, columns, rows,
                        {kPalette.begin(), kPalette.end()}, std::move(cells));
}

void drawConductors(TCanvas &canvas, const PlanView &view, const roof::Inputs &in) {
    canvas.Font = font(-12, true);
    canvas.Font.Color = kConductorColor;
    for (const roof::ConductorLine &line : in.conductors) {
        const std::string number = std::to_string(line.line);
        if (const auto *rod = std::get_if<rolling_sphere::Rod>(&line.conductor)) {
            const TPointF at = view.ToPicture(rod->x, rod->y);
            canvas.Pen = TPen{clWhite, 1, psSolid};
            canvas.Brush.Color = kConductorColor;
            const int x = static_cast<int>(std::lround(at.X)), y = static_cast<int>(std::lround(at.Y));
            const int r = static_cast<int>(kRodRadius);
            canvas.Ellipse(x - r, y - r, x + r + 1, y + r + 1);
            canvas.TextOut({at.X + kRodRadius + 2, at.Y - kRodRadius - 1}, number,
                           display::Text::Left, display::Text::Bottom);
            continue;
        }
        const auto &wire = std::get<rolling_sphere::Wire>(line.conductor);
        const TPointF a = view.ToPicture(wire.x1, wire.y1), b = view.ToPicture(wire.x2, wire.y2);
        canvas.Pen = TPen{kConductorColor, 2, psSolid};
        canvas.Line(a, b);
        // The number beside the middle of the wire, off its line.
        const double dx = b.X - a.X, dy = b.Y - a.Y, length = std::hypot(dx, dy);
        const TPointF middle{(a.X + b.X) / 2, (a.Y + b.Y) / 2};
        const TPointF side{middle.X - dy / length * 9, middle.Y + dx / length * 9};
        canvas.TextOut(side, number, display::Text::Center, display::Text::Middle);
    }
}

void drawFooter(TCanvas &canvas, int width, int height, double scale,
                const TFormatSettings &settings) {
    const double baseline = height - kMargin - 2;
    canvas.Font = font(-12);
    double x = kMargin;
    constexpr std::array<std::pair<Shade, const char *>, 3> kLegend{
        {{kRoofProtected, "受保护"}, {kRoofUnprotected, "未受保护"}, {kZone, "屋面外的保护范围"}}};
    for (const auto &[shade, text] : kLegend) {
        canvas.Pen = TPen{kOutlineColor, 1, psSolid};
        canvas.Brush.Color = kPalette[shade];
        const int top = static_cast<int>(baseline) - 11;
        canvas.Rectangle(static_cast<int>(x), top, static_cast<int>(x) + 12, top + 12);
        canvas.TextOut({x + 16, baseline}, text, display::Text::Left, display::Text::Bottom);
        x += 16 + TextWidth(canvas.Font, text) + 10;
    }

    DrawScaleBar(canvas, width - kMargin, baseline, scale, kLongestBar, kOutlineColor, settings);
}

} // namespace

PlanView DrawRoofPlan(TCanvas &canvas, int width, int height, const roof::Result &result,
                      const TFormatSettings &settings) {
    const roof::Inputs &in = result.inputs;
    const roof::Extent e = roof::PlanExtent(in);
    const double areaWidth = width - 2 * kMargin, areaHeight = height - 2 * kMargin - kFooter;
    const double scale = std::min(areaWidth / (e.x1 - e.x0), areaHeight / (e.y1 - e.y0));
    const int columns = std::clamp(static_cast<int>(std::floor((e.x1 - e.x0) * scale)), 1,
                                   rolling_sphere::kMostCells / kCellsPerPixel);
    const int rows = std::clamp(static_cast<int>(std::floor((e.y1 - e.y0) * scale)), 1,
                                rolling_sphere::kMostCells / kCellsPerPixel);
    const int left = static_cast<int>(kMargin + (areaWidth - columns) / 2);
    const int top = static_cast<int>(kMargin + (areaHeight - rows) / 2);
    const PlanView view{static_cast<double>(left), static_cast<double>(top + rows), e.x0, e.y0,
                        scale};

    canvas.BeginUpdate();
    canvas.Clear();
    drawCoverage(canvas, view, left, top, columns, rows, result);
    // Every surface's outline, the other surfaces numbered as "面1" ….
    canvas.Pen = TPen{kOutlineColor, 1, psSolid};
    canvas.Font = font(-11);
    const TPointF corner = view.ToPicture(0, 0), opposite = view.ToPicture(in.L, in.W);
    canvas.Polyline({corner, {opposite.X, corner.Y}, opposite, {corner.X, opposite.Y}, corner});
    for (std::size_t i = 0; i < in.surfaces.size(); ++i) {
        std::vector<TPointF> points;
        for (const roof::Vertex &v : in.surfaces[i].outline)
            points.push_back(view.ToPicture(v.x, v.y));
        // The number at the vertices' mean, clear of the conductors' numbers at corners.
        TPointF middle{0, 0};
        for (const TPointF &point : points)
            middle.X += point.X / static_cast<double>(points.size()),
                middle.Y += point.Y / static_cast<double>(points.size());
        points.push_back(points.front());
        canvas.Polyline(points);
        canvas.TextOut(middle, "面" + std::to_string(i + 1), display::Text::Center,
                       display::Text::Middle);
    }
    drawConductors(canvas, view, in);
    drawFooter(canvas, width, height, scale, settings);
    canvas.EndUpdate();
    return view;
}

std::string RoofPlanDescription(const roof::Result &result, const TFormatSettings &settings) {
    const roof::ResultTexts texts = roof::TextsOf(result, settings);
    return std::string(kRoofPlanName) + "：屋面 " + measure::Length(result.inputs.L, settings) +
           " 米 × " + measure::Length(result.inputs.W, settings) + " 米，" +
           std::to_string(result.inputs.conductors.size()) + " 个接闪器，" +
           (result.inputs.surfaces.empty()
                ? std::string()
                : "另有 " + std::to_string(result.inputs.surfaces.size()) + " 个其他保护面，") +
           "受保护比例 " + texts.share + "，" + texts.verdict;
}
