/*
 * Turns a finished calculation into the text of a DXF drawing. Dxf has the outlines traced first
 * and passes on a fault from that, then draws the surfaces, conductors, zones and unprotected
 * parts, each at its own height, and ends with a legend below the plan. One text height, worked
 * out from the traced extent, sizes the lettering and spaces the labels and legend rows.
 */
#include "calc/roof_dxf.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <vector>

#include "calc/dxf.h"
#include "calc/roof_outlines.h"

namespace roof {

namespace {

// DXF's $INSUNITS code for metres, the unit in which the coordinates are handed over unscaled.
constexpr int kInsUnitsMetres = 6;

// The plan's colours (ui/roof_plan.cpp), as 0xRRGGBB.
const std::array<dxf::Layer, 5> kLayers{{
    {"屋面", 7, std::nullopt},
    {"接闪器", 5, 0x101080},
    {"保护范围", 3, 0x7FC77F},
    {"未受保护", 1, 0xD9392B},
    {"说明", 7, std::nullopt},
}};

// The enumerator's value serves as index into kLayers and as the layer number given to the
// drawing, so the enum and the array must keep the same order.
std::size_t at(DxfLayer layer) {
    return static_cast<std::size_t>(layer);
}

// Plan coordinates only: the height goes to Polyline separately, one for the whole outline.
std::vector<dxf::Point> Points(const std::vector<Vertex> &outline) {
    std::vector<dxf::Point> points;
    points.reserve(outline.size());
    for (const Vertex &v : outline)
        points.push_back({v.x, v.y});
    return points;
}

// The mean of the corners, not the area's centroid, so corners close together pull it their way.
// An empty outline gives (0, 0).
Vertex Middle(const std::vector<Vertex> &outline) {
    Vertex m{0, 0};
    for (const Vertex &v : outline)
        m.x += v.x / static_cast<double>(outline.size()),
            m.y += v.y / static_cast<double>(outline.size());
    return m;
}

// Texts about a hundredth of the drawing, a round size that reads at the drawing's scale.
double TextHeight(const Extent &e) {
    const double wanted = std::max(e.x1 - e.x0, e.y1 - e.y0) / 100;
    const double step = std::pow(10.0, std::floor(std::log10(wanted)));
    // Largest factor first, so the first that fits is the biggest round size not above wanted. A
    // drawing 37 m long wants 0.37: step is 0.1, 0.5 is too big, and 0.25 is returned.
    for (const double factor : {5.0, 2.5, 2.0, 1.0})
        if (factor * step <= wanted)
            return factor * step;
    // Reached when rounding leaves step itself just above wanted.
    return step;
}

std::string Metres(double value) {
    return FloatToStr(value) + "m";
}

// One surface's share as the result box writes the whole roof's.
std::string ShareOf(const SurfaceResult &surface) {
    // allProtected has to go along with the areas: ProtectedPermille gives 1000 only when it is
    // set and stops at 999 otherwise.
    Result one;
    one.area = surface.area;
    one.protectedArea = surface.protectedArea;
    one.allProtected = surface.allProtected;
    return TextsOf(one).share;
}

} // namespace

std::string_view DxfLayerName(DxfLayer layer) {
    return kLayers[at(layer)].name;
}

std::variant<std::string, rolling_sphere::Fault> Dxf(const Result &result) {
    auto traced = TraceOutlines(result);
    if (auto *fault = std::get_if<rolling_sphere::Fault>(&traced))
        return std::move(*fault);
    // Refers into traced, which must live as long as the drawing is being built.
    const Outlines &outlines = std::get<Outlines>(traced);
    const Inputs &in = result.inputs;
    const double text = TextHeight(outlines.extent);
    dxf::Drawing drawing(std::string(kDxfTextStyle), std::string(kDxfFont),
                         std::vector<dxf::Layer>(kLayers.begin(), kLayers.end()), kInsUnitsMetres);

    // Calculate puts the roof itself first, so s is 0 for the roof and counts the further surfaces
    // from 1, in their input order.
    for (std::size_t s = 0; s < result.surfaces.size(); ++s) {
        const SurfaceLine &surface = result.surfaces[s].surface;
        drawing.Polyline(at(DxfLayer::Surfaces), Points(surface.outline), surface.h, true);
        if (s == 0) {
            // The roof's name stands above the drawing like a title: in the roof's middle it
            // would lie on whatever wire crosses there, and a rod's name may stand above the
            // topmost rod by its circle and a text's height.
            drawing.Text(at(DxfLayer::Surfaces), outlines.extent.x0,
                         std::max(outlines.extent.y1, in.W) + kRodCircle + 2 * text, surface.h,
                         text, "屋面 h=" + Metres(surface.h));
            continue;
        }
        const Vertex middle = Middle(surface.outline);
        drawing.Text(at(DxfLayer::Surfaces), middle.x, middle.y, surface.h, text,
                     "面" + std::to_string(s) + " h=" + Metres(surface.h),
                     dxf::Align::MiddleCentre);
    }

    for (const ConductorLine &line : in.conductors) {
        const std::string number = std::to_string(line.line);
        if (const auto *rod = std::get_if<rolling_sphere::Rod>(&line.conductor)) {
            drawing.PointAt(at(DxfLayer::Conductors), rod->x, rod->y, rod->h);
            drawing.Circle(at(DxfLayer::Conductors), rod->x, rod->y, rod->h, kRodCircle);
            drawing.Text(at(DxfLayer::Conductors), rod->x + kRodCircle, rod->y + kRodCircle, rod->h,
                         text, "针" + number + " h=" + Metres(rod->h));
            continue;
        }
        const auto &wire = std::get<rolling_sphere::Wire>(line.conductor);
        drawing.Line(at(DxfLayer::Conductors), wire.x1, wire.y1, wire.h, wire.x2, wire.y2, wire.h);
        // Beside the wire's middle, off its line.
        const double dx = wire.x2 - wire.x1, dy = wire.y2 - wire.y1, length = std::hypot(dx, dy);
        // (-dy, dx) / length is the unit normal to the wire, so the label's middle sits one text
        // height to its left. A wire from (0, 0) to (10, 0) with text 0.25 is labelled at (5,
        // 0.25).
        drawing.Text(at(DxfLayer::Conductors), 0.5 * (wire.x1 + wire.x2) - dy / length * text,
                     0.5 * (wire.y1 + wire.y2) + dx / length * text, wire.h, text,
                     "线" + number + " h=" + Metres(wire.h), dxf::Align::MiddleCentre);
    }

    for (const ZoneOutline &zone : outlines.zones)
        for (const Ring &ring : zone.rings)
            drawing.Polyline(at(DxfLayer::Zone), Points(ring), zone.h, true);
    // outlines.unprotected runs parallel to result.surfaces, which supplies the height.
    for (std::size_t s = 0; s < result.surfaces.size(); ++s)
        for (const Ring &ring : outlines.unprotected[s])
            drawing.Polyline(at(DxfLayer::Unprotected), Points(ring), result.surfaces[s].surface.h,
                             true);

    // The legend under the drawing, a line a row.
    std::vector<std::string> legend{"滚球半径 hr=" + Metres(in.hr) + "，屋面 " + FloatToStr(in.L) +
                                    "m×" + FloatToStr(in.W) + "m，保护面高度 hx=" + Metres(in.hx)};
    // Starts at 1 because the line above already describes the roof.
    for (std::size_t s = 1; s < result.surfaces.size(); ++s)
        legend.push_back("面" + std::to_string(s) + "：高度 " +
                         Metres(result.surfaces[s].surface.h) + "，受保护比例 " +
                         ShareOf(result.surfaces[s]));
    const ResultTexts texts = TextsOf(result);
    legend.push_back("受保护比例 " + texts.share + "，未受保护面积 " + texts.unprotectedArea +
                     "m²。" + texts.verdict);
    // The set sorts the heights and drops repeats: surfaces at 10, 8 and 10 are listed as 8, then
    // 10.
    std::set<double> heights;
    for (const SurfaceResult &s : result.surfaces)
        heights.insert(s.surface.h);
    std::string zoneHeights;
    for (const double h : heights)
        zoneHeights += (zoneHeights.empty() ? "" : "、") + Metres(h);
    legend.push_back("绿色（" + std::string(DxfLayerName(DxfLayer::Zone)) + "）：" + zoneHeights +
                     " 高度处的保护范围；红色（" +
                     std::string(DxfLayerName(DxfLayer::Unprotected)) + "）：未受保护的部位");
    // k + 1 keeps even the first row below the extent: with y0 = -2 and text 0.25 the rows stand
    // at -2.45, -2.9 and so on.
    for (std::size_t k = 0; k < legend.size(); ++k)
        drawing.Text(at(DxfLayer::Legend), outlines.extent.x0,
                     outlines.extent.y0 - 1.8 * text * static_cast<double>(k + 1), 0, text,
                     legend[k]);
    return drawing.Write();
}

} // namespace roof
