#include "platform/keep_on_screen.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

// Found by GoogleTest for TRect, which lives in the global namespace.
static void PrintTo(const TRect &rect, std::ostream *out) {
    *out << "{" << rect.Left << ", " << rect.Top << ", " << rect.Right << ", " << rect.Bottom
         << "}";
}

namespace {

// A 1366 × 768 laptop with a 40-pixel task bar at the bottom; the frames are 720 × 560
// unless they are larger than the work area.
constexpr TRect kLaptop{0, 0, 1366, 728};

struct Placement {
    const char *name;
    TRect frame;
    TRect workArea;
    TRect expected;
};

class KeepOnScreenTest : public testing::TestWithParam<Placement> {};

TEST_P(KeepOnScreenTest, MovesTheFrameJustEnough) {
    const Placement &row = GetParam();
    EXPECT_EQ(KeepOnScreen(row.frame, row.workArea), row.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, KeepOnScreenTest,
    testing::Values(
        Placement{"FitsAndStays", {100, 80, 820, 640}, kLaptop, {100, 80, 820, 640}},
        Placement{"FillsTheWorkAreaExactly", {0, 0, 1366, 728}, kLaptop, {0, 0, 1366, 728}},
        Placement{"OffTheLeftMovesRight", {-50, 80, 670, 640}, kLaptop, {0, 80, 720, 640}},
        Placement{"OffTheRightMovesLeft", {1000, 80, 1720, 640}, kLaptop, {646, 80, 1366, 640}},
        Placement{"OffTheTopMovesDown", {100, -30, 820, 530}, kLaptop, {100, 0, 820, 560}},
        Placement{"UnderTheTaskBarMovesUp", {100, 400, 820, 960}, kLaptop, {100, 168, 820, 728}},
        Placement{"OffACornerMovesBothWays", {900, 300, 1620, 860}, kLaptop, {646, 168, 1366, 728}},
        // Its title bar and its first controls show; the rest of it cannot.
        Placement{"LargerThanTheWorkAreaShowsItsTopLeft",
                  {200, 100, 1700, 1000},
                  kLaptop,
                  {0, 0, 1500, 900}},
        Placement{"LargerAndOffTheTopLeftShowsItsTopLeft",
                  {-100, -100, 1400, 800},
                  kLaptop,
                  {0, 0, 1500, 900}},
        Placement{
            "WiderOnlyKeepsItsHeightWithin", {300, 300, 1800, 800}, kLaptop, {0, 228, 1500, 728}},
        // A second screen right of a 1920-pixel one, its task bar of 40 pixels at the top.
        Placement{"OnASecondScreenFitsAndStays",
                  {2000, 100, 2720, 660},
                  {1920, 40, 3200, 1024},
                  {2000, 100, 2720, 660}},
        Placement{"OffASecondScreensLeftEdgeMovesOntoIt",
                  {1800, 100, 2520, 660},
                  {1920, 40, 3200, 1024},
                  {1920, 100, 2640, 660}},
        Placement{"OffASecondScreensRightEdgeMovesLeft",
                  {3000, 100, 3720, 660},
                  {1920, 40, 3200, 1024},
                  {2480, 100, 3200, 660}},
        Placement{"UnderASecondScreensTaskBarMovesDown",
                  {2000, 0, 2720, 560},
                  {1920, 40, 3200, 1024},
                  {2000, 40, 2720, 600}},
        Placement{"LargerThanASecondScreenShowsItsTopLeft",
                  {2000, 300, 3500, 1200},
                  {1920, 40, 3200, 1024},
                  {1920, 124, 3420, 1024}},
        // A screen left of the primary one, at negative coordinates.
        Placement{"OffAScreenAtNegativeCoordinates",
                  {-1500, 50, -780, 610},
                  {-1280, 0, 0, 984},
                  {-1280, 50, -560, 610}}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
