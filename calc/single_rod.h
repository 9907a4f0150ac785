#pragma once

// Protection of one lightning rod on a roof, by the rolling-sphere method.
//
// The four texts the user typed go in; out comes either the radius the rod protects at
// the height of the protected surface and the area of that circle (as display texts), the
// rejection the window shows in its message box, or a fault (calc/fault.h) for its error
// box. The window keeps the quantities between calculations.

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "calc/fault.h"
#include "sysutils/sysutils.h"

namespace single_rod {

// Whole numbers in one length unit, as the window holds them. A calculation overwrites
// those it reaches and leaves the rest as they were.
struct Quantities {
    std::int32_t rodHeight = 0;      // effective rod height h, never above sphereRadius
    std::int32_t reachRadius = 0;    // radius protected at surfaceHeight, truncated
    std::int32_t sphereRadius = 0;   // rolling-sphere radius hr
    std::int32_t surfaceHeight = 0;  // height of the protected surface hx
    std::int32_t buildingHeight = 0; // the rod stands 1 above it
    std::int32_t requiredRadius = 0; // radius the design needs, rx
};

// The four boxes, in the order of the texts.
enum class Input { RequiredRadius, SurfaceHeight, SphereRadius, BuildingHeight };

// An input was empty or "0", or the rod does not reach the required radius: an answer, which
// the message box gives, not an error.
struct Rejected {
    std::string message;
};

// The faults, each a calc::Fault:
// - an input is not a valid integer: the conversion's own message (InvalidIntegerMessage),
//   naming its box and quoting its text after the opening apostrophe;
// - the inputs have no real answer, a square root of a negative number or a value beyond 32
//   bits (kNoRealRoot, kOverflow): no box, nothing quoted, and no result text exists.

// The rod protects reachRadius; the texts are ready to show.
struct Protected {
    std::string radiusText;
    std::string areaText;
};

inline constexpr std::string_view kRequiredRadiusEmpty = "保护半径不能为空，或为0 ！";
inline constexpr std::string_view kSurfaceHeightEmpty = "保护面高不能为空，或为0 ！";
inline constexpr std::string_view kSphereRadiusEmpty = "滚球半径不能为空，或为0 ！";
inline constexpr std::string_view kBuildingHeightEmpty = "建筑物高度不能为空，或为0 ！";
inline constexpr std::string_view kRadiusTooLarge = "对不起！保护半径过大！！";
inline constexpr std::string_view kNoRealRoot =
    "无法计算：保护面高度或建筑物高度超出滚球半径的适用范围，平方根没有实数解！";
inline constexpr std::string_view kOverflow = "无法计算：输入的数值过大，超出了计算范围！";

} // namespace single_rod

using SingleRodOutcome = std::variant<single_rod::Rejected, calc::Fault, single_rod::Protected>;

// text1..text4: required radius, surface height, sphere radius, building height, exactly
// as typed. settings gives the area's decimal separator.
SingleRodOutcome calculateSingleRod(single_rod::Quantities &quantities, std::string_view text1,
                                    std::string_view text2, std::string_view text3,
                                    std::string_view text4,
                                    const TFormatSettings &settings = TFormatSettings{});
