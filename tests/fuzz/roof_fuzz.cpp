// Feeds arbitrary texts through the roof page's reading of its boxes and of "接闪器" and
// checks that what comes back is well formed: a fault names its box, and for "接闪器" its
// line, quoting that line as typed; inputs are within the limits, every conductor on the
// line it names; and a rod line that a click writes reads back as that rod. (The roof's grid
// has fuzz tests of its own, from numbers.) Input layout: the decimal separator, then the
// four boxes' texts, each ended by '\n'; the rest is "接闪器".

#include "calc/roof.h"
#include "fuzz_texts.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace {

// The line'th line of text (from 1), as "接闪器" numbers them.
std::string_view lineOf(std::string_view text, int line) {
    for (int i = 1; i < line; ++i) {
        const auto end = text.find_first_of("\r\n");
        if (end == std::string_view::npos)
            return {};
        text.remove_prefix(text.compare(end, 2, "\r\n") == 0 ? end + 2 : end + 1);
    }
    return text.substr(0, text.find_first_of("\r\n"));
}

void checkError(const roof::InputError &error, std::string_view conductors) {
    require(error.message.starts_with("“" + std::string(roof::InputLabel(error.input)) + "”"),
            "the message names its box");
    if (error.textOffset == std::string::npos) {
        require(error.text.empty(), "no text without its place");
        return;
    }
    require(error.message.compare(error.textOffset, error.text.size(), error.text) == 0,
            "the text where the offset says");
    if (error.input == roof::Input::Conductors) {
        const std::size_t at = error.message.find("第 ");
        require(at != std::string::npos, "a line's fault names its line");
        const int line = std::atoi(error.message.c_str() + at + 4);
        require(lineOf(conductors, line).find(error.text) != std::string_view::npos,
                "the quoted line is the line named");
    }
}

bool within(double value) {
    return std::isfinite(value) && std::abs(value) <= rolling_sphere::kLargestCoordinate;
}

void checkInputs(const roof::Inputs &in, std::string_view conductors) {
    require(in.hr > 0 && in.hr <= rolling_sphere::kLargestRadius, "hr in range");
    require(in.L > 0 && in.W > 0 && in.L <= roof::kLargestRoofSide && in.W <= roof::kLargestRoofSide,
            "the roof in range");
    require(in.hx >= 0 && in.hx < in.hr, "hx in range");
    require(!in.conductors.empty() && in.conductors.size() <= rolling_sphere::kMostConductors,
            "some conductors, not too many");
    require(!rolling_sphere::Check(in.Arrangement()).has_value(), "the computation takes them");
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
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    std::string_view rest(reinterpret_cast<const char *>(data), size);
    const TFormatSettings settings{std::string(nextText(rest))};
    std::array<std::string_view, roof::kInputCount> texts;
    for (std::size_t i = 0; i < roof::kNumberCount; ++i)
        texts[i] = nextText(rest);
    texts[roof::kNumberCount] = rest;

    const auto outcome = roof::ParseInputs(texts, settings);
    if (const auto *error = std::get_if<roof::InputError>(&outcome))
        checkError(*error, rest);
    else
        checkInputs(std::get<roof::Inputs>(outcome), rest);
    return 0;
}
