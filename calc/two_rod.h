#pragma once

// Protection of two lightning rods by the rolling-sphere method, as GB 50057-2010,
// Appendix D, constructs it: for rods of equal height (D.0.2) and of unequal height (D.0.3).
//
// The page's five texts go in (ParseInputs); either the first one that is not a usable
// number comes out, as a message that names its box, or the inputs in metres. Calculate
// turns those into every quantity of the construction; the page shows them (FormatLength,
// CaseNote), the sketch draws them, and CalculationBook writes them out with each formula.
// Nothing here keeps state.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "sysutils/sysutils.h"

namespace two_rod {

// The inputs in the order of the page, top to bottom.
enum class Input { SphereRadius, Rod1Height, Rod2Height, Distance, SurfaceHeight };
inline constexpr std::size_t kInputCount = 5;

// What names each input's box on the page and in messages: "滚球半径 hr", "针高 h1",
// "针高 h2", "两针间距 D", "保护面高度 hx".
std::string_view InputLabel(Input input);

// In metres.
struct Inputs {
    double hr = 0; // rolling-sphere radius
    double h1 = 0; // height of rod 1's tip above the ground
    double h2 = 0; // height of rod 2's tip above the ground
    double D = 0;  // distance between the rods
    double hx = 0; // height of the protected surface
};

// No input may be larger than this many metres.
inline constexpr double kLargestInput = 1000;

// An input text that is not a usable number. message names the input's box; where it
// quotes the user's text, text is that text exactly as typed and textOffset the byte of
// message where the quote starts (so a box can shorten a long paste), else textOffset is
// npos.
struct InputError {
    Input input = Input::SphereRadius;
    std::string message;
    std::string text;
    std::size_t textOffset = std::string::npos;
};

// texts in the order of Input. A number is ASCII digits with at most one decimal separator
// ("." or settings' own), at least one digit, with blanks (spaces, tabs) allowed before and
// after. The inputs are checked in order, and the first fault wins: empty (or blanks only),
// not a number, then hr, h1, h2 or D of 0 or less, hx below 0, and last more than
// kLargestInput.
std::variant<Inputs, InputError>
ParseInputs(const std::array<std::string_view, kInputCount> &texts,
            const TFormatSettings &settings = TFormatSettings{});

// Which construction applies between the rods.
enum class Case {
    // D < r01 + r02 and the line CE falls between the rods: the rods protect jointly.
    Joint,
    // D >= r01 + r02: each rod is taken as a single rod ("各按单支避雷针计算").
    Separate,
    // The ground circles meet, but CE does not fall between the rods (D1 <= 0 or D1 >= D):
    // one rod's zone reaches past the other; no joint construction between them.
    Outside,
};

// Every quantity of the construction, in metres. A quantity that does not apply is empty.
struct Result {
    Inputs inputs;
    // The heights used: a rod higher than hr counts as hr (D.0.1, item 2).
    double h1 = 0, h2 = 0;
    bool rod1Capped = false, rod2Capped = false;
    double r01 = 0, r02 = 0; // ground radius of each rod: sqrt(h(2hr - h))
    // sqrt(hx(2hr - hx)); empty where hx >= hr, where nothing is protected at hx.
    std::optional<double> k;
    // r0 - k; empty where hx >= the rod's height used.
    std::optional<double> rx1, rx2;
    Case kind = Case::Separate;
    // Joint only: D1 from rod 1 to CE, D2 = D - D1, b0 = sqrt(r01^2 - D1^2),
    // h0 = hr - sqrt((hr - h1)^2 + D1^2). D1 and D2 are also given for Outside.
    std::optional<double> D1, D2, b0, h0;
    // b0 - k; Joint with hx < h0 only.
    std::optional<double> bx;
};

Result Calculate(const Inputs &inputs);

// Two decimals with settings' separator, or "—" for an empty quantity.
std::string FormatLength(std::optional<double> metres,
                         const TFormatSettings &settings = TFormatSettings{});

// The line the page shows under the results: which case applies and why each "—" is one,
// and any rod taken as hr. At most about 60 characters, for two lines of the result group.
std::string CaseNote(const Result &result);

// What the sketch shows, for screen readers: the case and the main values.
std::string SketchDescription(const Result &result,
                              const TFormatSettings &settings = TFormatSettings{});

// The calculation book (计算书) as plain text, lines ending in "\n": 1 计算依据 (the
// standard and the appendix), 2 已知条件 (the inputs and the heights used), 3 计算过程
// (each formula in symbols, then with the numbers put in, then its value), 4 计算结果 (the
// values and the case).
std::string CalculationBook(const Result &result,
                            const TFormatSettings &settings = TFormatSettings{});

} // namespace two_rod
