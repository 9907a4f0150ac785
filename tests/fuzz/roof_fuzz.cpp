// Feeds arbitrary texts through the roof page's reading of its boxes, of "接闪器" and of
// "其他保护面" and checks that what comes back is well formed: a fault names its box, and for
// the boxes of lines its line, quoting that line as typed; inputs are within the limits,
// every conductor and surface on the line it names; a rod line that a click writes reads
// back as that rod, and a surface's outline written out vertex by vertex reads back as the
// same polygon. (The roof's grid has fuzz tests of its own, from numbers.) Input layout: the
// decimal separator, then the four boxes' texts, each ended by '\n'; the rest is "接闪器" up
// to a NUL byte, if any, and "其他保护面" after it.

#include "calc/roof.h"
#include "fuzz_texts.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace {

// The line'th line of text (from 1), as the boxes of lines number them.
std::string_view lineOf(std::string_view text, int line) {
    for (int i = 1; i < line; ++i) {
        const auto end = text.find_first_of("\r\n");
        if (end == std::string_view::npos)
            return {};
        text.remove_prefix(text.compare(end, 2, "\r\n") == 0 ? end + 2 : end + 1);
    }
    return text.substr(0, text.find_first_of("\r\n"));
}

void checkError(const roof::InputError &error, std::string_view conductors,
                std::string_view surfaces) {
    require(error.box && *error.box < roof::kInputCount, "the error names its box");
    const auto input = static_cast<roof::Input>(*error.box);
    require(error.message.starts_with("“" + std::string(roof::InputLabel(input)) + "”"),
            "the message names its box");
    if (error.textOffset == std::string::npos) {
        require(error.text.empty(), "no text without its place");
        return;
    }
    require(error.message.compare(error.textOffset, error.text.size(), error.text) == 0,
            "the text where the offset says");
    if (input == roof::Input::Conductors || input == roof::Input::Surfaces) {
        const std::size_t at = error.message.find("第 ");
        require(at != std::string::npos, "a line's fault names its line");
        const int line = std::atoi(error.message.c_str() + at + 4);
        require(error.line == line, "the fault gives the line its message names");
        const std::string_view box = input == roof::Input::Conductors ? conductors : surfaces;
        require(lineOf(box, line).find(error.text) != std::string_view::npos,
                "the quoted line is the line named");
    }
}

bool within(double value) {
    return std::isfinite(value) && std::abs(value) <= rolling_sphere::kLargestCoordinate;
}

// value as the boxes take it, without an exponent, and to the last digit that tells it apart.
std::string plain(double value) {
    char text[512];
    const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed).ptr;
    return std::string(text, end);
}

void checkSurfaces(const roof::Inputs &in, std::string_view surfaces) {
    require(in.surfaces.size() <= roof::kMostSurfaces, "not too many surfaces");
    std::size_t vertices = 0;
    std::vector<double> heights{in.hx};
    int previous = 0;
    for (const roof::SurfaceLine &surface : in.surfaces) {
        require(surface.line > previous, "surfaces in order");
        previous = surface.line;
        require(lineOf(surfaces, surface.line).find("面") != std::string_view::npos,
                "the line names a surface");
        require(surface.h >= 0 && surface.h < in.hr, "the surface's height in range");
        if (std::find(heights.begin(), heights.end(), surface.h) == heights.end())
            heights.push_back(surface.h);
        require(surface.outline.size() >= 3, "an outline of three vertices or more");
        vertices += surface.outline.size();
        std::string written = "面 " + plain(surface.h);
        for (const roof::Vertex &v : surface.outline) {
            require(within(v.x) && within(v.y), "the vertex in range");
            written += " " + plain(v.x) + " " + plain(v.y);
        }
        // Written out vertex by vertex (a rectangle as its four corners), the outline is the
        // same polygon again: taken, and in the same order.
        const auto again = roof::ParseSurfaces(written, in.hr, in.hx);
        require(std::holds_alternative<std::vector<roof::SurfaceLine>>(again),
                "a written outline reads back");
        const auto &back = std::get<std::vector<roof::SurfaceLine>>(again).front().outline;
        require(std::equal(back.begin(), back.end(), surface.outline.begin(), surface.outline.end(),
                           [](roof::Vertex a, roof::Vertex b) { return a.x == b.x && a.y == b.y; }),
                "a written outline reads back as the same polygon");
    }
    require(vertices <= roof::kMostSurfaceVertices, "not too many vertices");
    require(heights.size() <= roof::kMostSurfaceHeights, "not too many heights");
}

void checkInputs(const roof::Inputs &in, std::string_view conductors, std::string_view surfaces) {
    require(in.hr > 0 && in.hr <= rolling_sphere::kLargestRadius, "hr in range");
    require(in.L > 0 && in.W > 0 && in.L <= roof::kLargestRoofSide && in.W <= roof::kLargestRoofSide,
            "the roof in range");
    require(in.hx >= 0 && in.hx < in.hr, "hx in range");
    require(!in.conductors.empty() && in.conductors.size() <= rolling_sphere::kMostConductors,
            "some conductors, not too many");
    require(rolling_sphere::Computable(in.Arrangement()), "the computation takes them");
    int previous = 0;
    for (const roof::ConductorLine &line : in.conductors) {
        require(line.line > previous, "lines in order");
        previous = line.line;
        const std::string_view text = lineOf(conductors, line.line);
        const bool rod = std::holds_alternative<rolling_sphere::Rod>(line.conductor);
        require(text.find(rod ? "针" : "线") != std::string_view::npos, "the line names its kind");
        if (const auto *r = std::get_if<rolling_sphere::Rod>(&line.conductor)) {
            require(within(r->x) && within(r->y) && r->h > 0 && within(r->h), "the rod in range");
            // A click writes the rod to a tenth of a metre: it reads back as that.
            const std::string written = roof::RodLine(r->x, r->y, r->h);
            const auto again = roof::ParseConductors(written);
            require(std::holds_alternative<std::vector<roof::ConductorLine>>(again),
                    "a written rod line reads back");
            const auto &back = std::get<rolling_sphere::Rod>(
                std::get<std::vector<roof::ConductorLine>>(again).front().conductor);
            require(std::abs(back.x - r->x) <= 0.05 + 1e-9 && std::abs(back.y - r->y) <= 0.05 + 1e-9 &&
                        std::abs(back.h - r->h) <= 1e-9 * r->h,
                    "a written rod line reads back as the rod");
        }
    }
    checkSurfaces(in, surfaces);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    std::string_view rest(reinterpret_cast<const char *>(data), size);
    const TFormatSettings settings{std::string(nextText(rest))};
    std::array<std::string_view, roof::kInputCount> texts;
    for (std::size_t i = 0; i < roof::kNumberCount; ++i)
        texts[i] = nextText(rest);
    const std::size_t cut = rest.find('\0');
    const std::string_view conductors = rest.substr(0, cut);
    const std::string_view surfaces =
        cut == std::string_view::npos ? std::string_view{} : rest.substr(cut + 1);
    texts[roof::kNumberCount] = conductors;
    texts[roof::kNumberCount + 1] = surfaces;

    const auto outcome = roof::ParseInputs(texts, settings);
    if (const auto *error = std::get_if<roof::InputError>(&outcome))
        checkError(*error, conductors, surfaces);
    else
        checkInputs(std::get<roof::Inputs>(outcome), conductors, surfaces);
    return 0;
}
