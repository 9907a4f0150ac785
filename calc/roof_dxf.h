#pragma once

// The roof's answer as a CAD drawing (calc/dxf.h), in the roof's own coordinates and in
// metres, so that a designer moves it onto the building's drawing by one base point:
//   "屋面"      the roof's outline at hx and each other surface's at its height, closed
//               polylines with their elevation, named "屋面", "面1" … as the plan names them;
//   "接闪器"    each rod a point and a circle of kRodCircle at its tip, each wire a line at its
//               height, each with its number (its line in "接闪器") and height;
//   "保护范围"  at each surface's height, the protected zone's boundary (roof_outlines.h),
//               beyond the roof as far as it reaches;
//   "未受保护"  each surface's unprotected parts;
//   "说明"      a legend: hr, the heights, the protected share.
// The zone is green and the unprotected parts red, as on the plan.

#include <string>
#include <string_view>
#include <variant>

#include "calc/roof.h"

namespace roof {

inline constexpr std::string_view kDxfTextStyle = "宋体";
inline constexpr std::string_view kDxfFont = "simsun.ttc";
inline constexpr double kRodCircle = 0.3; // m, the radius
inline constexpr std::string_view kDxfExtension = ".dxf";

// The layers, in the order the file lists them.
enum class DxfLayer { Surfaces, Conductors, Zone, Unprotected, Legend };
std::string_view DxfLayerName(DxfLayer layer);

// The whole file, or the computation's fault where tracing the zone over its extent is
// refused (wires stacked too deep for the larger plan).
std::variant<std::string, rolling_sphere::Fault> Dxf(const Result &result);

} // namespace roof
