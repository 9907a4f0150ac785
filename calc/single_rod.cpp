#include "calc/single_rod.h"

#include <array>
#include <cmath>
#include <optional>

namespace {

using namespace single_rod;

bool isEmptyOrZero(std::string_view text) {
    return text.empty() || text == "0";
}

// x * (2 * sphere - x) in 32 bits, or nothing when any step leaves the 32-bit range.
std::optional<std::int32_t> chordProduct(std::int32_t x, std::int32_t sphere) {
    std::int32_t diameter = 0;
    std::int32_t rest = 0;
    std::int32_t product = 0;
    if (__builtin_mul_overflow(sphere, 2, &diameter) ||
        __builtin_sub_overflow(diameter, x, &rest) || __builtin_mul_overflow(x, rest, &product))
        return std::nullopt;
    return product;
}

// The rod stands 1 above the building. Below the ground the height is counted as
// buildingHeight + 1.1 truncated toward zero, one more than the plain sum.
std::optional<std::int32_t> rodAboveBuilding(std::int32_t buildingHeight) {
    std::int32_t height = 0;
    if (__builtin_add_overflow(buildingHeight, 1, &height))
        return std::nullopt;
    return height < 0 ? height + 1 : height;
}

} // namespace

SingleRodOutcome calculateSingleRod(single_rod::Quantities &q, std::string_view text1,
                                    std::string_view text2, std::string_view text3,
                                    std::string_view text4, const TFormatSettings &settings) {
    struct Box {
        Input input;
        std::string_view text;
        std::string_view emptyMessage;
        std::int32_t &target;
    };
    const std::array<Box, 4> inputs{{
        {Input::RequiredRadius, text1, kRequiredRadiusEmpty, q.requiredRadius},
        {Input::SurfaceHeight, text2, kSurfaceHeightEmpty, q.surfaceHeight},
        {Input::SphereRadius, text3, kSphereRadiusEmpty, q.sphereRadius},
        {Input::BuildingHeight, text4, kBuildingHeightEmpty, q.buildingHeight},
    }};

    // Every input passes this check before any is converted, so a rejection here
    // leaves all quantities untouched.
    for (const Box &input : inputs)
        if (isEmptyOrZero(input.text))
            return Rejected{std::string(input.emptyMessage)};

    for (const Box &input : inputs) {
        // InvalidIntegerMessage quotes the text right after its opening apostrophe.
        if (!TryStrToInt(input.text, input.target))
            return calc::Fault{InvalidIntegerMessage(input.text), calc::BoxOf(input.input), 0,
                               std::string(input.text), 1};
    }

    const std::optional<std::int32_t> rod = rodAboveBuilding(q.buildingHeight);
    if (!rod)
        return calc::FaultOf(std::string(kOverflow));
    q.rodHeight = *rod >= q.sphereRadius ? q.sphereRadius : *rod;

    const std::optional<std::int32_t> a = chordProduct(q.rodHeight, q.sphereRadius);
    const std::optional<std::int32_t> b = chordProduct(q.surfaceHeight, q.sphereRadius);
    if (!a || !b)
        return calc::FaultOf(std::string(kOverflow));
    if (*a < 0 || *b < 0)
        return calc::FaultOf(std::string(kNoRealRoot));

    // Both roots stay below 46341, so the truncated difference always fits.
    q.reachRadius =
        static_cast<std::int32_t>(std::trunc(std::sqrt(double(*a)) - std::sqrt(double(*b))));

    if (q.reachRadius < q.requiredRadius)
        return Rejected{std::string(kRadiusTooLarge)};

    std::int32_t square = 0;
    if (__builtin_mul_overflow(q.reachRadius, q.reachRadius, &square))
        return calc::FaultOf(std::string(kOverflow));
    return Protected{IntToStr(q.reachRadius), FloatToStr(square * 3.14, settings)};
}
