// Writes the roof's DXF for a few arrangements, and beside each what the Python test
// (roof_dxf_test.py) checks it against: the arrangement as computed and, at points of each
// surface's grid and around the roof, the exact margin at each surface height.
//   roof_dxf_samples <folder>

#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <variant>

#include <nlohmann/json.hpp>

#include "calc/rolling_sphere_margin.h"
#include "calc/roof_dxf.h"
#include "calc/roof_file.h"
#include "calc/roof_outlines.h"

namespace {

struct Sample {
    const char *name;
    roof::BoxTexts texts;
};

const Sample kSamples[] = {
    // The page's starting roof at hx 13: the middle unprotected.
    {"corners", {"60", "30", "20", "13", "针 0 0 15\n针 30 0 15\n针 30 20 15\n针 0 20 15", ""}},
    // At hx 10, a cooling tower's top in the middle (open to spheres) and a lower wing.
    {"surfaces",
     {"60", "30", "20", "10", "针 0 0 15\n针 30 0 15\n针 30 20 15\n针 0 20 15",
      "面 14 12 8 18 12\n面 4 30 0 40 0 40 10 35 15 30 10"}},
    // Rods and a wire, off the roof too.
    {"wire", {"45", "40", "20", "8", "针 0 0 20\n线 -5 10 45 10 14\n\n针 40 20 18", ""}},
};

} // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: roof_dxf_samples <folder>\n");
        return 2;
    }
    const std::string folder = argv[1];
    for (const Sample &sample : kSamples) {
        std::array<std::string_view, roof::kInputCount> texts;
        for (std::size_t i = 0; i < roof::kInputCount; ++i)
            texts[i] = sample.texts[i];
        auto inputs = roof::ParseInputs(texts);
        if (auto *error = std::get_if<roof::InputError>(&inputs)) {
            std::fprintf(stderr, "%s: %s\n", sample.name, error->message.c_str());
            return 1;
        }
        auto computed = roof::Calculate(std::get<roof::Inputs>(inputs));
        if (auto *fault = std::get_if<rolling_sphere::Fault>(&computed)) {
            std::fprintf(stderr, "%s: %s\n", sample.name, fault->message.c_str());
            return 1;
        }
        const roof::Result &result = std::get<roof::Result>(computed);
        auto written = roof::Dxf(result);
        if (auto *fault = std::get_if<rolling_sphere::Fault>(&written)) {
            std::fprintf(stderr, "%s: %s\n", sample.name, fault->message.c_str());
            return 1;
        }
        const roof::Extent extent = std::get<roof::Outlines>(roof::TraceOutlines(result)).extent;

        nlohmann::json facts;
        const roof::Inputs &in = result.inputs;
        facts["hr"] = in.hr, facts["L"] = in.L, facts["W"] = in.W, facts["hx"] = in.hx;
        facts["extent"] = {extent.x0, extent.y0, extent.x1, extent.y1};
        facts["share"] = roof::TextsOf(result).share;
        for (const roof::ConductorLine &line : in.conductors) {
            if (const auto *rod = std::get_if<rolling_sphere::Rod>(&line.conductor))
                facts["rods"].push_back({rod->x, rod->y, rod->h});
            else {
                const auto &w = std::get<rolling_sphere::Wire>(line.conductor);
                facts["wires"].push_back({w.x1, w.y1, w.x2, w.y2, w.h});
            }
        }
        const rolling_sphere::Arrangement arrangement = in.Arrangement();
        const auto reach = rolling_sphere::exact::Reachability::Of(arrangement);
        std::set<double> heights;
        for (const roof::SurfaceResult &s : result.surfaces) {
            nlohmann::json surface;
            surface["h"] = s.surface.h;
            for (const roof::Vertex &v : s.surface.outline)
                surface["outline"].push_back({v.x, v.y});
            // Every cell the plan paints red, and every 7th protected one, at its centre.
            const rolling_sphere::exact::MarginSolver solver(arrangement, s.surface.h, reach);
            int seen = 0;
            for (int r = 0; r < s.grid.rows; r += 8)
                for (int c = 0; c < s.grid.columns; c += 8) {
                    const roof::CellState state = s.Cell(c, r);
                    if (state == roof::CellState::Outside ||
                        (state == roof::CellState::Protected && seen++ % 7))
                        continue;
                    const double x = s.grid.x0 + (c + 0.5) * s.CellWidth();
                    const double y = s.grid.y0 + (r + 0.5) * s.CellHeight();
                    surface["cells"].push_back(
                        {x, y, state == roof::CellState::Protected, solver.At(x, y)});
                }
            facts["surfaces"].push_back(surface);
            heights.insert(s.surface.h);
        }
        // The zone over the extent, on a lattice of its own.
        for (const double h : heights) {
            const rolling_sphere::exact::MarginSolver solver(arrangement, h, reach);
            nlohmann::json zone;
            zone["h"] = h;
            for (int j = 0; j <= 60; ++j)
                for (int i = 0; i <= 60; ++i) {
                    const double x = extent.x0 + (extent.x1 - extent.x0) * (i + 0.37) / 61;
                    const double y = extent.y0 + (extent.y1 - extent.y0) * (j + 0.61) / 61;
                    zone["points"].push_back({x, y, solver.At(x, y)});
                }
            facts["zones"].push_back(zone);
        }
        const std::string base = folder + "/" + sample.name;
        std::ofstream dxf(base + ".dxf", std::ios::binary), json(base + ".json", std::ios::binary);
        dxf << std::get<std::string>(written);
        json << facts.dump(1) << "\n";
        if (!dxf.flush() || !json.flush()) {
            std::fprintf(stderr, "%s: cannot write\n", sample.name);
            return 1;
        }
    }
    return 0;
}
