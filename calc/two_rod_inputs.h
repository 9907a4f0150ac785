#pragma once

// The two-rod page's five texts, read into the inputs of the calculation (calc/two_rod.h).
// Each box is described by a calc/quantity_input.h rule; what a box takes and how a fault
// reads are that module's.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <variant>

#include "calc/fault.h"
#include "calc/quantity_input.h"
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

// An input text that is not a usable number (calc/fault.h), its box an Input.
using InputError = calc::Fault;

// texts in the order of Input, each a number as calc/quantity_input.h reads it (ASCII or
// full-width digits, at most one decimal separator, a sign, blanks around). The inputs are
// checked in order, and the first fault wins: empty (or blanks only), not a number, then
// hr, h1, h2 or D of 0 or less, hx below 0, and last more than kLargestInput.
std::variant<Inputs, InputError> ParseInputs(const std::array<std::string_view, kInputCount> &texts,
                                             const TFormatSettings &settings = TFormatSettings{});

} // namespace two_rod
